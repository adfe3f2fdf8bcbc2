// envWeatherHooks: what the weather module asks of the environment parts that are not built yet.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgCamera;

// The sky box and the day effects' lens flare controls fill this table when they start and empty it when they
// stop.
struct envWeatherHooks
{
    static constexpr const char* TABLE = "envWeatherHooks";

    // The sky box's per-frame step: renders the sky into its cube map when that is due.
    qkHook<void()> m_StepSkyBox{TABLE, "StepSkyBox"};
    // The lens flare control of a day effect (0 dawn, 1 day, 2 twilight, 3 night) draws with the camera, the
    // tiled-rendering state and the night flag.
    qkHook<void(int32_t dayEffect, qgCamera* camera, bool tiled, bool night)> m_DrawLensFlare{TABLE, "DrawLensFlare"};
    // The graphics options' tiled-rendering state.
    qkHook<bool()> m_IsTiledRendering{TABLE, "IsTiledRendering", false};
    // The graphics options' texture quality: 0 High, 1 Medium, 2 Low.
    qkHook<int32_t()> m_GetTextureQuality{TABLE, "GetTextureQuality", 0};
    // The weather module's sky box switch, which every day effect publishes as "SkyBox_Enable".
    qkHook<bool()> m_IsSkyBoxEnabled{TABLE, "IsSkyBoxEnabled", true};
    qkHook<void(bool enable)> m_SetSkyBoxEnabled{TABLE, "SetSkyBoxEnabled"};
};

// The program's one table.
envWeatherHooks& envGetWeatherHooks();
