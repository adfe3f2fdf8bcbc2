// simCultureFormulaLink: what the simulation gives the native culture formulas: demands, layer factor, jobs and
// immigration rates.
#include "simCultureFormulaLink.h"

#include "cSimParameters.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simDemography.h"
#include "simMapManagerModule.h"

#include <cmath>

namespace {

// Borrowed, not owned: the functions below dereference it whenever it is not null, so it has to be
// set back to null before the citizen is destroyed.
simCitoyen* s_Current = nullptr;
// Either -1 or a valid place slot; SetCurrentActivity turns other values into -1.
int32_t s_Activity = -1;

int32_t CitizenCulture()
{
    // The -1 reaches ComputeDemand as a culture outside the tables, which answers -1 for it.
    return s_Current != nullptr ? s_Current->GetCulture() : -1;
}

// The value of the current citizen's job, 0 without one.
float CitizenWorkValue()
{
    // HasJob is asked first, so the job slot's value is read just for a citizen that has a job.
    return s_Current != nullptr && s_Current->HasJob() ? s_Current->GetPlaceValue(simSLOT_JOB) : 0.0f;
}

// "LinkCitoyenHouse": the current citizen's home becomes the subject of the formulas; nothing without one.
void LinkCitizenHouse()
{
    // Moves the subject that the query-cell readings refer to, so it has to run before the
    // residence needs of the citizen are computed.
    if (s_Current != nullptr && s_Current->GetHome() != nullptr)
        simGetCitizenHooks().m_SetAsCurrentSubject(s_Current->GetHome());
}

// The kind of the parameters' demand tables (Job, Procurement, Health, Safety, Education, Entertainment, Land)
// of a need of the formulas.
int32_t KindOfNeed(int32_t need)
{
    // Indexed by the need number, giving the row of the parameters' tables: need 4 (land) gives
    // kind 6, need 5 (job) gives kind 0.
    static const int32_t s_Kinds[simNEED_COUNT] = {1, 2, 3, 4, 6, 0, 5};
    return need >= 0 && need < simNEED_COUNT ? s_Kinds[need] : -1;
}

// The demography's town-size factors are kept in the order Preppy, Suits, Bobos, AllAm, Fringe, LowLife.
int32_t TownSizeSlot(int32_t culture)
{
    // Indexed by the culture number: LowLife, culture 3, gives slot 5, and Bobos, culture 5, gives
    // slot 2. Using the culture itself as the index would read another culture's factor.
    static const int32_t s_Slots[6] = {1, 0, 3, 5, 4, 2};
    return culture >= 0 && culture < 6 ? s_Slots[culture] : -1;
}

// Read anew at each call, so a changed parameter takes effect at once. Without parameters, or when
// the factor is infinite or not a number, the layers count unscaled.
float LayerFactor()
{
    const cSimParameters* parameters = cSimParameters::Get();
    return parameters != nullptr && std::isfinite(parameters->m_CoefLayer) ? parameters->m_CoefLayer : 1.0f;
}

} // namespace

float simCultureFormulaLink::GetJobAvailability(int32_t culture)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps == nullptr)
        return 0.0f;
    // The call wants a place to report a building; the value is not used here.
    uint32_t building = 0;
    return ComputeAttractivityAtDoor(maps->GetSubjectRoadSegment(), maps->GetQueryX(), maps->GetQueryY(), culture, 3,
                                     building);
}

namespace {

// Takes the field as a pointer to member, so the three rates below share one null test. Each still
// needs a function of its own, since a hook holds a function without arguments and Clear compares
// its address.
float Rate(float simDemography::*field)
{
    const simDemography* demography = simDemography::Get();
    return demography != nullptr ? demography->*field : 0.0f;
}

float PoorRate()
{
    return Rate(&simDemography::ImmigRatePoor);
}

float WorkerRate()
{
    return Rate(&simDemography::ImmigRateIncoloreWorker);
}

float HouseholdRate()
{
    return Rate(&simDemography::ImmigRateIncoloreHouse);
}

} // namespace

// With 30000 citizens and a factor of 1000 the demand is 30. The whole city's citizens count, not
// those of the culture; the culture just chooses the divisor.
float simCultureFormulaLink::ComputeTownSizeDemand(int32_t culture)
{
    const int32_t slot = TownSizeSlot(culture);
    if (slot < 0)
        return -1.0f;
    const simDemography* demography = simDemography::Get();
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const float factor = demography != nullptr ? demography->ExigenceTownSizeFactor[slot] : 0.0f;
    // A factor of 0 would divide by zero: such a culture's demand does not grow with the town.
    if (!std::isfinite(factor) || factor == 0.0f || citizens == nullptr)
        return 0.0f;
    return float(citizens->GetCitizenList().size()) / factor;
}

