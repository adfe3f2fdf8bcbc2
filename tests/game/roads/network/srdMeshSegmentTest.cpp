// Tests of the road segment's record and plan geometry: heading and length, bounds, trims and corners,
// outlines, edge crossings, costs, linked entities, draw cells, the link after loading and the debug lines.
#include "srdMeshSegment.h"

#include "cLinkTable.h"
#include "entBase.h"
#include "entBuilding.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "smoMobilierSet.h"
#include "srdRoadDecalList.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;

// Checks each axis on its own, so a point passes anywhere in a square reaching 0.01 to each side
// of the expected one. A failure is reported at the lines below and not at the caller, so callers
// that loop over cases set a SCOPED_TRACE first.
void ExpectPoint(const P2f& actual, const P2f& expected, float tolerance = 1e-2f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(srdMeshSegment, HeadingLengthAndBoundsFollowThePoints)
{
    struct Case
    {
        const char* name;
        P3f start;
        P3f end;
        float heading;
        float length;
    };
    // Headings lie in the half-open range from 0 to 2π, so south is 1.5π and not the −π/2 that
    // atan2 gives. Just below the x axis the angle is about −1e-8; adding 2π in float yields 2π
    // itself, which is out of range and must become 0. With signed zeros atan2(−0, −0) is −π, so a
    // segment of length 0 cannot take its heading from atan2.
    const Case cases[] = {
        {"east", {0, 0, 0}, {3000, 4000, 0}, std::atan2(4000.0f, 3000.0f), 5000.0f},
        {"west", {0, 0, 0}, {-10, 0, 0}, s_Pi, 10.0f},
        {"south", {0, 0, 0}, {0, -10, 0}, 1.5f * s_Pi, 10.0f},
        {"just below the x axis: 2π rounds to 0", {0, 0, 0}, {1000, -1e-5f, 0}, 0.0f, 1000.0f},
        {"length 0", {500, 700, 30}, {500, 700, 90}, 0.0f, 0.0f},
        {"length 0 with signed zeros", {0.0f, 0.0f, 0}, {-0.0f, -0.0f, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestNetwork net;
        srdMeshSegment* segment =
            net.Segment(net.Point(c.start.x, c.start.y, c.start.z), net.Point(c.end.x, c.end.y, c.end.z));
        EXPECT_NEAR(segment->GetHeading(), c.heading, 1e-6f);
        // The tolerance above would let a heading of −1e-8 pass as 0, so both limits of the range
        // are checked exactly.
        EXPECT_GE(segment->GetHeading(), 0.0f);
        EXPECT_LT(segment->GetHeading(), 2.0f * s_Pi);
        EXPECT_FLOAT_EQ(segment->GetLength(), c.length);
        EXPECT_EQ(segment->GetTrimStart(), 0.0f);
        // An untrimmed segment spans its whole length: trims are distances from the start point, 0
        // at the start and the full length at the end.
        EXPECT_EQ(segment->GetTrimEnd(), segment->GetLength());
        // Both heights must come from their own point. In the length 0 case the points share x and
        // y but have heights 30 and 90, which a lookup by position could not tell apart.
        EXPECT_EQ(segment->GetTrimHeight(segment->GetStart()), c.start.z);
        EXPECT_EQ(segment->GetTrimHeight(segment->GetEnd()), c.end.z);
        // The bounds are the points' rectangle grown by the road scale, also for a segment of length 0.
        const float* bounds = segment->GetBounds();
        // The order is smallest x, smallest y, largest x, largest y. For the east case that gives
        // −2000, −2000, 5000 and 6000.
        EXPECT_EQ(bounds[0], std::min(c.start.x, c.end.x) - 2000.0f);
        EXPECT_EQ(bounds[1], std::min(c.start.y, c.end.y) - 2000.0f);
        EXPECT_EQ(bounds[2], std::max(c.start.x, c.end.x) + 2000.0f);
        EXPECT_EQ(bounds[3], std::max(c.start.y, c.end.y) + 2000.0f);
        // Covers the four outer corners (0 to 3) and the four on the kerb line (4 to 7). A segment
        // of length 0 has no direction to normalise, and a division by its length would show up
        // here as NaN or infinity.
        for (int32_t i = 0; i < 8; ++i)
        {
            EXPECT_TRUE(std::isfinite(segment->GetCornerPoint(i).x));
            EXPECT_TRUE(std::isfinite(segment->GetCornerPoint(i).y));
        }
    }
}

TEST(srdMeshSegment, TheTravelTimeComesFromTheTrafficsSpeed)
{
    srdGetRoadHooks(); // the table exists before it is kept
    vhKeptHooks kept;
    srdGetRoadHooks().m_GetRoadSpeed = nullptr;
    srdTestNetwork net;
    srdMeshSegment* segment = net.Segment(net.Point(0, 0), net.Point(6000, 0), 2);
    EXPECT_EQ(segment->m_fTravelTime, 0.0f); // no traffic simulation: no time
    // 6000 units at a speed of 1500 take 4. The speed is given for type 2 only, so the later
    // change to type 1 meets a speed of 0. Replacing the hook does not touch times already
    // computed, hence the UpdateGeometry call that follows.
    srdGetRoadHooks().m_GetRoadSpeed = [](int32_t type, float) { return type == 2 ? 1500.0f : 0.0f; };
    segment->UpdateGeometry();
    EXPECT_FLOAT_EQ(segment->m_fTravelTime, 4.0f);
    segment->SetType(1); // a speed of 0 gives no time rather than an infinite one
    segment->UpdateGeometry();
    EXPECT_EQ(segment->m_fTravelTime, 0.0f);
}

TEST(srdMeshSegment, ANewSegmentWaitsForItsPoints)
{
    srdMeshSegment segment;
    // The empty bounds are inverted, with the smallest values at FLT_MAX and the largest at
    // −FLT_MAX, so they contain no position and the first point they are grown by replaces them.
    EXPECT_EQ(segment.GetBounds()[0], FLT_MAX);
    EXPECT_EQ(segment.GetBounds()[3], -FLT_MAX);
    EXPECT_EQ(segment.m_bDirty, 1);
    ASSERT_NE(segment.m_pDecals, nullptr);
    EXPECT_EQ(segment.m_pDecals->m_pOwner, &segment);
    EXPECT_EQ(segment.m_nCulture, -1);
    srdRoadMeshPoint point;
    segment.SetPoint(0, &point);
    EXPECT_EQ(segment.GetBounds()[0], FLT_MAX); // one point is not enough for geometry
    // The segment is dirty from its construction, so both flags are cleared first; otherwise the
    // checks could pass without MarkDirty having done anything. It has to reach the decal list as
    // well as the segment.
    segment.m_bDirty = 0;
    segment.m_pDecals->m_bDirty = 0;
    segment.MarkDirty();
    EXPECT_EQ(segment.m_bDirty, 1);
    EXPECT_EQ(segment.m_pDecals->m_bDirty, 1);
}

TEST(srdMeshSegment, DirectionsTrimsAndOtherPointsByEnd)
{
    srdTestNetwork net;
    srdRoadMeshPoint* a = net.Point(0, 0, 10);
    srdRoadMeshPoint* b = net.Point(0, -10000, 20);
    srdMeshSegment* segment = net.Segment(a, b);
    // The segment runs south, so distances along it grow as y falls. This exposes code that mixes
    // up a distance with a coordinate or its sign.
    EXPECT_FLOAT_EQ(segment->GetHeading(), 1.5f * s_Pi);
    EXPECT_FLOAT_EQ(segment->GetDirectionAt(a), 1.5f * s_Pi);
    // Seen from the end point the direction is reversed: 1.5π + π = 2.5π, brought back into the
    // range as 0.5π.
    EXPECT_FLOAT_EQ(segment->GetDirectionAt(b), 0.5f * s_Pi);
    EXPECT_EQ(segment->GetOtherPoint(a), b);
    EXPECT_EQ(segment->GetOtherPoint(b), a);

    // The position is projected onto the axis, so its sideways offset of 300 has no effect and the
    // trim becomes 1200 + 100 = 1300.
    segment->ExtendTrim(a, P2f(300, -1200), 100.0f); // projection 1200, margin 100
    EXPECT_FLOAT_EQ(segment->GetTrimStart(), 1300.0f);
    segment->ExtendTrim(a, P2f(0, -500), 100.0f); // a smaller trim does not lower it
    EXPECT_FLOAT_EQ(segment->GetTrimStart(), 1300.0f);
    // At the end the margin is taken off instead of added, since that trim moves back towards the
    // start: 9000 − 50 = 8950, still measured from the start point.
    segment->ExtendTrim(b, P2f(0, -9000), 50.0f);
    EXPECT_FLOAT_EQ(segment->GetTrimEnd(), 8950.0f);
    // The depth is measured from the point that is passed in, unlike the trims. At b it is 10000 −
    // 8950 = 1050.
    EXPECT_FLOAT_EQ(segment->GetTrimDepth(a), 1300.0f);
    EXPECT_FLOAT_EQ(segment->GetTrimDepth(b), 1050.0f);
    segment->ResetTrim(a);
    segment->ResetTrim(b);
    EXPECT_EQ(segment->GetTrimStart(), 0.0f);
    EXPECT_EQ(segment->GetTrimEnd(), 10000.0f);

    // Trims of a short segment pushed past each other meet at their mean before the corners are built.
    segment->ExtendTrim(a, P2f(0, -6000), 0.0f);
    // The start trim is asked to go to 6000 and the end trim to 5000, which would turn the surface
    // inside out. Both end up at (6000 + 5000) / 2 = 5500, leaving a surface of length 0.
    segment->ExtendTrim(b, P2f(0, -5000), 0.0f);
    segment->UpdateCorners();
    EXPECT_FLOAT_EQ(segment->GetTrimStart(), 5500.0f);
    EXPECT_FLOAT_EQ(segment->GetTrimEnd(), 5500.0f);
}

TEST(srdMeshSegment, CornersByEndSideAndKind)
{
    srdTestNetwork net;
    srdRoadMeshPoint* s = net.Point(0, 0);
    srdRoadMeshPoint* e = net.Point(10000, 0);
    srdMeshSegment* segment = net.Segment(s, e, 1); // kerb line at 600
    // The two trims differ in depth, 1000 at the start and 2000 at the end, so a corner built at
    // the point instead of the trim, or at the wrong end, gives a wrong x.
    segment->ExtendTrim(s, P2f(1000, 0), 0.0f);
    segment->ExtendTrim(e, P2f(8000, 0), 0.0f);
    segment->UpdateCorners();
    // Side 0 is the left when looking outwards over the given end, which is why it changes edges
    // between the two ends. The index is kind + side, plus 2 at the start: kind 4, side 1 at the
    // start gives 4 + 1 + 2 = 7. Kind 0 selects the outer edge and kind 4 the kerb line.
    struct Case
    {
        bool atStart;
        int32_t side;
        int32_t kind;
        int32_t index;
        P2f position;
    };
    const Case cases[] = {
        {false, 0, 0, 0, {8000, 1000}},                                  // at the end, side 0 is the left edge
        {false, 1, 0, 1, {8000, -1000}}, {true, 0, 0, 2, {1000, -1000}}, // at the start, side 0 is the right
        {true, 1, 0, 3, {1000, 1000}},   {false, 0, 4, 4, {8000, 600}},  {false, 1, 4, 5, {8000, -600}},
        {true, 0, 4, 6, {1000, -600}},   {true, 1, 4, 7, {1000, 600}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "corner " << c.index);
        const P2f corner = segment->GetCorner(c.atStart ? s : e, c.side, c.kind);
        ExpectPoint(corner, c.position);
        ExpectPoint(segment->GetCornerPoint(c.index), c.position);
        // A dead end's joint corners are the segment's own.
        if (c.index < 4)
            ExpectPoint(segment->GetJointCorner(c.index), c.position);
    }
    // Median points lie halfway between the centre line and the kerb line, 600 / 2 = 300, and
    // follow the same outward-looking sides as the corners: side 1 is y = −300 at the end but y =
    // 300 at the start.
    ExpectPoint(segment->GetMedianPoint(e, 0), P2f(8000, 300));
    ExpectPoint(segment->GetMedianPoint(e, 1), P2f(8000, -300));
    ExpectPoint(segment->GetMedianPoint(s, 1), P2f(1000, 300));
    ExpectPoint(segment->GetMedianPoint(s, 0), P2f(1000, -300));

    P2f edge[2];
    segment->GetEdge(1, edge, false); // the right edge, from corner 1 to corner 2
    ExpectPoint(edge[0], P2f(8000, -1000));
    ExpectPoint(edge[1], P2f(1000, -1000));
    // The flag swaps the two corners without choosing another edge.
    segment->GetEdge(1, edge, true);
    ExpectPoint(edge[0], P2f(1000, -1000));
    // Returns the long edge that meets edge 0 at its second corner (true) or at its first (false).
    // In both cases the corner shared with edge 0 comes last.
    segment->GetAdjacentEdge(0, edge, true); // {corner 2, corner 1}
    ExpectPoint(edge[0], P2f(1000, -1000));
    ExpectPoint(edge[1], P2f(8000, -1000));
    segment->GetAdjacentEdge(0, edge, false); // {corner 3, corner 0}
    ExpectPoint(edge[0], P2f(1000, 1000));
    ExpectPoint(edge[1], P2f(8000, 1000));
}

TEST(srdMeshSegment, OutlinesOfADeadEndSegment)
{
    srdTestNetwork net;
    srdRoadMeshPoint* s = net.Point(0, 0, 40);
    srdRoadMeshPoint* e = net.Point(0, 5000, 80);
    srdMeshSegment* segment = net.Segment(s, e, 0);
    P3f outline[10];
    int32_t count = 0;
    // The count is purely an output here. Each end contributes five points: outer corner, kerb
    // line, centre, kerb line, outer corner, each at the height of its own point.
    segment->GetOutline3D(outline, count);
    ASSERT_EQ(count, 10);
    // The end from left to right, then the start from right to left; heading north, left is −x.
    const P3f expected[10] = {{-1000, 5000, 80}, {-300, 5000, 80}, {0, 5000, 80}, {300, 5000, 80}, {1000, 5000, 80},
                              {1000, 0, 40},     {300, 0, 40},     {0, 0, 40},    {-300, 0, 40},   {-1000, 0, 40}};
    for (int32_t i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-2f) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-2f) << i;
        EXPECT_NEAR(outline[i].z, expected[i].z, 1e-2f) << i;
    }
    P2f polygon[10];
    // For the polygon the count works both ways: it brings in the size of the buffer and returns
    // the number of points written, so it must be set before each call.
    count = 10;
    segment->GetOutlinePolygon(polygon, count);
    EXPECT_EQ(count, 10);
    P2f surface[4];
    // Only the outer corners belong to the surface, so four points replace the ten, in the same
    // turning order and starting at the end's left corner. The count left over from the call above
    // is overwritten.
    segment->GetSurfaceOutline(surface, count);
    ASSERT_EQ(count, 4);
    ExpectPoint(surface[0], P2f(-1000, 5000));
    ExpectPoint(surface[3], P2f(-1000, 0));
}

TEST(srdMeshSegment, TheOutlinePolygonDropsCoincidentPoints)
{
    struct Case
    {
        const char* name;
        float kerb;   // the inner half width of type 0
        float length; // the segment's length
        int32_t points;
    };
    // With the kerb at 1000 each end shrinks from five points to three, giving 6. At length 0 the
    // start's row is the end's row reversed, so one pair meets at the join and 9 remain. The final
    // point then also repeats the first, but points are compared with their predecessor and not
    // around the closing of the polygon.
    const Case cases[] = {
        {"distinct", 300.0f, 5000.0f, 10},
        {"kerb on the outer edge: each inner corner repeats its outer one", 1000.0f, 5000.0f, 6},
        {"length 0: the start's first corner repeats the end's last", 300.0f, 0.0f, 9},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdRoadParameters parameters;
        parameters.m_HalfWidth[0] = c.kerb;
        // The widths have to be published before the segment is made, because its corners are
        // built from them on creation.
        srdRoadParameters::Publish(&parameters);
        srdTestNetwork net;
        srdMeshSegment* segment = net.Segment(net.Point(0, 0), net.Point(c.length, 0), 0);
        P2f polygon[10];
        int32_t count = 10;
        segment->GetOutlinePolygon(polygon, count);
        EXPECT_EQ(count, c.points);
        // Two points count as coincident only when both axes are within 0.01. Neighbours may well
        // share one coordinate, as all points of one end do here.
        for (int32_t i = 1; i < count; ++i)
            EXPECT_FALSE(std::fabs(polygon[i].x - polygon[i - 1].x) < 0.01f &&
                         std::fabs(polygon[i].y - polygon[i - 1].y) < 0.01f)
                << i;
        // A short buffer takes what fits.
        int32_t few = 3;
        segment->GetOutlinePolygon(polygon, few);
        EXPECT_EQ(few, 3);
        // The checks above are EXPECTs, which carry on after a failure, so this line is reached
        // and the altered width does not leak into the next test.
        srdRoadParameters::Publish(nullptr);
    }
}

TEST(srdMeshSegment, IntersectEdgesReportsTheLastEdgeHitInItsOrder)
{
    struct Case
    {
        const char* name;
        P2f origin;
        P2f a;
        P2f b;
        bool endJoined;
        bool hit;
        int32_t edge;
        bool side;
    };
    // Edges are tested in the order end, right, start, left; the side tells whether the direction does not
    // point towards the reported edge's second corner, seen from the origin.
    const Case cases[] = {
        {"across, from the right", {5000, -2000}, {5000, -2000}, {5000, 2000}, false, true, 3, false},
        {"across, from the left", {5000, 2000}, {5000, 2000}, {5000, -2000}, false, true, 3, false},
        {"along, both ends open", {-500, 0}, {-500, 0}, {10500, 0}, false, true, 2, false},
        {"along, seen from beyond the end", {20000, 0}, {-500, 0}, {10500, 0}, false, true, 2, true},
        {"only the end edge", {9000, 0}, {9000, 0}, {10500, 0}, false, true, 0, false},
        {"the end edge of a joined end is not tested", {9000, 0}, {9000, 0}, {10500, 0}, true, false, -1, false},
        {"inside", {1000, 0}, {1000, 0}, {2000, 0}, false, false, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestNetwork net;
        srdRoadMeshPoint* s = net.Point(0, 0);
        srdRoadMeshPoint* e = net.Point(10000, 0);
        srdMeshSegment* segment = net.Segment(s, e, 0);
        // A second road at e turns the dead end into a joint. The surface continues there, so
        // crossing that edge is not leaving the road.
        if (c.endJoined)
            net.Segment(e, net.Point(10000, 8000), 0);
        // On a miss the edge is still expected to be −1, while the side carries no meaning and is
        // left unchecked.
        int32_t edge = -1;
        bool side = false;
        const P2f direction = c.b - c.a;
        EXPECT_EQ(segment->IntersectEdges(c.origin, edge, side, c.a, c.b, direction, false), c.hit);
        EXPECT_EQ(edge, c.edge);
        if (c.hit)
        {
            EXPECT_EQ(side, c.side);
        }
    }
}

TEST(srdMeshSegment, CostsOfRoadsAndBridges)
{
    srdTestNetwork net;
    srdMeshSegment* segment = net.Segment(net.Point(0, 0), net.Point(4000, 0), 1);
    // Costs are charged per 2000 units of length, so this segment counts as 2 units and its upkeep
    // of 3.0 means a rate of 1.5.
    EXPECT_FLOAT_EQ(segment->GetUpkeepCost(), 3.0f);
    // The argument picks the rate for the same segment: 100 per unit for 2, and 50 per unit for 0.
    EXPECT_FLOAT_EQ(segment->GetPosingCost(2), 200.0f);
    EXPECT_FLOAT_EQ(segment->GetPosingCost(0), 100.0f);
    srdRoadParameters parameters;
    // The index is the segment's type, 1. Over 2 units the factor of 2.0 gives 4.0.
    parameters.m_DestructionCost[1] = 2.0f;
    srdRoadParameters::Publish(&parameters);
    EXPECT_FLOAT_EQ(segment->GetDestructionCost(), 4.0f);
    srdRoadParameters::Publish(nullptr);

    // A bridge segment pays its pattern's factors instead: upkeep 1.0 and destruction 2.0 by default.
    srdRoadSubPiece piece;
    // The piece covers only 500 to 3500 of the segment. Its ends become the two profile points,
    // each with its distance from the segment's start and its own height.
    piece.m_Start = P3f(500, 0, 300);
    piece.m_End = P3f(3500, 0, 320);
    segment->BuildBridge(nullptr, piece, qkVector<int32_t>{0, 1, 0}, qkVector<P2f>{});
    ASSERT_TRUE(segment->IsBridge());
    // The whole 4000 units are charged, not just the piece's 3000, which would give 1.5. The drop
    // from 3.0 to 2.0 shows that the bridge's factor has replaced the road's.
    EXPECT_FLOAT_EQ(segment->GetUpkeepCost(), 2.0f);
    // This equals the road's result above by coincidence: the parameters that produced that one
    // are no longer published, so the 4.0 comes from the bridge's own factor.
    EXPECT_FLOAT_EQ(segment->GetDestructionCost(), 4.0f);
    ASSERT_EQ(segment->GetProfileCount(), 2);
    EXPECT_FLOAT_EQ(segment->GetProfile()[0].distance, 500.0f);
    EXPECT_FLOAT_EQ(segment->GetProfile()[0].height, 300.0f);
    EXPECT_FLOAT_EQ(segment->GetProfile()[1].distance, 3500.0f);
    EXPECT_FLOAT_EQ(segment->GetProfile()[1].height, 320.0f);
}

// An entity that records when its road goes.
class RoadUser : public entBuilding
{
public:
    RoadUser() = default;
    // Only records the call and does not pass it on to the base class. Keeping a list instead of a
    // flag shows both which segment called and how often.
    void DetachRoad(srdMeshSegment* segment) override { m_DetachedFrom.push_back(segment); }
    std::vector<srdMeshSegment*> m_DetachedFrom;
};

TEST(srdMeshSegment, LinkedEntitiesAndDrawCells)
{
    srdTestNetwork net;
    srdMeshSegment* segment = net.Segment(net.Point(0, 0), net.Point(4000, 0));
    smoMobilierSet furniture;
    segment->m_pFurniture = &furniture;
    RoadUser first;
    RoadUser second;
    // The list is created by the first link, so callers have to expect null for a segment without
    // entities.
    EXPECT_EQ(segment->GetEntities(), nullptr);
    segment->LinkEntity(&first);
    EXPECT_TRUE(furniture.IsChanged());
    segment->LinkEntity(&second);
    // Linking an entity twice leaves one entry, so the size stays at 2.
    segment->LinkEntity(&first);
    ASSERT_NE(segment->GetEntities(), nullptr);
    EXPECT_EQ(segment->GetEntities()->size(), 2u);
    // The flag is still set from linking; it is cleared so that the next check can only be
    // satisfied by UnlinkEntity.
    furniture.ClearChanged();
    segment->UnlinkEntity(&first);
    EXPECT_TRUE(furniture.IsChanged());
    EXPECT_EQ(segment->GetEntities()->size(), 1u);
    segment->UnlinkEntity(&first); // not there any more: nothing to remove
    EXPECT_EQ(segment->GetEntities()->size(), 1u);

    segment->LinkEntity(nullptr);
    segment->LinkEntity(&first);
    // A null entry does not survive compacting, which leaves second and first.
    segment->CompactEntities();
    EXPECT_EQ(segment->GetEntities()->size(), 2u);
    segment->ClearEntities();
    EXPECT_EQ(segment->GetEntities(), nullptr);
    // One record, although first was also unlinked earlier: UnlinkEntity does not call DetachRoad,
    // while ClearEntities calls it once for each entity still in the list.
    EXPECT_EQ(first.m_DetachedFrom, std::vector<srdMeshSegment*>{segment});
    EXPECT_EQ(second.m_DetachedFrom, std::vector<srdMeshSegment*>{segment});
    segment->ClearEntities(); // nothing left to tell
    EXPECT_EQ(first.m_DetachedFrom.size(), 1u);
    // The furniture set is a local declared after the network, so it is destroyed first. The
    // pointer is cleared so that the segment does not outlive what it points to.
    segment->m_pFurniture = nullptr;

    segment->AddDrawCell(7);
    segment->AddDrawCell(3);
    segment->AddDrawCell(7);
    // Cells keep the order in which they were first added and are not sorted; the second 7 is
    // dropped.
    EXPECT_EQ(segment->m_DrawCells, (qkVector<int32_t>{7, 3}));
    segment->ClearDrawCells();
    EXPECT_TRUE(segment->m_DrawCells.empty());
}

TEST(srdMeshSegment, LinkReplacesSavedSerialNumbersAndBringsOldDataUpToDate)
{
    struct Case
    {
        uint32_t version;
        bool dirty;
        bool trimHeightsRecomputed;
    };
    // The newest data is taken as saved, version 36 has its trim heights computed again, and
    // version 28 is marked dirty as well.
    const Case cases[] = {{38, false, false}, {36, false, true}, {28, true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "data version " << c.version);
        cLinkTable links;
        cLinkTable::Publish(&links);
        srdRoadMeshPoint start;
        srdRoadMeshPoint end;
        start.SetPosition(P3f(0, 0, 100));
        end.SetPosition(P3f(1000, 0, 200));
        srdMeshSegment segment;
        // The objects as a load records them: serial numbers 1 to 3.
        links.Reset();
        // Writing the numbers and reading them back puts the link table in the state of a load: in
        // read mode SerializePointer takes the next number from the stream and ties it to the
        // object passed in.
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        const uint32_t serials[3] = {1, 2, 3};
        stream.Write(serials, 4, 3);
        stream.Seek(0, qkSEEK_SET);
        stream.SetMode(qkSTREAM_MODE_READ);
        ASSERT_TRUE(links.SerializePointer(stream, &start, cLinkKind::RoadPoint));
        ASSERT_TRUE(links.SerializePointer(stream, &end, cLinkKind::RoadPoint));
        ASSERT_TRUE(links.SerializePointer(stream, &segment, cLinkKind::RoadSegment));
        // Until Link has run, these fields hold serial numbers in place of addresses and must not
        // be dereferenced. The ends are crossed, 2 for the start and 1 for the end, so resolving
        // them by order instead of by number would fail.
        segment.m_pStart = reinterpret_cast<srdRoadMeshPoint*>(uintptr_t{2});
        segment.m_pEnd = reinterpret_cast<srdRoadMeshPoint*>(uintptr_t{1});
        segment.m_pDecals->m_pOwner = reinterpret_cast<srdMeshSegment*>(uintptr_t{3});
        segment.m_fLength = 1000.0f;
        segment.m_fTrimEnd = 1000.0f;
        // No point has a height of −5, so a value that survives Link shows that the heights were
        // not recomputed.
        segment.m_fTrimStartHeight = -5.0f;
        segment.m_fTrimEndHeight = -5.0f;
        segment.m_bDirty = 0;
        segment.Link(c.version);
        EXPECT_EQ(segment.GetStart(), &end);
        EXPECT_EQ(segment.GetEnd(), &start);
        EXPECT_EQ(segment.m_pDecals->m_pOwner, &segment);
        EXPECT_EQ(segment.m_bDirty != 0, c.dirty);
        // After the crossing, the object named end is the segment's start. Its trim is 0, so the
        // recomputed height is that point's own z, 200.
        EXPECT_EQ(segment.GetTrimHeight(&end), c.trimHeightsRecomputed ? 200.0f : -5.0f);
        cLinkTable::Publish(nullptr);
    }
}

// A saved reference that names an object of another kind links to nothing: a start that names a segment leaves
// the segment without ends (a broken link its load drops), and an entity-list entry that names a point or a segment
// leaves the list.
TEST(srdMeshSegment, ASavedReferenceToAnObjectOfAnotherKindLinksToNothing)
{
    cLinkTable links;
    cLinkTable::Publish(&links);
    srdRoadMeshPoint start;
    srdRoadMeshPoint end;
    srdMeshSegment segment;
    srdMeshSegment other;
    links.Reset();
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    const uint32_t serials[4] = {1, 2, 3, 4};
    stream.Write(serials, 4, 4);
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(links.SerializePointer(stream, &start, cLinkKind::RoadPoint));
    ASSERT_TRUE(links.SerializePointer(stream, &end, cLinkKind::RoadPoint));
    ASSERT_TRUE(links.SerializePointer(stream, &segment, cLinkKind::RoadSegment));
    ASSERT_TRUE(links.SerializePointer(stream, &other, cLinkKind::RoadSegment));
    // Numbers 1 and 2 are points, 3 and 4 are segments. The start therefore names a segment, the
    // decal owner names a point, and neither list entry is an entity; only the end's number fits
    // its field.
    segment.m_pStart = reinterpret_cast<srdRoadMeshPoint*>(uintptr_t{4});
    segment.m_pEnd = reinterpret_cast<srdRoadMeshPoint*>(uintptr_t{2});
    segment.m_pDecals->m_pOwner = reinterpret_cast<srdMeshSegment*>(uintptr_t{1});
    segment.m_pEntities =
        new qkVector<entBase*>{reinterpret_cast<entBase*>(uintptr_t{1}), reinterpret_cast<entBase*>(uintptr_t{3})};
    EXPECT_FALSE(segment.LinkLoaded(38));
    EXPECT_EQ(segment.GetStart(), nullptr);
    // The end's number was valid, yet it is cleared together with the start, so a segment has
    // either both ends or none.
    EXPECT_EQ(segment.GetEnd(), nullptr);
    ASSERT_NE(segment.GetEntities(), nullptr);
    // Refused entries are removed, but the list itself remains, empty instead of null.
    EXPECT_TRUE(segment.GetEntities()->empty());
    // The four are the start, the decal owner and the two list entries.
    EXPECT_EQ(links.GetRefusedCount(), 4u);
    cLinkTable::Publish(nullptr);
}

TEST(srdMeshSegment, DebugDisplaysDrawTheChordProfileEntitiesAndLabels)
{
    qgEngineDx* engine = qgEngineDx::Create();
    qgFontDx* font = qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3);
    engine->SetDebugFont(font);
    {
        // The inner block ends the lives of the network and the entity before the engine is
        // destroyed below.
        srdTestNetwork net;
        srdMeshSegment* segment = net.Segment(net.Point(0, 0, 100), net.Point(8000, 0, 100));
        // The height comes first in a profile point and the distance second: 400 high at 4000
        // along the segment. This single point splits the profile into two lines.
        segment->GetProfile().push_back(srdProfilePoint{400.0f, 4000.0f});
        RoadUser user;
        user.SetPosition(100, 2000, 50);
        entRoadLink link;
        link.SetSegment(segment);
        link.SetAccessPoint(P3f(100, 0, 100));
        user.SetRoadLink(link);
        segment->LinkEntity(&user);
        segment->DebugDraw();
        const std::vector<qgDrawRecord>& draws = engine->GetDrawList();
        int32_t lines = 0;
        std::vector<std::string> texts;
        for (const qgDrawRecord& draw : draws)
        {
            if (draw.m_Kind == qgDrawRecord::Kind_Line)
                ++lines;
            if (draw.m_Kind == qgDrawRecord::Kind_Text)
                texts.push_back(draw.m_Text.c_str());
        }
        // The chord, two profile lines and the entity's line; the length and the profile distance.
        EXPECT_EQ(lines, 4);
        // The order is that of drawing, the length's label before the profile's, and the numbers
        // carry six decimals.
        EXPECT_EQ(texts, (std::vector<std::string>{"8000.000000", "4000.000000"}));
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws[0].m_Kind, qgDrawRecord::Kind_Line);
        EXPECT_EQ(draws[0].m_Colour, 0xFFFF0000u);
        // Lines are drawn 10 above the heights they show, 100 + 10 here, and the entity's line
        // below follows the same rule: 50 + 10 at the entity and 100 + 10 at its access point.
        EXPECT_EQ(draws[0].m_Points[0].z, 110.0f);
        const qgDrawRecord& entityLine = draws.back();
        EXPECT_EQ(entityLine.m_Colour, 0xFF0000FFu);
        EXPECT_EQ(entityLine.m_Points[0].z, 60.0f);
        EXPECT_EQ(entityLine.m_Points[1].z, 110.0f);

        // Emptying the list makes the indices below count from the two chords. The references
        // taken from it above must not be used after this.
        engine->ClearDrawList();
        segment->DebugDrawPlainChord();
        segment->DebugDrawRaisedChord(2.0f, 0xFF00FF00u);
        ASSERT_EQ(engine->GetDrawList().size(), 2u);
        EXPECT_EQ(engine->GetDrawList()[0].m_Colour, 0x96FF0000u);
        // The point's height, then 200 for the requested raise of 2.0, then the usual 10.
        EXPECT_EQ(engine->GetDrawList()[1].m_Points[0].z, 100.0f + 200.0f + 10.0f);
        // The entity is destroyed before the network, so it is unlinked while it can still receive
        // DetachRoad.
        segment->ClearEntities();
    }
    qgEngineDx::Destroy();
}

} // namespace
