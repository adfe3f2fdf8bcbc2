// entSimulationHooks: what the entities ask of the city simulation, which fills this table when it starts.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;
struct P3f;
class entStanding;
class simCitoyen;
class proPrototype;
class simJobComponent;

// The entities reach the city, its players, its step clock and its random stream through these entries, so that
// their tests can stand in a small city. The entity controller, which is built on the simulation, fills at its
// Ignite the entries that the city, its citizens, its cultures and its revaluation groups answer (entCitizenLink)
// and empties them at its Shutdown; an empty entry is reported once and gives its default.
struct entSimulationHooks
{
    static constexpr const char* TABLE = "entSimulationHooks";

    // The step clock of the city in simulated milliseconds (read by the timers of the simulation).
    qkHook<uint64_t()> m_GetStepTime{TABLE, "GetStepTime", 0};
    // A draw of the simulation's own stream (0 to 32767), for lock-step choices.
    qkHook<int32_t()> m_SimRandom{TABLE, "SimRandom", 0};
    // A draw of the cosmetic stream, for what only one client sees (previews).
    qkHook<int32_t()> m_FxRandom{TABLE, "FxRandom", 0};
    // The player of this client; only the interface asks (the orders offered on the selection panel).
    qkHook<int32_t()> m_GetCurrentPlayer{TABLE, "GetCurrentPlayer", -1};
    // Whether a player of that id exists.
    qkHook<bool(int32_t)> m_PlayerExists{TABLE, "PlayerExists", false};
    qkHook<float(int32_t)> m_GetPlayerMoney{TABLE, "GetPlayerMoney", 0.0f};
    // Whether the player can afford the cost (the free-price cheat counts).
    qkHook<bool(int32_t, float)> m_CanAfford{TABLE, "CanAfford", false};
    // Adds the amount (negative: a charge) to the player's money.
    qkHook<void(int32_t, float)> m_AddPlayerMoney{TABLE, "AddPlayerMoney"};
    // Books the amount to a budget category of the player (2: demolitions).
    qkHook<void(int32_t, int32_t, float)> m_AddToBudget{TABLE, "AddToBudget"};
    // The player of that id adds or drops one of its entities.
    qkHook<void(int32_t, entBase*)> m_PlayerAddEntity{TABLE, "PlayerAddEntity"};
    qkHook<void(int32_t, entBase*)> m_PlayerRemoveEntity{TABLE, "PlayerRemoveEntity"};
    // The simulation's reach formula: what is left of a range value after an access road of that length.
    qkHook<float(float range, float length)> m_ComputeReachLeft{TABLE, "ComputeReachLeft", 0.0f};
    // The service kinds 0 to 16 that a prototype's transmitters mark, one bit each: the kinds of a transmitter
    // of type 1, and 7 + culture for each culture its culture transmitter covers.
    qkHook<uint32_t(const proPrototype*)> m_GetServiceKinds{TABLE, "GetServiceKinds", 0u};
    // The three activity flags of a prototype's activity transmitter (bits 0 to 2).
    qkHook<uint32_t(const proPrototype*)> m_GetActivityFlags{TABLE, "GetActivityFlags", 0u};
    // The flag word of a prototype's job transmitter that sorts training buildings.
    qkHook<uint32_t(const proPrototype*)> m_GetJobFlagWord{TABLE, "GetJobFlagWord", 0u};
    // The workers of an entity's job component.
    qkHook<uint32_t(const simJobComponent*)> m_GetWorkerCount{TABLE, "GetWorkerCount", 0u};
    // The scoring module counts (true) or uncounts (false) an entity.
    qkHook<void(entBase*, bool)> m_ScoringUpdateBuilding{TABLE, "ScoringUpdateBuilding"};
    // The event of the prototype's event list at a position 0 to 4, or -1; whether an event exists in the
    // event table; starting it at an entity.
    qkHook<int32_t(const proPrototype*, int32_t)> m_GetPrototypeEvent{TABLE, "GetPrototypeEvent", -1};
    qkHook<bool(int32_t)> m_EventExists{TABLE, "EventExists", false};
    qkHook<void(entBase*, int32_t)> m_StartEvent{TABLE, "StartEvent"};
    // The town-services manager takes an entity that uses or produces electricity or waste, drops it, and
    // recounts its totals.
    qkHook<void(entBase*)> m_RegisterTownServices{TABLE, "RegisterTownServices"};
    qkHook<void(entBase*)> m_UnregisterTownServices{TABLE, "UnregisterTownServices"};
    qkHook<void()> m_RecountTownServices{TABLE, "RecountTownServices"};
    // The group manager takes and drops an entity.
    qkHook<void(entBase*)> m_GroupAddEntity{TABLE, "GroupAddEntity"};
    qkHook<void(entBase*)> m_GroupRemoveEntity{TABLE, "GroupRemoveEntity"};

