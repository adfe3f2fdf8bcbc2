// smoMobilierSet: the street furniture of one road segment: its items and the chunk nodes they hang under.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class secGraphicVH;
class smoMobilier;
class srdMeshSegment;

// The furniture of one segment. A row of chunk nodes of the sector scene graph splits a long segment into pieces
// of at most 10000 units, so that the sector quad tree culls its furniture piece by piece; each chunk holds a
// fade group of the street furniture (fade category 8) and, on boulevards, one of the avenue trees (category 4).
// The set owns its items and chunks. The segment raises the changed flag when an entity is linked to or unlinked
// from it; the furniture manager reads and clears it.
class smoMobilierSet
{
public:
    // The longest piece of segment one chunk covers.
    static constexpr float CHUNK_LENGTH = 10000.0f;
    // The fade categories of the two groups of a chunk.
    static constexpr uint32_t FADE_FURNITURE = 8;
    static constexpr uint32_t FADE_TREES = 4;

    smoMobilierSet() = default;
    // Frees the two vectors; the manager clears a set before destroying it.
    ~smoMobilierSet();
    smoMobilierSet(const smoMobilierSet&) = delete;
    smoMobilierSet& operator=(const smoMobilierSet&) = delete;

    // Stores the segment and makes its chunks: 1 + trunc(L × 0.0001) of them along the chord (a segment of
    // exactly 10000 units has one), each a sector graphic with a bounding sphere over its piece, the sector
    // graph's street-furniture visibility test and its fade groups, put into the sector quad tree.
    void InitForSegment(srdMeshSegment* segment);
    // Appends the item once and hangs its graphic under the chunk its position projects into (clamped to the
    // first and last chunk): under the tree group when tree is set and the chunk has one, else under the
    // furniture group. An item without graphic has no position and is not added (the caller keeps it).
    bool Add(smoMobilier* item, bool tree);
    // Whether an item of the side stands too close to the position for a piece of the depth along the direction.
    bool Collides(const P3f& position, float depth, const P3f& direction, int32_t side) const;
    // Releases and frees every item, then every chunk node; the set stays attached to its segment.
    void Clear();
    // Releases, frees and removes the items of the kind; the others keep their order.
    void RemoveKind(int32_t kind);

    void MarkChanged() { m_bChanged = 1; }
    bool IsChanged() const { return m_bChanged != 0; }
    void ClearChanged() { m_bChanged = 0; }

    srdMeshSegment* GetSegment() const { return m_pSegment; }
    const qkVector<smoMobilier*>& GetItems() const { return m_Items; }
    const qkVector<secGraphicVH*>& GetChunks() const { return m_Chunks; }

private:
    qkVector<secGraphicVH*> m_Chunks;
    qkVector<smoMobilier*> m_Items;
    srdMeshSegment* m_pSegment = nullptr;
    uint8_t m_bChanged = 0;
};
