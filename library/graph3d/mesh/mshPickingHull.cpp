// mshPickingHull: the triangles of a mesh and the ray tests over them.
#include "mshPickingHull.h"

#include "qgTriMeshdata.h"
#include "qmRay.h"

#include <cmath>

// Gathers a mesh's triangles as corner-and-edge records once, so that the ray tests can walk one
// flat list without touching indices or positions again. Both tests try the triangles in index
// order; HitTest stops at the first hit, while IntersectRay may go on to find the closest.
mshPickingHull::mshPickingHull(const qkVector<P3f>& positions, const qgTriMeshdata& meshData)
{
    const qkVector<uint16_t>& indices = meshData.m_Indices;
    const size_t triangles = indices.size() / 3;
    m_Triangles.reserve(triangles);
    for (size_t k = 0; k < triangles; ++k)
    {
        const uint16_t a = indices[3 * k];
        const uint16_t b = indices[3 * k + 1];
        const uint16_t c = indices[3 * k + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        m_Triangles.push_back(qmTriangleEdges(positions[a], positions[b], positions[c]));
    }
}

mshPickingHull::~mshPickingHull() = default;

bool mshPickingHull::HitTest(const qmRay& ray) const
{
    for (const qmTriangleEdges& triangle : m_Triangles)
        if (qmRayTriangleTest(ray, triangle))
            return true;
    return false;
}

bool mshPickingHull::IntersectRay(P3f& hit, P3f& normal, const qmRay& ray, bool nearest, bool twoSided) const
{
    float best = 3.4028235e38f;
    bool result = false;
    for (const qmTriangleEdges& triangle : m_Triangles)
    {
        P3f point;
        const bool met =
            twoSided ? qmRayTriangleHitTwoSided(point, ray, triangle) : qmRayTriangleHit(point, ray, triangle);
        if (!met)
            continue;
        const P3f d = point - ray.m_Origin;
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // The distance has no sign, so a hit 3 behind the origin beats one 5 in front. The negated
        // test also passes over a NaN distance.
        if (!(distance < best))
            continue;
        best = distance;
        // The outputs are written only for an accepted hit, so a miss leaves the caller's values
        // alone.
        hit = point;
        normal = triangle.m_Edge1.Cross(triangle.m_Edge2);
        result = true;
        if (!nearest)
            return true;
    }
    return result;
}
