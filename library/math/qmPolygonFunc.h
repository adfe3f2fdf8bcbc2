// qmPolygonFunc: area, point test, triangulation and Boolean operations of qmPolygon outlines.
#pragma once

#include "qmPolygon.h"
#include "qmPolygonLibGpc.h"

#include <cstdint>

// Puts the clipper behind the game's simple outline type. The conversions share scratch clipper polygons,
// created empty on first use and kept for the life of the program, so the operations that convert
// (Triangulate, BooleanOp, Intersect) are for the main thread only.
class qmPolygonFunc
{
public:
    // Replaces the list's vertices by the polygon's points; returns their count.
    static int32_t ToVertexList(qmGpcVertexList& list, const qmPolygon& polygon);
    // Frees the clipper polygon and makes it the one outer contour of the polygon's points.
    static void ToClipperPolygon(qmGpcPolygon& target, const qmPolygon& polygon);
    // Resizes the polygon to the list's count and copies the vertices in order.
    static void FromVertexList(qmPolygon& polygon, const qmGpcVertexList& list);

    // The enclosed area, the same for open and closed outlines and for either orientation.
    static float GetArea(const qmPolygon& polygon);
    // The even-odd test with a ray towards +x: a point on a left edge counts as inside, on a right edge as
    // outside; fewer than 3 points contain nothing.
    static bool IsPointInside(const qmPolygon& polygon, const P2f& point, bool closed);
    // The outline cut into a triangle list, three points per triangle; the previous content of out is
    // replaced. Consecutive triangles of one strip have opposite orientations.
    static void Triangulate(qkVector<P2f>& out, const qmPolygon& polygon);
    // The operation's result as a list of open outlines. Hole contours are dropped: a result with a hole
    // comes back as its outer outline alone.
    static void BooleanOp(qmPolygonList& out, const qmPolygon& a, const qmPolygon& b, qmGpcOp op);
    // The outer contours of a clipper polygon as open outlines, in order; hole contours are dropped.
    static void ToPolygonList(qmPolygonList& list, const qmGpcPolygon& polygon);
    // BooleanOp with Intersection.
    static void Intersect(qmPolygonList& out, const qmPolygon& a, const qmPolygon& b);

private:
    static qmGpcPolygon s_Subject;
    static qmGpcPolygon s_Clip;
    static qmGpcPolygon s_Result;
    static qmGpcVertexList s_VertexList;
    static qmGpcTristrip s_Strips;
};
