// qgFontVBRing: the ring of screen-vertex buffers a font draws its glyph quads from, with their quad indices.
#pragma once

#include "qgVBRing.h"

class pfRenderDevice;
class qgIBDx;

// Buffers of 4096 pre-transformed, coloured vertices with one pair of texture coordinates, dynamic and
// write-only: four vertices a glyph, 1024 glyphs a buffer, drawn as indexed triangle lists through one static
// buffer of 16-bit indices that the ring makes with its first buffer (two triangles a quad of four vertices:
// 0, 1, 2 and 3, 2, 1). A quad's vertices are its bottom-left, top-left, bottom-right and top-right corners.
class qgFontVBRing : public qgVBRing
{
public:
    static constexpr uint32_t BUFFER_VERTICES = 4096;
    static constexpr uint32_t FORMAT_MASK = 0x10120;
    static constexpr uint32_t QUAD_VERTICES = 4;
    static constexpr uint32_t QUAD_INDICES = 6;
    static constexpr uint32_t BUFFER_QUADS = BUFFER_VERTICES / QUAD_VERTICES;

    qgFontVBRing() = default;
    ~qgFontVBRing() override;

    void CreateBuffer(Ref& buffer) override;
    uint32_t BufferSize() const override { return BUFFER_VERTICES; }
    void Clear() override;
    void Forget() override;

    // The quad indices (BUFFER_QUADS quads), null until the first buffer is made or when the device refused them.
    qgIBDx* GetQuadIndices() const { return m_QuadIndices; }

private:
    void FreeQuadIndices(bool forget);

    qgIBDx* m_QuadIndices = nullptr;
    const pfRenderDevice* m_IndexDevice = nullptr;
};
