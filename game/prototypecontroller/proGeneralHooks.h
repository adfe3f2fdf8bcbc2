// proGeneralHooks: the calls the prototype controller makes into the camera and the graphics options.
#pragma once

#include "qkHook.h"

// The prototype controller asks the current camera and the graphics options of the general controller for
// their state; the general controller fills this table at Ignite and empties it at Shutdown.
struct proGeneralHooks
{
    static constexpr const char* TABLE = "proGeneralHooks";

    // The current camera's "TreeLODDistance" (false: no change).
    qkHook<bool(float* out)> m_GetTreeLodDistance{TABLE, "GetTreeLodDistance", false};
    // The graphics options: the test for the tree mode 2, the detail level (0 to 2) and the large buildings
    // read at the end of the prototype controller's PostIgnite.
    qkHook<bool()> m_IsTreeFeatureOn{TABLE, "IsTreeFeatureOn", false};
    qkHook<int()> m_GetGraphicsDetailLevel{TABLE, "GetGraphicsDetailLevel", 0};
    qkHook<void()> m_ReadLargeBuildings{TABLE, "ReadLargeBuildings"};
};

// The program's one table.
proGeneralHooks& proGetGeneralHooks();
