// qmGeometry2D: segments, point-in-outline tests, orientation, offsets, rectangle clipping, overlap tests
// and the projection of world points to viewport pixels.
#include "qmGeometry2D.h"

#include "qmMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// Tests and reshapes 2-D outlines held as point arrays, and maps world points to viewport pixels.
// A closed outline repeats its first point at the end; this count leaves the repeat out, and
// wrapped indices join the last vertex to the first in either form. PointInList carries the inside
// tests and, through them, the orientation and the direction of qmOffsetPolygon. The crossing
// tests add SegmentMeetsEdges, since a segment wholly inside an outline meets no edge. They share
// static buffers, so they must not run on two threads at once.
int32_t VertexCount(int32_t n, bool closed)
{
    return closed ? n - 1 : n;
}

P2f Normalized(const P2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? P2f(v.x / length, v.y / length) : P2f();
}

// A quarter turn that takes (1, 0) to (0, 1); a zero edge gives a zero normal.
P2f LeftNormal(const P2f& edge)
{
    return Normalized(P2f(-edge.y, edge.x));
}

// Counts the edges that a horizontal ray from the point towards larger x crosses; an odd count
// means inside. Fewer than three points enclose nothing.
template <class Point> bool PointInList(const Point* points, int32_t n, float px, float py, bool closed)
{
    if (n < 3)
        return false;
    const int32_t m = VertexCount(n, closed);
    bool inside = false;
    for (int32_t i = 0; i < m; ++i)
    {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % n];
        // The lower end is excluded and the upper one included, so a vertex shared by a rising
        // pair of edges counts once and a horizontal edge never counts.
        if (!(std::min(a.y, b.y) < py && py <= std::max(a.y, b.y)))
            continue;
        // The crossing test is multiplied out to avoid a division, and dy is forced negative so
        // that the sign means the same for rising and falling edges.
        float dx = b.x - a.x;
        float dy = a.y - b.y;
        if (dy > 0.0f)
        {
            dx = -dx;
            dy = -dy;
        }
        // Positive when the point lies left of the edge. For the edge (4, 0) to (4, 4) and the
        // point (1, 2): 2 * 0 + (-3) * (-4) = 12, so the state flips.
        if ((py - a.y) * dx + (px - a.x) * dy > 0.0f)
            inside = !inside;
    }
    return inside;
}

// Whether an edge of the outline meets the segment from a to b; with a minimum length, shorter edges (in
// both x and y) are skipped.
bool SegmentMeetsEdges(const P2f* points, int32_t n, const P2f& a, const P2f& b, bool closed, float minimum,
                       qkVector<float>& values)
{
    const P2f ab = b - a;
    // The ends should differ: with a equal to b the unit vector is not a number, the comparisons
    // on s fail and no edge is found.
    const float length = ab.Length();
    const P2f u(ab.x / length, ab.y / length);
    // k is normal to the segment, so k · p equals c for the points on its line and lies above or
    // below c on either side of it.
    const P2f k(u.y, -u.x);
    const float c = k.Dot(a);
    values.resize(size_t(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i)
        values[size_t(i)] = k.Dot(points[i]);
    const int32_t m = VertexCount(n, closed);
    for (int32_t i = 0; i < m; ++i)
    {
        const int32_t j = (i + 1) % n;
        const P2f& p = points[i];
        const P2f& q = points[j];
        if (minimum > 0.0f && std::fabs(q.x - p.x) < minimum && std::fabs(q.y - p.y) < minimum)
            continue;
        const float vp = values[size_t(i)];
        const float vq = values[size_t(j)];
        // Both ends strictly on one side: the edge cannot reach the line. An end exactly on the
        // line goes on to the full test.
        if ((vp > c && vq > c) || (vp < c && vq < c))
            continue;
        // The distance from a along the unit vector, hence the comparison with the length. From
        // (0, 0) to (4, 0) against the edge (2, -1) to (2, 1) it is 4 / 2 = 2, a hit.
        const float s =
            ((p.x - a.x) * (q.y - p.y) - (p.y - a.y) * (q.x - p.x)) / (u.x * (q.y - p.y) - u.y * (q.x - p.x));
        if (s >= 0.0f && s <= length)
            return true;
    }
    return false;
}

// The projections of the outline's points, kept between calls of the segment and quadrilateral tests.
qkVector<float>& SegmentValues()
{
    static qkVector<float> values;
    return values;
}

qkVector<float>& QuadValues()
{
    static qkVector<float> values;
    return values;
}

} // namespace

