// genFuncScriptFormulas: the formula scripts' functions on the culture relations, the demography and the demands.
#include "genFuncScriptFormulas.h"

#include "cSimParameters.h"
#include "entBase.h"
#include "genFuncScriptArgs.h"
#include "genScriptCurrentEntity.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "simAttractivity.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulaLink.h"
#include "simCultureFormulas.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simDemography.h"
#include "simMapManagerModule.h"
#include "simTransmitter.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// The indices are template arguments so that each table entry is a plain function of its own. R is
// the relation's row, F the term: 0 the threshold, 1 the low impact, 2 the high one. Conflict<2,
// 1> thus answers GetCultConflictSameImpactLow.
template <int R, int F> void Conflict(qscStackEntry* P)
{
    const simDemography* demography = simDemography::Get();
    genSetResultF32(P, demography != nullptr ? demography->m_Conflict[R][F] : 0.0f);
}

// The index follows the order of ExigenceTownSizeFactor, not the culture numbers: Preppy is 0 and
// Suits 1 here, while StartedRate has Suits as 0 and Preppy as 1.
template <int I> void TownSize(qscStackEntry* P)
{
    const simDemography* demography = simDemography::Get();
    genSetResultF32(P, demography != nullptr ? demography->ExigenceTownSizeFactor[I] : 0.0f);
}

// The field is chosen at compile time by a pointer to member, so a further demography value needs
// just a table row.
template <float simDemography::*Field> void Demography(qscStackEntry* P)
{
    const simDemography* demography = simDemography::Get();
    genSetResultF32(P, demography != nullptr ? demography->*Field : 0.0f);
}

// The culture's rate once its immigration has started, else 0.
template <int C> void StartedRate(qscStackEntry* P)
{
    float rate = 0.0f;
    // The call fills the rate and runs before the branch is chosen. The rate is used only when the
    // call returns true, whatever was written to it.
    genSetResultF32(P, simCultureFormulaLink::GetCultureImmigration(C, rate) ? rate : 0.0f);
}

void SecondaryEffectsFactor(qscStackEntry* P)
{
    const cSimParameters* parameters = cSimParameters::Get();
    genSetResultF32(P, parameters != nullptr ? parameters->GetFloat("SIM/SecondaryEffectsFactor", 0.0f) : 0.0f);
}

// The cell is not an argument: it is the one the map module holds as its query cell at that
// moment, so it must be set before a formula runs.
float LayerAtQueryCell(int32_t layer)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    return maps != nullptr ? maps->GetValueAtQueryCell(layer) : 0.0f;
}

// A need's layer at the query cell times the city's layer factor, as the native formulas read its supply.
template <int L> void ScaledLayer(qscStackEntry* P)
{
    genSetResultF32(P, LayerAtQueryCell(L) * simGetCultureFormulaHooks().m_GetLayerFactor());
}

// The raw layer, without the city's factor that ScaledLayer applies; the culture targets use it.
template <int L> void Layer(qscStackEntry* P)
{
    genSetResultF32(P, LayerAtQueryCell(L));
}

// The evaluated citizen's value of a place slot; 0 without a citizen.
template <int S> void CitizenPlaceValue(qscStackEntry* P)
{
    const simCitoyen* citizen = simCultureFormulaLink::GetCurrentCitizen();
    genSetResultF32(P, citizen != nullptr ? citizen->GetPlaceValue(S) : 0.0f);
}

void CitizenWorkValue(qscStackEntry* P)
{
    genSetResultF32(P, simGetCultureFormulaHooks().m_GetCitizenWorkValue());
}

void Zero(qscStackEntry* P)
{
    genSetResultF32(P, 0.0f);
}

// Gives a copy, so a caller that needs several fields should take it once. Without a map module it
// is a default simQueryDistrict, and callers read its fields as they are.
simQueryDistrict QueryDistrict()
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    return maps != nullptr ? maps->GetQueryDistrict() : simQueryDistrict();
}

