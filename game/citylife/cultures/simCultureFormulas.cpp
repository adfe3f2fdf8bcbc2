// simCultureFormulas: the native set of the culture formulas: need satisfactions, attractiveness and the named
// entry points of the formula script.
#include "simCultureFormulas.h"

#include "qkRandom.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCultureFormulaHooks.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// Shared by all formulas: each evaluation overwrites the terms of the one before. Clamp takes its
// bounds from here, so InitCultures has to have run before a need is computed; the single-need
// functions do not call it themselves.
simCultureFormulaState s_State;

// What a memo scope keeps of a query point: the supplies of the six residence needs, which no culture changes,
// and per culture the residence term with what it leaves in the shared variables; the state they were read in
// is kept beside them.
struct PointTerms
{
    // Guards m_Supplies, as the bits of m_Known guard the rows of the arrays by culture; none of
    // them means anything before its mark is set.
    bool m_HasSupplies = false;
    // Culture 5 has the bit 1 << 5 = 32, so the six cultures fit in the byte.
    uint8_t m_Known = 0; // a bit per culture
    // The six places follow the order of s_Needs in ComputeResidenceSatisfaction, not the need
    // numbers.
    float m_Supplies[6];
    float m_Needs[6][6];
    float m_DemandTerm[6];
    float m_Result[6];
};
// Holds the bits of the two floats, so points match when they are bitwise the same. Nearby points
// are never merged, and a coordinate that is not a number still equals itself.
struct PointKey
{
    uint32_t m_X;
    uint32_t m_Y;
    bool operator==(const PointKey& other) const { return m_X == other.m_X && m_Y == other.m_Y; }
};
struct PointKeyHash
{
    size_t operator()(const PointKey& key) const
    {
        // X fills the upper half and Y the lower, so swapped coordinates give different 64-bit
        // values before the multiplication by an odd constant spreads them.
        return size_t(((uint64_t(key.m_X) << 32) | key.m_Y) * 0x9e3779b97f4a7c15ull);
    }
};
// The fields beside the map are the state its entries were computed in; MemoPoint compares them at
// each use and drops the entries when one differs.
struct ResidenceMemo
{
    // The number of living scopes; at 0 nothing is kept.
    int32_t m_Depth = 0;
    uint64_t m_Writes = 0;
    size_t m_Citizens = 0;
    uint32_t m_LayerFactor = 0;
    uint64_t m_Bounds = 0;
    std::unordered_map<PointKey, PointTerms, PointKeyHash> m_Points;
};
ResidenceMemo s_Memo;

// Copies the bytes, since reading a float through an integer pointer is undefined. Comparing bits
// also lets a factor that is not a number match itself, which a float comparison would refuse.
uint32_t BitsOf(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The layer a need reads at the query cell, -1 for the needs of other terms.
int32_t LayerOfNeed(int32_t need)
{
    // Land and job give -1 because simGetNeedSupply handles both before it asks for a layer.
    switch (need)
    {
    case simNEED_PROCUREMENT:
        return 6;
    case simNEED_HEALTH:
        return 5;
    case simNEED_SAFETY:
        return 1;
    case simNEED_EDUCATION:
        return 3;
    case simNEED_ENTERTAINMENT:
        return 4;
    default:
        return -1;
    }
}

float LayerAtQueryCell(int32_t layer)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    return maps != nullptr ? maps->GetValueAtQueryCell(layer) : 0.0f;
}

// Within the floor and the maximum; not a number counts as the floor.
float Clamp(float value)
{
    // Tested first because std::max and std::min, with the value as first argument, would hand a
    // not-a-number through.
    if (std::isnan(value))
        return s_State.m_Floor;
    return std::min(std::max(value, s_State.m_Floor), s_State.m_Maximum);
}

// Steps 3 to 5 of an attractiveness from its satisfaction s, with the floor given.
float Finish(int32_t culture, float s, float floor)
{
    // With s = 40, r = 15 and a cap factor of 1, the total 55 is cut to 40; a factor of 1.5 allows
    // 60, so 55 stays. A good relation can thus lift the result no further than the cap factor
    // times s.
    const float r = simGetCultureFormulaHooks().m_GetRelationTerm(culture);
    s_State.m_Relation = r;
    const float sum = r + s;
    const float total = std::isnan(sum) ? floor : std::min(std::max(sum, floor), s_State.m_Maximum);
    s_State.m_Result = std::min(total, simGetCultureFormulaHooks().m_GetCapFactor() * s);
    return s_State.m_Result;
}