// Solves for the position along each segment as a fraction from 0 to 1, ends included, and leaves
// out untouched when there is no hit. For (0, 0)-(4, 0) and (1, -1)-(1, 3), d is 16 and ua is 4 /
// 16 = 0.25, so the hit is (1, 0).
bool qmSegmentIntersection2D(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1)
{
    const float d = (b1.y - b0.y) * (a1.x - a0.x) - (b1.x - b0.x) * (a1.y - a0.y);
    // Parallel segments have no single meeting point; overlapping ones on the same line also
    // return false.
    if (d == 0.0f)
        return false;
    const float ua = ((b1.x - b0.x) * (a0.y - b0.y) - (b1.y - b0.y) * (a0.x - b0.x)) / d;
    if (!(ua >= 0.0f && ua <= 1.0f))
        return false;
    const float ub = ((a1.x - a0.x) * (a0.y - b0.y) - (a1.y - a0.y) * (a0.x - b0.x)) / d;
    if (!(ub >= 0.0f && ub <= 1.0f))
        return false;
    out = a0 + (a1 - a0) * ua;
    return true;
}

// The same solution with the ends excluded, so segments that merely touch at an end do not count.
bool qmSegmentIntersection2DStrict(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1)
{
    const float d = (b1.y - b0.y) * (a1.x - a0.x) - (b1.x - b0.x) * (a1.y - a0.y);
    if (d == 0.0f)
        return false;
    const float inverse = 1.0f / d;
    const float ua = ((b1.x - b0.x) * (a0.y - b0.y) - (b1.y - b0.y) * (a0.x - b0.x)) * inverse;
    if (!(ua > 0.0f && ua < 1.0f))
        return false;
    const float ub = ((a1.x - a0.x) * (a0.y - b0.y) - (a1.y - a0.y) * (a0.x - b0.x)) * inverse;
    if (!(ub > 0.0f && ub < 1.0f))
        return false;
    out = a0 + (a1 - a0) * ua;
    return true;
}

// Measures to the endless line, not to the segment, because t is not limited to 0 to 1. For (5, 3)
// and the segment (0, 0)-(2, 0), t is 10 / 4 = 2.5, the foot is (5, 0) and the distance 3. The
// segment's ends must differ, or the division is by zero.
float qmDistanceToLine2D(const P2f& point, const qmSegment2f& s)
{
    const float dx = s.x1 - s.x0;
    const float dy = s.y1 - s.y0;
    const float t = (dx * (point.x - s.x0) + dy * (point.y - s.y0)) / (dx * dx + dy * dy);
    return (point - P2f(s.x0 + dx * t, s.y0 + dy * t)).Length();
}

bool IsPointInPointList(const P2f* points, int32_t n, const P2f& point, bool closed)
{
    return PointInList(points, n, point.x, point.y, closed);
}

// Only x and y take part; z is ignored.
bool qmIsPointInPointList3(const P3f* points, int32_t n, const P3f& point, bool closed)
{
    return PointInList(points, n, point.x, point.y, closed);
}

bool IsPointInPolygon2D(const qmPolygon& polygon, const P2f& point, bool closed)
{
    return IsPointInPointList(polygon.data(), int32_t(polygon.size()), point, closed);
}

void GetPointListBounds(const qmPolygon& polygon, qmRect2f& bounds, float margin)
{
    // The margin is not applied to an empty polygon; the bounds become a default rectangle.
    if (polygon.empty())
    {
        bounds = qmRect2f();
        return;
    }
    bounds.xmin = bounds.xmax = polygon[0].x;
    bounds.ymin = bounds.ymax = polygon[0].y;
    for (const P2f& p : polygon)
    {
        bounds.xmin = std::min(bounds.xmin, p.x);
        bounds.ymin = std::min(bounds.ymin, p.y);
        bounds.xmax = std::max(bounds.xmax, p.x);
        bounds.ymax = std::max(bounds.ymax, p.y);
    }
    bounds.xmin -= margin;
    bounds.ymin -= margin;
    bounds.xmax += margin;
    bounds.ymax += margin;
}

