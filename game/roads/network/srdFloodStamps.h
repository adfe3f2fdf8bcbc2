// srdFloodStamps: the stamps a value flood's dense copy of the road graph checks before it runs.
#pragma once

#include <bit>
#include <cstdint>

// The shape stamp moves whenever a point or segment is made or deleted or a segment's ends or a point's segment
// list change; the travel-time stamp whenever a segment's travel time takes other bits.
struct srdFloodStamps
{
    static inline uint64_t s_nShape = 0;
    static inline uint64_t s_nTravelTime = 0;

    static void ShapeChanged() { ++s_nShape; }
    static void SetTravelTime(float& slot, float value)
    {
        if (std::bit_cast<uint32_t>(slot) != std::bit_cast<uint32_t>(value))
            ++s_nTravelTime;
        slot = value;
    }
};
