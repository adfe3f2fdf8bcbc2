// simTerritorySegment: a border segment of the territory puzzle and the districts on its two sides.
#pragma once

#include <cstdint>

class simTerritoryCell;
class simTerritoryNode;

// Joins node A to node B; side 0 is the district on the left of A to B, side 1 the one on its right. A side
// is null while unassigned and Outside() beyond the map edge.
class simTerritorySegment
{
public:
    // The marker of a side beyond the map edge (saved as all 32 bits set).
    static simTerritoryCell* Outside() { return reinterpret_cast<simTerritoryCell*>(~uintptr_t(0)); }
    static bool IsValidSide(const simTerritoryCell* cell) { return cell != nullptr && cell != Outside(); }

    simTerritoryNode* GetOther(const simTerritoryNode* node) const { return node == m_NodeA ? m_NodeB : m_NodeA; }

    simTerritoryNode* m_NodeA = nullptr;
    simTerritoryNode* m_NodeB = nullptr;
    simTerritoryCell* m_Side[2] = {nullptr, nullptr};
    // Creation order within the module: segments leaving a node under the same angle keep this order, so that
    // every machine walks the same faces.
    uint32_t m_Serial = 0;

    // Saved identifiers, kept from the reading of a situation until its link step.
    uint32_t m_LoadNodeA = 0;
    uint32_t m_LoadNodeB = 0;
    uint32_t m_LoadSide[2] = {0, 0};
};
