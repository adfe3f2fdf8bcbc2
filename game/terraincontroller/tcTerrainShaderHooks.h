// tcTerrainShaderHooks: the calls the terrain's drawing makes into the weather, the camera settings, and the street
// furniture.
#pragma once

#include "qkHook.h"

#include <vector>

#include <cstdint>

class qgTextureDx;
class shdQKWaterSettings;
struct tcCloudShadowInputs;
struct tcMinimapEntity;
struct tcTerritoryMap;
struct qmRect2f;

// The light of the current weather as the terrain effect reads it: the sun's direction, colour (0xAARRGGBB)
// and intensity, the ambient colour, the fog's range and colour, the light-map value and the border colour.
struct tcTerrainLight
{
    float m_SunDirection[3] = {0.0f, 0.0f, 1.0f};
    uint32_t m_SunColour = 0xFFFFFFFFu;
    float m_SunIntensity = 1.0f;
    uint32_t m_AmbientColour = 0xFF808080u;
    float m_FogStart = 100000.0f;
    float m_FogEnd = 200000.0f;
    float m_FogColour[4] = {0.62f, 0.68f, 0.74f, 1.0f};
    float m_LightMapValue = 0.0f;
    float m_BorderColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

// The environment, general and street-furniture controllers fill this table at their Ignite; the terrain
// draws with the defaults while an entry is empty.
struct tcTerrainShaderHooks
{
    static constexpr const char* TABLE = "tcTerrainShaderHooks";

    // The weather's light; false keeps the defaults of the record.
    qkHook<bool(tcTerrainLight& light)> m_GetLight{TABLE, "GetLight", false};
    // The environment's device ambient colour and sun light for the ground's drawing (the weather module).
    qkHook<void()> m_ApplyAmbientAndSun{TABLE, "ApplyAmbientAndSun"};
    // A float of the current camera parameter set ("Terrain/UV_Scale_Factor"); false keeps the default.
    qkHook<bool(const char* name, float& value)> m_GetCameraParameter{TABLE, "GetCameraParameter", false};
    // The street furniture's light map, bound on stage 3 of the splatting passes (null: none).
    qkHook<qgTextureDx*()> m_GetStreetLightMap{TABLE, "GetStreetLightMap", nullptr};
    // The weather module's texture for devices below pixel shaders 1.1.
    qkHook<qgTextureDx*()> m_GetFallbackTexture{TABLE, "GetFallbackTexture", nullptr};
    // The water's inputs: the sky texture the sea reflects (null: none), the current weather's water colour
    // (RGBA) and water parameter block (12 words), false keeping the defaults.
    qkHook<qgTextureDx*()> m_GetSkyTexture{TABLE, "GetSkyTexture", nullptr};
    qkHook<bool(float colour[4])> m_GetWaterColour{TABLE, "GetWaterColour", false};
    qkHook<bool(float parameters[12])> m_GetWaterParameters{TABLE, "GetWaterParameters", false};
    // The current day effect's water block, which the water module copies over the render settings' "Water"
    // every frame; false keeps the settings' block.
    qkHook<bool(shdQKWaterSettings& water)> m_GetDayEffectWater{TABLE, "GetDayEffectWater", false};
    // The graphics detail level (2 is the lowest) and the real frame time and real time in milliseconds;
    // false: the global clock's time is taken.
    qkHook<uint32_t()> m_GetDetailLevel{TABLE, "GetDetailLevel", 0u};
    qkHook<bool(uint32_t& frameTime, uint32_t& realTime)> m_GetRealTime{TABLE, "GetRealTime", false};
    // The simulation's territory cells for the territory shading; false: no territory (everything shaded).
    qkHook<bool(tcTerritoryMap& map)> m_GetTerritory{TABLE, "GetTerritory", false};
    // Whether the territory pass is suspended: the overlay's full-screen flag, the simulation's switch that
    // suspends territories, or the camera commands' flag (the game mode fills it).
    qkHook<bool()> m_IsTerritoryHidden{TABLE, "IsTerritoryHidden", false};
    // The sector graph, the shadow-map control, the weather and the option graph for the cloud-shadow pass (the
    // sector graph module fills it); false keeps the record's defaults (no shadow-map rendering path: the pass
    // does not run).
    qkHook<bool(tcCloudShadowInputs& inputs)> m_GetCloudShadowInputs{TABLE, "GetCloudShadowInputs", false};
    // The entities: the buildings (kind 3 and the kinds derived from it) and resources whose bounds touch the
    // world box, for the minimap's entity layer.
    qkHook<void(const qmRect2f& box, std::vector<tcMinimapEntity>& out)> m_CollectMinimapEntities{
        TABLE, "CollectMinimapEntities"};
};

// The program's one table.
tcTerrainShaderHooks& tcGetTerrainShaderHooks();