// Decides by a probe 5 units to the left of the first edge's middle: if it is outside the outline,
// the order is clockwise. For the square (0, 0), (10, 0), (10, 10), (0, 10) the probe is (5, 5),
// inside, so the answer is false.
bool qmIsPolygonClockwise(const P2f* points, int32_t n, bool closed)
{
    if (n < 2)
        return true;
    const P2f edge = points[1] - points[0];
    P2f probe = (points[0] + points[1]) * 0.5f;
    if (edge.Length() > 0.0f)
        probe += LeftNormal(edge) * 5.0f;
    return !IsPointInPointList(points, n, probe, closed);
}

bool qmMakePolygonClockwise(P2f* points, int32_t n, bool closed)
{
    if (qmIsPolygonClockwise(points, n, closed))
        return false;
    // Reversing the whole array keeps a closed outline closed, since its first and last points are
    // equal. True tells the caller that the order changed.
    std::reverse(points, points + n);
    return true;
}

bool qmIsPolygonSelfIntersecting(const P2f* points, int32_t n, bool closed)
{
    const int32_t m = VertexCount(n, closed);
    if (m < 4)
        return false;
    for (int32_t i = 0; i < m; ++i)
    {
        const P2f& a0 = points[i];
        const P2f& a1 = points[(i + 1) % m];
        // Starts two edges on, because neighbouring edges share a point and would always meet
        // there.
        for (int32_t j = i + 2; j < m; ++j)
        {
            // The last edge shares point 0 with the first.
            if (i == 0 && j == m - 1)
                continue;
            const P2f& b0 = points[j];
            const P2f& b1 = points[(j + 1) % m];
            P2f hit;
            if (!qmSegmentIntersection2D(hit, a0, a1, b0, b1))
                continue;
            // A hit less than 1 unit from an edge's end in both x and y counts as touching, not as
            // crossing.
            bool nearEnd = false;
            for (const P2f* end : {&a0, &a1, &b0, &b1})
                nearEnd = nearEnd || (std::fabs(hit.x - end->x) < 1.0f && std::fabs(hit.y - end->y) < 1.0f);
            if (!nearEnd)
                return true;
        }
    }
    return false;
}

// Moves each vertex so that the edges shift by the distance; a positive distance grows the outline
// and a negative one shrinks it, whichever way its points run.
void qmOffsetPolygon(const P2f* points, P2f* out, int32_t n, float distance, bool closed)
{
    const int32_t m = VertexCount(n, closed);
    if (m <= 2)
    {
        std::copy(points, points + n, out);
        return;
    }
    // The offset of every vertex for the distance as given; the direction is settled at vertex 0.
    auto offsetAt = [&](int32_t i) {
        const P2f& p = points[i];
        const P2f incoming = p - points[(i - 1 + m) % m];
        const P2f outgoing = points[(i + 1) % m] - p;
        // An edge this short has no dependable direction, so the vertex stays where it is.
        if ((std::fabs(incoming.x) < 0.001f && std::fabs(incoming.y) < 0.001f) ||
            (std::fabs(outgoing.x) < 0.001f && std::fabs(outgoing.y) < 0.001f))
            return P2f();
        const P2f na = LeftNormal(incoming);
        const P2f nb = LeftNormal(outgoing);
        const P2f b = Normalized(na + nb);
        // Dividing by the cosine between normal and bisector lengthens the step so that both edges
        // move by the full distance: at a right-angled corner with distance 1 the step is about
        // 1.414.
        return b * (distance / na.Dot(b));
    };
    // Vertex 0 is tried with the distance as given; if it lands on the wrong side for the
    // distance's sign, all the offsets are turned round.
    const bool firstInside = IsPointInPointList(points, n, points[0] + offsetAt(0), closed);
    const float sign = ((firstInside && distance > 0.0f) || (!firstInside && distance < 0.0f)) ? -1.0f : 1.0f;
    // The input may be the output: the offsets are all worked out before any point moves.
    qkVector<P2f> moved;
    moved.resize(size_t(m));
    for (int32_t i = 0; i < m; ++i)
        moved[size_t(i)] = points[i] + offsetAt(i) * sign;
    for (int32_t i = 0; i < m; ++i)
        out[i] = moved[size_t(i)];
    // The repeated point has to follow the moved first one, or the outline would no longer be
    // closed.
    if (closed)
        out[n - 1] = out[0];
}

