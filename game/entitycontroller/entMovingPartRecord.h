// entMovingPartRecord: the moving parts of an entity's model, started and reset with the entity.
#pragma once

#include <cstdint>

class entBase;
class proPrototype;

// Made for an entity in the world whose prototype carries moving parts ("GRAPHIC/HasMovingPart"), from its
// graphic object and its prototype (entBase::MakeMovingPartRecord); the entity owns it. Starting it plays the
// motions of the model's actors from a time of the game clock and clears its stop flag; resetting it sets the
// flag, and the parts stand still until the next start. The motions themselves are those the scene import gave
// the actors.
class entMovingPartRecord
{
public:
    entMovingPartRecord(entBase* owner, const proPrototype* prototype) : m_Owner(owner), m_Prototype(prototype) {}

    void Start(int64_t time);
    void Reset();
    bool IsStopped() const { return m_Stopped; }
    int64_t GetStartTime() const { return m_StartTime; }
    entBase* GetOwner() const { return m_Owner; }
    const proPrototype* GetPrototype() const { return m_Prototype; }

private:
    entBase* m_Owner;
    const proPrototype* m_Prototype;
    int64_t m_StartTime = 0;
    bool m_Stopped = true;
};
