// envWeatherHooks: what the weather module and the sky box ask of the graphics options.
#pragma once

#include "qkHook.h"

#include <cstdint>

struct envTiledShot;

// What the weather module and the sky box ask of the graphics options, which fill the table when they start and
// empty it when they stop.
struct envWeatherHooks
{
    static constexpr const char* TABLE = "envWeatherHooks";

    // The graphics options' tiled-rendering state.
    qkHook<bool()> m_IsTiledRendering{TABLE, "IsTiledRendering", false};
    // While a tiled shot runs: the tile being drawn, the tiles per side and the tile's projection.
    qkHook<void(envTiledShot& shot)> m_GetTiledShot{TABLE, "GetTiledShot"};
    // The graphics options' texture quality: 0 High, 1 Medium, 2 Low.
    qkHook<int32_t()> m_GetTextureQuality{TABLE, "GetTextureQuality", 0};
};

// The program's one table.
envWeatherHooks& envGetWeatherHooks();
