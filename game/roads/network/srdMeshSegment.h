// srdMeshSegment: a road segment, the straight edge of the road graph between two road points, with its plan
// geometry and its height profile.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "qkVector.h"
#include "simTrafficRoad.h"
#include "srdProfilePoint.h"

#include <cstdint>

class entBase;
class entOrientedRect;
class proPrototype;
class qkStreamIO;
class simTrafficRoadSegment;
class smoMobilierSet;
class srdRoadBridge;
class srdRoadDecalList;
class srdRoadMeshPoint;
struct srdRoadSubPiece;
struct srdRoadOverlayVertex;
struct srdRoadVertex;

// A frontage span of the segment's surface.
struct srdRoadSpan
{
    int32_t kind = 0; // 0 frontage, 1 open road
    float from = 0.0f;
    float to = 0.0f;
};

// A piece of a span as the mesh builders lay it: a distance range and, per end (0 at p0, 1 at p1), the edge
// code (4 level, 5 lowered by the edge drop), the band code (0 pavement, 1 verge) and the detail code (2 plain,
// 3 lateral gradient).
struct srdRoadMeshPiece
{
    float p0 = 0.0f;
    float p1 = 0.0f;
    int32_t edge[2] = {4, 4};
    int32_t band[2] = {0, 0};
    int32_t detail[2] = {2, 2};
};

// Where a mesh builder writes: the vertex and index cursors, which advance, and the running vertex count of
// the batch that the 16-bit indices are relative to.
struct srdRoadMeshCursor
{
    srdRoadVertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    int32_t base = 0;
    // With wide indices set the indices are written there, in 32 bits, and indices is left as it is.
    uint32_t* wideIndices = nullptr;
    // The indices written so far.
    int32_t written = 0;

    void PutIndex(int32_t index)
    {
        if (wideIndices != nullptr)
            *wideIndices++ = static_cast<uint32_t>(index);
        else
            *indices++ = static_cast<uint16_t>(index);
        ++written;
    }
};

// A point decal of the segment's decal layer.
struct srdRoadPointMark
{
    int32_t kind = 0;
    float along = 0.0f;
    float lateral = 0.0f;
};

// One straight road between two road points: its type, trims at the crossroads, corner points and outline,
// its height profile along the chord, the entities that reach the network by it, and the data the traffic,
// the mesh and the renderer keep on it. Positions along it are start + d × the unit chord direction, d the
// plan distance from the start. Owned by the road manager. Geometry is computed in 32-bit floats in one fixed
// order of operations, so that every machine of a network game builds the same roads; no result is NaN or
// infinite, even for a segment without length. The traffic sees it through its view of a road segment.
class srdMeshSegment : public simTrafficRoad
{
public:
    srdMeshSegment();
    ~srdMeshSegment() override;
    srdMeshSegment(const srdMeshSegment&) = delete;
    srdMeshSegment& operator=(const srdMeshSegment&) = delete;

    // Plan geometry.
    void SetPoints(srdRoadMeshPoint* start, srdRoadMeshPoint* end);
    void SetPoint(int32_t index, srdRoadMeshPoint* point);
    void UpdateGeometry();
    void UpdateBounds();
    void MarkDirty();
    srdRoadMeshPoint* GetOtherPoint(const srdRoadMeshPoint* point) const;
    float GetDirectionAt(const srdRoadMeshPoint* point) const;
    float GetTrimHeight(const srdRoadMeshPoint* point) const;
    float GetTrimDepth(const srdRoadMeshPoint* point) const;
    void ResetTrim(const srdRoadMeshPoint* point);
    void ExtendTrim(const srdRoadMeshPoint* point, const P2f& position, float margin);
    // Both trims at their mean when they would cross, then the eight corner points.
    void UpdateCorners();
    P2f GetCorner(const srdRoadMeshPoint* point, int32_t side, int32_t kind) const;
    P2f GetMedianPoint(const srdRoadMeshPoint* point, int32_t side) const;
    P2f GetJointCorner(int32_t k) const;
    void GetEdge(int32_t k, P2f out[2], bool reversed) const;
    void GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const;
    void GetSurfaceOutline(P2f out[4], int32_t& count) const;
    void GetOutline3D(P3f out[10], int32_t& count) const;
    void GetOutlinePolygon(P2f out[10], int32_t& count) const;
    bool IntersectEdges(const P2f& origin, int32_t& edge, bool& side, const P2f& a, const P2f& b, const P2f& direction,
                        bool bridge) const;
    // The unit chord direction start → end ((1, 0) turned by the heading for a segment without length).
    P2f GetChordDirection() const;
    // The plan distance of a position's projection on the chord.
    float Project(const P2f& position) const;
    // The kind of the first span (start point) or the last (end point); without spans the neighbouring
    // segment at the other end answers.
    int32_t GetSpanKindAt(const srdRoadMeshPoint* point, int32_t side, int32_t depth) const;

