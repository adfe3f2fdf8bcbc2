// qoWidgetHooks: the calls the widgets make into the sound engine and the graphic bank.
#pragma once

#include "qkHook.h"
#include "qkString.h"

// The sound engine and the widgets' graphic bank are not part of the widget library; the subsystem that
// brings each fills its entry at its start and empties it at its shutdown.
struct qoWidgetHooks
{
    static constexpr const char* TABLE = "qoWidgetHooks";

    // Loads the named sound (priority -1) and plays it when the handle is valid.
    qkHook<void(const qkString& name)> m_PlaySound{TABLE, "PlaySound"};
    // Releases the texture of a state's picture in the graphic bank.
    qkHook<void(const qkString& texture)> m_ReleaseTexture{TABLE, "ReleaseTexture"};
};

// The program's one table.
qoWidgetHooks& qoGetWidgetHooks();
