// srdCrossroadsMesh: the crossroads record of a road point, the geometry of the paved area where its segments
// meet.
#pragma once

#include "P2f.h"
#include "qkVector.h"

#include <cstdint>

class srdMeshSegment;
class srdRoadMeshPoint;
struct srdRoadMeshCursor;

enum : int32_t
{
    srdKERB_POINTS = 7,
    srdKERB_PIECES = 6,
};

// The corner of two neighbouring segments X (segment i) and O (segment i + 1).
struct srdCrossroadsCorner
{
    P2f m_E0;                 // O's kerb-line point
    P2f m_E1;                 // O's outer edge point
    P2f m_C;                  // the outer corner
    P2f m_E3;                 // X's outer edge point
    P2f m_E4;                 // X's kerb-line point
    P2f m_Ko[srdKERB_POINTS]; // kerb curve, Ko[0] next to X
    P2f m_Ki[srdKERB_POINTS]; // pavement-edge curve
    float m_Lk[srdKERB_PIECES] = {0, 0, 0, 0, 0, 0};
    uint8_t m_bConvex = 0;         // A
    uint8_t m_bPavementCorner = 0; // B
    uint8_t m_bJoinedEdges = 0;    // J
    uint8_t m_bLevelJoin = 0;      // D
};

// The medians' curves of a two-segment junction of boulevards.
struct srdCrossroadsSpecial
{
    P2f m_Points[2][2 + srdKERB_POINTS];
    float m_Lengths[2][srdKERB_PIECES] = {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
};

// The marker of a square four-way crossing.
struct srdSquareCrossing
{
    int32_t m_nZero = 0;
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

// Owned by its point. The passes run in the road renderer's sweeps for a point whose rebuild flag is set:
// ComputeCorners, then (after the segments rebuilt their corners) ComputeKerbs and LowerTerrain. No result is
// NaN or infinite: a bisector or corner denominator below 1e-6, as two roads at almost one angle give, takes
// the factor 1.
class srdCrossroadsMesh
{
public:
    explicit srdCrossroadsMesh(srdRoadMeshPoint* owner) : m_pOwner(owner) {}
    ~srdCrossroadsMesh();
    srdCrossroadsMesh(const srdCrossroadsMesh&) = delete;
    srdCrossroadsMesh& operator=(const srdCrossroadsMesh&) = delete;

    void ComputeCorners();
    void ComputeKerbs();
    // The square-crossing marker of a four-way crossing of two matching road kinds at right angles (the last
    // step of ComputeKerbs; a loaded situation of an older data version runs it alone).
    void RebuildSquareCrossings();
    // Lowers the height field under the crossroads to 10 below its lowest road height; never raises, and tells
    // the terrain the changed rectangle once.
    void LowerTerrain();
    // Adds the layer's vertex and index counts of the crossroads to the running counts.
    void CountVertices(int32_t layer, int32_t& indices, int32_t& vertices) const;

    // Writes the layer's geometry, exactly what CountVertices announces: layer 0 the skirts, the surface and
    // the corner fills, layer 1 the pavements and the medians, layer 2 the square-crossing marks.
    void BuildVertices(int32_t layer, srdRoadMeshCursor& cursor) const;
    void BuildSkirts(srdRoadMeshCursor& cursor) const;
    void BuildSurface(srdRoadMeshCursor& cursor) const;
    void BuildCornerFills(srdRoadMeshCursor& cursor) const;
    void BuildPavements(srdRoadMeshCursor& cursor) const;
    void BuildMedians(srdRoadMeshCursor& cursor) const;
    void BuildCrossingMarks(srdRoadMeshCursor& cursor) const;
    // The pavement band of corner record i: 1 when the crossroads is all open road, else by the dominant
    // cultures of its two segments (0 when neither has one).
    int32_t GetPavementBand(int32_t i) const;

    // The outer corner C of the record whose X is the segment (flag clear) or whose O is it (flag set); record
    // 0's C when none matches; false while the records do not match the point's segments.
    bool GetCornerRecord(const srdMeshSegment* segment, bool asO, P2f& out) const;
    // The record points of the segment without the heights; false as above.
    bool GetCornerPoints(const srdMeshSegment* segment, P2f out[4]) const;
    // The record points of the segment: (C, Ko[3]) of the record whose O it is, then (Ko[3], C) of the record
    // whose X it is, and for each side the mean trim height of the record's two segments; false as above.
    bool GetCornerPointsAndHeight(const srdMeshSegment* segment, P2f out[4], float heights[2]) const;

    // How far the kerb curves next to the segment reach along it (towards the point) while they stay within
    // the lateral limit of its centre line: the smaller of the two sides; 0 without corner records.
    float GetKerbClearance(const srdMeshSegment* segment, float limit) const;

    srdRoadMeshPoint* m_pOwner;
    int32_t m_nComplete = 1;
    qkVector<P2f> m_InnerCorners;
    qkVector<srdCrossroadsCorner> m_Corners;
    srdCrossroadsSpecial* m_pSpecial = nullptr;
    int32_t m_nCount = 0;
    qkVector<srdSquareCrossing> m_SquareCrossings;

private:
    bool IsSized() const;
};
