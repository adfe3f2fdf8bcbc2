// secEnvironmentHooks: the calls the sectors make into the environment (weather, trees) and the game shaders.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgRenderContext;
class qgTextureDx;
class sgNode;

// The current day effect as the ground carpets' effect reads it: the sun's direction, its colours
// (0xAARRGGBB), the intensity, the specular factor and power, the light-map factor, the shadow and cloud
// values and the fog's range.
struct secDayEffectValues
{
    float m_SunDirection[3] = {0.0f, 0.0f, -1.0f};
    uint32_t m_Ambient = 0xFF606060u;
    uint32_t m_Diffuse = 0xFFFFFFFFu;
    float m_Intensity = 1.0f;
    float m_SpecularFactor = 0.0f;
    float m_SpecularPower = 1.0f;
    float m_LightMapFactor = 0.0f;
    // The roads' own specular factor and power ("RoadSpecFactor", "RoadSpecPower").
    float m_RoadSpecFactor = 0.0f;
    float m_RoadSpecPower = 1.0f;
    float m_Shadow = 0.0f;
    float m_Cloud = 0.0f;
    float m_FogStart = 100000.0f;
    float m_FogEnd = 200000.0f;
};

// The weather's two cloud layers: each layer's offset in u and v, and the clouds' scale.
struct secCloudLayers
{
    float m_Offset[2][2] = {};
    float m_Scale = 1.0f;
};

// The weather module, the tree renderer and the game's shader set fill this table when they start and empty it
// when they stop.
struct secEnvironmentHooks
{
    static constexpr const char* TABLE = "secEnvironmentHooks";

    // The weather module's light node, given to the meshes of loaded models (null: none).
    qkHook<sgNode*()> m_GetWeatherLight{TABLE, "GetWeatherLight", nullptr};
    // The tree renderer: the sun's direction after the main pass (normalised, pointing from the sun), its
    // frame settings at the start of the ordinary pass, and its closing call after the reflection.
    qkHook<void(const float direction[3])> m_SetTreeLightDirection{TABLE, "SetTreeLightDirection"};
    qkHook<void()> m_BeginTreeFrame{TABLE, "BeginTreeFrame"};
    qkHook<void()> m_EndTreeReflection{TABLE, "EndTreeReflection"};
    // The environment's lighting handed to the game shader set at the start of the ordinary pass: the sun's
    // direction (towards the sun), its diffuse colour times the day's intensity and the ambient colour (each
    // channel 0 to 1), then the render context the graph is drawn with.
    qkHook<void(qgRenderContext& context)> m_SetSceneLighting{TABLE, "SetSceneLighting"};
    // The environment's current day effect and the weather's cloud layers (false: the defaults of the records),
    // and the weather module's texture of an index (the cloud texture at 0; null: none; the module keeps it).
    qkHook<bool(secDayEffectValues& out)> m_GetDayEffect{TABLE, "GetDayEffect", false};
    qkHook<bool(secCloudLayers& out)> m_GetCloudLayers{TABLE, "GetCloudLayers", false};
    qkHook<qgTextureDx*(uint32_t index)> m_GetCloudTexture{TABLE, "GetCloudTexture", nullptr};
    // The weather's wind: its direction on the ground and its strength (false: no weather, no wind), which the
    // smoke of burning buildings drifts with.
    qkHook<bool(float& x, float& y, float& strength)> m_GetWind{TABLE, "GetWind", false};
    // The sun's shadow pass: the game shader set takes the first shadow switch, the product of the light
    // matrices (16 floats) when the options keep it, then draws the shadow casters of the render context's
    // walk (false: not filled, the graph module draws the casting graphics itself) and, once they are drawn and
    // the map is still being drawn, flushes what their draws queued; or, without casters, drops its shadow state.
    qkHook<void(bool on)> m_SetShaderShadowSwitch{TABLE, "SetShaderShadowSwitch"};
    qkHook<void(const float* matrix)> m_SetShadowMatrixProduct{TABLE, "SetShadowMatrixProduct"};
    qkHook<bool(qgRenderContext& context)> m_DrawShadowCasters{TABLE, "DrawShadowCasters", false};
    qkHook<void(qgRenderContext& context)> m_FlushShadowCasters{TABLE, "FlushShadowCasters"};
    qkHook<void()> m_DropShadowState{TABLE, "DropShadowState"};
    // The tree renderer in the shadow pass: its shadow mode, the shadow texture matrix (16 floats), the trees'
    // shadows drawn, and its closing call.
    qkHook<void(bool on)> m_SetTreeShadowMode{TABLE, "SetTreeShadowMode"};
    qkHook<void(const float* matrix)> m_SetTreeShadowMatrix{TABLE, "SetTreeShadowMatrix"};
    qkHook<void()> m_DrawTreeShadows{TABLE, "DrawTreeShadows"};
    qkHook<void()> m_EndTreeShadows{TABLE, "EndTreeShadows"};
};

// The program's one table.
secEnvironmentHooks& secGetEnvironmentHooks();
