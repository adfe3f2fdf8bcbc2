// fxLuminanceBlur: the blur that weights each pixel by its own alpha.
#pragma once

#include "fxBlur.h"

// The blur of the pixels weighted by four times their own alpha, then scaled by the luminance scale.
class fxLuminanceBlur : public fxBlur
{
public:
    static const char* const PIXEL_SHADER_TEXT;

    // "fxLuminanceBlurPixelShader" on pass 0.
    void CreatePixelShaders() override;
    // c0 = 0.5, c1 = the luminance scale.
    void SetShaderConstants() override;

    void SetLuminanceScale(float scale) { m_LuminanceScale = scale; }
    float GetLuminanceScale() const { return m_LuminanceScale; }

private:
    float m_LuminanceScale = 1.0f;
};
