// simTerritoryQuadRender: the district view's flat geometry: a fill and an inner border strip per district, drawn
// with the territory quad effect.
#pragma once

#include "P2f.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qkBoost.h"
#include "qkVector.h"

#include <cstdint>

class qgIBDx;
class qgRenderContext;
class shdFXTerritoryQuad;
class simTerritoryCell;
class simTerritoryModule;

// Turns the territory module's districts into triangles (a fill per district and a strip of quads along the
// inside of its boundary) kept in one set of four buffers for the whole map, and draws each district with its
// colour of the moment. Geometry changes only on RebuildQuads; the colours are computed at each draw.
class simTerritoryQuadRender
{
public:
    static constexpr float MAP_EDGE_EXTENSION = 40000.0f;
    static constexpr float BORDER_WIDTH = 1250.0f;
    static constexpr float MITRE_LIMIT = 3.0f;
    static constexpr float SMALLEST_MITRE_COSINE = 0.1f;
    // Above this many vertices a list takes 32-bit indices.
    static constexpr uint32_t MAX_16BIT_VERTICES = 65536;

    enum Part : int32_t
    {
        PART_FILL = 0,
        PART_BORDER = 1,
    };

    // One district's ranges in the four lists (each end one past the last).
    struct CellRecord
    {
        simTerritoryCell* m_Cell = nullptr;
        uint32_t m_FillVertexBegin = 0, m_FillVertexEnd = 0;
        uint32_t m_BorderVertexBegin = 0, m_BorderVertexEnd = 0;
        uint32_t m_FillIndexBegin = 0, m_FillIndexEnd = 0;
        uint32_t m_BorderIndexBegin = 0, m_BorderIndexEnd = 0;
    };

    simTerritoryQuadRender();
    ~simTerritoryQuadRender();
    simTerritoryQuadRender(const simTerritoryQuadRender&) = delete;
    simTerritoryQuadRender& operator=(const simTerritoryQuadRender&) = delete;

    // Finds "TerritoryQuad.fx" through the virtual file table, makes and loads the effect, zeroes the counts and
    // declares the vertex; false when the effect did not load (nothing is drawn then).
    bool InitQuads();
    // The cell records and the four lists from the module's districts, then the buffers.
    void RebuildQuads(const simTerritoryModule& module);
    // The district's colour (ARGB) and hatching factor for its fill or its border.
    static void GetCellColour(const simTerritoryModule& module, const simTerritoryCell* cell, Part part,
                              uint32_t& colour, float& hatching);
    // A point exactly on the map's edge moves beyond it.
    static void ExtendAtMapEdge(qkVector<P2f>& polygon, float maxX, float maxY);
    // The index format of a list naming that many vertices: 16 bits up to MAX_16BIT_VERTICES, else 32.
    static uint32_t GetIndexFormat(uint32_t vertices);
    // Draws every district (two indexed draws a pass each); false when nothing could be drawn.
    bool Draw(const simTerritoryModule& module, qgRenderContext* context);
    void ReleaseEffect();
    void ReleaseQuads();

    const qkVector<CellRecord>& GetRecords() const { return m_Records; }
    const qkVector<P2f>& GetFillVertices() const { return m_FillVertices; }
    const qkVector<uint32_t>& GetFillIndices() const { return m_FillIndices; }
    const qkVector<P2f>& GetBorderVertices() const { return m_BorderVertices; }
    const qkVector<uint32_t>& GetBorderIndices() const { return m_BorderIndices; }
    uint32_t GetFillVertexCount() const { return m_FillVertexCount; }
    uint32_t GetBorderVertexCount() const { return m_BorderVertexCount; }
    const qgVBCtrl::Ref& GetFillBuffer() const { return m_FillBuffer; }
    const boost::shared_ptr<qgIBDx>& GetFillIndexBuffer() const { return m_FillIndexBuffer; }
    const boost::shared_ptr<qgIBDx>& GetBorderIndexBuffer() const { return m_BorderIndexBuffer; }
    shdFXTerritoryQuad* GetEffect() const { return m_Effect; }

private:
    void BuildQuadBorder(const simTerritoryModule& module, const simTerritoryCell* cell);
    // One list into its buffers; the count of the upload.
    uint32_t UploadVertices(const qkVector<P2f>& list, qgVBCtrl::Ref& buffer, uint32_t previous);
    uint32_t UploadIndices(const qkVector<uint32_t>& list, uint32_t vertices, boost::shared_ptr<qgIBDx>& buffer,
                           uint32_t previous);
    void DrawPart(const simTerritoryModule& module, Part part);

    shdFXTerritoryQuad* m_Effect = nullptr;
    qgVBDeclaration m_Declaration;
    qgVBCtrl::Ref m_FillBuffer;
    boost::shared_ptr<qgIBDx> m_FillIndexBuffer;
    qgVBCtrl::Ref m_BorderBuffer;
    boost::shared_ptr<qgIBDx> m_BorderIndexBuffer;
    uint32_t m_FillVertexCount = 0;
    uint32_t m_FillIndexCount = 0;
    uint32_t m_BorderVertexCount = 0;
    uint32_t m_BorderIndexCount = 0;
    qkVector<CellRecord> m_Records;
    qkVector<P2f> m_FillVertices;
    qkVector<uint32_t> m_FillIndices;
    qkVector<P2f> m_BorderVertices;
    qkVector<uint32_t> m_BorderIndices;
};
