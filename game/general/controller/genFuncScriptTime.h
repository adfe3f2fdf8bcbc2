// genFuncScriptTime: the natives of the script functions that read the game time and run the objectives' countdown.
#pragma once

#include "qscTypes.h"

// GetGameTime(): the timed calls' game time in milliseconds, cut to its low 32 bits. SetChrono(count): the
// countdown set (a negative count as 0) and the box "BOX_OBJECTIVES_CHRONO" shown; UpdateChrono(): one less (not
// below 0), written into the box; StopChrono(): the box hidden and emptied, the count kept.
void genGetGameTimeNative(qscStackEntry* P);
void genSetChronoNative(qscStackEntry* P);
void genUpdateChronoNative(qscStackEntry* P);
void genStopChronoNative(qscStackEntry* P);
