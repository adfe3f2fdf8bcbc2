// proSimulationHooks: the calls the prototypes make into the simulation built on them.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qkString;
class proPrototype;
class smoMobilierLMInfo;
class srdRoadBridgePattern;
template <class T> class qpPropertySet;

// A prototype asks the simulation's modules what they know of it: the game script's blocked prototypes, the
// technology tree, the street furniture's light maps, the roads' bridge patterns, the citizen manager's
// cultures and the city hall. The simulation controller fills this table at Ignite and empties it at Shutdown.
struct proSimulationHooks
{
    static constexpr const char* TABLE = "proSimulationHooks";

    // The game script module, which fills this entry at its Ignite: whether its set of blocked prototypes holds
    // the name (lower case).
    qkHook<bool(const qkString& name)> m_IsPrototypeBlocked{TABLE, "IsPrototypeBlocked", false};
    // Whether the free-technology cheat is on.
    qkHook<bool()> m_IsFreeTechnologyOn{TABLE, "IsFreeTechnologyOn", false};
    // The technology tree: whether the prototype's construction conditions are met (without a technology
    // tree nothing holds a prototype back).
    qkHook<bool(const proPrototype& prototype)> m_CheckTechnology{TABLE, "CheckTechnology", true};

    // The street furniture's light-map information (section "LIGHTMAPINFO") and the roads' bridge pattern
    // (section "BRIDGE_STRUCTURE"): each made empty, read from a design file, carried through its block of the
    // prototype cache and deleted by its module. A module that fills the maker fills the other three; without
    // the maker the prototype has no such record.
    qkHook<smoMobilierLMInfo*()> m_CreateLightMapInfo{TABLE, "CreateLightMapInfo", nullptr};
    qkHook<bool(smoMobilierLMInfo& info, qkINI& ini)> m_LoadLightMapInfo{TABLE, "LoadLightMapInfo", false};
    qkHook<bool(smoMobilierLMInfo& info, qkStreamIO& stream)> m_SerializeLightMapInfo{TABLE, "SerializeLightMapInfo",
                                                                                      false};
    qkHook<void(smoMobilierLMInfo* info)> m_DeleteLightMapInfo{TABLE, "DeleteLightMapInfo"};
    qkHook<srdRoadBridgePattern*()> m_CreateBridgePattern{TABLE, "CreateBridgePattern", nullptr};
    qkHook<bool(srdRoadBridgePattern& pattern, qkINI& ini)> m_LoadBridgePattern{TABLE, "LoadBridgePattern", false};
    qkHook<bool(srdRoadBridgePattern& pattern, qkStreamIO& stream)> m_SerializeBridgePattern{
        TABLE, "SerializeBridgePattern", false};
    qkHook<void(srdRoadBridgePattern* pattern)> m_DeleteBridgePattern{TABLE, "DeleteBridgePattern"};
    // The two records' own property tables, which the prototype's table takes in under "LM/Mobilier" and
    // "BRIDGE/BridgePattern" when it is built; without them those paths are absent.
    qkHook<qpPropertySet<smoMobilierLMInfo>*()> m_GetLightMapInfoProperties{TABLE, "GetLightMapInfoProperties",
                                                                            nullptr};
    qkHook<qpPropertySet<srdRoadBridgePattern>*()> m_GetBridgePatternProperties{TABLE, "GetBridgePatternProperties",
                                                                                nullptr};

    // The citizen manager's count of citizens of a culture (0 suit, 1 prepy, 2 allam, 3 lowlife, 4 fringe,
    // 5 bobo); without it every culture counts.
    qkHook<int32_t(int32_t culture)> m_GetCultureCitizenCount{TABLE, "GetCultureCitizenCount", 0};

    // The city-hall module's prototypes, resolved at the end of the prototype controller's PostIgnite.
    qkHook<void()> m_ResolveCityHallPrototypes{TABLE, "ResolveCityHallPrototypes"};
};

// The program's one table.
proSimulationHooks& proGetSimulationHooks();
