// simTerritoryCell: a district of the map, one face of the territory puzzle.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmGeometry2D.h"

#include <cstdint>

class simTerritory;
class simTerritorySegment;

// A face of the puzzle: the segments met on the counter-clockwise walk that made it, the polygon of the
// nodes met (first point repeated at the end), its price and its owner.
class simTerritoryCell
{
public:
    // Leaves the current owner's list when the owner changes; the caller adds the district to the new one.
    void SetOwner(simTerritory* owner);
    // The price from the area and the given cost per square metre, an integer value.
    void ResetCost(float costPerSquareMetre);
    // One of the segments has the other district on a side.
    bool IsAdjacentTo(const simTerritoryCell* other) const;
    bool IsPlayerOwned() const;
    // The even-odd test against the polygon, after the inclusive bounds test.
    bool ContainsPoint(float x, float y) const;
    // The average of the polygon points, closing point included, on the ground.
    P3f GetCentre() const;
    // The perimeter-weighted centre, corrected towards the inside of concave districts when asked.
    P2f GetLabelPosition(bool withCorrection) const;
    // Whether the district can leave the territory without cutting it: the neighbours that the territory
    // owns form at most one run and the others exactly one along the boundary.
    bool CanLeaveTerritory(const simTerritory* territory) const;
    // Area (shoelace, times 0.0001) and bounds from the polygon.
    void UpdateGeometry();
    bool HasSegment(const simTerritorySegment* segment) const;

    qkVector<simTerritorySegment*> m_Segments;
    qkVector<P2f> m_Polygon;
    float m_Area = 0.0f;
    qmRect2f m_Bounds;
    qkString m_Identifier;
    qkString m_Name;
    float m_Cost = 0.0f;
    uint8_t m_Orphan = 0;
    uint8_t m_Blocked = 0;
    // The player's first district, which it took for nothing: resold, it brings nothing back.
    uint8_t m_TakenFree = 0;
    simTerritory* m_Owner = nullptr;
    int32_t m_Occupied = 0;
    uint32_t m_RequiredLevel = 0;

    // Saved identifiers, kept from the reading of a situation until its link step.
    uint32_t m_LoadOwner = 0;
    qkVector<uint32_t> m_LoadSegments;
};
