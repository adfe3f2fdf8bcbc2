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
    bool Create() override;
    // The base states, then no blending and no alpha test; stage 0 selects the texture's colour and alpha.
    void SetupPass(shdPass& pass) override;
    // The corners top-left, top-right, bottom-right, bottom-left of the rectangle, with z 0 and rhw 1, and
    // texture coordinates (0, 0) to (1, 1) shifted by half a texel of the source.
    void FillQuad(float x, float y, float width, float height) override;
    // Pass 0, and the source on stage 0.
    void BeginDraw() override;

    // Renders the texture into the target over the target's viewport, then lets the texture go.
    void Copy(fxRenderTarget& target, const boost::shared_ptr<qgTextureDx>& texture);
    // The source of a copy in progress (set before FillQuad when the layer is drawn by hand).
    void SetSource(const boost::shared_ptr<qgTextureDx>& texture) { m_Source = texture; }
    const boost::shared_ptr<qgTextureDx>& GetSource() const { return m_Source; }

private:
    boost::shared_ptr<qgTextureDx> m_Source;
};
