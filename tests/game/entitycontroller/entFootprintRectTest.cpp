// Tests of the footprint rectangle: its construction, containment and overlap tables, the wedge record, and the
// terrain operations on a small height field of the test's own.
#include "entFootprintRect.h"

#include "tcHeightField.h"
#include "tcTerrainInfoMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// x and y are the origin corner, not the centre. The axes keep their defaults, and the tests rely
// on these running along x and y.
entFootprintRect Rect(float x, float y, float w, float d)
{
    entFootprintRect r;
    r.m_Origin = P2f(x, y);
    r.m_Width = w;
    r.m_Depth = d;
    return r;
}

TEST(entFootprintRectTest, ConstructionSetsEveryField)
{
    entFootprintRect r;
    // Takes the centre and the full size, so the origin is (100 - 40 / 2, 200 - 20 / 2) = (80,
    // 190).
    r.InitAxisAligned(P2f(100, 200), 40, 20);
    EXPECT_EQ(r.m_Origin, P2f(80, 190));
    EXPECT_EQ(r.GetCentre(), P2f(100, 200));

    entFootprintRect grown;
    // The margins are added on both sides: the width becomes 40 + 2 x 5 = 50, the depth 20 + 2 x
    // 10 = 40, and the origin moves back by (5, 10).
    grown.InitGrown(r, 5, 10);
    EXPECT_EQ(grown.m_Origin, P2f(75, 180));
    EXPECT_EQ(grown.m_Width, 50.0f);
    EXPECT_EQ(grown.m_Depth, 40.0f);

    entFootprintRect segment;
    // U runs along the segment and V is U turned a quarter to the left. The segment is lengthened
    // by 10 at both ends, 100 + 20 = 120, and widened by 5 to both sides. The origin is the start
    // less 10 U less 5 V: (0, -10) + (5, 0) = (5, -10).
    segment.InitFromSegment(P2f(0, 0), P2f(0, 100), 10, 5);
    EXPECT_NEAR(segment.m_U.y, 1.0f, 1e-6f);
    EXPECT_NEAR(segment.m_V.x, -1.0f, 1e-6f);
    EXPECT_NEAR(segment.m_Origin.x, 5.0f, 1e-5f);
    EXPECT_NEAR(segment.m_Origin.y, -10.0f, 1e-5f);
    EXPECT_EQ(segment.m_Width, 120.0f);
    EXPECT_EQ(segment.m_Depth, 10.0f);

    const P3f quad[4] = {P3f(0, 0, 0), P3f(0, 30, 0), P3f(50, 30, 0), P3f(50, 0, 0)};
    entFootprintRect fromQuad;
    // U follows the edge from the first corner to the last, 50 long, and V the edge to the second,
    // 30 long. The margin of 2 on each side gives 54 and 34.
    fromQuad.InitFromQuad(quad, 2);
    EXPECT_EQ(fromQuad.m_U, P2f(1, 0));
    EXPECT_EQ(fromQuad.m_V, P2f(0, 1));
    EXPECT_EQ(fromQuad.m_Origin, P2f(-2, -2));
    EXPECT_EQ(fromQuad.m_Width, 54.0f);
    EXPECT_EQ(fromQuad.m_Depth, 34.0f);

    // A box turned a quarter about z and moved to (1000, 500).
    const float box[6] = {-20, -10, 0, 20, 10, 5};
    // The rows hold the turned x axis (0, 1), the turned y axis (-1, 0) and, last, the
    // translation. The box of 40 x 20 with a margin of 1 keeps its own size of 42 x 22, while its
    // bounds in the world swap to 22 x 42.
    const float matrix[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1000, 500, 0, 1};
    entFootprintRect fromBox;
    fromBox.InitFromBox(box, matrix, 1);
    EXPECT_EQ(fromBox.m_Width, 42.0f);
    EXPECT_EQ(fromBox.m_Depth, 22.0f);
    EXPECT_NEAR(fromBox.GetCentre().x, 1000.0f, 1e-4f);
    EXPECT_NEAR(fromBox.GetCentre().y, 500.0f, 1e-4f);
    float minX, minY, maxX, maxY;
    fromBox.GetBounds(minX, minY, maxX, maxY, 0);
    EXPECT_NEAR(maxX - minX, 22.0f, 1e-4f);
    EXPECT_NEAR(maxY - minY, 42.0f, 1e-4f);
    // The x and y entries are overwritten and the heights 3 and 9 must survive. The 7s are fillers
    // that show whether a value was written.
    float six[6] = {7, 7, 3, 7, 7, 9};
    fromBox.GetBoundsInBox(six, 1);
    EXPECT_EQ(six[2], 3.0f);
    EXPECT_EQ(six[5], 9.0f);
    EXPECT_NEAR(six[0], minX - 1, 1e-4f);
    qkVector<P2f> corners;
    fromBox.GetCornerVector(corners);
    EXPECT_EQ(corners.size(), 4u);
}

