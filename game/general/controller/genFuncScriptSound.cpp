// genFuncScriptSound: the script functions of the sounds, the streams and the music, on the game sound module.
#include "genFuncScriptSound.h"

#include "genFuncScriptArgs.h"
#include "genModuleSound.h"
#include "qkString.h"

#include <cstdint>

namespace {

// The module, only when it has an engine: without one every function does nothing.
genModuleSound* Sound()
{
    genModuleSound* sound = genModuleSound::Get();
    return sound != nullptr && sound->GetEngine() != nullptr ? sound : nullptr;
}

// A script's handle names one of the engine's 200 slots in its low 16 bits: others (not -1) do nothing.
bool IsSlotHandle(int32_t handle)
{
    const uint32_t slot = uint32_t(handle) & 0xFFFFu;
    return slot < 200u;
}

} // namespace

void genPlaySoundNative(qscStackEntry* P)
{
    if (genModuleSound* sound = Sound())
        sound->PlaySound(genArgString(P, -2));
}

void genActivateMusicNative(qscStackEntry* P)
{
    if (genModuleSound* sound = Sound())
        sound->SetSoundOn(genArgInt(P, -2) != 0);
}

void genSetVolumeRatioMusicNative(qscStackEntry* P)
{
    // Kept as a signed byte, as the setting is: the master volume of every sound.
    if (genModuleSound* sound = Sound())
        sound->SetMasterVolume(int32_t(int8_t(genArgInt(P, -2))));
}

void genSelectMusicTitleNative(qscStackEntry* P)
{
    if (genModuleSound* sound = Sound())
        sound->SelectMusicTitle(genArgString(P, -2));
}

void genStreamPlayNative(qscStackEntry* P)
{
    int32_t handle = -1;
    const qkString& title = genArgString(P, -2);
    if (genModuleSound* sound = Sound(); sound != nullptr && !title.IsEmpty())
        handle = sound->PlayStream(title);
    *static_cast<int32_t*>(P[-1]) = handle;
}

void genStreamStartNative(qscStackEntry*)
{
    if (genModuleSound* sound = Sound())
        sound->StartStreams();
}

void genStreamFadeNative(qscStackEntry* P)
{
    const int32_t handle = genArgInt(P, -2);
    if (genModuleSound* sound = Sound(); sound != nullptr && IsSlotHandle(handle))
        sound->FadeSound(handle, genArgInt(P, -4), genArgFloat(P, -5), false);
}

void genStreamFadeAllNative(qscStackEntry* P)
{
    if (genModuleSound* sound = Sound())
        sound->FadeAllSounds(genArgInt(P, -3), genArgFloat(P, -4), false);
}

void genStreamFadeAndStopNative(qscStackEntry* P)
{
    const int32_t handle = genArgInt(P, -2);
    if (genModuleSound* sound = Sound(); sound != nullptr && IsSlotHandle(handle))
        sound->FadeSound(handle, genArgInt(P, -4), genArgFloat(P, -5), true);
}

void genStreamFadeAllAndStopNative(qscStackEntry* P)
{
    if (genModuleSound* sound = Sound())
        sound->FadeAllSounds(genArgInt(P, -3), genArgFloat(P, -4), true);
}
