// genFuncScriptFormulas: the natives of the formula scripts' functions on cultures, demography and demands.
#pragma once

#include "qscTypes.h"

#include <cstdint>

// The satisfaction curve: 0 at or below the threshold, else (1 - t) x low + t x high with t = (value - threshold)
// / (100 - threshold). A threshold of 100 or more, where the curve has no width, gives 0 and is told once.
float genSatisfactionCurve(float value, float threshold, float low, float high);
// The curve with the demography's threshold and impacts of the relation: -2 strong enemy, -1 weak enemy, 0 the
// same culture, 1 poor friend, 2 or any other value rich friend; 0 without a demography.
float genComputeSatisfaction(int32_t relation, float value);

// _max(a, b), _min(a, b) (the first on a tie) and _exp(x).
void genMaxNative(qscStackEntry* P);
void genMinNative(qscStackEntry* P);
void genExpNative(qscStackEntry* P);
// CompareCulture(first, second): the relation of the first culture towards the second.
void genCompareCultureNative(qscStackEntry* P);
// Compute_Satis(relation, value): genComputeSatisfaction.
void genComputeSatisNative(qscStackEntry* P);
// Compute_Exigence_TailleVille(c): the town-size demand of the culture; Compute_Exigence_<kind>(c): its demand of
// that kind, capped by its maximum (-1 for a culture outside 0 to 5).
void genComputeTownSizeDemandNative(qscStackEntry* P);
void genComputeDemandJobNative(qscStackEntry* P);
void genComputeDemandProcurementNative(qscStackEntry* P);
void genComputeDemandHealthNative(qscStackEntry* P);
void genComputeDemandSafetyNative(qscStackEntry* P);
void genComputeDemandEducationNative(qscStackEntry* P);
void genComputeDemandEntertainmentNative(qscStackEntry* P);
void genComputeDemandLandNative(qscStackEntry* P);
// GetGlobalCitoyensCount(): the citizens of the city.
void genGetGlobalCitoyensCountNative(qscStackEntry* P);

// The parameter getters without arguments (the demography's conflict table, immigration rates and town-size
// factors, its growth rate, the secondary effects factor), by the script function's name; null for another name.
qscNativeFunction genFindFormulaParameterNative(const char* name);