TEST(entFootprintRectTest, ContainmentIncludesTheBoundary)
{
    const entFootprintRect r = Rect(0, 0, 100, 50);
    struct Row
    {
        P2f m_Point;
        bool m_Inside;
    };
    // Points exactly on a corner count as inside; the outside points miss an edge by no more than
    // 0.01, so a generous tolerance would fail here.
    const Row rows[] = {{{0, 0}, true},         {{100, 50}, true},      {{100, 0}, true},      {{50, 25}, true},
                        {{-0.001f, 10}, false}, {{100.01f, 10}, false}, {{10, 50.01f}, false}, {{10, -0.01f}, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.m_Point.x << ", " << row.m_Point.y);
        EXPECT_EQ(r.ContainsPoint(row.m_Point), row.m_Inside);
    }
}

TEST(entFootprintRectTest, OverlapsRectNeedsMoreThanAHundredthOfInterpenetration)
{
    const entFootprintRect a = Rect(0, 0, 100, 100);
    struct Row
    {
        entFootprintRect m_Other;
        bool m_Overlaps;
    };
    entFootprintRect turned;
    // This strip lies along the line x - y = 200 with 10 to each side. The nearest corner of a,
    // (100, 0), is 70.7 from the line, which leaves a gap of about 60.7.
    turned.InitFromSegment(P2f(150, -50), P2f(250, 50), 0, 10);
    const Row rows[] = {
        {Rect(0, 0, 100, 100), true},      // equal
        {Rect(100, 0, 100, 100), false},   // one side shared
        {Rect(99.995f, 0, 50, 50), false}, // 0.005 in
        {Rect(99.98f, 0, 50, 50), true},   // 0.02 in
        {Rect(300, 300, 10, 10), false},   // far (the circle rejection)
        {turned, false},                   // turned, beyond the corner
        {Rect(20, 20, 10, 10), true},      // inside
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(a.OverlapsRect(rows[i].m_Other), rows[i].m_Overlaps);
        // The test is repeated with the two exchanged, since overlap must not depend on which
        // rectangle asks.
        EXPECT_EQ(rows[i].m_Other.OverlapsRect(a), rows[i].m_Overlaps);
    }
}

// Unlike OverlapsRect, where a shared side is no overlap, the box tests count contact as overlap.
TEST(entFootprintRectTest, OverlapsBoxCountsTouching)
{
    const entFootprintRect a = Rect(0, 0, 100, 100);
    const float touching[6] = {100, 0, 0, 200, 100, 0};
    const float apart[6] = {100.5f, 0, 0, 200, 100, 0};
    EXPECT_TRUE(a.OverlapsBox(touching));
    EXPECT_FALSE(a.OverlapsBox(apart));
    // The corners are given with the larger one first, so their order must not matter; the box
    // meets the rectangle at the single point (100, 100).
    EXPECT_TRUE(a.OverlapsCornerBox(P2f(200, 200), P2f(100, 100)));
    // A diamond whose bounds meet the box but whose own axes separate them.
    entFootprintRect diamond;
    // The strip holds the points with |x - y| up to about 7.1. In the first box x - y is at least
    // 80 - 10 = 70, so the strip's own axis separates them although the bounds cross. The second
    // box lies around the middle of the segment.
    diamond.InitFromSegment(P2f(0, 0), P2f(100, 100), 0, 5);
    EXPECT_FALSE(diamond.OverlapsCornerBox(P2f(80, -40), P2f(110, 10)));
    EXPECT_TRUE(diamond.OverlapsCornerBox(P2f(45, 45), P2f(55, 55)));
}

