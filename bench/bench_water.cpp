// Benchmark of the shore foam's build (the editor's foam update after a stroke) on a 384 x 384 map with a long
// winding coast, against the peer: a marching-squares pass over the same 800-unit grid that links the same
// crossings into segments.
#include "tcFoam.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A 384 x 384 map whose coast winds across it: land where a sum of waves lies above the water.
tcTerrainController& Map()
{
    static tcTerrainController* s_Terrain = nullptr;
    if (s_Terrain == nullptr)
    {
        s_Terrain = new tcTerrainController;
        s_Terrain->Ignite("");
        tcMapDimensions d = s_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 384;
        s_Terrain->SetMapDimensions(d);
        tcHeightField& field = *s_Terrain->GetHeightField();
        for (uint32_t row = 0; row < 384; ++row)
            for (uint32_t column = 0; column < 384; ++column)
            {
                const float wave = std::sin(float(column) * 0.05f) * 40.0f + std::cos(float(row) * 0.07f) * 30.0f;
                field.GetHeights().At(column, row) = float(row) + wave < 192.0f ? 9000 : 1000;
            }
    }
    return *s_Terrain;
}

void FoamRebuild(benchmark::State& state)
{
    Map();
    tcFoam foam;
    for (auto _ : state)
    {
        foam.Rebuild();
        benchmark::DoNotOptimize(foam.GetVertices().data());
    }
    state.counters["points"] = double(foam.GetPoints().size());
    state.counters["segments"] = double(foam.GetSegments().size());
}
BENCHMARK(FoamRebuild)->Unit(benchmark::kMillisecond);

// The peer: marching squares over the same grid, each crossing found by linear interpolation of the corner
// heights, the two crossings of a cell joined into one segment.
void MarchingSquares(benchmark::State& state)
{
    const tcTerrainController& terrain = Map();
    const float w = terrain.GetWaterHeight();
    const float sx = terrain.GetWorldSizeX(), sy = terrain.GetWorldSizeY();
    std::vector<float> segments;
    for (auto _ : state)
    {
        segments.clear();
        for (float y = 0.0f; y < sy - 800.0f; y += 800.0f)
            for (float x = 0.0f; x < sx - 800.0f; x += 800.0f)
            {
                const float cx[4] = {x, x + 800.0f, x + 800.0f, x};
                const float cy[4] = {y, y, y + 800.0f, y + 800.0f};
                float h[4];
                for (int i = 0; i < 4; ++i)
                    h[i] = terrain.GetHeight(cx[i], cy[i]);
                float found[4];
                int n = 0;
                for (int e = 0; e < 4 && n < 4; ++e)
                {
                    const int a = e, b = (e + 1) % 4;
                    if ((h[a] > w) == (h[b] > w))
                        continue;
                    const float t = (w - h[a]) / (h[b] - h[a]);
                    found[n++] = cx[a] + t * (cx[b] - cx[a]);
                    found[n++] = cy[a] + t * (cy[b] - cy[a]);
                }
                if (n == 4)
                    segments.insert(segments.end(), found, found + 4);
            }
        benchmark::DoNotOptimize(segments.data());
    }
    state.counters["segments"] = double(segments.size() / 4);
}
BENCHMARK(MarchingSquares)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
