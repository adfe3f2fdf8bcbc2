// sgMesh: the mesh node's file, geometry and draw.
#include "sgMesh.h"

#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"

#include <cmath>

bool sgMesh::Load(const qkString& meshFile)
{
    m_MeshFile = meshFile;
    return !meshFile.IsEmpty();
}

bool sgMesh::SetGeometry(const Vertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    if (indexCount % 3 != 0 || (vertexCount > 0 && vertices == nullptr) || (indexCount > 0 && indices == nullptr))
        return false;
    for (uint32_t i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount)
            return false;
    m_Vertices.assign(vertices, vertices + vertexCount);
    m_Indices.assign(indices, indices + indexCount);
    SetDrawable(indexCount > 0);
    m_DrawList.clear();
    m_DrawList.reserve(indexCount);
    for (uint32_t i = 0; i < indexCount; ++i)
        m_DrawList.push_back(m_Vertices[indices[i]]);
    if (vertexCount == 0)
    {
        SetBoundingSphere(0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    // The sphere about the middle of the vertices' box, reaching the farthest vertex.
    P3f low(vertices[0].m_X, vertices[0].m_Y, vertices[0].m_Z), high = low;
    for (const Vertex& v : m_Vertices)
    {
        low = P3f(std::fmin(low.x, v.m_X), std::fmin(low.y, v.m_Y), std::fmin(low.z, v.m_Z));
        high = P3f(std::fmax(high.x, v.m_X), std::fmax(high.y, v.m_Y), std::fmax(high.z, v.m_Z));
    }
    const P3f centre((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
    float radius = 0.0f;
    for (const Vertex& v : m_Vertices)
    {
        const float dx = v.m_X - centre.x, dy = v.m_Y - centre.y, dz = v.m_Z - centre.z;
        radius = std::fmax(radius, std::sqrt(dx * dx + dy * dy + dz * dz));
    }
    SetBoundingSphere(centre.x, centre.y, centre.z, radius);
    SetLocalBoundingBox(low.x, low.y, low.z, high.x, high.y, high.z);
    return true;
}

void sgMesh::Draw(qgRenderContext&)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_DrawList.empty())
        return;
    pfRenderDevice& device = engine->GetDevice();
    device.SetTransform(pfD3DTS_WORLD, GetCachedWorldMatrix().GetElements());
    device.SetFVF(pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLELIST, uint32_t(m_DrawList.size() / 3), m_DrawList.data(), sizeof(Vertex));
}
