// The city benchmark: generated cities of 1,000, 10,000 and 100,000 places filled by immigration, run tick by
// tick at x1 and x30 with the native or the script formulas: ticks per second, the p50, p99 and largest tick,
// each profiled function's share, and the memory per citizen; against the peer, the memory-bound floor of one
// pass over every citizen and building record per tick. Aims (native formulas, one core of the reference
// machine): 40 ticks a second at 100,000 citizens, a p99 tick of at most 16 ms at 10,000 and 33 ms at 100,000,
// at most 1 KB per citizen (the buildings counted apart), a fill of L in at most 30 s. SIMCITY_TICKS sets the ticks
// timed (600 by default; a game year of 720 s is 3,600 ticks at x1 and 120 at x30), and what the process holds
// after them beyond the full city shows whether anything grows without bound.
#include "benchCityWorld.h"
#include "cSimParameters.h"
#include "entManager.h"
#include "qkProbase.h"
#include "qkProbaseIterator.h"
#include "qkProbaseNode.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simRunWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const s_Sizes[3] = {"S", "M", "L"};

uint32_t TimedTicks()
{
    const char* text = std::getenv("SIMCITY_TICKS");
    const long ticks = text != nullptr ? std::strtol(text, nullptr, 10) : 600;
    return uint32_t(std::clamp(ticks, 10L, 1000000L));
}

// One city of the size, filled, in a world of its own over the sample data.
struct BenchCity : benchCityWorld
{
    bool m_Ok = false;

    BenchCity(const char* size, float speed, bool native) : benchCityWorld("bench_city", native, speed)
    {
        m_Ok = Fill(size) && m_Citizens > 0;
    }
};

// The labelled samples two levels deep, each with its share of the whole time profiled.
void PrintShares()
{
    qkProbaseIterator* top = qkProbase::CreateIterator();
    if (top == nullptr)
        return;
    for (top->First(); !top->IsEnd(); top->Next())
    {
        qkProbaseNode* node = top->GetCurrentChild();
        std::printf(" %s %.1f%%", node->GetLabel(), double(top->GetChildPercentOfRoot()));
        qkProbaseIterator inner(node);
        for (inner.First(); !inner.IsEnd(); inner.Next())
            if (inner.GetChildPercentOfRoot() >= 1.0f)
                std::printf(" [%s %.1f%%]", inner.GetCurrentChild()->GetLabel(), double(inner.GetChildPercentOfRoot()));
    }
    std::printf("\n");
    qkProbase::DeleteIterator(top);
}

void Percentiles(benchmark::State& state, std::vector<double>& ticks)
{
    if (ticks.empty())
        return;
    std::sort(ticks.begin(), ticks.end());
    double total = 0.0;
    for (double t : ticks)
        total += t;
    state.counters["ticks_per_s"] = double(ticks.size()) / total;
    state.counters["p50_ms"] = ticks[ticks.size() / 2] * 1000.0;
    state.counters["p99_ms"] = ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)] * 1000.0;
    state.counters["max_ms"] = ticks.back() * 1000.0;
}

// Args: size (0 S, 1 M, 2 L), speed factor, native formulas (1) or scripts (0).
void BM_CityTicks(benchmark::State& state)
{
    BenchCity city(s_Sizes[state.range(0)], float(state.range(1)), state.range(2) != 0);
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be built or filled");
        return;
    }
    std::vector<double> ticks;
    const uint32_t count = TimedTicks();
    const int64_t clockAtStart = simRunWorld::GetCity()->GetStepClock();
    qkProbase::DeleteIterator(qkProbase::CreateIterator());
    qkProbase::Begin();
    for (auto _ : state)
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            city.Tick();
            ticks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    qkProbase::RefreshRootTime();
    Percentiles(state, ticks);
    state.counters["citizens"] = double(simRunWorld::GetCity()->GetCitizenCount());
    state.counters["bytes_per_citizen"] = double(city.m_Kilobytes) * 1024.0 / double(std::max(city.m_Citizens, 1));
    state.counters["building_kb"] = double(city.m_BuildingKilobytes);
    state.counters["fill_s"] = city.m_FillSeconds;
    // What the timed ticks left held beyond the full city (a game year of 720 s is 3,600 ticks at x1, 120 at x30).
    state.counters["grown_kb"] = double(benchCityWorld::ResidentKilobytes() - city.m_FilledKilobytes);
    const cSimParameters* parameters = cSimParameters::Get();
    const double year = parameters != nullptr ? double(parameters->GetSecondsPerYear()) : 1.0;
    state.counters["game_years"] = double(simRunWorld::GetCity()->GetStepClock() - clockAtStart) / 1000.0 / year;
    // Each profiled function's share of the time, printed once per run.
    std::printf("bench_city %s x%d %s:", s_Sizes[state.range(0)], int(state.range(1)),
                state.range(2) != 0 ? "native" : "script");
    PrintShares();
    qkProbase::End();
}

// The peer: per tick one pass over every citizen record and every building record (home and job links,
// residents and satisfaction), the least a tick that looks at the whole city costs.
void BM_CityMemoryFloor(benchmark::State& state)
{
    BenchCity city(s_Sizes[state.range(0)], 1.0f, true);
    if (!city.m_Ok)
    {
        state.SkipWithError("the city could not be built or filled");
        return;
    }
    const simCitoyenManager* manager = simCitoyenManager::Get();
    const entManager* entities = entManager::Get();
    simCitizenHooks& hooks = simGetCitizenHooks();
    std::vector<double> ticks;
    const uint32_t count = TimedTicks();
    for (auto _ : state)
        for (uint32_t i = 0; i < count; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            float sum = 0.0f;
            uintptr_t links = 0;
            for (const simCitoyen* c : manager->GetCitizenList())
            {
                sum += c->GetSatisfaction() + c->GetPlaceValue(simSLOT_JOB);
                links ^= reinterpret_cast<uintptr_t>(c->GetHome()) ^ reinterpret_cast<uintptr_t>(c->GetJob());
            }
            for (uint32_t e = 0; e < entities->GetCount(); ++e)
            {
                const entBase* building = entities->GetEntity(e);
                const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(building);
                links += residents != nullptr ? residents->size() : 0;
                sum += building->GetPosition().x;
            }
            benchmark::DoNotOptimize(sum);
            benchmark::DoNotOptimize(links);
            ticks.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    Percentiles(state, ticks);
}

} // namespace

BENCHMARK(BM_CityTicks)->ArgsProduct({{0, 1, 2}, {1, 30}, {1, 0}})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityMemoryFloor)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
