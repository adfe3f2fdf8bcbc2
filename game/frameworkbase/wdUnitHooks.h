// wdUnitHooks: the calls the framework makes into the unit controller.
#pragma once

#include "qkHook.h"

// The unit controller fills this table at Ignite and empties it at Shutdown.
struct wdUnitHooks
{
    static constexpr const char* TABLE = "wdUnitHooks";

    // The floating-information module, reset with the world.
    qkHook<void()> m_ResetFloatingInfo{TABLE, "ResetFloatingInfo"};
};

// The program's one table.
wdUnitHooks& wdGetUnitHooks();
