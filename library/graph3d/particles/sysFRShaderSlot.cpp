// sysFRShaderSlot: a particle shader and the facing renderers queued to draw with it this frame.
#include "sysFRShaderSlot.h"

#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"
#include "shdShader.h"
#include "sysCtrl.h"
#include "sysFRShader.h"
#include "sysFRShaderBank.h"
#include "sysFacingRender.h"
#include "sysVBSlot.h"

#include <algorithm>

// Gathers the renderers that draw with one shader and turns their records into as few draw calls
// as their layout allows. The constructor leaves a shader in place, which the other methods use
// without a test. Renderers enter through Enqueue; then, pass by pass, BeginPass sets the state
// and Draw issues the triangles. The queue holds bare pointers, so particles, settings and
// renderers must outlive their entries. Draw does not empty the queue, which lets later passes
// reuse it.
sysFRShaderSlot::sysFRShaderSlot(const char* path, bool fireBlend, bool flag2)
    : m_Name(path != nullptr ? path : ""), m_FireBlend(fireBlend), m_Flag2(flag2)
{
    if (sysFRShaderBank* bank = sysFRShaderBank::GetEngineBank())
        m_Shader = bank->Get(m_Name.c_str(), fireBlend);
    if (!m_Shader)
        m_Shader = qkSHARED_NEW(qkMEM_CAT_DEFAULT, sysFRShader, m_Name, fireBlend);
}

sysFRShaderSlot::~sysFRShaderSlot() = default;

bool sysFRShaderSlot::IsInPass(uint32_t passKind) const
{
    return m_Shader->GetShader().IsInPass(passKind);
}

bool sysFRShaderSlot::Accepts(const qgRenderContext& context) const
{
    return IsInPass(context.m_PassKind);
}

uint32_t sysFRShaderSlot::GetNbPasses() const
{
    return m_Shader->GetShader().GetNbPasses();
}

void sysFRShaderSlot::SetFog(bool on)
{
    if (shdPass* main = m_Shader->GetMainPass())
        main->SetRenderState(28, on ? 1 : 0); // FOGENABLE
}

void sysFRShaderSlot::BeginPass(uint32_t pass)
{
    m_Shader->GetShader().RenderPass(pass);
    if (const auto& texture = m_Shader->GetTexture())
        texture->Activate(0);
}

void sysFRShaderSlot::Enqueue(qkVector<sysDrawRecord>* drawRecords, sysFacingRender* renderer,
                              const qkVector<sysParticle>* particles, const sysRenderSettings* settings)
{
    m_Queue.push_back(sysQueueEntry{drawRecords, particles, settings, renderer});
}

void sysFRShaderSlot::Dequeue(const sysFacingRender* renderer)
{
    // The remaining entries keep their order, and so their drawing order.
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [renderer](const sysQueueEntry& entry) { return entry.m_Renderer == renderer; }),
                  m_Queue.end());
}

void sysFRShaderSlot::Draw(sysCtrl& control, bool firstPass)
{
    if (m_Queue.empty())
        return;
    constexpr uint32_t none = UINT32_MAX;
    uint32_t run = none, start = none, count = 0;
    // Draws the pending run and resets it, but keeps the buffer number, so the next record of that
    // buffer needs no new bind.
    auto flush = [&]() {
        if (count > 0)
            if (sysVBSlot* slot = control.GetVBSlot(run); slot != nullptr && slot->GetBuffer())
                slot->GetBuffer()->Draw(start, count);
        start = none;
        count = 0;
    };
    for (const sysQueueEntry& entry : m_Queue)
    {
        // Vertices are written once; later passes rely on the records and quad count this call
        // left in the renderer.
        if (firstPass)
            entry.m_Renderer->Particle_UpdateVB(*entry.m_Particles, *entry.m_Settings);
        if (entry.m_Renderer->GetQuadCount() == 0)
            continue;
        for (const sysDrawRecord& record : *entry.m_DrawRecords)
        {
            if (record.m_Slot != run)
            {
                // The pending run belongs to the previous buffer, so it goes out before the bind
                // and before run changes.
                flush();
                control.BindSlot(record.m_Slot);
                run = record.m_Slot;
            }
            // Records of one buffer follow each other; one that does not starts a draw of its own.
            else if (start != none && start + 3 * count != record.m_FirstVertex)
                flush();
            if (start == none)
                start = record.m_FirstVertex;
            // A record at vertex 0 with 4 triangles ends at vertex 12; a next one starting at 12
            // extends the run, one starting at 30 does not.
            count += record.m_TriangleCount;
        }
    }
    flush();
}

const qkVector<sysUVRecord>& sysFRShaderSlot::GetUVTable() const
{
    return m_Shader->GetUVTable();
}

const sysGradient& sysFRShaderSlot::GetGradient() const
{
    return m_Shader->GetGradient();
}
