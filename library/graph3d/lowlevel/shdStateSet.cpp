// shdStateSet: recording a pass's deviations from the device wrapper's default image.
#include "shdStateSet.h"

#include "dispDev.h"
#include "qkReportError.h"

#include <algorithm>

namespace {

// Fog colour (34), start, end and density (36 to 38): the scene fog sets them at every flush.
bool IsFogValue(uint32_t state)
{
    return state == 34 || (state >= 36 && state <= 38);
}

// Records one (stage, state) against its default. An existing entry takes the value; when the value equals
// the default, a texture-stage entry goes (removeAtDefault), a sampler entry stays; no entry is made for it.
void Record(qkVector<shdStateSet::StageEntry>& list, uint32_t stage, uint32_t state, uint32_t value,
            uint32_t defaultValue, bool removeAtDefault)
{
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const shdStateSet::StageEntry& e) { return e.m_Stage == stage && e.m_State == state; });
    if (it != list.end())
    {
        if (value == defaultValue && removeAtDefault)
            list.erase(it);
        else
            it->m_Value = value;
    }
    else if (value != defaultValue)
        list.push_back({stage, state, value});
}

} // namespace

void shdStateSet::SetRenderState(uint32_t state, uint32_t value)
{
    if (!qgStateImage::IsRenderState(state))
    {
        qkREPORT(qkERR_FAILED, "shdStateSet: render state %u is beyond the table", state);
        return;
    }
    if (IsFogValue(state))
        return;
    auto it = std::find_if(m_Render.begin(), m_Render.end(), [&](const RenderEntry& e) { return e.m_State == state; });
    if (it != m_Render.end())
        it->m_Value = value;
    else if (value != dispDev::GetDefaultImage().m_Render[state])
        m_Render.push_back({state, value});
}

void shdStateSet::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    if (!qgStateImage::IsStageState(stage, state))
    {
        qkREPORT(qkERR_FAILED, "shdStateSet: texture stage %u state %u is beyond the table", stage, state);
        return;
    }
    Record(m_Stages, stage, state, value, dispDev::GetDefaultImage().m_Stage[stage][state], true);
}

void shdStateSet::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
{
    if (!qgStateImage::IsSamplerState(sampler, state))
    {
        qkREPORT(qkERR_FAILED, "shdStateSet: sampler %u state %u is beyond the table", sampler, state);
        return;
    }
    Record(m_Samplers, sampler, state, value, dispDev::GetDefaultImage().m_Sampler[sampler][state], false);
}