    // Costs.
    float GetUpkeepCost() const;
    float GetDestructionCost() const;
    float GetPosingCost(int32_t type) const;
    // What rebuilding the segment as that type costs the player: its posing cost to the nearest whole amount.
    float GetConversionPrice(int32_t type) const;

    // Linked entities.
    void LinkEntity(entBase* entity);
    void UnlinkEntity(entBase* entity);
    void ClearEntities();
    // The whole network goes: each listed entity forgets its road without looking for another, and the list empties.
    void ReleaseEntities();
    void CompactEntities();
    const qkVector<entBase*>* GetEntities() const { return m_pEntities; }

    // Draw cells.
    void AddDrawCell(int32_t index);
    void ClearDrawCells() { m_DrawCells.clear(); }

    // After loading: the saved start, end and decal-owner serial numbers become the loaded objects; data of
    // older versions is brought up to date.
    void Link(uint32_t dataVersion);

    // Height profile.
    void SampleProfile();
    float GetHeightAt(float distance, bool extrapolate, P3f* normal = nullptr) const;
    float GetPointAtProjection(const P2f& position, bool extrapolate, P3f* normal = nullptr) const;
    float GetFlatHeight(float distance, float landing) const;
    void UpdateTrimHeights();
    void ListBreaks(float from, float to, qkVector<float>& out) const;
    int32_t GetProfileCount() const { return static_cast<int32_t>(m_Profile.size()); }
    bool GetProfilePoint(srdProfilePoint& out, int32_t index, const srdRoadMeshPoint* from) const;
    void CutProfile(const srdRoadMeshPoint* kept, const srdRoadMeshPoint* newPoint);
    void CopyProfileFrom(const srdRoadMeshPoint* common, const srdMeshSegment& other);
    void AbsorbProfile(const srdRoadMeshPoint* common, const srdMeshSegment& other);
    void GetProfileOverlap(qkVector<srdProfilePoint>& out, P3f& a, P3f& b) const;
    // Makes the segment a bridge segment: the profile becomes the two deck ends, and the bridge object is made.
    void BuildBridge(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                     const qkVector<P2f>& piers);

    // Traffic, transport lines and colours. Line kinds: 0 taxi, 1 bus, 2 metro. While the road manager
    // recolours, marks go to the evaluation set and a mark reads set when either set holds it.
    bool HasBusLine() const { return HasLine(1); }
    bool HasTaxiLine() const { return HasLine(0); }
    bool HasMetroLine() const { return HasLine(2); }
    void SetBusLine(uint8_t value) { SetLine(1, value); }
    void SetTaxiLine(uint8_t value) { SetLine(0, value); }
    void SetMetroLine(uint8_t value) { SetLine(2, value); }
    bool HasLine(int32_t kind) const;
    void SetLine(int32_t kind, uint8_t value);
    void MarkLine(int32_t kind) { SetLine(kind, 1); }
    // One set only: 0 the committed set, 1 the evaluation set.
    uint8_t GetLineMark(int32_t kind, int32_t set) const;
    // The line's colour when the segment has the line; the output is left as it is otherwise.
    void GetLineColour(int32_t kind, uint32_t& colour) const;
    void AddTraffic(uint32_t count, int32_t culture);
    void RemoveTraffic(uint32_t count, int32_t culture);
    void ClearTraffic();
    void RecomputeTraffic();
    void UpdateTrafficLoad();
    float ComputeTrafficLoad() const;
    float GetSpeed(float load) const;
    void ComputeDominantCulture();
    // Clears the source of the value index along every segment it reached (from this one on), setting the
    // value to the reset value; the other sources met and the points where they begin are collected once each.
    void ClearSource(int32_t index, int32_t source, float resetValue, qkVector<int32_t>& sources,
                     qkVector<srdRoadMeshPoint*>& boundary);
    void GetCultureColour(uint32_t& colour) const;
    void GetViewColour(uint32_t& colour) const;
    // The covered part of the segment for the service coverage view: 0 none, 1 all, 2 up to out[0], 3 from
    // out[0], 4 between out[0] and out[1].
    int32_t GetCoverage(float range[2]) const;
    // Fills the road manager's overlay vertex list with the segment's coloured quads; false when there is
    // nothing to draw.
    bool AddOverlay() const;
    void AddOverlayQuad(qkVector<srdRoadOverlayVertex>& list, float from, float to, uint32_t colourFrom,
                        uint32_t colourTo) const;

