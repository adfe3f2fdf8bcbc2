// qoTextCommand: a text waiting in the graphic controller's queue for the next flush.
#pragma once

#include "qkUniString.h"

#include <cstdint>

class qgFontDx;

// Where, at which depth, in which colour (0xAARRGGBB), at which height and in which font a text is drawn.
struct qoTextCommand
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Depth = 0.0f;
    uint32_t m_Color = 0xFFFFFFFFu;
    qkUniString m_Text;
    uint32_t m_Height = 0;
    qgFontDx* m_Font = nullptr;
};
