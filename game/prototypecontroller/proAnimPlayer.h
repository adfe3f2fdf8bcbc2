// proAnimPlayer: the animation player of a puppet: the playing action, its frame, looping and the queue.
#pragma once

#include <cstdint>

class proPuppetIA;

// Plays one puppet action at a time at 30 frames a second. When a non-looping action ends, its next action
// starts, looping; a queued action starts when the queue timer runs out. Time comes in from the caller
// (milliseconds), so the player never reads a clock of its own.
class proAnimPlayer
{
public:
    explicit proAnimPlayer(proPuppetIA* puppet) : m_Puppet(puppet) {}

    // Starts an action from its first frame; the puppet takes the action's code from the puppet manager.
    void Play(int32_t action, int32_t value, bool loop);
    // Advances by dt milliseconds.
    void Advance(float dt);

    proPuppetIA* m_Puppet;
    void* m_Linked = nullptr;
    int32_t m_Action = -1;
    int32_t m_Value = -1;
    int32_t m_NextAction = -1;
    int32_t m_QueuedAction = -1;
    float m_FrameCount = 0.0f;
    float m_Frame = 0.0f;
    float m_Elapsed = 0.0f;
    float m_QueueTimer = 0.0f;
    uint8_t m_Loop = 0;
    uint8_t m_Playing = 1;
    float m_Rate = 30.0f;
};
