// genFuncScriptCutscene: the natives of the script functions that run cut-scenes.
#pragma once

#include "qscTypes.h"

// SetCutsceneMode(on): not 0 the cut-scene game state (10), 0 back in game (13) with the cut-scene's end told.
// SetCutsceneBlackBorders(on) and SetCutsceneBlackFade(on) move the black bars in or out and fade to black or
// back. SetCutsceneScreenText(key, seconds) shows the key's localised text (the key itself when it has none) as
// the subtitle for that many seconds (NaN, infinite or negative durations refused). Nothing without the
// cut-scene overlay.
void genSetCutsceneModeNative(qscStackEntry* P);
void genSetCutsceneBlackBordersNative(qscStackEntry* P);
void genSetCutsceneBlackFadeNative(qscStackEntry* P);
void genSetCutsceneScreenTextNative(qscStackEntry* P);
