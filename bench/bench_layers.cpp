// Benchmarks of the layer computation: a service layer, a culture layer, the population and the worker layer at
// 240 x 240 and 400 x 400 cells, painted from 1,250 buildings in ten prototypes, and the sea effect at 400 x 400,
// against the peer, a clear and one 3 x 3 smoothing of the same 16-bit grid (the memory-bandwidth floor).
#include "qkINI.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simCityLandscapeParam.h"
#include "simLayerSmoother.h"
#include "simLayerUpdate.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBuildings = 1250;
constexpr int32_t kPrototypes = 10;
// The default terrain: 256 cells of 100 world units.
constexpr float kTownSide = 25600.0f;

// Takes the place of an entBase in the hooks. Its address travels as an entBase pointer but no
// entBase exists there, so only the hooks set in FillTown may look behind it, through AsFake.
struct FakeBuilding
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    int32_t m_Group = 0;
};

// The hooks hand out addresses of these elements, so the vector must not grow while a layer is
// computed; FillTown fills it once and nothing adds to it later.
std::vector<FakeBuilding> s_Buildings;
simTransmitter s_Transmitters[kPrototypes];
simTransmitterCulture s_Culture;

const FakeBuilding* AsFake(const entBase* building)
{
    return reinterpret_cast<const FakeBuilding*>(building);
}

// Builds the town and installs the hooks on the first call only. The hooks capture nothing and
// read the statics above, so they stay usable for all the benchmarks that follow.
void FillTown()
{
    if (!s_Buildings.empty())
        return;
    // The fixed seed gives the same town on every run and for both grid sizes, which keeps the
    // timings comparable.
    uint32_t seed = 12345u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 give a fraction from 0 up to but not including 1, and
        // a float holds 24 bits exactly.
        return float(seed >> 8) / float(1u << 24);
    };
    // Braces evaluate their values from left to right, so x always takes the first number and y
    // the second. The remainder spreads the buildings evenly, 125 to each of the ten groups.
    for (int32_t i = 0; i < kBuildings; ++i)
        s_Buildings.push_back({next() * kTownSide, next() * kTownSide, i % kPrototypes});
    for (int32_t p = 0; p < kPrototypes; ++p)
        for (uint32_t k = 0; k < simTransmitter::KindCount; ++k)
        {
            // Prototype 0 gets 0.05 and 600, prototype 9 gets 0.14 and 1500. The values are the
            // same for every kind, so they do not depend on the layer chosen.
            s_Transmitters[p].m_Impact[k] = 0.05f + 0.01f * float(p);
            s_Transmitters[p].m_ImpactRangeMin[k] = 600.0f + 100.0f * float(p);
        }
    s_Culture.m_Intensity = 0.02f;
    s_Culture.m_Radius = 800.0f;
    simCityHooks& city = simGetCityHooks();
    // The layer number is ignored: every building is listed for whichever layer asks. The resize
    // comes first because m_Group, 0 to 9, indexes the lists directly.
    city.m_ListLayerEmitters = [](uint32_t, qkVector<qkVector<entBase*>>& groups) {
        groups.resize(kPrototypes);
        for (FakeBuilding& building : s_Buildings)
            groups[size_t(building.m_Group)].push_back(reinterpret_cast<entBase*>(&building));
    };
    city.m_GetTransmitter = [](const entBase* building) -> const simTransmitter* {
        return &s_Transmitters[AsFake(building)->m_Group];
    };
    city.m_GetCultureTransmitter = [](const entBase*) -> const simTransmitterCulture* { return &s_Culture; };
    city.m_ListBuildings = [](qkVector<entBase*>& buildings) {
        for (FakeBuilding& building : s_Buildings)
            buildings.push_back(reinterpret_cast<entBase*>(&building));
    };
    simGetCitizenHooks().m_GetGroundPosition = [](const entBase* building, float& x, float& y) {
        x = AsFake(building)->m_X;
        y = AsFake(building)->m_Y;
        return true;
    };
}

