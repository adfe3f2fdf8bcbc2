// Benchmark of the citizen manager's consistency check, run after every step, at 10,000 and 100,000 citizens:
// with the developer checks off (the step's usual cost) and with the job-link and culture checks on, against the
// peer, one plain pass over the citizen array that reads what the checks read (memory bound).
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simTransmitterJob.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace {

// A workplace of ten workers and a house of ten residents per ten citizens, reached through the hooks.
struct BenchBuilding
{
    simJobComponent* m_Job = nullptr;
    bool m_Accepts = true;
};

BenchBuilding* Of(const entBase* entity)
{
    return reinterpret_cast<BenchBuilding*>(const_cast<entBase*>(entity));
}

struct BenchTown
{
    explicit BenchTown(int64_t citizens)
    {
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetJobComponent = [](entBase* e) { return Of(e)->m_Job; };
        h.m_GetActivityComponent = [](entBase*) -> simActivityComponent* { return nullptr; };
        h.m_HouseAcceptsCulture = [](const entBase* e, int32_t) { return Of(e)->m_Accepts; };
        h.m_AddSegmentTraffic = [](srdMeshSegment*, int32_t, int32_t) {};
        h.m_MarkUtilityBalance = [] {};
        h.m_RefreshAppearance = [](entBase*) {};
        h.m_AddResident = [](entBase*, simCitoyen*, bool) {};
        h.m_GetCurrentFunctionName = [] { return ""; };
        m_JobData.m_TotalJob = 60;
        for (int32_t& jobs : m_JobData.m_JobCulture)
            jobs = 10;
        for (int64_t i = 0; i < citizens; ++i)
        {
            if (i % 10 == 0)
            {
                m_Jobs.push_back(std::make_unique<simJobComponent>(&m_JobData));
                m_Workplaces.emplace_back();
                m_Workplaces.back().m_Job = m_Jobs.back().get();
                m_Houses.emplace_back();
            }
            simCitoyen* citizen = m_Manager.CreateCitizen(int32_t(i % 6));
            m_Manager.AddCitizen(citizen);
            citizen->SetHome(reinterpret_cast<entBase*>(&m_Houses.back()));
            simPlaceCandidate offer;
            offer.m_Building = reinterpret_cast<entBase*>(&m_Workplaces.back());
            citizen->TakeJob(offer);
        }
        m_Manager.ResetHires();
    }

    simTransmitterJob m_JobData;
    std::vector<std::unique_ptr<simJobComponent>> m_Jobs;
    std::deque<BenchBuilding> m_Workplaces;
    std::deque<BenchBuilding> m_Houses;
    simCitoyenManager m_Manager;
};

void BM_CheckConsistencyChecksOff(benchmark::State& state)
{
    BenchTown town(state.range(0));
    simCitoyenManager::s_CheckJobLinks = false;
    simCitoyenManager::s_CheckCultures = false;
    for (auto _ : state)
    {
        town.m_Manager.CheckConsistency();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CheckConsistencyChecksOn(benchmark::State& state)
{
    BenchTown town(state.range(0));
    simCitoyenManager::s_CheckJobLinks = true;
    simCitoyenManager::s_CheckCultures = true;
    for (auto _ : state)
    {
        town.m_Manager.CheckConsistency();
        benchmark::ClobberMemory();
    }
    simCitoyenManager::s_CheckJobLinks = false;
    simCitoyenManager::s_CheckCultures = false;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peer: one pass over the citizen array reading each citizen's leaving flag, job and home.
void BM_PlainPassOverCitizens(benchmark::State& state)
{
    BenchTown town(state.range(0));
    for (auto _ : state)
    {
        uintptr_t sum = 0;
        for (const simCitoyen* citizen : town.m_Manager.GetCitizenList())
            sum += uintptr_t(citizen->GetJob()) ^ uintptr_t(citizen->GetHome()) ^ uintptr_t(citizen->IsLeaving());
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_CheckConsistencyChecksOff)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckConsistencyChecksOn)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassOverCitizens)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
