// Tests of the scan-beam clipper: the worked cases, and areas of all four operations against Boost.Geometry.
#include "qmPolygonLibGpc.h"

#include "qkMem.h"
#include "qmGpcTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Compares floats exactly, with no tolerance. That suits the test using it, whose corners are
// small whole numbers that a float holds without rounding.
bool HasVertex(const qmGpcVertexList& contour, float x, float y)
{
    for (int32_t i = 0; i < contour.m_Count; ++i)
        if (contour.m_Vertices[i].x == x && contour.m_Vertices[i].y == y)
            return true;
    return false;
}

// Covers the results that need no clipping. An empty operand either empties the result or lets the
// other operand through unchanged, depending on the operation and on which side is empty: a
// difference with an empty subject is empty, while one with an empty clip is the subject.
TEST(qmGpcPolygonClip, EmptyOperandsGiveTheTrivialResults)
{
    struct Case
    {
        qmGpcOp op;
        bool subjectEmpty;
        bool clipEmpty;
        int32_t contours; // 0: empty with null arrays; 1: the non-empty operand's outline
    };
    const Case cases[] = {
        {qmGPC_INTERSECTION, false, true, 0}, {qmGPC_INTERSECTION, true, false, 0}, {qmGPC_DIFFERENCE, true, false, 0},
        {qmGPC_UNION, true, true, 0},         {qmGPC_EXCLUSIVE_OR, true, true, 0},  {qmGPC_UNION, true, false, 1},
        {qmGPC_EXCLUSIVE_OR, true, false, 1}, {qmGPC_DIFFERENCE, false, true, 1},   {qmGPC_UNION, false, true, 1},
    };
    for (const Case& c : cases)
    {
        qmTestGpcPolygon subject;
        qmTestGpcPolygon clip;
        if (!c.subjectEmpty)
            subject.Add(qmTestRectangle(0, 0, 2, 2));
        if (!c.clipEmpty)
            clip.Add(qmTestRectangle(1, 1, 3, 3));
        qmTestGpcPolygon result;
        // The result starts out empty here, so the null arrays expected below show that a trivial
        // result allocates neither array.
        qmGpcPolygonClip(c.op, &subject, &clip, &result);
        // This has to be fatal, because the branch below indexes the first contour and would read
        // through a null array if the count were wrong.
        ASSERT_EQ(result.Get().m_ContourCount, c.contours) << "op " << c.op;
        if (c.contours == 0)
        {
            EXPECT_EQ(result.Get().m_Hole, nullptr);
            EXPECT_EQ(result.Get().m_Contour, nullptr);
        }
        else
        {
            EXPECT_EQ(result.Get().m_Hole[0], 0);
            EXPECT_EQ(result.Get().m_Contour[0].m_Count, 4);
            // Both rectangles measure 2 by 2, so the one value 4 serves whether the subject or the
            // clip is the operand that survives.
            EXPECT_DOUBLE_EQ(qmTestArea(result.Get()), 4.0);
        }
    }
}

// The clip lies wholly inside the subject, so no edges cross and the hole flag alone tells the two
// contours apart.
TEST(qmGpcPolygonClip, SquareMinusInnerSquareGivesOuterContourAndHole)
{
    qmTestGpcPolygon subject;
    subject.Add(qmTestRectangle(0, 0, 10, 10));
    qmTestGpcPolygon clip;
    clip.Add(qmTestRectangle(3, 3, 6, 6));
    qmTestGpcPolygon result;
    qmGpcPolygonClip(qmGPC_DIFFERENCE, &subject, &clip, &result);
    ASSERT_EQ(result.Get().m_ContourCount, 2);
    // The order of the contours is not part of the contract. If entry 0 is flagged as a hole,
    // outer becomes 1 and 1 - outer is 0, so the checks below hold for either order.
    const int outer = result.Get().m_Hole[0] ? 1 : 0;
    EXPECT_EQ(result.Get().m_Hole[outer], 0);
    EXPECT_EQ(result.Get().m_Hole[1 - outer], 1);
    EXPECT_DOUBLE_EQ(qmTestContourArea(result.Get().m_Contour[outer]), 100.0);
    EXPECT_DOUBLE_EQ(qmTestContourArea(result.Get().m_Contour[1 - outer]), 9.0);
    // The area of a whole polygon takes holes off: 100 - 9 = 91. The two contour areas above are
    // both positive, so the sign has to come from the flag.
    EXPECT_DOUBLE_EQ(qmTestArea(result.Get()), 91.0);
}

