// entDecor: a decoration building; its own behaviour comes with the decorations.
#pragma once

#include "entBuilding.h"

// A decoration building; its own behaviour comes with the decorations.
class entDecor : public entBuilding
{
public:
    entDecor() = default;
    ~entDecor() override = default;

    uint32_t GetClassID() const override { return entCLASS_DECOR; }
    void GetClassName(qkString& out) const override { out = "entdecor"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_DECOR || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
};
