// Tests of the carpet region builder: the outline grown between test roads and carpets, its gaps, merges and
// limits, and the item and point lists.
#include "scaCarpetRegionBuilder.h"

#include "cLinkTable.h"
#include "qmGeometry2D.h"
#include "scaCarpetDesc.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "simScoringModule.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The least road network: each segment is a rectangle whose edge k runs from corner k to corner k + 1; a ray
// crossing gives the last edge it crosses, as the road code does, with its surface at a fixed height.
struct TestRoad
{
    P2f m_Corners[4];
};
std::vector<TestRoad> s_Roads;
constexpr float ROAD_HEIGHT = 120.0f;

const TestRoad* Road(const void* segment)
{
    return static_cast<const TestRoad*>(segment);
}

void FillRegionRoadHooks()
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    hooks.m_GetRoadSegmentsInRect = [](float minX, float minY, float maxX, float maxY, qkVector<const void*>& out) {
        for (const TestRoad& road : s_Roads)
        {
            float b[4] = {1e30f, 1e30f, -1e30f, -1e30f};
            for (const P2f& c : road.m_Corners)
            {
                b[0] = std::fmin(b[0], c.x);
                b[1] = std::fmin(b[1], c.y);
                b[2] = std::fmax(b[2], c.x);
                b[3] = std::fmax(b[3], c.y);
            }
            if (!(b[0] > maxX || b[1] > maxY || b[2] < minX || b[3] < minY))
                out.push_back(&road);
        }
    };
    hooks.m_GetRoadSegmentBounds = [](const void* segment, float* b) {
        b[0] = b[1] = 1e30f;
        b[2] = b[3] = -1e30f;
        for (const P2f& c : Road(segment)->m_Corners)
        {
            b[0] = std::fmin(b[0], c.x);
            b[1] = std::fmin(b[1], c.y);
            b[2] = std::fmax(b[2], c.x);
            b[3] = std::fmax(b[3], c.y);
        }
    };
    hooks.m_GetRoadSegmentEdge = [](const void* segment, int32_t edge, P2f* ends, bool reversed) {
        const P2f& a = Road(segment)->m_Corners[edge & 3];
        const P2f& b = Road(segment)->m_Corners[(edge + 1) & 3];
        ends[0] = reversed ? b : a;
        ends[1] = reversed ? a : b;
    };
    hooks.m_CrossRoadSegment = [](const void* segment, const P2f& origin, const P2f& direction, const P2f& a,
                                  const P2f& b, P2f& crossing, int32_t& edge, bool& side) {
        static_cast<void>(origin);
        bool hit = false;
        for (int32_t k = 0; k < 4; ++k)
        {
            const P2f& e0 = Road(segment)->m_Corners[k];
            const P2f& e1 = Road(segment)->m_Corners[(k + 1) & 3];
            P2f c;
            if (!qmSegmentIntersection2D(c, a, b, e0, e1))
                continue;
            hit = true;
            crossing = c;
            edge = k;
            side = !((e1 - c).Dot(P2f(-direction.y, direction.x)) > 0.0f);
        }
        return hit;
    };
    hooks.m_GetRoadHeightAt = [](const void*, const P2f&, float& height) {
        height = ROAD_HEIGHT;
        return true;
    };
}

// An axis-aligned road from (x0, y0) to (x1, y1).
TestRoad Box(float x0, float y0, float x1, float y1)
{
    return TestRoad{{P2f(x0, y0), P2f(x1, y0), P2f(x1, y1), P2f(x0, y1)}};
}

// A block of 100 x 100 m (0 to 10000) ringed by roads 10 m wide; the east road may have an opening between
// the two heights.
std::vector<TestRoad> Block(float openFrom = 0.0f, float openTo = 0.0f)
{
    std::vector<TestRoad> roads = {Box(-1000, -1000, 11000, 0), Box(-1000, 10000, 11000, 11000),
                                   Box(-1000, 0, 0, 10000)};
    if (openTo > openFrom)
    {
        roads.push_back(Box(10000, 0, 11000, openFrom));
        roads.push_back(Box(10000, openTo, 11000, 10000));
    }
    else
        roads.push_back(Box(10000, 0, 11000, 10000));
    return roads;
}

// Two blocks of 60 m wide side by side (x 0 to 6000 and 7000 to 13000), of the given height, with an
// opening in the road between them.
std::vector<TestRoad> TwoBlocks(float openFrom, float openTo, float height)
{
    return {Box(-1000, -1000, 14000, 0),  Box(-1000, height, 14000, height + 1000),
            Box(-1000, 0, 0, height),     Box(13000, 0, 14000, height),
            Box(6000, 0, 7000, openFrom), Box(6000, openTo, 7000, height)};
}

class scaCarpetRegionBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Manager.Ignite("");
        m_Manager.PostIgnite();
        FillRegionRoadHooks();
    }
    void TearDown() override
    {
        s_Roads.clear();
        m_Manager.Shutdown();
        cLinkTable::Publish(nullptr);
    }

    vhKeptHooks m_KeptHooks;
    wdControllerBase m_Simulation;
    simScoringModule m_Scoring{&m_Simulation};
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Manager{&m_Sectors};
    scaCarpetRegionBuilder m_Builder;
};

bool HasCorner(const qkVector<P2f>& polygon, const P2f& corner, float within)
{
    for (const P2f& p : polygon)
        if (std::fabs(p.x - corner.x) <= within && std::fabs(p.y - corner.y) <= within)
            return true;
    return false;
}

} // namespace

TEST_F(scaCarpetRegionBuilderTest, TheOutlineGrowsBetweenTheRoadsAndStopsAtTheLimits)
{
    std::vector<TestRoad> shortLeft = Block();
    shortLeft[2] = Box(-1000, 10, 0, 9990);
    const struct
    {
        const char* m_Name;
        std::vector<TestRoad> m_Roads;
        P2f m_Seed;
        float m_MaxArea;
        bool m_Single;
        bool m_Grown;
        float m_MinExpectedArea;
        float m_MaxExpectedArea;
        std::vector<P2f> m_Corners;
        float m_Within;
    } cases[] = {
        {"nothing within 15000", {Box(20000, 20000, 30000, 21000)}, P2f(4000, 4500), 20000, true, false, 0, 0, {}, 0},
        {"a closed block",
         Block(),
         P2f(4000, 4500),
         20000,
         true,
         true,
         9999,
         10001,
         {P2f(0, 0), P2f(10000, 0), P2f(10000, 10000), P2f(0, 10000)},
         1},
        {"roads ending 10 short of each other",
         shortLeft,
         P2f(4000, 4500),
         20000,
         true,
         true,
         9900,
         10001,
         {P2f(0, 0), P2f(10000, 0), P2f(10000, 10000), P2f(0, 10000)},
         15},
        {"an opening wider than 200 ends the single sweep",
         Block(3000, 7000),
         P2f(4000, 4500),
         20000,
         true,
         false,
         0,
         0,
         {},
         0},
        {"a narrower opening is closed along its gap",
         Block(4950, 5050),
         P2f(4000, 4500),
         20000,
         true,
         true,
         9999,
         10001,
         {P2f(10000, 4950), P2f(10000, 5050), P2f(0, 0)},
         1},
        {"an opening of 190 is closed along its gap",
         Block(4905, 5095),
         P2f(4000, 4500),
         20000,
         true,
         true,
         9999,
         10001,
         {P2f(10000, 4905), P2f(10000, 5095)},
         1},
        {"an opening of 210 ends the single sweep",
         Block(4895, 5105),
         P2f(4000, 4500),
         20000,
         true,
         false,
         0,
         0,
         {},
         0},
        {"an area above the maximum fails", Block(), P2f(4000, 4500), 5000, true, false, 0, 0, {}, 0},
        {"a merge across the gap into the next block",
         TwoBlocks(2000, 4000, 6000),
         P2f(3000, 2500),
         30000,
         false,
         true,
         5000,
         30000,
         {P2f(0, 0), P2f(13000, 0)},
         1},
        {"the single sweep does not look behind the gap",
         TwoBlocks(2000, 4000, 6000),
         P2f(3000, 2500),
         30000,
         true,
         false,
         0,
         0,
         {},
         0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Roads = c.m_Roads;
        EXPECT_EQ(m_Builder.TryGrow(c.m_Seed, 200.0f, c.m_MaxArea, c.m_Single), c.m_Grown);
        EXPECT_TRUE(m_Builder.IsActive());
        const scaCarpetRegion& region = m_Builder.GetCurrentRegion();
        if (c.m_Name == cases[0].m_Name)
        {
            EXPECT_TRUE(region.m_Polygon.empty());
        }
        if (!c.m_Grown)
            continue;
        EXPECT_GE(region.m_Area, c.m_MinExpectedArea);
        EXPECT_LE(region.m_Area, c.m_MaxExpectedArea);
        EXPECT_FLOAT_EQ(region.m_Height, ROAD_HEIGHT);
        for (const P2f& corner : c.m_Corners)
            EXPECT_TRUE(HasCorner(region.m_Polygon, corner, c.m_Within)) << corner.x << ", " << corner.y;
    }
}

TEST_F(scaCarpetRegionBuilderTest, ACarpetBoundsTheOutlineAtItsHeight)
{
    // The block's east road replaced by a carpet from x 10000 to 11000.
    s_Roads = Block();
    s_Roads.pop_back();
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(10000, -1000), P2f(11000, -1000), P2f(11000, 11000), P2f(10000, 11000)};
    desc.m_Height = 300.0f;
    ASSERT_NE(m_Manager.AddSurfaceCarpet(desc), nullptr);
    ASSERT_TRUE(m_Builder.TryGrow(P2f(4000, 4500), 200.0f, 20000.0f, true));
    const scaCarpetRegion& region = m_Builder.GetCurrentRegion();
    EXPECT_NEAR(region.m_Area, 10000.0f, 1.0f);
    EXPECT_TRUE(HasCorner(region.m_Polygon, P2f(10000, 10000), 1.0f));
    // Two corners meet the carpet: each gives the mean of its two boundaries, 120 and 300, the others 120.
    EXPECT_NEAR(region.m_Height, (2 * 120.0f + 2 * 210.0f) / 4.0f, 0.01f);
    bool sawCarpet = false;
    for (const scaCarpetRegionItem& item : region.m_Items)
        sawCarpet = sawCarpet || item.m_Kind == E_SCA_RegionItem_Carpet;
    EXPECT_TRUE(sawCarpet);
}

