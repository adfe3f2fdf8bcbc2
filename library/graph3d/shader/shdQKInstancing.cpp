// shdQKInstancing: sizing the batches and sending each draw call's instance arrays.
#include "shdQKInstancing.h"

#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "shdContext.h"
#include "shdFXDefines.h"
#include "shdShader.h"

#include <algorithm>
#include <string>
#include <vector>

// Splits a flushed list of instances into draw calls and feeds each call's slice to the effect.
// Setup fixes the mesh sizes and the batch size once; for every flush Begin borrows the context's
// lists and rewinds the cursor, then Activate and Draw alternate. Activate records how many copies
// it sent, and Draw derives its vertex and triangle counts from that number. Arrays are written
// through one whole parameter if the effect has it, otherwise element by element, with or without
// cached handles.
void shdQKInstancing::SetEffectArray(pfEffect& effect, const char* name, const float* values, uint32_t count,
                                     uint32_t floats)
{
    if (const pfEffectHandle whole = effect.GetParameterByName(nullptr, name))
    {
        effect.SetFloatArray(whole, values, count * floats);
        return;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::string element = std::string(name) + "[" + std::to_string(i) + "]";
        if (const pfEffectHandle handle = effect.GetParameterByName(nullptr, element.c_str()))
            effect.SetFloatArray(handle, values + size_t(i) * floats, floats);
    }
}

void shdQKInstancing::SetEffectArray(pfEffect& effect, const char* name, const float* values, uint32_t count,
                                     uint32_t floats, shdQKEffectArrayHandles& handles)
{
    // Handles are valid only for the effect they came from, so another effect or name discards
    // them all. The count is not part of the key, because the element list can grow.
    if (handles.m_Effect != &effect || handles.m_Name != name)
    {
        handles.m_Effect = &effect;
        handles.m_Name = name;
        handles.m_Whole = effect.GetParameterByName(nullptr, name);
        handles.m_Elements.clear();
    }
    if (handles.m_Whole != nullptr)
    {
        effect.SetFloatArray(handles.m_Whole, values, count * floats);
        return;
    }
    // Looks up only elements not asked for before: a first call with 3 finds [0] to [2], and a
    // later one with 10 adds [3] to [9]. Missing elements are stored as null, which keeps the
    // positions aligned and avoids repeated lookups.
    while (handles.m_Elements.size() < count)
    {
        const std::string element = handles.m_Name + "[" + std::to_string(handles.m_Elements.size()) + "]";
        handles.m_Elements.push_back(effect.GetParameterByName(nullptr, element.c_str()));
    }
    for (uint32_t i = 0; i < count; ++i)
        if (const pfEffectHandle handle = handles.m_Elements[i])
            effect.SetFloatArray(handle, values + size_t(i) * floats, floats);
}

void shdQKInstancing::Setup(const shdContext* meshPart, uint32_t maxBatch, qgVBDeclaration& declaration,
                            shdFXDefines& defines, const char* defineName)
{
    const uint32_t instances = meshPart != nullptr ? meshPart->m_InstanceCount : 1;
    // The last vertex is inclusive, so 100 to 123 makes 24 vertices. The end index below is
    // exclusive, so 0 to 36 makes 12 triangles. A reversed range leaves the count as it was.
    if (meshPart != nullptr && meshPart->m_LastVertex >= meshPart->m_FirstVertex)
        m_VertexCount = meshPart->m_LastVertex - meshPart->m_FirstVertex + 1;
    if (meshPart != nullptr && meshPart->m_EndIndex >= meshPart->m_FirstIndex)
        m_TriangleCount = (meshPart->m_EndIndex - meshPart->m_FirstIndex) / 3;
    // At least 1 even for an instance count of 0, because Begin divides by it.
    m_BatchSize = std::max(1u, std::min(maxBatch, instances));
    if (instances > 1)
    {
        declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_BLENDINDICES);
        defines.Add(defineName, "1");
    }
}

uint32_t shdQKInstancing::Begin(qgRenderContext* context)
{
    // Cleared before the early returns, so that a flush without lists cannot reuse pointers from
    // the previous one.
    m_Next = 0;
    m_Matrices = nullptr;
    m_Values = nullptr;
    qgRenderAttribute* attribute = context != nullptr ? context->GetAttribute(qgLightsAttribute::Kind) : nullptr;
    if (attribute == nullptr || attribute->GetKind() != qgLightsAttribute::Kind)
        return 1;
    const auto& instances = *static_cast<const qgLightsAttribute*>(attribute);
    if (instances.m_Matrices == nullptr)
        return 1;
    // Only borrowed: the lists must stay alive and unchanged until the last draw call of this
    // flush.
    m_Matrices = instances.m_Matrices;
    m_Values = instances.m_Values;
    const uint32_t count = uint32_t(m_Matrices->size());
    // With a batch size of 10, 23 matrices give (23 + 9) / 10 = 3 calls, and an empty list gives
    // 0.
    return (count + m_BatchSize - 1) / m_BatchSize;
}

void shdQKInstancing::Activate(const char* matrixName, const char* valueName, pfEffect* effect)
{
    if (m_Matrices == nullptr || effect == nullptr)
        return;
    const uint32_t count = uint32_t(m_Matrices->size());
    if (m_Next >= count)
        return;
    // For 23 instances the successive calls take 10, 10 and 3.
    const uint32_t n = std::min(m_BatchSize, count - m_Next);
    // The matrices and values go over as plain floats, 16 and 4 an instance.
    std::vector<float>& floats = m_Floats;
    floats.clear();
    for (uint32_t i = 0; i < n; ++i)
    {
        const float* m = (*m_Matrices)[m_Next + i].GetElements();
        floats.insert(floats.end(), m, m + 16);
    }
    SetEffectArray(*effect, matrixName, floats.data(), n, 16, m_MatrixHandles);
    // Values are sent only if they cover the whole slice; otherwise the effect keeps those it
    // already has.
    if (m_Values != nullptr && m_Values->size() >= size_t(m_Next) + n)
    {
        floats.clear();
        for (uint32_t i = 0; i < n; ++i)
        {
            const P4f& v = (*m_Values)[m_Next + i];
            floats.insert(floats.end(), {v.x, v.y, v.z, v.w});
        }
        SetEffectArray(*effect, valueName, floats.data(), n, 4, m_ValueHandles);
    }
    // Draw reads this count: 3 copies of a mesh with 24 vertices and 12 triangles are drawn as 72
    // vertices and 36 triangles.
    m_Drawn = n;
    m_Next += n;
}

void shdQKInstancing::Draw(shdShader& shader, uint32_t bufferIndex) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    const auto& vertices = shader.GetVertexBuffers();
    const auto& indices = shader.GetIndexBuffers();
    if (engine == nullptr || bufferIndex >= vertices.size() || bufferIndex >= indices.size())
        return;
    vertices[bufferIndex]->Activate(0);
    indices[bufferIndex]->Activate();
    engine->GetDevice().SetVertexDeclaration(shader.GetDeclaration().GetD3DDeclaration());
    const uint32_t triangles = GetPrimitiveCount();
    // Starts at vertex and index 0, so a partly filled call draws the first copies in the buffers,
    // whose numbers match the array elements just sent.
    engine->GetDevice().DrawIndexedPrimitive(4, 0, 0, GetVertexCount(), 0, triangles);
    qgEngineDx::DeviceCounters& counters = engine->GetDeviceCounters();
    counters.m_Primitives += triangles;
    ++counters.m_DrawCalls;
}
