// simCitoyenManager: the job and housing passes, the place and house searches and the move into a house.
#include "cSimParameters.h"
#include "qkProbase.h"
#include "qkStreamIO.h"
#include "simAttractivity.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simCultureInfo.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

// Matches citizens to workplaces and houses, either in passes over the whole city or for one
// citizen at a time. BuildHouseLists ranks the houses with room for each culture, MoveIntoHouse
// settles a citizen and evicts a resident where needed, and FindJobFromHome then looks for a job
// from the new door. Both passes take the cultures in the order of PASS_ORDER, which names each
// index once, so earlier cultures get first choice of houses and jobs. Hire marks on workplaces
// last for one pass and are reset at its end. Buildings are read and changed through the citizen
// hooks.
const int32_t simCitoyenManager::PASS_ORDER[simCULTURE_COUNT] = {1, 0, 5, 2, 4, 3};

namespace {

// A trace text of the format (culture name, citizen guid) at a building.
void TracePass(entBase* where, const char* format, const simCitoyen* citizen)
{
    if (where == nullptr || citizen == nullptr)
        return;
    // A longer text is cut to fit, as snprintf never writes past the size given. Each format must
    // take a string first and a hexadecimal number second.
    char text[96];
    std::snprintf(text, sizeof text, format, simCultureManager::GetCultureName(citizen->GetCulture()),
                  citizen->GetGuid());
    simGetCitizenHooks().m_ShowTrace(where, text);
}

// A history event of the bookmarks at a building's position.
void RecordAt(simCitoyen* citizen, int32_t kind, const entBase* where)
{
    // No event is recorded without a building or when the hook gives no ground position for it.
    float x = 0.0f;
    float y = 0.0f;
    if (where != nullptr && simGetCitizenHooks().m_GetGroundPosition(where, x, y))
        simGetCitizenHooks().m_RecordHistory(citizen, kind, x, y);
}

// The job change of the bookmarks: at the workplace left, or else at the home.
void RecordJobChange(simCitoyen* citizen, const entBase* oldJob)
{
    // Callers fetch the old workplace before LeaveJob and pass it here, because the event belongs
    // at the place left. Kind 2 marks a job change; the housing code records kind 1.
    RecordAt(citizen, 2, oldJob != nullptr ? oldJob : citizen->GetHome());
}

// Also hands back the two counts, as MoveIntoHouse treats a house of capacity 1 apart from larger
// ones.
bool IsFull(entBase* house, uint32_t& capacity, size_t& residents)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // A negative capacity counts as 0, and a house of capacity 0 is full even when empty, since 0
    // >= 0.
    capacity = uint32_t(std::max(0, hooks.m_GetHouseCapacity(house, 6)));
    const qkVector<simCitoyen*>* list = hooks.m_GetResidents(house);
    residents = list != nullptr ? list->size() : 0;
    return residents >= capacity;
}

} // namespace

// Unlike MoveOut, this takes the job away too, so the resident ends with neither home nor work.
void simCitoyenManager::Evict(entBase* house, simCitoyen* resident)
{
    resident->LeaveJob(false);
    simGetCitizenHooks().m_RemoveResident(house, resident, false);
    MakeHomeless(resident);
}

// MoveIntoHouse calls this on the old home just before it adds the citizen to the new one, so the
// citizen has no home in between.
void simCitoyenManager::MoveOut(entBase* house, simCitoyen* citizen)
{
    // A worker keeps its job and leaves the residents without becoming homeless; anyone else leaves as a
    // resident does.
    if (citizen->HasJob())
    {
        citizen->ClearActivities();
        simGetCitizenHooks().m_RemoveResident(house, citizen, true);
        citizen->SetHome(nullptr);
        return;
    }
    simGetCitizenHooks().m_RemoveResident(house, citizen, false);
    MakeHomeless(citizen);
}

