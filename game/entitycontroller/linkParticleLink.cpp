// linkParticleLink: one particle emitter that belongs to an entity, a customized graphic or a saynete.
#include "linkParticleLink.h"

#include "entBase.h"
#include "entParticleHooks.h"
#include "linkParticle.h"
#include "sgNode.h"

linkParticleLink::~linkParticleLink()
{
    if (m_Owner != nullptr && m_Owner->GetParticleLink() == this)
        m_Owner->SetParticleLink(nullptr);
    m_Owner = nullptr;
    if (m_Wind != nullptr)
        entGetParticleHooks().m_FreeForce(m_Wind);
    m_Wind = nullptr;
    if (m_Gravity != nullptr)
        entGetParticleHooks().m_FreeForce(m_Gravity);
    m_Gravity = nullptr;
}

void linkParticleLink::SetOwner(entBase* owner)
{
    m_Owner = owner;
    if (owner != nullptr)
        owner->SetParticleLink(this);
}

void linkParticleLink::Update(float delta, double time)
{
    linkParticle* manager = linkParticle::Get();
    // A link whose set-up made no system has nothing to advance; it ends at the next deletion.
    if (m_System == nullptr)
    {
        if (manager != nullptr)
            manager->PushFinished(this);
        return;
    }
    if (m_AdvancedByOwner)
        return;
    entParticleHooks& hooks = entGetParticleHooks();
    if (m_RestartPending)
    {
        m_RestartPending = false;
        hooks.m_RestartSystem(m_System, time);
    }
    hooks.m_AdvanceSystem(m_System, delta, time);
    m_Elapsed += delta;
    const bool alive = hooks.m_IsSystemAlive(m_System);
    const bool timeOver = m_LifeTime > -1.0f && m_Elapsed >= m_LifeTime && !m_Keep;
    if ((!alive || timeOver) && manager != nullptr)
        manager->PushFinished(this);
}

void linkParticleLink::Start()
{
    if (m_System != nullptr)
        m_System->Show();
}

void linkParticleLink::Stop()
{
    if (m_System != nullptr)
        m_System->Hide();
}
