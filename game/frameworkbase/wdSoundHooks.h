// wdSoundHooks: the calls the framework makes into the sound module.
#pragma once

#include "qkHook.h"

// The sound module of the general controller fills this table at Ignite and empties it at Shutdown: the
// world selects its tracks, switches the playing and stops every sound around a load.
struct wdSoundHooks
{
    static constexpr const char* TABLE = "wdSoundHooks";

    qkHook<void(int track)> m_SelectSoundTrack{TABLE, "SelectSoundTrack"};
    qkHook<void(bool on)> m_SetSoundPlay{TABLE, "SetSoundPlay"};
    qkHook<void()> m_StopAllSounds{TABLE, "StopAllSounds"};
};

// The program's one table.
wdSoundHooks& wdGetSoundHooks();
