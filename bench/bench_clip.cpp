// Benchmark of the polygon clipper: intersection and union of 1,000 random polygon pairs, against
// Boost.Geometry on the same outlines.
#include "qmPolygonLibGpc.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace {

using Point = boost::geometry::model::d2::point_xy<double>;
using BoostPolygon = boost::geometry::model::polygon<Point>;
using BoostMulti = boost::geometry::model::multi_polygon<BoostPolygon>;

// Both clippers get the same 2,000 outlines, pair i being outlines 2i and 2i + 1, made from a
// fixed seed and kept for the whole process. Each benchmark turns them into its library's own form
// before the loop, then times an intersection and a union per pair, 2,000 operations an iteration.
constexpr int s_Pairs = 1000;

// Star-shaped outlines of 8 to 40 vertices, overlapping in pairs: the footprints and zones the game clips.
std::vector<std::vector<qmGpcVertex>> MakeOutlines()
{
    std::mt19937 engine(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> count(8, 40);
    std::vector<std::vector<qmGpcVertex>> outlines;
    for (int i = 0; i < 2 * s_Pairs; ++i)
    {
        // Centres fall in a 20 by 20 square, so two are at most about 28.3 apart, while radii run
        // from 9 to 30.
        const float cx = unit(engine) * 20.0f;
        const float cy = unit(engine) * 20.0f;
        const int n = count(engine);
        std::vector<qmGpcVertex> outline;
        for (int k = 0; k < n; ++k)
        {
            // The jitter stays under half a step, so the angles keep rising and the outline cannot
            // cross itself: with n = 8, vertex 0 lies between 0 and 22.5 degrees and vertex 1
            // between 45 and 67.5.
            const float angle = (float(k) + 0.5f * unit(engine)) / float(n) * 6.2831853f;
            const float r = 30.0f * (0.3f + 0.7f * unit(engine));
            outline.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
        }
        outlines.push_back(outline);
    }
    return outlines;
}

const std::vector<std::vector<qmGpcVertex>>& Outlines()
{
    static const std::vector<std::vector<qmGpcVertex>> outlines = MakeOutlines();
    return outlines;
}

void BM_qmGpc_IntersectAndUnite1000Pairs(benchmark::State& state)
{
    // The lists point into the static outlines without copying them, so those must stay in place
    // while the lists are used.
    std::vector<qmGpcVertexList> lists;
    for (const auto& outline : Outlines())
        lists.push_back({int32_t(outline.size()), const_cast<qmGpcVertex*>(outline.data())});
    // Each polygon has a single contour, so one flag of 0, an outer contour, serves them all.
    int hole = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < s_Pairs; ++i)
        {
            qmGpcPolygon a = {1, &hole, &lists[2 * i]};
            qmGpcPolygon b = {1, &hole, &lists[2 * i + 1]};
            qmGpcPolygon result;
            qmGpcPolygonClip(qmGPC_INTERSECTION, &a, &b, &result);
            benchmark::DoNotOptimize(result.m_ContourCount);
            // Freed before the next clip fills the same struct, or the first result's contours
            // would leak.
            qmGpcFreePolygon(&result);
            qmGpcPolygonClip(qmGPC_UNION, &a, &b, &result);
            benchmark::DoNotOptimize(result.m_ContourCount);
            qmGpcFreePolygon(&result);
        }
    }
}
BENCHMARK(BM_qmGpc_IntersectAndUnite1000Pairs)->Unit(benchmark::kMillisecond);

void BM_BoostGeometry_IntersectAndUnite1000Pairs(benchmark::State& state)
{
    std::vector<BoostPolygon> polygons;
    for (const auto& outline : Outlines())
    {
        BoostPolygon polygon;
        for (const qmGpcVertex& v : outline)
            boost::geometry::append(polygon.outer(), Point(v.x, v.y));
        // Boost's default polygon is clockwise and closed, while these outlines run
        // counter-clockwise without repeating the first point; correct fixes both.
        boost::geometry::correct(polygon);
        polygons.push_back(polygon);
    }
    for (auto _ : state)
    {
        for (int i = 0; i < s_Pairs; ++i)
        {
            // A fresh result for each operation puts its allocation and release inside the time,
            // as for the other clipper.
            BoostMulti result;
            boost::geometry::intersection(polygons[2 * i], polygons[2 * i + 1], result);
            benchmark::DoNotOptimize(result.size());
            BoostMulti united;
            boost::geometry::union_(polygons[2 * i], polygons[2 * i + 1], united);
            benchmark::DoNotOptimize(united.size());
        }
    }
}
BENCHMARK(BM_BoostGeometry_IntersectAndUnite1000Pairs)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
