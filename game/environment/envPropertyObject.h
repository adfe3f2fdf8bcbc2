// envPropertyObject: the property-object part that the weather's and the day effects' objects share.
#pragma once

#include "shdQKPropertyObject.h"

// An environment object publishes its fields through one static property table, built by T::DescribeProperties
// at the first request and registered with the property manager, as the game shader set's settings blocks do.
// The editor's palettes and the preset files reach the object through it.
template <class T> class envPropertyObject : public shdQKPropertyObject<T>
{
public:
    // The variable of the path bound to this object, or null when the table lacks the path.
    qpVariable* FindVariable(const char* path) { return this->GetVariable(path); }
};
