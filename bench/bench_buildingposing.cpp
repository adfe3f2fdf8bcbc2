// Benchmark of the building snap on every mouse move (19 rays, at most 10 candidates, the access-road search)
// over a city of 5100 segments and 4000 carpets, against the same 19 rays cast by a plain loop over every
// segment and carpet of the city.
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entPosingCarpet.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Flat dry ground of 256 × 256 samples 800 apart.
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

// Each of the 100 roads is crossed by the 50 of the other direction, which cuts it into 51
// segments: 100 * 51 = 5100.
constexpr int32_t s_Lines = 50;
constexpr float s_Step = 4000.0f;
constexpr float s_CarpetBucket = 4000.0f;
constexpr int32_t s_CarpetBuckets = 52;
constexpr float s_TwoPi = 6.28318530717958647692f;

// A lattice of 50 roads each way 40 metres apart (5100 segments) and 4000 carpets of 500 × 500 in the corners of
// its cells, filed in a bucket grid as a carpet manager files them; a house of 2000 × 2000 being placed.
struct City
{
    City()
    {
        // The ground is published before the roads are made, and the destructor takes the two back
        // in the opposite order.
        srdRoadGround::Publish(&m_Ground);
        m_Roads = std::make_unique<srdRoadManager>();
        const float end = s_Step * float(s_Lines);
        for (int32_t i = 0; i < s_Lines; ++i)
        {
            const float at = s_Step * (float(i) + 0.5f);
            m_Roads->AddStraightRoad(PosingRoadPiece{P3f(0, at, 0), P3f(end, at, 0)}, false, false, false);
            m_Roads->AddStraightRoad(PosingRoadPiece{P3f(at, 0, 0), P3f(at, end, 0)}, false, false, false);
        }
        m_Buckets.resize(s_CarpetBuckets * s_CarpetBuckets);
        for (int32_t i = 0; i < 4000; ++i)
        {
            // Two carpets share a cell, on its diagonal, and 49 cells make a row. Number 0 starts
            // at 2000 + 1150 = 3150 both ways and number 1 at 4350; number 98 is the first of cell
            // 49, so it falls in column 0 of row 1, at x 3150 and y 7150.
            const int32_t cell = i / 2;
            const float corner = i % 2 == 0 ? 1150.0f : 2350.0f;
            const float x = s_Step * (float(cell % 49) + 0.5f) + corner;
            const float y = s_Step * (float(cell / 49) + 0.5f) + corner;
            entPosingCarpet carpet;
            for (const P2f& p : {P2f(x, y), P2f(x + 500, y), P2f(x + 500, y + 500), P2f(x, y + 500)})
                carpet.m_Outline.push_back(p);
            m_Carpets.push_back(carpet);
            // A carpet is filed once, under its lowest corner, whatever other buckets it might
            // reach into; CarpetsIn makes up for that by widening its search.
            m_Buckets[Bucket(x, y)].push_back(i);
        }
        // The lambda captures nothing and reaches the city through this static pointer, so one
        // city at a time can answer the hook.
        s_City = this;
        entGetInterfaceHooks().m_GetCarpetsInRect = [](float x0, float y0, float x1, float y1,
                                                       qkVector<entPosingCarpet>& out) {
            s_City->CarpetsIn(x0, y0, x1, y1, out);
        };
        m_House.SetName(qkString("house"));
        m_House.m_GabaritWidth = 2000.0f;
        m_House.m_GabaritHeight = 2000.0f;
        m_Posing.m_Mode = entPOSING_ENTITY;
        m_Posing.m_Prototype = &m_House;
        entBuilding* ghost = qkNEW(qkMEM_CAT_DEFAULT, entBuilding);
        ghost->SetInWorld(false);
        ghost->SetGhost(true);
        ghost->SetPrototype(&m_House, false);
        ghost->EnsureGraphicObject();
        m_Posing.SetGhostEntity(ghost);
    }
    ~City()
    {
        m_Posing.SetGhostEntity(nullptr);
        m_Roads.reset();
        entGetInterfaceHooks().m_GetCarpetsInRect = nullptr;
        srdRoadGround::Publish(nullptr);
    }
    static int32_t Bucket(float x, float y)
    {
        // Places off the grid are clamped to its border buckets, which keeps the index inside
        // m_Buckets: (205000, 10000) gives column 51 and row 2, hence 51 + 2 * 52 = 155.
        const int32_t c = std::min(std::max(int32_t(x / s_CarpetBucket), 0), s_CarpetBuckets - 1);
        const int32_t r = std::min(std::max(int32_t(y / s_CarpetBucket), 0), s_CarpetBuckets - 1);
        return c + r * s_CarpetBuckets;
    }
    void CarpetsIn(float x0, float y0, float x1, float y1, qkVector<entPosingCarpet>& out) const
    {
        // The corner a carpet is filed under may lie up to 500 before the rectangle it touches,
        // hence the earlier start. A carpet that starts beyond x1 or y1 cannot overlap, so the end
        // needs no margin.
        const int32_t first = Bucket(x0 - 500.0f, y0 - 500.0f), last = Bucket(x1, y1);
        for (int32_t r = first / s_CarpetBuckets; r <= last / s_CarpetBuckets; ++r)
            for (int32_t c = first % s_CarpetBuckets; c <= last % s_CarpetBuckets; ++c)
                for (int32_t index : m_Buckets[c + r * s_CarpetBuckets])
                {
                    const entPosingCarpet& carpet = m_Carpets[index];
                    const P2f& a = carpet.m_Outline[0];
                    // The buckets give a coarse choice, and this test makes it exact, with
                    // touching edges counted as overlap. It relies on the first outline point
                    // being the lowest corner and on sides of 500, as the constructor makes them.
                    if (a.x <= x1 && a.x + 500.0f >= x0 && a.y <= y1 && a.y + 500.0f >= y0)
                        out.push_back(carpet);
                }
    }