// The subject boxes span x 0 to 1 and 5 to 6 and the clip box spans x 10 to 11, so no bounding
// boxes meet.
TEST(qmGpcPolygonClip, DisjointBoxesGiveNothingAndLeaveTheInputs)
{
    qmTestGpcPolygon subject;
    subject.Add(qmTestRectangle(0, 0, 1, 1)).Add(qmTestRectangle(5, 5, 6, 6));
    qmTestGpcPolygon clip;
    clip.Add(qmTestRectangle(10, 0, 11, 1));
    qmTestGpcPolygon result;
    qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &clip, &result);
    EXPECT_EQ(result.Get().m_ContourCount, 0);
    EXPECT_EQ(result.Get().m_Contour, nullptr);
    // Contours that are left out of the walk must read with their own vertex counts afterwards.
    // The same operands go into the next call, so a count changed here would carry over into its
    // result.
    EXPECT_EQ(subject.Get().m_Contour[0].m_Count, 4);
    EXPECT_EQ(subject.Get().m_Contour[1].m_Count, 4);
    EXPECT_EQ(clip.Get().m_Contour[0].m_Count, 4);
    // The difference keeps the whole subject, the clip contour being left out before the walk.
    qmGpcPolygonClip(qmGPC_DIFFERENCE, &subject, &clip, &result);
    // Both unit squares come back, 1 + 1 = 2. The result object is reused after an empty result
    // and must be filled afresh.
    EXPECT_EQ(result.Get().m_ContourCount, 2);
    EXPECT_DOUBLE_EQ(qmTestArea(result.Get()), 2.0);
    EXPECT_EQ(clip.Get().m_Contour[0].m_Count, 4);
}

TEST(qmGpcPolygonClip, ResultMayBeTheSubjectOrTheClip)
{
    // The byte count is taken outside the inner scope and compared after every polygon in it has
    // been destroyed. An input array that was replaced by a result but not released would leave
    // the final count higher than this one.
    const uint64_t before = qkMem::Get()->GetCategoryBytes(qkMEM_CAT_MATH);
    {
        qmTestGpcPolygon subject;
        subject.Add(qmTestRectangle(0, 0, 4, 4));
        qmTestGpcPolygon clip;
        clip.Add(qmTestRectangle(2, 2, 6, 6));
        // The squares 0 to 4 and 2 to 6 share the square 2 to 4, of area 4. The subject's old
        // arrays must stay readable until the clipping has finished, and only then give way to the
        // result.
        qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &clip, &subject);
        ASSERT_EQ(subject.Get().m_ContourCount, 1);
        EXPECT_DOUBLE_EQ(qmTestArea(subject.Get()), 4.0);
        // The subject is now the square 2 to 4 from the call before, which lies inside the clip,
        // so the union is the clip itself: 4 * 4 = 16.
        qmGpcPolygonClip(qmGPC_UNION, &subject, &clip, &clip);
        EXPECT_DOUBLE_EQ(qmTestArea(clip.Get()), 16.0);
        // A trivial result over an input gives the input's arrays back too.
        qmTestGpcPolygon empty;
        qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &empty, &subject);
        EXPECT_EQ(subject.Get().m_ContourCount, 0);
    }
    EXPECT_EQ(qkMem::Get()->GetCategoryBytes(qkMEM_CAT_MATH), before);
}