TEST(scaCarpetRegionLists, AnItemIsNotRepeatedAndCornersWithinOneUnitMerge)
{
    scaCarpetRegion region;
    scaCarpetRegionItem a;
    a.m_Kind = E_SCA_RegionItem_Road;
    a.m_Edge = 1;
    scaCarpetRegionItem flipped = a;
    flipped.m_Side = true;
    scaCarpetRegionBuilder::AddItem(region, a);
    scaCarpetRegionBuilder::AddItem(region, a);
    scaCarpetRegionBuilder::AddItem(region, flipped);
    scaCarpetRegionBuilder::AddItem(region, a);
    EXPECT_EQ(region.m_Items.size(), 3u);

    const struct
    {
        P2f m_Point;
        bool m_Added;
    } points[] = {
        {P2f(0, 0), true},      {P2f(0.5f, 1.0f), false}, {P2f(100, 0), true},  {P2f(100.9f, -0.9f), false},
        {P2f(100, 1.5f), true}, {P2f(0.9f, 0.2f), false}, {P2f(1.5f, 0), true},
    };
    for (const auto& p : points)
        EXPECT_EQ(scaCarpetRegionBuilder::AddPoint(region, p.m_Point), p.m_Added) << p.m_Point.x << ", " << p.m_Point.y;
    EXPECT_EQ(region.m_Polygon.size(), 4u);
}

TEST_F(scaCarpetRegionBuilderTest, TheRayOfTheListsMeetsTheNearestEdgeWithinTheCallersSquare)
{
    // Two roads across the ray's path, at 5000 and 8000; the nearer one's near edge is met whatever the order.
    s_Roads = {Box(8000, -1000, 9000, 1000), Box(5000, -1000, 6000, 1000)};
    qkVector<const void*> roads;
    for (const TestRoad& road : s_Roads)
        roads.push_back(&road);
    const qkVector<scaCarpet*> carpets;
    const struct
    {
        const char* m_Name;
        float m_HalfSize;
        int32_t m_Kind;
        float m_HitX;
    } cases[] = {
        {"beyond the square", 4000.0f, E_SCA_RegionItem_Nothing, 4000.0f},
        {"within it", 15000.0f, E_SCA_RegionItem_Road, 5000.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        scaCarpetRegionItem item;
        P2f hit;
        scaCarpetRegionBuilder::CastRayInLists(roads, carpets, c.m_HalfSize, P2f(0, 0), P2f(1, 0), item, hit);
        EXPECT_EQ(item.m_Kind, c.m_Kind);
        EXPECT_NEAR(hit.x, c.m_HitX, 0.01f);
        EXPECT_NEAR(hit.y, 0.0f, 0.01f);
        if (c.m_Kind == E_SCA_RegionItem_Road)
        {
            EXPECT_EQ(item.m_Object, &s_Roads[1]);
            EXPECT_EQ(item.m_Edge, 3);
        }
    }
}

TEST_F(scaCarpetRegionBuilderTest, ASubRegionIsMergedOnlyWhileTheAreaStaysWithinTheMaximum)
{
    // The root outline of the first block reaches through the opening to the far road, with two gaps; behind
    // them lie 700 and 976 m2 more.
    const struct
    {
        float m_MaxArea;
        bool m_Grown;
        int32_t m_ClosedRegions;
        float m_Area;
    } cases[] = {
        {5000.0f, false, 0, 0.0f},
        {6000.0f, true, 2, 5923.75f},
        {8000.0f, true, 0, 7600.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_MaxArea);
        s_Roads = TwoBlocks(2000, 4000, 6000);
        EXPECT_EQ(m_Builder.TryGrow(P2f(3000, 2500), 200.0f, c.m_MaxArea, false), c.m_Grown);
        ASSERT_EQ(m_Builder.GetRegions().size(), 3u);
        int32_t closed = 0;
        for (const scaCarpetRegion& region : m_Builder.GetRegions())
            closed += region.m_Closed ? 1 : 0;
        EXPECT_EQ(closed, c.m_ClosedRegions);
        if (c.m_Grown)
        {
            EXPECT_NEAR(m_Builder.GetCurrentRegion().m_Area, c.m_Area, 0.5f);
        }
    }
}

namespace {

// A block of 60 x 60 m (0 to 6000) ringed by roads 10 m wide: within the manual carpets' areas (200 to 6400 m2).
std::vector<TestRoad> SmallBlock()
{
    return {Box(-1000, -1000, 7000, 0), Box(-1000, 6000, 7000, 7000), Box(-1000, 0, 0, 6000), Box(6000, 0, 7000, 6000)};
}

scaCarpetDesc Square(float x0, float y0, float x1, float y1)
{
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(x0, y0), P2f(x1, y0), P2f(x1, y1), P2f(x0, y1)};
    desc.m_Height = 50.0f;
    return desc;
}

} // namespace

