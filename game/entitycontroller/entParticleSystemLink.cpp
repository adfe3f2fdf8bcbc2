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
#include "secGraphEngine.h"
#include "sgGravity.h"
#include "sgPCloud.h"
#include "sgSuperSpray.h"
#include "sgWind.h"

#include <numbers>

namespace {

sgParticle* AsParticle(sgNode* node)
{
    return node != nullptr && node->IsType(sgNode::Type_Particle) ? static_cast<sgParticle*>(node) : nullptr;
}

// A spray or a point cloud loaded from the file.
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

// A gravity or wind node that has read the file, or null. Gravity is turned by pi about y, so that its pull runs
// down the world's z axis (the node's own z axis points up).
sgNode* CreateForce(int32_t kind, const char* file)
{
    if (file == nullptr)
        return nullptr;
    sgGravity* node = nullptr;
    if (kind == entParticleHooks::FORCE_GRAVITY)
        node = qkNEW(sgNode::s_MemCategory, sgGravity);
    else if (kind == entParticleHooks::FORCE_WIND)
        node = qkNEW(sgNode::s_MemCategory, sgWind);
    if (node == nullptr)
        return nullptr;
    if (!node->Load(qkString(file)))
    {
        qkDELETE(node);
        return nullptr;
    }
    if (kind == entParticleHooks::FORCE_GRAVITY)
    {
        qmMatrix turn;
        turn.RotationY(std::numbers::pi_v<float>);
        node->SetLocalMatrix(turn);
    }
    return node;
}

void AddForce(sgNode* system, sgNode* force)
{
    sgParticle* particle = AsParticle(system);
    if (particle != nullptr && force != nullptr && force->IsType(sgNode::Type_ForceField))
        particle->AddForceField(static_cast<sgForceField*>(force));
}

// The node leaves its father and every system it was linked to.
void FreeForce(sgNode* force)
{
    if (force != nullptr)
        qkDELETE(force);
}

void AttachToSectorRoot(sgNode* node)
{
    const secGraphEngine* sectors = secGraphEngine::Get();
    if (node != nullptr && sectors != nullptr && sectors->GetGraph() != nullptr)
        node->SetFather(sectors->GetGraph());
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

// A saynete's particle link: a link of the manager without end, started under the parent and advanced by the
// saynete alone.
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
    // The saynete's time pass advances the system on the game clock. The restart the manager's first frame would
    // make is made now, emitting and without a time, so that the saynete's first frame takes its own; the manager
    // keeps the link until the element gives it back.
    link->SetAdvancedByOwner(true);
    link->SetRestartPending(false);
    RestartSystem(link->GetSystem(), -1.0);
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
    entLinkHook(particles.m_CreateForce, CreateForce, fill);
    entLinkHook(particles.m_AddForce, AddForce, fill);
    entLinkHook(particles.m_FreeForce, FreeForce, fill);
    entLinkHook(particles.m_AttachToSectorRoot, AttachToSectorRoot, fill);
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
