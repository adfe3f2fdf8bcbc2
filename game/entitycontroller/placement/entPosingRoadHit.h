// entPosingRoadHit: a hit of the building's road search and the sorted candidate list.
#pragma once

#include "P2f.h"

#include <cstdint>

// What a ray of the road search met: a road segment or a carpet (its object), the edge of the object's outline
// that the ray crossed with its orientation, the crossing point and the squared distance from the cursor.
struct entPosingRoadHit
{
    enum : int32_t
    {
        KIND_SEGMENT = 0,
        KIND_CARPET = 1,
        KIND_NOTHING = 2,
        KIND_NONE_YET = 3,
    };
    static constexpr uint32_t LIST_CAPACITY = 10;

    int32_t m_Kind = KIND_NONE_YET;
    int32_t m_Edge = -1;
    void* m_Object = nullptr;
    bool m_Reversed = false;
    float m_DistanceSquared = 0.0f;
    P2f m_Point;

    // Inserts the hit into the list kept ascending by squared distance (equal distances after those already
    // there); a full list drops a hit that is not nearer than its last.
    static void Insert(const entPosingRoadHit& hit, entPosingRoadHit* list, uint32_t& count)
    {
        if (count == LIST_CAPACITY && !(hit.m_DistanceSquared < list[count - 1].m_DistanceSquared))
            return;
        uint32_t at = count < LIST_CAPACITY ? count : LIST_CAPACITY - 1;
        while (at > 0 && hit.m_DistanceSquared < list[at - 1].m_DistanceSquared)
        {
            list[at] = list[at - 1];
            --at;
        }
        list[at] = hit;
        if (count < LIST_CAPACITY)
            ++count;
    }
};