TEST(qmGpcPolygonClip, CollinearHorizontalRunsLoseTheirInnerVertices)
{
    qmTestGpcPolygon subject;
    // The bottom side is cut into three pieces by (1, 0) and (2, 0). Of the six vertices only the
    // four real corners should remain.
    subject.Add({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 2}, {0, 2}});
    qmTestGpcPolygon clip;
    // The clip encloses the subject completely, so the intersection is the subject's own shape and
    // a missing vertex can only come from the merging of horizontal runs.
    clip.Add(qmTestRectangle(-1, -1, 4, 4));
    qmTestGpcPolygon result;
    qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &clip, &result);
    ASSERT_EQ(result.Get().m_ContourCount, 1);
    EXPECT_EQ(result.Get().m_Contour[0].m_Count, 4);
    EXPECT_FALSE(HasVertex(result.Get().m_Contour[0], 1, 0));
    EXPECT_FALSE(HasVertex(result.Get().m_Contour[0], 2, 0));
    // The merging must stop at the end of the run: (3, 0) lies on the same line as the dropped
    // vertices but is a corner.
    EXPECT_TRUE(HasVertex(result.Get().m_Contour[0], 3, 0));
}

TEST(qmGpcPolygonClip, EdgesWithinTheFloatEpsilonAreGrouped)
{
    // The smallest gap above 1 that a float can express, so the two rectangles are as close as
    // they can be without sharing an edge.
    const float touching = std::nextafter(1.0f, 2.0f); // one float step, 1.1920929e-7 away
    struct Case
    {
        float gap;
        int32_t contours;
    };
    // The gap field is the left side of the second rectangle, not a distance. The first rectangle
    // ends at x = 1, so the rows leave about 0.0000001 and 0.001 between them: the first pair
    // fuses into one contour, the second stays two.
    const Case cases[] = {{touching, 1}, {1.001f, 2}};
    for (const Case& c : cases)
    {
        qmTestGpcPolygon subject;
        subject.Add(qmTestRectangle(0, 0, 1, 1));
        qmTestGpcPolygon clip;
        clip.Add(qmTestRectangle(c.gap, 0, 2, 1));
        qmTestGpcPolygon result;
        qmGpcPolygonClip(qmGPC_UNION, &subject, &clip, &result);
        EXPECT_EQ(result.Get().m_ContourCount, c.contours) << c.gap;
    }
}

