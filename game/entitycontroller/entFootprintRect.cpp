// entFootprintRect: construction, queries and the overlap tests of the footprint rectangle, and the wedge record.
#include "entFootprintRect.h"

#include "P3f.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "tcTerrainController.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Builds an oriented rectangle from several kinds of input and answers point, bounds and overlap
// questions with it. Every construction leaves the origin at the corner from which both axes run,
// and the corners, the centre and the projections all count on that. The overlap tests look for an
// axis that separates the two shapes and report an overlap when none does. The wedge record at the
// end is separate: it puts two directions in the order of their angles.
P2f Unit(const P2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : P2f(1.0f, 0.0f);
}

// The half extent of a rectangle projected on a unit axis.
float ProjectedHalf(const entFootprintRect& r, const P2f& axis)
{
    return 0.5f * (r.m_Width * std::fabs(r.m_U.Dot(axis)) + r.m_Depth * std::fabs(r.m_V.Dot(axis)));
}

} // namespace

void entFootprintRect::InitAxisAligned(const P2f& centre, float width, float depth)
{
    m_U = P2f(1.0f, 0.0f);
    m_V = P2f(0.0f, 1.0f);
    m_Width = width;
    m_Depth = depth;
    // The origin is a corner, not the centre: centre (10, 10) with width 4 and depth 6 gives
    // origin (8, 7).
    m_Origin = centre - P2f(width * 0.5f, depth * 0.5f);
}

void entFootprintRect::InitGrown(const entFootprintRect& other, float marginU, float marginV)
{
    const entFootprintRect source = other;
    m_U = source.m_U;
    m_V = source.m_V;
    m_Width = source.m_Width + 2.0f * marginU;
    m_Depth = source.m_Depth + 2.0f * marginV;
    // The origin steps back by one margin while the lengths grow by two, so the centre stays where
    // it was. A width of 10 with margin 2 becomes 14.
    m_Origin = source.m_Origin - source.m_U * marginU - source.m_V * marginV;
}

void entFootprintRect::InitFromBox(const float box[6], const float matrix[16], float margin)
{
    // The rows are taken without scaling them to length 1, so the matrix must turn the box about
    // the vertical only and not scale it; the projections elsewhere expect unit axes.
    m_U = P2f(matrix[0], matrix[1]);
    m_V = P2f(matrix[4], matrix[5]);
    m_Width = (box[3] - box[0]) + 2.0f * margin;
    m_Depth = (box[4] - box[1]) + 2.0f * margin;
    m_Origin = P2f(matrix[12], matrix[13]) - m_U * (m_Width * 0.5f) - m_V * (m_Depth * 0.5f);
}

void entFootprintRect::InitFromSegment(const P2f& a, const P2f& b, float marginAlong, float halfWidth)
{
    m_U = Unit(b - a);
    // V is U turned a quarter to the left, so (1, 0) gives (0, 1). When both points coincide, U
    // falls back to (1, 0) and the margins alone give the rectangle its size.
    m_V = P2f(-m_U.y, m_U.x);
    m_Origin = a - m_U * marginAlong - m_V * halfWidth;
    // From (0, 0) to (10, 0) with marginAlong 1 and halfWidth 3, the origin is (-1, -3), the width
    // 12 and the depth 6.
    m_Width = (b - a).Length() + 2.0f * marginAlong;
    m_Depth = 2.0f * halfWidth;
}

void entFootprintRect::InitFromQuad(const P3f quad[4], float margin)
{
    const P2f p0(quad[0].x, quad[0].y);
    const P2f p1(quad[1].x, quad[1].y);
    const P2f p3(quad[3].x, quad[3].y);
    // U follows the edge from point 0 to point 3 and V the one from 0 to 1. Point 2 is not read,
    // so the result matches the quad only if that is a rectangle.
    m_U = Unit(p3 - p0);
    m_V = Unit(p1 - p0);
    m_Origin = p0 - m_U * margin - m_V * margin;
    m_Width = (p3 - p0).Length() + 2.0f * margin;
    m_Depth = (p1 - p0).Length() + 2.0f * margin;
}

void entFootprintRect::GetCorners(P2f out[4]) const
{
    // The corners go round the outline; DebugDraw joins them in this order.
    out[0] = m_Origin;
    out[1] = m_Origin + m_U * m_Width;
    out[2] = m_Origin + m_U * m_Width + m_V * m_Depth;
    out[3] = m_Origin + m_V * m_Depth;
}

void entFootprintRect::GetCornersGrown(float margin, P2f out[4]) const
{
    entFootprintRect grown;
    grown.InitGrown(*this, margin, margin);
    grown.GetCorners(out);
}

void entFootprintRect::GetCornerVector(qkVector<P2f>& out) const
{
    out.resize(4);
    GetCorners(out.data());
}

P2f entFootprintRect::GetCentre() const
{
    return m_Origin + m_U * (m_Width * 0.5f) + m_V * (m_Depth * 0.5f);
}

