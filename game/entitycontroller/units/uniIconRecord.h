// uniIconRecord: a screen-space icon and text of the information display, anchored at a point of the world.
#pragma once

#include "P3f.h"
#include "qkUniString.h"

#include <cstdint>

// Drawn with one of two variants, far (the wide cameras) or near (the street cameras): each variant has a
// first and a second texture of the widget manager (-1: none) and a text offset. Its kind decides with which
// cameras it is drawn and whether it is a pair of textures (kinds 2 and 3) or a text over a texture.
struct uniIconRecord
{
    enum Texture : uint32_t
    {
        FAR_FIRST,
        NEAR_FIRST,
        FAR_SECOND,
        NEAR_SECOND,
    };

    qkUniString m_Text;
    uint32_t m_Colour = 0;
    P3f m_Position;
    int32_t m_Textures[4] = {-1, -1, -1, -1};
    int32_t m_Kind = 0;
    // x and y for the far variant, then x and y for the near one.
    float m_Offsets[4] = {0.0f, -45.0f, 0.0f, -26.0f};
};
