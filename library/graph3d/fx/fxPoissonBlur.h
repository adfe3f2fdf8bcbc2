// fxPoissonBlur: the post effect that blurs one render target into the current one with a 12-tap Poisson disc.
#pragma once

#include "fxHLSL.h"
#include "qkBoost.h"

#include <cstdint>

class fxRenderTarget;
class qgVBDx;

// Blurs its source into whatever target is being rendered: one quad over the current viewport samples "MyTex"
// at the twelve "Poisson" offsets, each tap scaled by the radius over the source's size ("PoissonBlur.fx").
// One per program, owned by the post-effect engine; without the effect file it draws nothing.
class fxPoissonBlur : public fxHLSL
{
public:
    static constexpr const char* SHADER_FILE = "Data/Shader/PoissonBlur.fx";
    static constexpr uint32_t TAP_COUNT = 12;
    // The disc's taps (x, y) before scaling.
    static const float TAPS[TAP_COUNT][2];

    explicit fxPoissonBlur(const char* path = nullptr);
    ~fxPoissonBlur() override;

    // The engine's blur, made and handed to the engine on first use; null without a post-effect engine. It goes
    // with the engine, so a later call after the engine is gone makes none.
    static fxPoissonBlur* GetInstance();

    // The pass's states, the quad, the source and radius, the taps, then the draw.
    void RenderPass(uint32_t pass) override;
    // The quad over the current viewport, coordinate set 0 shifted by half a texel of the source.
    virtual void FillVertexBuffer();
    // The twelve offsets the next pass sends (x, y, 0, 0 each), for the source held.
    void ComputeOffsets(float out[TAP_COUNT][4]) const;

    float m_Radius = 4.0f;
    boost::shared_ptr<fxRenderTarget> m_Source;

private:
    boost::shared_ptr<qgVBDx> m_Buffer;
};
