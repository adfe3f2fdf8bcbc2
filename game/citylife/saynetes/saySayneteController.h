// saySayneteController: the owner of the casting manager and the saynete managers, which it drives.
#pragma once

#include "qkVector.h"

#include <memory>

class entBase;
class motActorMotionBank;
class qkString;
class sayBuildingManager;
class sayCarpetManager;
class sayCastingManager;
class sayCommonManager;
class saySayneteManager;
class sgGraphEngine;
class simTrafficShadowReceiver;
class simTrafficGfxBank;

// Made by the citizen manager's start-up: the casting manager, the roof scene manager (Roof.ini), the street
// scene manager (Street.ini) and the ground-carpet manager (Carpet.ini), in that order; every tick updates them, and
// the entities' removals, the view's changes and the resets reach each of them. The one instance is published while it
// lives.
class saySayneteController
{
public:
    saySayneteController();
    ~saySayneteController();
    saySayneteController(const saySayneteController&) = delete;
    saySayneteController& operator=(const saySayneteController&) = delete;

    static saySayneteController* Get();

    // The casting file and the scene files of the folder (the game's saynete folder unless another is given).
    void Init(sgGraphEngine* engine, const qkString& folder);
    void Update(float dt);
    void Reset();
    void InvalidateVisibility();
    void OnEntityRemoved(entBase* entity, bool keepView);
    // The render step: every manager's saynete actors hand their shadows to the receiver (the traffic's).
    void RenderShadows(simTrafficShadowReceiver& receiver) const;
    // Hands the actors of every running scene of every manager, in order, to the bank's list of scene actors
    // for the coming render (the list is emptied first).
    void CollectActors(simTrafficGfxBank& bank) const;
    // Every manager's debug drawing over the 3-D scene, while the saynete debug display is on.
    void DebugDraw() const;
    static bool IsDebugDisplay() { return s_DebugDisplay; }
    static void SetDebugDisplay(bool on) { s_DebugDisplay = on; }

    uint32_t GetManagerCount() const { return uint32_t(m_Managers.size()); }
    saySayneteManager& GetManager(uint32_t index) const { return *m_Managers[index]; }
    sayCommonManager* GetRoofManager() const { return m_Roof; }
    sayBuildingManager* GetStreetManager() const { return m_Street; }
    sayCarpetManager* GetCarpetManager() const { return m_Carpets; }
    sayCastingManager* GetCasting() const { return m_Casting.get(); }

private:
    static bool s_DebugDisplay;

    std::unique_ptr<sayCastingManager> m_Casting;
    qkVector<std::unique_ptr<saySayneteManager>> m_Managers;
    sayCommonManager* m_Roof = nullptr;
    sayBuildingManager* m_Street = nullptr;
    sayCarpetManager* m_Carpets = nullptr;
};
