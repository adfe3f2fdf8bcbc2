// srdRoadBridge: the bridge a road segment carries: its record, parts, chunks, costs, outline and save form.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkStreamIO;
class sgNode;
class srdMeshSegment;
class srdRoadBridgePattern;
struct srdRoadSubPiece;

// The bounds a chunk node enters the sector quad tree with.
struct srdRoadBridgeChunk
{
    sgNode* m_pNode = nullptr;
    P3f m_Centre;
    float m_fRadius = 0.0f;
    P3f m_BoxMin;
    P3f m_BoxMax;
};

// Owned by its segment. Remembers the prototype that built it, where its deck starts and ends, the layout's
// part kinds and pier footprints (distances along the deck); owns the chunk nodes (at most 10000 units of
// deck each) under which the parts' graphics hang; answers the segment's outline queries with one
// quadrilateral per pier entry; and saves itself inside the segment's record.
class srdRoadBridge
{
public:
    static constexpr uint32_t VERSION = 0;

    explicit srdRoadBridge(srdMeshSegment* segment) : m_pSegment(segment) {}
    ~srdRoadBridge();
    srdRoadBridge(const srdRoadBridge&) = delete;
    srdRoadBridge& operator=(const srdRoadBridge&) = delete;

    // Stores the prototype, the deck ends and the two lists, then builds the chunks and the parts.
    void Create(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                const qkVector<P2f>& piers);
    // The prototype's bridge pattern, or null.
    const srdRoadBridgePattern* GetPattern() const;

    // The pattern's factor × the bridge segment's length / road scale (factors 1 and 2 without a pattern).
    float GetUpkeepCost(float length) const;
    float GetDestructionCost(float length) const;

    int32_t GetQuadCount() const { return static_cast<int32_t>(m_Piers.size()); }
    P2f GetQuadCorner(int32_t quad, int32_t corner) const;
    void GetEdge(int32_t k, P2f out[2], bool reversed) const;
    void GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const;
    bool IntersectLine(const P2f& p0, int32_t& edge, bool& side, const P2f& p1, P2f& crossing,
                       const P2f& direction) const;

    // The save form. Reading builds the chunks and the parts; a name that finds no prototype leaves the
    // bridge without one and without graphics. False for a cut or damaged block.
    bool Serialize(qkStreamIO& stream);

    proPrototype* GetPrototype() const { return m_pPrototype; }
    const P3f& GetStart() const { return m_Start; }
    const P3f& GetEnd() const { return m_End; }
    float GetLength() const { return m_fLength; }
    const qkVector<int32_t>& GetParts() const { return m_Parts; }
    const qkVector<P2f>& GetPiers() const { return m_Piers; }
    const qkVector<srdRoadBridgeChunk>& GetChunks() const { return m_Chunks; }

private:
    // The deck point at distance a along it and offset o to the left.
    P2f DeckPoint(float a, float offset) const;
    P2f Direction() const;
    void BuildChunks();
    void BuildParts();
    void DestroyChunks();

    srdMeshSegment* m_pSegment;
    proPrototype* m_pPrototype = nullptr;
    P3f m_Start;
    P3f m_End;
    float m_fLength = 0.0f;
    qkVector<srdRoadBridgeChunk> m_Chunks;
    qkVector<int32_t> m_Parts;
    qkVector<P2f> m_Piers;
};
