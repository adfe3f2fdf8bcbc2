// shdQKGlowPass: the glow chain of pooled targets, Poisson blurs and the dynamic glow.
#include "shdQKGlowPass.h"

#include "fxDynaGlow.h"
#include "fxEngine.h"
#include "fxPoissonBlur.h"
#include "fxRenderTarget.h"
#include "qgRenderTextureDx.h"
#include "qkProbaseScope.h"
#include "shdQKLoader.h"

// Builds a chain of ever smaller, blurred copies of the back buffer and hands four of them to the
// dynamic glow, which draws them back. Each target is blurred from the one before it, so the order
// of the scales is the order of the work: a 1024 x 768 back buffer gives 512 x 384 first and 16 x
// 12 last.
const float shdQKGlowPass::SCALES[TARGET_COUNT] = {0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f};

void shdQKGlowPass::Apply()
{
    const shdQKSettings& settings = GetShdQKLoader().GetSettings();
    if (!settings.m_GlowEnable)
        return;
    fxEngine* engine = fxEngine::Get();
    if (engine == nullptr)
        return;
    qkPROBASE_SCOPE("shdQKGlowPass::Apply");
    boost::shared_ptr<fxRenderTarget> targets[TARGET_COUNT];
    bool complete = true;
    for (uint32_t i = 0; i < TARGET_COUNT; ++i)
    {
        // The loop goes on after a failure; the targets it did get are freed further down, whether
        // or not the chain is complete.
        targets[i] = engine->GetScaledRenderTarget(SCALES[i], TARGET_FORMAT, false, false);
        complete = complete && targets[i] && targets[i]->GetTexture();
    }
    fxPoissonBlur* blur = fxPoissonBlur::GetInstance();
    fxDynaGlow* glow = fxDynaGlow::GetInstance();
    // A chain without all six targets would blur from or into nothing: that frame has no glow.
    if (complete && blur != nullptr && glow != nullptr)
    {
        blur->m_Radius = 4.0f;
        targets[0]->CopyBackBuffer();
        for (uint32_t i = 1; i < TARGET_COUNT; ++i)
        {
            targets[i]->Begin(false, false, false);
            blur->m_Source = targets[i - 1];
            blur->Render(nullptr);
            targets[i]->End();
        }
        // The blur is a shared instance, so it must not keep holding a pool target after this
        // pass.
        blur->m_Source.reset();
    }
    for (const boost::shared_ptr<fxRenderTarget>& target : targets)
        if (target)
            target->SetFree();
    // SetFree only clears the in-use flag. The local references still hold the targets, so the
    // glow can read them here.
    if (complete && blur != nullptr && glow != nullptr)
    {
        glow->m_Weights[0] = settings.m_GlowMultiplier0;
        glow->m_Weights[1] = settings.m_GlowMultiplier1;
        glow->m_Weights[2] = settings.m_GlowMultiplier2;
        glow->m_Weights[3] = settings.m_GlowThreshold;
        glow->m_Levels[0] = targets[1];
        glow->m_Levels[1] = targets[2];
        glow->m_Levels[2] = targets[3];
        // Level 3 takes the 1/64 target; the 1/32 one, targets[4], serves only as its blur source.
        glow->m_Levels[3] = targets[5];
        glow->Render(nullptr);
    }
}
