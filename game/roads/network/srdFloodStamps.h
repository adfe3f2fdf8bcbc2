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
    // A preview slot kept in the road manager's copy of the graph is written back to the points' records before
    // the shape changes (the copy's slots name the old points).
    static inline void (*s_pSettle)(void* owner) = nullptr;
    static inline void* s_pSettleOwner = nullptr;

    static void ShapeChanged()
    {
        if (s_pSettle != nullptr)
            s_pSettle(s_pSettleOwner);
        ++s_nShape;
    }
    static void SetTravelTime(float& slot, float value)
    {
        if (std::bit_cast<uint32_t>(slot) != std::bit_cast<uint32_t>(value))
            ++s_nTravelTime;
        slot = value;
    }
};
