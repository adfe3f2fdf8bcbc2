// Benchmark of the road segment's height along its profile, against a linear interpolation in a plain array of
// the same vertices; of the crossroads passes for the points one road edit touches; of a road chain laid across
// a city of 5000 segments with its after-edit passes; and of the road queries of one mouse move, against a plain
// loop over a packed array of the segments' rectangles and chords.
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t s_Queries = 1000000;
constexpr float s_Length = 44000.0f;

// A segment of the given number of profile points between two points 44000 apart, trimmed 1000 at each end.
struct ProfiledSegment
{
    explicit ProfiledSegment(int32_t points)
    {
        start.SetPosition(P3f(0, 0, 100));
        end.SetPosition(P3f(s_Length, 0, 300));
        segment.SetPoints(&start, &end);
        start.AddSegment(&segment);
        end.AddSegment(&segment);
        segment.ExtendTrim(&start, P2f(1000, 0), 0.0f);
        segment.ExtendTrim(&end, P2f(s_Length - 1000, 0), 0.0f);
        segment.UpdateCorners();
        for (int32_t i = 1; i <= points; ++i)
            segment.GetProfile().push_back(
                srdProfilePoint{100.0f + 40.0f * std::sin(static_cast<float>(i)), 2000.0f * static_cast<float>(i)});
        segment.UpdateTrimHeights();
    }
    srdRoadMeshPoint start;
    srdRoadMeshPoint end;
    srdMeshSegment segment;
};

std::vector<float> Distances()
{
    std::mt19937 engine(7);
    std::uniform_real_distribution<float> along(0.0f, s_Length);
    std::vector<float> list(4096);
    for (float& d : list)
        d = along(engine);
    return list;
}

void BM_SegmentGetHeightAt(benchmark::State& state)
{
    // As in the game, where the road manager publishes its parameters block.
    const srdRoadParameters parameters;
    srdRoadParameters::Publish(&parameters);
    const ProfiledSegment road(static_cast<int32_t>(state.range(0)));
    const std::vector<float> distances = Distances();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < s_Queries; ++i)
            sum += road.segment.GetHeightAt(distances[static_cast<size_t>(i) & 4095], true);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Queries);
    srdRoadParameters::Publish(nullptr);
}
BENCHMARK(BM_SegmentGetHeightAt)->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// The peer: the same polyline as two plain arrays, walked to the piece that holds the distance. It is called
// as a function, as the road's callers call the segment, so that both sides pay for one call per query.
struct PlainPolyline
{
    std::vector<float> d;
    std::vector<float> h;
};

__attribute__((noinline)) float PlainHeightAt(const PlainPolyline& line, float x)
{
    const std::vector<float>& d = line.d;
    const std::vector<float>& h = line.h;
    const size_t n = d.size();
    if (x <= d[0])
        return h[0];
    if (x >= d[n - 1])
        return h[n - 1];
    size_t k = 1;
    while (d[k] < x)
        ++k;
    return h[k - 1] + (h[k] - h[k - 1]) * (x - d[k - 1]) / (d[k] - d[k - 1]);
}

void BM_PlainArrayInterpolation(benchmark::State& state)
{
    const int32_t points = static_cast<int32_t>(state.range(0));
    PlainPolyline line;
    line.d.push_back(1000.0f);
    line.h.push_back(100.0f);
    for (int32_t i = 1; i <= points; ++i)
    {
        line.d.push_back(2000.0f * static_cast<float>(i));
        line.h.push_back(100.0f + 40.0f * std::sin(static_cast<float>(i)));
    }
    line.d.push_back(s_Length - 1000.0f);
    line.h.push_back(300.0f);
    const std::vector<float> distances = Distances();
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < s_Queries; ++i)
            sum += PlainHeightAt(line, distances[static_cast<size_t>(i) & 4095]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * s_Queries);
}
BENCHMARK(BM_PlainArrayInterpolation)->Arg(0)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

// Flat ground of 192 × 192 samples, high enough that every crossroads lowers it.
class BenchGround : public srdRoadGround
{
public:
    BenchGround() : m_Raw(192 * 192, 5000) {}
    float GetHeight(float, float) const override { return 5000.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return 192; }
    int32_t GetSamplesY() const override { return 192; }
    uint16_t GetRawHeight(int32_t column, int32_t row) const override { return m_Raw[column + row * 192]; }
    void SetRawHeight(int32_t column, int32_t row, uint16_t raw) override { m_Raw[column + row * 192] = raw; }
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}
    std::vector<uint16_t> m_Raw;
};