float CultureAttractiveness(int32_t index)
{
    // Must come first: it fills the table of culture numbers that the next line reads.
    InitCultures();
    return ComputeAttractiveness(s_State.m_Cultures[index]);
}

// Gives the culture with the greatest product of attractiveness and building weight, or -1 when no
// product exceeds 0. Without a generator the lowest culture number wins a tie. With one, each
// later equal culture replaces the holder on an even draw, so of three equal ones the last is
// favoured: 1/4, 1/4 and 1/2 for even odds. A number is drawn on ties alone. Afterwards the shared
// state holds the terms of culture 5, not those of the winner.
int32_t PreferredCulture(qkRandom* random)
{
    float best = 0.0f;
    int32_t result = -1;
    for (int32_t c = 0; c < 6; ++c)
    {
        const float product = ComputeAttractiveness(c) * simGetBuildingWeight(c);
        if (product > best)
        {
            best = product;
            result = c;
        }
        else if (random != nullptr && result >= 0 && product == best && random->Next() % 2 == 0)
            result = c;
    }
    return result;
}

qkRandom* CityRandom()
{
    simCity* city = simCity::Get();
    // Null without a city, which makes PreferredCulture settle ties by the lowest number.
    return city != nullptr ? &city->GetRandom() : nullptr;
}

} // namespace

// A reference to the live state, not a snapshot: copy the terms that must survive the next
// evaluation.
simCultureFormulaState& simGetCultureFormulaState()
{
    return s_State;
}

// The culture matters for the job need alone. ComputeResidenceSatisfaction relies on this when it
// reads the supplies once and uses them for all cultures; a residence supply that depended on the
// culture would break that.
float simGetNeedSupply(int32_t culture, int32_t need)
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    if (need == simNEED_JOB)
        return hooks.m_GetJobAvailability(culture);
    // The factor scales the layer and not the two other terms: 5 + 3 + 20 * 1.5 = 38.
    if (need == simNEED_LAND)
        return hooks.m_GetBuildingLandValue() + hooks.m_GetCellTableValue() +
               LayerAtQueryCell(0) * hooks.m_GetLayerFactor();
    const int32_t layer = LayerOfNeed(need);
    return layer >= 0 ? LayerAtQueryCell(layer) * hooks.m_GetLayerFactor() : 0.0f;
}

float ComputeNeedMargin(int32_t culture, int32_t need)
{
    // What the culture leaves undemanded of 100: a demand of 30 gives 70, and the -1 of an unknown
    // culture gives 101.
    return 100.0f - simGetCultureFormulaHooks().m_GetDemand(culture, need);
}

float ComputeNeedSatisfaction(int32_t culture, int32_t need)
{
    const float supply = simGetNeedSupply(culture, need);
    const float margin = ComputeNeedMargin(culture, need);
    s_State.m_DemandTerm = margin;
    // A supply below 1 counts as none. With a demand of 80 the margin is 20: a supply of 0.9 gives
    // 20, one of 45 gives 65, and one of 95 gives 115, cut to the maximum of 100.
    return Clamp((supply < 1.0f ? 0.0f : supply) + margin);
}