// Asks the home's door for the best place of this kind, then tests that one place; a refusal does
// not lead to a second choice. The candidate is written only on success.
bool simCitoyenManager::FindPlace(int32_t kind, simCitoyen* citizen, simPlaceCandidate& candidate, entBase* home,
                                  bool& changed)
{
    if (home == nullptr || citizen == nullptr)
        return false;
    const int32_t culture = citizen->GetCulture();
    if (culture < 0)
        return false;
    // The earlier returns leave the caller's value as it was. It turns true only for the activity
    // slots below simSLOT_JOB, so a job search always reports false.
    changed = false;
    simCitizenHooks& hooks = simGetCitizenHooks();
    float score = 0.0f;
    uint32_t identifier = 0;
    simEvaluateDoor(home, culture, kind, score, identifier);
    if (identifier == 0)
        return false;
    entBase* place = hooks.m_FindEntityById(identifier);
    if (kind >= 0 && kind < simSLOT_JOB)
    {
        // A citizen who already goes to this place skips the tests below; otherwise a full place
        // would turn away one of its own visitors.
        const bool same = place != nullptr && place == citizen->GetPlace(kind);
        if (!same)
        {
            const simActivityComponent* activity = place != nullptr ? hooks.m_GetActivityComponent(place) : nullptr;
            if (activity == nullptr || !hooks.m_IsEntityAvailable(place) || activity->IsUsedThisPass() ||
                activity->IsFull())
                return false;
            changed = true;
        }
    }
    // Weak offers are refused: a score of 0.05 fails, while 0.1f itself passes.
    if (score < 0.1f)
        return false;
    if (place == nullptr)
        return false;
    // A workplace hires at most one citizen in a pass.
    if (const simJobComponent* job = hooks.m_GetJobComponent(place); job != nullptr && job->m_HireCount > 0)
        return false;
    // The path and cost go to locals first, so a failed route leaves the candidate untouched.
    simPath path;
    float cost = 0.0f;
    if (!hooks.m_ResolvePlace(home, place, kind, culture, path, cost) || path.empty())
        return false;
    candidate.m_Building = place;
    candidate.m_Path = path;
    candidate.m_PathCost = cost;
    candidate.m_Score = score;
    candidate.m_Spare = 0;
    return true;
}

// Read the candidate only when this returns true: FindPlace may have filled it before the free job
// test for the culture fails.
bool simCitoyenManager::FindJobFromHome(simCitoyen* citizen, simPlaceCandidate& candidate)
{
    if (citizen == nullptr)
        return false;
    bool changed = false;
    if (!FindPlace(simSLOT_JOB, citizen, candidate, citizen->GetHome(), changed))
        return false;
    const simJobComponent* job = simGetCitizenHooks().m_GetJobComponent(candidate.m_Building);
    return job != nullptr && job->HasFreeJob(citizen->GetCulture());
}

