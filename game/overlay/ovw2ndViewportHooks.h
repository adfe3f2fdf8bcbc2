// ovw2ndViewportHooks: the calls the second viewport makes into the subsystems above the overlay for its pass.
#pragma once

#include "qkHook.h"

// The world decorations the second view is drawn without, and the graphics options' step before a view is drawn.
// The entities fill the placement preview and their display flag at Ignite and empty them at Shutdown; the
// graphics options module fills its step. Every default answers as a world without them (shown, nothing done).
struct ovw2ndViewportHooks
{
    static constexpr const char* TABLE = "ovw2ndViewportHooks";

    // The placement preview of the posing object (its ghost and marks).
    qkHook<bool()> m_IsPlacementPreviewShown{TABLE, "IsPlacementPreviewShown", true};
    qkHook<void(bool shown)> m_ShowPlacementPreview{TABLE, "ShowPlacementPreview"};
    // The entities' display flag: the labels, record texts and command outlines drawn over the entities.
    qkHook<bool()> m_IsEntityDisplayOn{TABLE, "IsEntityDisplayOn", true};
    qkHook<void(bool on)> m_SetEntityDisplay{TABLE, "SetEntityDisplay"};
    // The graphics options' frame step for the current camera (its shadow refresh and culling volume).
    qkHook<void()> m_ApplyGraphicsOptions{TABLE, "ApplyGraphicsOptions"};
};

// The program's one table; made on its first use.
ovw2ndViewportHooks& ovwGet2ndViewportHooks();