namespace {

// The memo's terms of the query point, or none while no scope lives or when the terms read something that it
// does not watch; a change of what it watches forgets what it kept.
PointTerms* MemoPoint()
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // The two land hooks may answer differently without any watched value changing, so the memo
    // stands aside once either is filled.
    if (s_Memo.m_Depth == 0 || maps == nullptr || hooks.m_GetBuildingLandValue.IsFilled() ||
        hooks.m_GetCellTableValue.IsFilled())
        return nullptr;
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    // Stands for the town-size part of the demands. The parameters' demand tables are not
    // compared, so they must stay unchanged while a scope lives.
    const size_t count = citizens != nullptr ? citizens->GetCitizenList().size() : 0;
    const uint32_t factor = BitsOf(hooks.m_GetLayerFactor());
    const uint64_t writes = simRawSimulationMap::GetWriteCount();
    // Both bounds enter the clamped results, so they are packed into one number and compared too.
    const uint64_t bounds = (uint64_t(BitsOf(s_State.m_Floor)) << 32) | BitsOf(s_State.m_Maximum);
    if (writes != s_Memo.m_Writes || count != s_Memo.m_Citizens || factor != s_Memo.m_LayerFactor ||
        bounds != s_Memo.m_Bounds)
    {
        s_Memo.m_Points.clear();
        s_Memo.m_Writes = writes;
        s_Memo.m_Citizens = count;
        s_Memo.m_LayerFactor = factor;
        s_Memo.m_Bounds = bounds;
    }
    // A first visit creates an entry with no marks set. The pointer holds until the map is
    // cleared; adding other points does not move it.
    return &s_Memo.m_Points[PointKey{BitsOf(maps->GetQueryX()), BitsOf(maps->GetQueryY())}];
}

} // namespace

// Scopes may nest; the inner ones share the entries of the outermost.
simResidenceMemoScope::simResidenceMemoScope()
{
    ++s_Memo.m_Depth;
}

simResidenceMemoScope::~simResidenceMemoScope()
{
    // Emptied with the last scope, so the next one starts without results from before it.
    if (--s_Memo.m_Depth == 0)
        s_Memo.m_Points.clear();
}

// The worst of the six residence needs decides: five needs at 80 and one at 20 give 20. Within a
// memo scope a repeated query for the same point and culture returns the kept result.
float ComputeResidenceSatisfaction(int32_t culture)
{
    // The positions are those of m_ResidenceNeeds, and ComputeTouristResidenceTerm writes places
    // 1, 4 and 5 by number, so a reordering must reach it too.
    static const int32_t s_Needs[6] = {simNEED_HEALTH,      simNEED_SAFETY, simNEED_EDUCATION,
                                       simNEED_PROCUREMENT, simNEED_LAND,   simNEED_ENTERTAINMENT};
    PointTerms* kept = MemoPoint();
    // A culture outside 0 to 5 may still use the kept supplies, but it has no row, so its result
    // is not stored.
    const bool slot = kept != nullptr && culture >= 0 && culture < 6;
    const uint8_t bit = slot ? uint8_t(1u << culture) : uint8_t(0);
    if (slot && (kept->m_Known & bit) != 0)
    {
        // A hit also restores the shared variables, so their readers see the same as after a full
        // computation.
        std::copy(kept->m_Needs[culture], kept->m_Needs[culture] + 6, s_State.m_ResidenceNeeds);
        s_State.m_DemandTerm = kept->m_DemandTerm[culture];
        return kept->m_Result[culture];
    }
    float least = 0.0f;
    for (int32_t i = 0; i < 6; ++i)
    {
        float s = 0.0f;
        if (kept != nullptr)
        {
            // ComputeNeedSatisfaction with the supply read once for every culture.
            if (!kept->m_HasSupplies)
                for (int32_t k = 0; k < 6; ++k)
                    kept->m_Supplies[k] = simGetNeedSupply(culture, s_Needs[k]);
            kept->m_HasSupplies = true;
            // This repeats the arithmetic of ComputeNeedSatisfaction, the cut below 1 included;
            // the two must change together or results would differ inside and outside a scope.
            const float supply = kept->m_Supplies[i];
            const float margin = ComputeNeedMargin(culture, s_Needs[i]);
            s_State.m_DemandTerm = margin;
            s = Clamp((supply < 1.0f ? 0.0f : supply) + margin);
        }
        else
            s = ComputeNeedSatisfaction(culture, s_Needs[i]);
        s_State.m_ResidenceNeeds[i] = s;
        // The first need sets the value, since the initial 0 would otherwise win against any
        // positive satisfaction.
        least = i == 0 ? s : std::min(least, s);
    }
    const float result = Clamp(least);
    if (slot)
    {
        std::copy(s_State.m_ResidenceNeeds, s_State.m_ResidenceNeeds + 6, kept->m_Needs[culture]);
        // The margin of entertainment, the last need of the loop.
        kept->m_DemandTerm[culture] = s_State.m_DemandTerm;
        kept->m_Result[culture] = result;
        kept->m_Known |= bit;
    }
    return result;
}

