// simAttractivity: the door evaluation, the housing attraction update, the cultural peace and the training.
#include "simAttractivity.h"

#include "cSimParameters.h"
#include "coDebugMenu.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureFormulas.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simTransmitterJob.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Switched from outside through the reference that simShowPeaceVariation returns, and read for
// each house in ComputeCulturalPeace.
bool s_ShowVariation = false;
// The scheduler entry of "CulturalUpgradeByTraining", looked up once for the scheduler it belongs to.
simFunction* s_TrainingScheduler = nullptr;
simFunctionRef* s_TrainingEntry = nullptr;

// The relation table, rows a, columns b, in the culture order Suits, Preppy, AllAm, LowLife, Fringe, Bobos.
const int8_t s_Relations[6][6] = {
    {0, 2, 1, -1, -2, -1}, {1, 0, -1, -2, -1, 1}, {2, -1, 0, 1, -1, -2},
    {-1, -2, 2, 0, 2, -1}, {-2, -1, -1, 1, 0, 2}, {-1, 2, -2, -1, 1, 0},
};

float Distance(float ax, float ay, float bx, float by)
{
    const float dx = ax - bx;
    const float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

// Training draws from the generator returned here, so adding or dropping a draw shifts the numbers
// that its later users get. Without a city the current generator serves instead.
qkRandom& SimRandom()
{
    simCity* city = simCity::Get();
    return city != nullptr ? city->GetRandom() : qkGetCurrentRandom();
}

// The place of building id's road access along the segment, from the end (ex, ey); 0 unless the building
// exists and its access lies on this segment.
float AccessAlong(uint32_t id, srdMeshSegment* segment, float ex, float ey, float length)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    entBase* building = id != 0 ? hooks.m_FindEntityById(id) : nullptr;
    float x = 0.0f;
    float y = 0.0f;
    srdMeshSegment* own = nullptr;
    // Written as !(length > 0), the test turns away a zero length, and one that is not a number,
    // before the division below. The caller cannot tell the 0 returned here from an access lying
    // exactly at the end (ex, ey).
    if (building == nullptr || !hooks.m_GetDoor(building, x, y, own) || own != segment || !(length > 0.0f))
        return 0.0f;
    return Distance(ex, ey, x, y) / length;
}

// Turns a relation of -2 to 2 into the weight of that culture's presence in the peace sum. A
// relation of 0 takes the self coefficient, and so does the 0 that simGetCultureRelation gives for
// a culture out of range. Without parameters each weight is 0.
float Coefficient(int32_t relation)
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 0.0f;
    switch (relation)
    {
    case -2:
        return p->m_ConflictCultureCoefEnemy;
    case -1:
        return p->m_ConflictCultureCoefEnemyLight;
    case 1:
        return p->m_ConflictCultureCoefFriendPoor;
    case 2:
        return p->m_ConflictCultureCoefFriendRich;
    default:
        return p->m_ConflictCultureCoefSelf;
    }
}

simFunctionRef* TrainingEntry()
{
    simFunction* functions = simFunction::Get();
    if (functions == nullptr)
        return nullptr;
    // A cached entry counts only for the scheduler it was found in. A search that found nothing is
    // not remembered as such: the next call walks the entries again.
    if (s_TrainingScheduler == functions && s_TrainingEntry != nullptr)
        return s_TrainingEntry;
    s_TrainingScheduler = functions;
    s_TrainingEntry = nullptr;
    for (uint32_t i = 0; i < functions->GetEntryCount(); ++i)
    {
        simFunctionRef* entry = functions->GetEntry(i);
        // The name is upper-cased in a copy, so the comparison ignores case and the scheduler's
        // own entry keeps its spelling.
        qkString name = entry->m_Name;
        name.MakeUpper();
        if (std::strcmp(name.c_str(), "CULTURALUPGRADEBYTRAINING") == 0)
        {
            s_TrainingEntry = entry;
            break;
        }
    }
    return s_TrainingEntry;
}

} // namespace

