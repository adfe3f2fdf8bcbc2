// qpBasePropertySet: the base of every class's property set, as far as the class registry needs it.
#pragma once

// The property set of one class, owned by the property manager's class list from its registration to the
// manager's stop, which destroys it through this destructor.
class qpBasePropertySet
{
public:
    qpBasePropertySet() = default;
    virtual ~qpBasePropertySet() = default;
    qpBasePropertySet(const qpBasePropertySet&) = delete;
    qpBasePropertySet& operator=(const qpBasePropertySet&) = delete;
};