    // The citizens of the houses: a citizen's culture (0 to 5, -1 none), its satisfaction, its evaluation of a
    // house, its job, its home and its move in or out (the citizen manager's counts follow), the arrival the
    // citizen manager records, and the city's population-changed flag.
    qkHook<int32_t(const simCitoyen*)> m_GetCitizenCulture{TABLE, "GetCitizenCulture", -1};
    qkHook<float(const simCitoyen*)> m_GetCitizenSatisfaction{TABLE, "GetCitizenSatisfaction", 0.0f};
    qkHook<void(simCitoyen*, float)> m_SetCitizenSatisfaction{TABLE, "SetCitizenSatisfaction"};
    qkHook<float(simCitoyen*, entStanding*)> m_EvaluateHouse{TABLE, "EvaluateHouse", 0.0f};
    qkHook<bool(const simCitoyen*)> m_HasJob{TABLE, "HasJob", false};
    // The citizen's workplace (null without a job) and guid, which the trace texts name.
    qkHook<entBase*(const simCitoyen*)> m_GetCitizenJob{TABLE, "GetCitizenJob", nullptr};
    qkHook<uint32_t(const simCitoyen*)> m_GetCitizenGuid{TABLE, "GetCitizenGuid", 0u};
    qkHook<entStanding*(const simCitoyen*)> m_GetCitizenHome{TABLE, "GetCitizenHome", nullptr};
    qkHook<void(simCitoyen*, entStanding*)> m_SetCitizenHome{TABLE, "SetCitizenHome"};
    qkHook<void(simCitoyen*)> m_MakeHomeless{TABLE, "MakeHomeless"};
    qkHook<void(simCitoyen*)> m_RecordArrival{TABLE, "RecordArrival"};
    qkHook<void()> m_SetPopulationChanged{TABLE, "SetPopulationChanged"};
    // The cultures: strength, the least satisfaction for moving in, whether a culture accepts another, their
    // relation (negative: hostile), the culture's house prototype for a level and the building's second byte,
    // whether a prototype is one of the culture houses, and a culture-neutral house of a level.
    qkHook<float(int32_t)> m_GetCultureStrength{TABLE, "GetCultureStrength", 0.0f};
    qkHook<float(int32_t)> m_GetCultureMinSatisfaction{TABLE, "GetCultureMinSatisfaction", 0.0f};
    qkHook<bool(int32_t, int32_t)> m_CultureAccepts{TABLE, "CultureAccepts", false};
    qkHook<float(int32_t, int32_t)> m_GetCultureRelation{TABLE, "GetCultureRelation", 0.0f};
    qkHook<proPrototype*(int32_t, uint32_t, uint8_t)> m_GetCultureHouse{TABLE, "GetCultureHouse", nullptr};
    qkHook<bool(const proPrototype*)> m_IsCultureHouse{TABLE, "IsCultureHouse", false};
    qkHook<proPrototype*(uint32_t)> m_GetNeutralHouse{TABLE, "GetNeutralHouse", nullptr};
    // Whether the prototype's activity transmitter lists the culture.
    qkHook<bool(const proPrototype*, int32_t)> m_ActivityListsCulture{TABLE, "ActivityListsCulture", false};
    // The city's cheat that holds every satisfaction at its maximum; a conflict change booked to a culture;
    // the media report requests told that a house's conflict stage rose, and that a building caught fire.
    qkHook<bool()> m_IsTopStanding{TABLE, "IsTopStanding", false};
    qkHook<void(int32_t, float)> m_AddSocialPeaceMalus{TABLE, "AddSocialPeaceMalus"};
    qkHook<void(entBase*)> m_ReportConflict{TABLE, "ReportConflict"};
    qkHook<void(entBase*)> m_ReportFire{TABLE, "ReportFire"};
    // A media report requested by its key at a position (the city hall's growth); nothing in unrestricted mode.
    qkHook<void(const char*, const P3f&)> m_RequestMediaReportAt{TABLE, "RequestMediaReportAt"};
    // The formula "GetPreferedCultureForNewBuilding_RandomBetweenMax" with the house as the current subject
    // (-1 when the script function does not exist).
    qkHook<float(entBase*)> m_GetPreferredCultureForNewBuilding{TABLE, "GetPreferredCultureForNewBuilding", -1.0f};
    // The helicopters: whether a media helicopter acts at the entity, and the recall of the police, SWAT and
    // media helicopters acting there.
    qkHook<bool(const entBase*)> m_HasMediaHelicoOver{TABLE, "HasMediaHelicoOver", false};
    qkHook<void(entBase*)> m_RecallHelicosFrom{TABLE, "RecallHelicosFrom"};
};

// The program's one table.
entSimulationHooks& entGetSimulationHooks();
