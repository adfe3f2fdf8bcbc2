// Benchmarks of the housing and job moves, the job and housing passes and the housing attraction update in towns
// of 1,250 and 12,500 houses of eight (10,000 and 100,000 citizens) filled by the housing pass, against the peer,
// one plain pass over the same citizens and houses reading what the moves read. Aim (native formulas): at most
// 16 ms a call at 10,000 citizens and 33 ms at 100,000.
#include "cSimParameters.h"
#include "genFuncScript.h"
#include "qscRuntime.h"
#include "simAttractivity.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simGroupManager.h"
#include "simHousingMoves.h"
#include "simJobMoves.h"
#include "simTransmitterJob.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace {

// It sets the number of citizens, the number of workplaces and the limit that the room hook
// checks, so these stay in step when it changes.
const int32_t kCapacity = 8;

// A building of the town: a house (its residents and attractions) or a workplace (its job component).
struct BenchBuilding
{
    // One more than the building's index in BenchTown::m_Buildings. 0 therefore means no building,
    // and m_FindEntityById answers it with null.
    uint32_t m_Id = 0;
    bool m_House = false;
    qkVector<simCitoyen*> m_Residents;
    float m_Attraction[6] = {};
    // Null for a house, which is how the job component hook tells callers that a house offers no
    // jobs.
    std::unique_ptr<simJobComponent> m_Job;
    // The door's work value (activity 3) and its workplace, for every culture alike.
    float m_WorkValue = 0.0f;
    uint32_t m_WorkId = 0;
};

struct BenchTown;
// The hooks are lambdas without captures and reach the building lists through this pointer, so
// only one town may be alive at a time.
BenchTown* s_Town = nullptr;

// An entBase pointer in this benchmark is really the address of a BenchBuilding. It serves as an
// opaque handle: only the hooks may look behind it, after casting it back here.
BenchBuilding* Of(const entBase* e)
{
    return reinterpret_cast<BenchBuilding*>(const_cast<entBase*>(e));
}

entBase* Entity(BenchBuilding& b)
{
    return reinterpret_cast<entBase*>(&b);
}

// The same 60 that the script formula reaches as 55 + 5, so the script and native runs feed equal
// attractions to the update and differ only in the cost of the call.
float NativeAttraction(int32_t)
{
    return 60.0f;
}

// The constructor builds the town in dependent steps: hooks, groups and job data, workplaces,
// houses that point at a workplace, cultures, citizens in their homes, and at last the hiring
// passes. All of it runs before the timed loop of the benchmark that owns the town.
struct BenchTown
{
    explicit BenchTown(int64_t houses)
    {
        // Set before the hooks are installed, since some of them read the town through it.
        s_Town = this;
        Hooks();
        m_Groups.CreateGroups(simGroupManager::GROUP_COUNT);
        m_JobData.m_TotalJob = 60;
        for (int32_t& jobs : m_JobData.m_JobCulture)
            jobs = 10;
        // The 60 must match m_TotalJob above. The added one makes up for the division rounding
        // down: 1,250 houses hold 10,000 citizens, 10,000 / 60 gives 166, and 167 workplaces offer
        // 10,020 jobs, enough for everyone.
        const int64_t workplaces = houses * kCapacity / 60 + 1;
        for (int64_t i = 0; i < workplaces; ++i)
        {
            BenchBuilding& w = Add();
            // All workplaces are built on the one m_JobData, so its job numbers have to be filled
            // in before this loop.
            w.m_Job = std::make_unique<simJobComponent>(&m_JobData);
            m_Workplaces.push_back(Entity(w));
            m_Groups.AddBuilding(Entity(w));
        }
        for (int64_t i = 0; i < houses; ++i)
        {
            BenchBuilding& h = Add();
            h.m_House = true;
            // Spreads the attractions over 0 to 99 in a repeatable way, so houses differ for a
            // given culture: house 20 and culture 3 give (140 + 39) % 100 = 79.
            for (int32_t c = 0; c < 6; ++c)
                h.m_Attraction[c] = float((i * 7 + c * 13) % 100);
            // Deals the workplaces out in turn. With 167 of them, houses 0 and 167 both point at
            // the first.
            BenchBuilding& w = *Of(m_Workplaces[size_t(i % workplaces)]);
            h.m_WorkValue = 20.0f + float(i % 30);
            h.m_WorkId = w.m_Id;
            m_Houses.push_back(Entity(h));
            m_Groups.AddBuilding(Entity(h));
        }
        Cultures(false);
        // The town fills as the arrival command fills it: each newcomer moves into the next house with room.
        for (int64_t i = 0; i < houses * kCapacity; ++i)
        {
            simCitoyen* c = Manager().CreateCitizen(int32_t(i % 6));
            Manager().AddCitizen(c);
            c->SetSatisfaction(float(i % 97));
            // Eight citizens in a row share a house: 0 to 7 go to house 0, 8 to 15 to house 1. The
            // loop's bound fills every house exactly, so the room hook needn't be asked.
            simGetCitizenHooks().m_AddResident(m_Houses[size_t(i / kCapacity)], c, false);
            m_Groups.AddCitizen(c);
        }
        // A workplace hires one citizen a pass: sixty passes fill the jobs; nobody leaves for want of one.
        for (int32_t c = 0; c < 6; ++c)
            cSimParameters::MaxJobless(c) = 100.0f;
        for (int32_t pass = 0; pass < 60; ++pass)
            Manager().AllJoblessFindAJob();
    }
    ~BenchTown() { s_Town = nullptr; }

