// proEnvironmentHooks: the calls the customizable graphics make into the weather.
#pragma once

#include "qkHook.h"

// The environment controller's weather gives its wind to the parts of placed buildings; it fills this table
// at Ignite and empties it at Shutdown.
struct proEnvironmentHooks
{
    static constexpr const char* TABLE = "proEnvironmentHooks";

    // The horizontal wind vector of the current weather; false when there is no weather.
    qkHook<bool(float& x, float& y)> m_GetWindVector{TABLE, "GetWindVector", false};
};

// The program's one table.
proEnvironmentHooks& proGetEnvironmentHooks();
