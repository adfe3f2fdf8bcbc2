// srdRoadDrawBatch: one vertex buffer and one index buffer of a road layer in a draw cell, drawn with one call.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgIBDx;
class qgVBDeclaration;
class qgVBDx;
struct srdRoadVertex;

// The geometry of a run of the cell's items (primary segments, then points) in one layer. The counts are
// filled while the cell counts its items; Upload then copies the assembled vertices and 16-bit indices into
// the buffers, which are replaced only when too small (with a margin of 200 vertices and 500 indices). A
// batch of one item above the 16-bit range takes 32-bit indices (UploadWide) and is drawn as the others.
class srdRoadDrawBatch
{
public:
    static constexpr int32_t MAX_VERTICES = 65536;
    static constexpr int32_t VERTEX_MARGIN = 200;
    static constexpr int32_t INDEX_MARGIN = 500;

    srdRoadDrawBatch() = default;
    ~srdRoadDrawBatch();
    srdRoadDrawBatch(const srdRoadDrawBatch&) = delete;
    srdRoadDrawBatch& operator=(const srdRoadDrawBatch&) = delete;

    // Copies the batch's vertex count of vertices and index count of indices into the buffers, made from the
    // road vertex declaration when missing or too small; false when a buffer cannot be made or locked.
    bool Upload(const srdRoadVertex* vertices, const uint16_t* indices, const qgVBDeclaration& declaration);
    // The same with 32-bit indices; the index buffer is made anew when it held the other size.
    bool UploadWide(const srdRoadVertex* vertices, const uint32_t* indices, const qgVBDeclaration& declaration);
    // Whether its index buffer holds 32-bit indices.
    bool HasWideIndices() const { return m_bWideIndices; }
    // Releases both buffers and drops the shared pointers; the capacities become 0.
    void Release();
    // The counts and the item range of a new fill; the buffers and their capacities stay.
    void ResetCounts();
    // Whether a draw call is issued for it.
    bool IsDrawn() const { return m_nVertexCount != 0 && m_nIndexCount != 0 && m_VertexBuffer && m_IndexBuffer; }

    boost::shared_ptr<qgVBDx> m_VertexBuffer;
    boost::shared_ptr<qgIBDx> m_IndexBuffer;
    int32_t m_nBaseVertex = 0;
    int32_t m_nIndexCount = 0;
    int32_t m_nVertexCount = 0;
    int32_t m_nIndexCapacity = 0;
    int32_t m_nVertexCapacity = 0;
    int32_t m_nFirstItem = 0;
    int32_t m_nEndItem = 0;

private:
    bool UploadIndices(const void* indices, bool wide);
    bool UploadVertices(const srdRoadVertex* vertices, const qgVBDeclaration& declaration);

    bool m_bWideIndices = false;
};
