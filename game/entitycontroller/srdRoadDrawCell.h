// srdRoadDrawCell: one square cell of the road renderer's grid and the roads filed in it.
#pragma once

#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class srdMeshSegment;
class srdRoadMeshPoint;

// The segments whose chord midpoint lies in the cell (built into it), the road points in it (their crossroads
// built into it), and the segments of other cells whose footprint reaches it (for visibility only). Each list
// holds an object at most once; the cell owns none of them. A cell is dirty while its geometry waits to be
// rebuilt.
class srdRoadDrawCell
{
public:
    static constexpr uint32_t VERSION = 2;

    // Appends unless present; dirty in both cases.
    void AddPrimarySegment(srdMeshSegment* segment);
    // Appends unless present; dirty is not touched.
    void AddOverlapSegment(srdMeshSegment* segment);
    // Appends unless present; dirty.
    void AddPoint(srdRoadMeshPoint* point);
    // Removes from the primary list (order kept), dirty; false when the segment was not there.
    bool RemovePrimarySegment(const srdMeshSegment* segment);
    bool RemoveOverlapSegment(const srdMeshSegment* segment);
    bool RemovePoint(const srdRoadMeshPoint* point);

    // The saved lists as identifiers (cLinkTable); reading leaves the identifiers in the lists until Link.
    // The point list of a situation of data version 30 or below is dropped. False for a cut or damaged block.
    bool Serialize(qkStreamIO& stream, uint32_t dataVersion);
    // Replaces each saved identifier by its live object; identifiers that find none are dropped.
    void Link();

    uint8_t m_bDirty = 1;
    uint8_t m_bVisible = 1;
    uint8_t m_bNeeded = 0;
    qkVector<srdMeshSegment*> m_PrimarySegments;
    qkVector<srdRoadMeshPoint*> m_Points;
    qkVector<srdMeshSegment*> m_OverlapSegments;
};
