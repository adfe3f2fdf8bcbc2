// bench_carpetregion: the carpet region builder in a dense block (200 road segments and 100 carpets within reach),
// as the manual placement asks it every cursor move, against the same rays (40 plus 16 per gap) cast by a plain
// loop over an array of the segments' and carpets' edges; and a frame of the automatic carpets with 5,000 seeds
// waiting, against a plain loop ageing as many timers.
#include "P2f.h"
#include "qmGeometry2D.h"
#include "scaCarpetDesc.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaCarpetRegionBuilder.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times the region builder and the manager's seed update against plain loops, on a street grid
// made up in memory. The carpet hooks are pointed at functions that read the static road array and
// hand out pointers to its elements as segments, so the array must not be resized while such
// pointers are in use. Block fills that array, installs the hooks, adds the carpets and then
// copies the edges of both into a flat list for the ray loop. Every benchmark but the plain timer
// loop builds its own Block before its timed loop.
struct Road
{
    P2f m_Corners[4];
};
// At namespace scope because the hook functions capture nothing and have no other way to reach the
// roads.
std::vector<Road> s_Roads;

const Road* Of(const void* segment)
{
    return static_cast<const Road*>(segment);
}

void Bounds(const Road& road, float* b)
{
    // Starts inside out, so the first corner replaces all four values. The order is least x, least
    // y, greatest x, greatest y.
    b[0] = b[1] = 1e30f;
    b[2] = b[3] = -1e30f;
    for (const P2f& c : road.m_Corners)
    {
        b[0] = std::fmin(b[0], c.x);
        b[1] = std::fmin(b[1], c.y);
        b[2] = std::fmax(b[2], c.x);
        b[3] = std::fmax(b[3], c.y);
    }
}

void FillRoadHooks()
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    hooks.m_GetRoadSegmentsInRect = [](float minX, float minY, float maxX, float maxY, qkVector<const void*>& out) {
        for (const Road& road : s_Roads)
        {
            float b[4];
            Bounds(road, b);
            // Touching counts as overlap: a road that ends at x = 3000 is returned for a rectangle
            // that starts at 3000.
            if (!(b[0] > maxX || b[1] > maxY || b[2] < minX || b[3] < minY))
                out.push_back(&road);
        }
    };
    hooks.m_GetRoadSegmentBounds = [](const void* segment, float* b) { Bounds(*Of(segment), b); };
    hooks.m_GetRoadSegmentEdge = [](const void* segment, int32_t edge, P2f* ends, bool reversed) {
        // The mask wraps the index, so edge 3 runs from corner 3 back to corner 0, and edge 4 is
        // edge 0 again.
        const P2f& a = Of(segment)->m_Corners[edge & 3];
        const P2f& b = Of(segment)->m_Corners[(edge + 1) & 3];
        ends[0] = reversed ? b : a;
        ends[1] = reversed ? a : b;
    };
    hooks.m_CrossRoadSegment = [](const void* segment, const P2f&, const P2f& direction, const P2f& a, const P2f& b,
                                  P2f& crossing, int32_t& edge, bool& side) {
        bool hit = false;
        for (int32_t k = 0; k < 4; ++k)
        {
            const P2f& e0 = Of(segment)->m_Corners[k];
            const P2f& e1 = Of(segment)->m_Corners[(k + 1) & 3];
            P2f c;
            // An edge that is not hit leaves the outputs alone, so with no hit at all the caller's
            // values remain and the result is false.
            if (!qmSegmentIntersection2D(c, a, b, e0, e1))
                continue;
            hit = true;
            crossing = c;
            edge = k;
            // The vector is the direction turned left by 90 degrees. For direction (1, 0) it is
            // (0, 1), so an edge ending above the crossing gives false, and one ending below or on
            // it gives true.
            side = !((e1 - c).Dot(P2f(-direction.y, direction.x)) > 0.0f);
        }
        return hit;
    };
    hooks.m_GetRoadHeightAt = [](const void*, const P2f&, float& height) {
        // The same height as the block's carpets, so roads and carpets lie level.
        height = 100.0f;
        return true;
    };
}

Road Box(float x0, float y0, float x1, float y1)
{
    // Edge 0 is the bottom, 1 the right, 2 the top and 3 the left side, with y pointing up.
    return Road{{P2f(x0, y0), P2f(x1, y0), P2f(x1, y1), P2f(x0, y1)}};
}

// Ten streets each way, 3000 apart and 200 wide, each cut into ten segments; a carpet of 800 in each of the
// hundred cells of the grid.
struct Block
{
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
    scaCarpetRegionBuilder m_Builder;
    std::vector<P2f> m_Edges;

