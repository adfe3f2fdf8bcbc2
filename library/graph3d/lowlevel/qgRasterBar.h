// qgRasterBar: one timing bar of the raster display, a horizontal strip whose length shows a channel's time.
#pragma once

#include <cstdint>

// A bar at a screen rectangle (pixels) in its own colours: the bar colour, light blue unless its channel's
// owner gives another, and a white outline. Its channel's owner stores the channel's ticks in it; the raster
// manager redraws it with the value scaled to pixels. The display range (how many bar widths a frame may span)
// is shared by every bar.
class qgRasterBar
{
public:
    qgRasterBar(int32_t x, int32_t y, int32_t width, int32_t height);

    // The ticks its channel measured, kept until the manager reads them.
    void SetTicks(int64_t ticks) { m_Ticks = ticks; }
    int64_t GetTicks() const { return m_Ticks; }

    // The bar colour's red, green and blue; its alpha stays.
    void SetColour(uint8_t red, uint8_t green, uint8_t blue);
    // The colours as packed words (alpha in the top byte, then red, green, blue).
    uint32_t GetColour() const { return Pack(m_Colour); }
    uint32_t GetOutlineColour() const { return Pack(m_OutlineColour); }

    // The bar becomes length pixels long: with the outline, the rectangle one pixel up and left of it (its width
    // and height one more than the bar's) first in the outline colour, then the bar in its colour. The draw
    // option goes to the quad renderer as it is.
    void Draw(float length, uint32_t drawOption, bool withOutline);
    float GetValue() const { return m_Value; }

    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }

    static void SetRange(float range) { s_Range = range; }
    static float GetRange() { return s_Range; }

private:
    // Colours are kept as bytes in the order blue, green, red, alpha.
    static uint32_t Pack(const uint8_t (&bgra)[4])
    {
        return uint32_t(bgra[3]) << 24 | uint32_t(bgra[2]) << 16 | uint32_t(bgra[1]) << 8 | uint32_t(bgra[0]);
    }

    int64_t m_Ticks = 0;
    int32_t m_X;
    int32_t m_Y;
    int32_t m_Width;
    int32_t m_Height;
    uint8_t m_Colour[4] = {255, 120, 120, 255};
    uint8_t m_OutlineColour[4] = {255, 255, 255, 255};
    float m_Value = 0.0f;
    static float s_Range;
};