// The map manager with every layer at the cell count per side given.
std::unique_ptr<simMapManagerModule> Maps(int64_t side)
{
    FillTown();
    const std::string path = (std::filesystem::temp_directory_path() / "bench_layers_RUDSimMap.ini").string();
    {
        // The inner block closes the stream, so the whole text is on disk before ini.Load reads
        // it.
        std::ofstream out(path);
        out << "[MAP_DEFAULT]\n";
        // Layers 0 to 16 all get the same cell size: 25600 / 400 = 64, or 25600 / 240, written as
        // 106.667 with the stream's six digits.
        for (int32_t id = 0; id <= 16; ++id)
            out << "[LAYER" << id << "]\nID=" << id << "\nSizeCell=" << kTownSide / float(side) << "\n";
        out << "[MAP_NOMAP]\n";
    }
    auto maps = std::make_unique<simMapManagerModule>(nullptr);
    qkINI ini;
    ini.Load(qkString(path.c_str()), true, true);
    maps->LoadMaps(ini, "RUDSimMap.ini");
    std::filesystem::remove(path);
    return maps;
}

// Reports the real size of layer 1, which has the same cell size as the other layers; 0 means that
// the layer was not made.
void Cells(benchmark::State& state, const simMapManagerModule& maps)
{
    const simRawSimulationMap* map = maps.GetLayer(1);
    state.counters["cells"] = map != nullptr ? double(map->GetCells().size()) : 0.0;
}

void BM_ServiceLayer(benchmark::State& state)
{
    auto maps = Maps(state.range(0));
    for (auto _ : state)
        ComputeLayer(1, false);
    Cells(state, *maps);
}

void BM_CultureLayer(benchmark::State& state)
{
    auto maps = Maps(state.range(0));
    for (auto _ : state)
        ComputeLayer_Culture(9);
    Cells(state, *maps);
}

void BM_PopulationLayer(benchmark::State& state)
{
    auto maps = Maps(state.range(0));
    for (auto _ : state)
        ComputeLayer_Population();
    Cells(state, *maps);
}

void BM_WorkerLayer(benchmark::State& state)
{
    auto maps = Maps(state.range(0));
    for (auto _ : state)
        ComputeLayer_Worker();
    Cells(state, *maps);
}

// The peer: a clear and one smoothing of the same grid.
void BM_ClearAndSmooth(benchmark::State& state)
{
    auto maps = Maps(state.range(0));
    simRawSimulationMap* map = maps->GetLayer(1);
    for (auto _ : state)
    {
        // Refilled on each pass, so the smoothing never starts from the result of the pass before.
        map->Fill(0.25f);
        maps->GetSmoother().SmoothLayer(1, 1.0f);
        benchmark::DoNotOptimize(map->GetCells().data());
    }
    Cells(state, *maps);
}

// Water over the left third of the town.
float Shore(float x, float)
{
    return x < kTownSide / 3.0f ? -1.0f : 10.0f;
}

// Needs neither the town nor the map manager: the ground heights come from Shore and the result
// goes to a plain vector.
void BM_SeaEffect(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    const float cell = kTownSide / float(side);
    simCityLandscapeParam topography;
    // The last value grows with the cell, 15 * 64 = 960 at 400 cells a side, so it spans 15 cells
    // whatever the grid size.
    topography.Set(0.1f, 0.0f, 0.0f, 0.0f, 0.5f, 15.0f * cell);
    // Declared outside the loop so that its storage can be reused from one pass to the next.
    qkVector<float> out;
    for (auto _ : state)
    {
        CalcSeaEffectOnEnvironment(out, side, side, cell, 0.0f, topography, Shore);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = double(side) * side;
}

} // namespace

// Each Arg is the number of cells per side that the benchmark reads as state.range(0).
BENCHMARK(BM_ServiceLayer)->Arg(240)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CultureLayer)->Arg(240)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PopulationLayer)->Arg(240)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkerLayer)->Arg(240)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClearAndSmooth)->Arg(240)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SeaEffect)->Arg(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
