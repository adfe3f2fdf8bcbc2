// Tests of the road network's model and queries: points and their tolerance, nearest segments, segments in a
// rectangle and under a position, the distance floods, the manager's lifecycle, and the clearing of a network that
// buildings and street furniture hold.
#include "srdRoadManager.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entRoadLink.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A manager over a tilted ground (height x / 100), with every hook kept as it was.
class srdRoadManagerTest : public ::testing::Test
{
protected:
    srdRoadManagerTest() : m_Ground(192, 800.0f, 1.0f, [](float x, float) { return x / 100.0f; }) {}

    // One straight road laid as an edit of the network.
    srdMeshSegment* Road(float x0, float y0, float x1, float y1, int32_t type = 0)
    {
        m_Roads.SetCurrentRoadType(type);
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0), P3f(x1, y1, 0)}, false, false, false);
        return m_Roads.GetSegments().back();
    }

    vhKeptHooks m_Hooks;
    srdTestGround m_Ground;
    srdRoadManager m_Roads;
};

TEST_F(srdRoadManagerTest, TwoPositionsAreOnePointWhenBothAxesDifferByLessThanTheTolerance)
{
    const struct
    {
        const char* name;
        P3f b;
        bool equal;
    } cases[] = {
        {"exactly the tolerance in x", {1010.0f, 1000.0f, 0}, false},
        {"exactly the tolerance in y", {1000.0f, 990.0f, 0}, false},
        {"9.99 in both", {1009.99f, 990.01f, 0}, true},
        {"far in z only", {1000.0f, 1000.0f, 5000.0f}, true},
    };
    const P3f a(1000.0f, 1000.0f, 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Roads.PointsEqual(a, c.b), c.equal);
        srdRoadManager roads;
        srdRoadMeshPoint* first = roads.FindOrCreatePoint(a, false);
        EXPECT_EQ(roads.FindOrCreatePoint(c.b, false) == first, c.equal);
        EXPECT_EQ(roads.GetPoints().size(), c.equal ? 1u : 2u);
    }
}

TEST_F(srdRoadManagerTest, NewPointsTakeTheLiftAndTheGroundOnlyWhenSnapped)
{
    srdRoadMeshPoint* kept = m_Roads.FindOrCreatePoint(P3f(5000.0f, 0.0f, 777.0f), false);
    EXPECT_FLOAT_EQ(kept->GetPosition().z, 777.0f + 60.0f);
    srdRoadMeshPoint* snapped = m_Roads.FindOrCreatePoint(P3f(9000.0f, 0.0f, 777.0f), true);
    EXPECT_FLOAT_EQ(snapped->GetPosition().z, 90.0f + 60.0f);
    // Serial identifiers follow creation.
    EXPECT_EQ(kept->m_nSerial, 1u);
    EXPECT_EQ(snapped->m_nSerial, 2u);
    EXPECT_EQ(m_Roads.FindPointBySerial(2), snapped);
}

TEST_F(srdRoadManagerTest, AmongPointsWithinTheToleranceTheLastCreatedWins)
{
    srdRoadMeshPoint* first = m_Roads.FindOrCreatePoint(P3f(0.0f, 0.0f, 0.0f), false);
    srdRoadMeshPoint* second = m_Roads.FindOrCreatePoint(P3f(15.0f, 0.0f, 0.0f), false);
    ASSERT_NE(first, second);
    // 7.5 from both: both qualify, the newer one is found.
    EXPECT_EQ(m_Roads.FindPointNear(P3f(7.5f, 0.0f, 0.0f)), second);
    EXPECT_EQ(m_Roads.FindPointNear(P3f(-5.0f, 0.0f, 0.0f)), first);
    EXPECT_EQ(m_Roads.FindPointNear(P3f(100.0f, 0.0f, 0.0f)), nullptr);
}

