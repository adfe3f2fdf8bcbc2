// qpAggregatedProperty: a node copied into an outer set from the set of a member object.
#pragma once

#include "qkBoost.h"
#include "qpAggregationAccessMethod.h"
#include "qpProperty.h"

// A node whose variable reaches a member object of the instance: the access method turns the outer object
// into the inner one before the source node's own chain applies.
class qpAggregatedProperty : public qpProperty
{
public:
    qpAggregatedProperty(qpProperty* parent, qpProperty* source, const boost::shared_ptr<qpAccessMethod>& access)
        : qpProperty(parent, source), m_Access(access)
    {
    }

    bool IsAggregated() const override { return true; }
    void* CorrectInstancePtr(void* instance) override;

private:
    boost::shared_ptr<qpAccessMethod> m_Access;
};
