// entForest: a forest, an entity group of trees; its trees come with the forest module.
#pragma once

#include "entGroup.h"

// A forest, an entity group of trees; its trees come with the forest module.
class entForest : public entGroup
{
public:
    entForest() = default;
    ~entForest() override = default;

    uint32_t GetClassID() const override { return entCLASS_FOREST; }
    void GetClassName(qkString& out) const override { out = "entforest"; }
    bool IsKindOf(uint32_t classId) const override { return classId == entCLASS_FOREST || entGroup::IsKindOf(classId); }
    entBase* CreateInstance() const override;
};
