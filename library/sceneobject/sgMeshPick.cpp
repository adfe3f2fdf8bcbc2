// sgMeshPick: the mesh's ray test against its own triangles and its picking callback.
#include "sgMesh.h"

#include "qmMatrix.h"
#include "qmRay.h"
#include "sgActionPicking.h"

#include <cmath>

bool sgMesh::Pick(const sgPickQuery& query, P3f& point, P3f& normal) const
{
    if (m_Indices.empty())
        return false;
    // The ray in the mesh's own space; a world matrix that cannot be inverted is never hit.
    qmMatrix world = const_cast<sgMesh*>(this)->GetWorldMatrix();
    qmMatrix inverse;
    if (!inverse.Inverse(world))
        return false;
    qmRay ray;
    ray.m_Origin = qmTransformPoint(query.m_Origin, inverse);
    ray.m_Direction = qmTransformDirection(query.m_Direction, inverse);
    bool hit = false;
    float best = 0.0f;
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
        P3f n = qmTransformDirection(facing, world);
        const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = length > 0.0f ? P3f(n.x / length, n.y / length, n.z / length) : P3f(0.0f, 0.0f, 1.0f);
        // Toward the ray's origin.
        if (n.x * query.m_Direction.x + n.y * query.m_Direction.y + n.z * query.m_Direction.z > 0.0f)
            n = -n;
        normal = n;
    }
    return hit;
}

bool sgMesh::ActionPicking(sgNode* node, const sgPickQuery& query, sgActionPicking& action)
{
    if (node->IsHidden())
        return false;
    sgMesh& mesh = *static_cast<sgMesh*>(node);
    if (!query.m_InViewOnly || mesh.IsVisible())
    {
        P3f point, normal;
        if (mesh.Pick(query, point, normal))
        {
            action.AddHit(node, point, normal);
            if (!query.m_AllHits)
                return false;
        }
    }
    return true;
}
