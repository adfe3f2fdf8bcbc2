// proAnimPlayer: the animation player of a puppet: the playing action, its frame, looping and the queue.
#include "proAnimPlayer.h"

#include "proPuppetIA.h"
#include "proPuppetManager.h"

void proAnimPlayer::Play(int32_t action, int32_t value, bool loop)
{
    m_Elapsed = 0.0f;
    m_Frame = 0.0f;
    m_Value = value;
    m_NextAction = -1;
    m_QueuedAction = -1;
    m_Action = action;
    m_Loop = loop ? 1 : 0;
    m_Playing = 1;
    if (m_Puppet != nullptr)
    {
        const proPuppetManager* manager = proPuppetManager::Get();
        m_Puppet->m_ActionCode = manager != nullptr ? manager->GetActionCode(action) : 0;
    }
}

void proAnimPlayer::Advance(float dt)
{
    if (m_Linked != nullptr)
    {
        m_Frame = 0.0f;
        return;
    }
    if (m_QueuedAction != -1 && m_QueueTimer > 0.0f)
    {
        m_QueueTimer -= dt * 0.001f;
        if (m_QueueTimer < 0.0f)
        {
            const int32_t queued = m_QueuedAction;
            const int32_t next = m_NextAction;
            Play(queued, queued, m_Loop != 0);
            m_NextAction = next;
            m_QueuedAction = -1;
        }
    }
    if (m_Playing == 0)
        return;
    m_Elapsed += dt;
    m_Frame = m_Elapsed * m_Rate * 0.001f;
    if (m_Frame < m_FrameCount)
        return;
    m_Elapsed = 0.0f;
    if (m_Loop != 0)
        return;
    m_Playing = 0;
    m_Frame = m_FrameCount - 1.0f;
    if (m_QueuedAction == -1 && m_NextAction != -1)
    {
        const int32_t next = m_NextAction;
        Play(next, next, true);
        m_NextAction = -1;
    }
}
