// shdPass: one pass of a shader: the device states it sets, its textures and its material.
#include "shdPass.h"

#include "dispDev.h"
#include "qgEngineDx.h"

void shdPass::SetRenderState(uint32_t state, uint32_t value)
{
    m_StateSet.SetRenderState(state, value);
}

void shdPass::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    m_StateSet.SetTextureStageState(stage, state, value);
}

void shdPass::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    m_StateSet.SetSamplerState(sampler, type, value);
}

void shdPass::SetBlend(uint32_t source, uint32_t destination)
{
    m_StateSet.SetRenderState(19, source);
    m_StateSet.SetRenderState(20, destination);
}

void shdPass::SetColorOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0)
{
    m_StateSet.SetTextureStageState(stage, 1, operation);
    m_StateSet.SetTextureStageState(stage, 2, argument1);
    m_StateSet.SetTextureStageState(stage, 3, argument2);
    m_StateSet.SetTextureStageState(stage, 26, argument0);
}

void shdPass::SetAlphaOp(uint32_t stage, uint32_t operation, uint32_t argument1, uint32_t argument2, uint32_t argument0)
{
    m_StateSet.SetTextureStageState(stage, 4, operation);
    m_StateSet.SetTextureStageState(stage, 5, argument1);
    m_StateSet.SetTextureStageState(stage, 6, argument2);
    m_StateSet.SetTextureStageState(stage, 27, argument0);
}

void shdPass::ResetTexCoordIndices()
{
    for (uint32_t stage = 0; stage < MAX_STAGES; ++stage)
        m_StateSet.SetTextureStageState(stage, 11, stage);
}

void shdPass::SetColorWrite(const char* channels)
{
    uint32_t mask = 0;
    for (const char* c = channels; c != nullptr && *c != 0; ++c)
        mask |= *c == 'r' ? 1u : *c == 'g' ? 2u : *c == 'b' ? 4u : *c == 'a' ? 8u : 0u;
    m_StateSet.SetRenderState(168, mask);
}

void shdPass::SetTexture(uint32_t stage, const boost::shared_ptr<qgTexture>& texture)
{
    if (stage < MAX_STAGES)
        m_Textures[stage] = texture;
}

const boost::shared_ptr<qgTexture>& shdPass::GetTexture(uint32_t stage) const
{
    static const boost::shared_ptr<qgTexture> s_None;
    return stage < MAX_STAGES ? m_Textures[stage] : s_None;
}

void shdPass::Apply() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->GetDispDev().ApplyStateSet(m_StateSet);
    for (uint32_t stage = 0; stage < MAX_STAGES; ++stage)
        if (m_Textures[stage])
            engine->SetTexture(stage, m_Textures[stage].get());
    engine->SetMaterial(m_Material);
}