// Eight crossroads of two to four arms of mixed types around a square: the points an edit marks.
void BM_CrossroadsPassesOfEightPoints(benchmark::State& state)
{
    BenchGround ground;
    srdRoadGround::Publish(&ground);
    std::vector<std::unique_ptr<srdRoadMeshPoint>> points;
    std::vector<std::unique_ptr<srdMeshSegment>> segments;
    std::vector<srdRoadMeshPoint*> centres;
    const float pi = 3.14159265f;
    for (int32_t c = 0; c < 8; ++c)
    {
        points.push_back(std::make_unique<srdRoadMeshPoint>());
        srdRoadMeshPoint* centre = points.back().get();
        centre->SetPosition(P3f(20000.0f + 16000.0f * static_cast<float>(c % 4), 20000.0f + 20000.0f * (c / 4), 100));
        centres.push_back(centre);
        const int32_t arms = 2 + c % 3;
        for (int32_t a = 0; a < arms; ++a)
        {
            const float angle = 2.0f * pi * static_cast<float>(a) / static_cast<float>(arms) + 0.1f * c;
            points.push_back(std::make_unique<srdRoadMeshPoint>());
            srdRoadMeshPoint* far = points.back().get();
            far->SetPosition(centre->GetPosition() + P3f(6000.0f * std::cos(angle), 6000.0f * std::sin(angle), 0));
            segments.push_back(std::make_unique<srdMeshSegment>());
            srdMeshSegment* segment = segments.back().get();
            segment->SetType((a + c) % 4);
            segment->SetPoints(centre, far);
            centre->AddSegment(segment);
            far->AddSegment(segment);
        }
    }
    for (auto _ : state)
    {
        for (srdRoadMeshPoint* centre : centres)
            centre->GetCrossroads().ComputeCorners();
        for (auto& segment : segments)
            segment->UpdateCorners();
        for (srdRoadMeshPoint* centre : centres)
        {
            centre->GetCrossroads().ComputeKerbs();
            centre->GetCrossroads().LowerTerrain();
        }
        benchmark::ClobberMemory();
    }
    srdRoadGround::Publish(nullptr);
}
BENCHMARK(BM_CrossroadsPassesOfEightPoints)->Unit(benchmark::kMicrosecond);

// A city of 5100 segments: a lattice of 50 roads along x and 50 along y, 1600 apart, each crossing all the
// others, laid through the road manager's edits as a player would lay them.
void BuildLattice(srdRoadManager& roads)
{
    constexpr int32_t lines = 50;
    constexpr float step = 1600.0f;
    const float end = step * static_cast<float>(lines);
    for (int32_t i = 0; i < lines; ++i)
    {
        const float at = step * (static_cast<float>(i) + 0.5f);
        roads.AddStraightRoad(PosingRoadPiece{P3f(0, at, 0), P3f(end, at, 0)}, false, false, false);
        roads.AddStraightRoad(PosingRoadPiece{P3f(at, 0, 0), P3f(at, end, 0)}, false, false, false);
    }
}

void BM_RoadChainAcrossACity(benchmark::State& state)
{
    std::unique_ptr<srdRoadManager> roads;
    for (auto _ : state)
    {
        // A fresh city for every chain; building and freeing it is not timed.
        state.PauseTiming();
        roads.reset();
        roads = std::make_unique<srdRoadManager>();
        BuildLattice(*roads);
        state.counters["segments"] = static_cast<double>(roads->GetSegments().size());
        state.ResumeTiming();
        // Ten pieces of a zigzag road across the city, each crossing several lattice roads.
        P3f from(300.0f, 300.0f, 0.0f);
        for (int32_t i = 0; i < 10; ++i)
        {
            const P3f to(from.x + 7000.0f, from.y + (i % 2 == 0 ? 5000.0f : 2000.0f), 0.0f);
            roads->AddStraightRoad(PosingRoadPiece{from, to}, true, false, false);
            from = to;
        }
    }
}
BENCHMARK(BM_RoadChainAcrossACity)->Iterations(10)->Unit(benchmark::kMillisecond);