// What placement asks of the manager: the enclosed area around the cursor grown by the manual builder, which shows
// it until the drawing flag goes off; none where no roads enclose the point.
TEST_F(scaCarpetRegionBuilderTest, TheEnclosedAreaIsTheManualBuildersRegionAndTheDrawingFlagIsItsShowing)
{
    s_Roads = SmallBlock();
    qkVector<P2f> outline;
    float height = 0.0f;
    ASSERT_TRUE(m_Manager.FindEnclosedArea(P2f(3000, 2500), outline, height));
    EXPECT_GE(outline.size(), 4u);
    for (const P2f& corner : {P2f(0, 0), P2f(6000, 0), P2f(6000, 6000), P2f(0, 6000)})
        EXPECT_TRUE(HasCorner(outline, corner, 1.0f)) << corner.x << " " << corner.y;
    EXPECT_NEAR(height, ROAD_HEIGHT, 0.01f);
    EXPECT_TRUE(m_Manager.GetManualBuilder().IsActive()) << "the region shown makes the seeds inside it wait";
    m_Manager.SetDrawing(false);
    EXPECT_FALSE(m_Manager.GetManualBuilder().IsActive());
    // Far from any road, or at a point not finite, there is no area and nothing is shown.
    outline.clear();
    EXPECT_FALSE(m_Manager.FindEnclosedArea(P2f(40000, 40000), outline, height));
    EXPECT_FALSE(m_Manager.GetManualBuilder().IsActive());
    EXPECT_FALSE(m_Manager.FindEnclosedArea(P2f(std::nanf(""), 0), outline, height));
    EXPECT_TRUE(outline.empty());
}

