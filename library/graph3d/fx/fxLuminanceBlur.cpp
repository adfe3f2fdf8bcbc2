// fxLuminanceBlur: the luminance blur's pixel shader and constants.
#include "fxLuminanceBlur.h"

// Averages four texture samples through three half-and-half blends, then multiplies by four times
// the averaged alpha: 0.25 leaves the colour unchanged.
const char* const fxLuminanceBlur::PIXEL_SHADER_TEXT =
    "ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\nlrp t0, c0, t0, t1\nlrp t2, c0, t2, t3\nlrp r0, c0, t0, t2\n"
    "mul_x4 r0, r0, r0.aaaa\nmul r0, r0, c1\n";

void fxLuminanceBlur::CreatePixelShaders()
{
    SetPassPixelShader("fxLuminanceBlurPixelShader", PIXEL_SHADER_TEXT);
}

void fxLuminanceBlur::SetShaderConstants()
{
    // One half gives each sample an equal quarter.
    SetConstant(0, 0.5f, 0.5f, 0.5f, 0.5f);
    SetConstant(1, m_LuminanceScale, m_LuminanceScale, m_LuminanceScale, m_LuminanceScale);
}
