// qgQuadRenderer: the engine's drawer of screen rectangles.
#pragma once

#include <cstdint>

class qgTextureDx;

// A screen rectangle in pixels: its top-left corner, its width and its height.
struct qgScreenRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Screen rectangles in packed colours (alpha in the top byte), filled, outlined or both. The null device
// keeps each rectangle in the engine's list of draws.
class qgQuadRenderer
{
public:
    // A filled rectangle at a depth.
    void DrawRect(float x, float y, float width, float height, uint32_t colour, float depth);
    // A rectangle filled in the fill colour and outlined in the outline colour; a null colour leaves that
    // part out. The flag passes through to the drawing.
    void DrawRectFilledOutlined(float x, float y, float width, float height, uint32_t flags,
                                const uint32_t* outlineColour, const uint32_t* fillColour);
    // The whole texture on the rectangle, corners half a pixel out from the pixel centres, modulated by the
    // colour of the top-left corner (white when colours is null). Stretched over the rectangle: one texel a
    // pixel where the rectangle has the texture's size, whatever pixelExact says.
    void DrawTexturedRectWH(const qgScreenRect& rect, float z, qgTextureDx& texture, bool pixelExact,
                            const uint32_t* colours);
};
