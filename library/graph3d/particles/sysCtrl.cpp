// sysCtrl: the particle draw control: pooled dynamic vertex buffers that the particle systems fill each frame
// and the table of particle shader slots that draw them.
#include "sysCtrl.h"

#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "sysFRShaderSlot.h"
#include "sysVBSlot.h"

#include <cstring>

namespace {

// Lends out vertex memory from a growing row of buffers and draws the queued particles through a
// table of shader slots. In a frame, BeginFrame rewinds the buffers, particle systems take memory
// with Allocate and give it back with Commit, and Render draws the queues. The counter here is
// shared by all controls and is raised before use, so no generation is ever 0 or given twice.
uint64_t s_Generations = 0;

} // namespace

sysCtrl::sysCtrl() : m_Generation(++s_Generations)
{
    m_Shaders.reserve(100);
    // Allocate indexes the current slot without a check, so at least one slot must exist from the
    // start; Reset keeps the same rule.
    AddVBSlot();
}

sysCtrl::~sysCtrl() = default;

sysCtrl* sysCtrl::Get()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? dynamic_cast<sysCtrl*>(engine->GetParticleDraw()) : nullptr;
}

void sysCtrl::RenderPass(qgRenderContext& context)
{
    if (sysCtrl* control = Get())
        control->Render(context);
}

qgParticleDraw* sysCtrl::MakeForEngine()
{
    return qkNEW(qkMEM_CAT_DEFAULT, sysCtrl);
}

void sysCtrl::AddVBSlot()
{
    m_Slots.push_back(qkSHARED_NEW(qkMEM_CAT_DEFAULT, sysVBSlot, sysVBSlot::CAPACITY));
}

void sysCtrl::Reset()
{
    m_Generation = ++s_Generations;
    m_Slots.clear();
    m_Shaders.clear();
    m_Current = 0;
    AddVBSlot();
}

void sysCtrl::BeginFrame()
{
    // Slots after the current one were not handed out since the last rewind, so they are skipped.
    for (uint32_t i = 0; i <= m_Current && i < m_Slots.size(); ++i)
        m_Slots[i]->Reset();
    m_Current = 0;
    // What a frame queued and did not draw points into last frame's emitters.
    for (auto& entry : m_Shaders)
        entry.second->ClearQueue();
    m_FrameStarted = true;
}

// May grant less than asked: with 30 vertices free, a request for 100 gets 30, and the caller asks
// again for the other 70.
sysCtrl::Allocation sysCtrl::Allocate(uint32_t requested)
{
    Allocation result;
    if (m_Slots[m_Current]->FreeCount() == 0)
    {
        // Slots kept from earlier frames are used again before a new one is added.
        ++m_Current;
        if (m_Current >= m_Slots.size())
            AddVBSlot();
    }
    sysVBSlot& slot = *m_Slots[m_Current];
    result.m_Slot = m_Current;
    result.m_Start = slot.GetUsed();
    result.m_Granted = requested < slot.FreeCount() ? requested : slot.FreeCount();
    result.m_Pointer = slot.Lock(result.m_Start, result.m_Granted);
    // A failed lock is reported as a grant of 0, so a caller must not take 0 as a full slot and
    // ask forever.
    if (result.m_Pointer == nullptr)
        result.m_Granted = 0;
    return result;
}

void sysCtrl::Commit(uint32_t slot, uint32_t count)
{
    if (slot < m_Slots.size())
        m_Slots[slot]->Unlock(count);
}

void sysCtrl::BindSlot(uint32_t slot)
{
    if (slot < m_Slots.size())
        m_Slots[slot]->SetStream();
}

// Folder and extension are dropped, so "fx/fire.tga" with both flags gives "fire_#FB_#G". With the
// only separator in front, "/fire.tga" gives "/fire".
qkString sysCtrl::MakeKey(const char* name, bool flag1, bool flag2)
{
    const std::string path = name != nullptr ? name : "";
    const size_t separator = path.find_last_of("/\\");
    const size_t titleStart = separator == std::string::npos ? 0 : separator + 1;
    std::string title = path.substr(titleStart);
    const size_t dot = title.rfind('.');
    if (dot != std::string::npos)
        title.erase(dot);
    std::string key = title;
    // A name whose only separator is its first character has an empty folder: the whole name less its
    // extension.
    if (separator == 0)
        key = path.substr(0, 1) + title;
    if (flag1)
        key += "_#FB";
    if (flag2)
        key += "_#G";
    return qkString(key.c_str());
}

sysFRShaderSlot* sysCtrl::GetShaderSlot(const char* name, bool flag1, bool flag2)
{
    return GetShaderSlotRef(name, flag1, flag2).get();
}

// The returned reference points into the table. It survives later insertions, but not Reset, which
// empties the table.
const boost::shared_ptr<sysFRShaderSlot>& sysCtrl::GetShaderSlotRef(const char* name, bool flag1, bool flag2)
{
    const std::string key = MakeKey(name, flag1, flag2).c_str();
    auto it = m_Shaders.find(key);
    if (it == m_Shaders.end())
        it = m_Shaders.emplace(key, qkSHARED_NEW(qkMEM_CAT_DEFAULT, sysFRShaderSlot, name, flag1, flag2)).first;
    return it->second;
}

void sysCtrl::Render(const qgRenderContext& context)
{
    qkPROBASE_SCOPE("sysCtrl::Render");
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    qmMatrix identity;
    identity.SetIdentity();
    engine->SetWorldMatrix(identity, true);
    const bool fog = engine->GetDispDev().GetFog().m_Enable;
    for (auto& entry : m_Shaders)
    {
        sysFRShaderSlot& slot = *entry.second;
        // A slot that does not accept this context keeps its queue, so a later context can still
        // draw it.
        if (!slot.Accepts(context))
            continue;
        for (uint32_t pass = 0; pass < slot.GetNbPasses(); ++pass)
        {
            slot.SetFog(fog);
            slot.BeginPass(pass);
            slot.Draw(*this, pass == 0);
        }
        // Cleared only after the last pass, since every pass draws from the same queue.
        slot.ClearQueue();
    }
}