// Sorts the jobless by culture, offers each a workplace, and lets at most one citizen per culture
// leave when unemployment is too high. The rates are taken once before any hiring, so jobs given
// during the pass do not lower them.
void simCitoyenManager::AllJoblessFindAJob()
{
    qkProbase::StartSample("AllJoblessFindAJob");
    simCitizenHooks& hooks = simGetCitizenHooks();
    qkVector<simCitoyen*> jobless[simCULTURE_COUNT];
    uint32_t count[simCULTURE_COUNT] = {};
    uint32_t total = 0;
    qkProbase::StartSample("vCitoyenJobless");
    for (simCitoyen* citizen : m_Citizens)
    {
        const int32_t culture = citizen->GetCulture();
        if (!simIsCulture(culture))
            continue;
        // Only citizens with a home are gathered, since the job search starts from the home's
        // door. Line by line the total per culture still counts everyone, the homeless and the
        // employed included.
        if (!citizen->HasJob() && citizen->GetHome() != nullptr)
        {
            jobless[culture].push_back(citizen);
            ++total;
        }
        ++count[culture];
    }
    qkProbase::StopSample();
    if (total == 0)
        hooks.m_RequestMediaReport("MR_BUILD_HOMES", nullptr, -1);
    float rate[simCULTURE_COUNT] = {};
    // A percentage of the culture's citizens, held at 0 up to five jobless so that a small group
    // raises no alarm. With 6 jobless of 40 the rate is 15; with 5 of 5 it is 0. More than five
    // jobless also means the count is not zero.
    for (int32_t g = 0; g < simCULTURE_COUNT; ++g)
        rate[g] = jobless[g].size() > 5 ? float(jobless[g].size()) * 100.0f / float(count[g]) : 0.0f;
    char label[32];
    std::snprintf(label, sizeof label, "kCitoyen: %u", total);
    qkProbase::StartSample(label);
    qkProbase::StopSample();
    for (int32_t g : PASS_ORDER)
    {
        const float maxJobless = cSimParameters::MaxJobless(g);
        bool left = false;
        bool diseaseSent = false;
        bool warningSent = false;
        for (simCitoyen* z : jobless[g])
        {
            qkProbase::StartSample("Find a job");
            entBase* old = z->GetJob();
            simPlaceCandidate candidate;
            bool changed = false;
            bool found = FindPlace(simSLOT_JOB, z, candidate, z->GetHome(), changed);
            const simJobComponent* job = found ? hooks.m_GetJobComponent(candidate.m_Building) : nullptr;
            // The door's choice is not tied to the citizen's culture alone, so the workplace must
            // still have a job free for it.
            found = found && job != nullptr && job->HasFreeJob(g);
            if (found)
            {
                if (job->HasFreeJob(g) && candidate.m_Building != old)
                {
                    if (old != nullptr)
                        z->LeaveJob(false);
                    z->TakeJob(candidate);
                    TracePass(z->GetJob(), "+1 %s (jobless find) 0x%x", z);
                    RecordJobChange(z, old);
                }
            }
            else
            {
                // Reached only by a citizen who found nothing, so the one who leaves is the first
                // unsuccessful one in the list. If everybody finds a job, nobody leaves even at a
                // high rate.
                if (!left && rate[g] > maxJobless)
                {
                    TracePass(z->GetHome(), "-1 %s (jobless) 0x%x", z);
                    left = true;
                    MarkLeaving(z);
                    if (!diseaseSent)
                    {
                        diseaseSent = true;
                        hooks.m_RequestMediaReport("MR_JOBLESS_DISEASE_@CR", nullptr, g);
                    }
                }
                // The warning covers the band between half the limit and the limit, both ends
                // excluded. With a limit of 20, a rate of 15 warns, while 10 and 20 do not. It is
                // sent once per culture and pass.
                if (maxJobless > rate[g] && rate[g] > maxJobless * 0.5f && !warningSent)
                {
                    warningSent = true;
                    hooks.m_RequestMediaReport("MR_JOBLESS_@CR", z->GetHome(), g);
                }
            }
            qkProbase::StopSample();
        }
    }
    // FindPlace refuses an activity place marked as used, so the marks must be cleared here or the
    // places would stay closed to newcomers.
    for (int32_t kind = 0; kind < simSLOT_JOB; ++kind)
        if (const qkVector<entBase*>* places = hooks.m_GetActivityBuildings(kind))
            for (entBase* place : *places)
                if (simActivityComponent* activity = hooks.m_GetActivityComponent(place))
                    activity->SetUsedThisPass(false);
    // FindPlace passes over a workplace with a hire count above 0; without this reset, those that
    // hired now would be refused in the next pass.
    ResetHires();
    qkProbase::StopSample();
}

// Fills one list per culture, best house first; a house with room for several cultures stands in
// several lists. A stride above 1 samples every stride-th house and starts one step further on
// each call, while 0 and 1 take them all and leave m_HousePhase alone.
void simCitoyenManager::BuildHouseLists(simHouseLists& lists, uint32_t stride)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (auto& list : lists.m_Lists)
        list.clear();
    uint32_t phase = 0;
    if (stride > 1)
    {
        m_HousePhase = m_HousePhase + 1 >= stride ? 0 : m_HousePhase + 1;
        phase = m_HousePhase;
    }
    else
        stride = 1;
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return;
    for (entBase* house : *houses)
    {
        // A house is taken when the phase is 0. With a stride of 4 and a starting phase of 1, the
        // phases run 1, 2, 3, 0, so houses 3, 7 and 11 are taken; a starting phase of 0 takes 0, 4
        // and 8. Four calls in a row cover the whole housing list.
        if (phase == 0)
            for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
                if (hooks.m_HouseHasRoomFor(house, c))
                    lists.m_Lists[c].push_back(house);
        phase = phase + 1 >= stride ? 0 : phase + 1;
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // The attraction of each house is read once; houses of equal attraction keep the housing list's order.
        qkVector<std::pair<float, entBase*>> keyed;
        keyed.reserve(lists.m_Lists[c].size());
        for (entBase* house : lists.m_Lists[c])
            keyed.emplace_back(hooks.m_GetHomeAttractiveness(house, c), house);
        // The stable sort keeps the result independent of how the library orders ties.
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            lists.m_Lists[c][i] = keyed[i].second;
    }
}

