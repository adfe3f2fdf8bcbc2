// qpIntersectorPropertySet: the merged set of the intersector, with an iterator master of its own.
#pragma once

#include "qpIteratorMaster.h"
#include "qpTreePropertySet.h"

class qpIntersector;

// The tree that merges the properties of several objects by path. Its iterators register with its own
// master, whatever their instance, so that replacing the tree invalidates every one of them.
class qpIntersectorPropertySet : public qpTreePropertySet
{
public:
    explicit qpIntersectorPropertySet(qpIntersector* owner);
    ~qpIntersectorPropertySet() override;

    bool IsIntersectorSet() const override;
    qpIteratorMaster* GetIteratorMaster(void* instance) override;
    // Invalidates every iterator on the old tree, then makes a new root and rebuilds the find map if any.
    qpProperty* CreateRootProperty() override;
    qpIntersector* GetOwner() const { return m_Owner; }

protected:
    qpProperty* NewRoot() override;

private:
    qpIntersector* m_Owner;
    qpIteratorMaster m_Master;
};
