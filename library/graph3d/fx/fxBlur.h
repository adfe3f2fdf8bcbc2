// fxBlur: the image effect that averages four taps of a source around each pixel.
#pragma once

#include "fxLayer.h"
#include "qkBoost.h"

class fxRenderTarget;

// Samples its source at four points, offset by the offset scale in half texels diagonally around each pixel,
// and averages them with the pixel shader "fxBlurPixelShader", the colour scaled by the intensity. Without
// pixel shaders 1.1 the blur has no buffer and no shader and draws nothing. The variants replace the pixel
// shader (slot 12, called by Init) and the constants (slot 13, called by SetStates after the blur's own).
class fxBlur : public fxLayer
{
public:
    static const char* const PIXEL_SHADER_TEXT;

    fxBlur() = default;
    ~fxBlur() override;

    // POSITIONT and TEXCOORD 0 to 3 (48 bytes), the buffer, the layer's shader with "fxBlurPixelShader";
    // stages 0 to 3 read the coordinate set of their number and clamp; then slot 12.
    void Init() override;
    // Base coordinates of the source's half texel; the four sets at (-du, +dv), (+du, +dv), (+du, -dv),
    // (-du, -dv) with (du, dv) the half texel times the offset scale.
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // Pass 0, the source on stages 0 to 3, c0 = 0.5 and c1 = (0.25 intensity x 3, 1); then slot 13.
    void SetStates() override;
    // Slot 12: the variant's pixel shader (the blur keeps its own).
    virtual void CreatePixelShaders() {}
    // Slot 13: the variant's constants (the blur has none more).
    virtual void SetShaderConstants() {}

    void SetSource(const boost::shared_ptr<fxRenderTarget>& source) { m_Source = source; }
    const boost::shared_ptr<fxRenderTarget>& GetSource() const { return m_Source; }
    void SetOffsetScale(float scale) { m_OffsetScale = scale; }
    float GetOffsetScale() const { return m_OffsetScale; }
    void SetIntensity(float intensity) { m_Intensity = intensity; }
    float GetIntensity() const { return m_Intensity; }

protected:
    // The four-float pixel shader constant of the register.
    static void SetConstant(uint32_t index, float x, float y, float z, float w);
    // The four corners of a 48-byte vertex with base coordinates (hu, hv) to (1 + hu, 1 + hv), each of the
    // four coordinate sets moved by its tap.
    static void WriteFourTaps(void* vertices, float x, float y, float width, float height, float hu, float hv,
                              const float taps[4][2]);
    // Pass 0's pixel shader becomes the bank's of the name.
    void SetPassPixelShader(const char* name, const char* text);

    boost::shared_ptr<fxRenderTarget> m_Source;
    float m_OffsetScale = 1.0f;
    float m_Intensity = 1.0f;
};
