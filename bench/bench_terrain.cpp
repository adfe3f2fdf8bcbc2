// Benchmark of the terrain's queries on a 512 x 512 map: heights and ground snaps against a plain bilinear lookup
// in the same 16-bit grid, screen picks across the map, and the slope map's rebuild.
#include "genCameraModule.h"
#include "qgEngineDx.h"
#include "qmMatrix.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint32_t s_Side = 512;
constexpr float s_Cell = 800.0f;
constexpr size_t s_Queries = 1000000;

// Rolling hills, so that every triangle differs.
uint16_t Hill(uint32_t col, uint32_t row)
{
    return uint16_t(4096.0 + 900.0 * std::sin(col * 0.05) * std::cos(row * 0.043) + 300.0 * std::sin(col * 0.31));
}

tcTerrainController& Terrain()
{
    static tcTerrainController* terrain = [] {
        auto* t = new tcTerrainController;
        t->Ignite("");
        tcMapDimensions d = t->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Side;
        t->SetMapDimensions(d);
        tcHeightField* field = t->GetHeightField();
        for (uint32_t row = 0; row < s_Side; ++row)
            for (uint32_t col = 0; col < s_Side; ++col)
                field->GetHeights().At(col, row) = Hill(col, row);
        t->OnHeightsChanged(0, 0, s_Side - 1, s_Side - 1, false);
        return t;
    }();
    return *terrain;
}

const std::vector<float>& Points()
{
    static const std::vector<float> points = [] {
        std::mt19937 engine(7);
        std::uniform_real_distribution<float> across(0.0f, (s_Side - 1) * s_Cell);
        std::vector<float> list(2 * s_Queries);
        for (float& v : list)
            v = across(engine);
        return list;
    }();
    return points;
}

// The peer: a bilinear lookup of the same samples, the memory-bound form of a height query, with the least edge
// handling any lookup needs (positions clamped to the map before they become indices).
float Bilinear(const uint16_t* grid, float x, float y, float inverseCell, float scale)
{
    constexpr float edge = (s_Side - 1) * s_Cell;
    x = std::min(std::max(x, 0.0f), edge);
    y = std::min(std::max(y, 0.0f), edge);
    const float u = x * inverseCell, v = y * inverseCell;
    const uint32_t c = std::min(uint32_t(u), s_Side - 2), r = std::min(uint32_t(v), s_Side - 2);
    const float fu = u - float(c), fv = v - float(r);
    const uint16_t* p = grid + c + r * s_Side;
    const float top = float(p[0]) + (float(p[1]) - float(p[0])) * fu;
    const float bottom = float(p[s_Side]) + (float(p[s_Side + 1]) - float(p[s_Side])) * fu;
    return (top + (bottom - top) * fv) * scale;
}

void BM_GetHeight(benchmark::State& state)
{
    const tcHeightField& field = *Terrain().GetHeightField();
    const std::vector<float>& points = Points();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < s_Queries; ++i)
        {
            float height;
            field.GetHeight(points[2 * i], points[2 * i + 1], height);
            sum += height;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s_Queries));
}
BENCHMARK(BM_GetHeight)->Unit(benchmark::kMillisecond);

void BM_SnapToGround(benchmark::State& state)
{
    const tcTerrainController& terrain = Terrain();
    const std::vector<float>& points = Points();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < s_Queries; ++i)
        {
            P3f point(points[2 * i], points[2 * i + 1], 0.0f);
            terrain.SnapToGround(point);
            sum += point.z;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s_Queries));
}
BENCHMARK(BM_SnapToGround)->Unit(benchmark::kMillisecond);

void BM_PlainBilinear(benchmark::State& state)
{
    const uint16_t* grid = Terrain().GetHeightField()->GetHeights().GetData();
    const std::vector<float>& points = Points();
    const float inverse = 1.0f / s_Cell;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (size_t i = 0; i < s_Queries; ++i)
            sum += Bilinear(grid, points[2 * i], points[2 * i + 1], inverse, 1.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(s_Queries));
}
BENCHMARK(BM_PlainBilinear)->Unit(benchmark::kMillisecond);

// One pick per call, at screen points spread over a 1024 x 768 view that sees the whole map from above its
// south edge.
void BM_PickScreenPoint(benchmark::State& state)
{
    tcTerrainController& terrain = Terrain();
    qgEngineDx* engine = qgEngineDx::Get() != nullptr ? qgEngineDx::Get() : qgEngineDx::Create();
    engine->SetSize(1024, 768);
    static genCameraModule camera(nullptr);
    const float size = (s_Side - 1) * s_Cell;
    qmMatrix view, projection;
    view.LookAtRH(P3f(size / 2, -size * 0.3f, size * 0.6f), P3f(size / 2, size / 2, 4096.0f), P3f(0, 0, 1));
    projection.PerspectiveFovRH(1.2f, 1024.0f / 768.0f, 100.0f, 4.0f * size);
    camera.SetView(view, projection);
    int32_t i = 0, hits = 0;
    for (auto _ : state)
    {
        P3f point;
        const int32_t x = (i * 37) % 1024, y = 300 + (i * 53) % 468;
        hits += terrain.PickScreenPoint(x, y, point) ? 1 : 0;
        ++i;
    }
    state.counters["hits"] = benchmark::Counter(double(hits) / double(std::max(i, 1)));
}
BENCHMARK(BM_PickScreenPoint)->Unit(benchmark::kMicrosecond);

void BM_RebuildSlopeMap(benchmark::State& state)
{
    tcHeightField& field = *Terrain().GetHeightField();
    for (auto _ : state)
        field.RebuildSlopeMap();
}
BENCHMARK(BM_RebuildSlopeMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
