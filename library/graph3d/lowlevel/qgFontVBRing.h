// qgFontVBRing: the ring of screen-vertex buffers a font draws its glyph quads from.
#pragma once

#include "qgVBRing.h"

// Buffers of 4096 pre-transformed, coloured vertices with one pair of texture coordinates, dynamic and
// write-only, drawn as triangle lists: two triangles a glyph, 682 glyphs a buffer.
class qgFontVBRing : public qgVBRing
{
public:
    static constexpr uint32_t BUFFER_VERTICES = 4096;
    static constexpr uint32_t FORMAT_MASK = 0x10120;

    void CreateBuffer(Ref& buffer) override;
    uint32_t BufferSize() const override { return BUFFER_VERTICES; }
};
