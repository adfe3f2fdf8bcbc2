// qkVirtualBase: the root class of the core objects that are deleted through a base pointer.
#pragma once

// The root class that has only a virtual destructor, so that derived objects are destroyed whole through
// a pointer to it.
class qkVirtualBase
{
public:
    qkVirtualBase() = default;
    qkVirtualBase(const qkVirtualBase&) = default;
    qkVirtualBase& operator=(const qkVirtualBase&) = default;
    virtual ~qkVirtualBase() = default;
};
