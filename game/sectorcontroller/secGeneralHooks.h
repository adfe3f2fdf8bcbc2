// secGeneralHooks: the calls the sectors make into the general game modules (graphics options, cameras).
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgCamera;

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
};

// The program's one table.
secGeneralHooks& secGetGeneralHooks();
