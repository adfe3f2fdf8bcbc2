// Tests of the outline operations: area, point test, triangulation and the Boolean operations.
#include "qmPolygonFunc.h"

#include "qkMem.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With x0 < x1 and y0 < y1 the corners run counter-clockwise from the lower left, and the first
// one is not repeated at the end.
qmPolygon PolygonSquare(float x0, float y0, float x1, float y1)
{
    return qmPolygon{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(qmPolygonFunc, AreaIgnoresClosingPointAndOrientation)
{
    const qmPolygon open = PolygonSquare(0, 0, 1, 1);
    qmPolygon closed = open;
    closed.push_back(closed[0]);
    // Running the outline backwards flips the sign of a signed area, yet the expected result stays
    // 1.
    const qmPolygon reversed(open.rbegin(), open.rend());
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(open), 1.0f);
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(closed), 1.0f);
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(reversed), 1.0f);
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(qmPolygon()), 0.0f);
}

TEST(qmPolygonFunc, PointInsideByEvenOdd)
{
    const qmPolygon square = PolygonSquare(0, 0, 2, 2);
    qmPolygon closed = square;
    closed.push_back(closed[0]);
    struct Case
    {
        P2f point;
        bool inside;
    };
    // Counting one edge as inside and the opposite one as outside lets neighbouring squares share
    // a border: a point at x = 2 belongs to the square from 2 to 4 but not to the one from 0 to 2.
    const Case cases[] = {
        {{1, 1}, true},   {{3, 1}, false},    {{2, 1}, false}, // the right edge counts as outside
        {{0, 1}, true},                                        // the left edge as inside
        {{-1, 1}, false}, {{1, 2.5f}, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(qmPolygonFunc::IsPointInside(square, c.point, false), c.inside) << c.point.x << ", " << c.point.y;
        // The last argument says whether the outline repeats its first point at the end. It has to
        // match the outline passed; both forms must give the same answer.
        EXPECT_EQ(qmPolygonFunc::IsPointInside(closed, c.point, true), c.inside) << c.point.x << ", " << c.point.y;
    }
    // Two points enclose nothing, so even a point midway between them is outside.
    EXPECT_FALSE(qmPolygonFunc::IsPointInside(qmPolygon{{0, 0}, {1, 1}}, P2f(0.5f, 0.5f), false));
    EXPECT_FALSE(qmPolygonFunc::IsPointInside(qmPolygon(), P2f(0, 0), false));
}

TEST(qmPolygonFunc, TriangulateReplacesTheOutputWithTheTriangles)
{
    // The vector starts with a hundred dummy points, so that appending to the output instead of
    // replacing it would show in the size.
    qkVector<P2f> triangles(100, P2f(9, 9));
    qmPolygonFunc::Triangulate(triangles, PolygonSquare(0, 0, 2, 2));
    // An outline of n corners splits into n − 2 triangles of three points each: two triangles for
    // the square, one for the triangle below.
    ASSERT_EQ(triangles.size(), 6u);
    float area = 0.0f;
    for (size_t t = 0; t < 6; t += 3)
    {
        const P2f& a = triangles[t];
        const P2f& b = triangles[t + 1];
        const P2f& c = triangles[t + 2];
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    EXPECT_FLOAT_EQ(area, 4.0f);
    qmPolygonFunc::Triangulate(triangles, qmPolygon{{0, 0}, {4, 0}, {2, 3}});
    EXPECT_EQ(triangles.size(), 3u);
    qmPolygonFunc::Triangulate(triangles, qmPolygon());
    EXPECT_TRUE(triangles.empty());
}

TEST(qmPolygonFunc, IntersectionListsOuterOutlinesOnly)
{
    qmPolygonList out;
    qmPolygonFunc::Intersect(out, PolygonSquare(0, 0, 2, 2), PolygonSquare(1, 1, 3, 3));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 4u);
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(out[0]), 1.0f);

    // The list still holds the outline of the first intersection, so an empty result must also
    // clear it.
    qmPolygonFunc::Intersect(out, PolygonSquare(0, 0, 1, 1), PolygonSquare(5, 5, 6, 6));
    EXPECT_TRUE(out.empty());

    // Two U shapes whose arms close up to a slit, one open at the top and one at the bottom: their overlap is
    // the ring between the squares [0, 10] and [3, 7]. The ring's hole is dropped, so the list holds the
    // outer outline alone, with the area of the whole square.
    const qmPolygon openTop{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 7},  {7, 7},
                            {7, 3}, {3, 3},  {3, 7},   {5, 7},  {5, 10}, {0, 10}};
    const qmPolygon openBottom{{0, 0}, {5, 0}, {5, 3}, {3, 3},  {3, 7},   {7, 7},
                               {7, 3}, {5, 3}, {5, 0}, {10, 0}, {10, 10}, {0, 10}};
    qmPolygonFunc::Intersect(out, openTop, openBottom);
    ASSERT_EQ(out.size(), 1u);
    // The ring itself covers 100 − 16 = 84; the full 100 shows that the inner outline is gone and
    // not subtracted.
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(out[0]), 100.0f);

    // Likewise a square minus a smaller one inside it comes back as the outer square.
    qmPolygonList ring;
    qmPolygonFunc::BooleanOp(ring, PolygonSquare(0, 0, 10, 10), PolygonSquare(3, 3, 6, 6), qmGPC_DIFFERENCE);
    ASSERT_EQ(ring.size(), 1u);
    // The difference covers 100 − 9 = 91, but the outer outline on its own has area 100.
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(ring[0]), 100.0f);
    qmPolygonFunc::BooleanOp(ring, PolygonSquare(0, 0, 2, 2), PolygonSquare(1, 0, 3, 2), qmGPC_UNION);
    ASSERT_EQ(ring.size(), 1u);
    // The squares overlap between x = 1 and x = 2 and merge into one outline 3 wide and 2 high, so
    // the shared strip counts once.
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(ring[0]), 6.0f);
}

