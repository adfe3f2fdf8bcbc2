// simCultureFormulas: the native set of the culture formulas: need satisfactions, attractiveness and the named
// entry points of the formula script.
#pragma once

#include <cstdint>

class qkRandom;

// The needs, as the street scenes number them.
enum simNeed : int32_t
{
    simNEED_PROCUREMENT,
    simNEED_HEALTH,
    simNEED_SAFETY,
    simNEED_EDUCATION,
    simNEED_LAND,
    simNEED_JOB,
    simNEED_ENTERTAINMENT,
    simNEED_COUNT,
};

// The formula constants (InitCultures) and the shared variables that the last evaluation leaves for the culture
// debug display. One evaluation at a time, on the main thread.
struct simCultureFormulaState
{
    float m_Floor = 0.0f;
    float m_Maximum = 100.0f;
    float m_LowFloor = -100.0f;
    int32_t m_Cultures[6] = {0, 1, 2, 3, 4, 5};
    int32_t m_Activities[4] = {0, 1, 2, 3};
    // The last demand term (100 - demand), the six residence needs, the work satisfaction, their minimum,
    // the relation term and the capped result.
    float m_DemandTerm = 0.0f;
    float m_ResidenceNeeds[6] = {};
    float m_Work = 0.0f;
    float m_Minimum = 0.0f;
    float m_Relation = 0.0f;
    float m_Result = 0.0f;
};
simCultureFormulaState& simGetCultureFormulaState();

// The supply of a need at the query cell: the layer of the need times the city's layer factor (procurement 6,
// health 5, safety 1, education 3, entertainment 4), the three land terms, or the job availability.
float simGetNeedSupply(int32_t culture, int32_t need);
// The satisfaction of a culture for a need: clamp((supply below 1 counts 0) + 100 - demand), the margin kept.
float ComputeNeedSatisfaction(int32_t culture, int32_t need);
// 100 - demand.
float ComputeNeedMargin(int32_t culture, int32_t need);
// The least of the needs 1, 2, 3, 0, 4 and 6 (job left out), each kept, clamped.
float ComputeResidenceSatisfaction(int32_t culture);

// While a scope lives, the supplies of the residence needs at a query point are read once for every culture, and
// the residence satisfaction of a culture there is worked out once and then given again, with the needs and the
// demand term it leaves in the shared variables, for as long as no map
// changed, the town has the same number of citizens and the layer factor is the same; with a land value or a
// cell table term filled in, it is always worked out. The scope's owner answers for the rest that the terms
// read: the parameters' demand tables and the demography stay as they are while it lives (the housing moves
// open one for their turns, which change neither). Scopes nest; the last one closed forgets the terms.
class simResidenceMemoScope
{
public:
    simResidenceMemoScope();
    ~simResidenceMemoScope();
    simResidenceMemoScope(const simResidenceMemoScope&) = delete;
    simResidenceMemoScope& operator=(const simResidenceMemoScope&) = delete;
};
float ComputeWorkSatisfaction(int32_t culture);
// The need of the smallest satisfaction among 0 to 4 (the lower on ties), or 6 when entertainment is smaller
// still; never the job.
int32_t GetWorstNeed(int32_t culture);
// min(clamp(relation + s), cap factor x s) with s the smaller of the residence and work satisfactions.
float ComputeAttractiveness(int32_t culture);
// The least of the residence safety, environment (land) and leisure satisfactions, clamped; the three are left in
// the shared variables of their needs.
float ComputeTouristResidenceTerm(int32_t culture);
// The tourist satisfaction, the percentage of a hotel's rooms of the culture that its tourists fill:
// min(clamp(map table value + m), cap factor x m) with m the residence term, also left as the shared minimum.
// ComputeHotelCultureAttraction, the tourist module's name for it, is the same function.
float ComputeTouristSatisfaction(int32_t culture);
float ComputeHotelCultureAttraction(int32_t culture);

// The named entry points of the formula script, each returning a float.
float InitCultures();
float ComputeRateImmigrationByCulture(int32_t culture);
float ComputeRateImmigrationIncoloreWorker();
float ComputeRateImmigrationIncoloreHouse();
float ComputeActivitySatisfaction();
float LinkInterface_ResidenceProcurement(int32_t culture);
float LinkInterface_ResidenceEducation(int32_t culture);
float LinkInterface_ResidenceEnvironment(int32_t culture);
float LinkInterface_ResidenceHealth(int32_t culture);
float LinkInterface_ResidenceSafety(int32_t culture);
float LinkInterface_Work(int32_t culture);
float LinkInterface_Leisure(int32_t culture);
float LinkInterface_MoyenRelation(int32_t culture);
float LinkInterface_MoyenWorkLeisure(int32_t culture);
float LinkInterface_AttractiviteCulture(int32_t culture);
float ComputeCulture_Suits();
float ComputeCulture_Preppy();
float ComputeCulture_AllAm();
float ComputeCulture_LowLife();
float ComputeCulture_Fringe();
float ComputeCulture_Bobos();
float ComputeCitoyenSatisfaction();
float Link_Interface_Get_Sniffer_Info(int32_t culture);
// The culture of the largest attractiveness x weight for new buildings (-1 when none is above 0); the random
// variant lets a later culture of an equal product take the place with probability one half, drawn from the
// simulation's stream.
float GetPreferedCultureForNewBuilding();
float GetPreferedCultureForNewBuilding_RandomBetweenMax();
// The same choice with its ties drawn from the stream given (the displays draw from the cosmetic one, so that
// showing a view changes no simulation state).
int32_t simGetPreferredCultureDrawnFrom(qkRandom& random);
// The weight of a culture for new buildings (its purchasing power in the culture manager; 1 without one).
float simGetBuildingWeight(int32_t culture);
