// simCityHooks: the calls the city's update cycle and its scheduler make into subsystems the simulation does not link.
#pragma once

#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class qkUniString;
class simTransmitter;
class simTransmitterCulture;

// A workplace as the monthly removal of long-empty workplaces sees it.
struct simWorkplaceState
{
    void* m_Entity = nullptr;
    bool m_HasJobAndPrototype = false;
    bool m_IsCityHall = false;
    bool m_MarkedForDemolition = false;
    // The step-clock time at which it was first seen without workers; -1 while it has workers.
    int64_t m_EmptySince = -1;
};

// Filled by the entities, the roads, the game-mode interface and the render engine at their Ignite and emptied at
// their Shutdown. Every entry's default is the answer of a world without that subsystem.
struct simCityHooks
{
    static constexpr const char* TABLE = "simCityHooks";

    // Entities: the entity manager's workplace list, and the demolition of one (a construction site, or the
    // entity's own removal when none is made).
    qkHook<void(qkVector<simWorkplaceState>& workplaces)> m_ListWorkplaces{TABLE, "ListWorkplaces"};
    qkHook<void(void* entity)> m_DemolishWorkplace{TABLE, "DemolishWorkplace"};
    // Entities: one of the simulation controller's debug commands that acts on the entities ("Rebuild",
    // "ShowDebugInfo", "ViewDumpCitoyen", "StartFireOnSelection", "StopFireOnSelection", "Speed Construction",
    // "FillCitoyens", "DestroyStanding", "DestroyIndustries"), by its label; false for a label it does not know.
    qkHook<bool(const char* label)> m_RunEntityDebugCommand{TABLE, "RunEntityDebugCommand", false};
    // Entities (over the terrain they stand on): the ground point (x, y in world units) under a screen point;
    // false when the ray misses the terrain or there is none.
    qkHook<bool(int32_t screenX, int32_t screenY, float& x, float& y)> m_PickTerrainPoint{TABLE, "PickTerrainPoint",
                                                                                          false};
    // Entities: the city level that the standing houses of a player reach, given the kept percentage.
    qkHook<int32_t(uint32_t player, float percent)> m_ComputeCityLevel{TABLE, "ComputeCityLevel", 0};
    // Roads: the culture-activity refresh of the road network.
    qkHook<void(int32_t activity, int32_t culture)> m_RefreshCultureActivity{TABLE, "RefreshCultureActivity"};
    // Roads: the district-culture update ("Compute_DistrictCulture").
    qkHook<void()> m_UpdateDistrictCulture{TABLE, "UpdateDistrictCulture"};
    // Game-mode interface: the construction panel's availability refresh after a money change.
    qkHook<void()> m_UpdateConstructionAvailability{TABLE, "UpdateConstructionAvailability"};
    // Game-mode interface: the in-game panels and "LOW_INFORMATIONS" hidden for a snapshot of the view (false),
    // shown again with the game speed re-applied (true).
    qkHook<void(bool shown)> m_ShowGameInterface{TABLE, "ShowGameInterface"};
    // Entities: the emitters of a layer grouped by prototype (in the service map's order of prototypes), the
    // buildings of the entity manager, and a building's transmitter and culture transmitter (null when its
    // prototype has none).
    qkHook<void(uint32_t layer, qkVector<qkVector<entBase*>>& groups)> m_ListLayerEmitters{TABLE, "ListLayerEmitters"};
    qkHook<void(qkVector<entBase*>& buildings)> m_ListBuildings{TABLE, "ListBuildings"};
    qkHook<const simTransmitter*(const entBase* building)> m_GetTransmitter{TABLE, "GetTransmitter", nullptr};
    qkHook<const simTransmitterCulture*(const entBase* building)> m_GetCultureTransmitter{
        TABLE, "GetCultureTransmitter", nullptr};
    // Render engine: a line of the on-screen message list, shown for that many milliseconds.
    qkHook<void(const char* text, int32_t milliseconds)> m_ShowScreenMessage{TABLE, "ShowScreenMessage"};
    // Entities: the scaffolding manager's action counter starts again when a city block is read or written.
    qkHook<void()> m_ResetScaffoldingActions{TABLE, "ResetScaffoldingActions"};
    // Entities: the game-command manager's frame counter starts again when a city block is read or written, so
    // every machine of a network game counts from the same save.
    qkHook<void()> m_ResetCommandFrameCounter{TABLE, "ResetCommandFrameCounter"};
    // Game-mode interface: the name of the situation last saved or loaded that the in-game screen holds; false
    // when it holds none.
    qkHook<bool(qkUniString& name)> m_GetSituationName{TABLE, "GetSituationName", false};
    // Ground carpets: the automatic carpets' seeds age by the step's seconds and may grow inside the step.
    qkHook<void(float seconds)> m_StepGroundCarpets{TABLE, "StepGroundCarpets"};
    // The road network: the state work of the changed roads (terrain cuts, crossroads, district culture,
    // traffic data, furniture), once per step after its commands.
    qkHook<void()> m_StepRoads{TABLE, "StepRoads"};
    // The helicopters: dispatch, orders, flights and their effects at the step clock's time now, once per step.
    qkHook<void(int64_t now)> m_StepHelicopters{TABLE, "StepHelicopters"};
    // The script module: the scripts' timed calls at the step clock's time now, once at the end of each step, so
    // that every machine of a network game runs them between the same two steps.
    qkHook<void(int64_t now)> m_StepScripts{TABLE, "StepScripts"};
    // The construction sites' step clock (the step time they last advanced to; false when none was seen).
    qkHook<bool(uint64_t& time)> m_GetSiteClock{TABLE, "GetSiteClock", false};
    qkHook<void(bool known, uint64_t time)> m_SetSiteClock{TABLE, "SetSiteClock"};
    // The network: whether the step to that tick may run. In a network game it waits until the commands the
    // frame two before the last step dispatched have run here, so that they run between the same two steps on
    // every machine; without a network game (or without the network, which leaves it empty) steps run freely.
    qkHook<bool(uint32_t tick)> m_MayStep{TABLE, "MayStep", true};
    // The network: the seed every machine of a running network game shares; false outside one. A new city
    // seeds its simulation's streams from it, so that every machine draws the same numbers.
    qkHook<bool(uint32_t& seed)> m_GetSessionSeed{TABLE, "GetSessionSeed", false};
};

// The program's one table; made on its first use.
simCityHooks& simGetCityHooks();
