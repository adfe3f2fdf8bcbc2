// saySoundHooks: what the saynetes' elements ask of the sound engine.
#pragma once

#include "qkHook.h"
#include "qsSound3DParams.h"

#include <cstdint>

class qkString;

// The sound subsystem fills these entries when its engine starts and empties them when it stops. Empty, an
// element plays no sound: no handle is given, so nothing is placed or stopped. Positions are in the sound
// engine's units (world units x 0.01).
struct saySoundHooks
{
    static constexpr const char* TABLE = "saySoundHooks";

    // The 3-D distances a source gets when its own maximum is still the sound database's unset value.
    static constexpr float UNSET_MAX_DISTANCE = qsSound3DParams::DEFAULT_MAX_DISTANCE;
    static constexpr float MIN_DISTANCE = 30.0f;
    static constexpr float MAX_DISTANCE = 100000.0f;

    // Plays the named sound; its handle (serial in the high half, slot in the low half, possibly negative), or -1
    // when none plays.
    qkHook<int32_t(const qkString& name)> m_PlaySound{TABLE, "PlaySound", -1};
    // Fades the sound out over a second and stops it.
    qkHook<void(int32_t handle)> m_StopSound{TABLE, "StopSound"};
    // Whether the playing sound is a 3-D source, and its 3-D parameters; false when it is not.
    qkHook<bool(int32_t handle, qsSound3DParams& params)> m_Get3DParams{TABLE, "Get3DParams", false};
    // Writes the 3-D source's parameters back.
    qkHook<void(int32_t handle, const qsSound3DParams& params)> m_Set3DParams{TABLE, "Set3DParams"};
};

// The program's one table.
saySoundHooks& sayGetSoundHooks();
