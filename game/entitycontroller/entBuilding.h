// entBuilding: a building, the base of workplaces, houses, decorations and hotels.
#pragma once

#include "entBase.h"

// A building: the base of workplaces, houses, decorations and hotels. Its road link, carpets and fires come
// with the buildings.
class entBuilding : public entBase
{
public:
    entBuilding() = default;
    ~entBuilding() override = default;

    uint32_t GetClassID() const override { return entCLASS_BUILDING; }
    void GetClassName(qkString& out) const override { out = "entbuilding"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_BUILDING || entBase::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
};
