// qoWidgetHooks: the calls the widgets make into the sound engine.
#pragma once

#include "qkHook.h"
#include "qkString.h"

// The sound engine is not part of the widget library; the subsystem that brings it fills its entry at its
// start and empties it at its shutdown.
struct qoWidgetHooks
{
    static constexpr const char* TABLE = "qoWidgetHooks";

    // Loads the named sound (priority -1) and plays it when the handle is valid.
    qkHook<void(const qkString& name)> m_PlaySound{TABLE, "PlaySound"};
};

// The program's one table.
qoWidgetHooks& qoGetWidgetHooks();
