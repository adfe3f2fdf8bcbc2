// Benchmark of the territory queries that placement asks on every mouse move (a footprint, a road), at 300 and
// 1,000 districts, against the plain test of every district's polygon; and of a border added and removed again
// with the rebuild of the districts it touches.
#include "P3f.h"
#include "qkVector.h"
#include "qmGeometry2D.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

// The fallback map: 256 height-field cells of 100 along each side.
constexpr float kMax = 25500.0f;

// A grid of columns x rows districts, every other one the player's.
std::unique_ptr<simTerritoryModule> MakeGrid(int columns, int rows)
{
    auto module = std::make_unique<simTerritoryModule>(nullptr);
    module->Reset();
    for (int i = 1; i < columns; ++i)
        module->AddSegment(P3f(kMax * float(i) / float(columns), 0, 0), P3f(kMax * float(i) / float(columns), kMax, 0));
    for (int i = 1; i < rows; ++i)
        module->AddSegment(P3f(0, kMax * float(i) / float(rows), 0), P3f(kMax, kMax * float(i) / float(rows), 0));
    simTerritory* player = module->GetPlayerTerritory();
    for (size_t i = 0; i < module->GetCells().size(); i += 2)
    {
        module->GetCells()[i]->SetOwner(player);
        player->AddCell(module->GetCells()[i]);
    }
    return module;
}

simTerritoryModule& Grid(int64_t districts)
{
    static std::unique_ptr<simTerritoryModule> s_300 = MakeGrid(15, 20);
    static std::unique_ptr<simTerritoryModule> s_1000 = MakeGrid(25, 40);
    return districts == 300 ? *s_300 : *s_1000;
}

struct Placement
{
    qkVector<P2f> m_Footprint;
    qmRect2f m_Bounds;
    qkVector<P2f> m_Road;
};

// Footprints of 20 m and roads of 60 m at points spread over the map.
const std::array<Placement, 256>& Placements()
{
    static std::array<Placement, 256> s_Placements = [] {
        std::array<Placement, 256> out;
        uint32_t state = 7;
        for (Placement& p : out)
        {
            state = state * 1664525u + 1013904223u;
            const float x = float(state >> 8) / float(1u << 24) * (kMax - 7000.0f);
            state = state * 1664525u + 1013904223u;
            const float y = float(state >> 8) / float(1u << 24) * (kMax - 7000.0f);
            p.m_Footprint = {{x, y}, {x + 2000, y}, {x + 2000, y + 2000}, {x, y + 2000}};
            p.m_Bounds = {x, y, x + 2000, y + 2000};
            p.m_Road = {{x, y}, {x + 3000, y + 1000}, {x + 6000, y + 500}};
        }
        return out;
    }();
    return s_Placements;
}

// The plain form: the overlap test against every district not owned by the player, no bounds first.
const simTerritoryCell* BruteFootprint(const simTerritoryModule& module, const Placement& p)
{
    const simTerritory* player = module.GetPlayerTerritory();
    for (const simTerritoryCell* cell : module.GetCells())
        if (cell->m_Owner != player &&
            qmIsPolygonCrossingPolygon(p.m_Footprint.data(), int32_t(p.m_Footprint.size()), cell->m_Polygon.data(),
                                       int32_t(cell->m_Polygon.size()), false, true))
            return cell;
    return nullptr;
}

const simTerritoryCell* BruteRoad(const simTerritoryModule& module, const Placement& p)
{
    const simTerritory* player = module.GetPlayerTerritory();
    for (const simTerritoryCell* cell : module.GetCells())
    {
        if (cell->m_Owner == player)
            continue;
        for (size_t i = 0; i + 1 < p.m_Road.size(); ++i)
            if (qmIsSegmentCrossingPointVector(cell->m_Polygon, p.m_Road[i], p.m_Road[i + 1], true))
                return cell;
    }
    return nullptr;
}

void BM_FootprintQuery(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    size_t i = 0;
    for (auto _ : state)
    {
        const Placement& p = Placements()[i++ & 255];
        benchmark::DoNotOptimize(module.FindForeignCellUnderFootprint(p.m_Bounds, p.m_Footprint));
    }
}

void BM_FootprintBruteForce(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BruteFootprint(module, Placements()[i++ & 255]));
}

void BM_RoadQuery(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    size_t i = 0;
    for (auto _ : state)
    {
        const Placement& p = Placements()[i++ & 255];
        benchmark::DoNotOptimize(module.FindForeignCellUnderRoad(p.m_Road, 800.0f));
    }
}

void BM_RoadBruteForce(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(BruteRoad(module, Placements()[i++ & 255]));
}

// A border across one column of districts, added (crossings, splits, rebuild) and removed again.
void BM_AddAndRemoveSegment(benchmark::State& state)
{
    std::unique_ptr<simTerritoryModule> module = MakeGrid(25, 40);
    const float x = kMax / 25.0f * 0.5f;
    for (auto _ : state)
    {
        module->AddSegment(P3f(x, 0, 0), P3f(x, kMax, 0));
        // The border was cut into one piece per row: each is removed at its middle.
        for (int row = 0; row < 40; ++row)
        {
            simTerritorySegment* nearest = nullptr;
            P3f at;
            if (module->FindNearestSegmentPoint(P3f(x, kMax * (float(row) + 0.5f) / 40.0f, 0), at, nearest) < 1.0f)
                module->RemoveSegment(nearest);
        }
    }
    state.counters["districts"] = double(module->GetCells().size());
}

} // namespace

BENCHMARK(BM_FootprintQuery)->Arg(300)->Arg(1000);
BENCHMARK(BM_FootprintBruteForce)->Arg(300)->Arg(1000);
BENCHMARK(BM_RoadQuery)->Arg(300)->Arg(1000);
BENCHMARK(BM_RoadBruteForce)->Arg(300)->Arg(1000);
BENCHMARK(BM_AddAndRemoveSegment)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
