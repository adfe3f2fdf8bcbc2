// entHotel: a hotel building, whose guests come with the hotels.
#pragma once

#include "entBuilding.h"

// A hotel building, whose guests come with the hotels.
class entHotel : public entBuilding
{
public:
    entHotel() = default;
    ~entHotel() override = default;

    uint32_t GetClassID() const override { return entCLASS_HOTEL; }
    void GetClassName(qkString& out) const override { out = "enthotel"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_HOTEL || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
};
