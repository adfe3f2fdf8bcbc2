// fxStreaks: the image effect that smears a picture along a direction.
#pragma once

#include "fxBlur.h"

// Four taps along a direction, from the pixel to one half texel (of the layer's own target) times the
// direction, weighted by four weights normalised to their sum.
class fxStreaks : public fxBlur
{
public:
    static const char* const PIXEL_SHADER_TEXT;

    // The taps at f = 0, 0.33, 0.66 and 1 along (hu × direction x, hv × direction y), hu and hv of the layer's
    // own target.
    void FillVertexBuffer(float x, float y, float width, float height) override;
    // "fxStreaksPixelShader" on pass 0.
    void CreatePixelShaders() override;
    // c0 to c3: weight k / the sum of the weights in all four components; weights summing to 0 go as they are.
    void SetShaderConstants() override;
    // The four constants SetShaderConstants sends.
    void GetWeightConstants(float out[4]) const;

    void SetDirection(float x, float y)
    {
        m_Direction[0] = x;
        m_Direction[1] = y;
    }
    const float* GetDirection() const { return m_Direction; }
    void SetWeights(float w0, float w1, float w2, float w3)
    {
        m_Weights[0] = w0;
        m_Weights[1] = w1;
        m_Weights[2] = w2;
        m_Weights[3] = w3;
    }
    const float* GetWeights() const { return m_Weights; }

private:
    float m_Direction[2] = {1.0f, 1.0f};
    float m_Weights[4] = {30.0f, 15.0f, 10.0f, 5.0f};
};
