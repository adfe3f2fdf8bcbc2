// wdSimulationHooks: the calls the framework makes into the simulation.
#pragma once

#include "qkHook.h"

// The simulation controller fills this table at Ignite and empties it at Shutdown: its steps at the end of a
// load, its road manager's drawing, and its debug switch of the city update.
struct wdSimulationHooks
{
    static constexpr const char* TABLE = "wdSimulationHooks";

    qkHook<void()> m_SetPathFindingLoaded{TABLE, "SetPathFindingLoaded"}; // the path-finding module's flag
    qkHook<void()> m_ComputeAllActivitiesCulture{TABLE, "ComputeAllActivitiesCulture"}; // of every culture
    qkHook<void()> m_RefreshMapLayers{TABLE, "RefreshMapLayers"};
    // The end of a scripted cutscene, told once the game state is back in game.
    qkHook<void()> m_OnCutsceneEnd{TABLE, "OnCutsceneEnd"};
    qkHook<void()> m_FinishCitizenLoad{TABLE, "FinishCitizenLoad"}; // the citizen manager's last load step
    qkHook<void()> m_RenderRoads{TABLE, "RenderRoads"};             // the road manager
    // The controller's pass over the entities after a load while the city update is off (the entity
    // manager's own post-load pass is wdEntityHooks::m_EntitiesPostLoad, at the end of the link phase).
    qkHook<void()> m_LinkAllEntities{TABLE, "LinkAllEntities"};
    // The debug toggle "City Update" is off.
    qkHook<bool()> m_IsCityUpdateOff{TABLE, "IsCityUpdateOff", false};
};

// The program's one table.
wdSimulationHooks& wdGetSimulationHooks();
