// uniPointerTarget: what lies under the cursor, as the selection classifies it.
#pragma once

#include <cstdint>

class entBase;
class scaCarpetSurface;
class srdMeshSegment;

// A car or pedestrian (its object and value from the traffic), a road segment, an entity, or a ground carpet
// with the entity it belongs to; the plain-carpet byte is set when that entity is neither housing, nor a luxury
// emitter, nor a service building, nor has room for inhabitants. A cleared record is all zero but the traffic
// object, -1.
struct uniPointerTarget
{
    bool m_TrafficHit = false;
    int32_t m_TrafficObject = -1;
    float m_TrafficValue = 0.0f;
    uint32_t m_Reserved[2] = {0, 0};
    srdMeshSegment* m_Segment = nullptr;
    entBase* m_Entity = nullptr;
    scaCarpetSurface* m_Carpet = nullptr;
    entBase* m_CarpetEntity = nullptr;
    bool m_PlainCarpetEntity = false;

    void Clear() { *this = uniPointerTarget(); }
};