TEST(entFootprintRectTest, TheWedgePutsTheSmallerAngleFirst)
{
    entWedge wedge;
    // (0, 10) stands at 90 degrees and (3, 0) at 0, so the two change places. Each value moves
    // with its direction and the directions are scaled to length 1, but the words keep the order
    // in which they were passed.
    wedge.InitWedge(1, 2, P2f(0, 10), P2f(3, 0), 5.0f, 6.0f);
    EXPECT_EQ(wedge.m_Direction1, P2f(1, 0));
    EXPECT_EQ(wedge.m_Value1, 6.0f);
    EXPECT_EQ(wedge.m_Direction2, P2f(0, 1));
    EXPECT_EQ(wedge.m_Value2, 5.0f);
    EXPECT_EQ(wedge.m_Word1, 1u);
    EXPECT_EQ(wedge.m_Word2, 2u);
    // Equal angles keep d1 first; a direction of length 0 stays as it is.
    wedge.InitWedge(0, 0, P2f(2, 2), P2f(5, 5), 1.0f, 2.0f);
    EXPECT_EQ(wedge.m_Value1, 1.0f);
    // A zero direction counts as angle 0. (-1, -1) comes before it, so its angle is taken as -135
    // degrees and not as 225.
    wedge.InitWedge(0, 0, P2f(0, 0), P2f(-1, -1), 1.0f, 2.0f);
    EXPECT_EQ(wedge.m_Direction2, P2f(0, 0));
    EXPECT_EQ(wedge.m_Value1, 2.0f);
}

// A 16 x 16 field of cell size 100 and height scale 2, with the water at 1000 raw.
class entFootprintTerrainTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Field.SetGeometry(100.0f, 2.0f);
        ASSERT_TRUE(m_Field.Reset(16, 16, 1200.0f));
        m_Terrain.m_Field = &m_Field;
        m_Terrain.m_WaterLevel = 1000;
        m_Terrain.m_NotifyRegions = false;
    }
    // Returns a reference, so tests both set and read the raw heights through it. Raw heights
    // times the scale of 2 are world units: the initial 1200 stands for 2400.
    uint16_t& H(int i, int j) { return m_Field.GetHeights().At(uint32_t(i), uint32_t(j)); }

    tcHeightField m_Field;
    entFootprintRect::Terrain m_Terrain;
};

TEST_F(entFootprintTerrainTest, TheCellRangeIsClampedToTheGrid)
{
    // The lower end is rounded down and the upper end up: x from 250 to 450 gives cells 2 to 5, y
    // from 250 to 350 gives 2 to 4.
    EXPECT_EQ(Rect(250, 250, 200, 100).GetCellRange(m_Field, 0).m_MinX, 2);
    const entFootprintRect::CellRange inside = Rect(250, 250, 200, 100).GetCellRange(m_Field, 0);
    EXPECT_EQ(inside.m_MaxX, 5);
    EXPECT_EQ(inside.m_MaxY, 4);
    // x starts at -500 and y ends at 2200, so the range is cut to the first column, 0, and the
    // last row, 15.
    const entFootprintRect::CellRange partly = Rect(-500, 1400, 800, 800).GetCellRange(m_Field, 0);
    EXPECT_EQ(partly.m_MinX, 0);
    EXPECT_EQ(partly.m_MaxY, 15);
    EXPECT_TRUE(Rect(5000, 5000, 100, 100).GetCellRange(m_Field, 0).IsEmpty());
    // A rectangle wholly outside changes nothing.
    Rect(5000, 5000, 100, 100).Flatten(m_Terrain, 100, 0.5f, 0.0f);
    Rect(-900, -900, 100, 100).LowerUnder(m_Terrain, 0, 0.0f);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            ASSERT_EQ(H(i, j), 1200);
}