// The order of the arguments matters, as the table is not symmetric: (0, 1) gives 2 while (1, 0)
// gives 1. The first argument is the culture whose view is asked.
int32_t simGetCultureRelation(int32_t a, int32_t b)
{
    if (a < 0 || a >= simCULTURE_COUNT || b < 0 || b >= simCULTURE_COUNT)
        return 0;
    return s_Relations[a][b];
}

bool& simShowPeaceVariation()
{
    return s_ShowVariation;
}

// The cache is checked by the scheduler's address alone, which a new scheduler could share with a
// destroyed one. Clearing both pointers forces a fresh search and keeps a stale entry from being
// used.
void simForgetTrainingEntry()
{
    s_TrainingScheduler = nullptr;
    s_TrainingEntry = nullptr;
}

// Returns the value interpolated between the segment's two ends and, apart from it, names in
// building the end with the better score. With a length of 10 and a door 4 from end A, t is 0.4;
// values of 10 and 20 give 0.6 * 10 + 0.4 * 20 = 14. When no end has a positive value, both the
// result and building stay 0.
float ComputeAttractivityAtDoor(srdMeshSegment* segment, float x, float y, int32_t culture, int32_t activity,
                                uint32_t& building)
{
    qkProbase::StartSample("ComputeAttractivityAtDoor");
    simCitizenHooks& hooks = simGetCitizenHooks();
    building = 0;
    if (segment == nullptr)
        segment = hooks.m_GetNearestSegment(x, y);
    simSegmentEnds ends;
    // One slot for each pair of culture and activity, the cultures running fastest: culture 2 with
    // activity 3 reads slot 20. The ranges are checked below, before the slot is used.
    const int32_t index = culture + 6 * activity;
    float result = 0.0f;
    if (segment != nullptr && culture >= 0 && culture < simCULTURE_COUNT && activity >= 0 && activity <= 4 &&
        hooks.m_GetSegmentEnds(segment, index, ends) && (ends.m_ValueA > 0.0f || ends.m_ValueB > 0.0f))
    {
        const float length = ends.m_Length;
        const float t = length > 0.0f ? Distance(ends.m_AX, ends.m_AY, x, y) / length : 0.0f;
        const float dA = AccessAlong(ends.m_IdA, segment, ends.m_AX, ends.m_AY, length);
        const float dB = AccessAlong(ends.m_IdB, segment, ends.m_BX, ends.m_BY, length);
        // An end scores more when its building's access lies far along the segment and close to
        // the door. Continuing the example, dA = 0.5 gives 1.5 * 10 * 0.9 = 13.5, and dB = 0 gives
        // 1 * 20 * 0.4 = 8, so A is named despite its lower value. B is measured from its own end,
        // hence 1 - t. A tie goes to B.
        const float scoreA = (1.0f + dA) * ends.m_ValueA * (1.0f - std::fabs(dA - t));
        const float scoreB = (1.0f + dB) * ends.m_ValueB * (1.0f - std::fabs(dB - (1.0f - t)));
        building = scoreA > scoreB ? ends.m_IdA : ends.m_IdB;
        result = (1.0f - t) * ends.m_ValueA + t * ends.m_ValueB;
    }
    qkProbase::StopSample();
    return result;
}

// Success depends on the identifier, not on the score: when the winning end has id 0, the call
// returns false although score may hold a positive value.
bool simEvaluateDoor(const entBase* building, int32_t culture, int32_t activity, float& score, uint32_t& identifier)
{
    score = 0.0f;
    identifier = 0;
    float x = 0.0f;
    float y = 0.0f;
    srdMeshSegment* segment = nullptr;
    if (building == nullptr || !simGetCitizenHooks().m_GetDoor(building, x, y, segment))
        return false;
    score = ComputeAttractivityAtDoor(segment, x, y, culture, activity, identifier);
    return identifier != 0;
}

void ComputeAttraction(float (&values)[6], entBase* house)
{
    qkProbase::StartSample("ComputeAttraction");
    // The culture functions below are called without arguments, so the house must be made the
    // current subject before them. It is still the subject on return.
    simGetCitizenHooks().m_SetAsCurrentSubject(house);
    const simCultureManager* cultures = simCultureManager::Get();
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(c) : nullptr;
        qkProbase::StartSample("ExeScriptFunctionById");
        values[c] = info != nullptr ? info->cultureFunction.CallF32() : 0.0f;
        qkProbase::StopSample();
    }
    qkProbase::StopSample();
}