void simCitoyenManager::RemoveHouseFromLists(simHouseLists& lists, const entBase* house)
{
    for (auto& list : lists.m_Lists)
    {
        auto at = std::find(list.begin(), list.end(), house);
        if (at != list.end())
            list.erase(at);
    }
}

// Makes room if needed, leaves the old home, then adds the citizen to the new one. The eviction is
// settled first, so a refusal for lack of room returns before the citizen has lost its home.
bool simCitoyenManager::MoveIntoHouse(simCitoyen* z, entBase* house)
{
    if (z == nullptr || house == nullptr)
        return false;
    simCitizenHooks& hooks = simGetCitizenHooks();
    uint32_t capacity = 0;
    size_t residents = 0;
    const bool full = IsFull(house, capacity, residents);
    // A full house of any capacity but 1 takes a newcomer only if the cultures are friendly and
    // the hook names a resident to give way.
    if (capacity != 1 && full)
    {
        const simCultureManager* cultures = simCultureManager::Get();
        const simCultureInfo* info = cultures != nullptr ? cultures->GetInfo(z->GetCulture()) : nullptr;
        if (info != nullptr && info->IsFriendly(hooks.m_GetHouseCulture(house)))
        {
            // A housed citizen competes with its present satisfaction; a homeless one has none to
            // measure, so the attraction of this house for its culture stands in.
            const float s = z->GetHome() != nullptr ? z->ComputeSatisfaction()
                                                    : hooks.m_GetHomeAttractiveness(house, z->GetCulture());
            simCitoyen* resident = hooks.m_FindResidentToEvict(house, z, s);
            if (resident == nullptr)
                return false;
            TracePass(house, "-1 %s (duel) 0x%x", resident);
            Evict(house, resident);
        }
        else
            return false; // a full house of an unfriendly culture evicts nobody for the newcomer: no room
    }
    else if (capacity == 1 && residents == 1)
    {
        // A house for one skips both the friendliness test and the comparison: its sole resident
        // gives way, unless that is the newcomer itself.
        const qkVector<simCitoyen*>* list = hooks.m_GetResidents(house);
        simCitoyen* resident = list != nullptr && !list->empty() ? (*list)[0] : nullptr;
        if (resident != nullptr && resident != z)
        {
            TracePass(house, "-1 %s (duel) 0x%x", resident);
            Evict(house, resident);
        }
    }
    if (entBase* old = z->GetHome())
    {
        TracePass(old, "-1 %s (move) 0x%x", z);
        MoveOut(old, z);
    }
    hooks.m_AddResident(house, z, false);
    // The hook's success is judged by the home it has set, so the steps below run only for a
    // citizen who really lives here.
    if (z->GetHome() != house)
        return false;
    RemoveFromHomelessLists(z);
    // Computed after the move, so that the value describes the new home.
    z->SetSatisfaction(z->ComputeSatisfaction());
    // The counts are read again because the move changed them; the report goes out when this move
    // leaves the house full.
    if (IsFull(house, capacity, residents))
    {
        static const char* const s_Reports[3] = {"MR_FIRST_HOME_@_P", "MR_FIRST_HOME_@_M", "MR_FIRST_HOME_@_G"};
        // Levels outside 0 to 2 are clamped, as the level indexes the three report names: a level
        // of 5 uses the last one.
        const int32_t level = std::clamp(hooks.m_GetHouseLevel(house), 0, 2);
        hooks.m_RequestMediaReport(s_Reports[level], house, z->GetCulture());
    }
    return true;
}

