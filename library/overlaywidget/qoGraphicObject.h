// qoGraphicObject: the look of a widget in one behaviour state: its texture, frame, colours and text place.
#pragma once

#include "qkString.h"

#include <cstdint>

// The texture record of one state of a widget: the texture's name, the frame shown, the texture's size, the
// drawing and text colours (0xAARRGGBB), the text offset and the text style value (7 bits).
class qoGraphicObject
{
public:
    qkString m_TextureName;
    uint8_t m_Frame = 0;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    uint32_t m_Color = 0xFFFFFFFF;
    uint32_t m_TextColor = 0xFFFFFFFF;
    float m_TextOffsetX = 0.0f;
    float m_TextOffsetY = 0.0f;
    uint8_t m_TextStyle = 0;

    // Keeps the colour's red, green and blue and takes the alpha, for the drawing and the text colour.
    void SetAlpha(uint8_t alpha);
    void SetTextStyle(uint32_t style) { m_TextStyle = static_cast<uint8_t>(style & 0x7F); }
};