float simCultureFormulaLink::ComputeDemand(int32_t culture, int32_t need)
{
    const int32_t kind = KindOfNeed(need);
    // Tested before the sum, so the -1 that ComputeTownSizeDemand gives for an unknown culture
    // never enters it as a number.
    if (kind < 0 || culture < 0 || culture >= 6)
        return -1.0f;
    const float demand = ComputeTownSizeDemand(culture) + cSimParameters::Exigence(kind, culture);
    const float maximum = cSimParameters::ExigenceMax(kind, culture);
    // With a town-size demand of 10, a culture demand of 25 and a maximum of 30, the sum 35
    // becomes 30. The test for not a number is needed because such a value compares false with the
    // maximum and would pass. There is no lower bound.
    return std::isnan(demand) || demand > maximum ? maximum : demand;
}

bool simCultureFormulaLink::GetCultureImmigration(int32_t culture, float& rate)
{
    // Set before the early returns, so a caller that ignores the false answer still reads 0.
    rate = 0.0f;
    const simDemography* demography = simDemography::Get();
    if (demography == nullptr)
        return false;
    switch (culture)
    {
    case 0:
        rate = demography->ImmigRateSuits;
        break;
    case 1:
        rate = demography->ImmigRatePreppy;
        break;
    case 5:
        rate = demography->ImmigRateBobos;
        break;
    default:
        return false;
    }
    // The flags are indexed by the culture number itself, unlike the town-size factors.
    if (!demography->m_ImmigrationStarted[culture])
        rate = 0.0f;
    return demography->m_ImmigrationStarted[culture];
}

void simCultureFormulaLink::SetCurrentCitizen(simCitoyen* citizen)
{
    s_Current = citizen;
}

simCitoyen* simCultureFormulaLink::GetCurrentCitizen()
{
    return s_Current;
}

void simCultureFormulaLink::SetCurrentActivity(int32_t activity)
{
    // Keeps the value within the slots, so the getters below never hand a citizen a slot number
    // beyond them; -1 can still be passed on.
    s_Activity = activity >= 0 && activity < simSLOT_COUNT ? activity : -1;
}

int32_t simCultureFormulaLink::GetCurrentActivity()
{
    return s_Activity;
}

float simCultureFormulaLink::GetTimeToActivity()
{
    return s_Current != nullptr ? s_Current->GetTimeToActivity(s_Activity) : 0.0f;
}

float simCultureFormulaLink::GetActivitySatisfaction()
{
    return s_Current != nullptr ? s_Current->GetActivitySatisfaction(s_Activity) : 0.0f;
}

// Replaces whatever the entries held. The relation term, the cap factor and the two land terms are
// left untouched. An entry added here needs its counterpart in Clear.
void simCultureFormulaLink::Fill()
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    hooks.m_GetDemand = ComputeDemand;
    hooks.m_GetJobAvailability = GetJobAvailability;
    hooks.m_GetCitizenCulture = CitizenCulture;
    hooks.m_GetCitizenWorkValue = CitizenWorkValue;
    hooks.m_LinkCitizenHouse = LinkCitizenHouse;
    hooks.m_GetLayerFactor = LayerFactor;
    hooks.m_GetCultureImmigration = GetCultureImmigration;
    hooks.m_GetImmigrationRate = PoorRate;
    hooks.m_GetWorkerImmigrationRate = WorkerRate;
    hooks.m_GetHouseholdImmigrationRate = HouseholdRate;
    hooks.m_GetActivitySatisfaction = GetActivitySatisfaction;
}

// Each entry is emptied just when it still holds the function that Fill put there, so a function
// installed by someone else afterwards survives. An emptied entry answers its default again.
void simCultureFormulaLink::Clear()
{
    simCultureFormulaHooks& hooks = simGetCultureFormulaHooks();
    // Dropped without a condition, so no pointer to a citizen outlives the simulation.
    s_Current = nullptr;
    s_Activity = -1;
    if (hooks.m_GetDemand.Get() == ComputeDemand)
        hooks.m_GetDemand = nullptr;
    if (hooks.m_GetJobAvailability.Get() == GetJobAvailability)
        hooks.m_GetJobAvailability = nullptr;
    if (hooks.m_GetCitizenCulture.Get() == CitizenCulture)
        hooks.m_GetCitizenCulture = nullptr;
    if (hooks.m_GetCitizenWorkValue.Get() == CitizenWorkValue)
        hooks.m_GetCitizenWorkValue = nullptr;
    if (hooks.m_LinkCitizenHouse.Get() == LinkCitizenHouse)
        hooks.m_LinkCitizenHouse = nullptr;
    if (hooks.m_GetLayerFactor.Get() == LayerFactor)
        hooks.m_GetLayerFactor = nullptr;
    if (hooks.m_GetCultureImmigration.Get() == GetCultureImmigration)
        hooks.m_GetCultureImmigration = nullptr;
    if (hooks.m_GetImmigrationRate.Get() == PoorRate)
        hooks.m_GetImmigrationRate = nullptr;
    if (hooks.m_GetWorkerImmigrationRate.Get() == WorkerRate)
        hooks.m_GetWorkerImmigrationRate = nullptr;
    if (hooks.m_GetHouseholdImmigrationRate.Get() == HouseholdRate)
        hooks.m_GetHouseholdImmigrationRate = nullptr;
    if (hooks.m_GetActivitySatisfaction.Get() == GetActivitySatisfaction)
        hooks.m_GetActivitySatisfaction = nullptr;
}