TEST(qmGpcPolygonClip, SelfIntersectingContourReadsByEvenOdd)
{
    // A bow tie: two triangles meeting at (1, 1), which come out as one contour passing that point twice.
    qmTestGpcPolygon subject;
    // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1), which is not a vertex of the
    // input. The clipper has to find it.
    subject.Add({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    qmTestGpcPolygon clip;
    clip.Add(qmTestRectangle(-1, -1, 3, 3));
    qmTestGpcPolygon result;
    qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &clip, &result);
    ASSERT_EQ(result.Get().m_ContourCount, 1);
    // The four input corners plus (1, 1) counted twice.
    EXPECT_EQ(result.Get().m_Contour[0].m_Count, 6);
    // Each triangle has a base of 2 and a height of 1, so an area of 1, and the two together make
    // 2.
    EXPECT_NEAR(qmTestArea(result.Get()), 2.0, 1e-6);
    // Its exclusive-or with the enclosing square: the square with the bow tie as a hole.
    qmGpcPolygonClip(qmGPC_EXCLUSIVE_OR, &subject, &clip, &result);
    EXPECT_EQ(result.Get().m_ContourCount, 2);
    // The enclosing square measures 4 by 4, and 16 - 2 = 14.
    EXPECT_NEAR(qmTestArea(result.Get()), 14.0, 1e-6);
    // A square listed twice cancels itself.
    qmTestGpcPolygon twice;
    twice.Add(qmTestRectangle(0, 0, 1, 1)).Add(qmTestRectangle(0, 0, 1, 1));
    // Every point of the doubled square lies inside two contours, an even number, so the subject
    // covers nothing and the union is the clip's 16 alone.
    qmGpcPolygonClip(qmGPC_UNION, &twice, &clip, &result);
    EXPECT_NEAR(qmTestArea(result.Get()), 16.0, 1e-6);
}

// Checks both the number of triangles and the area they cover, since a strip can have the right
// area with needless vertices, or the right count in the wrong place.
TEST(qmGpcTristrip, StripsCoverThePolygon)
{
    struct Case
    {
        const char* name;
        std::vector<qmGpcVertex> quad;
        int triangles;
    };
    const Case cases[] = {
        {"a square", qmTestRectangle(0, 0, 2, 2), 2},
        {"a trapezoid with its corners at two heights", {{0, 0}, {4, 0}, {3, 2}, {1, 2}}, 2},
        // Strips run between scan lines: a corner at a third height cuts the opposite side there, which
        // adds a vertex and a third triangle.
        {"a quadrilateral with its corners at three heights", {{0, 0}, {4, 0}, {5, 3}, {1, 4}}, 3},
    };
    for (const Case& c : cases)
    {
        qmTestGpcPolygon quad;
        quad.Add(c.quad);
        qmTestGpcTristrip strips;
        qmGpcPolygonToTristrip(&quad, &strips);
        int triangles = 0;
        // A strip of n vertices holds n - 2 triangles, each vertex after the second closing one
        // more. The square's four vertices make two; the last case has five, the fifth being
        // (0.75, 3) on its left side, and makes three.
        for (int32_t s = 0; s < strips.Get().m_StripCount; ++s)
            triangles += strips.Get().m_Strip[s].m_Count - 2;
        EXPECT_EQ(triangles, c.triangles) << c.name;
        EXPECT_NEAR(qmTestArea(strips.Get()), qmTestArea(quad.Get()), 1e-5) << c.name;
    }

    qmTestGpcPolygon triangle;
    triangle.Add({{0, 0}, {4, 0}, {2, 3}});
    qmTestGpcTristrip one;
    qmGpcPolygonToTristrip(&triangle, &one);
    ASSERT_EQ(one.Get().m_StripCount, 1);
    EXPECT_EQ(one.Get().m_Strip[0].m_Count, 3);
    // Half of base 4 times height 3. One strip of three vertices is the least a polygon can give.
    EXPECT_NEAR(qmTestArea(one.Get()), 6.0, 1e-6);

    qmTestGpcPolygon ring;
    // Neither square is marked as a hole. The even-odd rule alone makes the inner one empty,
    // leaving 100 - 9 = 91.
    ring.Add(qmTestRectangle(0, 0, 10, 10)).Add(qmTestRectangle(3, 3, 6, 6));
    qmTestGpcTristrip around;
    qmGpcPolygonToTristrip(&ring, &around);
    EXPECT_NEAR(qmTestArea(around.Get()), 91.0, 1e-4);
    // No triangle has its centre in the hole.
    for (int32_t s = 0; s < around.Get().m_StripCount; ++s)
    {
        const qmGpcVertexList& strip = around.Get().m_Strip[s];
        // Each run of three neighbouring vertices is one triangle of the strip. Writing the bound
        // as k + 2 < count also skips strips too short to hold one.
        for (int32_t k = 0; k + 2 < strip.m_Count; ++k)
        {
            const float cx = (strip.m_Vertices[k].x + strip.m_Vertices[k + 1].x + strip.m_Vertices[k + 2].x) / 3;
            const float cy = (strip.m_Vertices[k].y + strip.m_Vertices[k + 1].y + strip.m_Vertices[k + 2].y) / 3;
            // The area alone would not show where the triangles lie, so their centres are checked
            // too. The comparisons are strict, so a centre on the hole's border is allowed.
            EXPECT_FALSE(cx > 3 && cx < 6 && cy > 3 && cy < 6) << cx << ", " << cy;
        }
    }
    // Empty input: no strips.
    qmTestGpcPolygon empty;
    qmTestGpcTristrip none;
    qmGpcPolygonToTristrip(&empty, &none);
    EXPECT_EQ(none.Get().m_StripCount, 0);
    EXPECT_EQ(none.Get().m_Strip, nullptr);
}

// Near (0, 0) several nearly horizontal edges cross within a beam a sixteenth high, at heights that
// rounding puts out of the order in which the pairs become neighbours. Every crossing must still be carried
// out: a pair left uncrossed leaves the edge table out of order, and the next beam then finds crossings far
// outside itself, where the strips took a vertex more than a hundred thousand units away. The even-odd area,
// worked out exactly slab by slab, is 5092.5.
TEST(qmGpcTristrip, CrossingsCloseTogetherKeepTheStripsOnTheInput)
{
    qmTestGpcPolygon tangle;
    tangle.Add({{-16, 0}, {0, 0.0625f}, {0, 0}, {0.0625f, -2.375f}, {64, 0}, {0, -0.0625f}, {0, 0}, {16, -608}})
        .Add({{1, 0}, {0, 112}, {3.75f, 0}});
    qmTestGpcPolygon empty;
    struct Case
    {
        qmGpcOp op;
        bool tangleIsSubject;
    };
    // One operand is empty in each row, and the operation is chosen so that the tangle comes
    // through whole. That is why the three rows share one expected area. The difference needs the
    // tangle as subject, since an empty subject would give nothing.
    const Case cases[] = {{qmGPC_EXCLUSIVE_OR, false}, {qmGPC_UNION, false}, {qmGPC_DIFFERENCE, true}};
    for (const Case& c : cases)
    {
        qmGpcPolygon* subject = c.tangleIsSubject ? &tangle : &empty;
        qmGpcPolygon* clip = c.tangleIsSubject ? &empty : &tangle;
        qmTestGpcTristrip strips;
        qmGpcTristripClip(c.op, subject, clip, &strips);
        for (int32_t s = 0; s < strips.Get().m_StripCount; ++s)
            for (int32_t v = 0; v < strips.Get().m_Strip[s].m_Count; ++v)
            {
                const qmGpcVertex& vertex = strips.Get().m_Strip[s].m_Vertices[v];
                // The limits are the bounding box of the tangle's own vertices, and no clipping
                // result may leave it. A coordinate that is not a number fails as well, because
                // each comparison with it is false.
                EXPECT_TRUE(vertex.x >= -16 && vertex.x <= 64 && vertex.y >= -608 && vertex.y <= 112)
                    << "op " << c.op << " strip " << s << ": " << vertex.x << ", " << vertex.y;
            }
        qmTestGpcPolygon result;
        qmGpcPolygonClip(c.op, subject, clip, &result);
        // The contours are measured beside the strips, so a failure in only one of them points to
        // that output rather than to the shared crossing step.
        EXPECT_NEAR(qmTestArea(result.Get()), 5092.5, 1e-2) << "op " << c.op;
        EXPECT_NEAR(qmTestArea(strips.Get()), 5092.5, 1e-2) << "op " << c.op;
    }
}

// Random pairs of star-shaped polygons: the areas of the four operations agree with
// Boost.Geometry, exclusive-or is union minus intersection, and the strips cover the same area.
TEST(qmGpcPolygonClip, AreasOfAllOperationsMatchBoostGeometry)
{
    // A fixed seed repeats the same polygons on every run of one build, so a round named in a
    // failure can be reproduced.
    std::mt19937 engine(2024);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_int_distribution<int> count(4, 24);
    for (int round = 0; round < 25; ++round)
    {
        const std::vector<qmGpcVertex> a = qmTestStar(engine, place(engine), place(engine), 30.0f, count(engine));
        const std::vector<qmGpcVertex> b = qmTestStar(engine, place(engine), place(engine), 30.0f, count(engine));
        qmTestGpcPolygon subject;
        subject.Add(a);
        // Both libraries receive the same vertex list, so the comparison holds whatever star was
        // drawn.
        const qmTestBoostPolygon boostA = qmTestToBoost(a);
        qmTestGpcPolygon clip;
        clip.Add(b);
        const qmTestBoostPolygon boostB = qmTestToBoost(b);

        qmTestBoostMulti boostUnion;
        qmTestBoostMulti boostIntersection;
        boost::geometry::union_(boostA, boostB, boostUnion);
        boost::geometry::intersection(boostA, boostB, boostIntersection);
        const double areaA = boost::geometry::area(boostA);
        const double expectedUnion = boost::geometry::area(boostUnion);
        const double expectedIntersection = boost::geometry::area(boostIntersection);
        // The relative part scales with the size of the shapes and the constant keeps a floor for
        // small ones. A union of 2000 allows 0.2 + 0.001 = 0.201.
        const double tolerance = 1e-4 * expectedUnion + 1e-3;

        double area[4];
        // The loop relies on the four operations having the values 0 to 3, which also index the
        // area array. A new or renumbered operation needs this loop and the array changed with it.
        for (int op = 0; op < 4; ++op)
        {
            qmTestGpcPolygon result;
            qmGpcPolygonClip(qmGpcOp(op), &subject, &clip, &result);
            area[op] = qmTestArea(result.Get());
            qmTestGpcTristrip strips;
            qmGpcTristripClip(qmGpcOp(op), &subject, &clip, &strips);
            // The strips are held against the clipper's own contours here, and the contours
            // against Boost after the loop, so an error common to both still shows.
            EXPECT_NEAR(qmTestArea(strips.Get()), area[op], tolerance) << "round " << round << " op " << op;
        }
        EXPECT_NEAR(area[qmGPC_UNION], expectedUnion, tolerance) << "round " << round;
        EXPECT_NEAR(area[qmGPC_INTERSECTION], expectedIntersection, tolerance) << "round " << round;
        EXPECT_NEAR(area[qmGPC_EXCLUSIVE_OR], expectedUnion - expectedIntersection, tolerance) << "round " << round;
        // What the subject loses is exactly what it shares with the clip, so the difference needs
        // no third Boost call.
        EXPECT_NEAR(area[qmGPC_DIFFERENCE], areaA - expectedIntersection, tolerance) << "round " << round;
    }
}

TEST(qmGpcPolygonClip, HolesMatchBoostGeometry)
{
    std::mt19937 engine(77);
    std::uniform_real_distribution<float> place(-10.0f, 10.0f);
    for (int round = 0; round < 15; ++round)
    {
        // An outer square with a star-shaped hole, against a random star.
        const std::vector<qmGpcVertex> outer = qmTestRectangle(-30, -30, 30, 30);
        const std::vector<qmGpcVertex> hole = qmTestStar(engine, place(engine), place(engine), 15.0f, 12);
        const std::vector<qmGpcVertex> other = qmTestStar(engine, place(engine), place(engine), 40.0f, 16);
        qmTestGpcPolygon subject;
        // The hole is flagged for the clipper here and handed to Boost as an inner ring below, so
        // both describe the same square with an opening.
        subject.Add(outer).Add(hole, 1);
        qmTestGpcPolygon clip;
        clip.Add(other);
        const qmTestBoostPolygon boostA = qmTestToBoost(outer, &hole);
        const qmTestBoostPolygon boostB = qmTestToBoost(other);
        qmTestBoostMulti boostUnion;
        qmTestBoostMulti boostIntersection;
        boost::geometry::union_(boostA, boostB, boostUnion);
        boost::geometry::intersection(boostA, boostB, boostIntersection);
        // The same rule as for the plain stars: one ten-thousandth of the union plus a small
        // floor.
        const double tolerance = 1e-4 * boost::geometry::area(boostUnion) + 1e-3;
        qmTestGpcPolygon united;
        qmGpcPolygonClip(qmGPC_UNION, &subject, &clip, &united);
        qmTestGpcPolygon common;
        qmGpcPolygonClip(qmGPC_INTERSECTION, &subject, &clip, &common);
        EXPECT_NEAR(qmTestArea(united.Get()), boost::geometry::area(boostUnion), tolerance) << round;
        EXPECT_NEAR(qmTestArea(common.Get()), boost::geometry::area(boostIntersection), tolerance) << round;
    }
}

// Rectangles on a small integer grid share edges, corners and horizontal runs: the grouping of coincident
// edges and the horizontal states decide these results, which are exact here.
TEST(qmGpcPolygonClip, GridRectanglesGiveExactAreas)
{
    std::mt19937 engine(31);
    std::uniform_int_distribution<int> coordinate(0, 4);
    for (int round = 0; round < 100; ++round)
    {
        // Each row holds left, bottom, right and top, the order in which the rectangle helper
        // takes them.
        int box[2][4];
        qmTestGpcPolygon polygons[2];
        for (int k = 0; k < 2; ++k)
        {
            const int x0 = coordinate(engine), x1 = coordinate(engine), y0 = coordinate(engine),
                      y1 = coordinate(engine);
            box[k][0] = std::min(x0, x1);
            box[k][1] = std::min(y0, y1);
            // Two equal draws would give a rectangle without width, so the far side moves out by
            // one: 4 and 4 become 4 to 5. The next line does the same for the height.
            box[k][2] = std::max(x0, x1) + (x0 == x1);
            box[k][3] = std::max(y0, y1) + (y0 == y1);
            polygons[k].Add(qmTestRectangle(float(box[k][0]), float(box[k][1]), float(box[k][2]), float(box[k][3])));
        }
        const double areaA = double(box[0][2] - box[0][0]) * (box[0][3] - box[0][1]);
        const double areaB = double(box[1][2] - box[1][0]) * (box[1][3] - box[1][1]);
        // Clamping at zero matters because boxes apart on both axes would otherwise multiply two
        // negative overlaps into a positive area. Spans 0 to 1 and 3 to 4 give 1 - 3 = -2, which
        // becomes 0.
        const double overlapX = std::max(0, std::min(box[0][2], box[1][2]) - std::max(box[0][0], box[1][0]));
        const double overlapY = std::max(0, std::min(box[0][3], box[1][3]) - std::max(box[0][1], box[1][1]));
        const double common = overlapX * overlapY;
        // The entries stand in the order of the operation values: difference, intersection,
        // exclusive-or, union. Two areas of 4 sharing 1 give 3, 1, 6 and 7.
        const double expected[4] = {areaA - common, common, areaA + areaB - 2 * common, areaA + areaB - common};
        for (int op = 0; op < 4; ++op)
        {
            qmTestGpcPolygon result;
            qmGpcPolygonClip(qmGpcOp(op), &polygons[0], &polygons[1], &result);
            // Exact equality is right here, because all corners are small whole numbers and no
            // step of the expected area rounds.
            EXPECT_EQ(qmTestArea(result.Get()), expected[op]) << "round " << round << " op " << op;
            // A contour of one or two vertices encloses nothing, so the area check above would not
            // notice it.
            for (int32_t c = 0; c < result.Get().m_ContourCount; ++c)
                EXPECT_GE(result.Get().m_Contour[c].m_Count, 3);
            qmTestGpcTristrip strips;
            qmGpcTristripClip(qmGpcOp(op), &polygons[0], &polygons[1], &strips);
            EXPECT_EQ(qmTestArea(strips.Get()), expected[op]) << "round " << round << " op " << op;
        }
    }
}

} // namespace
