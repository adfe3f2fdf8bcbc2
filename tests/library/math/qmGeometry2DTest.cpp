// Tests of the two-dimensional geometry functions: their reference tables and edge cases.
#include "qmGeometry2D.h"

#include "qmMathTestSupport.h"
#include "qmMatrix.h"
#include "qmPolygonFunc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Lists the corners counter-clockwise with y up, starting at (x0, y0). The clockwise form is the
// same list reversed, so it starts at (x0, y1).
qmPolygon Square(float x0, float y0, float x1, float y1, bool clockwise = false)
{
    qmPolygon p{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(p.begin(), p.end());
    return p;
}

// Repeats the first vertex at the end. Lists in this form go with a final argument of true in the
// calls below, open lists with false. The parameter is a copy, so the caller's polygon stays open.
qmPolygon Closed(qmPolygon p)
{
    p.push_back(p[0]);
    return p;
}

TEST(qmGeometry2D, SegmentIntersectionWithAndWithoutEnds)
{
    P2f hit;
    // The second segment starts on the first one at (1, 0). Touching with an end point counts here
    // but not in the strict form, which needs a crossing inside both segments.
    ASSERT_TRUE(qmSegmentIntersection2D(hit, P2f(0, 0), P2f(2, 0), P2f(1, 0), P2f(1, 1)));
    EXPECT_EQ(hit, P2f(1, 0));
    EXPECT_FALSE(qmSegmentIntersection2DStrict(hit, P2f(0, 0), P2f(2, 0), P2f(1, 0), P2f(1, 1)));
    ASSERT_TRUE(qmSegmentIntersection2DStrict(hit, P2f(0, 0), P2f(2, 2), P2f(0, 2), P2f(2, 0)));
    EXPECT_EQ(hit, P2f(1, 1));
    EXPECT_FALSE(qmSegmentIntersection2D(hit, P2f(0, 0), P2f(1, 0), P2f(0, 1), P2f(1, 1)));  // parallel
    // The two lines meet at (2, 0), but the first segment ends at x = 1.
    EXPECT_FALSE(qmSegmentIntersection2D(hit, P2f(0, 0), P2f(1, 0), P2f(2, -1), P2f(2, 1))); // beyond A's end
    // The nearest point of the segment itself would be (1, 0), at a distance of 5; the endless
    // line passes 3 below the point.
    EXPECT_FLOAT_EQ(qmDistanceToLine2D(P2f(5, 3), qmSegment2f{0, 0, 1, 0}), 3.0f); // the line, not the segment
}

TEST(qmGeometry2D, PointInPointListOnTheUnitSquare)
{
    const qmPolygon square = Square(0, 0, 1, 1);
    const qmPolygon closed = Closed(square);
    struct Case
    {
        P2f point;
        bool inside;
    };
    // Points on the left and top edges are inside, those on the right and bottom edges outside. A
    // point on the edge between two neighbouring squares thus belongs to one of them: (1, 0.5) is
    // refused here and would lie on the left edge of the next square.
    const Case cases[] = {{{1, 0.5f}, false}, {{0, 0.5f}, true},    {{0.5f, 1}, true},
                          {{0.5f, 0}, false}, {{0.5f, 0.5f}, true}, {{2, 0.5f}, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsPointInPointList(square.data(), 4, c.point, false), c.inside) << c.point.x << ", " << c.point.y;
        EXPECT_EQ(IsPointInPolygon2D(closed, c.point, true), c.inside) << c.point.x << ", " << c.point.y;
        // The outline lies at z = 7 and the point at z = -3, yet the answers match the flat ones,
        // so z plays no part.
        const P3f points3[4] = {{0, 0, 7}, {1, 0, 7}, {1, 1, 7}, {0, 1, 7}};
        EXPECT_EQ(qmIsPointInPointList3(points3, 4, P3f(c.point.x, c.point.y, -3), false), c.inside);
    }
    // Two vertices enclose nothing, so the answer is false.
    EXPECT_FALSE(IsPointInPointList(square.data(), 2, P2f(0.5f, 0.1f), false));
}

TEST(qmGeometry2D, BoundsOrientationAndSelfIntersection)
{
    qmRect2f bounds;
    // The points span x from -3 to 4 and y from -1 to 5; the margin of 0.5 is then added on every
    // side.
    GetPointListBounds(qmPolygon{{1, 2}, {-3, 5}, {4, -1}}, bounds, 0.5f);
    EXPECT_EQ(bounds.xmin, -3.5f);
    EXPECT_EQ(bounds.ymin, -1.5f);
    EXPECT_EQ(bounds.xmax, 4.5f);
    EXPECT_EQ(bounds.ymax, 5.5f);
    // An empty list overwrites the old bounds with zeros, and the margin is not applied.
    GetPointListBounds(qmPolygon(), bounds, 0.5f);
    EXPECT_EQ(bounds.xmin, 0.0f);
    EXPECT_EQ(bounds.xmax, 0.0f);

    qmPolygon square = Square(0, 0, 20, 20); // counter-clockwise with y up
    EXPECT_FALSE(qmIsPolygonClockwise(square.data(), 4, false));
    // The result tells whether the list was reversed, not whether it is clockwise now; the second
    // call finds nothing to do and returns false. Reversing moves the last vertex (0, 20) to the
    // front.
    EXPECT_TRUE(qmMakePolygonClockwise(square.data(), 4, false));
    EXPECT_EQ(square[0], P2f(0, 20));
    EXPECT_TRUE(qmIsPolygonClockwise(square.data(), 4, false));
    EXPECT_FALSE(qmMakePolygonClockwise(square.data(), 4, false));

    // The edge from (0, 0) to (10, 10) and the edge from (10, 0) to (0, 10) cross at (5, 5), far
    // from any end point.
    const qmPolygon bowTie{{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_TRUE(qmIsPolygonSelfIntersecting(bowTie.data(), 4, false));
    EXPECT_FALSE(qmIsPolygonSelfIntersecting(square.data(), 4, false));
    // Two non-adjacent edges that only touch within 1 unit of an end point do not count.
    const qmPolygon touching{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}};
    EXPECT_FALSE(qmIsPolygonSelfIntersecting(touching.data(), 5, false));
    // The vertex now reaches 3 below the bottom edge. The edge from (10, 10) cuts it near x =
    // 6.15, more than 1 unit from every end point, so the crossing counts.
    const qmPolygon piercing{{0, 0}, {10, 0}, {10, 10}, {5, -3}, {0, 10}};
    EXPECT_TRUE(qmIsPolygonSelfIntersecting(piercing.data(), 5, false));
}

TEST(qmGeometry2D, MitredOffsetGrowsOrShrinksWhateverTheOrientation)
{
    for (bool clockwise : {false, true})
    {
        // A positive distance grows the square and a negative one shrinks it in either
        // orientation: each side moves by 1, so the width becomes 12 or 8.
        for (float distance : {1.0f, -1.0f})
        {
            const qmPolygon square = Closed(Square(0, 0, 10, 10, clockwise));
            qmPolygon out;
            qmOffsetPolygonInto(square, out, distance, true);
            ASSERT_EQ(out.size(), 5u);
            EXPECT_EQ(out[4], out[0]);
            qmRect2f bounds;
            GetPointListBounds(out, bounds, 0.0f);
            EXPECT_NEAR(bounds.xmax - bounds.xmin, 10.0f + 2 * distance, 1e-4f) << clockwise << distance;
            EXPECT_NEAR(bounds.ymax - bounds.ymin, 10.0f + 2 * distance, 1e-4f) << clockwise << distance;
            // The area equals the square of the new width, 144 or 64, which holds only if the
            // corners stay square and are not cut off.
            EXPECT_NEAR(qmPolygonFunc::GetArea(out), (10 + 2 * distance) * (10 + 2 * distance), 1e-2f);
        }
    }
    // Two vertices or fewer are copied.
    const P2f pair[2] = {{0, 0}, {1, 1}};
    P2f copy[2];
    qmOffsetPolygon(pair, copy, 2, 5.0f, false);
    EXPECT_EQ(copy[1], P2f(1, 1));
}

TEST(qmGeometry2D, BevelledOffsetAddsTwoPointsAtSharpTurns)
{
    const qmPolygon counter = Closed(Square(0, 0, 10, 10));
    qmPolygon out;
    // The outline moves to the left of its direction of travel. Counter-clockwise that is the
    // interior, so the corner (0, 0) goes to (1, 1) and each corner needs one point.
    qmOffsetOutline(counter.data(), out, 5, 1.0f, true);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[4], out[0]);
    EXPECT_TRUE(qmVectorsNear(P3f(out[0].x, out[0].y, 0), P3f(1, 1, 0), 1e-5f)); // the left side is inside

    const qmPolygon clockwise = Closed(Square(0, 0, 10, 10, true));
    // Clockwise, the left side is the exterior and each corner opens outwards. Two points for each
    // of the four corners and the repeated start make nine; the two points of the first corner
    // coincide.
    qmOffsetOutline(clockwise.data(), out, 5, 1.0f, true);
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(out[8], out[0]);
    // Fewer than 3 vertices: a copy.
    qmOffsetOutline(counter.data(), out, 2, 1.0f, false);
    EXPECT_EQ(out.size(), 2u);
}

TEST(qmGeometry2D, ClipToRectangle)
{
    const qmRect2f rect{0, 0, 10, 10};
    qmPolygon out;
    // Starts with a stray point to show that the working list's old contents do not leak into the
    // result.
    qmPolygon scratch{{7, 7}};
    qmClipPolygonToRect(Square(2, 2, 4, 4), out, scratch, rect);
    // A polygon wholly inside comes back with the same vertices in the same order, not merely the
    // same shape.
    EXPECT_EQ(out, Square(2, 2, 4, 4));
    EXPECT_TRUE(scratch.empty());
    // The output still holds the previous square, so this also shows that it is emptied when
    // nothing remains.
    qmClipPolygonToRect(Square(20, 20, 30, 30), out, scratch, rect);
    EXPECT_TRUE(out.empty());
    qmClipPolygonToRect(Square(5, 5, 15, 15), out, scratch, rect);
    // The part left runs from 5 to 10 on both axes, 5 by 5.
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(out), 25.0f);
    qmRect2f bounds;
    GetPointListBounds(out, bounds, 0.0f);
    EXPECT_EQ(bounds.xmax, 10.0f);
    EXPECT_EQ(bounds.ymin, 5.0f);
    // A square on the boundary is kept (bounds inclusive).
    qmClipPolygonToRect(Square(0, 0, 10, 10), out, scratch, rect);
    EXPECT_FLOAT_EQ(qmPolygonFunc::GetArea(out), 100.0f);
}

