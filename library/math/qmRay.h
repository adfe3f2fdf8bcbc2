// qmRay: a ray (origin, direction) and its tests against triangles.
#pragma once

#include "P3f.h"

class qmTriangleEdges;

// An origin and a direction, which need not be of unit length.
class qmRay
{
public:
    qmRay() = default;
    qmRay(const P3f& origin, const P3f& direction) : m_Origin(origin), m_Direction(direction) {}

    P3f m_Origin;
    P3f m_Direction;
};

// Whether the ray meets a triangle that faces it (its vertices counter-clockwise seen from the origin).
// None of the tests looks at the sign of the distance: a triangle behind the origin counts too.
bool qmRayTriangleTest(const qmRay& ray, const qmTriangleEdges& triangle);
// The same, giving the point where the ray meets the triangle's plane.
bool qmRayTriangleHit(P3f& point, const qmRay& ray, const qmTriangleEdges& triangle);
// The same for triangles of either facing.
bool qmRayTriangleHitTwoSided(P3f& point, const qmRay& ray, const qmTriangleEdges& triangle);
// The three-vertex form: 1 when the line of the ray passes the three edges on their inner side and the
// triangle's plane lies ahead of the origin, with the point and, when asked, the unnormalised normal;
// otherwise 0.
int qmRayTriangleIntersect(P3f& point, const P3f& v0, const P3f& v1, const P3f& v2, const qmRay& ray, P3f* normal);
