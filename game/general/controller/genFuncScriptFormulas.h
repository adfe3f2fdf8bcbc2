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

// GetCultureTarget(c): the culture's target layer at the query cell x 100 (outside 0 to 4 the Bobos layer).
void genGetCultureTargetNative(qscStackEntry* P);
// GetPowerPurchase(c): the culture's purchasing power (1 without the culture manager, as the native formulas
// weigh it); GetImmigrationMaxByCulture(c): its ImmigrationRateMax (0 without it).
void genGetPowerPurchaseNative(qscStackEntry* P);
void genGetImmigrationMaxByCultureNative(qscStackEntry* P);
// GetStandingSizeEffect(): the standing size effect of the formulas' building's prototype (0 without one).
void genGetStandingSizeEffectNative(qscStackEntry* P);
// The relation term of a culture: "Compute_Satis" of its relation to the query district's influent culture with
// that culture's force; 0 without an influent culture.
float genComputeRelationTerm(int32_t culture);
// GetDistrictInfluentCultureHere(): the query district's influent culture, -1 without one.
void genGetDistrictInfluentCultureHereNative(qscStackEntry* P);
// GetCultureAttractivity(c, parameter): the map manager's attractiveness of the query point for c with that
// parameter (the activity, 0 to 4); 0 for c outside 0 to 5.
void genGetCultureAttractivityNative(qscStackEntry* P);
// The satisfaction cap factor of the simulation parameters ("SIM/SatisfactionCapFactor", 1 by default and
// without parameters): an attractiveness never exceeds this factor times the satisfaction it started from.
float genGetSatisfactionCapFactor();
// The formula hooks the natives answer (the relation term and the cap factor), filled at the script module's
// Ignite and emptied, when still theirs, at its Shutdown.
void genFillFormulaHooks();
void genClearFormulaHooks();

// GetCitoyenCultureID(): the evaluated citizen's culture, -1 without one. LinkCitoyenHouse(): its home becomes
// the building and the place the formulas read; 0.
void genGetCitoyenCultureIDNative(qscStackEntry* P);
void genLinkCitoyenHouseNative(qscStackEntry* P);

// The getters without arguments: the layers at the query cell (the needs' times the layer factor, the cultures'
// targets as they are), the evaluated citizen's job, entertainment and social values (shopping always 0), its
// culture satisfaction, its current activity's time and satisfaction, the query district's road type bonus and
// influent force, the demography's conflict table, immigration rates, town-size factors and growth rate, and the
// secondary effects factor; by the script function's name, null for another name.
qscNativeFunction genFindFormulaParameterNative(const char* name);