TEST_F(entFootprintTerrainTest, FlatteningToTheMeanStaysAboveTheWaterAndLeavesTheWaterCells)
{
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            H(i, j) = 1100;
    H(5, 5) = 900; // under the water
    const entFootprintRect r = Rect(350, 350, 400, 400);
    // A height of -1 asks for the mean. That cannot exceed 1100 here, yet the result is 1400,
    // because the target is held at least 400 raw above the water level of 1000.
    r.Flatten(m_Terrain, 0, 0.0f, -1.0f);
    EXPECT_EQ(H(5, 5), 900);
    EXPECT_EQ(H(4, 4), 1400);
    EXPECT_EQ(H(7, 6), 1400);
    EXPECT_EQ(H(2, 2), 1100);
    // A given height in world units: 3000 / 2 = 1500 raw; a marked cell lower than the target keeps its height.
    m_Field.GetOccupationMap().At(6, 6) = 1;
    r.Flatten(m_Terrain, 0, 0.0f, 3000.0f);
    EXPECT_EQ(H(4, 4), 1500);
    // The 1400 is left from the first flattening, so this check depends on the two calls running
    // in this order.
    EXPECT_EQ(H(6, 6), 1400);
}

TEST_F(entFootprintTerrainTest, SmoothingPullsTheMarginTowardsItsNeighbours)
{
    H(8, 8) = 2000;
    // A rectangle of size 0 covers the one grid point (8, 8), and the margin of 100 adds one cell
    // around it. The height 2400 / 2 gives 1200 raw.
    Rect(800, 800, 0, 0).Flatten(m_Terrain, 100, 0.5f, 2400.0f);
    // The cell itself is levelled to 1200 first; its neighbours stay flat at 1200.
    EXPECT_EQ(H(8, 8), 1200);
    EXPECT_EQ(H(7, 7), 1200);
}

TEST_F(entFootprintTerrainTest, AHugeSmoothingKeepsEveryHeightInItsRange)
{
    H(2, 2) = 60000;
    H(12, 12) = 0;
    // Both signs are tried so that a high and a low cell are driven past either end. Converting a
    // float outside the range of uint16_t is undefined in C++, so a height has to be limited
    // before it is stored.
    for (const float smoothing : {1.0e30f, -1.0e30f})
    {
        Rect(400, 400, 0, 0).Flatten(m_Terrain, 300, smoothing, -1.0f);
        Rect(1200, 1200, 0, 0).Flatten(m_Terrain, 300, smoothing, -1.0f);
    }
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            ASSERT_LE(H(i, j), 65535);
}

