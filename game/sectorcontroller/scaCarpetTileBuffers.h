// scaCarpetTileBuffers: the vertex and index buffers of one carpet tile in one drawer cell.
#pragma once

#include "qkBoost.h"

#include <cstdint>

class qgIBDx;
class qgVBDeclaration;
class qgVBDx;
struct scaCarpetVertex;

// The geometry of every carpet of a cell that uses one tile: a position stream (24-byte vertices), a value
// stream (4 bytes a vertex) and the indices. The buffers grow only when the geometry reaches their capacity,
// then with a slack of 100 vertices and 200 indices. A tile of more than 65,535 vertices takes 32-bit
// indices, which 16-bit ones could not address.
class scaCarpetTileBuffers
{
public:
    static constexpr uint32_t VERTEX_SLACK = 100;
    static constexpr uint32_t INDEX_SLACK = 200;
    static constexpr uint32_t MAX_16BIT_VERTICES = 65535;

    scaCarpetTileBuffers() = default;
    ~scaCarpetTileBuffers();
    scaCarpetTileBuffers(const scaCarpetTileBuffers&) = delete;
    scaCarpetTileBuffers& operator=(const scaCarpetTileBuffers&) = delete;

    // Fills the buffers with the counts set beforehand, creating them in the two declarations' layouts when
    // missing or too small; false when a buffer cannot be made or locked (the counts are then cleared).
    bool UploadTile(const scaCarpetVertex* vertices, const uint32_t* values, const uint32_t* indices,
                    const qgVBDeclaration& positionLayout, const qgVBDeclaration& valueLayout);
    // Locks the value stream with discard and copies one value a vertex.
    bool UploadValues(const uint32_t* values);
    // Releases the buffers; counts and capacities become 0.
    void ReleaseTile();
    // Clears the counts of the current geometry (the buffers stay).
    void ClearCounts() { m_IndexCount = m_VertexCount = 0; }

    const boost::shared_ptr<qgVBDx>& GetPositions() const { return m_Positions; }
    const boost::shared_ptr<qgVBDx>& GetValues() const { return m_Values; }
    const boost::shared_ptr<qgIBDx>& GetIndices() const { return m_Indices; }
    bool Has32BitIndices() const;

    boost::shared_ptr<qgVBDx> m_Positions;
    boost::shared_ptr<qgVBDx> m_Values;
    boost::shared_ptr<qgIBDx> m_Indices;
    uint32_t m_Reserved = 0;
    uint32_t m_IndexCount = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_IndexCapacity = 0;
    uint32_t m_VertexCapacity = 0;
};
