// uniSelectionSquare: the translucent band on the ground around the selected entity or road segment.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkSharedRef.h"
#include "qkVector.h"
#include "shdStateSet.h"

#include <cstdint>

class entBase;
class qgVBDx;
class srdMeshSegment;

extern template class qkSharedSlot<qgVBDx>;

// A triangle strip of 600 vertices at most, two a point of the selected object's outline (the outline offset by
// 50 units, then the outline itself) and the first pair again to close it, drawn 30 units up in the owner's
// colour at alpha 200. It is rebuilt only when the selection changes, into a buffer locked with the discard
// flag. An outline of more than 299 points draws its first 299 and closes, so that nothing is written past the
// buffer. Owned by the selection module.
class uniSelectionSquare
{
public:
    static constexpr uint32_t MAX_VERTICES = 600;
    static constexpr uint32_t MAX_POINTS = MAX_VERTICES / 2 - 1;

    uniSelectionSquare() = default;
    ~uniSelectionSquare();
    uniSelectionSquare(const uniSelectionSquare&) = delete;
    uniSelectionSquare& operator=(const uniSelectionSquare&) = delete;

    // The material and the buffer (the selection module's ignite).
    void Init();
    void SetSelectedEntity(entBase* entity);
    void SetSelectedRoad(srdMeshSegment* segment);
    void Render();

    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetTextureFactor() const { return m_TextureFactor; }
    const qkVector<P2f>& GetFootprint() const { return m_Footprint; }
    const qkVector<P2f>& GetOffsetFootprint() const { return m_OffsetFootprint; }
    const shdStateSet& GetMaterial() const { return m_Material; }
    const qgVBDx* GetBuffer() const;
    // The vertices written last, in buffer order.
    const qkVector<P3f>& GetVertices() const { return m_Recorded; }

private:
    void Release();
    // Writes the vertices: with per-point heights (a road), or one height (0: each vertex on the terrain).
    void BuildVertices(float height, bool perPoint);

    shdStateSet m_Material;
    uint32_t m_TextureFactor = 0xC8FFFFFFu;
    qkSharedSlot<qgVBDx> m_Buffer;
    uint32_t m_VertexCount = 0;
    qkVector<P2f> m_Footprint;
    qkVector<P2f> m_OffsetFootprint;
    qkVector<float> m_Heights;
    qkVector<P3f> m_Recorded;
};
