// entHotel: a hotel building and its guests by culture.
#pragma once

#include "entBuilding.h"

#include <cstdint>

// A hotel: a building with six guest counters, one per culture, that the tourists set.
class entHotel : public entBuilding
{
public:
    static constexpr uint32_t HOTEL_VERSION = 0;

    entHotel() = default;
    ~entHotel() override = default;

    uint32_t GetClassID() const override { return entCLASS_HOTEL; }
    void GetClassName(qkString& out) const override { out = "enthotel"; }
    bool IsKindOf(uint32_t classId) const override
    {
        return classId == entCLASS_HOTEL || entBuilding::IsKindOf(classId);
    }
    entBase* CreateInstance() const override;
    bool Serialize(qkStreamIO& stream) override;

    // Nothing for an index outside 0 to 5.
    void SetCultureCount(int32_t index, int32_t value);
    int32_t GetCultureCount(int32_t index) const { return index >= 0 && index < 6 ? m_Guests[index] : 0; }
    int32_t GetTotal() const;

private:
    int32_t m_Guests[6] = {0, 0, 0, 0, 0, 0};
};
