// shdFXMinimap: the minimap effect's technique and its passes, with or without pixel shaders.
#include "shdFXMinimap.h"

#include "qgEngineDx.h"
#include "qkMem.h"
#include "shdPass.h"

namespace {

// Builds the render passes of the minimap effect and binds the technique that goes with them. A
// single test of the pixel shader version decides both the pass layout and the technique name, so
// the two branches of Load and the names in GetTechniqueName have to change together. Load reads
// the effect first, then adds the passes, selects the technique and fetches the handles.
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
constexpr uint32_t s_Always = 8, s_GreaterEqual = 7;
constexpr uint32_t s_SelectArg1 = 2, s_BlendTextureAlpha = 13;
constexpr uint32_t s_Texture = 2, s_Current = 1;

// Without an engine the answer is false, so Load and GetTechniqueName both take the fixed-function
// branch.
bool HasPixelShader11()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetPixelShaderVersion() >= s_PixelShader11;
}

// The blend factors are set only when blending is on; otherwise the pass is left without them. An
// alpha reference of 1 with greater-or-equal drops just the pixels whose 8-bit alpha is 0.
void CommonStates(shdPass& pass, bool zWrite, bool blend)
{
    pass.SetRenderState(7, 1);         // z test
    pass.SetRenderState(23, s_Always); // z function
    pass.SetRenderState(14, zWrite ? 1 : 0);
    pass.SetRenderState(27, blend ? 1 : 0);
    if (blend)
        pass.SetBlend(5, 6);                 // source alpha, inverse source alpha
    pass.SetRenderState(15, 1);              // alpha test
    pass.SetRenderState(25, s_GreaterEqual); // alpha function
    pass.SetRenderState(24, 1);              // alpha reference
    pass.SetRenderState(22, 1);              // no culling
}

} // namespace

shdFXMinimap* shdFXMinimap::Create()
{
    return qkNEW(7, shdFXMinimap);
}

const char* shdFXMinimap::GetTechniqueName()
{
    return HasPixelShader11() ? "t0" : "t1";
}

bool shdFXMinimap::Load(const char* path)
{
    const bool loaded = path != nullptr && shdFXShader::Load(path, shdFXDefines(), 0);
    if (HasPixelShader11())
    {
        boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
        CommonStates(*pass, true, true);
        for (uint32_t stage = 0; stage < shdPass::MAX_STAGES; ++stage)
        {
            pass->SetSamplerState(stage, 5, 2); // linear magnification
            pass->SetSamplerState(stage, 6, 2); // linear minification
            pass->SetSamplerState(stage, 7, 2); // linear mip levels
            pass->SetSamplerState(stage, 1, 1); // wrap u
            pass->SetSamplerState(stage, 2, 1); // wrap v
            pass->SetTextureStageState(stage, 24, 0);
        }
        for (uint32_t stage = 0; stage < 3; ++stage)
            pass->SetTextureStageState(stage, 11, stage);
        AddPass(pass);
    }
    else
    {
        boost::shared_ptr<shdPass> first = qkSHARED_NEW(7, shdPass);
        // Opaque, because the mixing of the two textures happens between the stages of this pass
        // and not with the frame buffer.
        CommonStates(*first, true, false);
        first->SetColorOp(0, s_SelectArg1, s_Texture, s_Current);
        first->SetAlphaOp(0, s_SelectArg1, s_Texture, s_Current);
        // Stage 1 is weighted by its own alpha over the result of stage 0: an alpha of 0.25 gives
        // a quarter of stage 1 and three quarters of stage 0.
        first->SetColorOp(1, s_BlendTextureAlpha, s_Texture, s_Current);
        first->SetTextureStageState(0, 11, 0);
        first->SetTextureStageState(1, 11, 1);
        AddPass(first);
        // Has to be added after the first pass, since it blends over what that one has drawn.
        boost::shared_ptr<shdPass> second = qkSHARED_NEW(7, shdPass);
        second->SetRenderState(14, 1);
        second->SetRenderState(27, 1);
        second->SetBlend(5, 6);
        second->SetRenderState(15, 1);
        second->SetRenderState(25, s_GreaterEqual);
        second->SetRenderState(24, 1);
        second->SetRenderState(22, 1);
        second->SetColorOp(0, s_SelectArg1, s_Texture, s_Current);
        second->SetAlphaOp(0, s_SelectArg1, s_Texture, s_Current);
        second->SetTextureStageState(0, 11, 0);
        AddPass(second);
    }
    // A failed load can leave no effect; the technique is then null and Load returns false,
    // although the passes have been added.
    m_Technique = GetEffect() != nullptr ? GetEffect()->GetTechniqueByName(GetTechniqueName()) : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}
