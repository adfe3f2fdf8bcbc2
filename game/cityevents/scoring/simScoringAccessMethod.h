// simScoringAccessMethod: the way from a scoring object to a sub-object that one of its accessors gives.
#pragma once

#include "qpAggregationAccessMethod.h"

// Reaches the inner object through a member function of the outer one, so that an aggregate can name a vector
// element by its index or a record that exists only for some categories; a null answer yields nothing.
template <class Outer, class Inner, Inner* (Outer::*Accessor)()> class simScoringAccessMethod : public qpAccessMethod
{
public:
    void* Access(void* outer) const override
    {
        return outer != nullptr ? static_cast<void*>((static_cast<Outer*>(outer)->*Accessor)()) : nullptr;
    }
};
