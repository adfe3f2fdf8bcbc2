// Benchmark of the information panels' refreshes on simrun's generated M city, filled by immigration at game
// speed 30: the budget's monthly figures (every entity's income and upkeep summed by culture and service, the
// utilities, the loans, the lists sorted and cut, scoring told) and the population statistics (every home, citizen
// and workplace counted per culture, the shares, scoring told); against the peer, one plain pass over the same
// entities reading their income and upkeep. Aims: 2 ms for the budget, 3 ms for the statistics.
#include "benchCityWorld.h"
#include "entBase.h"
#include "entManager.h"
#include "gmoBudgetFigures.h"
#include "gmoPopulationStatistics.h"
#include "simCity.h"
#include "simRunWorld.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

struct BenchPanelsCity : benchCityWorld
{
    bool m_Ok = false;

    BenchPanelsCity() : benchCityWorld("bench_infopanels", true, 30.0f) { m_Ok = Fill("M") && m_Citizens > 0; }
};

void BM_BudgetFigures(benchmark::State& state)
{
    BenchPanelsCity city;
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be made");
        return;
    }
    size_t lines = 0;
    for (auto _ : state)
    {
        gmoBudgetFigures figures;
        figures.Accumulate(gmoBudgetFigures::GatherEntries(), true);
        figures.Total(0.0f);
        figures.SortLists();
        lines = figures.m_Profitable.size() + figures.m_LossMaking.size();
        benchmark::DoNotOptimize(figures.m_Balance);
    }
    state.counters["entities"] = double(entManager::Get()->GetCount());
    state.counters["lines"] = double(lines);
}

void BM_PopulationStatistics(benchmark::State& state)
{
    BenchPanelsCity city;
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be made");
        return;
    }
    for (auto _ : state)
    {
        gmoPopulationStatistics statistics;
        statistics.Compute(gmoPopulationStatistics::Gather());
        benchmark::DoNotOptimize(statistics.m_Share[6]);
    }
    state.counters["citizens"] = double(simRunWorld::GetCity()->GetCitizenCount());
}

// The peer: one pass over the entities reading each one's income and upkeep.
void BM_EntityPassPeer(benchmark::State& state)
{
    BenchPanelsCity city;
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be made");
        return;
    }
    for (auto _ : state)
    {
        int64_t sum = 0;
        for (entBase* entity : entManager::Get()->GetList(entLIST_ALL))
        {
            int32_t total = 0, housing = 0, job = 0, activity = 0, upkeep = 0;
            entBase::ComputeIncome(entity, total, housing, job, activity);
            entBase::GetUpkeepCost(entity, upkeep);
            sum += total - upkeep;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["entities"] = double(entManager::Get()->GetCount());
}

} // namespace

BENCHMARK(BM_BudgetFigures)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PopulationStatistics)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_EntityPassPeer)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_MAIN();