TEST(qmPolygonFunc, ConversionsToAndFromTheClipper)
{
    qmGpcVertexList list = {0, nullptr};
    EXPECT_EQ(qmPolygonFunc::ToVertexList(list, PolygonSquare(0, 0, 1, 1)), 4);
    EXPECT_EQ(list.m_Vertices[2].x, 1.0f);
    // Seven points stand in the target beforehand, so the comparison below also proves that the
    // conversion replaces them.
    qmPolygon back(7);
    qmPolygonFunc::FromVertexList(back, list);
    EXPECT_EQ(back, PolygonSquare(0, 0, 1, 1));
    // The list is used a second time on purpose: an empty outline must reset the pointer, not just
    // return a count of 0.
    EXPECT_EQ(qmPolygonFunc::ToVertexList(list, qmPolygon()), 0);
    EXPECT_EQ(list.m_Vertices, nullptr);

    qmGpcPolygon clipper = {0, nullptr, nullptr};
    qmPolygonFunc::ToClipperPolygon(clipper, PolygonSquare(0, 0, 1, 1));
    // Converting into a polygon that is already filled must replace its contour. Adding to it
    // would leave two contours and fail the count below.
    qmPolygonFunc::ToClipperPolygon(clipper, PolygonSquare(0, 0, 2, 2));
    ASSERT_EQ(clipper.m_ContourCount, 1);
    EXPECT_EQ(clipper.m_Hole[0], 0);
    // The three empty outlines placed here must be gone after the conversion.
    qmPolygonList polygons(3);
    qmPolygonFunc::ToPolygonList(polygons, clipper);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0], PolygonSquare(0, 0, 2, 2));
    // This is the plain clipper structure with no destructor to release its contours, so the test
    // frees them itself.
    qmGpcFreePolygon(&clipper);
}

} // namespace
