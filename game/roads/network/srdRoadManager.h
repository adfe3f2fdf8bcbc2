// srdRoadManager: the road network module (slot 7 of the simulation controller): the graph of road points and
// segments, its queries and its edits.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingNode.h"
#include "PosingRoadPiece.h"
#include "entRoadLink.h"
#include "qkVector.h"
#include "srdRoadGrid.h"
#include "srdRoadOverlayVertex.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class proPrototype;
class qkINI;
class qkStreamIO;
class sgActor;
class simCity;
class srdMeshSegment;
class srdRoadDraw;
class srdRoadMeshPoint;

// The result of HitTestPiece: the segment that runs along the piece, the part of the piece that overlaps
// it (in the segment's direction) and the parts before and after it.
struct srdRoadHitRecord
{
    enum : uint32_t
    {
        FIRST_REMAINDER = 0x1,
        SECOND_REMAINDER = 0x10,
        RETYPE = 0x100,
        KEEP = 0x1000,
    };

    srdMeshSegment* m_pSegment = nullptr;
    P3f m_OverlapStart;
    P3f m_OverlapEnd;
    PosingRoadPiece m_First;
    PosingRoadPiece m_Second;
    uint32_t m_Flags = 0;
};

// A crossing of a planned piece with a segment's chord, t along the piece.
struct srdRoadCrossing
{
    srdMeshSegment* m_pSegment = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float t = 0.0f;
};

// The route a citizen takes to the source found along the roads.
struct srdRoadRouteRecord
{
    entBase* m_pSource = nullptr;
    float m_fTravelTime = 0.0f;
    int32_t m_nZero = 0;
    float m_fValue = 0.0f;
    qkVector<srdMeshSegment*> m_Route;
};

// A record of GetNearestSegments: the squared distance and the nearest point.
struct srdRoadNearRecord
{
    srdMeshSegment* m_pSegment = nullptr;
    float m_fDistanceSquared = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

// The road network's module, made by the simulation controller in its slot 7. It owns every road point and
// segment, in creation order, answers the geometric questions about roads, and carries out every edit of the
// network; edits take all they need as arguments and break ties by list order, so that every machine of a
// network game builds the same network. Points and segments get serial identifiers in creation order. Its
// Render runs only through the world's road layer (RenderRoadModule). While it lives its parameters are the
// ones every road uses (srdRoadParameters::GetActive), and it is published through a global pointer.
class srdRoadManager : public wdModuleBase
{
public:
    static constexpr float NONE_DISTANCE = 3.4028235e38f;

    // Without a controller (the road tests) the manager stands alone and registers nowhere.
    explicit srdRoadManager(wdControllerBase* controller = nullptr);
    ~srdRoadManager() override;
    srdRoadManager(const srdRoadManager&) = delete;
    srdRoadManager& operator=(const srdRoadManager&) = delete;

    // The published instance, or null.
    static srdRoadManager* Get();

    const char* GetName() override { return "srdRoadManager"; }

    // Lifecycle: Ignite registers, reads the settings and makes the road renderer; LateIgnite (the
    // controller's late start) lets the renderer build its grid; Shutdown deletes the renderer and the
    // network; Reset empties the network and the grid.
    bool Ignite(const char* name) override;
    bool LateIgnite() override;
    bool Shutdown() override;
    void Reset() override;
    // Destroys every point, then every segment; nobody is told.
    void Clear();

    // The start's settings: the road costs of section "ROAD_PARAMETERS" and the default influence colour
    // ("ROAD_DEFAULT", "InfluenceColor"), from the given settings or, with none, the program's global ones;
    // without settings the defaults stay.
    void ReadSettings(qkINI* settings);

    // Fills the piece's profile with terrain samples every subdivision step (plus the point lift) and thins
    // away the samples that lie on the slope of their neighbours.
    void SampleSubPieceProfile(srdRoadSubPiece& piece) const;

