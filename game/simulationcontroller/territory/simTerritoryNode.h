// simTerritoryNode: a node of the territory puzzle, with its segments sorted by angle.
#pragma once

#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class simTerritorySegment;

// An end of one or more border segments. Its segments are kept in ascending order of the angle under which
// each leaves the node, so that a face walk can take the neighbour of the segment it arrives on.
class simTerritoryNode
{
public:
    // The angle in [0, 2 pi) from the node towards the point.
    float AngleTo(float x, float y) const;
    // Index of the segment in the node's list, or -1.
    int32_t IndexOf(const simTerritorySegment* segment) const;

    P3f m_Position;
    qkVector<simTerritorySegment*> m_Segments;
    qkVector<float> m_Angles;

    // Saved segment identifiers, kept from the reading of a situation until its link step.
    qkVector<uint32_t> m_LoadSegments;
};
