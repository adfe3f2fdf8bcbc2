// simTerritoryHooks: the calls the territory module makes into subsystems it does not link.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class simPlayer;
struct qmRect2f;

// Filled by the terrain, the scoring module, the placement code, the roads, the ground carpets and the
// game-mode interface at their Ignite and emptied at their Shutdown. Every entry has the answer of a map
// without those subsystems as its default.
struct simTerritoryHooks
{
    static constexpr const char* TABLE = "simTerritoryHooks";

    // Terrain: the ground height under a point, and the height field's size (cells along x and y, cell
    // size in centimetres); false leaves the module's fallback map of 256 by 256 cells of 100.
    qkHook<float(float x, float y)> m_GetTerrainHeight{TABLE, "GetTerrainHeight", 0.0f};
    qkHook<bool(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)> m_GetMapExtent{TABLE, "GetMapExtent", false};
    // Terrain shader: redraw the territory colouring over height-field cells (inclusive), or all of it.
    qkHook<void(int32_t x0, int32_t y0, int32_t x1, int32_t y1)> m_RedrawTerritoryMap{TABLE, "RedrawTerritoryMap"};
    qkHook<void()> m_RedrawWholeTerritoryMap{TABLE, "RedrawWholeTerritoryMap"};
    // Scoring: the number of districts of the player territory after each change of its list.
    qkHook<void(const simPlayer* player, int32_t count)> m_SetBoughtSurface{TABLE, "SetBoughtSurface"};
    // Placement: a unit's ground rectangle and footprint corners; false when the unit has none.
    qkHook<bool(const void* unit, qmRect2f& bounds, qkVector<P2f>& footprint)> m_GetUnitFootprint{
        TABLE, "GetUnitFootprint", false};
    // Roads: a road's point list; whether a road segment's outline overlaps the polygon within the bounds.
    qkHook<bool(const void* road, qkVector<P2f>& points)> m_GetRoadPoints{TABLE, "GetRoadPoints", false};
    qkHook<bool(const qmRect2f& bounds, const qkVector<P2f>& polygon)> m_IsRoadOverlapping{TABLE, "IsRoadOverlapping",
                                                                                           false};
    // Ground carpets: whether a carpet overlapping the bounds overlaps the polygon.
    qkHook<bool(const qmRect2f& bounds, const qkVector<P2f>& polygon)> m_IsCarpetOverlapping{
        TABLE, "IsCarpetOverlapping", false};
    // Game-mode interface: the save flag that suspends the placement queries, and the district view.
    qkHook<bool()> m_IsSaveFlagRaised{TABLE, "IsSaveFlagRaised", false};
    qkHook<bool()> m_IsDistrictViewShown{TABLE, "IsDistrictViewShown", false};
    // Construction panel: its free-price switch.
    qkHook<bool()> m_IsFreePrice{TABLE, "IsFreePrice", false};
    // Terrain: the pick of the ground along the camera ray through a screen point.
    qkHook<bool(int32_t x, int32_t y, float& worldX, float& worldY)> m_PickGround{TABLE, "PickGround", false};
    // Debug interface: whether the territory window is visible, and its refresh (the window's model).
    qkHook<bool()> m_IsTerritoryWindowVisible{TABLE, "IsTerritoryWindowVisible", false};
    qkHook<void(bool territories)> m_RefreshTerritoryWindow{TABLE, "RefreshTerritoryWindow"};
    // Placement: mode 4, the drawing of new borders.
    qkHook<void()> m_StartBorderPlacement{TABLE, "StartBorderPlacement"};
};

// The program's one table; made on its first use, so that programs without a territory list none of it.
simTerritoryHooks& simGetTerritoryHooks();
