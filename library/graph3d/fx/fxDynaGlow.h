// fxDynaGlow: the post effect that adds four blurred levels of the frame onto the current target.
#pragma once

#include "fxHLSL.h"
#include "qkBoost.h"

#include <cstdint>

class fxRenderTarget;
class qgVBDx;

// Adds the glow to the target being rendered (the back buffer): one quad over the current viewport samples
// level D on stage 0 and levels A, B and C on stages 1 to 3, combined with the weights "m0", "m1", "m2" and
// "th" ("DynaGlow.fx"), blended ONE/ONE onto what the target holds. One per program, owned by the post-effect
// engine; without the effect file it draws nothing.
class fxDynaGlow : public fxHLSL
{
public:
    static constexpr const char* SHADER_FILE = "Data/Shader/DynaGlow.fx";
    static constexpr uint32_t LEVEL_COUNT = 4;
    // The weights' parameter names in member order.
    static const char* const WEIGHT_NAMES[LEVEL_COUNT];

    explicit fxDynaGlow(const char* path = nullptr);
    ~fxDynaGlow() override;

    // The engine's glow, made and handed to the engine on first use; null without a post-effect engine.
    static fxDynaGlow* GetInstance();

    // The pass's states, the quad, the four textures, the halved weights, then the draw.
    void RenderPass(uint32_t pass) override;
    // The quad over the current viewport: set 0 from level D, sets 1 to 3 from levels A, B and C, each shifted
    // by half a texel of its level.
    virtual void FillVertexBuffer();

    // "m0", "m1", "m2", "th".
    float m_Weights[LEVEL_COUNT] = {0.25f, 0.25f, 0.25f, 1.0f};
    // Levels A, B, C and D.
    boost::shared_ptr<fxRenderTarget> m_Levels[LEVEL_COUNT];

private:
    boost::shared_ptr<qgVBDx> m_Buffer;
};