// "SIM/RoadType%dBonus" of the query district's road type (0 to 3); 0 without a district.
void RoadTypeBonus(qscStackEntry* P)
{
    const int32_t type = QueryDistrict().m_RoadType;
    // The road type is checked against both ends before RoadTypeBonus sees it, and the parameters
    // must exist even though that function is called without an object.
    const bool known = cSimParameters::Get() != nullptr && type >= 0 && type < cSimParameters::ROAD_TYPES;
    genSetResultF32(P, known ? cSimParameters::RoadTypeBonus(type) : 0.0f);
}

void InfluentForce(qscStackEntry* P)
{
    genSetResultF32(P, QueryDistrict().m_InfluentForce);
}

void CitizenCultureSatisfaction(qscStackEntry* P)
{
    const simCitoyen* citizen = simCultureFormulaLink::GetCurrentCitizen();
    genSetResultF32(P, citizen != nullptr ? citizen->GetCultureSatisfaction() : 0.0f);
}

void ActivitySatisfaction(qscStackEntry* P)
{
    genSetResultF32(P, simGetCultureFormulaHooks().m_GetActivitySatisfaction());
}

void TimeToActivity(qscStackEntry* P)
{
    genSetResultF32(P, simCultureFormulaLink::GetTimeToActivity());
}

// The relation term of the native formulas: "Compute_Satis" of the culture's relation to the query district's
// influent culture, with that culture's force as the value.
float RelationTerm(int32_t culture)
{
    // genFillFormulaHooks installs the address of this function and genClearFormulaHooks
    // recognises the hook by it.
    return genComputeRelationTerm(culture);
}

// Names are matched byte for byte, so the two spellings "Satisfaction" and "Satifaction" are part
// of the keys and must not be evened out. The target layers are 7 plus the culture's number:
// Bobos, 5 in StartedRate, reads layer 12. CitizenWorkValue answers two names.
const struct
{
    const char* m_Name;
    qscNativeFunction m_Native;
} s_Parameters[] = {
    {"GetLand", ScaledLayer<0>},
    {"GetSafety", ScaledLayer<1>},
    {"GetNovelty", ScaledLayer<2>},
    {"GetEducation", ScaledLayer<3>},
    {"GetLuxury", ScaledLayer<4>},
    {"GetHealth", ScaledLayer<5>},
    {"GetProcurement", ScaledLayer<6>},
    {"GetSuitsTarget", Layer<7>},
    {"GetPreppyTarget", Layer<8>},
    {"GetAllAmTarget", Layer<9>},
    {"GetLowLifeTarget", Layer<10>},
    {"GetFringeTarget", Layer<11>},
    {"GetBobosTarget", Layer<12>},
    {"Citoyen_GetHasJob", CitizenWorkValue},
    {"Citoyen_GetSatisfaction_ActivityJob", CitizenWorkValue},
    {"Citoyen_GetSatifaction_ActivityEntertainment", CitizenPlaceValue<simSLOT_ENTERTAINMENT>},
    {"Citoyen_GetSatisfaction_ActivitySocial", CitizenPlaceValue<simSLOT_SOCIAL>},
    {"Citoyen_GetSatifaction_ActivityShopping", Zero},
    {"GetCultConflictEnemyStrongThreshold", Conflict<0, 0>},
    {"GetCultConflictEnemyStrongImpactLow", Conflict<0, 1>},
    {"GetCultConflictEnemyStrongImpactHigh", Conflict<0, 2>},
    {"GetCultConflictEnemyWeakThreshold", Conflict<1, 0>},
    {"GetCultConflictEnemyWeakImpactLow", Conflict<1, 1>},
    {"GetCultConflictEnemyWeakImpactHigh", Conflict<1, 2>},
    {"GetCultConflictSameThreshold", Conflict<2, 0>},
    {"GetCultConflictSameImpactLow", Conflict<2, 1>},
    {"GetCultConflictSameImpactHigh", Conflict<2, 2>},
    {"GetCultConflictFriendRichThreshold", Conflict<3, 0>},
    {"GetCultConflictFriendRichImpactLow", Conflict<3, 1>},
    {"GetCultConflictFriendRichImpactHigh", Conflict<3, 2>},
    {"GetCultConflictFriendPoorThreshold", Conflict<4, 0>},
    {"GetCultConflictFriendPoorImpactLow", Conflict<4, 1>},
    {"GetCultConflictFriendPoorImpactHigh", Conflict<4, 2>},
    {"GetExigenceTownSizeFactorPreppy", TownSize<0>},
    {"GetExigenceTownSizeFactorSuits", TownSize<1>},
    {"GetExigenceTownSizeFactorBobos", TownSize<2>},
    {"GetExigenceTownSizeFactorAllAm", TownSize<3>},
    {"GetExigenceTownSizeFactorFringe", TownSize<4>},
    {"GetExigenceTownSizeFactorLowLife", TownSize<5>},
    {"GetImmigRateSuits", StartedRate<0>},
    {"GetImmigRatePreppy", StartedRate<1>},
    {"GetImmigRateBobos", StartedRate<5>},
    {"GetImmigRatePoor", Demography<&simDemography::ImmigRatePoor>},
    {"GetImmigRateIncoloreWorker", Demography<&simDemography::ImmigRateIncoloreWorker>},
    {"GetImmigRateIncoloreHouse", Demography<&simDemography::ImmigRateIncoloreHouse>},
    {"GetCityGrowRate", Demography<&simDemography::CurrentGrowthRate>},
    {"GetSecondaryEffectsFactor", SecondaryEffectsFactor},
    {"GetRoadTypeBonus", RoadTypeBonus},
    {"GetDistrictInfluentForceHere", InfluentForce},
    {"Citoyen_GetCultureSatisfaction", CitizenCultureSatisfaction},
    {"GetCultureSatisfaction_Activity", ActivitySatisfaction},
    {"GetCitoyen_TimeToActivity", TimeToActivity},
};

