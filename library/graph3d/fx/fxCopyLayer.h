// fxCopyLayer: the full-screen layer that copies one texture into a render target, pixel for pixel.
#pragma once

#include "fxLayer.h"
#include "qkBoost.h"

class fxRenderTarget;
class qgTextureDx;

// Draws a texture over the whole current viewport of a render target with texel centres on pixel centres:
// the effect chain copies images between targets with it. The source is held for the copy only.
class fxCopyLayer : public fxLayer
{
public:
    fxCopyLayer() = default;
    ~fxCopyLayer() override;

    // Pre-transformed positions (four floats) and one set of texture coordinates (two floats): 24 bytes.
    void Init() override;
    // The layer's pass, then no blending and no alpha test.
    void CreateShader() override;
    // The corners top-left, top-right, bottom-right, bottom-left of the rectangle, with z 0 and rhw 1, and
    // texture coordinates (0, 0) to (1, 1) shifted by half a texel of the source texture.
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // Pass 0, and the source texture on stage 0.
    void SetStates() override;

    // Renders the texture into the target over the target's viewport, then lets the texture go.
    void Copy(fxRenderTarget& target, const boost::shared_ptr<qgTextureDx>& texture);
    // The source of a copy in progress (set before FillVertexBuffer when the layer is drawn by hand).
    void SetSource(const boost::shared_ptr<qgTextureDx>& texture) { m_Source = texture; }
    const boost::shared_ptr<qgTextureDx>& GetSource() const { return m_Source; }

private:
    boost::shared_ptr<qgTextureDx> m_Source;
};