float ComputeWorkSatisfaction(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_JOB);
}

int32_t GetWorstNeed(int32_t culture)
{
    // Above the maximum of 100 that InitCultures sets, so the first need replaces it at once.
    float bound = 200.0f;
    int32_t worst = simNEED_PROCUREMENT;
    for (int32_t need = simNEED_PROCUREMENT; need <= simNEED_LAND; ++need)
    {
        const float s = ComputeNeedSatisfaction(culture, need);
        // Strict, so the lower need number wins a tie: with procurement 40, health 25 and safety
        // 25 the answer is health.
        if (s < bound)
        {
            bound = s;
            worst = need;
        }
    }
    // Tested apart because the job need lies between land and entertainment and is left out of the
    // choice.
    if (ComputeNeedSatisfaction(culture, simNEED_ENTERTAINMENT) < bound)
        worst = simNEED_ENTERTAINMENT;
    return worst;
}

// The weaker of home and work counts: a residence of 60 and work of 35 give s = 35 before relation
// and cap. Work is computed second, so m_DemandTerm ends as the margin of the job need.
float ComputeAttractiveness(int32_t culture)
{
    InitCultures();
    const float residence = ComputeResidenceSatisfaction(culture);
    const float work = ComputeWorkSatisfaction(culture);
    s_State.m_Work = work;
    const float s = std::min(residence, work);
    s_State.m_Minimum = s;
    return Finish(culture, s, s_State.m_Floor);
}

// Three needs count for tourists. The places of health, education and procurement in
// m_ResidenceNeeds keep what an earlier evaluation left.
float ComputeTouristResidenceTerm(int32_t culture)
{
    const float safety = LinkInterface_ResidenceSafety(culture);
    const float environment = LinkInterface_ResidenceEnvironment(culture);
    const float leisure = LinkInterface_Leisure(culture);
    // The three terms in the shared variables of the safety, land and entertainment needs.
    s_State.m_ResidenceNeeds[1] = safety;
    s_State.m_ResidenceNeeds[4] = environment;
    s_State.m_ResidenceNeeds[5] = leisure;
    return Clamp(std::min(std::min(safety, environment), leisure));
}

float ComputeTouristSatisfaction(int32_t culture)
{
    InitCultures();
    const float m = ComputeTouristResidenceTerm(culture);
    s_State.m_Minimum = m;
    const float s = Clamp(simGetCultureFormulaHooks().m_GetCellTableValue() + m);
    // The cap is taken from m, before the cell table value is added: m = 50, a table value of 30
    // and a factor of 1.2 give s = 80 and a cap of 60, so the result is 60. The relation term
    // plays no part here.
    const float cap = simGetCultureFormulaHooks().m_GetCapFactor() * m;
    s_State.m_Result = s > cap ? cap : s;
    return s_State.m_Result;
}

float ComputeHotelCultureAttraction(int32_t culture)
{
    return ComputeTouristSatisfaction(culture);
}

// Sets the bounds and the two number tables but leaves the terms of the last evaluation. It
// returns a float so that it fits the table of named formulas; the value carries nothing.
float InitCultures()
{
    s_State.m_Floor = 0.0f;
    s_State.m_Maximum = 100.0f;
    s_State.m_LowFloor = -100.0f;
    for (int32_t c = 0; c < 6; ++c)
        s_State.m_Cultures[c] = c;
    for (int32_t a = 0; a < 4; ++a)
        s_State.m_Activities[a] = a;
    return 0.0f;
}

float ComputeRateImmigrationByCulture(int32_t culture)
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // The same three cultures as in simCultureFormulaLink::GetCultureImmigration, which answers
    // false for the others; a culture added to one must be added to both. A rate that has not
    // started counts as 0.
    if (culture == 0 || culture == 1 || culture == 5)
    {
        float rate = 0.0f;
        return hooks.m_GetCultureImmigration(culture, rate) ? rate : 0.0f;
    }
    return hooks.m_GetImmigrationRate();
}

float ComputeRateImmigrationIncoloreWorker()
{
    return simGetCultureFormulaHooks().m_GetWorkerImmigrationRate();
}

float ComputeRateImmigrationIncoloreHouse()
{
    return simGetCultureFormulaHooks().m_GetHouseholdImmigrationRate();
}

