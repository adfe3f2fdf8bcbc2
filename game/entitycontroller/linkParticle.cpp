// linkParticle: the manager of the particle emitters that belong to the game rather than to a scene file.
#include "linkParticle.h"

#include "cVirtualTable.h"
#include "entParticleHooks.h"
#include "linkParticleLink.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "sgForceField.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace {

// Null until a manager is constructed and again after it is destroyed, so callers of Get must test
// it, as linkParticleLink::Update does.
linkParticle* g_linkParticle = nullptr;

// The name the virtual file table gives for a file, or null.
const qkString* FindVirtual(const char* name)
{
    cVirtualTable* table = cVirtualTable::Get();
    return table != nullptr ? table->Find(name) : nullptr;
}

// The file's title: its name without folder and extension.
qkString FileTitle(const char* name)
{
    // Only a dot after the last separator counts, so a dotted folder does no harm:
    // "fx.old/smoke.big.sspray" gives "smoke.big".
    const char* start = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p == '/' || *p == '\\')
            start = p + 1;
    const char* dot = std::strrchr(start, '.');
    const size_t length = dot != nullptr ? static_cast<size_t>(dot - start) : std::strlen(start);
    return qkString(std::string(start, length).c_str());
}

} // namespace

linkParticle::linkParticle()
{
    g_linkParticle = this;
}

linkParticle::~linkParticle()
{
    // The links go first because their destructors free their own wind and gravity nodes through
    // the hooks.
    Reset();
    m_Finished.clear();
    if (m_DefaultGravity != nullptr)
        entGetParticleHooks().m_FreeForce(m_DefaultGravity);
    // Freed, the node has made the manager forget it; a node still there (no entry to free it) stays with the
    // sector graph, which must not tell a manager that is gone.
    if (m_DefaultGravity != nullptr && m_DefaultGravity->IsType(sgNode::Type_ForceField))
        static_cast<sgForceField*>(m_DefaultGravity)->SetLender(nullptr, nullptr);
    m_DefaultGravity = nullptr;
    if (g_linkParticle == this)
        g_linkParticle = nullptr;
}

linkParticle* linkParticle::Get()
{
    return g_linkParticle;
}

void linkParticle::CreateDefaultGravity()
{
    entParticleHooks& hooks = entGetParticleHooks();
    const qkString* file = FindVirtual("default.gravity");
    if (file == nullptr || m_DefaultGravity != nullptr)
        return;
    m_DefaultGravity = hooks.m_CreateForce(entParticleHooks::FORCE_GRAVITY, file->c_str());
    // This records that the load once succeeded; it stays true after ForgetDefaultGravity has
    // nulled the node.
    m_DefaultGravityLoaded = m_DefaultGravity != nullptr;
    if (m_DefaultGravity == nullptr)
        return;
    // The lender is set before the node is attached, so the graph never holds a node whose end the
    // manager would not hear of.
    if (m_DefaultGravity->IsType(sgNode::Type_ForceField))
        static_cast<sgForceField*>(m_DefaultGravity)->SetLender(&ForgetDefaultGravity, this);
    hooks.m_AttachToSectorRoot(m_DefaultGravity);
}

void linkParticle::ForgetDefaultGravity(void* manager, sgForceField* node)
{
    linkParticle* self = static_cast<linkParticle*>(manager);
    if (self->m_DefaultGravity == node)
        self->m_DefaultGravity = nullptr;
}

linkParticleLink* linkParticle::NewLink()
{
    linkParticleLink* link = qkNEW(qkMEM_CAT_DEFAULT, linkParticleLink);
    // The link is listed before Setup runs. If Setup fails, the link has no system, so its next
    // Update pushes it as finished and it is deleted.
    m_Links.push_back(link);
    return link;
}

