// genCameraWorldHooks: what the camera controllers ask of the world: ground heights, water, the map's frontier.
#pragma once

#include "P3f.h"
#include "qkHook.h"

#include <cstdint>

// The controllers keep the eye above the terrain, the water, the carpets and the roads, keep the view inside
// the area the frontier allows, and zoom toward the point under the cursor. Those subsystems lie above the
// camera's target, so the general controller fills this table at Ignite and empties it at Shutdown; an empty
// entry answers as a flat map without water, roads or carpets.
struct genCameraWorldHooks
{
    static constexpr const char* TABLE = "genCameraWorldHooks";

    // The terrain: its base height, the map's size in world units less one cell (false without a map), whether
    // a ground point lies inside it, the height there and the water level.
    qkHook<float()> m_GetBaseHeight{TABLE, "GetBaseHeight", 0.0f};
    qkHook<bool(float& width, float& depth)> m_GetMapSize{TABLE, "GetMapSize", false};
    qkHook<bool(float x, float y)> m_IsInsideMap{TABLE, "IsInsideMap", false};
    qkHook<float(float x, float y)> m_GetTerrainHeight{TABLE, "GetTerrainHeight", 0.0f};
    qkHook<bool(float& level)> m_GetWaterLevel{TABLE, "GetWaterLevel", false};
    // The height of a ground carpet or a road under a point (false: none there).
    qkHook<bool(float x, float y, float& height)> m_GetCarpetHeight{TABLE, "GetCarpetHeight", false};
    qkHook<bool(float x, float y, float& height)> m_GetRoadHeight{TABLE, "GetRoadHeight", false};
    // The running saynetes are told that the view moves; the frontier moves a ground point into the area the
    // camera may look at (false: unchanged); the frontier's four panning limits, the band the mapped view keeps
    // from each edge.
    qkHook<void()> m_TellViewMoves{TABLE, "TellViewMoves"};
    qkHook<bool(P3f& centre)> m_ClampToFrontier{TABLE, "ClampToFrontier", false};
    qkHook<void(float north, float east, float south, float west)> m_SetPanningLimits{TABLE, "SetPanningLimits"};
    // The engine's viewport in pixels (false: none).
    qkHook<bool(int32_t& width, int32_t& height)> m_GetViewport{TABLE, "GetViewport", false};
    // Whether the widget under the cursor is one of the two 3-D view widgets, the cursor's position as the
    // bindings saw it, and the ground point or the picked object's position under a screen point.
    qkHook<bool()> m_IsCursorOverView{TABLE, "IsCursorOverView", false};
    qkHook<bool(int32_t& x, int32_t& y)> m_GetCursorPosition{TABLE, "GetCursorPosition", false};
    qkHook<bool(int32_t x, int32_t y, P3f& point)> m_PickTerrain{TABLE, "PickTerrain", false};
    qkHook<bool(int32_t x, int32_t y, P3f& point)> m_PickObject{TABLE, "PickObject", false};
    // The footprint band drawn with its effect: 8 points (x, y, z) and their colours (0xAARRGGBB), a strip of 10
    // indices.
    qkHook<void(const float* points, const uint32_t* colours, const uint16_t* indices)> m_DrawFootprint{
        TABLE, "DrawFootprint"};
};

// The program's one table.
genCameraWorldHooks& genGetCameraWorldHooks();