TEST_F(srdRoadManagerTest, NearestSegmentIsNoneOnAnEmptyNetworkAndTheEarlierOneOnATie)
{
    srdMeshSegment* found = reinterpret_cast<srdMeshSegment*>(1);
    P3f nearest;
    EXPECT_EQ(m_Roads.GetNearestSegment(found, nearest, P3f(0, 0, 0), false), 3.4028235e38f);
    EXPECT_EQ(found, nullptr);

    srdMeshSegment* below = Road(0.0f, -1000.0f, 10000.0f, -1000.0f);
    srdMeshSegment* above = Road(0.0f, 1000.0f, 10000.0f, 1000.0f);
    ASSERT_NE(below, above);
    EXPECT_FLOAT_EQ(m_Roads.GetNearestSegment(found, nearest, P3f(4000.0f, 0.0f, 0.0f), false), 1000.0f);
    EXPECT_EQ(found, below);
    EXPECT_FLOAT_EQ(nearest.x, 4000.0f);
    EXPECT_FLOAT_EQ(nearest.y, -1000.0f);
    // The nearest point's height lies on the chord between the points' heights.
    const float z0 = below->GetStart()->GetPosition().z;
    const float z1 = below->GetEnd()->GetPosition().z;
    EXPECT_FLOAT_EQ(nearest.z, z0 + 0.4f * (z1 - z0));
    // Beyond the end the distance is to the end point.
    EXPECT_FLOAT_EQ(m_Roads.GetNearestSegment(found, nearest, P3f(13000.0f, 3000.0f, 0.0f), false),
                    std::sqrt(3000.0f * 3000.0f + 2000.0f * 2000.0f));
    EXPECT_EQ(found, above);
}

TEST_F(srdRoadManagerTest, NearestSegmentsKeepTheKNearestAscendingWithSquaredDistances)
{
    // Five parallel roads at y = 5000, 1000, 4000, 2000, 3000 (not collinear, so none merge).
    for (float y : {5000.0f, 1000.0f, 4000.0f, 2000.0f, 3000.0f})
        Road(0.0f, y, 10000.0f, y);
    qkVector<srdRoadNearRecord> list;
    m_Roads.GetNearestSegments(P3f(5000.0f, 0.0f, 0.0f), 3, false, false, list);
    ASSERT_EQ(list.size(), 3u);
    const float expected[3] = {1000.0f, 2000.0f, 3000.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(list[i].m_fDistanceSquared, expected[i] * expected[i]);
        EXPECT_FLOAT_EQ(list[i].y, expected[i]);
        EXPECT_FLOAT_EQ(list[i].x, 5000.0f);
    }
    m_Roads.GetNearestSegments(P3f(5000.0f, 0.0f, 0.0f), 0, false, false, list);
    EXPECT_TRUE(list.empty());
}