    static inline City* s_City = nullptr;
    // Members are destroyed from the last to the first, so the posing goes before the prototype it
    // points to, and the ground goes last.
    BenchGround m_Ground;
    std::unique_ptr<srdRoadManager> m_Roads;
    std::vector<entPosingCarpet> m_Carpets;
    std::vector<std::vector<int32_t>> m_Buckets;
    proPrototype m_House;
    entPosing m_Posing;
};

City& GetCity()
{
    // The city is built on the first call and kept until the process ends, so both benchmarks
    // share it and neither has its building inside the timed loop.
    static City* s_Made = new City;
    return *s_Made;
}

// Cursor places inside the city's cells and a few beyond its edge, where an access road is laid.
std::vector<P3f> Cursors()
{
    std::mt19937 engine(17);
    // The upper limit is 206,000 against the lattice's end at 200,000. The fixed seed gives both
    // benchmarks the same 256 places.
    std::uniform_real_distribution<float> coordinate(2000.0f, s_Step * float(s_Lines) + 6000.0f);
    std::vector<P3f> list(256);
    for (P3f& p : list)
        p = P3f(coordinate(engine), coordinate(engine), 100.0f);
    return list;
}

void BM_SnapBuildingPerMouseMove(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<P3f> cursors = Cursors();
    size_t i = 0;
    double linked = 0.0, access = 0.0;
    for (auto _ : state)
    {
        // The mask wraps the index at 256, which works because the list's length is a power of
        // two; the two numbers must change together.
        const P3f& at = cursors[i++ & 255];
        // Position and frame are set back to the raw cursor first, so that a snap does not start
        // from what the previous one left there.
        city.m_Posing.m_Position = at;
        city.m_Posing.SetGhostFrame(P2f(1.0f, 0.0f), at);
        city.m_Posing.SnapBuildingPosition();
        benchmark::DoNotOptimize(city.m_Posing.m_Ghost->GetRoadLink().GetSegment());
        linked += city.m_Posing.m_Ghost->GetRoadLink().GetSegment() != nullptr ? 1.0 : 0.0;
        access += city.m_Posing.m_ConnectionPieces.empty() ? 0.0 : 1.0;
    }
    state.counters["segments"] = double(city.m_Roads->GetSegments().size());
    state.counters["linked"] = benchmark::Counter(linked, benchmark::Counter::kAvgIterations);
    state.counters["access roads"] = benchmark::Counter(access, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SnapBuildingPerMouseMove)->Unit(benchmark::kMicrosecond);

// The peer: the 19 rays of the same length against the four outline edges of every segment and every carpet.
void BM_PlainRaysOverEverySegmentAndCarpet(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<P3f> cursors = Cursors();
    const float r = 2.0f * city.m_Posing.m_Params.m_SnapBuilding + 1000.0f;
    size_t i = 0;
    for (auto _ : state)
    {
        const P2f p(cursors[i & 255].x, cursors[i & 255].y);
        ++i;
        float nearest = 0.0f;
        for (int32_t k = 0; k < 19; ++k)
        {
            const float angle = float(k) * s_TwoPi / 19.0f;
            const P2f to = p + P2f(std::cos(angle), std::sin(angle)) * (2.0f * r);
            // The start value stands for a ray that hits nothing. Distances stay squared, since
            // finding the nearest needs no root.
            float best = 1.0e30f;
            // Each ray tests 4 * 5100 + 4 * 4000 = 36,400 edges, so one iteration makes 691,600
            // intersection tests.
            for (const srdMeshSegment* segment : city.m_Roads->GetSegments())
                for (int32_t e = 0; e < 4; ++e)
                {
                    P2f ends[2];
                    segment->GetEdge(e, ends, false);
                    P2f at;
                    if (qmSegmentIntersection2D(at, p, to, ends[0], ends[1]))
                        best = std::fmin(best, (at - p).Dot(at - p));
                }
            for (const entPosingCarpet& carpet : city.m_Carpets)
                for (size_t e = 0; e < carpet.m_Outline.size(); ++e)
                {
                    P2f at;
                    if (qmSegmentIntersection2D(at, p, to, carpet.m_Outline[e],
                                                carpet.m_Outline[(e + 1) % carpet.m_Outline.size()]))
                        best = std::fmin(best, (at - p).Dot(at - p));
                }
            // The sum only keeps the results in use; even 19 misses add up to 1.9e31, which a
            // float still holds.
            nearest += best;
        }
        benchmark::DoNotOptimize(nearest);
    }
}
BENCHMARK(BM_PlainRaysOverEverySegmentAndCarpet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
