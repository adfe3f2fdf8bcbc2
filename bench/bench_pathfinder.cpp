// bench_pathfinder: the path finder's search over (cell, incoming direction) on road grids of 384² and 768²
// cells (1,000 random trips on the smaller, the first 200 of them on the larger) and on the sample map's grid as
// the path-finding module holds it (384² cells of 400 over 192 samples of 800, every cell 0: nothing writes the
// roads into it yet), against a plain A* on the same grid (8-connected, binary heap, Euclidean heuristic, no turn
// rule); and a cached trip against a fresh one. The second argument is the grid: 0 roads, 1 the sample map's.
#include "qkRandom.h"
#include "simPathFinderContext.h"
#include "simdisPathFinder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <queue>
#include <vector>

namespace {

// A road grid: roads (value 0) every 12 cells both ways, built land (value 6) between them, and a few blocks
// that cannot be crossed (255); or (open) every cell 0. Costs reach far, so the trips run with no ceiling.
struct Grid
{
    Grid(uint32_t size, bool open) : m_Size(size)
    {
        m_Finder.ResizeCostGrid(size, size);
        m_Finder.m_CostCeiling = 1e30f;
        qkRandom random(size);
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
            {
                const bool road = x % 12 == 0 || y % 12 == 0;
                const bool blocked = !road && random.Next() % 100 < 3;
                m_Finder.GetCostGrid().At(x, y) = open || road ? 0 : blocked ? 255 : 6;
            }
        m_Finder.CostGridChanged();
        // Trips between road cells.
        for (int i = 0; i < 1000; ++i)
        {
            const uint32_t ax = uint32_t(random.Next()) % (size / 12) * 12;
            const uint32_t ay = uint32_t(random.Next()) % size;
            const uint32_t bx = uint32_t(random.Next()) % size;
            const uint32_t by = uint32_t(random.Next()) % (size / 12) * 12;
            m_Trips.push_back({simdisCell{ax, ay}, simdisCell{bx, by}});
        }
    }
    uint32_t m_Size;
    simdisPathFinder m_Finder;
    std::vector<std::pair<simdisCell, simdisCell>> m_Trips;
};

Grid& GetGrid(const benchmark::State& state)
{
    static std::unique_ptr<Grid> s_Grids[3];
    const uint32_t size = uint32_t(state.range(0));
    const bool open = state.range(1) != 0;
    std::unique_ptr<Grid>& grid = s_Grids[open ? 2 : size == 384 ? 0 : 1];
    if (!grid)
        grid = std::make_unique<Grid>(size, open);
    return *grid;
}

// The peer: a plain A* over cells, 8-connected, with the same step and value costs but no turn rule.
class PlainAStar
{
public:
    explicit PlainAStar(const simdisPathFinder& finder) : m_Finder(finder)
    {
        const auto& g = finder.GetCostGrid();
        m_Cost.assign(size_t(g.GetWidth()) * g.GetHeight(), 0.0);
        m_Stamp.assign(m_Cost.size(), 0);
    }
    double Find(simdisCell a, simdisCell b, uint64_t& settled)
    {
        const auto& g = m_Finder.GetCostGrid();
        const uint32_t w = g.GetWidth();
        const uint32_t h = g.GetHeight();
        ++m_Search;
        using Item = std::pair<double, uint32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        auto estimate = [&](uint32_t x, uint32_t y) {
            return std::hypot(double(x) - double(b.x), double(y) - double(b.y)) * 400.0 * (1.0 - 1e-6);
        };
        const uint32_t s = a.x + a.y * w;
        m_Cost[s] = 0.0;
        m_Stamp[s] = m_Search * 2;
        open.push({estimate(a.x, a.y), s});
        while (!open.empty())
        {
            const auto [f, cell] = open.top();
            open.pop();
            if (m_Stamp[cell] == m_Search * 2 + 1)
                continue;
            m_Stamp[cell] = m_Search * 2 + 1;
            ++settled;
            const uint32_t x = cell % w;
            const uint32_t y = cell / w;
            if (x == b.x && y == b.y)
                return m_Cost[cell];
            for (int d = 1; d < 9; ++d)
            {
                const int64_t nx = int64_t(x) + m_Finder.m_Dx[d];
                const int64_t ny = int64_t(y) + m_Finder.m_Dy[d];
                if (nx < 0 || ny < 0 || nx >= int64_t(w) || ny >= int64_t(h))
                    continue;
                const uint32_t n = uint32_t(nx) + uint32_t(ny) * w;
                const uint8_t v = g[n];
                if (v == 255)
                    continue;
                const double c = m_Cost[cell] + double(m_Finder.m_StepCost[d]) + double(m_Finder.m_ValueCost[v]);
                if (m_Stamp[n] == m_Search * 2 + 1 || (m_Stamp[n] == m_Search * 2 && !(c < m_Cost[n])))
                    continue;
                m_Cost[n] = c;
                m_Stamp[n] = m_Search * 2;
                open.push({c + estimate(uint32_t(nx), uint32_t(ny)), n});
            }
        }
        return -1.0;
    }

private:
    const simdisPathFinder& m_Finder;
    std::vector<double> m_Cost;
    std::vector<uint32_t> m_Stamp;
    uint32_t m_Search = 0;
};

void BM_Search(benchmark::State& state)
{
    Grid& grid = GetGrid(state);
    simPathFinderContext search(grid.m_Finder);
    qkVector<simdisCell> path;
    uint64_t settled = 0;
    size_t trip = 0;
    for (auto _ : state)
    {
        // Each trip fresh: the cache is dropped first.
        search.DropCache();
        const auto& t = grid.m_Trips[trip++ % grid.m_Trips.size()];
        benchmark::DoNotOptimize(search.FindPath(t.first, t.second, path));
        settled += search.GetSettledCount();
    }
    state.counters["settled_per_s"] = benchmark::Counter(double(settled), benchmark::Counter::kIsRate);
    state.counters["settled_per_trip"] = double(settled) / double(state.iterations());
}

void BM_PlainAStar(benchmark::State& state)
{
    Grid& grid = GetGrid(state);
    PlainAStar peer(grid.m_Finder);
    uint64_t settled = 0;
    size_t trip = 0;
    for (auto _ : state)
    {
        const auto& t = grid.m_Trips[trip++ % grid.m_Trips.size()];
        benchmark::DoNotOptimize(peer.Find(t.first, t.second, settled));
    }
    state.counters["settled_per_s"] = benchmark::Counter(double(settled), benchmark::Counter::kIsRate);
    state.counters["settled_per_trip"] = double(settled) / double(state.iterations());
}

void BM_CachedTrip(benchmark::State& state)
{
    Grid& grid = GetGrid(state);
    simPathFinderContext search(grid.m_Finder);
    qkVector<simdisCell> path;
    // The first hundred trips found once; then each asked again.
    for (size_t i = 0; i < 100; ++i)
        search.FindPath(grid.m_Trips[i].first, grid.m_Trips[i].second, path);
    size_t trip = 0;
    for (auto _ : state)
    {
        const auto& t = grid.m_Trips[trip++ % 100];
        benchmark::DoNotOptimize(search.FindPath(t.first, t.second, path));
    }
}

BENCHMARK(BM_Search)->Args({384, 0})->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Args({768, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->Args({384, 1})->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAStar)->Args({384, 0})->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAStar)->Args({768, 0})->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainAStar)->Args({384, 1})->Iterations(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedTrip)->Args({384, 0})->Args({768, 0})->Args({384, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
