// secEnvironmentHooks: the calls the sectors make into the environment (weather, trees) and the game shaders.
#pragma once

#include "qkHook.h"

class qgRenderContext;
class sgNode;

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
};

// The program's one table.
secEnvironmentHooks& secGetEnvironmentHooks();
