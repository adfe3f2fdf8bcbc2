// qgRasterBar: one timing bar of the raster display, a horizontal strip whose length shows a channel's time.
#pragma once

#include "P3f.h"

#include <cstdint>

// A bar at a vertical offset below the draw position, of a fixed width and height. Its channel's owner stores
// the channel's ticks in it; the raster manager redraws it with the value scaled to pixels. The display range
// (how many bar widths a frame may span) is shared by every bar.
class qgRasterBar
{
public:
    qgRasterBar(const P3f& position, float offset, float width, float height);

    // The ticks its channel measured, kept until the manager reads them.
    void SetTicks(int64_t ticks) { m_Ticks = ticks; }
    int64_t GetTicks() const { return m_Ticks; }

    // Redraws the bar with a value in pixels (clamped to the bar's width) and a packed colour; colour word 0
    // draws the bar in opaque white.
    void Draw(float value, uint32_t colour, uint32_t flags);
    float GetValue() const { return m_Value; }

    float GetOffset() const { return m_Offset; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }

    static void SetRange(float range) { s_Range = range; }
    static float GetRange() { return s_Range; }

private:
    P3f m_Position;
    float m_Offset;
    float m_Width;
    float m_Height;
    int64_t m_Ticks = 0;
    float m_Value = 0.0f;
    static float s_Range;
};