    simCitoyenManager& Manager() { return *m_City.GetCitizens(); }
    BenchBuilding& Add()
    {
        m_Buildings.emplace_back();
        // The id is taken after the building is added, so the first one gets 1. m_FindEntityById
        // relies on this when it looks up index id - 1.
        m_Buildings.back().m_Id = uint32_t(m_Buildings.size());
        return m_Buildings.back();
    }
    // The six attractiveness formulas: one script function, or its native entry under the code-pure switch.
    void Cultures(bool native)
    {
        static const char kFormula[] = "f32 AttractionBench()\n{\n    f32 a = 55.0;\n    return a + 5.0;\n}\n";
        qscRuntime& runtime = qscInit();
        // The runtime outlives a town, and this method runs in every constructor and again in the
        // standing benchmarks. The script is therefore compiled only when a lookup doesn't find it
        // yet.
        if (runtime.m_Functions.FindFunctionByTypeNames("AttractionBench", qkVString()) < 0)
            runtime.m_Compiler.CompileText("c:\\scripts\\bench.scp", kFormula, uint32_t(std::strlen(kFormula)));
        // A repeated call replaces the six infos, so those of the previous call are freed first.
        for (simCultureInfo* info : m_Cultures.infos)
            delete info;
        m_Cultures.infos.clear();
        for (int32_t c = 0; c < 6; ++c)
        {
            auto* info = new simCultureInfo();
            info->cultureFunction = genFuncScript::FindFunction("AttractionBench", 0);
            // The native entry is attached in both modes. The switch at the end of this method
            // decides which of the two is measured.
            info->cultureFunction.SetNative(NativeAttraction);
            info->friendlyFlags[c] = 1;
            m_Cultures.infos.push_back(info);
        }
        genScriptFunction::SetCodePure(native);
    }
    // Installs a minimal world in the process-wide hook table. Answers come from BenchBuilding
    // fields or are constants, and side effects such as traffic, traces and appearance do nothing,
    // which keeps their cost out of the timings.
    static void Hooks()
    {
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetJobComponent = [](entBase* e) { return Of(e)->m_Job.get(); };
        h.m_GetActivityComponent = [](entBase*) -> simActivityComponent* { return nullptr; };
        h.m_GetEntityId = [](const entBase* e) { return Of(e)->m_Id; };
        h.m_GetClassId = [](const entBase* e) { return Of(e)->m_House ? 11u : 10u; };
        h.m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* {
            return Of(e)->m_House ? &Of(e)->m_Residents : nullptr;
        };
        h.m_GetHouseCulture = [](const entBase*) { return 0; };
        h.m_HouseAcceptsCulture = [](const entBase*, int32_t) { return true; };
        h.m_GetHomeAttractiveness = [](const entBase* e, int32_t c) { return Of(e)->m_Attraction[c]; };
        h.m_SetHouseAttraction = [](entBase* e, int32_t c, float v) { Of(e)->m_Attraction[c] = v; };
        h.m_AddResident = [](entBase* e, simCitoyen* c, bool) {
            Of(e)->m_Residents.push_back(c);
            c->SetHome(e);
        };
        // Erases the first match and keeps the order of the others. Unlike m_AddResident, it
        // leaves the citizen's own home link alone, so the caller has to deal with that.
        h.m_RemoveResident = [](entBase* e, simCitoyen* c, bool) {
            auto& r = Of(e)->m_Residents;
            for (size_t i = 0; i < r.size(); ++i)
                if (r[i] == c)
                {
                    r.erase(r.begin() + int64_t(i));
                    break;
                }
        };
        h.m_GetHousings = []() -> const qkVector<entBase*>* { return &s_Town->m_Houses; };
        h.m_GetWorkplaces = []() -> const qkVector<entBase*>* { return &s_Town->m_Workplaces; };
        h.m_HouseHasRoomFor = [](const entBase* e, int32_t) { return Of(e)->m_Residents.size() < size_t(kCapacity); };
        h.m_GetHouseCapacity = [](const entBase*, int32_t) { return kCapacity; };
        h.m_IsAGoodCandidate = [](entBase*, simCitoyen*, float) { return true; };
        h.m_FindEntityById = [](uint32_t id) -> entBase* {
            return id >= 1 && id <= s_Town->m_Buildings.size() ? Entity(s_Town->m_Buildings[id - 1]) : nullptr;
        };
        h.m_GetDoor = [](const entBase* e, float& x, float& y, srdMeshSegment*& segment) {
            x = 0.0f;
            y = 0.0f;
            // The building's address travels on disguised as its door segment. m_GetSegmentEnds
            // turns it back to read the work value and id.
            segment = reinterpret_cast<srdMeshSegment*>(const_cast<entBase*>(e));
            return true;
        };
        h.m_GetSegmentEnds = [](srdMeshSegment* segment, int32_t index, simSegmentEnds& ends) {
            const BenchBuilding* b = reinterpret_cast<const BenchBuilding*>(segment);
            ends.m_BX = 100.0f;
            ends.m_Length = 100.0f;
            // Dividing by the six cultures leaves the activity, so indices 18 to 29 count as work.
            // Index 20 gives 3 and answers with the house's work value; index 17 gives 2 and
            // answers with 0.
            const bool work = index / 6 == 3 || index / 6 == 4;
            ends.m_ValueA = ends.m_ValueB = work ? b->m_WorkValue : 0.0f;
            ends.m_IdA = ends.m_IdB = work ? b->m_WorkId : 0u;
            return true;
        };
        h.m_ResolvePlace = [](entBase*, entBase*, int32_t, int32_t, qkVector<srdMeshSegment*>& path, float& cost) {
            // Every place is one segment away at cost 1. The segment is null, which the traffic
            // hook accepts because it ignores its arguments.
            path.assign(1, nullptr);
            cost = 1.0f;
            return true;
        };
        h.m_FindPlaceFromHome = [](entBase* home, int32_t kind, int32_t culture, uint32_t& id, float& score) {
            return simEvaluateDoor(home, culture, kind, score, id);
        };
        h.m_ComputeSatisfaction = [](simCitoyen* c) { return c->GetSatisfaction(); };
        h.m_AddSegmentTraffic = [](srdMeshSegment*, int32_t, int32_t) {};
        h.m_MarkUtilityBalance = [] {};
        h.m_RefreshAppearance = [](entBase*) {};
        h.m_RecomputeHouseCulture = [](entBase*) {};
        h.m_ShowTrace = [](entBase*, const char*) {};
        h.m_IsTraceAttachedTo = [](const simCitoyen*) { return false; };
        h.m_ForgetCitizen = [](simCitoyen*) {};
        h.m_RemoveFromGroup = [](simCitoyen*) {};
        h.m_GetCurrentFunctionName = [] { return ""; };
        h.m_GetGroundPosition = [](const entBase*, float& x, float& y) {
            x = 0.0f;
            y = 0.0f;
            return true;
        };
        h.m_SetAsCurrentSubject = [](entBase*) {};
    }

