// proTerrainHooks: the calls the prototype controller makes into the terrain brushes.
#pragma once

#include "qkHook.h"

class qkINI;

// The terrain controller's brush module holds the forest sets; it fills this table at Ignite and empties it
// at Shutdown.
struct proTerrainHooks
{
    static constexpr const char* TABLE = "proTerrainHooks";

    // The current forest-set file (null: none).
    qkHook<qkINI*()> m_GetBrushForestSetIni{TABLE, "GetBrushForestSetIni", nullptr};
    // The forest brush set, loaded at the end of the prototype controller's PostIgnite.
    qkHook<void()> m_LoadForestBrushSet{TABLE, "LoadForestBrushSet"};
};

// The program's one table.
proTerrainHooks& proGetTerrainHooks();
