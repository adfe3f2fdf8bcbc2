// qgViewPort: the engine's viewport, the rectangle of the render target drawn into and its depth range.
#pragma once

#include <cstdint>

// Laid out as the device's viewport record: x, y, width, height, then the depth range. A new viewport has
// every field 0.
class qgViewPort
{
public:
    qgViewPort() = default;
    virtual ~qgViewPort() = default;

    // The rectangle is given in floats and stored truncated toward zero (negative values as 0); the depth
    // range is stored unchanged.
    void Set(float x, float y, float width, float height, float minZ, float maxZ);
    // Makes this the engine's current viewport, through the device wrapper.
    void Apply() const;

    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    float m_MinZ = 0.0f;
    float m_MaxZ = 0.0f;
};
