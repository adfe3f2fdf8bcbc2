// qgRasterBar: one timing bar of the raster display, a horizontal strip whose length shows a channel's time.
#include "qgRasterBar.h"

#include "qgEngineDx.h"
#include "qgQuadRenderer.h"

// Draws a timing bar as filled rectangles through the engine's quad renderer, with the length
// given anew at each Draw.
float qgRasterBar::s_Range = 6.0f;

qgRasterBar::qgRasterBar(int32_t x, int32_t y, int32_t width, int32_t height)
    : m_X(x), m_Y(y), m_Width(width), m_Height(height)
{
}

void qgRasterBar::SetColour(uint8_t red, uint8_t green, uint8_t blue)
{
    m_Colour[0] = blue;
    m_Colour[1] = green;
    m_Colour[2] = red;
}

void qgRasterBar::Draw(float length, uint32_t drawOption, bool withOutline)
{
    m_Value = length;
    // The cast drops the fraction, so a length of 7.9 gives 7 pixels. Value and width are stored
    // even when there is no engine to draw with.
    m_Width = int32_t(length);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qgQuadRenderer& quads = engine->GetQuadRenderer();
    if (withOutline)
    {
        const uint32_t outline = GetOutlineColour();
        // The outline colour goes in as a fill. A 50 by 8 bar at (10, 24) gets a 51 by 9 rectangle
        // at (9, 23), of which the bar drawn next leaves the top row and left column showing.
        quads.DrawRectFilledOutlined(float(m_X - 1), float(m_Y - 1), float(m_Width + 1), float(m_Height + 1),
                                     drawOption, nullptr, &outline);
    }
    const uint32_t colour = GetColour();
    quads.DrawRectFilledOutlined(float(m_X), float(m_Y), float(m_Width), float(m_Height), drawOption, nullptr, &colour);
}