    // Queries. With skipBridges, segments that carry a bridge are left out.
    srdRoadMeshPoint* FindPointNear(const P3f& position) const;
    srdRoadMeshPoint* FindOrCreatePoint(const P3f& position, bool snap);
    bool PointsEqual(const P3f& a, const P3f& b) const;
    float GetNearestSegment(srdMeshSegment*& segment, P3f& nearest, const P3f& position, bool skipBridges) const;
    float GetNearestSegmentIn(srdMeshSegment*& segment, P3f& nearest, const P3f& position, bool skipBridges,
                              const qkVector<srdMeshSegment*>& list) const;
    // Ascending by squared distance, at most k records; equal distances keep list order.
    void GetNearestSegments(const P3f& position, int32_t k, bool skipBridges, bool bridgeEnds,
                            qkVector<srdRoadNearRecord>& list) const;
    // The segments whose bounding rectangle meets the rectangle, touching included; the list is the
    // manager's and holds until the next query or edit that uses it.
    const qkVector<srdMeshSegment*>& GetSegmentsInRect(float minX, float minY, float maxX, float maxY);
    srdMeshSegment* GetSegmentAt(const P2f& position, bool skipBridges) const;
    bool SelectSegmentAt(const P2f& position);
    bool SelectSegmentAtScreen(int32_t x, int32_t y);
    bool GetRoadHeightAt(const P2f& position, float& height) const;
    int32_t SetPointDistances(float value);
    void FloodRoadDistances(srdMeshSegment* segment, const P3f& position);
    void RefreshRoadsNear(const entBase& entity);

    // Edits, each followed by its after-edit passes.
    void AddStraightRoad(const PosingRoadPiece& piece, bool extend, bool keepStart, bool keepTypes);
    void AddBridge(const srdRoadSubPiece& description, const qkVector<int32_t>& parts, const qkVector<P2f>& piers);
    void RetypeSegment(srdMeshSegment* segment, int32_t type);
    void RemoveCurrentSegment();
    // The removal of RemoveCurrentSegment for any segment of the network (the world edit's, by identifier);
    // the current segment is forgotten only when it is the one removed. Nothing for a segment not in the list.
    void RemoveSegment(srdMeshSegment* segment);
    void DestroyAll(bool merge);
    void AnalysePiece(const PosingRoadPiece& piece, qkVector<srdRoadSubPiece>& out, bool keepTypes);
    static void OrientPiece(const PosingRoadPiece& reference, PosingRoadPiece& piece);

    // The inner steps of the edits.
    void HitTestPiece(const PosingRoadPiece& piece, srdRoadHitRecord& hit, bool keepTypes) const;
    void ExtendPiece(PosingRoadPiece& piece, bool keepStart) const;
    bool FindCrossings(const PosingRoadPiece& piece);
    bool SplitSegmentAt(srdMeshSegment* segment, const P3f& position);
    uint32_t AddStraightPiece(const PosingRoadPiece& piece, bool extend, bool keepStart, bool keepTypes);
    int32_t AddBridgeSegment(const srdRoadSubPiece& description, const qkVector<int32_t>& parts,
                             const qkVector<P2f>& piers);
    void RemoveOrphanPoints();
    void DeleteSegment(srdMeshSegment* segment);
    void MergeStraightPoints();
    void RebuildTouched();
    void UpdateTotals();
    void SeedCarpets(const srdMeshSegment& segment) const;

    // The road frame. Process: the state work of the network when a step has not done it yet (StepNetwork),
    // then the batches of the swept cells, the colour views, the preview and last the citizens' road-related
    // frame step (their traffic and street scenes, cosmetic). StepNetwork: the work that changes simulated state
    // (the changed segments' district culture, terrain cuts and crossroads, traffic data and furniture), run once
    // per simulation step after its commands, so that every machine sees the same heights and values at the same
    // step. Render: the roads, the current segment, the address marker, debug views.
    void Process() override;
    void StepNetwork();
    void Render() override;
    // The requested road colour view (-1 none, 0 to 3 the information menu's views); taken by the next Process.
    void SetRoadColorMode(int32_t mode) { m_nRequestedColourMode = mode; }
    // Clears the transport-line preview marks of every segment.
    void ClearSegmentColours();
    // The colour view's timer step of Process with the real frame time in seconds.
    void UpdateColourView(float seconds);

