// Tests of the entity controller's territory entries: a unit's footprint and its rectangle, a road segment's
// points, and a road whose outline overlaps a district's polygon, with the districts' own searches over them.
#include "entTerritoryLink.h"

#include "entPosingHooks.h"
#include "entTestSupport.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

namespace {

// Builds a small entity world with its own road manager, fills the territory entries and calls
// them through the hook table, as the districts do. The tests feed in a terrain, a house or a
// straight road at known coordinates and compare what comes back through the output arguments. The
// last one runs the district module's own searches on top of the same entries. The entries are
// filled once the world and the roads are up, and emptied before either is torn down.
class entTerritoryLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        m_Roads.Ignite("");
        m_Roads.LateIgnite();
        entTerritoryLink::Fill();
    }
    void TearDown() override
    {
        entTerritoryLink::Empty();
        m_Roads.DestroyAll(false);
        entWorldTest::TearDown();
    }
    // Hands back the last segment in the manager's list, or null when the list is empty, so
    // callers get the road just laid without searching for it.
    srdMeshSegment* Lay(float x0, float y0, float x1, float y1)
    {
        m_Roads.AddStraightRoad(PosingRoadPiece{P3f(x0, y0, 0.0f), P3f(x1, y1, 0.0f)}, false, false, false);
        return m_Roads.GetSegments().empty() ? nullptr : m_Roads.GetSegments().back();
    }
    // The third argument is half the side: Square(5000, 5000, 500) runs from 4500 to 5500 on both
    // axes. The corners go round in order, so consecutive points form the polygon's edges.
    static qkVector<P2f> Square(float x, float y, float half)
    {
        return qkVector<P2f>{P2f(x - half, y - half), P2f(x + half, y - half), P2f(x + half, y + half),
                             P2f(x - half, y + half)};
    }

    vhKeptHooks m_Hooks;
    srdRoadManager m_Roads;
};

TEST_F(entTerritoryLinkTest, TheDistrictsReadTheTerrainsExtentAndHeights)
{
    simTerritoryHooks& hooks = simGetTerritoryHooks();
    uint32_t x = 0, y = 0;
    float size = 0.0f;
    EXPECT_FALSE(hooks.m_GetMapExtent(x, y, size)) << "no terrain: the districts' own fallback";
    EXPECT_EQ(hooks.m_GetTerrainHeight(100.0f, 100.0f), 0.0f);
    tcTerrainController terrain;
    terrain.Ignite("");
    // Starting from the terrain's current dimensions keeps the fields that are not set below.
    tcMapDimensions dimensions = terrain.GetDimensions();
    // The two counts differ so that swapped axes would show.
    dimensions.m_CellsX = 64;
    dimensions.m_CellsY = 32;
    dimensions.m_CellSize = 100.0f;
    terrain.SetMapDimensions(dimensions);
    ASSERT_NE(terrain.GetHeightField(), nullptr);
    ASSERT_TRUE(hooks.m_GetMapExtent(x, y, size));
    EXPECT_EQ(x, 64u);
    EXPECT_EQ(y, 32u);
    EXPECT_FLOAT_EQ(size, 100.0f);
    // The point lies inside the 6400 by 3200 ground, and the terrain's own answer is the expected
    // value, so no ground shape is assumed.
    EXPECT_FLOAT_EQ(hooks.m_GetTerrainHeight(1000.0f, 1000.0f), terrain.GetHeight(1000.0f, 1000.0f));
    terrain.Shutdown();
}

TEST_F(entTerritoryLinkTest, AUnitsFootprintIsItsFourGroundCornersAndTheirRectangle)
{
    entBase* house = Make(entCLASS_BUILDING, "house", 0, 5000.0f, 3000.0f);
    // Lowest x, y, z, then highest, relative to the house: 5000 - 400 gives 4600 and 3000 + 200
    // gives 3200. The heights play no part in the footprint.
    const float box[6] = {-400.0f, -200.0f, 0.0f, 400.0f, 200.0f, 300.0f};
    house->SetBoundingBox(box);
    qmRect2f bounds;
    qkVector<P2f> footprint;
    ASSERT_TRUE(simGetTerritoryHooks().m_GetUnitFootprint(house, bounds, footprint));
    ASSERT_EQ(footprint.size(), 4u);
    // A set makes the comparison independent of the corner the footprint starts from; the size
    // check above it rules out repeated points, which a set would swallow.
    std::set<std::pair<float, float>> corners;
    for (const P2f& corner : footprint)
        corners.insert({corner.x, corner.y});
    EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{4600, 2800}, {4600, 3200}, {5400, 3200}, {5400, 2800}}));
    EXPECT_FLOAT_EQ(bounds.xmin, 4600.0f);
    EXPECT_FLOAT_EQ(bounds.ymin, 2800.0f);
    EXPECT_FLOAT_EQ(bounds.xmax, 5400.0f);
    EXPECT_FLOAT_EQ(bounds.ymax, 3200.0f);
    EXPECT_FALSE(simGetTerritoryHooks().m_GetUnitFootprint(nullptr, bounds, footprint));
}

