// shdStateSet: the states in which a shader pass differs from the device wrapper's defaults.
#pragma once

#include "qkVector.h"

#include <cstdint>

// Three lists, each in insertion order and with at most one entry per state: render states, texture-stage
// states and sampler states whose values differ from the default image of the device wrapper (dispDev).
// dispDev::ApplyStateSet sends them after putting back the defaults an earlier pass disturbed.
class shdStateSet
{
public:
    struct RenderEntry
    {
        uint32_t m_State = 0;
        uint32_t m_Value = 0;
    };
    struct StageEntry
    {
        uint32_t m_Stage = 0;
        uint32_t m_State = 0;
        uint32_t m_Value = 0;
    };

    // An existing entry takes the new value (a texture-stage entry set back to its default goes); a value
    // that differs from the default gets a new entry at the tail. A render state of fog colour, start, end or density
    // is never recorded: the scene fog owns them. A stage or sampler above 7 or a state beyond its table is reported
    // and refused.
    void SetRenderState(uint32_t state, uint32_t value);
    void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value);
    void SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value);

    const qkVector<RenderEntry>& GetRenderStates() const { return m_Render; }
    const qkVector<StageEntry>& GetTextureStageStates() const { return m_Stages; }
    const qkVector<StageEntry>& GetSamplerStates() const { return m_Samplers; }
    bool IsEmpty() const { return m_Render.empty() && m_Stages.empty() && m_Samplers.empty(); }

private:
    qkVector<RenderEntry> m_Render;
    qkVector<StageEntry> m_Stages;
    qkVector<StageEntry> m_Samplers;
};
