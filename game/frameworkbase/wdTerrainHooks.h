// wdTerrainHooks: the calls the framework makes into the terrain controller.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qmPlane;

// The terrain controller fills this table at Ignite and empties it at Shutdown: the steps of its shader,
// water and border modules that the world's frame orders place between other controllers' steps.
struct wdTerrainHooks
{
    static constexpr const char* TABLE = "wdTerrainHooks";

    // The flag of the terrain's shader module, and its step.
    qkHook<bool()> m_IsTerrainShaderStepOn{TABLE, "IsTerrainShaderStepOn", false};
    qkHook<void()> m_TerrainShaderStep{TABLE, "TerrainShaderStep"};
    qkHook<void()> m_RenderWater{TABLE, "RenderWater"};
    qkHook<void()> m_RenderTerrainBorder{TABLE, "RenderTerrainBorder"};
    // The water before a reflection: prepared, then whether any is visible.
    qkHook<void()> m_PrepareWater{TABLE, "PrepareWater"};
    qkHook<bool()> m_IsWaterVisible{TABLE, "IsWaterVisible", false};
    // The plane of the water module (false without water: the ground plane z = 0 is taken).
    qkHook<bool(qmPlane& plane)> m_GetWaterPlane{TABLE, "GetWaterPlane", false};
    qkHook<void()> m_RenderTerrainReflection{TABLE, "RenderTerrainReflection"};
    // The map's size: its number of cells in x and in y and the cell size in world units (false without a
    // map); the simulation's path-finding grids follow it.
    qkHook<bool(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)> m_GetTerrainCells{TABLE, "GetTerrainCells",
                                                                                        false};
};

// The program's one table.
wdTerrainHooks& wdGetTerrainHooks();
