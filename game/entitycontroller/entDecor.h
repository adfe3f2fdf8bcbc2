// entDecor: a decoration building; its record adds an empty block of its own to the building's.
#pragma once

#include "entBuilding.h"

// A decoration: a building (kind 26, answering the building's kinds too) that the placement puts on the ground
// without road access. Its record is the building's followed by an empty tagged block of version 0.
class entDecor : public entBuilding
{
public:
    static constexpr uint32_t BLOCK_VERSION = 0;

    entDecor() = default;
    ~entDecor() override = default;

    uint32_t GetClassID() const override { return entCLASS_DECOR; }
    void GetClassName(qkString& out) const override { out = "entdecor"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_DECOR || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
    // The building's record, then the decoration's empty block (a record saved without it reads as well).
    bool Serialize(qkStreamIO& stream) override;
};
