// sgMeshPick: the mesh's ray test against its own triangles and its picking callback.
#include "sgMesh.h"

#include "mshMesh.h"
#include "qkBoost.h"
#include "qmMatrix.h"
#include "qmRay.h"
#include "sgActionPicking.h"

#include <cmath>

namespace {

// A normal of the mesh's space in the world, of unit length and turned toward the ray's origin.
P3f WorldNormal(const P3f& facing, const qmMatrix& world, const P3f& direction)
{
    P3f n = qmTransformDirection(facing, world);
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = length > 0.0f ? P3f(n.x / length, n.y / length, n.z / length) : P3f(0.0f, 0.0f, 1.0f);
    if (n.x * direction.x + n.y * direction.y + n.z * direction.z > 0.0f)
        n = -n;
    return n;
}

} // namespace

bool sgMesh::Pick(const sgPickQuery& query, P3f& point, P3f& normal) const
{
    return Pick(query, GetWorldMatrix(), point, normal);
}

bool sgMesh::Pick(const sgPickQuery& query, const qmMatrix& world, P3f& point, P3f& normal) const
{
    const boost::shared_ptr<mshMesh>& mesh = m_Mesh.Get();
    if (m_Indices.empty() && !mesh)
        return false;
    // The ray in the mesh's own space; a world matrix that cannot be inverted is never hit.
    qmMatrix inverse;
    if (!inverse.Inverse(world))
        return false;
    qmRay ray;
    ray.m_Origin = qmTransformPoint(query.m_Origin, inverse);
    ray.m_Direction = qmTransformDirection(query.m_Direction, inverse);
    // A ray that passes the mesh's sphere (in the mesh's space) meets none of its triangles.
    const qmSphere& sphere = GetBoundingSphere();
    if (sphere.m_Radius < UNBOUNDED)
    {
        const P3f& d = ray.m_Direction;
        const float length2 = d.x * d.x + d.y * d.y + d.z * d.z;
        const P3f w = sphere.m_Center - ray.m_Origin;
        const float along = length2 > 0.0f ? std::fmax(0.0f, (w.x * d.x + w.y * d.y + w.z * d.z) / length2) : 0.0f;
        const P3f off = w - d * along;
        if (off.x * off.x + off.y * off.y + off.z * off.z > sphere.m_Radius * sphere.m_Radius)
            return false;
    }
    bool hit = false;
    float best = 0.0f;
    // A loaded mesh answers through its picking hull (nearest hit, either facing).
    if (m_Indices.empty())
    {
        P3f at, facing;
        if (!mesh->IntersectRay(at, facing, ray, true, true))
            return false;
        point = qmTransformPoint(at, world);
        normal = WorldNormal(facing, world, query.m_Direction);
        return true;
    }
    for (size_t i = 0; i + 2 < m_Indices.size(); i += 3)
    {
        const Vertex& a = m_Vertices[m_Indices[i]];
        const Vertex& b = m_Vertices[m_Indices[i + 1]];
        const Vertex& c = m_Vertices[m_Indices[i + 2]];
        const P3f v0(a.m_X, a.m_Y, a.m_Z), v1(b.m_X, b.m_Y, b.m_Z), v2(c.m_X, c.m_Y, c.m_Z);
        P3f at, facing;
        // Either facing: the triangles of a mesh built in code are drawn without culling.
        if (qmRayTriangleIntersect(at, v0, v1, v2, ray, &facing) == 0 &&
            qmRayTriangleIntersect(at, v0, v2, v1, ray, &facing) == 0)
            continue;
        const P3f worldAt = qmTransformPoint(at, world);
        const P3f d = worldAt - query.m_Origin;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (hit && distance >= best)
            continue;
        hit = true;
        best = distance;
        point = worldAt;
        normal = WorldNormal(facing, world, query.m_Direction);
    }
    return hit;
}

bool sgMesh::ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action)
{
    if (!IsShown(node))
        return false;
    sgMesh& mesh = *static_cast<sgMesh*>(node);
    if (!query.m_InViewOnly || mesh.IsVisible())
    {
        P3f point, normal;
        if (action.AreWorldsCurrent() ? mesh.Pick(query, mesh.GetCachedWorldMatrix(), point, normal)
                                      : mesh.Pick(query, point, normal))
        {
            action.AddHit(node, point, normal);
            if (!query.m_AllHits)
                return false;
        }
    }
    return true;
}
