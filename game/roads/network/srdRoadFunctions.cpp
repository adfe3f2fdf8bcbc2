// srdRoadFunctions: the shared road functions.
#include "srdRoadFunctions.h"

#include "cSimParameters.h"
#include "qgColor.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float s_TwoPi = 6.28318530717958647692f;

// The shift brings the wanted byte to the bottom and the cast drops everything above it, so the
// shift must be 0, 8, 16 or 24 to hit a whole channel: 0x80FF4020 with shift 16 gives 0xFF.
uint8_t Channel(uint32_t colour, int32_t shift)
{
    return static_cast<uint8_t>(colour >> shift);
}

} // namespace

int32_t PositiveModulo(int32_t a, int32_t n)
{
    // One modulo in place of adding n until a reaches the range, which never ends for n ≤ 0.
    if (n <= 0)
        return 0;
    // The remainder takes the sign of a, so it lies in −(n − 1) .. n − 1 and one addition is
    // enough: −7 and 5 give −2, then 3.
    const int32_t r = a % n;
    return r < 0 ? r + n : r;
}

// The lower bound is tested first, so with lo above hi a value below lo still gives lo, and any
// other gives hi.
int32_t ClampInt(int32_t value, int32_t lo, int32_t hi)
{
    return value < lo ? lo : (value > hi ? hi : value);
}

float AngleDistance(float a, float b)
{
    // Shifting a by one turn each way finds the short way across the 0/2π seam: 0.1 and 6.2 differ
    // by 6.1 directly, but by about 0.18 once a is raised by a turn. Only one turn is tried, hence
    // the required range.
    const float direct = std::fabs(a - b);
    const float above = std::fabs(a + s_TwoPi - b);
    const float below = std::fabs(a - s_TwoPi - b);
    return std::fmin(direct, std::fmin(above, below));
}

// The four tests are independent, so an inverted start rectangle (left above right, bottom above
// top) can take both its bounds from the first point.
void GrowRectangle(float rect[4], const P2f& point)
{
    if (point.x < rect[0])
        rect[0] = point.x;
    if (point.x > rect[2])
        rect[2] = point.x;
    if (point.y > rect[1])
        rect[1] = point.y;
    if (point.y < rect[3])
        rect[3] = point.y;
}

uint32_t LerpColour(uint32_t c0, uint32_t c1, float t)
{
    uint32_t result = 0;
    for (int32_t shift = 0; shift < 32; shift += 8)
    {
        const float from = static_cast<float>(Channel(c0, shift)) / 255.0f;
        const float to = static_cast<float>(Channel(c1, shift)) / 255.0f;
        float value = from + t * (to - from);
        // A NaN weight gives the first colour's channel rather than an undefined conversion.
        if (!(value == value))
            value = from;
        // A weight outside 0 .. 1 saturates here; without the clamp, the shifted value could spill
        // into the neighbouring channel.
        value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        // Adding 0.5 makes the truncating cast round: halfway between 0 and 255 is 127.5, stored
        // as 128.
        result |= static_cast<uint32_t>(value * 255.0f + 0.5f) << shift;
    }
    return result;
}

P4f& ColorToP4f(P4f& out, uint32_t colour)
{
    const float scale = 1.0f / 255.0f;
    // Alpha sits in the top byte, then red, green and blue, so w is read with the largest shift.
    out.x = static_cast<float>(Channel(colour, 16)) * scale;
    out.y = static_cast<float>(Channel(colour, 8)) * scale;
    out.z = static_cast<float>(Channel(colour, 0)) * scale;
    out.w = static_cast<float>(Channel(colour, 24)) * scale;
    return out;
}

float SqDistPointSegment2D(const P2f& p, const P2f& a, const P2f& b, float& t)
{
    const P2f ab = b - a;
    const P2f ap = p - a;
    const float projection = ap.Dot(ab);
    // The projection is t times the squared length, so both ends are settled before dividing.
    // Equal a and b give 0 and leave here, which keeps the division below from meeting a zero
    // length. For a (0, 0), b (10, 0) and p (4, 3): 40 of 100, t 0.4, result 9.
    if (projection <= 0.0f)
    {
        t = 0.0f;
        return ap.Dot(ap);
    }
    const float squaredLength = ab.Dot(ab);
    if (projection >= squaredLength)
    {
        t = 1.0f;
        const P2f bp = p - b;
        return bp.Dot(bp);
    }
    t = projection / squaredLength;
    const P2f nearest = a + ab * t;
    const P2f d = p - nearest;
    return d.Dot(d);
}

