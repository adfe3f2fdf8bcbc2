// simTourismHooks: the calls the tourists, media buildings, gang lords and report requests make into the entities.
#pragma once

#include "qkHook.h"
#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class simTransmitterHotel;
class simTransmitterJob;
class simTransmitterTourism;

// A prototype of the prototype list as the report requests look at it.
struct simPrototypeFacts
{
    qkString m_Name;
    const simTransmitterJob* m_Job = nullptr;
    const simTransmitterHotel* m_Hotel = nullptr;
    // The technology tree's conditions are met; the player may build it (the availability test).
    bool m_TechnologyMet = false;
    bool m_Available = false;
    // Its entities standing in the town.
    int32_t m_Entities = 0;
};

// A road segment as the transport check reads it: traffic load, road level (0 a plain road, 1 to 3 upgraded),
// its traffic of the poor cultures (AllAm, LowLife, Fringe) and in total, its transports and the middle of its
// two end points.
struct simRoadSegmentFacts
{
    float m_Load = 0.0f;
    int32_t m_Level = 0;
    float m_PoorTraffic = 0.0f;
    float m_TotalTraffic = 0.0f;
    bool m_HasBus = false;
    bool m_HasTaxi = false;
    bool m_HasSubway = false;
    float m_Middle[3] = {0.0f, 0.0f, 0.0f};
};

// The entities, the roads, the street scenes and the fire are built on the simulation; these modules reach them
// through this table, which the entity controller fills at its Ignite and empties at its Shutdown. Every default
// is the answer of a town without them.
struct simTourismHooks
{
    static constexpr const char* TABLE = "simTourismHooks";

    // An entity's position (world units); false when it has none.
    qkHook<bool(const entBase* entity, float& x, float& y, float& z)> m_GetPosition{TABLE, "GetPosition", false};
    // A building's tourism and hotel emitters (null when its prototype has none), the hotel entities, and the
    // tourists of a culture a hotel lodges.
    qkHook<const simTransmitterTourism*(const entBase* building)> m_GetTourismEmitter{TABLE, "GetTourismEmitter",
                                                                                      nullptr};
    qkHook<const simTransmitterHotel*(const entBase* building)> m_GetHotelEmitter{TABLE, "GetHotelEmitter", nullptr};
    qkHook<const qkVector<entBase*>*()> m_GetHotels{TABLE, "GetHotels", nullptr};
    qkHook<void(entBase* hotel, int32_t culture, int32_t tourists)> m_SetHotelTourists{TABLE, "SetHotelTourists"};
    // The entity manager's replace operation: a new entity of the named prototype takes the entity's place; null,
    // and nothing changed, when the prototype is missing.
    qkHook<entBase*(entBase* entity, const char* prototype)> m_ReplaceEntity{TABLE, "ReplaceEntity", nullptr};
    // The town's city hall (null none), its roof-scene flag, and whether a building's prototype is a city hall.
    qkHook<entBase*()> m_GetCityHall{TABLE, "GetCityHall", nullptr};
    qkHook<void(entBase* cityHall, bool on)> m_SetRoofSceneFlag{TABLE, "SetRoofSceneFlag"};
    qkHook<bool(const entBase* building)> m_IsCityHall{TABLE, "IsCityHall", false};
    // Fires: whether a building burns, whether any entity burns, and setting one on fire (the fire module).
    qkHook<bool(const entBase* building)> m_IsOnFire{TABLE, "IsOnFire", false};
    qkHook<bool()> m_IsAnyOnFire{TABLE, "IsAnyOnFire", false};
    qkHook<void(entBase* building)> m_SetOnFire{TABLE, "SetOnFire"};
    // A house's conflict stage (0 none, 1 harassment, 2 fight, 3 gunfight) and its strongest hostile culture (-1).
    qkHook<int32_t(const entBase* house)> m_GetConflictStage{TABLE, "GetConflictStage", 0};
    qkHook<int32_t(entBase* house)> m_GetStrongestEnemyCulture{TABLE, "GetStrongestEnemyCulture", -1};
    // The gang lords of the entity manager's list; a building's "SIM/ConstructionCost"; whether two entities are
    // of one prototype.
    qkHook<int32_t()> m_CountGangLords{TABLE, "CountGangLords", 0};
    qkHook<float(const entBase* building)> m_GetConstructionCost{TABLE, "GetConstructionCost", 0.0f};
    qkHook<bool(const entBase* a, const entBase* b)> m_IsSamePrototype{TABLE, "IsSamePrototype", false};
    // The road manager: every road point's distance set to the limit, then spread along the roads from the
    // building's road link; and the smallest distance of a building's road-link end points (false without one).
    qkHook<void(entBase* from, float limit)> m_SpreadRoadDistance{TABLE, "SpreadRoadDistance"};
    qkHook<bool(const entBase* building, float& distance)> m_GetRoadLinkDistance{TABLE, "GetRoadLinkDistance", false};
    qkHook<void(qkVector<simRoadSegmentFacts>& segments)> m_ListRoadSegments{TABLE, "ListRoadSegments"};
    // The street scenes: whether a scene can play in front of a building, and playing one there (kept until it
    // ends, or not).
    qkHook<bool(entBase* at)> m_CanPlayStreetScene{TABLE, "CanPlayStreetScene", false};
    qkHook<void(entBase* at, const char* scene, bool kept)> m_PlayStreetScene{TABLE, "PlayStreetScene"};
    // The prototype list in its order.
    qkHook<void(qkVector<simPrototypeFacts>& prototypes)> m_ListPrototypes{TABLE, "ListPrototypes"};
};

// The program's one table; made on its first use.
simTourismHooks& simGetTourismHooks();