void UpdateStandingUpdate()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return;
    // The loop runs over a copy, so a change to the housing list during the script calls cannot
    // invalidate it.
    const qkVector<entBase*> copy = *houses;
    // The pass changes only the houses' attractions: the six cultures of a house read its supplies once.
    simResidenceMemoScope memo;
    for (entBase* house : copy)
    {
        float values[6] = {};
        ComputeAttraction(values, house);
        // Stored only after all six values are computed, so no culture's function runs while the
        // house holds a mix of old and new attractions from this pass.
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            hooks.m_SetHouseAttraction(house, c, values[c]);
    }
}

// For each house with a culture, weighs the presence of the six cultures around it. Without any
// hostile term the peace is set outright to its upper bound; with at least one, the balance is
// added to the peace the house already has, so tension builds up or fades from pass to pass.
void ComputeCulturalPeace()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const cSimParameters* p = cSimParameters::Get();
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr || p == nullptr)
        return;
    const simCity* city = simCity::Get();
    const float townCalming = city != nullptr ? city->m_AllTownTotals[15] : 0.0f;
    bool conflict = false;
    const qkVector<entBase*> copy = *houses;
    for (entBase* house : copy)
    {
        const int32_t c0 = hooks.m_GetHouseCulture(house);
        if (c0 < 0 || c0 >= simCULTURE_COUNT)
            continue;
        float x = 0.0f;
        float y = 0.0f;
        hooks.m_GetGroundPosition(house, x, y);
        float sum = 0.0f;
        bool negative = false;
        for (int32_t k = 0; k < simCULTURE_COUNT; ++k)
        {
            const float v = maps != nullptr ? maps->GetValue(7 + k, x, y) : 0.0f;
            const float term = Coefficient(simGetCultureRelation(c0, k)) * v;
            sum += term;
            // One hostile term is enough, even when friendly ones outweigh it and the sum is
            // positive.
            if (term < 0.0f)
                negative = true;
        }
        float shown = sum;
        if (!negative)
            hooks.m_SetCulturalPeace(house, p->m_ConflictBorneMax, false);
        else
        {
            const float local = maps != nullptr ? maps->GetValue(15, x, y) : 0.0f;
            // Calming enters only on this branch. With a sum of -3, a coefficient of 0.5, a local
            // value of 2 and a town total of 1, the total is -3 + 1 + 0.5 = -1.5.
            float total = sum + p->m_CalmingCoefFromMap * local + p->m_CalmingCoefFromMap * townCalming;
            // Applied after calming and only to a negative total, so the multiplier can worsen a
            // loss but never enlarge a gain. A multiplier of 2 turns -1.5 into -3.
            if (total < 0.0f && hooks.m_HasMediaHelicoOver(house))
                total *= p->m_MultiplicatorMalusMediaTV;
            const uint32_t level = hooks.m_SetCulturalPeace(house, hooks.m_GetCulturalPeace(house) + total, true);
            if (level != 0)
                conflict = true;
            shown = total;
        }
        if (s_ShowVariation)
        {
            char text[32];
            static const uint8_t s_Green[4] = {0, 255, 0, 255};
            static const uint8_t s_Blue[4] = {0, 0, 255, 255};
            // A negative number brings its own sign, so only the positive format adds one. Zero is
            // shown without a sign, in blue.
            std::snprintf(text, sizeof text, shown > 0.0f ? "+%0.2f" : "%0.2f", double(shown));
            hooks.m_ShowFloatingText(house, text, shown > 0.0f ? s_Green : s_Blue);
        }
    }
    // Runs only when no house reported a level other than 0 in the whole pass, hence after the
    // loop.
    if (!conflict)
        hooks.m_CheckPeace();
}

