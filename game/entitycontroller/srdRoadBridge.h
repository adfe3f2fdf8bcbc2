// srdRoadBridge: the bridge a road segment carries, so far its record, its costs and its outline queries.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class srdMeshSegment;
struct srdRoadSubPiece;

// Owned by its segment. Remembers the prototype that built it, where its deck starts and ends, the layout's
// part kinds and pier footprints (distances along the deck), and answers the segment's outline queries with
// one quadrilateral per pier entry. The parts' graphics and the bridge's saving come with the bridge builder.
class srdRoadBridge
{
public:
    explicit srdRoadBridge(srdMeshSegment* segment) : m_pSegment(segment) {}

    // Stores the prototype, the deck ends and the two lists.
    void Create(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                const qkVector<P2f>& piers);

    // The pattern's factor × the bridge segment's length / road scale.
    float GetUpkeepCost(float length) const;
    float GetDestructionCost(float length) const;
    // The pattern's cost factors; the pattern's defaults until the bridge pattern gives its own.
    void SetCostFactors(float upkeep, float destruction);

    int32_t GetQuadCount() const { return static_cast<int32_t>(m_Piers.size()); }
    P2f GetQuadCorner(int32_t quad, int32_t corner) const;
    void GetEdge(int32_t k, P2f out[2], bool reversed) const;
    void GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const;
    bool IntersectLine(const P2f& p0, int32_t& edge, bool& side, const P2f& p1, P2f& crossing,
                       const P2f& direction) const;

    proPrototype* GetPrototype() const { return m_pPrototype; }
    const P3f& GetStart() const { return m_Start; }
    const P3f& GetEnd() const { return m_End; }
    float GetLength() const { return m_fLength; }
    const qkVector<int32_t>& GetParts() const { return m_Parts; }
    const qkVector<P2f>& GetPiers() const { return m_Piers; }

private:
    // The deck point at distance a along it and offset o to the left.
    P2f DeckPoint(float a, float offset) const;

    srdMeshSegment* m_pSegment;
    proPrototype* m_pPrototype = nullptr;
    P3f m_Start;
    P3f m_End;
    float m_fLength = 0.0f;
    qkVector<int32_t> m_Parts;
    qkVector<P2f> m_Piers;
    float m_fUpkeepFactor = 1.0f;
    float m_fDestructionFactor = 2.0f;
};
