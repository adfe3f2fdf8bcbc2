// wdGeneralHooks: the calls the framework makes into the general controller's modules.
#pragma once

#include "qkHook.h"

#include <cstdint>

class qgCameraMdl;
class qgScreenshooter;

// The general controller holds the profiler, the input-event module, the game clock, the camera, the player
// profile and the graphics options; it fills this table at Ignite and empties it at Shutdown.
struct wdGeneralHooks
{
    static constexpr const char* TABLE = "wdGeneralHooks";

    // The profiler module's set-up after every controller's PostIgnite, and a channel it draws (an
    // identifier; 0 without the profiler).
    qkHook<void()> m_SetUpProfiler{TABLE, "SetUpProfiler"};
    qkHook<int(const char* name, int r, int g, int b, int a)> m_AddProfilerChannel{TABLE, "AddProfilerChannel", 0};

    // The game clock: its HookB right after the game is entered, and its flag during tiled screenshots.
    qkHook<void()> m_ClockHookB{TABLE, "ClockHookB"};
    qkHook<void(bool on)> m_SetClockScreenShotFlag{TABLE, "SetClockScreenShotFlag"};
    // The current player profile ("" without one).
    qkHook<const char*()> m_GetPlayerProfileName{TABLE, "GetPlayerProfileName", ""};

    // The current camera's record: whether its graphics options ask for reflected terrain and buildings
    // (false without a record).
    qkHook<bool(bool& terrain, bool& buildings)> m_GetCameraReflections{TABLE, "GetCameraReflections", false};
    // The graphics options: the water quality, and the refresh at the end of a load (shadows invalidated).
    qkHook<bool()> m_IsWaterQualityHigh{TABLE, "IsWaterQualityHigh", false};
    qkHook<void()> m_RefreshGraphicOptions{TABLE, "RefreshGraphicOptions"};
    // The graphics options' high-resolution screenshooter, and the current camera's model whose field of view,
    // aspect and depth range its tiles are cut from (null without them).
    qkHook<qgScreenshooter*()> m_GetScreenshooter{TABLE, "GetScreenshooter", nullptr};
    qkHook<const qgCameraMdl*()> m_GetCameraModel{TABLE, "GetCameraModel", nullptr};
    // The graphics options' high-resolution snapshot request (the "SnapShotHighRes" action), taken: true once
    // a request, which it clears.
    qkHook<bool()> m_TakeHighResolutionRequest{TABLE, "TakeHighResolutionRequest", false};

    // The input-event module, started with the world (buttons in its numbering: 0 left, 1 right, 2 middle).
    qkHook<void()> m_StartEventModule{TABLE, "StartEventModule"};
    qkHook<void(int button, bool down)> m_EventButton{TABLE, "EventButton"};
    qkHook<void(int button)> m_EventDoubleClick{TABLE, "EventDoubleClick"};
    qkHook<void(uint16_t code, bool down)> m_EventKey{TABLE, "EventKey"};
    qkHook<void(int code)> m_EventKeyUp{TABLE, "EventKeyUp"};
    qkHook<void(int x, int y)> m_EventMousePosition{TABLE, "EventMousePosition"};
    qkHook<void(int delta)> m_EventWheel{TABLE, "EventWheel"};
    qkHook<void()> m_EventCursorUpdate{TABLE, "EventCursorUpdate"};
    // The focus of the 3-D view: gained clears the module's focus flag; lost clears its three pointer
    // flags, sets its four pointer values to 100 and sets the focus flag.
    qkHook<void(bool focus)> m_EventFocus{TABLE, "EventFocus"};
    // The system cursor shown or hidden when the 3-D view is entered or left full screen.
    qkHook<void(bool show)> m_ShowSystemCursor{TABLE, "ShowSystemCursor"};
};

// The program's one table.
wdGeneralHooks& wdGetGeneralHooks();