    // The address markers, one per culture and the neutral one (index 6): their scene files and where they stand
    // (hidden below the ground, at z = -10000, when not in use). The actors are built from the files below the
    // sector graph when it is first there, each file found by its name in the data folder; they stand at the
    // markers' places.
    static constexpr int32_t ADDRESS_MARKERS = 7;
    static const char* const ADDRESS_MARKER_FILES[ADDRESS_MARKERS];
    const P3f& GetAddressMarker(int32_t index) const { return m_AddressMarkers[index]; }
    // Places the marker of the selected entity's culture at its road link (index returned; -1 when none shows).
    int32_t PlaceAddressMarker();
    // The marker's actor; null before the sector graph exists or when its file is not in the data folder.
    sgActor* GetAddressMarkerActor(int32_t index) const { return m_AddressMarkerActors[index]; }
    // The actors leave the sector graph and are freed (before the graph goes); a later frame builds them again.
    void DestroyAddressMarkerActors();

    // The debug views and their switches ("Road Point & Segment", "Road Show Distance", "Road Segment link",
    // "_Road2 Debug mode"); the value labels follow the simulation's "SHOW-HIDE" switch given here.
    bool m_bShowPointsAndSegments = false;
    bool m_bShowDistance = false;
    bool m_bShowSegmentLinks = false;
    bool m_bDebugMode = false;
    bool m_bShowValueLabels = false;
    int32_t m_nLabelKind = 3;
    int32_t m_nLabelCulture = 0;
    void RegisterDebugMenu();
    void DrawDebugViews();
    void DrawRoadGrid();

    // The road network's block of a situation and the link after loading (the module slots).
    static constexpr int32_t BLOCK_VERSION = 3;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    // The data version of the situation being read (the loaded version word, else the current one).
    static uint32_t GetSituationDataVersion();

