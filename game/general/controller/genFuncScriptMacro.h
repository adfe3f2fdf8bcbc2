// genFuncScriptMacro: the natives of the two script functions a recorded macro replays its waits and camera with.
#pragma once

#include "qscTypes.h"

class qscFunctionCtrl;

// SleepLatentNbMilliSec(ms): inside a latent process, the process stops there and goes on at the first run of
// the processes at least ms later (none: the next run); in an immediate call nothing waits.
// SetCurCameraDirectionNbMilliSec(ms, ex, ey, ez, tx, ty, tz): the current camera goes from where it stands to
// that eye and target in ms milliseconds (the macro module steps it each frame), and a process waits as long;
// a place that is not a finite number is refused.
void genSleepLatentNbMilliSecNative(qscStackEntry* P);
void genSetCurCameraDirectionNbMilliSecNative(qscStackEntry* P);

// Declares both and binds their natives.
void genRegisterMacroScriptFunctions(qscFunctionCtrl& functions);