// A footprint meets a carpet when an edge crosses, when one lies inside the other, and (for the query) within the
// margin; a carpet beyond the margin or beside the footprint is not met.
TEST_F(scaCarpetRegionBuilderTest, AFootprintMeetsTheCarpetsCrossingItInsideItOrAroundIt)
{
    ASSERT_NE(m_Manager.AddSurfaceCarpet(Square(0, 0, 2000, 2000)), nullptr);
    const struct
    {
        const char* m_Name;
        P2f m_Min;
        P2f m_Max;
        float m_Margin;
        bool m_Meets;
    } cases[] = {
        {"crossing an edge", P2f(1500, 500), P2f(2500, 1500), 0.0f, true},
        {"inside the carpet", P2f(500, 500), P2f(1000, 1000), 0.0f, true},
        {"around the carpet", P2f(-500, -500), P2f(2500, 2500), 0.0f, true},
        {"beside it, within the margin only", P2f(2500, 0), P2f(3500, 1000), 1000.0f, false},
        {"far away", P2f(9000, 9000), P2f(9500, 9500), 1000.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const P2f corners[4] = {c.m_Min, P2f(c.m_Max.x, c.m_Min.y), c.m_Max, P2f(c.m_Min.x, c.m_Max.y)};
        EXPECT_EQ(m_Manager.OverlapsFootprint(corners, c.m_Margin), c.m_Meets);
    }
}

// A new building's footprint takes away the surface carpets of nobody under it, keeps the others and drops seeds
// of automatic carpets around itself.
TEST_F(scaCarpetRegionBuilderTest, ANewBuildingClearsTheFreeCarpetsUnderItAndSeedsAroundIt)
{
    scaCarpetSurface* under = m_Manager.AddSurfaceCarpet(Square(0, 0, 2000, 2000));
    scaCarpetSurface* beside = m_Manager.AddSurfaceCarpet(Square(5000, 0, 7000, 2000));
    ASSERT_NE(under, nullptr);
    ASSERT_NE(beside, nullptr);
    m_Manager.GetSeeds().clear();
    const P2f corners[4] = {P2f(1000, 1000), P2f(3000, 1000), P2f(3000, 3000), P2f(1000, 3000)};
    m_Manager.ClearCarpetsUnderBuilding(corners);
    ASSERT_EQ(m_Manager.GetSurfaceCarpets().size(), 1u);
    EXPECT_EQ(m_Manager.GetSurfaceCarpets()[0], static_cast<scaCarpet*>(beside));
    // One seed a side at least: the sides are 2000 long, two seeds each.
    EXPECT_EQ(m_Manager.GetSeeds().size(), 8u);
    const P2f bad[4] = {P2f(std::nanf(""), 0), P2f(1, 0), P2f(1, 1), P2f(0, 1)};
    m_Manager.ClearCarpetsUnderBuilding(bad);
    EXPECT_EQ(m_Manager.GetSeeds().size(), 8u) << "a footprint not finite changes nothing";
}

TEST_F(scaCarpetRegionBuilderTest, OneAttemptTracesAtMostTheLimitOfSubRegions)
{
    EXPECT_EQ(scaCarpetRegionBuilder::MAX_REGIONS, 1024);
    EXPECT_EQ(m_Builder.GetRegionLimit(), 1024);
    m_Builder.SetRegionLimitForTests(5000);
    EXPECT_EQ(m_Builder.GetRegionLimit(), 1024);
    // The block seen through its opening needs two sub-regions: a limit of one fails the attempt as soon as the
    // second is due, though the area would fit.
    const struct
    {
        int32_t m_Limit;
        bool m_Grown;
        size_t m_Regions;
    } cases[] = {{1, false, 2}, {2, true, 3}, {1024, true, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Limit);
        s_Roads = TwoBlocks(2000, 4000, 6000);
        m_Builder.SetRegionLimitForTests(c.m_Limit);
        EXPECT_EQ(m_Builder.TryGrow(P2f(3000, 2500), 200.0f, 8000.0f, false), c.m_Grown);
        EXPECT_EQ(m_Builder.GetRegions().size(), c.m_Regions);
    }
}

TEST_F(scaCarpetRegionBuilderTest, AMergeAcrossAGapLongerThan110MetresIsRefused)
{
    // A block of 60 m opens at its east road (y 20 to 40 m) onto a wide second block 120 m deep; the farther the
    // second block's east road, the longer the gap its first sub-region is seen through.
    const struct
    {
        float m_FarRoad;
        bool m_LongGap;
        float m_Area;
    } cases[] = {{16000.0f, false, 19000.0f}, {17000.0f, true, 13458.7f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_FarRoad);
        const float far = c.m_FarRoad;
        s_Roads = {Box(-1000, -1000, far + 1000, 0), Box(-1000, 12000, far + 1000, 13000),
                   Box(-1000, 0, 0, 12000),          Box(far, 0, far + 1000, 12000),
                   Box(6000, 0, 7000, 2000),         Box(6000, 4000, 7000, 12000)};
        EXPECT_TRUE(m_Builder.TryGrow(P2f(3000, 2500), 200.0f, 1e9f, false));
        ASSERT_EQ(m_Builder.GetRegions().size(), 3u);
        const scaCarpetRegion& sub = m_Builder.GetRegions()[1];
        const float gap = (sub.m_GapEnds[1] - sub.m_GapEnds[0]).Length();
        EXPECT_EQ(gap > 11000.0f, c.m_LongGap) << gap;
        EXPECT_EQ(sub.m_Closed, c.m_LongGap);
        EXPECT_FALSE(m_Builder.GetRegions()[2].m_Closed);
        EXPECT_NEAR(m_Builder.GetCurrentRegion().m_Area, c.m_Area, 0.5f);
    }
}