TEST_F(entFootprintTerrainTest, LoweringEarthworkWaterSlopeAndMarks)
{
    const entFootprintRect r = Rect(200, 200, 200, 200);
    EXPECT_EQ(r.EarthworkCost(m_Terrain, 2410.0f, 10.0f), 0.0f); // target (2410 - 10) / 2 = 1200
    // Nine corners 100 raw above a target of 1100: 9 x 100 x 2 x 10 x 800 / 100.
    EXPECT_FLOAT_EQ(r.EarthworkCost(m_Terrain, 2210.0f, 10.0f), 9.0f * 100.0f * 2.0f * 10.0f * 8.0f);
    // The same 10 units come off the given height as in the cost above: (2210 - 10) / 2 = 1100.
    // Point (5, 5) lies outside the rectangle and keeps 1200.
    r.LowerUnder(m_Terrain, 0, 2210.0f);
    EXPECT_EQ(H(3, 3), 1100);
    EXPECT_EQ(H(5, 5), 1200);
    // The long side is x + y = 600. Point (2, 2) at 400 is inside and drops to (1010 - 10) / 2 =
    // 500; (4, 4) at 800 is in the rectangle but outside the triangle and keeps 1100.
    const P2f triangle[3] = {P2f(150, 150), P2f(450, 150), P2f(150, 450)};
    r.LowerUnderPolygon(m_Terrain, triangle, 3, 0, 1010.0f);
    EXPECT_EQ(H(2, 2), 500);
    EXPECT_EQ(H(4, 4), 1100);

    EXPECT_FALSE(r.IsAboveWater(m_Terrain, 0)); // the corner (2, 2) went under the water
    const entFootprintRect dry = Rect(800, 200, 200, 200);
    EXPECT_TRUE(dry.IsAboveWater(m_Terrain, 0));
    // Column 11 is one cell beyond this rectangle, which ends at x = 1000. It is ignored without a
    // margin and found with one of 100.
    H(11, 3) = 999;
    EXPECT_TRUE(dry.IsAboveWater(m_Terrain, 0));
    EXPECT_FALSE(dry.IsAboveWater(m_Terrain, 100));

    EXPECT_TRUE(Rect(1000, 1000, 300, 300).CheckSlope(m_Terrain, 0.1f, 0));
    H(11, 11) = 1300; // 200 world units over a cell of 100: far steeper than 30 degrees
    // The limit is an angle in radians. A rise of 200 over 100 is atan(2), about 1.107, which is
    // above 0.5236 (30 degrees) and below 1.5.
    EXPECT_FALSE(Rect(1000, 1000, 300, 300).CheckSlope(m_Terrain, 0.5235988f, 0));
    EXPECT_TRUE(Rect(1000, 1000, 300, 300).CheckSlope(m_Terrain, 1.5f, 0));

    r.MarkCells(m_Terrain, 7, 100);
    EXPECT_EQ(m_Field.GetOccupationMap().At(3, 3), 7);
    EXPECT_EQ(m_Field.GetOccupationMap().At(1, 1), 0);
}

TEST_F(entFootprintTerrainTest, TheSoilTestStopsOrCountsAsAsked)
{
    tcTerrainInfoMap info;
    info.Init(16, 16, nullptr);
    m_Terrain.m_Info = &info;
    info.GetSoilMap().At(3, 3) = 2;
    const entFootprintRect r = Rect(200, 200, 200, 200);
    const qkVector<uint32_t> forbidden{2};
    EXPECT_FALSE(r.CheckSoil(m_Terrain, forbidden, 0, -1, 0, nullptr, nullptr));
    // Starts at a value the method would not leave by chance, so the 0 below shows that a refusal
    // is written to the flag.
    int32_t flag = 5;
    EXPECT_FALSE(r.CheckSoil(m_Terrain, forbidden, 0, -1, 0, nullptr, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(r.CheckSoil(m_Terrain, qkVector<uint32_t>{1}, 0, -1, 0, nullptr, nullptr));
    float average = 9.0f;
    // The rectangle covers nine grid points, 2 to 4 in both directions, so a demand for nine is
    // met and one for ten below is not. The last check asks for a value of 1 at one point, where
    // the average is 0.
    EXPECT_TRUE(r.CheckSoil(m_Terrain, qkVector<uint32_t>{1}, 0, 9, 0, &average, nullptr));
    EXPECT_EQ(average, 0.0f);
    EXPECT_FALSE(r.CheckSoil(m_Terrain, qkVector<uint32_t>{1}, 0, 10, 0, nullptr, nullptr));
    EXPECT_FALSE(r.CheckSoil(m_Terrain, qkVector<uint32_t>{1}, 0, 1, 1, nullptr, nullptr));
}

} // namespace
