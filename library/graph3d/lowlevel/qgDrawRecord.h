// qgDrawRecord: one drawing call as the null device keeps it, so that callers and tests can read what was drawn.
#pragma once

#include "P3f.h"
#include "qkString.h"

#include <cstdint>
#include <vector>

// What one drawing call of the engine's screen and shape drawers asked for: its kind, where, in which colours
// and at which depth. Colours are packed (alpha in the top byte, then red, green, blue).
struct qgDrawRecord
{
    enum Kind : uint32_t
    {
        Kind_Rect,               // a filled screen rectangle
        Kind_Picture,            // the loading picture at a screen position
        Kind_Text,               // a text of a font at a screen position
        Kind_RectFilledOutlined, // a screen rectangle, filled and/or outlined
        Kind_Line,               // a 3-D line with a colour at each end
        Kind_LineStrip,          // a connected 3-D polyline in one colour
        Kind_Triangles,          // a 3-D triangle list in one colour, three points a triangle
        Kind_ScreenLines,        // a screen line strip in one colour (points x, y and the depth)
        Kind_ScreenFan,          // a filled screen polygon (points x, y and the depth)
        Kind_TexturedQuad,       // a texture on a screen rectangle (its corners, the texture in m_Font)
        Kind_Mesh,               // one mesh or node drawn at a transform (its name, its position, its opacity)
        Kind_Instanced,          // one mesh drawn at many transforms at once (its name, the count, the positions)
        Kind_Quads,              // a batch of world quads (its texture's name, the count, four corners a quad)
        Kind_Buffer,             // a draw from a dynamic vertex buffer of a world overlay (see below)
    };

    Kind m_Kind = Kind_Rect;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    float m_Depth = 0.0f;
    uint32_t m_Colour = 0;       // the fill colour, the text's colour, the line's first colour
    uint32_t m_SecondColour = 0; // the outline colour, the line's second colour
    bool m_Filled = false;
    bool m_Outlined = false;
    uint32_t m_Flags = 0;
    qkString m_Text;
    std::vector<P3f> m_Points;    // the line's ends, the strip's or the triangles' points
    const void* m_Font = nullptr; // the font that drew a text, the texture of a textured quad
    // A buffer draw: m_Text names the overlay ("decal", "ring", "ribbon", "band"), m_Flags holds the primitive
    // type, m_Count the primitives, m_Filled whether the depth test was on, m_Colour the first vertex's colour
    // (or the texture factor), m_Points the vertices drawn, in buffer order.
    uint32_t m_Count = 0;
};
