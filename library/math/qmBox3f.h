// qmBox3f: the axis-aligned box of the math helpers (minimum corner, then maximum corner).
#pragma once

#include "P3f.h"

class qkStreamIO;
class qmMatrix;

// Six floats: the minimum corner, then the maximum corner. A new box has both corners at the origin.
class qmBox3f
{
public:
    qmBox3f() = default;
    qmBox3f(const P3f& minimum, const P3f& maximum) : m_Min(minimum), m_Max(maximum) {}

    P3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    float GetDiagonal() const { return (m_Max - m_Min).Length(); }
    float GetRadius() const { return GetDiagonal() * 0.5f; }
    // Grows the box to hold the point.
    void AddPoint(const P3f& p);
    // The eight corners: corner i takes x from the maximum when bit 2 of i is set, y when bit 1 is set and
    // z when bit 0 is set.
    void GetCorners(P3f corners[8]) const;
    // The same corners in the same order, each transformed as a point by m.
    void GetTransformedCorners(const qmMatrix& m, P3f corners[8]) const;
    // The box whose corners are the two corners transformed as points by m. They are neither reordered nor
    // grown to the enclosing box, so a rotated box may come out with its minimum above its maximum.
    qmBox3f Transform(const qmMatrix& m) const;
    // The minimum and then the maximum as one 12-byte element each; always true, whatever the stream did.
    bool Serialize(qkStreamIO& stream);

    P3f m_Min;
    P3f m_Max;
};
