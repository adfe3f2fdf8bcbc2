// wdSoundHooks: the calls the framework makes into the sound module.
#pragma once

#include "qkHook.h"

// The sound module of the general controller fills this table at Ignite and empties it at Shutdown: the
// world selects its tracks, switches the playing, and ramps and stops every sound around a load.
struct wdSoundHooks
{
    static constexpr const char* TABLE = "wdSoundHooks";

    qkHook<void(int track)> m_SelectSoundTrack{TABLE, "SelectSoundTrack"};
    qkHook<void(bool on)> m_SetSoundPlay{TABLE, "SetSoundPlay"};
    qkHook<void()> m_StopAllSounds{TABLE, "StopAllSounds"};
    // Every 3-D sound source the game made stopped and freed; the music and the interface's sounds stay.
    qkHook<void()> m_Release3DSounds{TABLE, "Release3DSounds"};
    // Every playing channel ramped to the percent of its volume over the seconds (stopped at the end when
    // asked).
    qkHook<void(int percent, float seconds, bool stop)> m_FadeAllSounds{TABLE, "FadeAllSounds"};
};

// The program's one table.
wdSoundHooks& wdGetSoundHooks();