    // Values spread along roads. A value index is 6 × kind + culture.
    void TransmitPoint(srdRoadMeshPoint* point, float value, int32_t source, int32_t index);
    void SpreadFromLink(int32_t kind, int32_t culture, int32_t source, const entRoadLink& link, float value);
    // The start of SpreadFromLink before its values: false (nothing done) for a link without a usable segment.
    bool BeginSpread(int32_t kind, int32_t culture, const entRoadLink& link);
    void TransmitEntity(int32_t kind, int32_t culture, entBase* entity, bool preview);
    // A workplace's raw value spread into the preview slot of the culture as TransmitEntity(3, culture, entity,
    // true) does, for a caller that reads it only at doors (SettleValuesAt) before clearing the slot again with
    // ResetValues(4, culture). Right after that clearing the slot is known to be 0 on every point, so the spread
    // runs on the flood's copy of the graph alone (a column of values and sources by slot, the same operations
    // in the same order) and writes to a point's record only when its values are read there; any other use of
    // the roads' values writes the rest back first (SettleFlood), and the next clearing clears only what the
    // spread wrote. Anywhere else it is TransmitEntity.
    void TransmitPreviewToRead(int32_t culture, entBase* entity);
    // Before the values of the index at the segment's ends are read: a preview slot kept in the copy writes
    // those two points back.
    void SettleValuesAt(int32_t index, const srdMeshSegment* segment);
    // Writes a preview slot kept in the copy back to the records, if any.
    void SettleFlood();
    // The check of the kept slot: each kept spread is made again on the records as TransmitEntity makes it, and
    // every point compared (values and sources by their bits). Counts: spreads taken again from an equal one
    // (below), spreads kept, points compared, points differing.
    struct PreviewColumnCounts
    {
        uint64_t m_Reused = 0;
        uint64_t m_Kept = 0;
        uint64_t m_Compared = 0;
        uint64_t m_Differing = 0;
    };
    static void SetPreviewColumnCheck(bool on);
    static PreviewColumnCounts GetPreviewColumnCounts();
    // What TransmitEntity leaves besides the values it spreads (the preview's re-evaluate flag, the work distance
    // of the link's segment ends), for a caller whose spread would be cleared before anything reads it.
    void MarkEntitySpread(int32_t kind, int32_t culture, entBase* entity, bool preview);
    void ResetValues(int32_t kind, int32_t culture);
    void RecomputeKind(int32_t kind, int32_t culture);
    void RetransmitAround(entBase* entity);
    void SelectEntity(entBase* entity);
    void SetPreviewLink(const entRoadLink& link, float value);
    void SetPreviewKind(int32_t culture, int32_t source);
    void SetPreviewActive(bool active);
    void UpdatePreview();
    bool FindSourceAlongRoads(int32_t kind, int32_t culture, srdMeshSegment* segment, srdRoadRouteRecord& route,
                              entBase* start, int32_t preferred);
    float FollowValuesToSegment(qkVector<srdMeshSegment*>& route, srdMeshSegment* segment, srdMeshSegment* target,
                                int32_t index, entBase* start, entBase* target2);
    void RecomputeAll();
    // The step-state record of the job reach along the roads ("RJOB"): the work values (kind 3) of the six cultures
    // that the workplaces spread, and their sources, which grow between refreshes and so are not a function of the
    // saved blocks. u32 version, u32 point count, then per road point in network order six f32 values and six s32
    // sources. A count of 0 keeps what the load computed (a network too large for a record writes none); a record of
    // another version, or whose count or length does not match the loaded network, applies nothing.
    static constexpr uint32_t JOB_REACH_STATE_ID = 0x424F4A52u;
    static constexpr uint32_t JOB_REACH_STATE_VERSION = 1;
    // The same values and sources, point by point, are the roads' part of the city's state hash.
    static constexpr uint32_t JOB_REACH_HASH_PART = 72;
    // Registers the record and the hash part with the current city when it has none (beside the entities' ones).
    static void EnsureJobReachRecord();
    static bool WriteJobReach(qkStreamIO& out);
    static bool ReadJobReach(qkStreamIO& in);
    static bool SaveJobReach(simCity&, qkStreamIO& out) { return WriteJobReach(out); }
    static bool LoadJobReach(simCity&, qkStreamIO& in) { return ReadJobReach(in); }
    void ComputeDistrictCulture();
    // The transport stations: reach of a kind (0 taxi, 1 bus, 2 metro) and the four station operations.
    static float GetStationReach(int32_t kind);
    static int32_t GetStationKind(const entBase* entity);
    float StationReachAt(srdMeshSegment* segment, srdRoadMeshPoint* end, const P2f& station, int32_t kind);
    float ReachSegment(srdMeshSegment* segment, srdRoadMeshPoint* entering, int32_t kind, const P2f* station);
    void SpreadStation(entBase* station);
    void FloodStation(entBase* station);
    void ProbeStation(srdMeshSegment* segment, int32_t kind, const P2f& position);
    // One house's flood. Alone it clears the marks of every segment and point first; within
    // ComputeDistrictCulture, which clears them all once, it clears only those the previous house's flood reached.
    void DistrictFlood(entBase* housing);
    const qkVector<entBase*>& GetProbeResults() const { return m_ProbeResults; }

    // The preview and selection state of the values.
    entBase* GetSelectedEntity() const { return m_pSelectedEntity; }
    const entRoadLink& GetPreviewLinkRecord() const { return m_PreviewLink; }
    int32_t GetPreviewIndex() const { return m_nPreviewIndex; }
    float GetPreviewValue() const { return m_fPreviewValue; }
    int32_t GetPreviewSource() const { return m_nPreviewSource; }
    int32_t GetDisplayIndex() const { return m_nDisplayIndex; }
    int32_t GetPreviewState() const { return m_nPreviewState; }
    bool NeedsPreviewUpdate() const { return m_bReevaluate != 0; }
    // The prototype being placed (null when none), which decides the station kind of the road views.
    void SetPlacedPrototype(const proPrototype* prototype) { m_pPlacedPrototype = prototype; }
    int32_t GetPlacementStationKind() const;
    // The overlay vertices of the segment coloured last.
    qkVector<srdRoadOverlayVertex>& GetOverlayVertices() const { return m_OverlayVertices; }

