// secGeneralHooks: the calls the sectors make into the general game modules (graphics options, cameras).
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgCamera;
class qmFrustum;

// A camera record's shadow values: the shadow distance, its graph options' three shadow switches (the game
// shader set's switch, the trees' shadows, the casters drawn) and the two values the shadow-map controller
// takes (its receive and cast biases).
struct secCameraShadowSettings
{
    float m_ShadowDistance = 0.0f;
    bool m_Switches[3] = {false, false, false};
    float m_ShadowMapValues[2] = {0.0f, 0.0f};
};

// The graphics options' shadow debugging: the shadow camera frozen where it is, the debug display of the
// fitted volume, and the product of the light matrices kept for the game shader set.
struct secShadowOptions
{
    bool m_FreezeCamera = false;
    bool m_Debug = false;
    bool m_KeepMatrixProduct = false;
    // The sun's map is drawn through the trapezoidal projection, which gives the near view more texels.
    bool m_Trapezoid = false;
};

// The graphics options and the camera controllers fill this table when they start and empty it when they
// stop; the camera module's current type and position the sectors read directly.
struct secGeneralHooks
{
    static constexpr const char* TABLE = "secGeneralHooks";

    // The graphics detail level: 0 High, 1 Medium, 2 Low.
    qkHook<int32_t()> m_GetDetailLevel{TABLE, "GetDetailLevel", 0};
    // The camera type of an entry of the current camera controller's parameter list (2, Game, without one).
    qkHook<int32_t(int32_t entry)> m_GetParamType{TABLE, "GetParamType", 2};
    // The current camera controller's camera (null: none).
    qkHook<qgCamera*()> m_GetCurrentCamera{TABLE, "GetCurrentCamera", nullptr};
    // The graphics options' shadows setting: whether shadows are drawn.
    qkHook<bool()> m_GetShadowsOn{TABLE, "GetShadowsOn", false};
    // The graphics options' shadow level word (0 HIGH, 1 MEDIUM, 2 LOW, 3 DISABLED): the ground receives the sun's
    // and the clouds' shadows while it is 0, which it also reads without the options.
    qkHook<int32_t()> m_GetShadowLevel{TABLE, "GetShadowLevel", 0};
    // The current camera controller's current and previous settings and its blend factor between them (false:
    // no controller; the records keep their defaults).
    qkHook<bool(secCameraShadowSettings& current, secCameraShadowSettings& previous, float& blend)>
        m_GetCameraShadowSettings{TABLE, "GetCameraShadowSettings", false};
    // The graphics options' shadow debugging (false: none set).
    qkHook<bool(secShadowOptions& out)> m_GetShadowOptions{TABLE, "GetShadowOptions", false};
    // The view volume the graphics options keep for culling (false: none; the engine's view is culled with).
    qkHook<bool(qmFrustum& out)> m_GetCullingVolume{TABLE, "GetCullingVolume", false};
    // The debug display asks the camera module for its one-frame marker at the current look-at point.
    qkHook<void()> m_RequestLookAtMarker{TABLE, "RequestLookAtMarker"};
};

// The program's one table.
secGeneralHooks& secGetGeneralHooks();