float Distance2D(const P2f& p, const P2f& q)
{
    return (q - p).Length();
}

float srdRoadSpeed(int32_t type, float load)
{
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 0.0f;
    // Every type other than 1 and 2 reads entry 0, so the index stays in range.
    const int32_t index = type == 1 ? 1 : (type == 2 ? 2 : 0);
    const float normal = p->m_SpeedNormal[index] * 27.777779f;
    const float span = p->m_CongestionMax - p->m_CongestionMin;
    // An empty congestion range is a step: free up to its bound, congested beyond.
    const float v = span > 0.0f ? normal * (1.0f - (load - p->m_CongestionMin) / span)
                                : (load <= p->m_CongestionMin ? normal : 0.0f);
    const float floored = v > 100.0f ? v : 100.0f;
    // The cap comes after the floor: a road whose normal speed is below 100 keeps that speed, and
    // a load under the congestion minimum, which the line above extrapolates past normal, is
    // brought back to it.
    return std::min(floored, normal);
}

uint32_t TrafficLoadColour(float t)
{
    if (t <= 0.5f)
        return qgColor::FromColorF(t, 1.0f, 0.0f, 0.5f).m_Value;
    return qgColor::FromColorF(1.0f, 1.0f - t, 0.0f, 0.5f).m_Value;
}

void CrossroadsArmDirection(const srdRoadMeshPoint& point, const srdMeshSegment& segment, P2f& direction, P2f& normal)
{
    const srdRoadMeshPoint* other = segment.GetOtherPoint(&point);
    const float length = segment.GetLength();
    if (other != nullptr && length >= 1e-6f)
    {
        const P3f& p = point.GetPosition();
        const P3f& q = other->GetPosition();
        // This is a unit vector only while GetLength is the plan distance between the two ends;
        // height plays no part.
        direction = P2f((p.x - q.x) / length, (p.y - q.y) / length);
    }
    else
    {
        // A segment without length has no chord to divide: the direction into the point is the reverse of
        // the segment's direction at it, which for such a segment follows its kept heading.
        const float angle = segment.GetDirectionAt(&point);
        direction = P2f(-std::cos(angle), -std::sin(angle));
    }
    normal = P2f(-direction.y, direction.x);
}

void CrossroadsCornerFrame(const srdRoadMeshPoint& point, const srdMeshSegment& first, const srdMeshSegment& second,
                           P2f positions[3], P2f directions[2], P2f normals[2])
{
    const srdRoadMeshPoint* firstOther = first.GetOtherPoint(&point);
    const srdRoadMeshPoint* secondOther = second.GetOtherPoint(&point);
    const P3f& p = point.GetPosition();
    // A missing other end falls back to the point itself, so position 0 or 1 may coincide with
    // position 2.
    positions[0] =
        firstOther != nullptr ? P2f(firstOther->GetPosition().x, firstOther->GetPosition().y) : P2f(p.x, p.y);
    positions[1] =
        secondOther != nullptr ? P2f(secondOther->GetPosition().x, secondOther->GetPosition().y) : P2f(p.x, p.y);
    positions[2] = P2f(p.x, p.y);
    P2f unused;
    CrossroadsArmDirection(point, first, directions[0], normals[0]);
    CrossroadsArmDirection(point, second, directions[1], unused);
    // Both directions run into the point, so opposite normals land on the same side of the road: a
    // straight join with directions (1, 0) and (−1, 0) gives (0, 1) twice.
    normals[1] = P2f(directions[1].y, -directions[1].x);
}

void srdRoadDebugLine(const P3f& from, const P3f& to, uint32_t colour)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->GetShape3D().DrawLine(P3f(from.x, from.y, from.z + 10.0f), P3f(to.x, to.y, to.z + 10.0f), colour, colour);
}

// Unlike the line, the cube is not raised; without an engine neither draws.
void srdRoadDebugCube(const P3f& centre, uint32_t colour)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShape3D().DrawWireCube(centre, 200.0f, colour, 0);
}
