// qmGeometry2D: segments, point-in-outline tests, orientation, offsets, rectangle clipping, overlap tests
// and the projection of world points to viewport pixels.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "P4f.h"
#include "qmPolygon.h"

#include <cstdint>

class qmMatrix;

// A rectangle: xmin, ymin, xmax, ymax.
struct qmRect2f
{
    float xmin = 0.0f;
    float ymin = 0.0f;
    float xmax = 0.0f;
    float ymax = 0.0f;
};

// The pixel rectangle that a projection lands in: the left and top edges, the width and the height. The
// caller passes the render engine's current viewport, so that the math library needs nothing of the engine.
struct qmViewport
{
    uint32_t m_X = 0;
    uint32_t m_Y = 0;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

// A segment record: (x0, y0) to (x1, y1).
struct qmSegment2f
{
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

// Outlines below are arrays of n points; with the closing flag the last point repeats the first and is not a
// vertex of its own.

// The intersection of the closed segments A0A1 and B0B1 (end points included); out is set only on success.
bool qmSegmentIntersection2D(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1);
// The same with the end points of both segments excluded.
bool qmSegmentIntersection2DStrict(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1);
// The distance from the point to the infinite line through the segment (undefined for a zero-length one).
float qmDistanceToLine2D(const P2f& point, const qmSegment2f& segment);

// The even-odd test with a ray towards +x; a point exactly on an edge does not count that edge.
bool IsPointInPointList(const P2f* points, int32_t n, const P2f& point, bool closed);
// The same on 3-D points, z ignored.
bool qmIsPointInPointList3(const P3f* points, int32_t n, const P3f& point, bool closed);
bool IsPointInPolygon2D(const qmPolygon& polygon, const P2f& point, bool closed);

// The bounds grown by the margin on every side; an empty polygon gives (0, 0, 0, 0) without margin.
void GetPointListBounds(const qmPolygon& polygon, qmRect2f& bounds, float margin);
// Whether the outline runs clockwise (y up), judged by a point 5 units left of its first edge's middle.
bool qmIsPolygonClockwise(const P2f* points, int32_t n, bool closed);
// Reverses a counter-clockwise outline in place; true when it did.
bool qmMakePolygonClockwise(P2f* points, int32_t n, bool closed);
// Whether two non-adjacent edges cross at a point more than 1 unit from all their end points.
bool qmIsPolygonSelfIntersecting(const P2f* points, int32_t n, bool closed);

// Each vertex moved along its mitre so that a positive distance grows the outline and a negative one
// shrinks it; out has n points.
void qmOffsetPolygon(const P2f* points, P2f* out, int32_t n, float distance, bool closed);
// The same between vectors; out is resized to the input's count first.
void qmOffsetPolygonInto(const qkVector<P2f>& in, qkVector<P2f>& out, float distance, bool closed);
// The offset with two points at each sharp turn; the output may have more points than the input.
void qmOffsetOutline(const P2f* points, qmPolygon& out, int32_t n, float distance, bool closed);
// The outline clipped to the rectangle (bounds inclusive) by four Sutherland-Hodgman passes; the scratch
// vector is left empty.
void qmClipPolygonToRect(const qmPolygon& source, qmPolygon& out, qmPolygon& scratch, const qmRect2f& rect);

// Whether the segment AB has an end inside the outline or meets one of its edges.
bool qmIsSegmentCrossingPolygon(const P2f* points, int32_t n, const P2f& a, const P2f& b, bool closed);
bool qmIsSegmentCrossingPointVector(const qkVector<P2f>& points, const P2f& a, const P2f& b, bool closed);
// Whether a corner of the quadrilateral lies inside the outline or an edge of it meets the outline. An
// outline lying wholly inside the quadrilateral is not detected.
bool qmIsQuadCrossingPolygon(const P2f* points, int32_t n, const P2f quad[4], bool closed);
bool qmIsQuadCrossingQmPolygon(const qmPolygon& polygon, const P2f quad[4], bool closed);
// Whether an edge of B meets A, or else A's first point lies inside B.
bool qmIsPolygonCrossingPolygon(const P2f* a, int32_t countA, const P2f* b, int32_t countB, bool closedA, bool closedB);
// A separating-axis test of a ray against a rectangle, which takes the rectangle's full width and height as
// its half-extents, so rays passing up to that far outside still count.
bool qmIsRayCrossingRect(const P2f& origin, const P2f& direction, const qmRect2f& rect);

// The point (w = 1) times view, then projection, divided by w, in pixels of the viewport: (x, y, depth, w).
// The half-width and half-height are whole pixels. An empty viewport puts every point on its corner.
void ProjectToScreen(P4f& out, const qmMatrix& projection, const qmMatrix& view, const P4f& point,
                     const qmViewport& viewport);
