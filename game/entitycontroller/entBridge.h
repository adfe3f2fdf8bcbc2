// entBridge: a bridge, an entity group of bridge elements; the elements come with the bridges.
#pragma once

#include "entGroup.h"

// A bridge, an entity group of bridge elements; the elements come with the bridges.
class entBridge : public entGroup
{
public:
    entBridge() = default;
    ~entBridge() override = default;

    uint32_t GetClassID() const override { return entCLASS_BRIDGE; }
    void GetClassName(qkString& out) const override { out = "entbridge"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_BRIDGE || entGroup::IsKindOf(classId); }
    entBase* CreateInstance() const override;
};