bool linkParticle::Setup(linkParticleLink& link, const char* fileName, const qmMatrix& matrix, float lifeTime,
                         sgNode* parent, bool withWind, bool withGravity)
{
    qkString file(fileName);
    if (!qkFileExists(file, false))
    {
        const qkString* found = FindVirtual(fileName);
        if (found == nullptr)
        {
            qkREPORT(wdMSG_ERROR, "Particle not found <%s>", fileName);
            return false;
        }
        file = *found;
    }
    // The format comes from the name passed in, not from the path found in the virtual table. Case
    // is ignored, and a name without a dot is refused as unknown.
    const char* dot = std::strrchr(fileName, '.');
    const char* extension = dot != nullptr ? dot + 1 : "";
    int32_t kind = -1;
    if (strcasecmp(extension, "SSPRAY") == 0)
        kind = entParticleHooks::SYSTEM_SPRAY;
    else if (strcasecmp(extension, "PCLOUD") == 0)
        kind = entParticleHooks::SYSTEM_POINT_CLOUD;
    if (kind < 0)
    {
        qkREPORT(wdMSG_ERROR, "\tPartile format unknow :%s", fileName);
        return false;
    }
    entParticleHooks& hooks = entGetParticleHooks();
    sgNode* system = hooks.m_CreateSystem(kind, file.c_str());
    link.SetSystem(system);
    if (system == nullptr)
        return false;
    qkString gravityName;
    // For "fx/smoke.SSPRAY" this looks up "gravity_smoke.gravity". A missing gravity or wind is no
    // failure: the emitter starts without it.
    gravityName.Sprintf("gravity_%s.gravity", FileTitle(fileName).c_str());
    if (const qkString* gravity = FindVirtual(gravityName.c_str()); gravity != nullptr && withGravity)
        if (sgNode* force = hooks.m_CreateForce(entParticleHooks::FORCE_GRAVITY, gravity->c_str()))
        {
            link.SetGravity(force);
            hooks.m_AddForce(system, force);
        }
    if (const qkString* wind = FindVirtual("Wind01.wind"); wind != nullptr && withWind)
        if (sgNode* force = hooks.m_CreateForce(entParticleHooks::FORCE_WIND, wind->c_str()))
        {
            link.SetWind(force);
            hooks.m_AddForce(system, force);
        }
    hooks.m_StartSystem(system, matrix, parent);
    // Setup knows no current time, so the restart waits for the link's first Update, which passes
    // it on.
    link.SetRestartPending(true);
    // A life time of -1 or less never runs out. With 2.0 and frames of 0.5, the fourth Update
    // finishes the link unless it is kept.
    link.SetLifeTime(lifeTime);
    link.SetElapsed(0.0f);
    return true;
}

void linkParticle::PushFinished(linkParticleLink* link)
{
    // Nothing is deleted here, so a link may push itself from inside its own Update.
    if (link != nullptr)
        m_Finished.push_back(link);
}

void linkParticle::FinishBySystem(const sgNode* node)
{
    // A null node matches the first link that has no system.
    for (linkParticleLink* link : m_Links)
        if (link->GetSystem() == node)
        {
            PushFinished(link);
            return;
        }
}

void linkParticle::UpdateAll(float delta, double time)
{
    for (linkParticleLink* link : m_Links)
        link->Update(delta, time);
    // Deletion waits until the loop is over, because erasing a link during it would invalidate the
    // iterator.
    DeleteFinished();
}

void linkParticle::DeleteFinished()
{
    for (linkParticleLink* link : m_Finished)
    {
        // The search compares addresses without reading the link, so an entry already deleted is
        // skipped. With A, A, B in the vector, the second A is not found and the count rises by
        // two.
        auto found = std::find(m_Links.begin(), m_Links.end(), link);
        if (found == m_Links.end())
            continue;
        m_Links.erase(found);
        qkDELETE(link);
        ++m_Deleted;
    }
    m_Finished.clear();
}

void linkParticle::Reset()
{
    // Each link clears its owner's field as it goes.
    for (linkParticleLink* link : m_Links)
        qkDELETE(link);
    m_Links.clear();
    // The finished entries point at links just deleted, so they must go too. Links deleted here
    // are not added to the deleted count.
    m_Finished.clear();
}

bool linkParticle::HasLink(const linkParticleLink* link) const
{
    return std::find(m_Links.begin(), m_Links.end(), link) != m_Links.end();
}