// The need comes from the native and the first script argument goes through unchanged, so the
// demand natives differ in the need alone.
void Demand(qscStackEntry* P, int32_t need)
{
    genSetResultF32(P, simCultureFormulaLink::ComputeDemand(genArgInt(P, -2), need));
}

} // namespace

// Gives 0 up to and including the threshold, then a straight line from low, just above it, to high
// at 100. With a threshold of 20, low 10 and high 50, a value of 60 gives t = 0.5 and the result
// 30. The step from 0 to low at the threshold is part of the curve.
float genSatisfactionCurve(float value, float threshold, float low, float high)
{
    if (value <= threshold)
        return 0.0f;
    // Written as a negation so that a NaN threshold is caught too. A threshold of 100 would make
    // the division below one by zero, and a larger one would turn the line round.
    if (!(threshold < 100.0f))
    {
        // One flag for all calls: formulas can run very often, so the warning is given once per
        // run, with the first threshold that caused it.
        static bool s_Told = false;
        if (!s_Told)
            qkREPORT(qkERR_WARNING,
                     "Compute_Satis: a threshold of %g leaves the satisfaction curve no width; 0 is "
                     "used",
                     double(threshold));
        s_Told = true;
        return 0.0f;
    }
    const float t = (value - threshold) / (100.0f - threshold);
    return (1.0f - t) * low + t * high;
}

