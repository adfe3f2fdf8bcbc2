// srdRoadDrawBatch: a road batch's upload into its buffers, grown with their margins, and their release.
#include "srdRoadDrawBatch.h"

#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "srdRoadVertex.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a batch's assembled vertices and indices into its two buffers, using the counts the
// caller has set beforehand. A buffer is kept while the new count stays below its capacity and is
// otherwise replaced by a larger one. Vertices go first, and if they fail the indices are not
// touched.
constexpr uint32_t s_LockDiscard = 0x2000;
constexpr uint32_t s_WriteOnly = 0x8;
constexpr uint32_t s_TriangleList = 4;

} // namespace

srdRoadDrawBatch::~srdRoadDrawBatch()
{
    Release();
}

void srdRoadDrawBatch::ResetCounts()
{
    m_nBaseVertex = m_nIndexCount = m_nVertexCount = m_nFirstItem = m_nEndItem = 0;
}

bool srdRoadDrawBatch::Upload(const srdRoadVertex* vertices, const uint16_t* indices,
                              const qgVBDeclaration& declaration)
{
    return UploadVertices(vertices, declaration) && UploadIndices(indices, false);
}

bool srdRoadDrawBatch::UploadWide(const srdRoadVertex* vertices, const uint32_t* indices,
                                  const qgVBDeclaration& declaration)
{
    return UploadVertices(vertices, declaration) && UploadIndices(indices, true);
}

bool srdRoadDrawBatch::UploadVertices(const srdRoadVertex* vertices, const qgVBDeclaration& declaration)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // An empty batch also returns false here, before any buffer is made or locked.
    if (engine == nullptr || m_nVertexCount <= 0 || m_nIndexCount <= 0)
        return false;
    void* vertexBytes = nullptr;
    // The count must be strictly below the capacity: a buffer made for 1000 vertices holds 1200,
    // is reused up to 1199 and replaced at 1200.
    if (m_VertexBuffer && m_nVertexCount < m_nVertexCapacity)
        vertexBytes = m_VertexBuffer->Lock(0, uint32_t(m_nVertexCount), s_LockDiscard);
    else
    {
        if (m_VertexBuffer)
            engine->GetVBCtrl().Destroy(m_VertexBuffer);
        m_VertexBuffer.reset();
        // The margin stops at the 16-bit range unless the batch itself is larger: 1000 gives 1200,
        // 65500 gives 65536, and 70000 gives 70000 with no margin.
        m_nVertexCapacity = std::min(m_nVertexCount + VERTEX_MARGIN, std::max(MAX_VERTICES, m_nVertexCount));
        m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(uint32_t(m_nVertexCapacity), s_WriteOnly,
                                                                           declaration, 0, s_TriangleList);
        // A new buffer is handed out locked whole.
        vertexBytes = m_VertexBuffer ? m_VertexBuffer->GetLockedPointer() : nullptr;
        // Without a buffer the capacity must not claim room.
        if (!m_VertexBuffer)
            m_nVertexCapacity = 0;
    }
    if (vertexBytes == nullptr)
        return false;
    std::memcpy(vertexBytes, vertices, size_t(m_nVertexCount) * sizeof(srdRoadVertex));
    m_VertexBuffer->Unlock();
    return true;
}

bool srdRoadDrawBatch::UploadIndices(const void* indices, bool wide)
{
    void* indexBytes = nullptr;
    // The index width has to match too, since the buffer's format is fixed when it is created.
    if (m_IndexBuffer && m_nIndexCount < m_nIndexCapacity && m_bWideIndices == wide)
        indexBytes = m_IndexBuffer->Lock();
    else
    {
        if (m_IndexBuffer)
            m_IndexBuffer->Reset();
        // No upper limit here: the 16-bit range bounds the vertex numbers, not how many indices
        // there are. 300 indices give a capacity of 800.
        m_nIndexCapacity = m_nIndexCount + INDEX_MARGIN;
        m_bWideIndices = wide;
        m_IndexBuffer = qkSHARED_NEW(7, qgIBDx);
        if (m_IndexBuffer->Create(uint32_t(m_nIndexCapacity), s_WriteOnly,
                                  wide ? qgIBDx::FORMAT_INDEX32 : qgIBDx::FORMAT_INDEX16))
            indexBytes = m_IndexBuffer->GetLockedPointer();
    }
    if (indexBytes == nullptr)
        return false;
    std::memcpy(indexBytes, indices, size_t(m_nIndexCount) * (wide ? sizeof(uint32_t) : sizeof(uint16_t)));
    m_IndexBuffer->Unlock();
    return true;
}

// The counts stay, but IsDrawn turns false because both pointers are empty. Without an engine the
// vertex buffer's pointer is simply dropped.
void srdRoadDrawBatch::Release()
{
    if (m_VertexBuffer)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer);
    if (m_IndexBuffer)
        m_IndexBuffer->Reset();
    m_VertexBuffer.reset();
    m_IndexBuffer.reset();
    m_nIndexCapacity = m_nVertexCapacity = 0;
    m_bWideIndices = false;
}
