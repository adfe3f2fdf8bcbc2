// genFuncScriptCensus: the natives of the formula scripts' counts of citizens, workers and the unemployed.
#pragma once

#include "qscTypes.h"

#include <cstdint>

// The citizens of a player: those whose home that player owns (the city's citizens counted once each).
int32_t genCountCitizensOfPlayer(int32_t player, int32_t culture = -1);

// ComputeCitoyensCountByPlayer(player), ComputeCitoyensCountByPlayerCulture(player, c): the player's citizens (of
// that culture). ComputeTotalCitoyensByCulture, ComputeTotalWorkersByCulture, ComputeTotalHobbiesByCulture and
// ComputeTotalUnworkersByCulture (c): the culture's citizens, those with a job, those with a leisure place, those
// without a job. ComputeTotalUnworkersGlobal(): every citizen without a job; ComputeTotalWorkersGlobal(): the
// first player's citizens less those. The percentages: the city's unemployed of culture c as a share of its
// citizens (as the city panel counts it) and of all, and 100 less each.
void genComputeCitoyensCountByPlayerNative(qscStackEntry* P);
void genComputeCitoyensCountByPlayerCultureNative(qscStackEntry* P);
void genComputeTotalCitoyensByCultureNative(qscStackEntry* P);
void genComputeTotalWorkersByCultureNative(qscStackEntry* P);
void genComputeTotalHobbiesByCultureNative(qscStackEntry* P);
void genComputeTotalUnworkersByCultureNative(qscStackEntry* P);
void genComputeTotalUnworkersGlobalNative(qscStackEntry* P);
void genComputeTotalWorkersGlobalNative(qscStackEntry* P);
void genComputeTotalUnWorkersPercentByCultureNative(qscStackEntry* P);
void genComputeTotalWorkersPercentByCultureNative(qscStackEntry* P);
void genComputeTotalUnWorkersPercentNative(qscStackEntry* P);
void genComputeTotalWorkersPercentNative(qscStackEntry* P);
