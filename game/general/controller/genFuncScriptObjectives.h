// genFuncScriptObjectives: the natives of the objectives box, the game's speed and end, and the city's names.
#pragma once

#include "qscTypes.h"

// SetObjective(line, key), SetObjectiveInit(line), SetObjectiveSucceed(line), SetObjectiveFailed(line),
// IsObjectiveSucceed(line): the objectives box's lines 1 to 5 (others ignored). SetGameSpeed(mode): through the
// game commands, so every machine of a network game changes speed at one step. PlayerVictory(text, medal),
// PlayerDefeat(text, medal): the speed kept, the game paused, the end screen told and shown (state 7).
// SetMissionID(first, second), SetKeyHistory(key), SetKeyTitle(key), ForceCityName(key) (the player may not
// rename), SetCityName(key) (the player may), SetTutorialEnd(flag).
void genSetObjectiveNative(qscStackEntry* P);
void genSetObjectiveInitNative(qscStackEntry* P);
void genSetObjectiveSucceedNative(qscStackEntry* P);
void genSetObjectiveFailedNative(qscStackEntry* P);
void genIsObjectiveSucceedNative(qscStackEntry* P);
void genSetGameSpeedNative(qscStackEntry* P);
void genPlayerVictoryNative(qscStackEntry* P);
void genPlayerDefeatNative(qscStackEntry* P);
void genSetMissionIDNative(qscStackEntry* P);
void genSetKeyHistoryNative(qscStackEntry* P);
void genSetKeyTitleNative(qscStackEntry* P);
void genForceCityNameNative(qscStackEntry* P);
void genSetCityNameNative(qscStackEntry* P);
void genSetTutorialEndNative(qscStackEntry* P);
