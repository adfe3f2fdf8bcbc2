// simRuleHooks: the calls the city's rules (calendar, scenario, variation, electricity, technology) make out.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;
class qkString;
class qkUniString;

// The monthly electricity and waste figures of one entity: its prototype's eight values, the workers of its job
// record, its residents when it is a house, and the upkeep of its transmitters.
struct simElectricityFigures
{
    float m_UsedBase = 0.0f;
    float m_UsedByPerson = 0.0f;
    float m_PolluteBase = 0.0f;
    float m_PolluteByPerson = 0.0f;
    float m_ProduceBase = 0.0f;
    float m_ProduceByWorker = 0.0f;
    float m_TreatBase = 0.0f;
    float m_TreatByWorker = 0.0f;
    int32_t m_Workers = 0;
    int32_t m_Residents = 0;
    // The transmitters' monthly upkeep: per worker and fixed.
    float m_UpkeepByWorker = 0.0f;
    float m_UpkeepFixed = 0.0f;
};

// Filled by the entities, the prototypes, the overlay, the game-mode interface, the script module and the render
// engine at their Ignite and emptied at their Shutdown. Every entry's default is the answer of a world without that
// subsystem.
struct simRuleHooks
{
    static constexpr const char* TABLE = "simRuleHooks";

    // Overlay: the advisor's pop-up with a text key, a picture, and its two times in milliseconds.
    qkHook<void(const qkString& textKey, const char* picture, int32_t showTime, int32_t lifeTime)> m_ShowAdvisorPopUp{
        TABLE, "ShowAdvisorPopUp"};
    // Script module: runs the script function of that name, without arguments, when it exists.
    qkHook<void(const char* name)> m_RunScriptFunction{TABLE, "RunScriptFunction"};
    // Network: the index of the host's player in a network game (the same on every machine).
    qkHook<int32_t()> m_GetSessionHostPlayer{TABLE, "GetSessionHostPlayer", 1};
    // Entities: whether a house is in use.
    qkHook<bool(const entBase* house)> m_IsHouseInUse{TABLE, "IsHouseInUse", false};
    // Entities: the demolition executor of a player, run inside the step on every machine (false when the
    // entity is unknown or not the player's).
    qkHook<bool(int32_t player, uint32_t guid)> m_DestroyEntity{TABLE, "DestroyEntity", false};
    // Entities: the electricity and waste figures of an entity; false when it has no prototype.
    qkHook<bool(const entBase* entity, simElectricityFigures& figures)> m_GetElectricityFigures{
        TABLE, "GetElectricityFigures", false};
    // Prototypes and entities: the number of entities of the prototype of that lower-case name, -1 when no such
    // prototype exists.
    qkHook<int32_t(const qkString& name)> m_CountPrototypeEntities{TABLE, "CountPrototypeEntities", -1};
    // Prototypes: the display name of the prototype of that name; false when there is none.
    qkHook<bool(const qkString& name, qkUniString& out)> m_GetPrototypeDisplayName{TABLE, "GetPrototypeDisplayName",
                                                                                   false};
    // Game-mode interface: the suspend flag written into the difficulty record.
    qkHook<bool()> m_GetSuspendFlag{TABLE, "GetSuspendFlag", false};
    // Framework and game-mode interface: the name of the current situation, and the known map of that name
    // (false when the name is not one of the known maps).
    qkHook<bool(qkString& out)> m_GetSituationName{TABLE, "GetSituationName", false};
    qkHook<bool(const qkString& situation, qkString& mapName)> m_FindKnownMap{TABLE, "FindKnownMap", false};
    // Render engine: a debug sphere at a point with a radius and colour bytes blue, green, red, alpha.
    qkHook<void(float x, float y, float z, float radius, uint32_t colour)> m_DrawDebugSphere{TABLE, "DrawDebugSphere"};
};

// The program's one table; made on its first use.
simRuleHooks& simGetRuleHooks();