TEST(qmGeometry2D, SegmentQuadAndOutlineOverlaps)
{
    const qmPolygon square = Square(0, 0, 10, 10);
    EXPECT_TRUE(qmIsSegmentCrossingPolygon(square.data(), 4, P2f(5, 5), P2f(50, 50), false));    // an end inside
    EXPECT_TRUE(qmIsSegmentCrossingPolygon(square.data(), 4, P2f(-5, 5), P2f(15, 5), false));    // passes through
    EXPECT_FALSE(qmIsSegmentCrossingPolygon(square.data(), 4, P2f(-5, 15), P2f(15, 15), false)); // passes by
    EXPECT_FALSE(qmIsSegmentCrossingPointVector(square, P2f(-5, 5), P2f(-1, 5), false));         // stops short
    EXPECT_TRUE(qmIsSegmentCrossingPointVector(square, P2f(-5, 5), P2f(0, 5), false));           // reaches the edge

    const P2f overlapping[4] = {{8, 8}, {12, 8}, {12, 12}, {8, 12}};
    // A band through the whole square: no corner of either shape lies in the other, so only the
    // crossing edges can reveal the overlap.
    const P2f across[4] = {{-1, 4}, {11, 4}, {11, 6}, {-1, 6}};
    const P2f apart[4] = {{20, 20}, {21, 20}, {21, 21}, {20, 21}};
    const P2f around[4] = {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
    EXPECT_TRUE(qmIsQuadCrossingPolygon(square.data(), 4, overlapping, false));
    EXPECT_TRUE(qmIsQuadCrossingPolygon(square.data(), 4, across, false));
    EXPECT_FALSE(qmIsQuadCrossingPolygon(square.data(), 4, apart, false));
    // An outline wholly inside the quadrilateral is not detected.
    EXPECT_FALSE(qmIsQuadCrossingQmPolygon(square, around, false));
    // An empty outline is accepted and crosses nothing.
    EXPECT_FALSE(qmIsQuadCrossingQmPolygon(qmPolygon(), overlapping, false));

    const qmPolygon inner = Square(2, 2, 3, 3);
    const qmPolygon far = Square(20, 20, 30, 30);
    // Unlike the quadrilateral test above, full containment counts here, whichever of the two
    // outlines is the inner one.
    EXPECT_TRUE(qmIsPolygonCrossingPolygon(inner.data(), 4, square.data(), 4, false, false)); // A inside B
    EXPECT_TRUE(qmIsPolygonCrossingPolygon(square.data(), 4, inner.data(), 4, false, false)); // B's edges inside A
    EXPECT_FALSE(qmIsPolygonCrossingPolygon(square.data(), 4, far.data(), 4, false, false));
}

TEST(qmGeometry2D, RayAgainstRectangleUsesFullExtents)
{
    const qmRect2f rect{0, 0, 2, 2};
    // Passes 0.5 beyond the right side, yet counts: the full width serves as the half-extent.
    EXPECT_TRUE(qmIsRayCrossingRect(P2f(2.5f, 1), P2f(0, 1), rect));
    // The arguments are the ray's origin, its direction and the rectangle. With the centre at (1,
    // 1) and 2 as half-extent, the tested area runs from -1 to 3 on both axes, which this ray
    // enters from the left.
    EXPECT_TRUE(qmIsRayCrossingRect(P2f(-5, 1), P2f(1, 0), rect));
    EXPECT_FALSE(qmIsRayCrossingRect(P2f(-5, 1), P2f(-1, 0), rect)); // pointing away
    EXPECT_FALSE(qmIsRayCrossingRect(P2f(10, 1), P2f(0, 1), rect));  // far to the side
    // The ray starts below the rectangle and only goes further down, so moving right does not
    // help.
    EXPECT_FALSE(qmIsRayCrossingRect(P2f(-5, -5), P2f(1, -1), rect));
}

TEST(qmGeometry2D, ProjectToScreenUsesWholeHalfSizes)
{
    qmMatrix view;
    view.LookAtRH(P3f(0, -10, 0), P3f(0, 0, 0), P3f(0, 0, 1));
    qmMatrix projection;
    projection.PerspectiveFovRH(1.5f, 1023.0f / 768.0f, 1.0f, 100.0f);
    // The odd width makes the rounding visible: half of 1023 is 511 in whole numbers and 511.5
    // otherwise. An even width would not tell them apart.
    const qmViewport viewport{10, 20, 1023, 768};
    P4f screen;
    ProjectToScreen(screen, projection, view, P4f(0, 0, 0, 1), viewport);
    // The centre of view lands at the left edge plus the whole half-width 511, not 511.5.
    EXPECT_FLOAT_EQ(screen.x, 10.0f + 511.0f);
    EXPECT_FLOAT_EQ(screen.y, 20.0f + 384.0f);
    // The camera stands 10 units from the origin, and this depth stays in w although the other
    // coordinates have been divided by it.
    EXPECT_FLOAT_EQ(screen.w, 10.0f); // w keeps its value
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_LT(screen.z, 1.0f);
    // A point up and to the right lands up and to the right on the screen.
    ProjectToScreen(screen, projection, view, P4f(1, 0, 1, 1), viewport);
    // 521 and 404 are the centre found above, 10 + 511 and 20 + 384. Screen y grows downwards, so
    // a higher point has a smaller y.
    EXPECT_GT(screen.x, 521.0f);
    EXPECT_LT(screen.y, 404.0f);
    // Another viewport moves the same point with it.
    ProjectToScreen(screen, projection, view, P4f(0, 0, 0, 1), qmViewport{0, 0, 200, 100});
    EXPECT_FLOAT_EQ(screen.x, 100.0f);
    EXPECT_FLOAT_EQ(screen.y, 50.0f);
    // An empty viewport puts every point on its corner.
    ProjectToScreen(screen, projection, view, P4f(1, 0, 1, 1), qmViewport{});
    // Both half-sizes are 0, so the point's offset from the centre vanishes and only the
    // viewport's corner, (0, 0) here, is left.
    EXPECT_FLOAT_EQ(screen.x, 0.0f);
    EXPECT_FLOAT_EQ(screen.y, 0.0f);
}

} // namespace
