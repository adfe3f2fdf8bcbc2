// entFootprintRect: the oriented ground rectangle of a footprint, its geometric tests and its terrain operations.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"

#include <cstdint>

class srdMeshSegment;
class tcHeightField;
class tcTerrainInfoMap;

// The place an object takes on the ground: an origin corner, two unit axes and the lengths along them. A point
// lies inside when 0 <= (p - origin).u <= width and 0 <= (p - origin).v <= depth. Placement, selection, the
// helicopters and the roads test overlaps with it; the terrain operations work cell by cell under it. A plain
// value without virtual operations.
class entFootprintRect
{
public:
    // The terrain the operations read and write: the height field, its soil grid (may be null: every soil
    // passes) and the water level in raw height steps. Current() is the terrain controller's; without one
    // the field is null and every operation changes nothing.
    struct Terrain
    {
        tcHeightField* m_Field = nullptr;
        const tcTerrainInfoMap* m_Info = nullptr;
        uint16_t m_WaterLevel = 0;
        // Whether the region updates (terrain controller, forests) run after a change.
        bool m_NotifyRegions = true;

        static Terrain Current();
    };
    // The covered cells, corners inclusive; empty when min > max in either direction.
    struct CellRange
    {
        int32_t m_MinX = 0;
        int32_t m_MinY = 0;
        int32_t m_MaxX = -1;
        int32_t m_MaxY = -1;
        bool IsEmpty() const { return m_MinX > m_MaxX || m_MinY > m_MaxY; }
    };

    // Construction; each sets all six fields.
    void InitAxisAligned(const P2f& centre, float width, float depth);
    void InitGrown(const entFootprintRect& other, float marginU, float marginV);
    // A local box (min x, y, z, max x, y, z) placed by a world matrix (16 floats, row vectors), taken as centred
    // on its local origin.
    void InitFromBox(const float box[6], const float matrix[16], float margin);
    void InitFromSegment(const P2f& a, const P2f& b, float marginAlong, float halfWidth);
    void InitFromQuad(const P3f quad[4], float margin);

    // Queries.
    void GetCorners(P2f out[4]) const;
    void GetCornersGrown(float margin, P2f out[4]) const;
    void GetCornerVector(qkVector<P2f>& out) const;
    P2f GetCentre() const;
    void GetBounds(float& minX, float& minY, float& maxX, float& maxY, float margin) const;
    // Sets the x and y parts of a six-float box (min x, y, z, max x, y, z); z stays.
    void GetBoundsInBox(float box[6], float margin) const;
    bool ContainsPoint(const P2f& p) const;
    // Separating axes against an axis-aligned rectangle; touching counts as overlap.
    bool OverlapsBox(const float box[6]) const;
    bool OverlapsCornerBox(const P2f& a, const P2f& b) const;
    // True only when the rectangles interpenetrate by more than 0.01 on all four axes (touching is no overlap).
    bool OverlapsRect(const entFootprintRect& other) const;
    // The outline, each corner on the terrain raised by lift, as a closed line strip in the colour.
    void DebugDraw(uint32_t colour, float lift) const;

    // Terrain operations (see the source for each rule).
    CellRange GetCellRange(const tcHeightField& field, float margin) const;
    void MarkCells(const Terrain& terrain, uint8_t value, float margin) const;
    void CarveAlongRoad(const Terrain& terrain, const srdMeshSegment& segment, float lift) const;
    void Flatten(const Terrain& terrain, float margin, float smoothing, float height) const;
    void LowerUnderPolygon(const Terrain& terrain, const P2f* points, uint32_t count, float margin, float level) const;
    void LowerUnder(const Terrain& terrain, float margin, float level) const;
    float EarthworkCost(const Terrain& terrain, float level, float factor) const;
    bool IsAboveWater(const Terrain& terrain, float margin) const;
    // outAverage and outFlag may be null; minCells -1 asks for no least count.
    bool CheckSoil(const Terrain& terrain, const qkVector<uint32_t>& invalidSoils, float margin, int32_t minCells,
                   int32_t strict, float* outAverage, int32_t* outFlag) const;
    bool CheckSlope(const Terrain& terrain, float maxAngle, float margin) const;

    P2f m_Origin;
    P2f m_U{1.0f, 0.0f};
    P2f m_V{0.0f, 1.0f};
    float m_Width = 0.0f;
    float m_Depth = 0.0f;

private:
    // Whether a cell's world corner lies in the rectangle grown by the margin.
    bool CellIn(const tcHeightField& field, int32_t i, int32_t j, float margin) const;
    static void NotifyRegions(const Terrain& terrain, const CellRange& range);
};

// The angular wedge record of placement: two words and two directions with a value each, the direction of the
// smaller angle atan2(y, x) first.
struct entWedge
{
    uint32_t m_Word1 = 0;
    uint32_t m_Word2 = 0;
    P2f m_Direction1;
    P2f m_Direction2;
    float m_Value1 = 0.0f;
    float m_Value2 = 0.0f;

    // Directions of non-zero length become unit vectors; on equal angles d1 stays first.
    void InitWedge(uint32_t word1, uint32_t word2, const P2f& d1, const P2f& d2, float value1, float value2);
};
