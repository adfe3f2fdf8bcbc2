// entTree: a tree placed on the map; it adds nothing to the base and saves the base record alone.
#pragma once

#include "entBase.h"

// A tree placed on the map; it adds nothing to the base and saves the base record alone.
class entTree : public entBase
{
public:
    entTree() = default;
    ~entTree() override = default;

    uint32_t GetClassID() const override { return entCLASS_TREE; }
    void GetClassName(qkString& out) const override { out = "enttree"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_TREE || entBase::IsKindOf(classId); }
    entBase* CreateInstance() const override;
};