TEST_F(entTerritoryLinkTest, ARoadGivesItsEndsAndOverlapsThePolygonsItsOutlineCrosses)
{
    srdMeshSegment* road = Lay(1000.0f, 5000.0f, 9000.0f, 5000.0f);
    ASSERT_NE(road, nullptr);
    qkVector<P2f> points;
    ASSERT_TRUE(simGetTerritoryHooks().m_GetRoadPoints(road, points));
    ASSERT_EQ(points.size(), 2u);
    // Sorted because the segment may give its ends in either order.
    const float xs[2] = {std::min(points[0].x, points[1].x), std::max(points[0].x, points[1].x)};
    EXPECT_FLOAT_EQ(xs[0], 1000.0f);
    EXPECT_FLOAT_EQ(xs[1], 9000.0f);
    EXPECT_FLOAT_EQ(points[0].y, 5000.0f);
    EXPECT_FALSE(simGetTerritoryHooks().m_GetRoadPoints(nullptr, points));

    // The small square spans y 4980 to 5020 and lies wholly within the road, so a test for
    // crossing edges alone would miss it. The last one starts at x 11500, 2500 past the road's
    // end.
    const struct
    {
        float m_X, m_Y, m_Half;
        bool m_Overlaps;
    } rows[] = {
        {5000.0f, 5000.0f, 500.0f, true},   // across the road
        {5000.0f, 5000.0f, 20.0f, true},    // inside its width
        {5000.0f, 8000.0f, 500.0f, false},  // beside it
        {12000.0f, 5000.0f, 500.0f, false}, // beyond its end
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Y);
        const qkVector<P2f> square = Square(row.m_X, row.m_Y, row.m_Half);
        const qmRect2f bounds{row.m_X - row.m_Half, row.m_Y - row.m_Half, row.m_X + row.m_Half, row.m_Y + row.m_Half};
        EXPECT_EQ(simGetTerritoryHooks().m_IsRoadOverlapping(bounds, square), row.m_Overlaps);
    }
}

// The districts' searches over the entries: a foreign district under a unit and under a road.
TEST_F(entTerritoryLinkTest, TheDistrictsFindTheForeignDistrictUnderAUnitAndUnderARoad)
{
    // Replaces the filled entry, which returns false here because this test creates no terrain.
    simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
        x = 101;
        y = 101;
        size = 100.0f;
        return true;
    };
    simTerritoryModule districts(nullptr);
    districts.Reset();
    districts.AddSegment(P3f(5000.0f, 0.0f, 0.0f), P3f(5000.0f, 10000.0f, 0.0f));
    // The line at x 5000 splits the map in two. The left district's right edge lies on that line,
    // so the half unit of slack in the loop keeps rounding from marking it as foreign.
    ASSERT_EQ(districts.GetCells().size(), 2u);
    // The player owns the district of x below 5000 only.
    for (simTerritoryCell* cell : districts.GetCells())
        if (cell->m_Bounds.xmax > 5000.5f)
            cell->m_Owner = nullptr;
        else
            cell->m_Owner = districts.GetPlayerTerritory();
    entBase* home = Make(entCLASS_BUILDING, "house", 0, 2000.0f, 3000.0f);
    entBase* away = Make(entCLASS_BUILDING, "house", 0, 8000.0f, 3000.0f);
    const float box[6] = {-400.0f, -200.0f, 0.0f, 400.0f, 200.0f, 300.0f};
    home->SetBoundingBox(box);
    away->SetBoundingBox(box);
    // With the box's 400 on each side, this house covers x 1600 to 2400 and the other 7600 to
    // 8400, both well clear of the border.
    EXPECT_EQ(districts.FindForeignCellUnderFootprint(home), nullptr);
    EXPECT_NE(districts.FindForeignCellUnderFootprint(away), nullptr);
    EXPECT_EQ(districts.FindForeignCellUnderRoad(Lay(1000.0f, 7000.0f, 4000.0f, 7000.0f), 100.0f), nullptr);
    // Runs from x 3000 to 7000, so it begins on the player's land: a road only partly on foreign
    // ground is still reported. The road before it stops 1000 short of the border.
    EXPECT_NE(districts.FindForeignCellUnderRoad(Lay(3000.0f, 9000.0f, 7000.0f, 9000.0f), 100.0f), nullptr);
}

} // namespace