// Mouse positions over the lattice.
std::vector<P3f> MousePositions()
{
    std::mt19937 engine(11);
    std::uniform_real_distribution<float> coordinate(0.0f, 80000.0f);
    std::vector<P3f> list(256);
    for (P3f& p : list)
        p = P3f(coordinate(engine), coordinate(engine), 0.0f);
    return list;
}

// The three queries of one mouse move: the nearest segment, the segments in a 4000-unit square around the
// cursor and the segment under it.
void BM_RoadQueriesPerMouseMove(benchmark::State& state)
{
    srdRoadManager roads;
    BuildLattice(roads);
    const std::vector<P3f> mouse = MousePositions();
    size_t i = 0;
    for (auto _ : state)
    {
        const P3f& p = mouse[i++ & 255];
        srdMeshSegment* nearest = nullptr;
        P3f at;
        benchmark::DoNotOptimize(roads.GetNearestSegment(nearest, at, p, true));
        benchmark::DoNotOptimize(
            roads.GetSegmentsInRect(p.x - 2000.0f, p.y - 2000.0f, p.x + 2000.0f, p.y + 2000.0f).size());
        benchmark::DoNotOptimize(roads.GetSegmentAt(P2f(p.x, p.y), true));
    }
    state.counters["segments"] = static_cast<double>(roads.GetSegments().size());
}
BENCHMARK(BM_RoadQueriesPerMouseMove)->Unit(benchmark::kMicrosecond);

// The peer: the same segments as one packed array of rectangles and chords, and the same three answers by
// plain loops (the nearest chord, the rectangles that meet the square, the first rectangle that holds the
// point and whose chord lies within the road's half width).
struct PackedSegment
{
    float minX, minY, maxX, maxY;
    float ax, ay, bx, by;
};

void BM_PlainLoopPerMouseMove(benchmark::State& state)
{
    srdRoadManager roads;
    BuildLattice(roads);
    std::vector<PackedSegment> packed;
    for (const srdMeshSegment* s : roads.GetSegments())
    {
        const float* r = s->GetBounds();
        const P3f& a = s->GetStart()->GetPosition();
        const P3f& b = s->GetEnd()->GetPosition();
        packed.push_back(PackedSegment{r[0], r[1], r[2], r[3], a.x, a.y, b.x, b.y});
    }
    std::vector<const PackedSegment*> inRect;
    inRect.reserve(packed.size());
    const std::vector<P3f> mouse = MousePositions();
    size_t i = 0;
    for (auto _ : state)
    {
        const P3f& p = mouse[i++ & 255];
        float best = 3.4e38f;
        const PackedSegment* nearest = nullptr;
        for (const PackedSegment& s : packed)
        {
            const float dx = s.bx - s.ax;
            const float dy = s.by - s.ay;
            float t = ((p.x - s.ax) * dx + (p.y - s.ay) * dy) / (dx * dx + dy * dy);
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            const float ex = p.x - (s.ax + t * dx);
            const float ey = p.y - (s.ay + t * dy);
            const float d2 = ex * ex + ey * ey;
            if (d2 < best)
            {
                best = d2;
                nearest = &s;
            }
        }
        benchmark::DoNotOptimize(nearest);
        benchmark::DoNotOptimize(std::sqrt(best));
        inRect.clear();
        for (const PackedSegment& s : packed)
            if (!(s.maxX < p.x - 2000.0f || s.minX > p.x + 2000.0f || s.maxY < p.y - 2000.0f || s.minY > p.y + 2000.0f))
                inRect.push_back(&s);
        benchmark::DoNotOptimize(inRect.size());
        const PackedSegment* under = nullptr;
        for (const PackedSegment& s : packed)
        {
            if (p.x < s.minX || p.x > s.maxX || p.y < s.minY || p.y > s.maxY)
                continue;
            const float dx = s.bx - s.ax;
            const float dy = s.by - s.ay;
            const float cross = (p.x - s.ax) * dy - (p.y - s.ay) * dx;
            if (cross * cross <= 1000.0f * 1000.0f * (dx * dx + dy * dy))
            {
                under = &s;
                break;
            }
        }
        benchmark::DoNotOptimize(under);
    }
    state.counters["segments"] = static_cast<double>(packed.size());
}
BENCHMARK(BM_PlainLoopPerMouseMove)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
