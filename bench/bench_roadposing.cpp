// Benchmark of the placement's road-piece test on every mouse move over a city of 5100 segments, 4000 carpets
// and 20000 trees, against a brute-force scan of every segment, carpet and tree with the same tests; and of the
// four forest queries against a plain loop over all the trees.
#include "TreeRemovalEntry.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entForestSelection.h"
#include "entInterfaceHooks.h"
#include "entPosing.h"
#include "entPosingCarpet.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qmGeometry2D.h"
#include "qmPolygonFunc.h"
#include "sgNode.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// Flat dry ground of 256 × 256 samples 800 apart (a map 204800 wide).
class BenchGround : public srdRoadGround
{
public:
    float GetHeight(float, float) const override { return 100.0f; }
    float GetCellSize() const override { return 800.0f; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return 256; }
    int32_t GetSamplesY() const override { return 256; }
    // The same answer everywhere, and SetRawHeight drops what it is given, so no benchmark can
    // change the ground for the next one that shares the city.
    uint16_t GetRawHeight(int32_t, int32_t) const override { return 100; }
    void SetRawHeight(int32_t, int32_t, uint16_t) override {}
    float GetWaterHeight() const override { return 0.0f; }
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}
};

constexpr int32_t s_Lines = 50;
constexpr float s_Step = 4000.0f;
constexpr float s_CarpetBucket = 4000.0f;
// 52 × 4000 = 208000, just enough to cover the map's 204000.
constexpr int32_t s_CarpetBuckets = 52;
// The distance from the first sample to the last: 255 gaps of 800.
constexpr float s_MapSize = 204000.0f;

