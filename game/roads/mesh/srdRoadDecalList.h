// srdRoadDecalList: the painted marks of a road segment near its crossroads and junctions.
#pragma once

#include "qkVector.h"

#include <cstdint>

class srdMeshSegment;

// One painted mark along a segment: a distance range, the end it belongs to and its style.
struct srdRoadDecal
{
    float from = 0.0f;
    float to = 0.0f;
    int32_t endCode = 0;
    int32_t style = 0;
};

// Owned by its segment, created with it; rebuilt when its dirty byte is set.
class srdRoadDecalList
{
public:
    explicit srdRoadDecalList(srdMeshSegment* owner) : m_pOwner(owner) {}

    srdMeshSegment* m_pOwner;
    uint8_t m_bDirty = 1;
    qkVector<srdRoadDecal> m_Decals;
};
