// saySayneteManager: the owner of running saynetes, bound to the casting manager that casts their actors.
#pragma once

#include "qkVString.h"
#include "qkVector.h"

#include <memory>

class entBase;
class motActorMotionBank;
class sayCastingManager;
class saySaynete;
class saySayneteDscr;
class sayGroundAnchorVisitor;
class sgGraphEngine;
class simTrafficShadowReceiver;

// Creates, updates and destroys saynetes; the saynete controller binds every manager to its casting manager
// and scene-graph engine and calls its update once a frame with the game frame time.
class saySayneteManager
{
public:
    saySayneteManager();
    virtual ~saySayneteManager();
    saySayneteManager(const saySayneteManager&) = delete;
    saySayneteManager& operator=(const saySayneteManager&) = delete;

    virtual void ClearSaynetes();
    // Plays every saynete by the step (seconds), in order.
    virtual void Update(float step);
    // The controller's reset, view change and entity removal; a manager without spots only drops its saynetes.
    virtual void Reset() { ClearSaynetes(); }
    virtual void InvalidateVisibility() {}
    virtual void OnEntityRemoved(entBase* /*entity*/, bool /*keepView*/) {}

    void SetCasting(const sayCastingManager* casting, sgGraphEngine* engine);
    void SetMotionBank(motActorMotionBank* bank) { m_MotionBank = bank; }
    // A new saynete of the description, its actors cast with the names (null: the description's own).
    saySaynete* CreateSaynete(const saySayneteDscr& description, const qkVString* names);
    // Destroys the saynete; one this manager does not hold is left alone.
    void RemoveSaynete(saySaynete* saynete);
    // The ground anchors of every saynete, in order (the shadow pass of the street actors).
    void VisitGroundAnchors(sayGroundAnchorVisitor& visitor) const;
    // The shadows of every saynete's actors, saynete by saynete, handed to the receiver.
    void RenderShadows(simTrafficShadowReceiver& receiver) const;

    uint32_t GetSayneteCount() const { return static_cast<uint32_t>(m_Saynetes.size()); }
    saySaynete* GetSaynete(uint32_t index) const { return m_Saynetes[index].get(); }

protected:
    qkVector<std::unique_ptr<saySaynete>> m_Saynetes;
    sgGraphEngine* m_Engine = nullptr;
    const sayCastingManager* m_Casting = nullptr;
    motActorMotionBank* m_MotionBank = nullptr;
};
