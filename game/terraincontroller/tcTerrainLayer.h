// tcTerrainLayer: one splatting layer of the terrain as the steepness update looks it up.
#pragma once

#include <cstdint>

// A layer of a group (DEFAULT flat, ROCK steep): its index within the group, its two textures and its
// mapping mode (0: planar).
struct tcTerrainLayer
{
    static constexpr int32_t GROUP_DEFAULT = 0;
    static constexpr int32_t GROUP_ROCK = 1;

    int32_t m_Group = GROUP_DEFAULT;
    int32_t m_Index = 0;
    uint32_t m_Texture[2] = {0, 0};
    int32_t m_Mapping = 0;
};
