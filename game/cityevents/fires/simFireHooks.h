// simFireHooks: what the fire module asks of the entities and the weather, which fill this table when they start.
#pragma once

#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;

// What the fire module reads of one entity, taken afresh at each look.
struct simFireEntity
{
    P3f m_Position;
    float m_Height = 0.0f;
    uint32_t m_Guid = 0;
    uint32_t m_ClassId = 0;
    bool m_IsBuilding = false;
    bool m_HasPrototype = false;
    bool m_Removing = false;
    bool m_Burning = false;
    // The building owns a firemen helicopter: it never catches fire and never gains heat.
    bool m_HasFiremen = false;
    // Of the prototype: fire-exempt, a ruin, the risk of a random fire, the heat that sets it on fire, the
    // footprint width.
    bool m_FireExempt = false;
    bool m_IsRuin = false;
    int32_t m_FireRisk = 0;
    int32_t m_PropagationThreshold = 0;
    float m_GabaritWidth = 0.0f;
    // Of a house: its conflict level 0 to 4 (4: fire).
    int32_t m_ConflictLevel = 0;
    // Of a building: its heat, when its ruin began, how long it has burnt and how long it may burn.
    uint32_t m_Heat = 0;
    uint64_t m_CollapseStart = 0;
    uint64_t m_RuinTime = 0;
    int64_t m_FireElapsed = 0;
    float m_FireDuration = 0.0f;
};

// Filled by the entity controller at its Ignite (the entries on entities) and by the weather (the wind), emptied
// at their Shutdown; every default is the answer of a world without that subsystem.
struct simFireHooks
{
    static constexpr const char* TABLE = "simFireHooks";

    // The entity manager's list of every entity, in list order.
    qkHook<void(qkVector<entBase*>& out)> m_ListEntities{TABLE, "ListEntities"};
    // False, leaving the record, for an entity that cannot be described.
    qkHook<bool(entBase* entity, simFireEntity& out)> m_DescribeEntity{TABLE, "DescribeEntity", false};
    // The building's fire, its heat, its collapse start and ruin time, its look.
    qkHook<void(entBase*)> m_StartFire{TABLE, "StartFire"};
    qkHook<void(entBase*, bool notify)> m_StopFire{TABLE, "StopFire"};
    qkHook<void(entBase*, uint32_t heat)> m_SetFireHeat{TABLE, "SetFireHeat"};
    qkHook<void(entBase*, uint64_t time)> m_SetCollapseStart{TABLE, "SetCollapseStart"};
    qkHook<void(entBase*, uint64_t time)> m_SetRuinTime{TABLE, "SetRuinTime"};
    qkHook<void(entBase*)> m_UpdateFireLook{TABLE, "UpdateFireLook"};
    // The entity's graphic hidden, or drawn at a point; the entity removed (deleted at the next frame).
    qkHook<void(entBase*)> m_HideGraphic{TABLE, "HideGraphic"};
    qkHook<void(entBase*, const P3f& position)> m_DrawAt{TABLE, "DrawAt"};
    qkHook<void(entBase*)> m_RemoveEntity{TABLE, "RemoveEntity"};
    // The entity of a guid, or null.
    qkHook<entBase*(uint32_t guid)> m_FindByGuid{TABLE, "FindByGuid", nullptr};
    // The building replaced by a new entity of the prototype of that name; null, changing nothing, when no
    // prototype has the name.
    qkHook<entBase*(entBase*, const char* prototype)> m_ReplaceByPrototype{TABLE, "ReplaceByPrototype", nullptr};
    // The weather: the wind's direction, its strength and the dryness (false: no weather, no wind).
    qkHook<bool(float& x, float& y, float& strength, float& dryness)> m_GetWind{TABLE, "GetWind", false};
};

// The program's one table; made on its first use.
simFireHooks& simGetFireHooks();