// Converts at most one citizen per call: the first of culture from, in the order of the houses and
// then of their residents, whose house accepts the new culture. Returns false when there is none.
bool UpgradeResidentCulture(int32_t from, int32_t to, const qkVector<entBase*>& houses)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (entBase* house : houses)
    {
        if (hooks.m_GetHouseCulture(house) < 0 || !hooks.m_HouseAcceptsCulture(house, to))
            continue;
        const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house);
        if (residents == nullptr || residents->empty())
            continue;
        for (simCitoyen* resident : *residents)
        {
            if (resident->GetCulture() != from)
                continue;
            // The job is left while the citizen still has its old culture; SetCulture comes after.
            if (resident->HasJob() && hooks.m_GetJobComponent(resident->GetJob()) != nullptr)
                resident->LeaveJob(false);
            resident->SetCulture(to);
            // Follows SetCulture, since the house's culture has to be worked out from its
            // residents as they now are, and the appearance is refreshed after that.
            hooks.m_RecomputeHouseCulture(house);
            hooks.m_RefreshAppearance(house);
            return true;
        }
    }
    return false;
}

void CulturalUpgradeByTraining()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const cSimParameters* p = cSimParameters::Get();
    const float year = p != nullptr ? p->GetSecondsPerYear() : cSimParameters::DEFAULT_YEAR;
    qkRandom& random = SimRandom();
    // Each list would set the function's period from its own capacity, and the second list would always undo the
    // first: the period follows the larger of the two capacities (1 year when both are 0).
    float largest = 0.0f;
    for (int32_t list = 0; list < 2; ++list)
    {
        const int32_t target = list == 0 ? simCULTURE_SUITS : simCULTURE_BOBOS;
        const int32_t source = list == 0 ? simCULTURE_ALLAM : simCULTURE_FRINGE;
        float capacity = 0.0f;
        entBase* chosen = nullptr;
        if (const qkVector<entBase*>* buildings = hooks.m_GetTrainingBuildings(list))
            for (entBase* building : *buildings)
            {
                const simJobComponent* job = hooks.m_GetJobComponent(building);
                const int32_t workers = job != nullptr ? job->GetWorkersOfCultureCount(target) : 0;
                const int32_t total = job != nullptr ? job->GetTotalJobs() : 0;
                // A building of no jobs trains nobody and adds nothing to the capacity.
                if (total > 0)
                    capacity += float(workers) * (float(hooks.m_GetTrainingStudents(building)) / float(total));
                hooks.m_SetTrainingActive(building, workers > 0);
                // The first staffed building is taken without a draw; each later one replaces the
                // choice on about one draw in three.
                if (workers > 0 && (chosen == nullptr || random.Next() % 3 == 0))
                    chosen = building;
            }
        if (capacity > largest)
            largest = capacity;
        // A largest capacity of 2 gives half a year between runs. The period is set before the
        // skips below, so it is updated even when this list has no capacity.
        const float period = largest != 0.0f ? 1.0f / largest : 1.0f;
        if (simFunctionRef* entry = TrainingEntry())
            entry->SetPeriodSeconds(period * year);
        if (capacity == 0.0f)
            continue;
        const simCitoyenManager* citizens = simCitoyenManager::Get();
        const int32_t n = citizens != nullptr ? int32_t(citizens->GetCitizenCount(simCULTURE_LOWLIFE)) : 0;
        const int32_t m = citizens != nullptr ? int32_t(citizens->GetCitizenCount(source)) : 0;
        // Also keeps the remainder below from dividing by 0.
        if (n + m <= 0)
            continue;
        const qkVector<entBase*>* houses = hooks.m_GetHousings();
        if (houses == nullptr)
            continue;
        const qkVector<entBase*> copy = *houses;
        const int32_t r = random.Next() % (n + m);
        const bool upgraded = r <= n ? UpgradeResidentCulture(simCULTURE_LOWLIFE, source, copy)
                                     : UpgradeResidentCulture(source, target, copy);
        // The culture reported is the one the citizen has just taken: source for a former LowLife,
        // target for a citizen who was of the source culture.
        if (upgraded && chosen != nullptr)
            hooks.m_ReportCultureUpgrade(chosen, -1, r <= n ? source : target);
    }
}