    simCultureManager m_Cultures;
    simCity m_City;
    simGroupManager m_Groups;
    // Declared before m_Buildings because members are destroyed in reverse order: the job
    // components go before the data they were built on.
    simTransmitterJob m_JobData;
    // A deque, since adding at its end doesn't move the existing elements. Their addresses serve
    // as entity handles everywhere, and a vector would invalidate them when it grows.
    std::deque<BenchBuilding> m_Buildings;
    qkVector<entBase*> m_Houses;
    qkVector<entBase*> m_Workplaces;
};

void BM_RevaluateHousingGroup(benchmark::State& state)
{
    BenchTown town(state.range(0));
    uint32_t group = 0;
    for (auto _ : state)
    {
        RevaluateHousingGroup(town.m_Groups.GetGroup(simGroupManager::FAMILY_HOUSE, group)->buildings);
        // Each iteration handles one group and the next takes the following one, so the reported
        // time is an average over the groups, not the cost of the whole town.
        group = (group + 1) % simGroupManager::GROUP_COUNT;
    }
}

void BM_RevaluateJobGroup(benchmark::State& state)
{
    BenchTown town(state.range(0));
    uint32_t group = 0;
    for (auto _ : state)
    {
        RevaluateJobGroup(town.m_Groups.GetGroup(simGroupManager::FAMILY_WORK, group)->buildings);
        group = (group + 1) % simGroupManager::GROUP_COUNT;
    }
}

