// wdEnvironmentHooks: the calls the framework makes into the environment controller.
#pragma once

#include "qkHook.h"

class qmMatrix;

// The environment controller (the weather and the sky) fills this table at Ignite and empties it at
// Shutdown: its steps that the world's frame orders place between other controllers' steps.
struct wdEnvironmentHooks
{
    static constexpr const char* TABLE = "wdEnvironmentHooks";

    qkHook<void()> m_PrepareSky{TABLE, "PrepareSky"}; // the weather module's sky preparation
    qkHook<void()> m_WeatherEffects{TABLE, "WeatherEffects"};
    qkHook<void()> m_EnvironmentPass{TABLE, "EnvironmentPass"};         // the second environment pass
    qkHook<void()> m_EnvironmentLastPass{TABLE, "EnvironmentLastPass"}; // the last environment pass
    // The weather flag cleared during captures, and its value before a capture (on without the weather).
    qkHook<void(bool on)> m_SetWeatherCaptureFlag{TABLE, "SetWeatherCaptureFlag"};
    qkHook<bool()> m_IsWeatherCaptureFlagOn{TABLE, "IsWeatherCaptureFlagOn", true};
    // The sky, seen with a view.
    qkHook<void(const qmMatrix& view)> m_DrawSky{TABLE, "DrawSky"};
    // The weather module's forced preset (-1: the schedule's weather), and its frame step, which puts the
    // weather in force (a snapshot with a fixed weather forces preset 1 for its picture).
    qkHook<int32_t()> m_GetForcedWeather{TABLE, "GetForcedWeather", -1};
    qkHook<void(int32_t index)> m_SetForcedWeather{TABLE, "SetForcedWeather"};
    qkHook<void()> m_ProcessWeather{TABLE, "ProcessWeather"};
};

// The program's one table.
wdEnvironmentHooks& wdGetEnvironmentHooks();
