// wdSectorHooks: the calls the framework makes into the sector controller's graph module.
#pragma once

#include "qkHook.h"

class qmMatrix;

// The sector controller fills this table at Ignite and empties it at Shutdown. Its render preparation and
// its pass after the controllers are operations of the controller base; what stays here has arguments only
// the sectors take.
struct wdSectorHooks
{
    static constexpr const char* TABLE = "wdSectorHooks";

    // The graph module's loading flag, set when a load is prepared.
    qkHook<void()> m_SetSectorLoading{TABLE, "SetSectorLoading"};
    // The reflected camera (its view and the inverse of it) copied into the graph module, then the
    // reflected buildings drawn.
    qkHook<void(const qmMatrix& view, const qmMatrix& inverse)> m_SetSectorReflectionCamera{
        TABLE, "SetSectorReflectionCamera"};
    qkHook<void()> m_RenderSectorReflection{TABLE, "RenderSectorReflection"};
    // The sun's shadow pass of the graph module, once a frame before the scene is drawn (the render-view
    // widget's draw will call it too).
    qkHook<void()> m_RenderSectorShadowPass{TABLE, "RenderSectorShadowPass"};
    // The cutscene overlay (bars, subtitles, fade) over the finished picture.
    qkHook<void()> m_DrawCutsceneOverlay{TABLE, "DrawCutsceneOverlay"};
};

// The program's one table.
wdSectorHooks& wdGetSectorHooks();