// Puts a citizen to work at a given workplace instead of the one its door would choose. Every test
// and the route come before LeaveJob, so a refusal up to that point keeps the old job. Already
// working there counts as success and records nothing.
bool simCitoyenManager::GiveWorkplace(simCitoyen* citizen, entBase* workplace)
{
    if (citizen == nullptr || workplace == nullptr || !Contains(citizen))
        return false;
    entBase* home = citizen->GetHome();
    const int32_t culture = citizen->GetCulture();
    if (home == nullptr || !simIsCulture(culture))
        return false;
    if (citizen->GetJob() == workplace)
        return true;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const simJobComponent* job = hooks.m_GetJobComponent(workplace);
    if (job == nullptr || !hooks.m_IsEntityAvailable(workplace) || !job->HasFreeJob(culture))
        return false;
    simPlaceCandidate candidate;
    if (!hooks.m_ResolvePlace(home, workplace, simSLOT_JOB, culture, candidate.m_Path, candidate.m_PathCost) ||
        candidate.m_Path.empty())
        return false;
    candidate.m_Building = workplace;
    // The door's score when the workplace is the one the home's door finds, else none.
    uint32_t best = 0;
    float score = 0.0f;
    simEvaluateDoor(home, culture, simSLOT_JOB, score, best);
    candidate.m_Score = best != 0 && best == hooks.m_GetEntityId(workplace) ? score : 0.0f;
    entBase* old = citizen->GetJob();
    if (old != nullptr)
        citizen->LeaveJob(false);
    citizen->TakeJob(candidate);
    if (citizen->GetJob() != workplace)
        return false;
    RecordJobChange(citizen, old);
    return true;
}

// The single-citizen form of the homeless pass: the best house that accepts the citizen is tried,
// and if that move fails no other house is. A stride of 1 leaves the sampling phase unchanged.
bool simCitoyenManager::HouseHomeless(simCitoyen* citizen)
{
    if (citizen == nullptr || citizen->GetHome() != nullptr || !Contains(citizen) || citizen->IsLeaving())
        return false;
    const int32_t culture = citizen->GetCulture();
    if (!simIsCulture(culture))
        return false;
    MakeHomeless(citizen);
    simCitizenHooks& hooks = simGetCitizenHooks();
    simHouseLists lists;
    BuildHouseLists(lists, 1);
    for (entBase* house : lists.m_Lists[culture])
    {
        if (!hooks.m_HouseHasRoomFor(house, culture) || !hooks.m_IsAGoodCandidate(house, citizen, 0.0f))
            continue;
        TracePass(house, "+1 %s (hmls) 0x%x", citizen);
        if (!MoveIntoHouse(citizen, house))
            return false;
        RecordAt(citizen, 1, house);
        simPlaceCandidate candidate;
        // The search needs the home that MoveIntoHouse has just set; finding no job still counts
        // as success.
        if (FindJobFromHome(citizen, candidate))
        {
            entBase* old = citizen->GetJob();
            if (old != nullptr)
                citizen->LeaveJob(false);
            citizen->TakeJob(candidate);
            RecordJobChange(citizen, old);
            TracePass(citizen->GetJob(), "+1 %s (job) 0x%x", citizen);
        }
        return true;
    }
    return false;
}