void entFootprintRect::GetBounds(float& minX, float& minY, float& maxX, float& maxY, float margin) const
{
    P2f corners[4];
    GetCorners(corners);
    minX = maxX = corners[0].x;
    minY = maxY = corners[0].y;
    for (const P2f& c : corners)
    {
        minX = std::min(minX, c.x);
        minY = std::min(minY, c.y);
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    minX -= margin;
    minY -= margin;
    maxX += margin;
    maxY += margin;
}

void entFootprintRect::GetBoundsInBox(float box[6], float margin) const
{
    GetBounds(box[0], box[1], box[3], box[4], margin);
}

bool entFootprintRect::ContainsPoint(const P2f& p) const
{
    const P2f d = p - m_Origin;
    const float u = d.Dot(m_U);
    const float v = d.Dot(m_V);
    return u >= 0.0f && u <= m_Width && v >= 0.0f && v <= m_Depth;
}

bool entFootprintRect::OverlapsCornerBox(const P2f& a, const P2f& b) const
{
    const float bx0 = std::min(a.x, b.x), bx1 = std::max(a.x, b.x);
    const float by0 = std::min(a.y, b.y), by1 = std::max(a.y, b.y);
    float minX, minY, maxX, maxY;
    GetBounds(minX, minY, maxX, maxY, 0.0f);
    // The box's axes x and y.
    if (maxX < bx0 || minX > bx1 || maxY < by0 || minY > by1)
        return false;
    // The rectangle's axes u and v: the box's corners projected against the rectangle's extent.
    const P2f boxCorners[4] = {P2f(bx0, by0), P2f(bx1, by0), P2f(bx1, by1), P2f(bx0, by1)};
    const P2f axes[2] = {m_U, m_V};
    const float extents[2] = {m_Width, m_Depth};
    for (int k = 0; k < 2; ++k)
    {
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            // Distances are taken from the origin, so the rectangle itself spans 0 to its extent
            // on this axis. With a width of 10, box corners that fall between 12 and 15 lie wholly
            // beyond it and the shapes are apart.
            const float t = (boxCorners[i] - m_Origin).Dot(axes[k]);
            lo = i == 0 ? t : std::min(lo, t);
            hi = i == 0 ? t : std::max(hi, t);
        }
        if (hi < 0.0f || lo > extents[k])
            return false;
    }
    return true;
}

bool entFootprintRect::OverlapsBox(const float box[6]) const
{
    return OverlapsCornerBox(P2f(box[0], box[1]), P2f(box[3], box[4]));
}

bool entFootprintRect::OverlapsRect(const entFootprintRect& other) const
{
    const P2f c1 = GetCentre();
    const P2f c2 = other.GetCentre();
    // 1.42 is just above the square root of 2, so each radius reaches at least to the rectangle's
    // corners. This quick test can therefore not reject a pair that overlaps.
    const float r1 = 1.42f * 0.5f * std::max(m_Width, m_Depth);
    const float r2 = 1.42f * 0.5f * std::max(other.m_Width, other.m_Depth);
    const P2f d = c2 - c1;
    if (d.Dot(d) > (r1 + r2) * (r1 + r2))
        return false;
    const P2f axes[4] = {m_U, m_V, other.m_U, other.m_V};
    for (const P2f& axis : axes)
    {
        // The gap is negative by the depth of the overlap. Two aligned squares of side 10 with
        // centres 9.995 apart give -0.005 and count as apart; at 9.9 the gap is -0.1 and the next
        // axis is tried.
        const float gap = std::fabs(d.Dot(axis)) - (ProjectedHalf(*this, axis) + ProjectedHalf(other, axis));
        if (gap > -0.01f)
            return false;
    }
    return true;
}

void entFootprintRect::DebugDraw(uint32_t colour, float lift) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    const tcTerrainController* terrain = tcTerrainController::Get();
    P2f corners[4];
    GetCorners(corners);
    std::vector<P3f> strip;
    // The fifth step comes back to corner 0 and closes the outline.
    for (int i = 0; i < 5; ++i)
    {
        const P2f& c = corners[i % 4];
        const float z = terrain != nullptr ? terrain->GetHeight(c.x, c.y) : 0.0f;
        strip.emplace_back(c.x, c.y, z + lift);
    }
    engine->GetShape3D().DrawLineStrip(strip, colour);
}

void entWedge::InitWedge(uint32_t word1, uint32_t word2, const P2f& d1, const P2f& d2, float value1, float value2)
{
    m_Word1 = word1;
    m_Word2 = word2;
    auto unit = [](const P2f& d) {
        const float length = d.Length();
        return length > 0.0f ? d * (1.0f / length) : d;
    };
    const P2f a = unit(d1);
    const P2f b = unit(d2);
    // Each value moves with its direction, while the two words keep their places. Angles run from
    // -180 to 180 degrees and are compared as plain numbers, so -170 comes before 170 although the
    // two are only 20 degrees apart. A zero direction counts as angle 0.
    if (std::atan2(b.y, b.x) < std::atan2(a.y, a.x))
    {
        m_Direction1 = b;
        m_Value1 = value2;
        m_Direction2 = a;
        m_Value2 = value1;
    }
    else
    {
        m_Direction1 = a;
        m_Value1 = value1;
        m_Direction2 = b;
        m_Value2 = value2;
    }
}
