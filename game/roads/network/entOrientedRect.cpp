// entOrientedRect: building oriented rectangles and testing their overlap.
#include "entOrientedRect.h"

#include <algorithm>
#include <cmath>

namespace {

// The interval of the rectangle's corners projected on an axis.
void Project(const entOrientedRect& rect, const P2f& axis, float& lo, float& hi)
{
    // Corner 0 seeds both ends, so the interval starts on the rectangle and the other three
    // corners can only widen it.
    lo = hi = rect.GetCorner(0).Dot(axis);
    for (int k = 1; k < 4; ++k)
    {
        const float v = rect.GetCorner(k).Dot(axis);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// The comparisons are strict, so intervals that only touch do not separate: [0, 4] and [4, 9]
// share 4 and count as overlapping.
bool Separates(const entOrientedRect& a, const entOrientedRect& b, const P2f& axis)
{
    float aLo = 0.0f;
    float aHi = 0.0f;
    float bLo = 0.0f;
    float bHi = 0.0f;
    Project(a, axis, aLo, aHi);
    Project(b, axis, bLo, bHi);
    return aHi < bLo || bHi < aLo;
}

} // namespace

void entOrientedRect::SetAlongChord(const P2f& a, const P2f& b, float halfWidth)
{
    const P2f d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A chord of no length has no direction; the x axis stands in, which avoids a division by zero
    // and keeps the axis at unit length.
    m_AxisX = length > 0.0f ? P2f(d.x / length, d.y / length) : P2f(1.0f, 0.0f);
    m_AxisY = P2f(-m_AxisX.y, m_AxisX.x);
    // Stepping back by half the height puts the chord on the middle line: a = (0, 0), b = (10, 0)
    // and halfWidth 2 give the corner (0, -2), width 10 and height 4.
    m_Corner = P2f(a.x - m_AxisY.x * halfWidth, a.y - m_AxisY.y * halfWidth);
    m_fWidth = length;
    m_fHeight = 2.0f * halfWidth;
}

void entOrientedRect::SetCentred(const P2f& centre, float width, float height)
{
    m_AxisX = P2f(1.0f, 0.0f);
    m_AxisY = P2f(0.0f, 1.0f);
    m_Corner = P2f(centre.x - width * 0.5f, centre.y - height * 0.5f);
    m_fWidth = width;
    m_fHeight = height;
}

P2f entOrientedRect::GetCorner(int k) const
{
    const float w = (k == 1 || k == 2) ? m_fWidth : 0.0f;
    const float h = (k == 2 || k == 3) ? m_fHeight : 0.0f;
    return P2f(m_Corner.x + m_AxisX.x * w + m_AxisY.x * h, m_Corner.y + m_AxisX.y * w + m_AxisY.y * h);
}

bool entOrientedRect::Overlaps(const entOrientedRect& other) const
{
    // Opposite sides are parallel, so two axes from each rectangle are enough to find a gap.
    return !Separates(*this, other, m_AxisX) && !Separates(*this, other, m_AxisY) &&
           !Separates(*this, other, other.m_AxisX) && !Separates(*this, other, other.m_AxisY);
}
