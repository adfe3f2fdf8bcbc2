// entPosingCarpet: a ground carpet as the placement tests see it.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

// A carpet met by a placement test: its kind (1 an outlined field), its outline (the field's polygon for kind 1,
// the four corners of its rectangle for the others), its height, its identifier, neighbour id and prototype.
struct entPosingCarpet
{
    int32_t m_Kind = 0;
    qkVector<P2f> m_Outline;
    float m_Height = 0.0f;
    // The carpet's serial identifier (0 none), the neighbour id it carries and the prototype placed on it.
    uint32_t m_Id = 0;
    int32_t m_NeighbourId = -1;
    const void* m_Prototype = nullptr;
};