// The city: a lattice of 50 roads each way 40 metres apart (5100 segments), 4000 carpets of 500 × 500, two in
// opposite corners of each of 2000 of the lattice's cells, and 20000 trees over the whole map, in the city and
// beyond it, with the carpets filed in a bucket grid as a carpet manager files them.
struct City
{
    // The ground comes first, as the roads are laid on it. Everything random has a fixed seed, so
    // repeated runs of the program measure the same city.
    City()
    {
        srdRoadGround::Publish(&m_Ground);
        m_Roads = std::make_unique<srdRoadManager>();
        const float end = s_Step * static_cast<float>(s_Lines);
        for (int32_t i = 0; i < s_Lines; ++i)
        {
            // Lines run at 2000, 6000 and so on to 198000, while each road goes from 0 to 200000.
            // The 50 crossings cut a road into 51 segments, and 100 roads make 5100.
            const float at = s_Step * (static_cast<float>(i) + 0.5f);
            m_Roads->AddStraightRoad(PosingRoadPiece{P3f(0, at, 0), P3f(end, at, 0)}, false, false, false);
            m_Roads->AddStraightRoad(PosingRoadPiece{P3f(at, 0, 0), P3f(at, end, 0)}, false, false, false);
        }
        m_Buckets.resize(s_CarpetBuckets * s_CarpetBuckets);
        for (int32_t i = 0; i < 4000; ++i)
        {
            // Two carpets share a cell: 0 and 1 lie in cell 0, 2 and 3 in cell 1. Fifty lines
            // enclose 49 cells a row, so the last cell, 1999, is column 39 of row 40.
            const int32_t cell = i / 2;
            // In cell 0, between the roads at 2000 and 6000, the carpets cover 3150 to 3650 and
            // 4350 to 4850 on both axes. Each is thus 1150 away from the nearest road's centre
            // line.
            const float corner = i % 2 == 0 ? 1150.0f : 2350.0f;
            const float x = s_Step * (static_cast<float>(cell % 49) + 0.5f) + corner;
            const float y = s_Step * (static_cast<float>(cell / 49) + 0.5f) + corner;
            entPosingCarpet carpet;
            carpet.m_Kind = i % 3 == 0 ? 1 : 0;
            for (const P2f& p : {P2f(x, y), P2f(x + 500, y), P2f(x + 500, y + 500), P2f(x, y + 500)})
                carpet.m_Outline.push_back(p);
            m_Carpets.push_back(carpet);
            // Filed once, by its lower corner alone, even if it were to reach into the next
            // bucket; CarpetsIn widens its search to allow for that.
            m_Buckets[Bucket(x, y)].push_back(i);
        }
        // The hook's lambda captures nothing and finds the city through this pointer, so the hook
        // serves one City at a time, the last one built.
        s_City = this;
        entGetInterfaceHooks().m_GetCarpetsInRect = [](float x0, float y0, float x1, float y1,
                                                       qkVector<entPosingCarpet>& out) {
            s_City->CarpetsIn(x0, y0, x1, y1, out);
        };
        m_Forests.Reset();
        std::mt19937 engine(5);
        std::uniform_real_distribution<float> coordinate(0.0f, s_MapSize);
        // The brute-force loops push the same 10.0f for each tree they find.
        m_Tree.m_DestructionCost = 10.0f;
        for (int32_t i = 0; i < 20000; ++i)
        {
            const P2f p(coordinate(engine), coordinate(engine));
            sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
            node->SetLocalPosition(p.x, p.y, 100.0f);
            m_Forests.GetForestAt(p)->AddPart(node, &m_Tree);
            // The same positions as the forest's, in a plain array, which the two peers scan.
            m_Trees.push_back(p);
        }
        // Set once for all moves; the road benchmarks change only the points and the position.
        m_Posing.m_Mode = entPOSING_ROAD;
        m_Posing.m_bGrid = true;
    }
    ~City()
    {
        qkVector<entForest*> all;
        // The rectangle reaches far beyond the map, so it takes in every place where a tree was
        // put. The forests are gathered into a list first and deleted only after the query has
        // ended.
        m_Forests.CollectForests(0.0f, 0.0f, 1.0e9f, 1.0e9f, all);
        for (entForest* forest : all)
            qkDELETE(forest);
        m_Roads.reset();
        // Cleared because the hook would otherwise go on using s_City after this object is gone.
        entGetInterfaceHooks().m_GetCarpetsInRect = nullptr;
        srdRoadGround::Publish(nullptr);
    }
    static int32_t Bucket(float x, float y)
    {
        // The clamp puts whatever lies outside the grid into its border buckets: 210000 / 4000 is
        // 52 and becomes 51, and a negative x becomes 0. The point (9000, 5000) has column 2 and
        // row 1, so bucket 2 + 52 = 54.
        const int32_t c = std::min(std::max(static_cast<int32_t>(x / s_CarpetBucket), 0), s_CarpetBuckets - 1);
        const int32_t r = std::min(std::max(static_cast<int32_t>(y / s_CarpetBucket), 0), s_CarpetBuckets - 1);
        return c + r * s_CarpetBuckets;
    }
    void CarpetsIn(float x0, float y0, float x1, float y1, qkVector<entPosingCarpet>& out) const
    {
        // Starts 500 lower, a carpet's width, because carpets are filed by their lower corner. For
        // x0 = 4100, a carpet from 3700 to 4200 would be in column 0; starting at 3600 finds it,
        // while starting at 4100 would begin in column 1. The remainder and the quotient take the
        // bucket number apart again.
        const int32_t c0 = Bucket(x0 - 500.0f, y0 - 500.0f) % s_CarpetBuckets;
        const int32_t r0 = Bucket(x0 - 500.0f, y0 - 500.0f) / s_CarpetBuckets;
        const int32_t c1 = Bucket(x1, y1) % s_CarpetBuckets, r1 = Bucket(x1, y1) / s_CarpetBuckets;
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                for (int32_t index : m_Buckets[c + r * s_CarpetBuckets])
                {
                    const entPosingCarpet& carpet = m_Carpets[index];
                    const P2f& a = carpet.m_Outline[0];
                    // Buckets are coarse, so each carpet's own square is tested; touching edges
                    // count. A carpet sits in one bucket, so it is added once at most. Results are
                    // appended to what out already holds.
                    if (a.x <= x1 && a.x + 500.0f >= x0 && a.y <= y1 && a.y + 500.0f >= y0)
                        out.push_back(carpet);
                }
    }

    static inline City* s_City = nullptr;
    BenchGround m_Ground;
    std::unique_ptr<srdRoadManager> m_Roads;
    std::vector<entPosingCarpet> m_Carpets;
    std::vector<std::vector<int32_t>> m_Buckets;
    entForestModule m_Forests{nullptr};
    proPrototype m_Tree;
    std::vector<P2f> m_Trees;
    entPosing m_Posing;
};

City& GetCity()
{
    // Built at the first call and shared by all the benchmarks here, which call this before their
    // timed loops. It is never deleted, so its hook and its ground stay in place until the program
    // ends.
    static City* s_Made = new City;
    return *s_Made;
}

