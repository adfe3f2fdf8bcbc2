// Benchmark of the building colouring overlay's alarm refresh (the display cleared, every house's residents
// counted and its satisfaction formula asked, its icon or label placed and its tint given) at 1,250 and 12,500
// houses (aim: at most 16 ms), against its peer, one pass over the same houses reading their residents and asking
// the same formula once each; and a simulation step in which 23 fires are lit (as at x30 in the M city), its
// redraws held and drawn once at the step's end, against the same redraws made at each fire.
#include "P3f.h"
#include "qkUniString.h"
#include "qkVector.h"
#include "simBuildingColor.h"
#include "simBuildingColorHooks.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Houses are addresses in one block; each has four residents, one in four without a job, and a culture.
struct BenchTown
{
    std::vector<char> m_Block;
    qkVector<entBase*> m_Houses;
    qkVector<entBase*> m_Workplaces;
    std::vector<qkVector<simCitoyen*>> m_Residents;
    std::vector<std::unique_ptr<simCitoyen>> m_Citizens;
    entBase* m_Subject = nullptr;
    uint64_t m_Tints = 0;
};
BenchTown* s_Town = nullptr;

size_t IndexOf(const entBase* house)
{
    return size_t(reinterpret_cast<const char*>(house) - s_Town->m_Block.data());
}

void MakeTown(BenchTown& town, int32_t houses)
{
    town.m_Block.assign(size_t(houses), 0);
    town.m_Residents.resize(size_t(houses));
    for (int32_t i = 0; i < houses; ++i)
    {
        entBase* house = reinterpret_cast<entBase*>(town.m_Block.data() + i);
        town.m_Houses.push_back(house);
        for (int32_t r = 0; r < 4; ++r)
        {
            town.m_Citizens.push_back(std::make_unique<simCitoyen>(i % 6));
            if (r != 0)
                town.m_Citizens.back()->SetPlace(simSLOT_JOB, house, 0.0f);
            town.m_Residents[size_t(i)].push_back(town.m_Citizens.back().get());
        }
    }
}

void Hook()
{
    simCitizenHooks& citizens = simGetCitizenHooks();
    citizens.m_GetHousings = [] { return static_cast<const qkVector<entBase*>*>(&s_Town->m_Houses); };
    citizens.m_GetWorkplaces = [] { return static_cast<const qkVector<entBase*>*>(&s_Town->m_Workplaces); };
    citizens.m_GetResidents = [](const entBase* house) {
        return static_cast<const qkVector<simCitoyen*>*>(&s_Town->m_Residents[IndexOf(house)]);
    };
    citizens.m_GetHouseCulture = [](const entBase* house) { return int32_t(IndexOf(house) % 6); };
    citizens.m_SetAsCurrentSubject = [](entBase* entity) { s_Town->m_Subject = entity; };
    // The formula: a demand that varies from house to house, so that some houses pass and some show an icon.
    simGetCultureFormulaHooks().m_GetDemand = [](int32_t, int32_t need) {
        return float((IndexOf(s_Town->m_Subject) * 7 + size_t(need) * 13) % 100);
    };
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    hooks.m_SetColour = [](entBase*, uint32_t colour, bool) { s_Town->m_Tints += colour != 0; };
    hooks.m_ResetColour = [](entBase*) {};
    hooks.m_GetPlacement = [](const entBase* house, P3f& position, float& height) {
        position = P3f(float(IndexOf(house) % 100) * 400.0f, float(IndexOf(house) / 100) * 400.0f, 0.0f);
        height = 600.0f;
        return true;
    };
    hooks.m_AddIcon = [](const P3f&, int32_t, int32_t, int32_t, int32_t, int32_t) {};
    hooks.m_AddLabel = [](const qkUniString&, const P3f&, uint32_t, int32_t, int32_t, int32_t, const float*) {};
    hooks.m_ClearDisplay = [] {};
    hooks.m_SetRoadColorMode = [](int32_t) {};
}

void BM_AlarmRefresh(benchmark::State& state)
{
    BenchTown town;
    s_Town = &town;
    MakeTown(town, int32_t(state.range(0)));
    Hook();
    simBuildingColor::Init(nullptr, false);
    simBuildingColor::SetAlarmColouring(true);
    simBuildingColor::SetAlarmFlag(true);
    for (auto _ : state)
        simBuildingColor::RefreshIfActive();
    state.counters["tints per pass"] = double(town.m_Tints) / double(state.iterations());
    s_Town = nullptr;
}

// Args: houses, fires lit in the step, held (1) or redrawn at each fire (0).
void BM_FiresInOneStep(benchmark::State& state)
{
    BenchTown town;
    s_Town = &town;
    MakeTown(town, int32_t(state.range(0)));
    Hook();
    simBuildingColor::Init(nullptr, false);
    simBuildingColor::SetAlarmColouring(true);
    simBuildingColor::SetAlarmFlag(true);
    for (auto _ : state)
    {
        if (state.range(2) != 0)
            simBuildingColor::HoldAlarms();
        for (int64_t fire = 0; fire < state.range(1); ++fire)
            simBuildingColor::RefreshIfActive();
        if (state.range(2) != 0)
            simBuildingColor::ReleaseAlarms();
    }
    state.counters["tints per step"] = double(town.m_Tints) / double(state.iterations());
    s_Town = nullptr;
}

// The peer: the residents read and the formula asked once for every house.
void BM_HousePass(benchmark::State& state)
{
    BenchTown town;
    s_Town = &town;
    MakeTown(town, int32_t(state.range(0)));
    Hook();
    simCitizenHooks& citizens = simGetCitizenHooks();
    for (auto _ : state)
    {
        int32_t jobless = 0;
        float sum = 0.0f;
        for (entBase* house : *citizens.m_GetHousings())
        {
            for (const simCitoyen* citizen : *citizens.m_GetResidents(house))
                jobless += citizen->HasJob() ? 0 : 1;
            citizens.m_SetAsCurrentSubject(house);
            sum += ComputeResidenceSatisfaction(citizens.m_GetHouseCulture(house));
        }
        benchmark::DoNotOptimize(jobless);
        benchmark::DoNotOptimize(sum);
    }
    s_Town = nullptr;
}

} // namespace

BENCHMARK(BM_AlarmRefresh)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HousePass)->Arg(1250)->Arg(12500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiresInOneStep)->Args({12500, 23, 1})->Args({12500, 23, 0})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