    // Frontage spans and decals.
    void ComputeSpans();
    void AddSpan(const srdRoadSpan& span);
    void MergeSpans();
    void FillGaps();
    void SplitAtProfile();
    void UpdateDecals();
    void CountDecals(int32_t& indices, int32_t& vertices) const;

    // Road layers: 0 base, 1 pavement, 2 decals. UpdateMesh prepares a layer (layer 0 only when dirty: trims,
    // corners, trim heights, spans, bounds, the terrain cut under the road); CountLayer adds exactly what
    // BuildMesh then writes. A segment without length counts and writes nothing.
    void UpdateMesh(int32_t layer);
    void CountLayer(int32_t layer, int32_t& indices, int32_t& vertices) const;
    void BuildMesh(int32_t layer, srdRoadMeshCursor& cursor) const;
    void BuildBasePiece(const srdRoadMeshPiece& piece, srdRoadMeshCursor& cursor) const;
    void BuildPavementPiece(const srdRoadMeshPiece& piece, srdRoadMeshCursor& cursor) const;
    void BuildDeadEndCaps(srdRoadMeshCursor& cursor) const;
    void BuildPointMarks(srdRoadMeshCursor& cursor) const;
    void BuildDecals(srdRoadMeshCursor& cursor) const;
    // The pieces BuildMesh lays for span i (a transition at either end, then the main piece); returns how many.
    int32_t ListPieces(int32_t i, srdRoadMeshPiece out[3]) const;
    // Whether a piece lies on the deck of a bridge segment (between its two profile distances).
    bool IsOnDeck(float from, float to) const;

    // The segment record of a situation: reads or writes, as the stream's mode says. dataVersion is the
    // global data version of the situation being read.
    bool Serialize(qkStreamIO& stream, uint32_t dataVersion);
    // The link after loading a record: the saved ends, decal owner and entities become the loaded objects;
    // false, with the ends left null, when the ends do not name two different loaded points.
    bool LinkLoaded(uint32_t dataVersion);
    // A segment taken out of a damaged network names no points.
    void SetEndsUnlinked()
    {
        m_pStart = nullptr;
        m_pEnd = nullptr;
    }

    // The ground boxes of the segment's bridge as placement tests them: start point to deck start, one per
    // pier range, deck end to end point, each along its chord, lengthened by the margin at both ends and
    // reaching the outer half width − 100 + margin to each side; the deck height (the deck start's z) and the
    // pattern's clearance beneath. An empty list (and zeros) for a segment without a bridge.
    void GetBridgeFootprint(qkVector<entOrientedRect>& boxes, float& deckHeight, float& clearance, float margin) const;

    // The traffic's view: the ends, the free part between the crossroads' trims, the citizens on the routes,
    // the traffic weight, the two generator flags, the speed, the road height and the linked buildings.
    simTrafficRoadPoint* GetStartPoint() const override;
    simTrafficRoadPoint* GetEndPoint() const override;
    float GetFreeStart() const override { return m_fTrimStart; }
    float GetFreeEnd() const override { return m_fTrimEnd; }
    uint32_t GetUsers() const override { return m_nTraffic; }
    uint32_t GetCultureUsers(int32_t culture) const override;
    float GetTrafficWeight() const override { return m_fTrafficLoad; }
    bool GetGeneratorFlag(int32_t index) const override;
    float GetSpeed(int32_t type, float density) const override;
    float GetHeightAtDistance(float distance, P3f& normal) const override;
    int32_t GetLinkedBuildingCount() const override;
    P3f GetLinkedBuildingPosition(int32_t index) const override;
    uint32_t GetLinkedBuildingCitizens(int32_t index, int32_t culture) const override;
    // The frontage spans (kind 1 has no pavement) and the street furniture as the pavements read them.
    int32_t GetSpanCount() const override;
    void GetSpan(int32_t index, float& start, float& end, int32_t& kind) const override;
    int32_t GetFurnitureCount() const override;
    void GetFurniture(int32_t index, P3f& position, int32_t& side, float& along, float& across) const override;