    // Identifiers: the segment or point of a serial number, or null.
    srdMeshSegment* FindSegmentBySerial(uint32_t serial) const;
    srdRoadMeshPoint* FindPointBySerial(uint32_t serial) const;

    // Every edit of the manager keeps its query tables up to date by itself; code that moves points or
    // segments in place (a loader) says so here.
    void NetworkChanged() { m_bPackedValid = false; }

    const qkVector<srdRoadMeshPoint*>& GetPoints() const { return m_Points; }
    const qkVector<srdMeshSegment*>& GetSegments() const { return m_Segments; }
    // Whether the segment is one of the network's (listed or orphaned); a saved reference is checked with it.
    bool IsNetworkSegment(const srdMeshSegment* segment) const;
    const qkVector<srdRoadMeshPoint*>& GetTouched() const { return m_Touched; }
    const qkVector<srdRoadCrossing>& GetCrossings() const { return m_Crossings; }
    qkVector<srdRoadCrossing>& GetCrossings() { return m_Crossings; }
    const qkVector<srdMeshSegment*>& GetResults() const { return m_Results; }
    qkVector<int32_t>& GetBridgeParts() { return m_BridgeParts; }
    qkVector<P2f>& GetBridgePiers() { return m_BridgePiers; }
    srdRoadDraw* GetRoadDraw() const { return m_pRoadDraw; }
    // The placement's road-piece test: its node list and its sub-piece list, refilled on every test.
    qkVector<PosingNode>& GetPosingNodes() { return m_PosingNodes; }
    qkVector<srdRoadSubPiece>& GetSubPieces() { return m_SubPieces; }

    int32_t GetCurrentRoadType() const { return m_nCurrentRoadType; }
    void SetCurrentRoadType(int32_t type) { m_nCurrentRoadType = type; }
    proPrototype* GetCurrentRoadPrototype() const { return m_pCurrentRoadPrototype; }
    void SetCurrentRoadPrototype(proPrototype* prototype) { m_pCurrentRoadPrototype = prototype; }
    srdMeshSegment* GetCurrentSegment() const { return m_pCurrentSegment; }
    void SetCurrentSegment(srdMeshSegment* segment) { m_pCurrentSegment = segment; }

    float GetUpkeepTotal() const { return m_fUpkeepTotal; }
    float GetLargestBridgeValue() const { return m_fLargestBridgeValue; }
    float GetBridgeValueSum() const { return m_fBridgeValueSum; }

    const srdRoadParameters& GetParameters() const { return m_Parameters; }
    srdRoadParameters& GetParameters() { return m_Parameters; }
    const srdRoadGrid& GetGrid() const { return m_Grid; }
    srdRoadGrid& GetGrid() { return m_Grid; }
    uint32_t GetInfluenceColour() const { return m_InfluenceColour; }

    uint8_t m_bDrawGrid = 0;
    uint8_t m_bAllDirty = 0;
    uint8_t m_bColourProbe = 0;
    int32_t m_nRequestedColourMode = -1;
    int32_t m_nColourMode = -1;
    float m_fColourTimer = 0.0f;
    uint32_t m_nGridWord = 0;
    // Set while the road renderer recolours: line marks go to the segments' evaluation set.
    uint8_t m_bRecolouring = 0;

private:
    // A segment's chord and bounds, packed in list order for the queries that scan every segment.
    struct PackedSegment
    {
        float ax, ay, az, bx, by, bz;
        float bounds[4];
        srdMeshSegment* segment;
        bool bridge;
        bool loop;
    };
    const qkVector<PackedSegment>& GetPacked() const;