float genComputeSatisfaction(int32_t relation, float value)
{
    const simDemography* demography = simDemography::Get();
    if (demography == nullptr)
        return 0.0f;
    // The demography's rows: strong enemy, weak enemy, same, rich friend, poor friend.
    int32_t row = 3;
    // The rows do not follow the relation's order: 1 reads row 4, the poor friend, while 2 and any
    // unlisted relation keep row 3, the rich friend.
    switch (relation)
    {
    case -2:
        row = 0;
        break;
    case -1:
        row = 1;
        break;
    case 0:
        row = 2;
        break;
    case 1:
        row = 4;
        break;
    default:
        break;
    }
    // The row's three terms are the threshold, the low and the high impact, in the order
    // genSatisfactionCurve takes them; the Conflict natives show scripts the same numbers.
    const float* terms = demography->m_Conflict[row];
    return genSatisfactionCurve(value, terms[0], terms[1], terms[2]);
}

// A comparison with NaN is false, so the first argument is then returned: (5, NaN) gives 5, but
// (NaN, 5) gives NaN. genMinNative behaves alike.
void genMaxNative(qscStackEntry* P)
{
    const float a = genArgFloat(P, -2);
    const float b = genArgFloat(P, -3);
    genSetResultF32(P, a < b ? b : a);
}

void genMinNative(qscStackEntry* P)
{
    const float a = genArgFloat(P, -2);
    const float b = genArgFloat(P, -3);
    genSetResultF32(P, b < a ? b : a);
}

// The f32 exponential overflows to infinity for arguments above about 88.7.
void genExpNative(qscStackEntry* P)
{
    genSetResultF32(P, std::exp(genArgFloat(P, -2)));
}

// The result is the relation code genComputeSatisfaction switches on, so a script can pass it on
// to genComputeSatisNative as the first argument.
void genCompareCultureNative(qscStackEntry* P)
{
    genSetResultS32(P, simGetCultureRelation(genArgInt(P, -2), genArgInt(P, -3)));
}

// The relation is read as a whole number and the value as an f32; swapping the two would select a
// wrong row of the demography.
void genComputeSatisNative(qscStackEntry* P)
{
    genSetResultF32(P, genComputeSatisfaction(genArgInt(P, -2), genArgFloat(P, -3)));
}

void genComputeTownSizeDemandNative(qscStackEntry* P)
{
    genSetResultF32(P, simCultureFormulaLink::ComputeTownSizeDemand(genArgInt(P, -2)));
}

void genComputeDemandJobNative(qscStackEntry* P)
{
    Demand(P, simNEED_JOB);
}

void genComputeDemandProcurementNative(qscStackEntry* P)
{
    Demand(P, simNEED_PROCUREMENT);
}

void genComputeDemandHealthNative(qscStackEntry* P)
{
    Demand(P, simNEED_HEALTH);
}

void genComputeDemandSafetyNative(qscStackEntry* P)
{
    Demand(P, simNEED_SAFETY);
}

void genComputeDemandEducationNative(qscStackEntry* P)
{
    Demand(P, simNEED_EDUCATION);
}

void genComputeDemandEntertainmentNative(qscStackEntry* P)
{
    Demand(P, simNEED_ENTERTAINMENT);
}

void genComputeDemandLandNative(qscStackEntry* P)
{
    Demand(P, simNEED_LAND);
}

// Reads the same city count as genGetPopulationNative, so the two answers agree.
void genGetGlobalCitoyensCountNative(qscStackEntry* P)
{
    const simCity* city = simCity::Get();
    genSetResultS32(P, city != nullptr ? city->GetCitizenCount() : 0);
}

// Null tells the caller that the name is not in the table. The search is linear and the first
// match wins, so a repeated name would hide the later row.
qscNativeFunction genFindFormulaParameterNative(const char* name)
{
    for (const auto& row : s_Parameters)
        if (std::strcmp(row.m_Name, name) == 0)
            return row.m_Native;
    return nullptr;
}

void genGetCultureTargetNative(qscStackEntry* P)
{
    const int32_t culture = genArgInt(P, -2);
    // The targets' layers are 7 (Suits) to 12 (Bobos); a culture outside 0 to 4 reads the Bobos layer.
    genSetResultF32(P, LayerAtQueryCell(culture >= 0 && culture <= 4 ? 7 + culture : 12) * 100.0f);
}

