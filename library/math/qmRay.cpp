// qmRay: ray-triangle tests on the edge form and, by Pluecker coordinates, on three vertices.
#include "qmRay.h"

#include "qmTriangleEdges.h"

#include <cmath>

namespace {

// Tests a ray against a triangle in two separate ways. The edge form solves for two barycentric
// coordinates and t by cross products, and its public wrappers choose the accepted facing and turn
// t into a point. The three-vertex form checks on which side the ray's line passes each directed
// edge, then gets the point from the plane.
constexpr float s_Epsilon = 1.1920929e-7f;

enum Facing
{
    FACING_FRONT,
    FACING_BOTH,
};

// The edge-form test; on success t is the distance along the direction in units of its length.
bool EdgeTest(const qmRay& ray, const qmTriangleEdges& triangle, Facing facing, float* t)
{
    const P3f pvec = ray.m_Direction.Cross(triangle.m_Edge2);
    const float det = triangle.m_Edge1.Dot(pvec);
    const P3f tvec = ray.m_Origin - triangle.m_Vertex;
    const P3f qvec = tvec.Cross(triangle.m_Edge1);
    if (det > s_Epsilon)
    {
        // u and v stay multiplied by det, so nothing is divided until a hit is sure. Edges (1,0,0)
        // and (0,1,0) from vertex (0,0,0) with a ray from (0.25,0.25,1) along (0,0,-1) give det 1,
        // u and v 0.25, and t 1.
        const float u = tvec.Dot(pvec);
        if (u < 0.0f || u > det)
            return false;
        const float v = ray.m_Direction.Dot(qvec);
        if (v < 0.0f || u + v > det)
            return false;
    }
    else if (facing == FACING_BOTH && det < -s_Epsilon)
    {
        // A negative det flips the sign of the scaled coordinates, so each comparison is reversed.
        const float u = tvec.Dot(pvec);
        if (u > 0.0f || u < det)
            return false;
        const float v = ray.m_Direction.Dot(qvec);
        if (v > 0.0f || u + v < det)
            return false;
    }
    else
        return false;
    if (t)
        *t = triangle.m_Edge2.Dot(qvec) / det;
    return true;
}

// Pluecker coordinates of the line from p to q.
void Pluecker(float l[6], const P3f& p, const P3f& q)
{
    l[0] = p.x * q.y - q.x * p.y;
    l[1] = p.x * q.z - q.x * p.z;
    l[2] = p.x - q.x;
    l[3] = p.y * q.z - q.y * p.z;
    l[4] = p.z - q.z;
    l[5] = q.y - p.y;
}

float Side(const float a[6], const float b[6])
{
    // The sign tells on which side one line passes the other; 0 means that they meet or are
    // parallel.
    return a[0] * b[4] + a[1] * b[5] + a[2] * b[3] + a[3] * b[2] + a[4] * b[0] + a[5] * b[1];
}

} // namespace

bool qmRayTriangleTest(const qmRay& ray, const qmTriangleEdges& triangle)
{
    return EdgeTest(ray, triangle, FACING_FRONT, nullptr);
}

bool qmRayTriangleHit(P3f& point, const qmRay& ray, const qmTriangleEdges& triangle)
{
    float t = 0.0f;
    if (!EdgeTest(ray, triangle, FACING_FRONT, &t))
        return false;
    point = ray.m_Origin + ray.m_Direction * t;
    return true;
}

bool qmRayTriangleHitTwoSided(P3f& point, const qmRay& ray, const qmTriangleEdges& triangle)
{
    float t = 0.0f;
    if (!EdgeTest(ray, triangle, FACING_BOTH, &t))
        return false;
    point = ray.m_Origin + ray.m_Direction * t;
    return true;
}

int qmRayTriangleIntersect(P3f& point, const P3f& v0, const P3f& v1, const P3f& v2, const qmRay& ray, P3f* normal)
{
    const P3f far = ray.m_Origin + ray.m_Direction * 100000.0f;
    float line[6];
    Pluecker(line, ray.m_Origin, far);
    const P3f* edges[3][2] = {{&v0, &v1}, {&v1, &v2}, {&v2, &v0}};
    for (const auto& edge : edges)
    {
        float e[6];
        Pluecker(e, *edge[0], *edge[1]);
        // A value of 0 passes, so a line through an edge or a corner still counts.
        if (Side(line, e) < 0.0f)
            return 0;
    }
    const P3f n = (v1 - v0).Cross(v2 - v0);
    const float t = -(n.Dot(ray.m_Origin - v0)) / n.Dot(ray.m_Direction);
    // The negated comparison also rejects NaN, which 0 / 0 gives for a ray lying in the plane.
    if (!(t >= 0.0f))
        return 0;
    point = ray.m_Origin + ray.m_Direction * t;
    if (normal)
        *normal = n;
    return 1;
}
