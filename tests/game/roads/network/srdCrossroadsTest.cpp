// Tests of road points and their crossroads: the segment order, corners, kerb curves, the pavement corners
// that carpets clear, square crossings, the ground lowered beneath, the vertex counts, the overlay, and
// finite geometry for roads at almost one angle.
#include "srdCrossroadsMesh.h"

#include "qmHermite.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;

bool Finite(const P2f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The tolerance takes up float rounding: the cosine of the float π/2 is about -4e-8, which puts
// the end of an arm 10000 long some 0.0004 off its axis. A NaN coordinate fails as well, since
// EXPECT_NEAR holds for no NaN.
void ExpectPoint(const P2f& actual, const P2f& expected, float tolerance = 0.05f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(srdRoadMeshPoint, SegmentsAreKeptInAngularOrderWithoutDuplicates)
{
    srdTestNetwork net;
    srdRoadMeshPoint* centre = net.Point(0, 0);
    // Seen from the centre, north lies at π/2 ≈ 1.57 and south at 3π/2 ≈ 4.71. The segments are
    // added north, east, south, so their final order cannot come from the order of adding.
    srdMeshSegment* north = net.Segment(centre, net.Point(0, 5000));
    srdMeshSegment* east = net.Segment(net.Point(5000, 0), centre); // ends at the centre: seen from it, 0
    srdMeshSegment* south = net.Segment(centre, net.Point(0, -5000));
    // Adding a segment the point already has must leave the count at 3.
    centre->AddSegment(north);
    ASSERT_EQ(centre->GetSegmentCount(), 3);
    EXPECT_EQ(centre->GetSegment(0), east);
    EXPECT_EQ(centre->GetSegment(1), north);
    EXPECT_EQ(centre->GetSegment(2), south);
    // With false the neighbour is the next one by growing angle, with true the one before. East
    // has index 0, so going back from it wraps round to south, the last.
    EXPECT_EQ(centre->GetNeighbourSegment(east, false), north);
    EXPECT_EQ(centre->GetNeighbourSegment(east, true), south);
    EXPECT_EQ(centre->GetSegmentNearestAngle(1.4f), north);
    // The distance is measured round the circle: 6.2 is only 0.08 short of 2π and so nearest to
    // east at 0, not to south at 4.71.
    EXPECT_EQ(centre->GetSegmentNearestAngle(6.2f), east);
    centre->RemoveSegment(north);
    EXPECT_EQ(centre->GetSegment(1), south);
    srdMeshSegment stranger;
    // A segment that does not meet the point has no neighbour there, and null is returned.
    EXPECT_EQ(centre->GetNeighbourSegment(&stranger, false), nullptr);
    EXPECT_FALSE(centre->HasNoSegment());

    centre->SetValue(3, 2, 1.5f);
    EXPECT_EQ(centre->GetValue(3, 2), 1.5f);
    // The first argument runs fastest, six to a row: 2 · 6 + 3 = 15. The overlay test below writes
    // to the array directly and relies on this layout.
    EXPECT_EQ(centre->m_afValues[15], 1.5f);
    EXPECT_EQ(centre->GetValue(9, 9), 0.0f); // outside the table
    EXPECT_EQ(centre->m_nDrawCell, -1);
    // Nothing has built the crossroads in this test, so the rebuild is still pending.
    EXPECT_TRUE(centre->NeedsRebuild());
}

TEST(srdCrossroads, ARightAngleOfTwoNarrowRoads)
{
    srdTestNetwork net;
    srdRoadMeshPoint* p = net.Star(P3f(0, 0, 0), {0.0f, 0.5f * s_Pi}, {0, 0}, 10000.0f);
    net.BuildCrossroads();
    const srdCrossroadsMesh& crossroads = p->GetCrossroads();
    ASSERT_EQ(crossroads.m_nCount, 2);
    // Between the east and north arms: the bisector (√½, √½) scaled by √2 and the outer half width.
    const srdCrossroadsCorner& inside = crossroads.m_Corners[0];
    ExpectPoint(inside.m_C, P2f(1000, 1000));
    ExpectPoint(crossroads.m_InnerCorners[0], P2f(300, 300));
    // Record 1 goes on from the north arm round to the east arm, through 3π/2, so its corner lies
    // on the opposite side of the point.
    ExpectPoint(crossroads.m_Corners[1].m_C, P2f(-1000, -1000));
    // Both arms are trimmed where the outer corner lies.
    EXPECT_FLOAT_EQ(p->GetSegment(0)->GetTrimStart(), 1000.0f);
    EXPECT_FLOAT_EQ(p->GetSegment(1)->GetTrimStart(), 1000.0f);
    // The kerb ends lie on the arms' inner edges, 300 from the axis, at the trim of 1000: E0 on
    // the north arm and E4 on the east arm.
    ExpectPoint(inside.m_E0, P2f(300, 1000));
    ExpectPoint(inside.m_E4, P2f(1000, 300));
    // The kerb curve with the two-segment tangent scale 0.7 × (0 − cos 3π/4) / (1 − cos 3π/4) + 1.35 ≈ 1.64.
    const float c0 = std::cos(3.0f * s_Pi / 4.0f);
    // With c0 ≈ -0.7071 this is 0.7 · 0.7071 / 1.7071 + 1.35 ≈ 0.29 + 1.35.
    const float scale = 0.7f * (0.0f - c0) / (1.0f - c0) + 1.35f;
    EXPECT_NEAR(scale, 1.64f, 0.001f);
    for (int32_t j = 1; j <= 7; ++j)
    {
        // As j goes from 1 to 7 the parameter falls from 7/8 to 1/8, so the stored points run
        // against the order of the arguments here. The two ends of the curve are not among the
        // seven.
        const P2f expected = qmVec2Hermite(P2f(300, 1000), P2f(0, -700 * scale), P2f(1000, 300), P2f(700 * scale, 0),
                                           1.0f - static_cast<float>(j) / 8.0f);
        ExpectPoint(inside.m_Ko[j - 1], expected);
    }
    // Halfway, a Hermite curve is the mean of its ends plus an eighth of the first tangent less an
    // eighth of the second. In x that is 650 - 700 · 1.64 / 8 ≈ 506.5, and y is the same.
    ExpectPoint(inside.m_Ko[3], P2f(650.0f - 87.5f * 1.64f, 650.0f - 87.5f * 1.64f), 0.1f);
    EXPECT_NEAR(inside.m_Lk[0], Distance2D(inside.m_Ko[0], inside.m_Ko[1]), 1e-3f);
    // The inside of the angle is convex with joined, level edges; the outside is a pavement corner.
    EXPECT_EQ(inside.m_bConvex, 1);
    EXPECT_EQ(inside.m_bJoinedEdges, 1);
    EXPECT_EQ(inside.m_bLevelJoin, 1);
    EXPECT_EQ(crossroads.m_Corners[1].m_bConvex, 0);
    EXPECT_EQ(crossroads.m_Corners[1].m_bPavementCorner, 1);
    // Without spans every arm is taken as frontage.
    EXPECT_EQ(crossroads.m_nComplete, 0);
    EXPECT_TRUE(crossroads.m_SquareCrossings.empty());
    EXPECT_EQ(crossroads.m_pSpecial, nullptr);
}

TEST(srdCrossroads, TwoStraightRoadsOfOneTypeHaveNoKerbCurvature)
{
    srdTestNetwork net;
    srdRoadMeshPoint* p = net.Star(P3f(0, 0, 0), {0.0f, s_Pi}, {1, 1}, 10000.0f);
    net.BuildCrossroads();
    // One record lies on either side of the straight road, with its kerb at y = 600 or y = -600,
    // hence the absolute value. All seven curve points must stay on that line.
    for (const srdCrossroadsCorner& record : p->GetCrossroads().m_Corners)
    {
        const float kerb = record.m_E0.y;
        EXPECT_NEAR(std::fabs(kerb), 600.0f, 0.05f);
        for (const P2f& k : record.m_Ko)
            EXPECT_NEAR(k.y, kerb, 0.05f);
    }
}

TEST(srdCrossroads, AJunctionGivesTheSegmentsItsCornersAndMiddle)
{
    srdTestNetwork net;
    // The arms lie at 0, π/2 and π, so the side from west round to east is straight and its corner
    // falls square to the point, at (0, -1000).
    srdRoadMeshPoint* p = net.Star(P3f(0, 0, 50), {0.0f, 0.5f * s_Pi, s_Pi}, {0, 0, 0}, 10000.0f);
    net.BuildCrossroads();
    // The star's arms start at the point, so the east segment's corners at the crossroads are
    // those of its start.
    const srdMeshSegment* east = p->GetSegment(0);
    ExpectPoint(east->GetJointCorner(3), P2f(1000, 1000)); // its record with the north arm
    ExpectPoint(east->GetJointCorner(2), P2f(0, -1000));   // its record with the west arm
    P3f outline[10];
    int32_t count = 0;
    east->GetOutline3D(outline, count);
    EXPECT_EQ(outline[7], P3f(0, 0, 50)); // the middle at a point of three segments is the point
    P2f surface[4];
    east->GetSurfaceOutline(surface, count);
    // The surface outline must take up the same two corners as GetJointCorner(2) and (3), or the
    // road surface would not meet the crossroads.
    ExpectPoint(surface[2], P2f(0, -1000));
    ExpectPoint(surface[3], P2f(1000, 1000));
    // The ends' surface edge joins the two crossroads corners.
    P2f edge[2];
    east->GetEdge(2, edge, false);
    ExpectPoint(edge[0], P2f(0, -1000));
    ExpectPoint(edge[1], P2f(1000, 1000));
}

TEST(srdCrossroads, SquareCrossingsNeedFourLevelArmsAtRightAngles)
{
    struct Case
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
        // A negative drop puts the trims above the point: -5 gives 1005 against 1000. Trims may
        // lie up to 50 below and still pass, while 60 below or 5 above do not.
        float drop; // how far the arms' trims lie below the point
        size_t items;
    };
    const float q = 0.5f * s_Pi;
    // Opposite arms, 0 with 2 and 1 with 3, must match in type, with 3 counted as 1. So {3, 1, 1,
    // 3} passes, while {1, 2, 2, 2} fails on its first pair. Neighbouring arms may differ, as in
    // {1, 2, 1, 2}.
    const Case cases[] = {
        {"a regular crossing", {0, q, 2 * q, 3 * q}, {1, 2, 1, 2}, 0.0f, 1},
        {"boulevards count as medium roads", {0, q, 2 * q, 3 * q}, {3, 1, 1, 3}, 0.0f, 1},
        {"the arms 50 below", {0, q, 2 * q, 3 * q}, {1, 1, 1, 1}, 50.0f, 1},
        {"the arms 60 below", {0, q, 2 * q, 3 * q}, {1, 1, 1, 1}, 60.0f, 0},
        {"the arms above", {0, q, 2 * q, 3 * q}, {1, 1, 1, 1}, -5.0f, 0},
        {"narrow roads", {0, q, 2 * q, 3 * q}, {0, 0, 0, 0}, 0.0f, 0},
        {"unequal opposite arms", {0, q, 2 * q, 3 * q}, {1, 2, 2, 2}, 0.0f, 0},
        {"a skewed crossing", {0, 1.0f, s_Pi, s_Pi + 1.0f}, {1, 1, 1, 1}, 0.0f, 0},
        {"three arms", {0, q, 2 * q}, {1, 1, 1}, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestNetwork net;
        srdRoadMeshPoint* p = net.Star(P3f(4000, 4000, 1000), c.angles, c.types, 10000.0f);
        // The steps are run one by one, without BuildCrossroads, so that the trim heights can be
        // set between the corners and ComputeKerbs, which decides on the crossing from them.
        p->GetCrossroads().ComputeCorners();
        for (srdMeshSegment* segment : p->GetSegments())
        {
            segment->UpdateCorners();
            segment->m_fTrimStartHeight = 1000.0f - c.drop;
        }
        p->GetCrossroads().ComputeKerbs();
        const srdCrossroadsMesh& crossroads = p->GetCrossroads();
        ASSERT_EQ(crossroads.m_SquareCrossings.size(), c.items);
        if (c.items == 1)
        {
            EXPECT_EQ(crossroads.m_SquareCrossings[0].m_nZero, 0);
            // The point stands away from the origin, so a position left at zero in the record
            // would show here.
            EXPECT_EQ(crossroads.m_SquareCrossings[0].m_fX, 4000.0f);
            EXPECT_EQ(crossroads.m_SquareCrossings[0].m_fY, 4000.0f);
        }
    }
}

TEST(srdCrossroads, ACarpetInAConcaveCornerClearsItsPavementPiece)
{
    struct Case
    {
        const char* name;
        std::vector<P2f> carpets;
        uint8_t pavement;
    };
    // The outside corner of the two roads lies at (-1000, -1000). A carpet 200 beyond it in both
    // directions clears the pavement piece; one 4000 beyond, or on the inner side at (300, 300),
    // does not.
    const Case cases[] = {
        {"no carpet", {}, 1},
        {"a carpet in the corner", {{-1200, -1200}}, 0},
        {"a carpet on the far side of the roads", {{300, 300}}, 1},
        {"a carpet away from the corner", {{-5000, -5000}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestGround ground(4, 800.0f, 1.0f, [](float, float) { return 0.0f; });
        // The carpets have to be in place before BuildCrossroads, which settles the pavement flag.
        ground.m_Carpets = c.carpets;
        srdTestNetwork net;
        srdRoadMeshPoint* p = net.Star(P3f(0, 0, 60), {0.0f, 0.5f * s_Pi}, {0, 0}, 10000.0f);
        net.BuildCrossroads();
        const srdCrossroadsCorner& outside = p->GetCrossroads().m_Corners[1];
        EXPECT_EQ(outside.m_bConvex, 0);
        EXPECT_EQ(outside.m_bPavementCorner, c.pavement);
        EXPECT_EQ(p->GetCrossroads().m_Corners[0].m_bPavementCorner, 0); // a convex corner has none
    }
}

TEST(srdCrossroads, LoweringTheGroundNeverRaisesIt)
{
    // 21 × 21 samples 800 apart, high (1200) in the west half and low (900) in the east.
    srdTestGround ground(21, 800.0f, 1.0f, [](float x, float) { return x < 8000.0f ? 1200.0f : 900.0f; });
    // The ground is not handed to the network, yet the build below lowers it, so this copy must be
    // taken before BuildCrossroads.
    const std::vector<uint16_t> before = ground.m_Raw;
    srdTestNetwork net;
    // The point stands at 1060 and the ground beneath goes down to 1050, 10 below it. Of the two
    // ground heights only 1200 lies above that.
    srdRoadMeshPoint* p = net.Star(P3f(8000, 8000, 1060), {0.0f, 0.5f * s_Pi}, {0, 0}, 6000.0f);
    net.BuildCrossroads();
    ASSERT_EQ(ground.m_Notices.size(), 1u);
    // The crossroads square ±1000, grown by 1.5 cells, holds the samples 6400 .. 9600 in both directions.
    const srdTestGround::Notice& notice = ground.m_Notices[0];
    // Only what was changed is told. The samples in reach are columns 8 to 12, but columns 10 to
    // 12 are at 900 and stay as they are, so the notice ends at column 9. Rows 8 to 12 all hold
    // changed samples.
    EXPECT_EQ(notice.column0, 8);
    EXPECT_EQ(notice.row0, 8);
    EXPECT_EQ(notice.column1, 9);
    EXPECT_EQ(notice.row1, 12);
    for (int32_t row = 0; row < 21; ++row)
        for (int32_t column = 0; column < 21; ++column)
        {
            // The samples are stored row by row, 21 to a row.
            const size_t i = static_cast<size_t>(column + row * 21);
            EXPECT_LE(ground.m_Raw[i], before[i]) << column << ", " << row;
            const bool inside = column >= 8 && column <= 12 && row >= 8 && row <= 12;
            // The high samples in reach come down to 1050. The low ones at 900 are already beneath
            // and must not be brought up to it.
            if (inside && before[i] == 1200)
                EXPECT_EQ(ground.m_Raw[i], 1050) << column << ", " << row;
            else
                EXPECT_EQ(ground.m_Raw[i], before[i]) << column << ", " << row;
        }
    // Once lowered, the same pass changes nothing and tells nothing.
    p->GetCrossroads().LowerTerrain();
    EXPECT_EQ(ground.m_Notices.size(), 1u);
}

TEST(srdCrossroads, VertexCountsPerLayer)
{
    struct Case
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
        int32_t counts[3][2]; // (vertices, indices) for layers 0, 1, 2
    };
    const float q = 0.5f * s_Pi;
    // Layer 1 takes 36 vertices and 96 indices per arm: 72 / 192 for two, 108 / 288 for three, 144
    // / 384 for four. One boulevard among three arms adds 28 / 75, and two that meet add 54 / 144.
    // Layer 2 holds only the square crossing, a single quad.
    const Case cases[] = {
        {"a dead end", {0}, {0}, {{0, 0}, {0, 0}, {0, 0}}},
        // Two arms: 18 / 48, plus the outside pavement corner's 18 / 48.
        {"two arms at a right angle", {0, q}, {0, 0}, {{36, 96}, {72, 192}, {0, 0}}},
        // Three arms: 9 · 3 + 1 / 27 · 3, plus the straight side's open corner 8 / 12 and its step 10 / 24.
        {"three arms", {0, q, 2 * q}, {0, 0, 0}, {{46, 117}, {108, 288}, {0, 0}}},
        {"a boulevard among three arms", {0, q, 2 * q}, {3, 1, 1}, {{46, 117}, {136, 363}, {0, 0}}},
        {"four arms with a square crossing", {0, q, 2 * q, 3 * q}, {1, 1, 1, 1}, {{37, 108}, {144, 384}, {4, 6}}},
        {"a junction of two boulevards", {0, q}, {3, 3}, {{36, 96}, {126, 336}, {0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestNetwork net;
        srdRoadMeshPoint* p = net.Star(P3f(0, 0, 0), c.angles, c.types, 10000.0f);
        net.BuildCrossroads();
        for (int32_t layer = 0; layer < 3; ++layer)
        {
            // The two starts are not zero, so a count that is assigned and not added would show:
            // 36 vertices would come out as 36 - 7 = 29.
            int32_t indices = 5;
            int32_t vertices = 7; // the counts run on from what the earlier producers counted
            // The call takes indices before vertices, while the table gives vertices first.
            // Swapping them would still compile, as both are int32_t.
            p->GetCrossroads().CountVertices(layer, indices, vertices);
            EXPECT_EQ(vertices - 7, c.counts[layer][0]) << "layer " << layer;
            EXPECT_EQ(indices - 5, c.counts[layer][1]) << "layer " << layer;
        }
    }
}

TEST(srdCrossroads, ABoulevardJunctionCurvesItsMedians)
{
    srdTestNetwork net;
    srdRoadMeshPoint* p = net.Star(P3f(0, 0, 0), {0.0f, 0.5f * s_Pi}, {3, 3}, 10000.0f);
    net.BuildCrossroads();
    const srdCrossroadsSpecial* special = p->GetCrossroads().m_pSpecial;
    // Two arms of type 3 are what gives the point this record; the two narrow roads of the
    // right-angle test get none.
    ASSERT_NE(special, nullptr);
    // Pair 0 joins the north arm's median (side 0) to the east arm's (side 1).
    ExpectPoint(special->m_Points[0][0], p->GetSegment(1)->GetMedianPoint(p, 0));
    ExpectPoint(special->m_Points[0][1], p->GetSegment(0)->GetMedianPoint(p, 1));
    for (int32_t pair = 0; pair < 2; ++pair)
        for (int32_t j = 0; j < 6; ++j)
        {
            // Length j belongs to the step from point 2 + j to point 3 + j. Points 0 and 1 are the
            // median ends checked above and have no length of their own here.
            EXPECT_TRUE(std::isfinite(special->m_Lengths[pair][j]));
            EXPECT_NEAR(special->m_Lengths[pair][j],
                        Distance2D(special->m_Points[pair][2 + j], special->m_Points[pair][3 + j]), 1e-3f);
        }
    // A third arm ends the special record.
    net.Segment(p, net.Point(-10000, 0), 3);
    // Running ComputeCorners again is enough to drop the record, so the pointer taken above must
    // not be read after this call.
    p->GetCrossroads().ComputeCorners();
    EXPECT_EQ(p->GetCrossroads().m_pSpecial, nullptr);
}

// Edges that are nearly parallel meet very far out: at 0.001 apart, a half width of 1000 gives
// about 1000 / sin(0.0005) = 2000000, against arms of 8000. On one line they do not meet at all,
// and the plain formula would divide by zero.
TEST(srdCrossroads, RoadsAtAlmostOneAngleGiveFiniteCorners)
{
    struct Case
    {
        const char* name;
        std::vector<float> angles;
        std::vector<int32_t> types;
    };
    const Case cases[] = {
        {"two narrow roads 0.001 apart", {0.0f, 0.001f}, {0, 0}},
        {"a narrow and a wide road 0.001 apart", {0.0f, 0.001f}, {0, 2}},
        {"a wide and a narrow road 0.001 apart", {0.0f, 0.001f}, {2, 0}},
        {"three roads, two of them 0.001 apart", {0.0f, 0.001f, 2.0f}, {1, 2, 0}},
        {"two roads on one line", {1.0f, 1.0f}, {0, 2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        srdTestGround ground(8, 800.0f, 1.0f, [](float, float) { return 0.0f; });
        srdTestNetwork net;
        srdRoadMeshPoint* p = net.Star(P3f(3000, 3000, 60), c.angles, c.types, 8000.0f);
        net.BuildCrossroads();
        const srdCrossroadsMesh& crossroads = p->GetCrossroads();
        ASSERT_EQ(crossroads.m_nCount, static_cast<int32_t>(c.angles.size()));
        for (const P2f& inner : crossroads.m_InnerCorners)
            EXPECT_TRUE(Finite(inner));
        for (const srdCrossroadsCorner& record : crossroads.m_Corners)
        {
            // These five points and the kerb points below make up the corner's geometry; one that
            // is not finite would spoil the triangles built on it.
            for (const P2f& point : {record.m_E0, record.m_E1, record.m_C, record.m_E3, record.m_E4})
                EXPECT_TRUE(Finite(point));
            for (int32_t j = 0; j < 7; ++j)
                EXPECT_TRUE(Finite(record.m_Ko[j]) && Finite(record.m_Ki[j])) << j;
            for (float length : record.m_Lk)
                EXPECT_TRUE(std::isfinite(length));
        }
        for (const srdMeshSegment* segment : p->GetSegments())
        {
            EXPECT_TRUE(std::isfinite(segment->GetTrimStart()));
            // Together the checks hold 0 ≤ start ≤ end ≤ length, so a far-off corner can use up a
            // segment but never turn it round or run past its end.
            EXPECT_GE(segment->GetTrimStart(), 0.0f);
            EXPECT_LE(segment->GetTrimStart(), segment->GetTrimEnd());
            EXPECT_LE(segment->GetTrimEnd(), segment->GetLength());
            for (int32_t i = 0; i < 8; ++i)
                EXPECT_TRUE(Finite(segment->GetCornerPoint(i)));
        }
    }
}

TEST(srdCrossroads, TheOverlayColoursTheCrossroadsOfABuiltPoint)
{
    srdTestNetwork net;
    srdRoadMeshPoint* p = net.Star(P3f(0, 0, 100), {0.0f, 0.5f * s_Pi}, {0, 0}, 10000.0f);
    qkVector<srdRoadOverlayVertex> list;
    srdCrossroadsOverlayView view;
    view.m_bColourMode = true;
    view.m_SegmentColour = [](const srdMeshSegment&, void*) { return 0xFF00FF00u; };
    // Until the point is built, AddOverlay adds nothing and returns false, even with the colour
    // view on.
    EXPECT_FALSE(p->AddOverlay(view, list)); // the rebuild is pending
    net.BuildCrossroads();

    struct Case
    {
        const char* name;
        int32_t previewState;
        float value;
        bool colourMode;
        uint32_t segmentColour;
        float raise; // the first arm's trim height above the point
        size_t vertices;
        uint32_t colour;
    };
    // The preview needs state 0 and a value above 10: 11 shows the influence colour, while exactly
    // 10 falls back to the colour view. In state 1 even a value of 50 counts for nothing. A
    // segment colour with zero alpha gives no vertices, and an arm raised by 5 adds 6 for the
    // step: 18 + 6 = 24.
    const Case cases[] = {
        {"the colour view", 1, 0.0f, true, 0xFF00FF00u, 0.0f, 18, 0xFF00FF00u},
        {"the preview", 0, 11.0f, false, 0xFF00FF00u, 0.0f, 18, 0x80112233u},
        {"a low value shows the colour view", 0, 10.0f, true, 0xFF00FF00u, 0.0f, 18, 0xFF00FF00u},
        {"nothing on", 1, 50.0f, false, 0xFF00FF00u, 0.0f, 0, 0},
        {"transparent segments are left out", 1, 0.0f, true, 0x00FFFFFFu, 0.0f, 0, 0},
        {"a step across the lower neighbour's mouth", 1, 0.0f, true, 0xFF00FF00u, 5.0f, 24, 0xFF00FF00u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A static needs no capture, so the lambda below can read it and still turn into a plain
        // function pointer.
        static uint32_t s_Colour;
        s_Colour = c.segmentColour;
        view.m_nPreviewState = c.previewState;
        view.m_nCulture = 2;
        view.m_bColourMode = c.colourMode;
        view.m_InfluenceColour = 0x80112233u;
        view.m_SegmentColour = [](const srdMeshSegment&, void*) { return s_Colour; };
        // Row 4 of the table of six per row, at the column of culture 2 chosen above: 4 · 6 + 2 =
        // 26.
        p->m_afValues[24 + 2] = c.value;
        // The height is changed without a new build, so AddOverlay has to read it at the time of
        // the call.
        p->GetSegment(0)->m_fTrimStartHeight = 100.0f + c.raise;
        // Emptied so that the size checked below counts this case alone.
        list.clear();
        EXPECT_EQ(p->AddOverlay(view, list), c.vertices > 0);
        ASSERT_EQ(list.size(), c.vertices);
        float highest = 0.0f;
        for (const srdRoadOverlayVertex& v : list)
        {
            EXPECT_EQ(v.colour, c.colour);
            highest = std::max(highest, v.z);
        }
        if (!list.empty())
        {
            // The fan's centre lies at the highest of the point and the trims.
            EXPECT_EQ(list[0].x, 0.0f);
            // A raise of 5 lifts the centre to 105 along with the arm; with none it stays at the
            // point's own 100.
            EXPECT_EQ(list[0].z, 100.0f + c.raise);
            EXPECT_EQ(highest, 100.0f + c.raise);
        }
    }
}

} // namespace
