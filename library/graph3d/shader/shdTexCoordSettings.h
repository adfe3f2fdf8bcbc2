// shdTexCoordSettings: the texture-coordinate settings that a bitmap texture-map record carries.
#pragma once

#include <cstdint>

class qkStreamIO;

// How a texture map lays its coordinates out: a coordinate set, two offsets, the tiling in u and v, an
// angle and the two wrap flags. The shader module reads the values; the record keeps and stores them.
class shdTexCoordSettings
{
public:
    // The fields in their stored order (4 bytes each, then a byte per flag).
    bool Serialize(qkStreamIO& stream);

    int32_t m_Set = 1;
    int32_t m_OffsetU = 0;
    int32_t m_OffsetV = 0;
    float m_TileU = 1.0f;
    float m_TileV = 1.0f;
    float m_Angle = 0.0f;
    uint8_t m_WrapU = 1;
    uint8_t m_WrapV = 1;
};