void qmOffsetPolygonInto(const qkVector<P2f>& in, qkVector<P2f>& out, float distance, bool closed)
{
    // qmOffsetPolygon writes into existing elements, so the output must have its full size
    // beforehand.
    out.resize(in.size());
    qmOffsetPolygon(in.data(), out.data(), int32_t(in.size()), distance, closed);
}

// Moves the outline to the left of its direction by the distance, so here the order of the points
// decides whether it grows or shrinks.
void qmOffsetOutline(const P2f* points, qmPolygon& out, int32_t n, float distance, bool closed)
{
    const int32_t m = VertexCount(n, closed);
    if (m < 3)
    {
        out.assign(points, points + (n > 0 ? n : 0));
        return;
    }
    qmPolygon result;
    for (int32_t i = 0; i < m; ++i)
    {
        const P2f& p = points[i];
        const P2f e1 = Normalized(p - points[(i - 1 + m) % m]);
        const P2f e2 = Normalized(points[(i + 1) % m] - p);
        const P2f left(-e1.y, e1.x);
        // The product of the unit edges is the sine of the turn, negative for a right turn. Each
        // vertex taken here yields two points, so the result can be longer than the input.
        if (e1.x * e2.y - e1.y * e2.x < -0.1f)
        {
            // A sharp turn: the vertex moved along the incoming edge's normal, twice.
            const P2f moved = p + left * distance;
            result.push_back(moved);
            result.push_back(moved);
            continue;
        }
        const P2f b = Normalized(P2f(-e1.y - e2.y, e1.x + e2.x));
        const float c = b.Dot(left);
        // Near a full reversal c approaches 0 and the step would exceed ten times the distance, so
        // the vertex is kept unmoved.
        result.push_back(c < 0.1f ? p : p + b * (distance / c));
    }
    if (closed)
        result.push_back(result[0]);
    // out changes only after the last input point has been read.
    out = result;
}

// Clips against one side of the rectangle at a time, each pass working on the result of the one
// before. scratch is working space, must be a different vector from out, and is empty on return.
void qmClipPolygonToRect(const qmPolygon& source, qmPolygon& out, qmPolygon& scratch, const qmRect2f& rect)
{
    out = source;
    // The four passes: which coordinate, the bound, and whether points up to it or from it are kept.
    struct Pass
    {
        bool onX;
        float bound;
        bool keepBelow;
    };
    const Pass passes[4] = {
        {true, rect.xmax, true}, {true, rect.xmin, false}, {false, rect.ymax, true}, {false, rect.ymin, false}};
    for (const Pass& pass : passes)
    {
        if (out.empty())
            break;
        auto inside = [&](const P2f& p) {
            const float v = pass.onX ? p.x : p.y;
            return pass.keepBelow ? v <= pass.bound : v >= pass.bound;
        };
        scratch.clear();
        // Starting from the last point makes the closing edge the first one clipped.
        P2f previous = out.back();
        for (const P2f& current : out)
        {
            // The ends lie on different sides of the bound, so their coordinates differ and the
            // divisions below are not by zero. With xmax 10, (8, 0) to (12, 4) gives t = 0.5 and
            // the point (10, 2).
            if (inside(previous) != inside(current))
            {
                if (pass.onX)
                {
                    const float t = (pass.bound - previous.x) / (current.x - previous.x);
                    scratch.push_back(P2f(pass.bound, previous.y + (current.y - previous.y) * t));
                }
                else
                {
                    const float t = (pass.bound - previous.y) / (current.y - previous.y);
                    scratch.push_back(P2f(previous.x + (current.x - previous.x) * t, pass.bound));
                }
            }
            // Added after the crossing point, which comes first along the edge.
            if (inside(current))
                scratch.push_back(current);
            previous = current;
        }
        out = scratch;
    }
    scratch.clear();
}

