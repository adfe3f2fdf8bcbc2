// entStanding: a house, whose occupants, culture and level come with the housing.
#pragma once

#include "entBuilding.h"

// A house, whose occupants, culture and level come with the housing.
class entStanding : public entBuilding
{
public:
    entStanding() = default;
    ~entStanding() override = default;

    uint32_t GetClassID() const override { return entCLASS_STANDING; }
    void GetClassName(qkString& out) const override { out = "entstanding"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_STANDING || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;

    // The house level 0 to 8, kept by the housing.
    uint32_t GetHouseLevel() const { return m_HouseLevel; }
    void SetHouseLevel(uint32_t level) { m_HouseLevel = level; }
    // The byte of the housing data that the desynchronisation check compares (255: none yet), and the number of
    // occupants.
    uint8_t GetHousingCheckByte() const { return 255; }
    uint32_t GetOccupantCount() const { return 0; }

private:
    uint32_t m_HouseLevel = 0;
};