    srdMeshSegment* NewSegment(srdRoadMeshPoint* start, srdRoadMeshPoint* end, int32_t type);
    void Touch(srdRoadMeshPoint* point);
    void Untouch(srdRoadMeshPoint* point);
    // The traffic, street furniture, simulation map and citizens forget a segment that goes.
    void TellSegmentGone(srdMeshSegment* segment);
    void OfferToEntities(srdMeshSegment* segment);
    void RecomputeValues();
    void RemovePointFromList(srdRoadMeshPoint* point);
    void RemoveSegmentFromList(srdMeshSegment* segment);
    // After a damaged load: takes the segments that do not link, or that their ends do not list, out of the
    // graph; false when there were any.
    bool DropBrokenSegments(qkVector<srdMeshSegment*>& broken);

    srdRoadDraw* m_pRoadDraw = nullptr;
    srdRoadParameters m_Parameters;
    srdRoadGrid m_Grid;
    uint32_t m_InfluenceColour = 0;

    qkVector<srdRoadCrossing> m_Crossings;
    qkVector<srdRoadMeshPoint*> m_Touched;
    qkVector<srdMeshSegment*> m_Results;
    qkVector<int32_t> m_BridgeParts;
    qkVector<P2f> m_BridgePiers;
    qkVector<srdRoadMeshPoint*> m_FloodList;
    qkVector<srdMeshSegment*> m_Crossed;
    qkVector<PosingNode> m_PosingNodes;
    qkVector<srdRoadSubPiece> m_SubPieces;

    qkVector<srdRoadMeshPoint*> m_Points;
    qkVector<srdMeshSegment*> m_Segments;
    // Segments of a damaged save taken out of the graph, kept until the network is cleared.
    qkVector<srdMeshSegment*> m_Orphans;
    mutable qkVector<PackedSegment> m_Packed;
    mutable bool m_bPackedValid = false;
    uint32_t m_nNextPointSerial = 1;
    uint32_t m_nNextSegmentSerial = 1;

    int32_t m_nCurrentRoadType = 0;
    proPrototype* m_pCurrentRoadPrototype = nullptr;
    srdMeshSegment* m_pCurrentSegment = nullptr;

    float m_fUpkeepTotal = 0.0f;
    float m_fLargestBridgeValue = 0.0f;
    float m_fBridgeValueSum = 0.0f;

