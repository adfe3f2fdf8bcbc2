// qmSphere: the bounding sphere of the math helpers (centre and radius).
#pragma once

#include "P3f.h"

class qkStreamIO;
class qmMatrix;

// A centre and a radius behind a virtual destructor (the sphere owns nothing). A new sphere has centre and
// radius 0; a sphere whose centre and radius are all exactly 0 counts as empty.
class qmSphere
{
public:
    qmSphere() = default;
    qmSphere(const P3f& center, float radius) : m_Center(center), m_Radius(radius) {}
    virtual ~qmSphere() = default;
    qmSphere(const qmSphere&) = default;
    qmSphere& operator=(const qmSphere&) = default;

    bool IsEmpty() const;
    // True when this sphere lies within the other: |other.centre - centre| + radius <= other.radius.
    bool IsInside(const qmSphere& other) const;
    bool ContainsPoint(const P3f& p) const;
    // Grows this sphere to the smallest one along the line of the two centres that holds both spheres.
    // A sphere already holding the other is unchanged; an empty sphere, or one lying within the other
    // (concentric spheres included), becomes a copy of the other.
    void Enclose(const qmSphere& other);
    // The sphere moved by m: the centre as a point, the radius the largest distance from the new centre of
    // the three points centre + radius along X, Y and Z, transformed.
    qmSphere Transform(const qmMatrix& m) const;
    // The version word 100, the centre as one 12-byte element and the radius as one 4-byte element; true
    // when the radius moved. The version word read back is ignored.
    bool Serialize(qkStreamIO& stream);

    P3f m_Center;
    float m_Radius = 0.0f;
};
