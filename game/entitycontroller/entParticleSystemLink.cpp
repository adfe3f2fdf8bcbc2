// entParticleSystemLink: point-cloud systems for the linked particles, and the saynetes' particle links.
#include "entParticleSystemLink.h"
#include "entHookLink.h"

#include "entParticleHooks.h"
#include "linkParticle.h"
#include "linkParticleLink.h"
#include "qkMem.h"
#include "qkString.h"
#include "qmMatrix.h"
#include "sayParticleHooks.h"
#include "sgPCloud.h"
#include "sgSuperSpray.h"

namespace {

sgParticle* AsParticle(sgNode* node)
{
    return node != nullptr && node->IsType(sgNode::Type_Particle) ? static_cast<sgParticle*>(node) : nullptr;
}

// A point cloud loaded from the file; the sprays have no node yet.
sgNode* CreateSystem(int32_t kind, const char* file)
{
    if (file == nullptr)
        return nullptr;
    sgParticle* node = nullptr;
    if (kind == entParticleHooks::SYSTEM_POINT_CLOUD)
        node = qkNEW(sgNode::s_MemCategory, sgPCloud);
    else if (kind == entParticleHooks::SYSTEM_SPRAY)
        node = qkNEW(sgNode::s_MemCategory, sgSuperSpray);
    if (node != nullptr)
        node->Load(qkString(file));
    return node;
}

void StartSystem(sgNode* system, const qmMatrix& matrix, sgNode* parent)
{
    sgParticle* particle = AsParticle(system);
    if (particle == nullptr)
        return;
    particle->SetLocalMatrix(matrix);
    particle->Restart(false, -1.0);
    particle->SetFather(parent);
    particle->Show();
    particle->SetVisible(true);
    particle->SetPassVisible(1);
}

void RestartSystem(sgNode* system, double time)
{
    if (sgParticle* particle = AsParticle(system))
        particle->Restart(true, time);
}

// The linked particles advance by the play clock's milliseconds, the particle nodes' own unit.
void AdvanceSystem(sgNode* system, float delta, double time)
{
    if (sgParticle* particle = AsParticle(system))
        particle->UpdateDeltaTime(double(delta), time);
}

bool IsSystemAlive(const sgNode* system)
{
    const sgParticle* particle =
        system != nullptr && system->IsType(sgNode::Type_Particle) ? static_cast<const sgParticle*>(system) : nullptr;
    return particle != nullptr && particle->IsActive();
}

// A saynete's particle link: a link of the manager without end, started under the parent.
sgNode* StartSayneteParticle(const qkString& file, sgNode* parent)
{
    linkParticle* links = linkParticle::Get();
    if (links == nullptr || parent == nullptr)
        return nullptr;
    linkParticleLink* link = links->NewLink();
    qmMatrix identity;
    identity.SetIdentity();
    if (!links->Setup(*link, file.c_str(), identity, -1.0f, parent, false, true) || link->GetSystem() == nullptr)
    {
        // A link without a system would stay in the list until a reset.
        links->PushFinished(link);
        links->DeleteFinished();
        return nullptr;
    }
    return link->GetSystem();
}

// The manager forgets the system's link at once; the element that started it detaches and deletes the node.
void StopSayneteParticle(sgNode* system)
{
    linkParticle* links = linkParticle::Get();
    if (links == nullptr || system == nullptr)
        return;
    links->FinishBySystem(system);
    links->DeleteFinished();
}

} // namespace

void entParticleSystemLink::Link(bool fill)
{
    entParticleHooks& particles = entGetParticleHooks();
    entLinkHook(particles.m_CreateSystem, CreateSystem, fill);
    entLinkHook(particles.m_StartSystem, StartSystem, fill);
    entLinkHook(particles.m_RestartSystem, RestartSystem, fill);
    entLinkHook(particles.m_AdvanceSystem, AdvanceSystem, fill);
    entLinkHook(particles.m_IsSystemAlive, IsSystemAlive, fill);
    sayParticleHooks& saynetes = sayGetParticleHooks();
    entLinkHook(saynetes.m_StartParticle, StartSayneteParticle, fill);
    entLinkHook(saynetes.m_StopParticle, StopSayneteParticle, fill);
}

void entParticleSystemLink::Fill()
{
    Link(true);
}

void entParticleSystemLink::Empty()
{
    Link(false);
}