    // Values along roads.
    qkVector<srdRoadMeshPoint*> m_ValueFlood;
    // The value flood's dense copy of the graph: each point's edges in its segments' order (the neighbour's
    // slot and record, the segment's travel time), built again when the shape stamp moves, its times copied
    // again when the travel-time stamp does.
    struct FloodEdge
    {
        srdRoadMeshPoint* m_pPoint;
        uint32_t m_nTo;
        float m_fTime;
    };
    struct FloodNode
    {
        uint32_t m_nFirst;
        uint32_t m_nEnd;
        float m_fDistance;
        uint32_t m_bQueued;
    };
    qkVector<FloodNode> m_FloodNodes;
    qkVector<FloodEdge> m_FloodEdges;
    qkVector<srdMeshSegment*> m_FloodEdgeSegments;
    qkVector<srdRoadMeshPoint*> m_FloodPoints;
    qkVector<uint32_t> m_FloodQueue;
    uint64_t m_nFloodShape = UINT64_MAX;
    uint64_t m_nFloodTimes = UINT64_MAX;
    bool m_bFloodDense = false;
    void BuildFloodGraph();
    bool TransmitDense(srdRoadMeshPoint* point, float value, int32_t source, int32_t index, float factor);
    // The flood on the dense copy from a slot: read gives an edge's neighbour's value, write improves it.
    template <class Read, class Write>
    void FloodDense(uint32_t start, float value, float factor, Read read, Write write);
    // The values a spread of value from a link starts with at its segment's two ends.
    static void StartValues(const entRoadLink& link, float value, float factor, float (&w)[2]);
    // The dense copy made current (built again, its travel times copied again); false when the records' flood
    // must run instead.
    bool PrepareFloodGraph();
    // The value a building spreads (TransmitEntity's).
    static float SpreadValueOf(int32_t kind, int32_t culture, entBase* entity, bool preview);
    // The column flood of the kept preview slot from a slot of the copy.
    void TransmitColumn(uint32_t start, float value, int32_t source, float factor);
    void SetColumn(uint32_t slot, float value, int32_t source);
    void MarkColumnWritten(uint32_t slot);
    void ClearKeptSpreads();
    // The spread of TransmitPreviewToRead on the column; false (nothing done) when the copy does not cover it.
    bool SpreadOnColumn(int32_t culture, entBase* entity);
    // The column emptied and the slot no longer kept (the records must hold it whole).
    void DropColumn();
    static void SettleColumn(void* owner);
    // The kept preview slot: its value index (-1 none), each slot's value and source, the slots written (each
    // once, in m_ColumnWritten: m_ColumnMark bit 1), those whose record holds its values (bit 2, listed in
    // m_ColumnOnRecord).
    struct ColumnEntry
    {
        float m_fValue;
        int32_t m_nSource;
    };
    int32_t m_nColumnIndex = -1;
    qkVector<ColumnEntry> m_Column;
    qkVector<uint8_t> m_ColumnMark;
    qkVector<uint32_t> m_ColumnWritten;
    qkVector<uint32_t> m_ColumnOnRecord;
    // Spreads kept for another culture of the same work group's run: a spread from an empty column is a function
    // of its source, its two start slots and their values (by their bits), the cost factor and the copy (its
    // shape and travel times), so one with all of them equal takes the kept slots and values in place of its
    // floods. Kept only while both stamps stand, up to KEPT_SPREAD_LIMIT slots in all (when full, emptied).
    struct KeptSpread
    {
        int32_t m_nSource;
        uint32_t m_nStartA;
        uint32_t m_nStartB;
        uint32_t m_nValueA;
        uint32_t m_nValueB;
        uint32_t m_nFactorBits;
        size_t m_nFirst;
        size_t m_nCount;
    };
    static constexpr size_t KEPT_SPREAD_LIMIT = size_t(1) << 19;
    qkVector<KeptSpread> m_KeptSpreads;
    qkVector<uint32_t> m_KeptSlots;
    qkVector<float> m_KeptValues;
    uint64_t m_nKeptShape = UINT64_MAX;
    uint64_t m_nKeptTimes = UINT64_MAX;
    struct Step
    {
        srdMeshSegment* segment;
        srdRoadMeshPoint* point;
    };
    qkVector<Step> m_Steps;
    // The segments and points the last district flood reached, and whether their marks alone need clearing.
    qkVector<srdMeshSegment*> m_DistrictSegments;
    qkVector<srdRoadMeshPoint*> m_DistrictPoints;
    bool m_bDistrictPass = false;
    qkVector<entBase*> m_ProbeResults;
    P2f m_ProbePosition;
    entBase* m_pSelectedEntity = nullptr;
    entRoadLink m_PreviewLink;
    int32_t m_nPreviewIndex = -1;
    float m_fPreviewValue = 0.0f;
    int32_t m_nPreviewSource = -1;
    int32_t m_nDisplayIndex = -1;
    int32_t m_nPreviewState = -1;
    uint8_t m_bReevaluate = 0;
    const proPrototype* m_pPlacedPrototype = nullptr;
    mutable qkVector<srdRoadOverlayVertex> m_OverlayVertices;
    qkVector<srdMeshSegment*> m_Collected;
    P3f m_AddressMarkers[ADDRESS_MARKERS];
    sgActor* m_AddressMarkerActors[ADDRESS_MARKERS] = {};
    bool m_AddressMarkerActorsMade = false;

    void MakeAddressMarkerActors();
    // The markers' places for the selected entity (PlaceAddressMarker's first half).
    int32_t PlaceAddressMarkerAt();
};
