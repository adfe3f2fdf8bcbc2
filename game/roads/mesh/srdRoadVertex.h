// srdRoadVertex: a vertex of the road layers.
#pragma once

#include <cstdint>

// 32 bytes: a position, the 2-D edge normal scaled by 32767 (its z is not stored) and two texture-coordinate
// pairs. The road layers index them with 16-bit indices.
struct srdRoadVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    int16_t nx = 0;
    int16_t ny = 0;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
};

static_assert(sizeof(srdRoadVertex) == 32, "the road vertex is 32 bytes");

// An edge normal component as stored: truncated from value × 32767 and clamped to ±32767; a value that is not
// a number stores 0.
inline int16_t srdPackNormal(float value)
{
    const float scaled = value * 32767.0f;
    if (scaled <= -32767.0f)
        return -32767;
    if (scaled >= 32767.0f)
        return 32767;
    return scaled == scaled ? static_cast<int16_t>(scaled) : static_cast<int16_t>(0);
}
