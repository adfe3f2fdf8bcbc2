// genFuncScriptSound: the natives of the script functions that play sounds, streams and the music.
#pragma once

#include "qscTypes.h"

// PlaySound(title) (only while the music switch is on), ActivateMusic(on), SetVolumeRatioMusic(percent) (every
// sound's master volume), SelectMusicTitle(title), SND_StreamPlay(title) (its handle or -1), SND_StreamStart(),
// SND_StreamFade(handle, spare, volume, seconds), SND_StreamFadeAll(spare, volume, seconds) and their stopping
// forms. Without the sound module's engine nothing happens.
void genPlaySoundNative(qscStackEntry* P);
void genActivateMusicNative(qscStackEntry* P);
void genSetVolumeRatioMusicNative(qscStackEntry* P);
void genSelectMusicTitleNative(qscStackEntry* P);
void genStreamPlayNative(qscStackEntry* P);
void genStreamStartNative(qscStackEntry* P);
void genStreamFadeNative(qscStackEntry* P);
void genStreamFadeAllNative(qscStackEntry* P);
void genStreamFadeAndStopNative(qscStackEntry* P);
void genStreamFadeAllAndStopNative(qscStackEntry* P);
