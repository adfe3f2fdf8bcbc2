// scaCarpetTileBuffers: a tile's buffers uploaded, grown with their slack, and released.
#include "scaCarpetTileBuffers.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "scaCarpet.h"

#include <cstring>

namespace {

// Copies one tile's vertices, values and indices into device buffers and keeps those buffers from
// one upload to the next. The caller sets the vertex and index counts first; UploadTile then
// reuses or recreates the buffers and fills them, and UploadValues can later rewrite the value
// stream alone. Both read the same counts, so a failed UploadTile, which clears them, also makes
// UploadValues refuse until new counts are set. ReleaseTile gives everything up and returns to the
// initial state.
constexpr uint32_t s_LockDiscard = 0x2000;
// Written by the CPU only, in the default pool so that a discard lock never waits for the device.
constexpr uint32_t s_VertexUsage = 0x208;
constexpr uint32_t s_IndexUsage = 0x8;
constexpr uint32_t s_TriangleList = 4;

} // namespace

scaCarpetTileBuffers::~scaCarpetTileBuffers()
{
    ReleaseTile();
}

bool scaCarpetTileBuffers::Has32BitIndices() const
{
    return m_Indices && m_Indices->GetFormat() == qgIBDx::FORMAT_INDEX32;
}

bool scaCarpetTileBuffers::UploadTile(const scaCarpetVertex* vertices, const uint32_t* values, const uint32_t* indices,
                                      const qgVBDeclaration& positionLayout, const qgVBDeclaration& valueLayout)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Clearing the counts marks the tile as having no geometry, while buffers and capacities stay
    // for the next attempt.
    auto fail = [this] {
        ClearCounts();
        return false;
    };
    if (engine == nullptr || !engine->IsStarted() || m_VertexCount == 0 || m_IndexCount == 0)
        return fail();
    // Vertex streams: reused while the geometry stays below their capacity.
    void* positions = nullptr;
    void* valueBytes = nullptr;
    // The comparison is strict: a buffer made for 50 vertices has room for 150, is reused up to
    // 149 and is replaced at 150 by one of 250.
    if (m_Positions && m_Values && m_VertexCount < m_VertexCapacity)
    {
        positions = m_Positions->Lock(0, m_VertexCount, s_LockDiscard);
        valueBytes = positions != nullptr ? m_Values->Lock(0, m_VertexCount, s_LockDiscard) : nullptr;
    }
    else
    {
        m_VertexCapacity = m_VertexCount + VERTEX_SLACK;
        if (m_Positions)
            engine->GetVBCtrl().Destroy(m_Positions);
        if (m_Values)
            engine->GetVBCtrl().Destroy(m_Values);
        m_Positions = engine->GetVBCtrl().CreateVBFromDeclaration(m_VertexCapacity, s_VertexUsage, positionLayout,
                                                                  s_TriangleList);
        m_Values =
            engine->GetVBCtrl().CreateVBFromDeclaration(m_VertexCapacity, s_VertexUsage, valueLayout, s_TriangleList);
        // A new buffer is handed out locked whole.
        positions = m_Positions ? m_Positions->GetLockedPointer() : nullptr;
        valueBytes = m_Values ? m_Values->GetLockedPointer() : nullptr;
    }
    // One stream may be locked while the other failed, so both are unlocked before giving up.
    if (positions == nullptr || valueBytes == nullptr)
    {
        if (m_Positions)
            m_Positions->Unlock();
        if (m_Values)
            m_Values->Unlock();
        return fail();
    }
    std::memcpy(positions, vertices, size_t(m_VertexCount) * sizeof(scaCarpetVertex));
    std::memcpy(valueBytes, values, size_t(m_VertexCount) * 4);
    m_Positions->Unlock();
    m_Values->Unlock();

    // Indices: 16-bit while every vertex can be named so, else 32-bit.
    const uint32_t format = m_VertexCount > MAX_16BIT_VERTICES ? qgIBDx::FORMAT_INDEX32 : qgIBDx::FORMAT_INDEX16;
    void* indexBytes = nullptr;
    // A change of index width forces a new buffer even when the capacity would do. The test of the
    // device buffer sends an index buffer whose creation failed back to creation.
    if (m_Indices && m_IndexCount < m_IndexCapacity && m_Indices->GetFormat() == format &&
        m_Indices->GetDeviceBuffer() != nullptr)
    {
        if (m_Indices->GetDeviceBuffer()->Lock(0, m_IndexCount * m_Indices->GetIndexSize(), indexBytes, 0) != pfD3D_OK)
            indexBytes = nullptr;
    }
    else
    {
        m_IndexCapacity = m_IndexCount + INDEX_SLACK;
        m_Indices = qkSHARED_NEW(7, qgIBDx);
        if (m_Indices->Create(m_IndexCapacity, s_IndexUsage, format))
            indexBytes = m_Indices->GetLockedPointer();
    }
    if (indexBytes == nullptr)
        return fail();
    if (format == qgIBDx::FORMAT_INDEX32)
        std::memcpy(indexBytes, indices, size_t(m_IndexCount) * 4);
    else
    {
        auto* out = static_cast<uint16_t*>(indexBytes);
        // Narrowing loses nothing as long as the indices are below the vertex count, which is at
        // most 65535 here.
        for (uint32_t i = 0; i < m_IndexCount; ++i)
            out[i] = uint16_t(indices[i]);
    }
    // A new buffer still reports its locked pointer and is unlocked through its wrapper; a reused
    // one was locked on the device buffer and is unlocked there.
    if (m_Indices->GetLockedPointer() != nullptr)
        m_Indices->Unlock();
    else
        m_Indices->GetDeviceBuffer()->Unlock();
    return true;
}

bool scaCarpetTileBuffers::UploadValues(const uint32_t* values)
{
    // A refresh needs an earlier UploadTile, since nothing is created here.
    if (!m_Values || m_VertexCount == 0 || m_VertexCount > m_VertexCapacity)
        return false;
    void* bytes = m_Values->Lock(0, m_VertexCount, s_LockDiscard);
    if (bytes == nullptr)
        return false;
    std::memcpy(bytes, values, size_t(m_VertexCount) * 4);
    m_Values->Unlock();
    return true;
}

void scaCarpetTileBuffers::ReleaseTile()
{
    // Without an engine there is no buffer control to tell, and the references are just dropped.
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        if (m_Positions)
            engine->GetVBCtrl().Destroy(m_Positions);
        if (m_Values)
            engine->GetVBCtrl().Destroy(m_Values);
    }
    m_Positions.reset();
    m_Values.reset();
    m_Indices.reset();
    // Zero capacities make the next UploadTile create new buffers.
    m_Reserved = m_IndexCount = m_VertexCount = m_IndexCapacity = m_VertexCapacity = 0;
}
