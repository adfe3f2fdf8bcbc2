// uniFloatingText: a short text of the information display that rises from a point of the world.
#pragma once

#include "P3f.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>

// Its world position, its rise on the screen (pixels, 0 at creation, going negative as it rises), its text (and
// the same in the font's 8-bit codes, made once for every frame's drawing) and its colour (packed, alpha in the
// top byte).
struct uniFloatingText
{
    P3f m_Position;
    float m_Rise = 0.0f;
    qkUniString m_Text;
    qkString m_Narrow;
    uint32_t m_Colour = 0;
};