void genGetPowerPurchaseNative(qscStackEntry* P)
{
    genSetResultF32(P, simGetBuildingWeight(genArgInt(P, -2)));
}

void genGetImmigrationMaxByCultureNative(qscStackEntry* P)
{
    const simCultureManager* cultures = simCultureManager::Get();
    // A missing manager and a culture without a record both end as a rate of 0, which a script
    // cannot tell from a real 0.
    const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(genArgInt(P, -2)) : nullptr;
    genSetResultF32(P, info != nullptr ? info->immigrationRateMax : 0.0f);
}

void genGetStandingSizeEffectNative(qscStackEntry* P)
{
    // Takes no argument: the building is the script's current entity, so that must be set before
    // the formula runs. A null at any step of the chain, from entity to prototype to transmitter,
    // ends in 0.
    const entBase* building = genScriptCurrentEntity::Get();
    const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
    const simTransmitter* transmitter = prototype != nullptr ? prototype->m_Transmitter : nullptr;
    genSetResultF32(P, transmitter != nullptr ? transmitter->m_StandingSizeEffect : 0.0f);
}

void genGetCitoyenCultureIDNative(qscStackEntry* P)
{
    genSetResultS32(P, simGetCultureFormulaHooks().m_GetCitizenCulture());
}

void genLinkCitoyenHouseNative(qscStackEntry* P)
{
    // Called for its effect on the evaluated citizen; the 0 merely fills the result slot.
    simGetCultureFormulaHooks().m_LinkCitizenHouse();
    genSetResultS32(P, 0);
}

float genComputeRelationTerm(int32_t culture)
{
    // One copy supplies both the culture and the force, so the two belong to the same district.
    const simQueryDistrict district = QueryDistrict();
    // A negative culture means that no culture is influent there. It must leave before
    // simGetCultureRelation, which would otherwise be asked about a culture that does not exist.
    if (district.m_InfluentCulture < 0)
        return 0.0f;
    return genComputeSatisfaction(simGetCultureRelation(culture, district.m_InfluentCulture), district.m_InfluentForce);
}

// The number is passed on unfiltered, so a script gets a negative one where genComputeRelationTerm
// would find no influent culture.
void genGetDistrictInfluentCultureHereNative(qscStackEntry* P)
{
    genSetResultS32(P, QueryDistrict().m_InfluentCulture);
}

void genGetCultureAttractivityNative(qscStackEntry* P)
{
    const int32_t culture = genArgInt(P, -2);
    const int32_t parameter = genArgInt(P, -3);
    const simMapManagerModule* maps = simMapManagerModule::Get();
    // The position is the map module's query cell; the script chooses only the culture and the
    // parameter.
    genSetResultF32(
        P, maps != nullptr ? maps->GetAttractiveness(maps->GetQueryX(), maps->GetQueryY(), culture, parameter) : 0.0f);
}

// The fallback is 1, which leaves a product unchanged, both when the key is absent and when there
// are no parameters at all.
float genGetSatisfactionCapFactor()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr ? parameters->GetFloat("SIM/SatisfactionCapFactor", 1.0f) : 1.0f;
}

// Replaces whatever the two hooks held; genClearFormulaHooks is its counterpart.
void genFillFormulaHooks()
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    hooks.m_GetRelationTerm = RelationTerm;
    hooks.m_GetCapFactor = genGetSatisfactionCapFactor;
}

void genClearFormulaHooks()
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // Each hook is cleared only while it still holds the function installed by
    // genFillFormulaHooks, so one that was replaced since then stays in place.
    if (hooks.m_GetRelationTerm.Get() == RelationTerm)
        hooks.m_GetRelationTerm = nullptr;
    if (hooks.m_GetCapFactor.Get() == genGetSatisfactionCapFactor)
        hooks.m_GetCapFactor = nullptr;
}
