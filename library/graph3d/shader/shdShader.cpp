// shdShader: a shader of the engine's shader set: a list of passes drawn one by one.
#include "shdShader.h"

bool shdShader::RenderPass(uint32_t index) const
{
    const shdPass* pass = GetPass(index);
    if (pass == nullptr)
        return false;
    pass->Apply();
    return true;
}

void shdShader::ApplySettings(const shdSettings& settings)
{
    if (settings.m_Kind == 4)
    {
        for (const shdSettings::Entry& entry : settings.m_Entries)
            if (entry.m_Pass < m_Passes.size())
                m_Passes[entry.m_Pass]->GetStateSet().SetRenderState(entry.m_State, entry.m_Value);
    }
    else if (settings.m_Kind == 5)
        m_SettingsValue = settings.m_Value;
}
