// sayStreetHooks: what the street scenes ask of the entities and the roads, which are built on the simulation.
#pragma once

#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class sgNode;

// A building's road link as the street scenes read it: the segment's end points (with their heights), its
// length, its type, whether it has a height profile and a pavement, and the side word of the link.
struct sayStreetRoad
{
    float m_A[3] = {0.0f, 0.0f, 0.0f};
    float m_B[3] = {0.0f, 0.0f, 0.0f};
    float m_Length = 0.0f;
    int32_t m_Type = 0;
    bool m_HeightProfile = false;
    bool m_Pavement = false;
    int32_t m_Side = 0;
};

// A housing as the scene choice reads it: its culture (-1 none), its conflict level (0 none to 3), the enemy
// culture (-1 none), whether it burns, its overall satisfaction and the satisfaction of the seven needs.
struct sayHousingState
{
    int32_t m_Culture = -1;
    int32_t m_Conflict = 0;
    int32_t m_Enemy = -1;
    bool m_OnFire = false;
    float m_Satisfaction = 0.0f;
    float m_Needs[7] = {};
};

// Filled by the entity controller and the roads at their start and emptied when they stop; every default is the
// answer of a world without buildings. The culture layers, the relations and the gang lords are the simulation's
// own and are asked directly.
struct sayStreetHooks
{
    static constexpr const char* TABLE = "sayStreetHooks";

    // The building entities whose graphic object the last render marked visible, and clearing every mark.
    qkHook<void(qkVector<entBase*>& out)> m_GetVisibleBuildings{TABLE, "GetVisibleBuildings"};
    qkHook<void()> m_ClearVisibleMarks{TABLE, "ClearVisibleMarks"};
    // An entity's position and its road link.
    qkHook<bool(const entBase* entity, float* position)> m_GetPosition{TABLE, "GetPosition", false};
    qkHook<bool(const entBase* entity, sayStreetRoad& road)> m_GetRoad{TABLE, "GetRoad", false};
    // The road height at a distance along the building's segment; the road manager's road width.
    qkHook<float(const entBase* entity, float distance)> m_GetRoadHeight{TABLE, "GetRoadHeight", 0.0f};
    qkHook<float()> m_GetRoadWidth{TABLE, "GetRoadWidth", 0.0f};
    // A housing's state (false for anything else): its culture, conflict and enemy, fire and the satisfactions
    // of its culture's formulas there.
    qkHook<bool(const entBase* entity, sayHousingState& state)> m_GetHousing{TABLE, "GetHousing", false};
    // A building whose roof-scene flag is set and that does not burn: its roof dummies (every node of its scene
    // graph whose name holds "DUM_SAY_", once each); false for any other entity.
    qkHook<bool(const entBase* entity, qkVector<sgNode*>& dummies)> m_GetRoofScene{TABLE, "GetRoofScene", false};
    // The selected entity when it is a building (the debug menu's scenes play there), else none.
    qkHook<entBase*()> m_GetSelectedBuilding{TABLE, "GetSelectedBuilding", nullptr};
};

// The program's one table.
sayStreetHooks& sayGetStreetHooks();
