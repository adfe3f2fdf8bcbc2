// Benchmarks of the terrain brushes: a stroke frame of the raise and smooth brushes at the largest size over a
// whole 512 x 512 map against a plain loop over the same samples (the peer), and a forest-brush frame of 50
// attempts among 20,000 trees.
#include "entBrushLink.h"
#include "entForest.h"
#include "entForestModule.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "sgNode.h"
#include "srdRoadGround.h"
#include "tcBrush.h"
#include "tcBrushModule.h"
#include "tcForestBrush.h"
#include "tcHeightBrush.h"
#include "tcTerrainController.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr uint32_t s_Side = 512;
constexpr float s_Cell = 800.0f;

// A 512 x 512 grid of rolling ground and the stroke of the largest footprint (4096 x 100) over all of it.
struct Grid
{
    Grid()
    {
        m_Heights.Resize(s_Side, s_Side);
        // The wave keeps each height between 12,000 and 28,000, so the cast to 16 bits neither
        // wraps nor meets a negative value.
        for (uint32_t r = 0; r < s_Side; ++r)
            for (uint32_t c = 0; c < s_Side; ++c)
                m_Heights.At(c, r) = uint16_t(20000 + 8000 * std::sin(float(c) * 0.05f) * std::cos(float(r) * 0.07f));
        const float centre = float(s_Side - 1) * s_Cell * 0.5f;
        m_Stroke.m_Footprint =
            tcBrush::MakeFootprint(P2f(centre, centre), P2f(centre, centre), 409600.0f, true, s_Cell, s_Side, s_Side);
        // One 16 ms frame at the default strength.
        m_Stroke.m_Amount = 0.016f * 6.0f;
    }
    qmArray2<uint16_t> m_Heights;
    tcBrushStroke m_Stroke;
};

void Stroke(benchmark::State& state, int32_t id)
{
    // The grid is filled once, outside the timing, and never put back: each iteration works on the
    // ground the previous one left, here and in PlainLoop alike.
    Grid grid;
    tcHeightBrush brush(nullptr);
    qkINI none;
    brush.Load(id, none);
    for (auto _ : state)
    {
        brush.ApplyToGrid(grid.m_Stroke, grid.m_Heights, s_Cell, 1.0f);
        benchmark::DoNotOptimize(grid.m_Heights.GetData());
        benchmark::ClobberMemory();
    }
    // All 262,144 samples count, also those a brush leaves alone, so the rates of the two versions
    // compare directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Side * s_Side);
}

// The peer: the same samples, coordinates and rule written as one plain loop.
void PlainLoop(benchmark::State& state, bool smooth)
{
    Grid grid;
    const tcBrushFootprint& f = grid.m_Stroke.m_Footprint;
    const float k = grid.m_Stroke.m_Amount;
    const float inv = 1.0f / (f.m_Size * f.m_Size);
    uint16_t* h = grid.m_Heights.GetData();
    const int32_t w = int32_t(s_Side);
    for (auto _ : state)
    {
        // Smoothing works in place, so a sample sees its neighbours in the previous column, and
        // the one above it in its own, already changed by this pass. Swapping the two loops would
        // therefore change the smoothed heights.
        for (int32_t c = f.m_MinColumn; c <= f.m_MaxColumn; ++c)
            for (int32_t r = f.m_MinRow; r <= f.m_MaxRow; ++r)
            {
                const float dx = float(c) * s_Cell - f.m_Origin.x, dy = float(r) * s_Cell - f.m_Origin.y;
                const float u = (dx * f.m_EdgeA.x + dy * f.m_EdgeA.y) * inv;
                const float v = (dx * f.m_EdgeB.x + dy * f.m_EdgeB.y) * inv;
                const float r2 = (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f);
                // r2 is the squared distance from the middle, so only the circle inside the square
                // passes: u = v = 0.9 gives 0.32 and is skipped, while u = v = 0.5 gives 0 and
                // gets the full effect.
                if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f || r2 > 0.25f)
                    continue;
                uint16_t& s = h[c + r * w];
                if (!smooth)
                {
                    // The rise is 0.25 * 0.096 * 20000 = 480 at the middle and falls to 0 at the
                    // rim. It is never negative, so the upper limit alone is tested; that limit
                    // matters because the iterations pile their rises up, and a 16-bit height
                    // would wrap.
                    const int32_t raised = int32_t(s) + int32_t((0.25f - r2) * k * 20000.0f);
                    s = uint16_t(raised > 65535 ? 65535 : raised);
                    continue;
                }
                int32_t sum = 0;
                for (int32_t j = -1; j <= 1; ++j)
                    for (int32_t i = -1; i <= 1; ++i)
                        if (i != 0 || j != 0)
                        {
                            const int32_t nc = c + i, nr = r + j;
                            // A neighbour off the map counts as the sample's own height, which
                            // keeps the divisor at 8. On a straight border three are missing: with
                            // 20,000 here and 20,800 at the other five, the sum is 164,000 and the
                            // mean 20,500.
                            sum += nc < 0 || nr < 0 || nc >= w || nr >= w ? s : h[nc + nr * w];
                        }
                const int32_t a = sum / 8;
                // The weight is 1 at the middle and 0 at the rim. The step is cut to a whole
                // number, so at the middle a gap of 10 gives 0.96, hence 0, and such small bumps
                // remain.
                const int32_t next = int32_t(s) + int32_t(k * (1.0f - 4.0f * r2) * float(a - int32_t(s)));
                s = uint16_t(next < 0 ? 0 : next > 65535 ? 65535 : next);
            }
        benchmark::DoNotOptimize(h);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s_Side * s_Side);
}