float ComputeActivitySatisfaction()
{
    // The citizen and the activity come from the state behind the hook, so both must be set
    // beforehand.
    return simGetCultureFormulaHooks().m_GetActivitySatisfaction();
}

float LinkInterface_ResidenceProcurement(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_PROCUREMENT);
}

float LinkInterface_ResidenceEducation(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_EDUCATION);
}

float LinkInterface_ResidenceEnvironment(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_LAND);
}

float LinkInterface_ResidenceHealth(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_HEALTH);
}

float LinkInterface_ResidenceSafety(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_SAFETY);
}

float LinkInterface_Work(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_JOB);
}

float LinkInterface_Leisure(int32_t culture)
{
    return ComputeNeedSatisfaction(culture, simNEED_ENTERTAINMENT);
}

float LinkInterface_MoyenRelation(int32_t culture)
{
    // Handed on as it comes, neither clamped nor stored in m_Relation.
    return simGetCultureFormulaHooks().m_GetRelationTerm(culture);
}

float LinkInterface_MoyenWorkLeisure(int32_t culture)
{
    // The work satisfaction alone; leisure does not enter, whatever the name suggests.
    return ComputeWorkSatisfaction(culture);
}

float LinkInterface_AttractiviteCulture(int32_t culture)
{
    // The cap in Finish is applied after the floor, so the value is brought within the bounds once
    // more.
    return Clamp(ComputeAttractiveness(culture));
}

float ComputeCulture_Suits()
{
    return CultureAttractiveness(0);
}

float ComputeCulture_Preppy()
{
    return CultureAttractiveness(1);
}

float ComputeCulture_AllAm()
{
    return CultureAttractiveness(2);
}

float ComputeCulture_LowLife()
{
    return CultureAttractiveness(3);
}

float ComputeCulture_Fringe()
{
    return CultureAttractiveness(4);
}

float ComputeCulture_Bobos()
{
    return CultureAttractiveness(5);
}

float ComputeCitoyenSatisfaction()
{
    InitCultures();
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    const int32_t culture = hooks.m_GetCitizenCulture();
    // Has to precede the residence term, which reads the layers at the query point that this call
    // moves to the citizen's home.
    hooks.m_LinkCitizenHouse();
    // Takes the value of the citizen's own job instead of the best job in reach: 45 with a demand
    // of 70 gives 45 + 30 = 75. Neither the cut below 1 nor the clamp applies, but the minimum
    // below keeps s from exceeding the residence term.
    const float work = hooks.m_GetCitizenWorkValue() + ComputeNeedMargin(culture, simNEED_JOB);
    s_State.m_Work = work;
    const float s = std::min(ComputeResidenceSatisfaction(culture), work);
    s_State.m_Minimum = s;
    return Finish(culture, s, s_State.m_Floor);
}

float Link_Interface_Get_Sniffer_Info(int32_t culture)
{
    InitCultures();
    const float residence = ComputeResidenceSatisfaction(culture);
    const float work = ComputeWorkSatisfaction(culture);
    s_State.m_Work = work;
    const float s = Clamp(std::min(residence, work));
    s_State.m_Minimum = s;
    // The low floor lets a bad relation show as a negative number: s = 40 and r = -60 give -20
    // here, where ComputeAttractiveness would give 0.
    return Finish(culture, s, s_State.m_LowFloor);
}

float GetPreferedCultureForNewBuilding()
{
    // The culture number as a float, -1 when no culture qualifies.
    return float(PreferredCulture(nullptr));
}

float GetPreferedCultureForNewBuilding_RandomBetweenMax()
{
    // Ties draw from the city's own generator and so advance its sequence.
    return float(PreferredCulture(CityRandom()));
}

int32_t simGetPreferredCultureDrawnFrom(qkRandom& random)
{
    // Draws from the caller's generator, leaving the city's sequence alone.
    return PreferredCulture(&random);
}

float simGetBuildingWeight(int32_t culture)
{
    const simCultureManager* cultures = simCultureManager::Get();
    const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(culture) : nullptr;
    // Without a manager or an entry for the culture the weight is 1, so PreferredCulture compares
    // the bare attractiveness.
    return info != nullptr ? info->powerPurchase : 1.0f;
}
