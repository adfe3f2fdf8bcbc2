// gmoSoundOptionsHooks: the calls the options screen makes into the sound module.
#pragma once

#include "qkHook.h"

#include <cstdint>

// The general controller fills this table when it starts and empties it when it goes. Volumes are numbered as
// the screen's bars: 0 the game (effects), 1 the music, 2 the interface; each 0 to 100.
struct gmoSoundOptionsHooks
{
    static constexpr const char* TABLE = "gmoSoundOptionsHooks";

    // A sound engine runs: without it the volume controls are disabled.
    qkHook<bool()> m_HasEngine{TABLE, "HasEngine", false};
    qkHook<int32_t(int32_t volume)> m_GetVolume{TABLE, "GetVolume", 0};
    qkHook<void(int32_t volume, int32_t percent)> m_SetVolume{TABLE, "SetVolume"};
    // "Data/Config/SoundConfig.xml" written (false: not written).
    qkHook<bool()> m_SaveConfig{TABLE, "SaveConfig", false};
};

// The program's one table.
gmoSoundOptionsHooks& gmoGetSoundOptionsHooks();
