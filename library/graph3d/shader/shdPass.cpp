// shdPass: one pass of a shader: the device states it sets, its textures and its material.
#include "shdPass.h"

#include "qgEngineDx.h"

void shdPass::SetRenderState(uint32_t state, uint32_t value)
{
    m_States.push_back({0, 0, state, value});
}

void shdPass::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    m_States.push_back({1, stage, state, value});
}

void shdPass::SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value)
{
    m_States.push_back({2, sampler, type, value});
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
    for (const State& state : m_States)
        if (state.m_Kind == 0)
            engine->SetRenderState(state.m_State, state.m_Value);
        else if (state.m_Kind == 1)
            engine->SetTextureStageState(state.m_Stage, state.m_State, state.m_Value);
        else
            engine->SetSamplerState(state.m_Stage, state.m_State, state.m_Value);
    for (uint32_t stage = 0; stage < MAX_STAGES; ++stage)
        if (m_Textures[stage])
            engine->SetTexture(stage, m_Textures[stage].get());
    engine->SetMaterial(m_Material);
}
