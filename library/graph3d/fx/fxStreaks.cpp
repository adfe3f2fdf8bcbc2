// fxStreaks: the streaks' taps, pixel shader and weights.
#include "fxStreaks.h"

#include "fxRenderTarget.h"

// Smears a picture along a direction by summing four weighted samples in one pixel shader pass.
// Coordinate set k of the quad carries tap k and constant ck its weight, so the taps, the
// constants and the shader text must keep the same order.
const char* const fxStreaks::PIXEL_SHADER_TEXT = "ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\nmul r0, t0, c0\n"
                                                 "mad r0, t1, c1, r0\nmad r0, t2, c2, r0\nmad r0, t3, c3, r0\n";

void fxStreaks::FillVertexBuffer(float x, float y, float width, float height)
{
    void* vertices = LockVertices();
    if (vertices == nullptr)
        return;
    float hu = 0.0f, hv = 0.0f;
    HalfTexel(m_Target.get(), hu, hv);
    const float su = hu * m_Direction[0], sv = hv * m_Direction[1];
    const float steps[4] = {0.0f, 0.33f, 0.66f, 1.0f};
    float taps[4][2];
    for (uint32_t k = 0; k < 4; ++k)
    {
        taps[k][0] = steps[k] * su;
        taps[k][1] = steps[k] * sv;
    }
    WriteFourTaps(vertices, x, y, width, height, hu, hv, taps);
    UnlockVertices();
}

void fxStreaks::CreatePixelShaders()
{
    SetPassPixelShader("fxStreaksPixelShader", PIXEL_SHADER_TEXT);
}

void fxStreaks::GetWeightConstants(float out[4]) const
{
    // The default weights 30, 15, 10 and 5 sum to 60 and give 0.5, 0.25, 0.167 and 0.083. They add
    // up to 1, which keeps the picture's brightness, and fit the -1 to 1 range of ps.1.1
    // constants.
    const float sum = m_Weights[0] + m_Weights[1] + m_Weights[2] + m_Weights[3];
    for (uint32_t k = 0; k < 4; ++k)
        out[k] = sum != 0.0f ? m_Weights[k] / sum : m_Weights[k];
}

void fxStreaks::SetShaderConstants()
{
    float weights[4];
    GetWeightConstants(weights);
    for (uint32_t k = 0; k < 4; ++k)
        SetConstant(k, weights[k], weights[k], weights[k], weights[k]);
}
