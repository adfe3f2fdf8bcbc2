// fxGrayscaleToNormalMap: the image effect that turns a grayscale height image into a normal map.
#pragma once

#include "fxLayer.h"
#include "qkBoost.h"

class fxRenderTarget;
class qgTextureDx;

// Draws into its destination (the layer's own target) the normal of every texel from its four neighbours
// in the source (an engine texture when one is set, else the source target): with dx = left - right and
// dy = above - below, (0.5 + dx, 0.5 + dy, 1 - dx² - dy², 1 - dx² - dy²) in the pixel shader's fixed-point
// arithmetic. Source and destination have the same size. Without pixel shaders 1.1 the effect has no
// buffer and no shader and draws nothing.
class fxGrayscaleToNormalMap : public fxLayer
{
public:
    static constexpr const char* PIXEL_SHADER_NAME = "fxGrayscaleToNormalMap";
    static const char* const PIXEL_SHADER_TEXT;

    fxGrayscaleToNormalMap() = default;
    ~fxGrayscaleToNormalMap() override;

    // Positions and four coordinate sets (48 bytes), the buffer, the shader, the normal-map pixel shader.
    void Init() override;
    // The layer's pass; every stage below min(4, stages) reads the coordinate set of its number and selects
    // the texture factor.
    void CreateShader() override;
    // Renders into the destination without clearing, over the current viewport; then lets the texture and
    // the source go.
    void RenderFullScreen() override;
    // Base coordinates of the destination's half texel; the four sets moved by a whole texel of the
    // destination: left, right, below, above.
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // Pass 0, the texture (else the source) on stages 0 to 3, constants c0 to c4.
    void SetStates() override;
    // Slot 12: the normal-map pixel shader on pass 0.
    virtual void CreatePixelShaders();

    void SetSource(const boost::shared_ptr<fxRenderTarget>& source) { m_Source = source; }
    const boost::shared_ptr<fxRenderTarget>& GetSource() const { return m_Source; }
    void SetTexture(const boost::shared_ptr<qgTextureDx>& texture) { m_Texture = texture; }
    const boost::shared_ptr<qgTextureDx>& GetTexture() const { return m_Texture; }
    // The conversion as the effect engine runs it: the destination as the layer's target, the source as
    // input, over the destination's whole viewport.
    void Convert(const boost::shared_ptr<fxRenderTarget>& destination, const boost::shared_ptr<fxRenderTarget>& source);

private:
    boost::shared_ptr<qgTextureDx> m_Texture;
    boost::shared_ptr<fxRenderTarget> m_Source;
};
