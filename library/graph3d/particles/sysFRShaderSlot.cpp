// sysFRShaderSlot: a particle shader of one file and variant, with the draw ranges the systems using it gave.
#include "sysFRShaderSlot.h"

#include "qgRenderContext.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"
#include "sysCtrl.h"
#include "sysVBSlot.h"

sysFRShaderSlot::sysFRShaderSlot(const char* name, bool flag1, bool flag2)
    : m_Name(name != nullptr ? name : ""), m_Flag1(flag1), m_Flag2(flag2)
{
    m_Shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdShader);
    m_Shader->SetPassMask(0);
}

bool sysFRShaderSlot::Accepts(const qgRenderContext& context) const
{
    return m_Shader && m_Shader->AcceptsPass(context.m_PassKind);
}

uint32_t sysFRShaderSlot::GetPassCount() const
{
    return m_Shader ? m_Shader->GetPassCount() : 0;
}

void sysFRShaderSlot::SetFogEnable(uint32_t pass, bool enable)
{
    shdPass* p = m_Shader ? m_Shader->GetPass(pass) : nullptr;
    if (p != nullptr)
        p->SetRenderState(28, enable ? 1 : 0); // FOGENABLE
}

void sysFRShaderSlot::BeginPass(uint32_t pass)
{
    if (m_Shader)
        m_Shader->RenderPass(pass);
}

void sysFRShaderSlot::AddRange(uint32_t slot, uint32_t start, uint32_t count)
{
    if (count != 0)
        m_Ranges.push_back(Range{slot, start, count});
}

void sysFRShaderSlot::Draw(sysCtrl& control, bool firstPass)
{
    (void)firstPass;
    uint32_t bound = UINT32_MAX;
    for (size_t i = 0; i < m_Ranges.size();)
    {
        const Range& first = m_Ranges[i];
        uint32_t count = first.m_Count;
        size_t j = i + 1;
        // Only ranges that follow each other in the buffer join: another system's vertices may lie between.
        while (j < m_Ranges.size() && m_Ranges[j].m_Slot == first.m_Slot &&
               m_Ranges[j].m_Start == first.m_Start + count)
            count += m_Ranges[j++].m_Count;
        sysVBSlot* slot = control.GetVBSlot(first.m_Slot);
        if (slot != nullptr && slot->GetBuffer())
        {
            if (bound != first.m_Slot)
            {
                control.BindSlot(first.m_Slot);
                bound = first.m_Slot;
            }
            slot->GetBuffer()->Draw(first.m_Start, count / 3);
        }
        i = j;
    }
}