void BM_RaiseStroke(benchmark::State& state)
{
    Stroke(state, 0);
}
void BM_RaisePlainLoop(benchmark::State& state)
{
    PlainLoop(state, false);
}
void BM_SmoothStroke(benchmark::State& state)
{
    Stroke(state, 13);
}
void BM_SmoothPlainLoop(benchmark::State& state)
{
    PlainLoop(state, true);
}
BENCHMARK(BM_RaiseStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaisePlainLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothPlainLoop)->Unit(benchmark::kMillisecond);

// The forests' ground: 256 x 256 samples 800 apart.
class BenchGround : public srdRoadGround
{
public:
    float GetHeight(float, float) const override { return 100.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return 256; }
    int32_t GetSamplesY() const override { return 256; }
    uint16_t GetRawHeight(int32_t, int32_t) const override { return 100; }
    void SetRawHeight(int32_t, int32_t, uint16_t) override {}
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}
};

// A forest-brush frame of 50 attempts (its credit at 50 trees) under a brush of size 50 (5000 across), among
// 20,000 trees spread over the 204,800-wide map, half of them in the brush's neighbourhood.
void BM_ForestFrame(benchmark::State& state)
{
    BenchGround ground;
    srdRoadGround::Publish(&ground);
    tcTerrainController terrain;
    terrain.Ignite("");
    tcMapDimensions d = terrain.GetDimensions();
    d.m_CellsX = d.m_CellsY = 256;
    terrain.SetMapDimensions(d);
    entForestModule forests(nullptr);
    forests.Reset();
    entBrushLink::Fill();
    proPrototype tree;
    tree.m_GabaritHeight = 300.0f;
    std::mt19937 engine(5);
    // The wide range ends at 255 * 800 = 204,000, the last sample of the ground; the near one
    // spans a square centred on the cursor's 100,000.
    std::uniform_real_distribution<float> anywhere(0.0f, 204000.0f), near(80000.0f, 120000.0f);
    for (int32_t i = 0; i < 20000; ++i)
    {
        const P2f p = i % 2 == 0 ? P2f(anywhere(engine), anywhere(engine)) : P2f(near(engine), near(engine));
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetLocalPosition(p.x, p.y, 100.0f);
        forests.GetForestAt(p)->AddPart(node, &tree);
    }
    tcBrushModule& brushes = *terrain.GetBrushModule();
    // The cast is unchecked, so brush 27 must be a tcForestBrush.
    tcForestBrush* brush = static_cast<tcForestBrush*>(brushes.SelectBrush(27));
    brush->AddPrototype(tcBrushTreeKind{0, 300.0f, false});
    brushes.SetActive(true);
    brushes.MoveCursorTo(P3f(100000.0f, 100000.0f, 0.0f));
    brushes.Process();
    tcBrushStroke stroke;
    stroke.m_Cursor = P2f(100000.0f, 100000.0f);
    size_t chosen = 0;
    qkGetRandom().Seed(3);
    for (auto _ : state)
    {
        // The credit is set anew in each iteration so that every frame starts with the same 50.
        tcForestBrush::SetCredit(50.0f);
        brush->PrepareStroke(stroke, 0.0f);
        chosen += stroke.m_Trees.size();
    }
    state.counters["trees"] = benchmark::Counter(double(chosen) / double(state.iterations()));
    entBrushLink::Empty();
    qkVector<entForest*> all;
    forests.CollectForests(0.0f, 0.0f, 1.0e9f, 1.0e9f, all);
    for (entForest* forest : all)
        qkDELETE(forest);
    terrain.Shutdown();
    // The ground is a local object, so its published pointer must be withdrawn before the function
    // returns.
    srdRoadGround::Publish(nullptr);
}
BENCHMARK(BM_ForestFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