// A road the player drags from a crossing of the city's east or north edge out into the wooded land beyond,
// 3 to 6 grid steps straight out or bent by up to 2 steps aside, as the mouse moves.
std::vector<std::pair<P3f, P3f>> Drags()
{
    // The fixed seed gives the engine's benchmark and its peer the same 256 drags in the same
    // order.
    std::mt19937 engine(11);
    std::uniform_int_distribution<int32_t> line(0, s_Lines - 1);
    std::uniform_int_distribution<int32_t> reach(3, 6);
    std::uniform_int_distribution<int32_t> aside(-2, 2);
    // 4000 × 49.5 = 198000, the last line of the lattice in either direction.
    const float edge = s_Step * (static_cast<float>(s_Lines) - 0.5f);
    std::vector<std::pair<P3f, P3f>> list(256);
    for (size_t k = 0; k < list.size(); ++k)
    {
        // Picks one of the 50 lines, 2000 to 198000, so a drag begins where that line meets the
        // edge line, on an existing crossing.
        const float along = s_Step * (static_cast<float>(line(engine)) + 0.5f);
        const float out = 2000.0f * static_cast<float>(reach(engine));
        const float side = 2000.0f * static_cast<float>(aside(engine));
        auto& drag = list[k];
        // Even entries leave through the east edge and odd ones through the north, so both
        // directions have 128 drags.
        if (k % 2 == 0)
        {
            drag.first = P3f(edge, along, 100.0f);
            drag.second = P3f(edge + out, along + side, 100.0f);
        }
        else
        {
            drag.first = P3f(along, edge, 100.0f);
            drag.second = P3f(along + side, edge + out, 100.0f);
        }
    }
    return list;
}

