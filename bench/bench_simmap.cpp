// Benchmarks of the simulation maps at 192 x 192 and 384 x 384 cells: 500 discs of radius 10 to 60 cells painted
// along the midpoint circle, a whole 3 x 3 smoothing of the map, and its drawing into A8R8G8B8 pixels, against the
// peer, a memcpy of the same 16-bit grid (the memory-bandwidth floor of one pass over it).
#include "simLayerSmoother.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kDiscs = 500;
constexpr float kCell = 100.0f;
// The extent hook below is a lambda without captures, so the side it reports has to live at
// namespace scope. MakeMap sets it afresh for each benchmark.
uint32_t s_Side = 192;

struct Disc
{
    float m_X, m_Y, m_Fraction, m_Inner, m_Outer;
};

// The seed is fixed, so every run at a given side paints the same discs in the same order and the
// timings compare like with like.
std::vector<Disc> MakeDiscs(uint32_t side)
{
    std::vector<Disc> discs;
    uint32_t seed = 2024u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return float(seed >> 8) / float(1u << 24);
    };
    for (int32_t i = 0; i < kDiscs; ++i)
    {
        const float outer = (10.0f + 50.0f * next()) * kCell;
        // A braced list evaluates its items from left to right, which fixes which draw becomes x,
        // y and the fraction. The fraction runs from -0.05 up to 0.15, so some discs lower the
        // map.
        discs.push_back(
            {next() * float(side) * kCell, next() * float(side) * kCell, 0.2f * next() - 0.05f, 0.5f * outer, outer});
    }
    return discs;
}

void MakeMap(simRawSimulationMap& map, uint32_t side)
{
    s_Side = side;
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = y = s_Side;
        size = kCell;
        return true;
    };
    map.Init(kCell, 0x00FF0000u, 0x000000FFu);
    map.m_Id = 1;
}

void BM_PaintDiscs(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    simRawSimulationMap map;
    MakeMap(map, side);
    const std::vector<Disc> discs = MakeDiscs(side);
    int64_t cells = 0;
    for (const Disc& d : discs)
    {
        int32_t x = 0, y = 0;
        map.WorldToCell(d.m_X, d.m_Y, x, y);
        // The cells are counted once, outside the timed loop, for the items figure. The radius is
        // cut to whole cells: 3,456 units give 34.
        cells += map.CountDiscCells(x, y, int32_t(d.m_Outer / kCell));
    }
    for (auto _ : state)
    {
        // Without the reset each iteration would paint over the sum of the earlier ones. Its cost
        // is part of the timed figure.
        map.Fill(0.0f);
        for (const Disc& d : discs)
            map.AddDisc(d.m_X, d.m_Y, d.m_Fraction, d.m_Inner, d.m_Outer);
        benchmark::DoNotOptimize(map.GetCell(side / 2, side / 2));
    }
    state.counters["width"] = double(map.GetWidth());
    state.SetItemsProcessed(int64_t(state.iterations()) * cells);
}
BENCHMARK(BM_PaintDiscs)->Arg(192)->Arg(384);

void BM_SmoothMap(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    simRawSimulationMap map;
    MakeMap(map, side);
    for (const Disc& d : MakeDiscs(side))
        map.AddDisc(d.m_X, d.m_Y, d.m_Fraction, d.m_Inner, d.m_Outer);
    simLayerSmoother smoother;
    for (auto _ : state)
    {
        // The map isn't repainted between iterations, so each call works on the map as the
        // previous call left it.
        smoother.SmoothMap(map);
        benchmark::DoNotOptimize(map.GetCell(side / 2, side / 2));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 2);
}
BENCHMARK(BM_SmoothMap)->Arg(192)->Arg(384);

void BM_DrawMap(benchmark::State& state)
{
    const uint32_t side = uint32_t(state.range(0));
    simRawSimulationMap map;
    MakeMap(map, side);
    for (const Disc& d : MakeDiscs(side))
        map.AddDisc(d.m_X, d.m_Y, d.m_Fraction, d.m_Inner, d.m_Outer);
    qkVector<uint32_t> pixels;
    for (auto _ : state)
    {
        map.Draw(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    // The rate counts the 16-bit cells read, not the 32-bit pixels written, so that it compares
    // with the memcpy peer: 192 x 192 x 2 is 73,728 bytes a pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * side * side * 2);
}
BENCHMARK(BM_DrawMap)->Arg(192)->Arg(384);

// The peer: one copy of the 16-bit grid.
void BM_PeerMemcpy(benchmark::State& state)
{
    const size_t cells = size_t(state.range(0)) * size_t(state.range(0));
    std::vector<int16_t> from(cells, 7), to(cells);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), cells * 2);
        benchmark::DoNotOptimize(to.data());
        // The target is never read by the program, so the compiler has to be made to treat the
        // copied bytes as used.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cells) * 2);
}
BENCHMARK(BM_PeerMemcpy)->Arg(192)->Arg(384);

} // namespace

BENCHMARK_MAIN();
