// fxGrayScaleTint: the image effect that turns its target's picture into a tinted grayscale.
#pragma once

#include "fxLayer.h"
#include "qkBoost.h"

#include <cstdint>

class shdPixelShader;

// Each pixel's luminance (the dot product of its colour with the weights the vertices carry as colour 0)
// times four times the tint: with the default tint 0xFF404040 the plain luminance, or with the inverse flag
// one minus that, saturated. With pixel shaders 1.1 the bank's "GrayScaleTint" and "GrayScaleTintInv" do it;
// without, two texture stages compute the luminance and the blend multiplies the frame by it.
class fxGrayScaleTint : public fxLayer
{
public:
    static const char* const TINT_TEXT;
    static const char* const TINT_INVERSE_TEXT;
    static constexpr uint32_t LUMINANCE_WEIGHTS = 0x00A6BF99u;
    static constexpr uint32_t SIGNED_HALF = 0x80808080u;

    fxGrayScaleTint() = default;
    ~fxGrayScaleTint() override;

    // POSITIONT, COLOR 0, COLOR 1, TEXCOORD 0 (32 bytes); the buffer, the shader and both pixel shaders.
    void Init() override;
    // The layer's pass; without pixel shaders the destination-colour blend; specular off, stage 0 the
    // texture times colour 1 plus colour 1, stage 1 its dot product with colour 0; the tint as texture factor.
    void CreateShader() override;
    // The layer's corners and coordinates (the target's half texel), colour 0 the luminance weights and
    // colour 1 a half in every channel.
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // The tint as pass 0's texture factor, the layer's states, then c0 = the tint and the shader the
    // inverse flag chooses.
    void SetStates() override;
    // Slot 12: both pixel shaders from the bank (only with pixel shaders).
    virtual void CreatePixelShaders();

    void SetTint(uint32_t argb) { m_Tint = argb; }
    uint32_t GetTint() const { return m_Tint; }
    void SetInverse(bool inverse) { m_Inverse = inverse; }
    bool IsInverse() const { return m_Inverse; }
    shdPixelShader* GetTintShader() const { return m_TintShader.get(); }
    shdPixelShader* GetInverseShader() const { return m_InverseShader.get(); }

private:
    uint32_t m_Tint = 0xFF404040u;
    bool m_Inverse = false;
    boost::shared_ptr<shdPixelShader> m_TintShader;
    boost::shared_ptr<shdPixelShader> m_InverseShader;
};