// 5,000 arrivals (one a house, at most one per house: a pass houses one newcomer a house): as many residents
// leave their homes (untimed), then the pass houses them again.
void BM_AllHomelessFindAHomeAfterArrivals(benchmark::State& state)
{
    BenchTown town(state.range(0));
    const size_t arrivals = std::min<size_t>(5000, town.m_Houses.size());
    // Spreads the departures over the town. 1,250 houses give 1,250 arrivals at stride 1; 12,500
    // give 5,000 at stride 2, which touches every second house up to index 9,998.
    const size_t stride = town.m_Houses.size() / arrivals;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t i = 0; i < arrivals; ++i)
        {
            entBase* home = town.m_Houses[i * stride];
            simCitoyen* c = Of(home)->m_Residents.empty() ? nullptr : Of(home)->m_Residents.back();
            if (c == nullptr)
                continue;
            // The hook only takes the citizen off the house's list; MakeHomeless then handles the
            // citizen's side. Both fall in the paused stretch, so the timing covers the housing
            // pass alone.
            simGetCitizenHooks().m_RemoveResident(home, c, false);
            town.Manager().MakeHomeless(c);
        }
        state.ResumeTiming();
        town.Manager().AllHomelessFindAHome();
    }
}

// 5,000 arrivals without a job: as many workers quit (untimed), then the pass hires again.
void BM_AllJoblessFindAJobAfterArrivals(benchmark::State& state)
{
    BenchTown town(state.range(0));
    // A copy of the list, taken once, so every iteration makes the same first 5,000 citizens quit,
    // whatever happens to the manager's own list.
    const qkVector<simCitoyen*> citizens = town.Manager().GetCitizenList();
    for (auto _ : state)
    {
        state.PauseTiming();
        for (size_t i = 0; i < 5000 && i < citizens.size(); ++i)
            citizens[i]->LeaveJob(false);
        state.ResumeTiming();
        town.Manager().AllJoblessFindAJob();
    }
}

void BM_UpdateStandingUpdate(benchmark::State& state, bool native)
{
    BenchTown town(state.range(0));
    // The constructor has already set up the script mode; this call rebuilds the cultures in the
    // mode to be measured.
    town.Cultures(native);
    for (auto _ : state)
        UpdateStandingUpdate();
    // The switch is static and outlives the town, so it is put back to the script mode for
    // whatever runs next.
    genScriptFunction::SetCodePure(false);
}

void BM_UpdateStandingUpdateScript(benchmark::State& state)
{
    BM_UpdateStandingUpdate(state, false);
}

void BM_UpdateStandingUpdateNative(benchmark::State& state)
{
    BM_UpdateStandingUpdate(state, true);
}

// The peer: one plain pass over every citizen and every house, reading a satisfaction, a home and six attractions.
void BM_PeerPassOverCitizensAndHouses(benchmark::State& state)
{
    BenchTown town(state.range(0));
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const simCitoyen* c : town.Manager().GetCitizenList())
            sum += c->GetSatisfaction() + (c->GetHome() != nullptr ? 1.0f : 0.0f);
        for (entBase* house : town.m_Houses)
            for (float a : Of(house)->m_Attraction)
                sum += a;
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

// The argument is the number of houses, so the two sizes stand for 10,000 and 100,000 citizens.
BENCHMARK(BM_RevaluateHousingGroup)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RevaluateJobGroup)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllHomelessFindAHomeAfterArrivals)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllJoblessFindAJobAfterArrivals)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateStandingUpdateScript)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateStandingUpdateNative)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerPassOverCitizensAndHouses)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