    Block()
    {
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        FillRoadHooks();
        // The array is shared by all Blocks; without this, each new one would add another 200
        // roads to those of the one before.
        s_Roads.clear();
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
            {
                // For i = 1 and j = 2 this street piece covers x 6000 to 9000 and y 2900 to 3100;
                // the next line adds its mirror image, x 2900 to 3100 and y 6000 to 9000.
                s_Roads.push_back(Box(j * 3000.0f, i * 3000.0f - 100.0f, (j + 1) * 3000.0f, i * 3000.0f + 100.0f));
                s_Roads.push_back(Box(i * 3000.0f - 100.0f, j * 3000.0f, i * 3000.0f + 100.0f, (j + 1) * 3000.0f));
            }
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 10; ++j)
            {
                scaCarpetDesc desc;
                // The carpet spans 2000 to 2800 within its cell, which leaves 100 to the edge of
                // the next street at 2900.
                const float x = i * 3000.0f + 2000.0f, y = j * 3000.0f + 2000.0f;
                desc.m_Polygon = {P2f(x, y), P2f(x, y + 800), P2f(x + 800, y + 800), P2f(x + 800, y)};
                desc.m_Height = 100.0f;
                m_Manager.AddSurfaceCarpet(desc);
            }
        for (const Road& road : s_Roads)
            for (int k = 0; k < 4; ++k)
            {
                // Two points in a row make one edge, a layout the ray loop relies on; the roads
                // give 800 edges.
                m_Edges.push_back(road.m_Corners[k]);
                m_Edges.push_back(road.m_Corners[(k + 1) & 3]);
            }
        for (const scaCarpet* carpet : m_Manager.GetSurfaceCarpets())
            for (uint32_t k = 0; k < carpet->GetPointCount(); ++k)
            {
                m_Edges.push_back(carpet->GetPoint(k));
                m_Edges.push_back(carpet->GetPoint(k + 1));
            }
    }
    ~Block() { m_Manager.Shutdown(); }
};

// Open ground in the cell that starts at 12000: 700 from the nearest street edges at 12100, and
// 1200 before the carpet at 14000.
const P2f SEED(12800.0f, 12800.0f);

void BM_TryGrow(benchmark::State& state)
{
    Block block;
    for (auto _ : state)
    {
        // The builder lives across iterations, so it is switched off before each call instead of
        // going on from the last result.
        block.m_Builder.SetActive(false);
        benchmark::DoNotOptimize(block.m_Builder.TryGrow(SEED, 200.0f, 6400.0f, false));
    }
    state.counters["regions"] = double(block.m_Builder.GetRegions().size());
}
BENCHMARK(BM_TryGrow)->Unit(benchmark::kMicrosecond);

// The least cost of the sweep: the same number of rays, each tested against every edge of the array.
void BM_PlainRayLoop(benchmark::State& state)
{
    Block block;
    block.m_Builder.TryGrow(SEED, 200.0f, 6400.0f, false);
    // Taken from one untimed run of the builder: 3 regions give 40 + 16 * 2 = 72 rays.
    const int rays = 40 + 16 * int(block.m_Builder.GetRegions().size() - 1);
    for (auto _ : state)
    {
        float nearest = 0.0f;
        for (int r = 0; r < rays; ++r)
        {
            const float angle = float(r) * 6.2831853f / float(rays);
            const P2f end = SEED + P2f(std::cos(angle), std::sin(angle)) * 15000.0f;
            float best = 1e30f;
            for (size_t e = 0; e < block.m_Edges.size(); e += 2)
            {
                P2f hit;
                // Compares squared distances, which spares a square root; a ray that hits nothing
                // keeps 1e30.
                if (qmSegmentIntersection2D(hit, SEED, end, block.m_Edges[e], block.m_Edges[e + 1]))
                    best = std::fmin(best, (hit - SEED).Dot(hit - SEED));
            }
            nearest += best;
        }
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["rays"] = double(rays);
}
BENCHMARK(BM_PlainRayLoop)->Unit(benchmark::kMicrosecond);

// A frame of the automatic carpets with 5,000 seeds still waiting, against a plain loop ageing as many timers.
void BM_UpdateAutoCarpets(benchmark::State& state)
{
    Block block;
    for (int i = 0; i < 5000; ++i)
    {
        scaCarpetSeed seed;
        // A grid of 100 columns 300 apart and 50 rows 600 apart; the last seed lies at (29700,
        // 29400).
        seed.m_X = float(i % 100) * 300.0f;
        seed.m_Y = float(i / 100) * 600.0f;
        seed.m_Timer = 1e30f;
        block.m_Manager.GetSeeds().push_back(seed);
    }
    for (auto _ : state)
        block.m_Manager.UpdateAutoCarpets(0.2f);
    state.counters["seeds"] = double(block.m_Manager.GetSeeds().size());
}
BENCHMARK(BM_UpdateAutoCarpets)->Unit(benchmark::kMicrosecond);

void BM_PlainTimerLoop(benchmark::State& state)
{
    std::vector<float> timers(5000, 1e30f);
    for (auto _ : state)
    {
        for (float& timer : timers)
            timer -= 0.2f;
        benchmark::DoNotOptimize(timers.data());
    }
}
BENCHMARK(BM_PlainTimerLoop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
