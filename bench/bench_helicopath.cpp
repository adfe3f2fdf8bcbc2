// Benchmark of a helicopter's flight path built over a city of 5100 road segments and 4032 ground carpets, for a
// short flight and for one across the city, against a plain loop over packed arrays of the same segments' chords
// and carpets' rectangles that finds the same obstacles on the flight line and sorts them by distance.
#include "entHelicoCarpets.h"
#include "entHelicoPath.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t s_Lines = 50;
constexpr float s_Step = 1600.0f;

// A lattice of 50 roads along x and 50 along y, 1600 apart, each crossing all the others.
void BuildLattice(srdRoadManager& roads)
{
    const float end = s_Step * static_cast<float>(s_Lines);
    for (int32_t i = 0; i < s_Lines; ++i)
    {
        const float at = s_Step * (static_cast<float>(i) + 0.5f);
        roads.AddStraightRoad(PosingRoadPiece{P3f(0, at, 0), P3f(end, at, 0)}, false, false, false);
        roads.AddStraightRoad(PosingRoadPiece{P3f(at, 0, 0), P3f(at, end, 0)}, false, false, false);
    }
}

// 64 × 63 carpets of 600 × 600 between the roads, each answering kind 1 and a height.
class BenchCarpets : public entHelicoCarpets
{
public:
    BenchCarpets()
    {
        for (int32_t row = 0; row < 63; ++row)
            for (int32_t column = 0; column < 64; ++column)
            {
                entHelicoCarpet c;
                const float x = 1250.0f * static_cast<float>(column) + 100.0f;
                const float y = 1250.0f * static_cast<float>(row) + 100.0f;
                c.m_Rect[0] = x;
                c.m_Rect[1] = y;
                c.m_Rect[2] = x + 600.0f;
                c.m_Rect[3] = y + 600.0f;
                c.m_Kind = 1;
                c.m_Heights[0] = static_cast<float>((row * 7 + column * 3) % 50);
                m_Carpets.push_back(c);
            }
        Publish(this);
    }
    ~BenchCarpets() override { Publish(nullptr); }

    void GetCarpetsInRect(float xmin, float ymin, float xmax, float ymax,
                          qkVector<entHelicoCarpet>& carpets) const override
    {
        for (const entHelicoCarpet& c : m_Carpets)
            if (!(c.m_Rect[2] < xmin || c.m_Rect[0] > xmax || c.m_Rect[3] < ymin || c.m_Rect[1] > ymax))
                carpets.push_back(c);
    }
    // The entry of the ray into the rectangle (slab test).
    bool IntersectRay(const entHelicoCarpet& c, const P2f& o, const P2f& d, P2f& crossing) const override
    {
        float t0 = 0.0f;
        float t1 = 1e30f;
        const float lo[2] = {c.m_Rect[0], c.m_Rect[1]};
        const float hi[2] = {c.m_Rect[2], c.m_Rect[3]};
        const float origin[2] = {o.x, o.y};
        const float direction[2] = {d.x, d.y};
        for (int axis = 0; axis < 2; ++axis)
        {
            if (std::fabs(direction[axis]) < 1e-12f)
            {
                if (origin[axis] < lo[axis] || origin[axis] > hi[axis])
                    return false;
                continue;
            }
            float a = (lo[axis] - origin[axis]) / direction[axis];
            float b = (hi[axis] - origin[axis]) / direction[axis];
            if (a > b)
                std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1)
                return false;
        }
        crossing = o + d * t0;
        return true;
    }
    bool Contains(const entHelicoCarpet& c, const P2f& p) const override
    {
        return p.x >= c.m_Rect[0] && p.x <= c.m_Rect[2] && p.y >= c.m_Rect[1] && p.y <= c.m_Rect[3];
    }

    std::vector<entHelicoCarpet> m_Carpets;
};

const P3f s_From(2000.0f, 3000.0f, 100.0f);
const P3f s_Short(10000.0f, 8000.0f, 100.0f);
const P3f s_Across(78000.0f, 76000.0f, 100.0f);

void BM_HelicoPathBuild(benchmark::State& state)
{
    srdRoadManager roads;
    BuildLattice(roads);
    BenchCarpets carpets;
    const P3f to = state.range(0) == 0 ? s_Short : s_Across;
    entHelicoPath path;
    for (auto _ : state)
    {
        path.Build(s_From, to);
        benchmark::DoNotOptimize(path.GetKeys().data());
    }
    state.counters["segments"] = static_cast<double>(roads.GetSegments().size());
    state.counters["carpets"] = static_cast<double>(carpets.m_Carpets.size());
    state.counters["keys"] = static_cast<double>(path.GetKeys().size());
}
BENCHMARK(BM_HelicoPathBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The peer: the crossings of the flight line with every segment's chord and the entries into every carpet's
// rectangle, by plain loops over packed arrays, sorted by distance.
struct Chord
{
    float ax, ay, bx, by;
};

void BM_PlainObstacleScan(benchmark::State& state)
{
    srdRoadManager roads;
    BuildLattice(roads);
    BenchCarpets carpets;
    std::vector<Chord> chords;
    for (const srdMeshSegment* s : roads.GetSegments())
    {
        const P3f& a = s->GetStart()->GetPosition();
        const P3f& b = s->GetEnd()->GetPosition();
        chords.push_back(Chord{a.x, a.y, b.x, b.y});
    }
    const P3f to = state.range(0) == 0 ? s_Short : s_Across;
    const float dx = to.x - s_From.x;
    const float dy = to.y - s_From.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    std::vector<float> hits;
    hits.reserve(chords.size() + carpets.m_Carpets.size());
    for (auto _ : state)
    {
        hits.clear();
        for (const Chord& c : chords)
        {
            const float ex = c.bx - c.ax;
            const float ey = c.by - c.ay;
            const float denominator = dx * ey - dy * ex;
            if (std::fabs(denominator) < 1e-12f)
                continue;
            const float t = ((c.ax - s_From.x) * ey - (c.ay - s_From.y) * ex) / denominator;
            const float u = ((c.ax - s_From.x) * dy - (c.ay - s_From.y) * dx) / denominator;
            if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)
                hits.push_back(t * length);
        }
        const P2f origin(s_From.x, s_From.y);
        const P2f direction(dx / length, dy / length);
        for (const entHelicoCarpet& c : carpets.m_Carpets)
        {
            P2f crossing;
            if (carpets.IntersectRay(c, origin, direction, crossing))
                hits.push_back((crossing - origin).Dot(direction));
        }
        std::sort(hits.begin(), hits.end());
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["obstacles"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_PlainObstacleScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