void BM_TestRoadPiecesPerMouseMove(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<std::pair<P3f, P3f>> drags = Drags();
    size_t i = 0;
    double valid = 0.0, pieces = 0.0, trees = 0.0;
    for (auto _ : state)
    {
        // The mask works as a remainder because the list has 256 entries, a power of two: move 256
        // uses drag 0 again.
        const auto& drag = drags[i++ & 255];
        // Leaves exactly one placed point, the start, whatever the move before left behind;
        // m_Position is the end under the mouse.
        city.m_Posing.m_Points.assign(1, drag.first);
        city.m_Posing.m_Position = drag.second;
        city.m_Posing.TestValidPosingRoad();
        benchmark::DoNotOptimize(city.m_Posing.m_Error);
        // The sums are taken inside the loop, from the results the test leaves in m_Posing;
        // kAvgIterations later divides them by the number of moves, so 600 valid moves in 1000
        // show as 0.6.
        valid += city.m_Posing.m_Error == entPOSINGERROR_NONE ? 1.0 : 0.0;
        pieces += static_cast<double>(city.m_Posing.m_ConnectionPieces.size());
        trees += static_cast<double>(city.m_Posing.m_DestroyedEntries.size());
    }
    state.counters["segments"] = static_cast<double>(city.m_Roads->GetSegments().size());
    // The share of valid moves, and the planned pieces and the trees priced per move.
    state.counters["valid"] = benchmark::Counter(valid, benchmark::Counter::kAvgIterations);
    state.counters["pieces"] = benchmark::Counter(pieces, benchmark::Counter::kAvgIterations);
    state.counters["trees"] = benchmark::Counter(trees, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TestRoadPiecesPerMouseMove)->Unit(benchmark::kMicrosecond);

// The peer: the same pieces tested against every segment, carpet and tree of the city in turn.
void BM_BruteForcePerMouseMove(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<std::pair<P3f, P3f>> drags = Drags();
    const float w = city.m_Roads->GetParameters().m_OuterHalfWidth;
    size_t i = 0;
    // Kept outside the loop and cleared for each move, so its memory is reused and the loop mostly
    // measures the tests.
    std::vector<float> costs;
    for (auto _ : state)
    {
        const auto& drag = drags[i++ & 255];
        city.m_Posing.m_Points.assign(1, drag.first);
        city.m_Posing.m_Position = drag.second;
        // The pieces come from the same planner as in the engine's benchmark, and its cost is in
        // this time too; only the tests that follow are replaced.
        city.m_Posing.BuildRoadPieces();
        int32_t hits = 0;
        costs.clear();
        for (const PosingRoadPiece& piece : city.m_Posing.m_ConnectionPieces)
        {
            const P2f a(piece.m_Start.x, piece.m_Start.y), b(piece.m_End.x, piece.m_End.y);
            entOrientedRect box;
            box.SetAlongChord(a, b, w - 100.0f);
            P2f quad[4];
            for (int k = 0; k < 4; ++k)
                quad[k] = box.GetCorner(k);
            // Squared once for each piece, so the tree loop compares squared distances and needs
            // no root. Were w 1000, the band would reach 1800 and the limit would be 3240000. The
            // box for carpets and segments is narrower, w - 100.
            const float band = (w + 800.0f) * (w + 800.0f);
            // Every tree is tested for every piece, so one that lies near two pieces is pushed
            // twice.
            for (const P2f& tree : city.m_Trees)
            {
                float t = 0.0f;
                if (SqDistPointSegment2D(tree, a, b, t) <= band)
                    costs.push_back(10.0f);
            }
            for (const entPosingCarpet& carpet : city.m_Carpets)
                hits += qmIsQuadCrossingQmPolygon(carpet.m_Outline, quad, false) ? 1 : 0;
            for (const srdMeshSegment* segment : city.m_Roads->GetSegments())
            {
                P2f outline[4];
                int32_t count = 0;
                segment->GetSurfaceOutline(outline, count);
                // A segment can add two hits, one for its surface outline and one for its centre
                // line crossing the piece's. The sum only keeps the work alive; it isn't reported.
                hits += qmIsQuadCrossingPolygon(outline, count, quad, false) ? 1 : 0;
                const P3f& s = segment->GetStart()->GetPosition();
                const P3f& e = segment->GetEnd()->GetPosition();
                P2f at;
                hits += qmSegmentIntersection2D(at, a, b, P2f(s.x, s.y), P2f(e.x, e.y)) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(costs.size());
    }
}
BENCHMARK(BM_BruteForcePerMouseMove)->Unit(benchmark::kMicrosecond);

// Query shapes around the city.
struct Shapes
{
    std::vector<P2f> centres;
};

std::vector<P2f> Centres()
{
    std::mt19937 engine(13);
    // Leaves room for the largest shape: from a centre at 195000 the field polygon reaches 195000
    // + 3000 + 4000 = 202000, still within the trees' 204000.
    std::uniform_real_distribution<float> coordinate(5000.0f, 195000.0f);
    std::vector<P2f> list(256);
    for (P2f& p : list)
        p = P2f(coordinate(engine), coordinate(engine));
    return list;
}

// half is half the side: 1500 makes a square of 3000. The corners go round in order, and the first
// isn't repeated at the end.
qkVector<P2f> Square(const P2f& c, float half)
{
    qkVector<P2f> polygon;
    for (const P2f& p : {P2f(c.x - half, c.y - half), P2f(c.x + half, c.y - half), P2f(c.x + half, c.y + half),
                         P2f(c.x - half, c.y + half)})
        polygon.push_back(p);
    return polygon;
}

// The four queries at one place: a road band, a footprint-sized polygon, a circle and a field polygon.
void BM_ForestQueries(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<P2f> centres = Centres();
    qkVector<entForestSelection*> forests;
    qkVector<TreeRemovalEntry> entries;
    size_t i = 0;
    for (auto _ : state)
    {
        const P2f& c = centres[i++ & 255];
        // The queries gather trees in selections reached through this list, so the indices of the
        // previous iteration are emptied before the pointers are dropped. In the first iteration
        // the list is empty. This cleanup is part of the measured time.
        for (entForestSelection* selection : forests)
            selection->m_Indices.clear();
        forests.clear();
        entries.clear();
        // All four queries add to the same two lists, so the entries at the end are those of the
        // four shapes together.
        city.m_Forests.FindTreesAlongSegment(P3f(c.x - 4000, c.y, 0), P3f(c.x + 4000, c.y, 0), 1800.0f, forests,
                                             entries, false);
        city.m_Forests.FindTreesInPolygon(Square(c, 1500.0f), forests, entries, false);
        city.m_Forests.FindTreesInCircle(c, 3000.0f, forests, entries);
        city.m_Forests.FindTreesInPolygon(Square(P2f(c.x + 3000, c.y + 3000), 4000.0f), forests, entries, false);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_ForestQueries)->Unit(benchmark::kMicrosecond);

// The peer: the same four shape tests over a plain array of every tree.
void BM_PlainLoopOverAllTrees(benchmark::State& state)
{
    City& city = GetCity();
    const std::vector<P2f> centres = Centres();
    std::vector<float> entries;
    size_t i = 0;
    for (auto _ : state)
    {
        const P2f& c = centres[i++ & 255];
        entries.clear();
        const P2f a(c.x - 4000, c.y), b(c.x + 4000, c.y);
        // Built once for each place, before the tree loop, with the same sizes as in
        // BM_ForestQueries; a change there has to be made here too.
        const qkVector<P2f> footprint = Square(c, 1500.0f), field = Square(P2f(c.x + 3000, c.y + 3000), 4000.0f);
        for (const P2f& tree : city.m_Trees)
        {
            float t = 0.0f;
            // Four separate tests, not a chain, so a tree is pushed once for each shape that holds
            // it. One exactly at c lies in the band, the footprint and the circle, and also in the
            // field, which runs from c - 1000 to c + 7000 on both axes: four entries.
            if (SqDistPointSegment2D(tree, a, b, t) <= 1800.0f * 1800.0f)
                entries.push_back(10.0f);
            if (qmPolygonFunc::IsPointInside(footprint, tree, false))
                entries.push_back(10.0f);
            const float dx = tree.x - c.x, dy = tree.y - c.y;
            if (dx * dx + dy * dy <= 3000.0f * 3000.0f)
                entries.push_back(10.0f);
            if (qmPolygonFunc::IsPointInside(field, tree, false))
                entries.push_back(10.0f);
        }
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_PlainLoopOverAllTrees)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