TEST_F(srdRoadManagerTest, RectangleQueryCountsTouchingBoundsAndLeavesOutTheRest)
{
    srdMeshSegment* road = Road(10000.0f, 10000.0f, 20000.0f, 10000.0f);
    // The bounds are the chord's rectangle grown by the road scale: 8000 .. 22000 × 8000 .. 12000.
    const struct
    {
        const char* name;
        float rect[4];
        bool found;
    } cases[] = {
        {"touching the right edge", {22000.0f, 0.0f, 30000.0f, 30000.0f}, true},
        {"touching the top edge", {0.0f, 12000.0f, 30000.0f, 30000.0f}, true},
        {"just right of it", {22000.5f, 0.0f, 30000.0f, 30000.0f}, false},
        {"just below it", {0.0f, 0.0f, 30000.0f, 7999.0f}, false},
        {"inside", {15000.0f, 9000.0f, 16000.0f, 9500.0f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const qkVector<srdMeshSegment*>& found = m_Roads.GetSegmentsInRect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
        ASSERT_EQ(found.size(), c.found ? 1u : 0u);
        if (c.found)
        {
            EXPECT_EQ(found[0], road);
        }
    }
}

TEST_F(srdRoadManagerTest, SegmentAtNeedsTheOutlineNotOnlyTheBounds)
{
    srdMeshSegment* road = Road(10000.0f, 10000.0f, 20000.0f, 10000.0f);
    // On the road surface (half width 1000 at most).
    EXPECT_EQ(m_Roads.GetSegmentAt(P2f(15000.0f, 10300.0f), false), road);
    // Inside the bounds (which reach 2000 to the side) but off the road.
    EXPECT_EQ(m_Roads.GetSegmentAt(P2f(15000.0f, 11800.0f), false), nullptr);
    EXPECT_TRUE(m_Roads.SelectSegmentAt(P2f(12000.0f, 10000.0f)));
    EXPECT_EQ(m_Roads.GetCurrentSegment(), road);
    EXPECT_FALSE(m_Roads.SelectSegmentAt(P2f(0.0f, 0.0f)));
    EXPECT_EQ(m_Roads.GetCurrentSegment(), nullptr);
    float height = 0.0f;
    EXPECT_TRUE(m_Roads.GetRoadHeightAt(P2f(15000.0f, 10000.0f), height));
    EXPECT_NEAR(height, 150.0f + 60.0f, 1.0f);
    EXPECT_FALSE(m_Roads.GetRoadHeightAt(P2f(0.0f, 0.0f), height));
}

TEST_F(srdRoadManagerTest, FloodGivesEachPointItsShortestRoadDistance)
{
    // A square of roads 10000 on a side with one diagonal-free detour: 0,0 → 10000,0 → 10000,10000 → 0,10000.
    srdMeshSegment* bottom = Road(0.0f, 0.0f, 10000.0f, 0.0f);
    Road(10000.0f, 0.0f, 10000.0f, 10000.0f);
    Road(10000.0f, 10000.0f, 0.0f, 10000.0f);
    Road(0.0f, 10000.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_Roads.SetPointDistances(1e30f), 4);
    m_Roads.FloodRoadDistances(bottom, P3f(2000.0f, 0.0f, 0.0f));
    auto distanceAt = [&](float x, float y) { return m_Roads.FindPointNear(P3f(x, y, 0))->m_fWorkDistance; };
    EXPECT_FLOAT_EQ(distanceAt(0.0f, 0.0f), 2000.0f);
    EXPECT_FLOAT_EQ(distanceAt(10000.0f, 0.0f), 8000.0f);
    EXPECT_FLOAT_EQ(distanceAt(0.0f, 10000.0f), 12000.0f);
    EXPECT_FLOAT_EQ(distanceAt(10000.0f, 10000.0f), 18000.0f);
    // A null segment changes nothing.
    m_Roads.SetPointDistances(5.0f);
    m_Roads.FloodRoadDistances(nullptr, P3f());
    EXPECT_FLOAT_EQ(distanceAt(0.0f, 0.0f), 5.0f);
}

TEST_F(srdRoadManagerTest, RefreshNearAnEntityTouchesThePointsWithinItsReach)
{
    // A chain of roads along x, turning every 4000 so that nothing merges.
    srdMeshSegment* access = Road(0.0f, 0.0f, 4000.0f, 0.0f);
    Road(4000.0f, 0.0f, 8000.0f, 1000.0f);
    Road(8000.0f, 1000.0f, 12000.0f, 0.0f);
    Road(12000.0f, 0.0f, 16000.0f, 1000.0f);
    entBase entity;
    entity.SetPosition(2000.0f, 500.0f, 0.0f);
    const float box[6] = {-500.0f, -500.0f, 0.0f, 500.0f, 500.0f, 100.0f};
    entity.SetBoundingBox(box);
    entRoadLink link;
    link.SetSegment(access);
    entity.SetRoadLink(link);
    m_Roads.RefreshRoadsNear(entity);
    // The reach is (1000 + 8000) / 2 = 4500: from the entity's projection (2000) the point at 4000 is 2000
    // away, the one at 8000 more than 4500, the start 2000.
    auto touched = [&](float x, float y) {
        const srdRoadMeshPoint* p = m_Roads.FindPointNear(P3f(x, y, 0));
        for (const srdRoadMeshPoint* t : m_Roads.GetTouched())
            if (t == p)
                return true;
        return false;
    };
    EXPECT_TRUE(touched(0.0f, 0.0f));
    EXPECT_TRUE(touched(4000.0f, 0.0f));
    EXPECT_FALSE(touched(12000.0f, 0.0f));
    EXPECT_FALSE(touched(16000.0f, 1000.0f));
}

TEST_F(srdRoadManagerTest, LifecycleMakesTheRendererAndResetEmptiesTheNetwork)
{
    srdRoadManager roads;
    ASSERT_TRUE(roads.Ignite("ignored"));
    ASSERT_NE(roads.GetRoadDraw(), nullptr);
    ASSERT_TRUE(roads.LateIgnite());
    EXPECT_EQ(roads.GetRoadDraw()->GetCellCount(), 9);
    roads.AddStraightRoad(PosingRoadPiece{P3f(1000, 1000, 0), P3f(9000, 1000, 0)}, false, false, false);
    EXPECT_EQ(roads.GetSegments().size(), 1u);
    roads.SelectSegmentAt(P2f(5000.0f, 1000.0f));
    roads.Reset();
    EXPECT_TRUE(roads.GetSegments().empty());
    EXPECT_TRUE(roads.GetPoints().empty());
    EXPECT_EQ(roads.GetCurrentSegment(), nullptr);
    EXPECT_EQ(roads.GetRoadDraw()->GetCellCount(), 9);
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_TRUE(roads.GetRoadDraw()->GetCell(i)->m_PrimarySegments.empty());
    roads.Shutdown();
    EXPECT_EQ(roads.GetRoadDraw(), nullptr);
}

// The buildings' road search answers the segment a test names, and counts its calls.
srdMeshSegment* s_Nearest = nullptr;
int32_t s_Searches = 0;

srdMeshSegment* NamedSegment(const P3f& from, P3f& point, float& distance)
{
    ++s_Searches;
    point = from;
    distance = 0.0f;
    return s_Nearest;
}

TEST_F(srdRoadManagerTest, ABuildingAndItsRoadGoInEitherOrder)
{
    entGetInterfaceHooks().m_FindNearestRoadSegment = NamedSegment;
    for (const bool buildingFirst : {true, false})
    {
        SCOPED_TRACE(buildingFirst);
        s_Nearest = Road(1000, 1000, 9000, 1000);
        srdMeshSegment* other = Road(9000, 1000, 9000, 9000);
        auto building = std::make_unique<entBuilding>();
        building->RelinkToNearestRoad();
        ASSERT_EQ(building->GetRoadSegment(), s_Nearest);
        ASSERT_NE(s_Nearest->GetEntities(), nullptr);
        EXPECT_EQ(s_Nearest->GetEntities()->size(), 1u);
        if (buildingFirst)
        {
            // A world reset deletes the buildings before the roads: the segment no longer lists the building.
            building.reset();
            EXPECT_TRUE(s_Nearest->GetEntities() == nullptr || s_Nearest->GetEntities()->empty());
            m_Roads.Clear();
        }
        else
        {
            // The whole network goes: the building forgets its road without searching another (every other
            // segment goes too), and its later deletion touches no segment.
            s_Nearest = other;
            const int32_t searches = s_Searches;
            m_Roads.Clear();
            EXPECT_EQ(building->GetRoadSegment(), nullptr);
            EXPECT_EQ(s_Searches, searches);
            building.reset();
        }
        EXPECT_TRUE(m_Roads.GetSegments().empty());
    }
    s_Nearest = nullptr;
}

TEST_F(srdRoadManagerTest, ClearingTheRoadsTakesTheirStreetFurnitureAway)
{
    smoMobilierManager furniture(nullptr);
    ASSERT_TRUE(furniture.Ignite(""));
    srdMeshSegment* segment = Road(1000, 1000, 9000, 1000);
    furniture.UpdateSegment(segment, false);
    ASSERT_NE(segment->m_pFurniture, nullptr);
    ASSERT_EQ(furniture.GetSets().size(), 1u);
    // The furniture manager would keep a set pointing at the deleted segment, and free it through that segment
    // when it goes.
    m_Roads.Clear();
    EXPECT_TRUE(furniture.GetSets().empty());
    furniture.Shutdown();
}

} // namespace
