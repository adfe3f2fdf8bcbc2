// simFireGrid: a uniform grid over the entities the fires look at, for the neighbours within the spread radius.
#pragma once

#include "qkVector.h"

#include <cstdint>

struct simFireEntity;

// Cells as wide as the spread radius over the entities' ground positions, so that an entity's neighbours lie in
// the 3 × 3 cells around it. A query gives exactly the neighbours of the plain scan over the whole list (the other
// entities whose squared 3-D distance is below the radius squared), in the same order (rising list index): an entity
// whose position is not finite is nobody's neighbour in either. A radius that would make too many cells leaves the
// grid unbuilt, and the query then scans the list.
class simFireGrid
{
public:
    static constexpr uint32_t MAX_CELLS = 1u << 22;

    void Build(const qkVector<simFireEntity>& entities, float radius);
    void FindNeighbours(const qkVector<simFireEntity>& entities, uint32_t index, float radiusSquared,
                        qkVector<uint32_t>& out) const;
    bool IsBuilt() const { return m_Columns > 0; }

private:
    float m_MinX = 0.0f;
    float m_MinY = 0.0f;
    float m_Cell = 0.0f;
    uint32_t m_Columns = 0;
    uint32_t m_Rows = 0;
    // The entities of each cell, in list order: the cell's range in m_Entries.
    qkVector<uint32_t> m_Starts;
    qkVector<uint32_t> m_Entries;
};