bool qmIsSegmentCrossingPolygon(const P2f* points, int32_t n, const P2f& a, const P2f& b, bool closed)
{
    // An end inside settles the answer, and this is the case the edge test misses when the whole
    // segment lies inside.
    if (IsPointInPointList(points, n, a, closed) || IsPointInPointList(points, n, b, closed))
        return true;
    return SegmentMeetsEdges(points, n, a, b, closed, 0.0f, SegmentValues());
}

bool qmIsSegmentCrossingPointVector(const qkVector<P2f>& points, const P2f& a, const P2f& b, bool closed)
{
    return qmIsSegmentCrossingPolygon(points.data(), int32_t(points.size()), a, b, closed);
}

bool qmIsQuadCrossingPolygon(const P2f* points, int32_t n, const P2f quad[4], bool closed)
{
    // All four corners are tried before any side, as the sides need a projection of every point.
    for (int i = 0; i < 4; ++i)
        if (IsPointInPointList(points, n, quad[i], closed))
            return true;
    for (int i = 0; i < 4; ++i)
        if (SegmentMeetsEdges(points, n, quad[i], quad[(i + 1) % 4], closed, 0.0001f, QuadValues()))
            return true;
    return false;
}

bool qmIsQuadCrossingQmPolygon(const qmPolygon& polygon, const P2f quad[4], bool closed)
{
    if (polygon.empty())
        return false;
    return qmIsQuadCrossingPolygon(polygon.data(), int32_t(polygon.size()), quad, closed);
}

bool qmIsPolygonCrossingPolygon(const P2f* a, int32_t countA, const P2f* b, int32_t countB, bool closedA, bool closedB)
{
    const int32_t m = VertexCount(countB, closedB);
    for (int32_t i = 0; i < m; ++i)
        if (qmIsSegmentCrossingPolygon(a, countA, b[i], b[(i + 1) % countB], closedA))
            return true;
    // No edge of b met a and no vertex of b lies in a; what remains is a lying wholly inside b,
    // and then any one of its points shows it.
    return countA > 0 && IsPointInPointList(b, countB, a[0], closedB);
}

bool qmIsRayCrossingRect(const P2f& origin, const P2f& direction, const qmRect2f& rect)
{
    const float w = rect.xmax - rect.xmin;
    const float h = rect.ymax - rect.ymin;
    const float cx = (rect.xmin + rect.xmax) * 0.5f;
    const float cy = (rect.ymin + rect.ymax) * 0.5f;
    const float dx = origin.x - cx;
    // The product is not negative when the ray moves away from the centre in x or does not move in
    // x at all, so it cannot come nearer.
    if (std::fabs(dx) > w && dx * direction.x >= 0.0f)
        return false;
    const float dy = origin.y - cy;
    if (std::fabs(dy) > h && dy * direction.y >= 0.0f)
        return false;
    // Both sides scale with the direction's length, so the direction need not be a unit vector.
    return !(h * std::fabs(direction.x) + w * std::fabs(direction.y) < std::fabs(direction.x * dy - dx * direction.y));
}

void ProjectToScreen(P4f& out, const qmMatrix& projection, const qmMatrix& view, const P4f& point,
                     const qmViewport& viewport)
{
    qmMatrix m;
    m.SetProduct(projection, view);
    P4f p = qmTransformVector4(point, m);
    // A w of zero has no projection; the values then go on undivided.
    if (p.w != 0.0f)
    {
        p.x /= p.w;
        p.y /= p.w;
        p.z /= p.w;
    }
    // Integer halves: a width of 801 gives 400.
    const float halfWidth = float(viewport.m_Width / 2);
    const float halfHeight = float(viewport.m_Height / 2);
    // y is turned over because pixel rows count downwards. In an 800 by 600 viewport at (0, 0),
    // the projected point (0.5, 0.5) becomes (600, 150). z is the divided depth, while w is passed
    // on undivided.
    out =
        P4f(float(viewport.m_X) + halfWidth * (p.x + 1.0f), float(viewport.m_Y) + halfHeight * (1.0f - p.y), p.z, p.w);
}
