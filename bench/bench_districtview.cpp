// Benchmark of the district view's rebuild (fills, map-edge extension and inner borders of every district, no
// device) at 300 and 1,000 districts (aim: at most 16 ms), against its peer, one pass over the same polygons'
// vertices writing as many points.
#include "P3f.h"
#include "qkVector.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "simTerritoryQuadRender.h"

#include <benchmark/benchmark.h>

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

void BM_DistrictViewRebuild(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    simTerritoryQuadRender quads;
    for (auto _ : state)
    {
        quads.RebuildQuads(module);
        benchmark::DoNotOptimize(quads.GetFillVertices().data());
    }
    state.counters["districts"] = double(module.GetCells().size());
    state.counters["vertices"] = double(quads.GetFillVertices().size() + quads.GetBorderVertices().size());
}

// The peer: every polygon's vertices read once, and as many points written as the rebuild writes.
void BM_VertexPass(benchmark::State& state)
{
    const simTerritoryModule& module = Grid(state.range(0));
    simTerritoryQuadRender quads;
    quads.RebuildQuads(module);
    const size_t written = quads.GetFillVertices().size() + quads.GetBorderVertices().size();
    qkVector<P2f> out;
    for (auto _ : state)
    {
        out.clear();
        out.reserve(written);
        for (const simTerritoryCell* cell : module.GetCells())
            for (const P2f& point : cell->m_Polygon)
                out.push_back(point);
        while (out.size() < written)
            out.push_back(out[out.size() % module.GetCells().size()]);
        benchmark::DoNotOptimize(out.data());
    }
}

} // namespace

BENCHMARK(BM_DistrictViewRebuild)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VertexPass)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