// Gives each homeless citizen one try at a house, then marks as leaving those who were homeless at
// the start and still are. Each house takes at most one newcomer per pass, so nobody housed here
// is evicted again before it ends.
void simCitoyenManager::AllHomelessFindAHome()
{
    qkProbase::StartSample("AllHomelessFindAHome");
    simCitizenHooks& hooks = simGetCitizenHooks();
    simHouseLists lists;
    BuildHouseLists(lists, 1);
    // The homeless at the start of the pass; a resident evicted during the pass stays homeless for the next one.
    std::unordered_set<const simCitoyen*> atStart;
    for (const auto& list : m_Homeless)
        atStart.insert(list.begin(), list.end());
    qkVector<simCitoyen*> moved;
    // A taken house leaves all six lists at once; it is marked rather than erased. Within a culture's turn a
    // house that a homeless citizen was refused by refuses every later one too: the tests read only the house,
    // which changes only when it is taken, and the culture (a homeless citizen is judged by the house's
    // satisfaction for its culture, not by a home of its own). Such a house is passed over without its tests,
    // which would give what they gave the first time (the availability test keeps the answer it gives, and the
    // turn tests no other culture). A skip chain over the taken and refused houses keeps each walk short.
    std::unordered_set<const entBase*> taken;
    qkVector<uint32_t> skip;
    for (int32_t g : PASS_ORDER)
    {
        const qkVector<entBase*>& list = lists.m_Lists[g];
        // A copy, because MoveIntoHouse takes citizens off the homeless lists while this loop
        // runs.
        const qkVector<simCitoyen*> copy = m_Homeless[g];
        // skip[i]: a position at or before the next house from i on that is neither taken nor refused.
        skip.resize(list.size() + 1);
        // The extra entry at the end points to itself and stops the chain. With four houses of
        // which the first two are taken, skip starts as 1, 2, 2, 3, 4.
        for (uint32_t i = 0; i <= uint32_t(list.size()); ++i)
            skip[i] = i < list.size() && taken.count(list[i]) != 0 ? i + 1 : i;
        // Follows the chain to the next open house, then points every entry passed straight at it.
        // In the example above, next(0) goes 0, 1, 2 and leaves skip[0] at 2, so a later walk
        // takes one step.
        auto next = [&skip, &list](uint32_t i) {
            uint32_t at = i;
            while (at < list.size() && skip[at] != at)
                at = skip[at];
            while (i != at)
            {
                const uint32_t following = skip[i];
                skip[i] = at;
                i = following;
            }
            return at;
        };
        for (simCitoyen* z : copy)
        {
            if (z->GetHome() != nullptr || !Contains(z) || z->IsLeaving())
                continue;
            uint32_t i = next(0);
            // No open house is left for this culture, so the remaining citizens of the copy would
            // find none either.
            if (i >= list.size())
                break;
            for (; i < list.size(); i = next(i + 1))
            {
                entBase* house = list[i];
                if (!hooks.m_HouseHasRoomFor(house, g) || !hooks.m_IsAGoodCandidate(house, z, 0.0f))
                {
                    skip[i] = i + 1;
                    continue;
                }
                // Marked before the move and kept even if the move fails, so later cultures pass
                // over this house too.
                taken.insert(house);
                skip[i] = i + 1;
                moved.push_back(z);
                TracePass(house, "+1 %s (hmls) 0x%x", z);
                if (MoveIntoHouse(z, house))
                {
                    RecordAt(z, 1, house);
                    simPlaceCandidate candidate;
                    if (FindJobFromHome(z, candidate))
                    {
                        entBase* old = z->GetJob();
                        if (old != nullptr)
                            z->LeaveJob(false);
                        z->TakeJob(candidate);
                        RecordJobChange(z, old);
                        TracePass(z->GetJob(), "+1 %s (job) 0x%x", z);
                    }
                }
                else
                    moved.pop_back();
                // One house per citizen: after a failed move the others are not tried in this
                // pass.
                break;
            }
        }
    }
    // Housed citizens must be off the lists before the sweep below, which would otherwise mark
    // them as leaving, since they are in atStart.
    for (simCitoyen* z : moved)
        RemoveFromHomelessLists(z);
    for (auto& list : m_Homeless)
    {
        qkVector<simCitoyen*> kept;
        const qkVector<simCitoyen*> copy = list;
        for (simCitoyen* z : copy)
        {
            // Not homeless at the start, so evicted during this pass: kept, and given a turn in
            // the next one.
            if (atStart.count(z) == 0)
            {
                kept.push_back(z);
                continue;
            }
            TracePass(z->GetHome(), "-1 %s (leave hmls) 0x%x", z);
            MarkLeaving(z);
        }
        list = kept;
    }
    ResetHires();
    qkProbase::StopSample();
}

void simCitoyenManager::SavePhaseState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(PHASE_STATE_VERSION);
    out.U32(m_HousePhase);
}

// The block is two 32-bit values, hence the length of 8. The phase is stored only after the
// version matches, so a refused block changes nothing.
bool simCitoyenManager::LoadPhaseState(qkStreamIO& stream, uint32_t length)
{
    if (length != 8 || stream.GetRemaining() < length)
        return false;
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    const uint32_t phase = in.U32();
    if (!in.Ok() || version != PHASE_STATE_VERSION)
        return false;
    // No range test is needed: BuildHouseLists returns a phase at or beyond its stride to 0 on the
    // next sampled call.
    m_HousePhase = phase;
    return true;
}
