// wdRenderHooks: the calls the framework makes into the render engine's texture bank.
#pragma once

#include "qkHook.h"

// The render engine fills this table when it starts and empties it when it stops.
struct wdRenderHooks
{
    static constexpr const char* TABLE = "wdRenderHooks";

    // The textures no longer used, dropped after a load.
    qkHook<void()> m_RemoveUnusedTextures{TABLE, "RemoveUnusedTextures"};
};

// The program's one table.
wdRenderHooks& wdGetRenderHooks();
