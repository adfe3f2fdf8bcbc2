// qgQuadRenderer: the engine's drawer of screen rectangles.
#pragma once

#include <cstdint>

class qgTextureDx;

// Screen rectangles in packed colours (alpha in the top byte), filled, outlined or both, and textured ones. The null
// device keeps each rectangle in the engine's list of draws.
class qgQuadRenderer
{
public:
    // A filled rectangle at a depth.
    void DrawRect(float x, float y, float width, float height, uint32_t colour, float depth);
    // A rectangle filled in the fill colour and outlined in the outline colour; a null colour leaves that
    // part out. The flag passes through to the drawing.
    void DrawRectFilledOutlined(float x, float y, float width, float height, uint32_t flags,
                                const uint32_t* outlineColour, const uint32_t* fillColour);
    // The whole texture on the rectangle (x, y, width, height) at a depth, modulated by the colour (opaque
    // white when none). Each texel is one pixel with pixelExact only where the rectangle has the texture's
    // size; the texture is stretched over the rectangle otherwise.
    void DrawTexturedRectWH(float x, float y, float width, float height, float depth, const qgTextureDx& texture,
                            bool pixelExact, const uint32_t* colour = nullptr);
};
