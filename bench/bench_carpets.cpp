// bench_carpets: the ground carpets of a large city (4,000 carpets): the rectangle query that placement asks every
// frame, against a plain loop over an array of the same boxes; and the ear clipping of 200-point outlines,
// against the polygon clipper's triangulation of the same outlines.
#include "qmPolygonFunc.h"
#include "scaCarpet.h"
#include "scaCarpetDesc.h"
#include "scaCarpetEntity.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "tcTerrainController.h"
#include "wdControllerBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Times the manager's rectangle query against a scan over copied boxes, and the ear clipping
// against the clipper's triangulation. The two query benchmarks share one city, built at first
// use, and start their own random state at the same value, so they ask for the same sequence of
// rectangles. The two triangulation benchmarks take the same outlines, chosen by their argument,
// and reuse their result vectors between iterations. Next supplies repeatable numbers from 0 to
// range for both the city and the queries.
float Next(uint32_t& state, float range)
{
    state = state * 214013u + 2531011u;
    return float((state >> 16) & 0x7FFF) / 32767.0f * range;
}

// 2,500 building carpets and 1,500 free carpets spread over a 192 x 192 map.
struct City
{
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
    // Four floats a carpet: least x, least y, greatest x, greatest y.
    std::vector<float> m_Boxes;

    City()
    {
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        uint32_t state = 4242;
        const float size = 192.0f * 800.0f;
        for (int i = 0; i < 4000; ++i)
        {
            const float x = Next(state, size), y = Next(state, size);
            const float w = 1000.0f + Next(state, 3000.0f), h = 1000.0f + Next(state, 3000.0f);
            // Five of every eight carpets belong to entities: 4000 * 5 / 8 = 2500.
            if (i % 8 < 5)
            {
                scaCarpetRect rect;
                rect.m_Corners[0] = P3f(x, y, 0);
                rect.m_Corners[1] = P3f(x, y + h, 0);
                rect.m_Corners[2] = P3f(x + w, y + h, 0);
                rect.m_Corners[3] = P3f(x + w, y, 0);
                rect.m_Type = i % 18;
                m_Manager.AddEntityCarpet(rect, nullptr);
            }
            else
            {
                scaCarpetDesc desc;
                // A rectangle with a peak in the middle of its top side: with w = h = 1000 the
                // peak is at (x + 500, y + 1200).
                desc.m_Polygon = {P2f(x, y), P2f(x, y + h), P2f(x + w * 0.5f, y + h * 1.2f), P2f(x + w, y + h),
                                  P2f(x + w, y)};
                desc.m_Type = i % 18;
                m_Manager.AddSurfaceCarpet(desc);
            }
        }
        // Copied once all carpets are added, so the scan covers the same carpets as the query;
        // entity carpets come first.
        for (const qkVector<scaCarpet*>* list : {&m_Manager.GetEntityCarpets(), &m_Manager.GetSurfaceCarpets()})
            for (const scaCarpet* carpet : *list)
                m_Boxes.insert(m_Boxes.end(), carpet->GetBounds(), carpet->GetBounds() + 4);
    }
    ~City() { m_Manager.Shutdown(); }
};

City& GetCity()
{
    // Built on the first call and kept until the program ends. The benchmarks call this before
    // their loops, so building is not timed.
    static City s_City;
    return s_City;
}

// The query of a building's footprint under the cursor, moving across the map.
void QueryRect(uint32_t& state, float rect[4])
{
    const float size = 192.0f * 800.0f;
    rect[0] = Next(state, size);
    rect[1] = Next(state, size);
    rect[2] = rect[0] + 4000.0f;
    rect[3] = rect[1] + 4000.0f;
}

void BM_CarpetsInRect(benchmark::State& state)
{
    City& city = GetCity();
    uint32_t seed = 7;
    size_t found = 0;
    for (auto _ : state)
    {
        float rect[4];
        QueryRect(seed, rect);
        found += city.m_Manager.GetCarpetsInRect(rect[0], rect[1], rect[2], rect[3]).size();
        benchmark::DoNotOptimize(found);
    }
    // Divides the sum by the iterations: 300 carpets found in 100 queries are shown as 3.
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CarpetsInRect);

void BM_PlainBoxLoop(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<float>& boxes = city.m_Boxes;
    std::vector<uint32_t> hits;
    // Together with clear, which keeps the capacity, this avoids allocations in the loop as long
    // as a query has at most 64 hits.
    hits.reserve(64);
    uint32_t seed = 7;
    size_t found = 0;
    for (auto _ : state)
    {
        float rect[4];
        QueryRect(seed, rect);
        hits.clear();
        for (size_t i = 0; i < boxes.size(); i += 4)
            if (!(boxes[i] > rect[2] || boxes[i + 1] > rect[3] || boxes[i + 2] < rect[0] || boxes[i + 3] < rect[1]))
                hits.push_back(uint32_t(i / 4));
        found += hits.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlainBoxLoop);

// A 200-point outline: a star of varying radius (concave at every other point), or a circle.
scaCarpetDesc Outline(bool star)
{
    scaCarpetDesc desc;
    for (int i = 0; i < 200; ++i)
    {
        const float angle = float(i) * 6.2831853f / 200.0f;
        // The star takes 6000 at odd points and 10000 at even ones; without star each point gets
        // 10000. Points are 1.8 degrees apart.
        const float radius = star && i % 2 == 1 ? 6000.0f : 10000.0f;
        desc.m_Polygon.push_back(P2f(radius * std::cos(angle), radius * std::sin(angle)));
    }
    return desc;
}

void BM_Triangulate200(benchmark::State& state)
{
    const scaCarpetDesc desc = Outline(state.range(0) != 0);
    // Declared outside the loop, so that later iterations can reuse the memory of the first.
    qkVector<uint32_t> triangles, work;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(scaCarpetSurface::Triangulate(desc, triangles, work));
    }
    state.SetLabel(state.range(0) != 0 ? "star" : "circle");
}
BENCHMARK(BM_Triangulate200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ClipperTriangulate200(benchmark::State& state)
{
    const scaCarpetDesc desc = Outline(state.range(0) != 0);
    // Converted before the loop, so the time covers the triangulation and not the copying of the
    // outline.
    qmPolygon polygon(desc.m_Polygon.begin(), desc.m_Polygon.end());
    qkVector<P2f> triangles;
    for (auto _ : state)
    {
        qmPolygonFunc::Triangulate(triangles, polygon);
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetLabel(state.range(0) != 0 ? "star" : "circle");
}
BENCHMARK(BM_ClipperTriangulate200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