    // Debug displays.
    void DebugDraw() const;
    void DebugDrawProfile() const;
    void DebugDrawEntities() const;
    void DebugDrawBridge() const;
    void DebugDrawChord() const;
    // The simulation's two chord lines: a plain one, and one raised by 100 × the factor in the colour.
    void DebugDrawPlainChord() const;
    void DebugDrawRaisedChord(float factor, uint32_t colour) const;

    // Access.
    srdRoadMeshPoint* GetStart() const { return m_pStart; }
    srdRoadMeshPoint* GetEnd() const { return m_pEnd; }
    int32_t GetType() const override { return m_nType; }
    void SetType(int32_t type) { m_nType = type; }
    float GetLength() const override { return m_fLength; }
    float GetHeading() const { return m_fHeading; }
    float GetTrimStart() const { return m_fTrimStart; }
    float GetTrimEnd() const { return m_fTrimEnd; }
    const float* GetBounds() const { return m_Bounds; }
    bool IsBridge() const { return m_pBridge != nullptr; }
    srdRoadBridge* GetBridge() const { return m_pBridge; }
    const P2f& GetCornerPoint(int32_t index) const { return m_Corners[index & 7]; }
    qkVector<srdProfilePoint>& GetProfile() { return m_Profile; }
    const qkVector<srdProfilePoint>& GetProfile() const { return m_Profile; }

    // The serial identifier the road manager gave it, in creation order (0 outside a manager).
    uint32_t m_nSerial = 0;
    uint8_t m_bVisited = 0;
    uint8_t m_abViewMarks[6] = {0, 0, 0, 0, 0, 0};
    int32_t m_nType = 0;
    srdRoadMeshPoint* m_pStart = nullptr;
    srdRoadMeshPoint* m_pEnd = nullptr;
    // Beside the ends, which the value floods read with it.
    float m_fTravelTime = 0.0f;
    srdRoadDecalList* m_pDecals = nullptr;
    srdRoadBridge* m_pBridge = nullptr;
    qkVector<srdRoadSpan> m_Spans;
    qkVector<srdProfilePoint> m_Profile;
    qkVector<srdRoadPointMark> m_PointMarks;
    qkVector<entBase*>* m_pEntities = nullptr;
    smoMobilierSet* m_pFurniture = nullptr;
    int32_t m_nCulture = -1;
    float m_fCultureStrength = 0.0f;
    float m_fHeading = 0.0f;
    float m_fLength = 0.0f;
    float m_Bounds[4];
    uint8_t m_bDirty = 1;
    qkVector<int32_t> m_DrawCells;
    float m_fTrimStart = 0.0f;
    float m_fTrimEnd = 0.0f;
    float m_fTrimStartHeight = 0.0f;
    float m_fTrimEndHeight = 0.0f;
    P2f m_Corners[8];
    uint32_t m_nTraffic = 0;
    uint32_t m_anCultureTraffic[6] = {0, 0, 0, 0, 0, 0};
    float m_fTrafficLoad = 0.0f;
    uint8_t m_abLines[6] = {0, 0, 0, 0, 0, 0};
    // The traffic-generator flags of the education (0) and entertainment (1) service traffic.
    uint8_t m_abTrafficGenerators[2] = {0, 0};
    // The road view's colour of the segment, recomputed when its transport lines change.
    uint32_t m_nViewColour = 0;

private:
    // The plan point at distance d along the chord and offset o to the left.
    P2f PlanPoint(float d, float offset) const;
    // Whether the crossroads at the point supplies this segment's corners (two or more segments, built).
    bool UsesCrossroads(const srdRoadMeshPoint* point) const;
    // Whether the profile point takes part in evaluation (kept interior points).
    bool IsKept(const srdProfilePoint& point) const;
    // The first and last kept interior points, or false when there is none.
    bool GetKeptRange(int32_t& first, int32_t& last) const;
    float StartZ() const;
    float EndZ() const;
};
