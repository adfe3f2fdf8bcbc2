// wdRenderHooks: the calls the framework makes into the render engine's texture bank.
#pragma once

#include "qkHook.h"

// The frame's static start-up fills this table once it has made the render engine, and its shutdown empties it
// before the engine goes.
struct wdRenderHooks
{
    static constexpr const char* TABLE = "wdRenderHooks";

    // The textures no longer used, dropped after a load.
    qkHook<void()> m_RemoveUnusedTextures{TABLE, "RemoveUnusedTextures"};
};

// The program's one table.
wdRenderHooks& wdGetRenderHooks();
// Fills the table with the calls into the engine of the moment (qgEngineDx::Get), or empties it.
void wdFillRenderHooks();
void wdEmptyRenderHooks();
