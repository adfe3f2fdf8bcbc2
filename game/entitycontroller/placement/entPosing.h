// entPosing: the placement object: its twelve modes, its input, its snaps and tests (with the road, field and
// bridge rules), its commit and its cost.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingParams.h"
#include "PosingRoadPiece.h"
#include "TreeRemovalEntry.h"
#include "entFootprintRect.h"
#include "entOrientedRect.h"
#include "qkString.h"
#include "qkVector.h"
#include "qmMatrix.h"

#include <cstdint>

class entBase;
class entPosingCommand;
class entPosingRender;
class entPosingRules;
class proPrototype;
class qkUniString;
class sgNode;
class srdMeshSegment;
class srdRoadBridgePattern;
class srdRoadManager;
class srdRoadMeshPoint;
struct entForestSelection;
struct entPosingCarpet;
struct entPosingRoadHit;
struct srdRoadSubPiece;

// The placement modes; -1 is no placement.
enum : int32_t
{
    entPOSING_NONE = -1,
    entPOSING_ENTITY = 0,
    entPOSING_BRIDGE = 1,
    entPOSING_CARPET = 2,
    entPOSING_DISTRICT = 3,
    entPOSING_BORDER = 4,
    entPOSING_RESOURCE = 5,
    entPOSING_TERRAIN = 6,
    entPOSING_ENTITY_AT_ONCE = 7,
    entPOSING_DRAG = 8,
    entPOSING_ROAD = 9,
    entPOSING_CARPET_FIELD = 10,
    entPOSING_HOUSING_BLOCK = 11,
};

// The placement error codes (entPosingError); -1 is none.
enum entPosingError : int32_t
{
    entPOSINGERROR_NONE = -1,
    entPOSINGERROR_NOTENOUGHGOLD = 0,
    entPOSINGERROR_INVALIDTERRAINTYPE = 1,
    entPOSINGERROR_SLOPETOOHIGH = 2,
    entPOSINGERROR_NOROOM = 3,
    entPOSINGERROR_ROADSTOOFAR = 4,
    entPOSINGERROR_BRIDGETOOHIGH = 9,
    entPOSINGERROR_FIELDTOOBIG = 10,
    entPOSINGERROR_FIELDTOOSMALL = 11,
    entPOSINGERROR_FIELDACUTEANGLE = 12,
    entPOSINGERROR_FIELDSELFINTERSECTION = 13,
    entPOSINGERROR_UNCONNECTEDROAD = 20,
    entPOSINGERROR_BRIDGETOOSHORT = 24,
    entPOSINGERROR_INVALIDPOSINGDUMMYWATER = 27,
    entPOSINGERROR_DISTRICTISNOTFORSALE = 33,
    entPOSINGERROR_DISTRICTISTOOFAR = 34,
    entPOSINGERROR_DISTRICTBUYFIRST = 35,
    entPOSINGERROR_DISTRICTRESTRICTEDZONE = 36,
    entPOSINGERROR_DISTRICTCLEANBEFORESELL = 37,
    entPOSINGERROR_CROSSROADSANGLE = 40,
    entPOSINGERROR_COUNT = 41,
};

// One snap record: the snapped flag and two flag bytes, the point, the road point and segment reached, a spare
// float (-1 when not set) and two further references.
struct entPosingSnap
{
    bool m_Snapped = false;
    uint8_t m_Flag2 = 0;
    uint8_t m_Flag3 = 0;
    P3f m_Point;
    srdRoadMeshPoint* m_RoadPoint = nullptr;
    srdMeshSegment* m_Segment = nullptr;
    float m_Spare = -1.0f;
    void* m_Ref1 = nullptr;
    void* m_Ref2 = nullptr;
    void Reset() { *this = entPosingSnap(); }
};

// A click of the placement: its snap, the segment it reached, its level value and two neighbour ids.
struct entPosingClick
{
    bool m_Snapped = false;
    P3f m_Position;
    srdMeshSegment* m_pSegment = nullptr;
    bool m_Second = false;
    float m_LevelValue = -1.0f;
    int32_t m_Neighbours[2] = {-1, -1};
};

// A cost that a test adds, drawn where it applies.
struct entPosingCostItem
{
    float m_Cost = 0.0f;
    P3f m_Position;
};

// A snap candidate: a point, two references and the distance (candidate lists are sorted by distance).
struct entPosingCandidate
{
    P2f m_Point;
    void* m_Ref1 = nullptr;
    void* m_Ref2 = nullptr;
    float m_Distance = 0.0f;
};

// A road piece with the intermediate (height, distance) points of its profile, for the slope test.
struct entPosingProfilePiece
{
    P3f m_Start;
    P3f m_End;
    qkVector<P2f> m_Points; // x: height, y: distance from the start
};

// The one placement object. The entity controller makes it at its ignite, calls its step and render, resets
// it and deletes it; the construction panel, the posing-item catalogue, the editor and debug entries start its
// modes. While a mode runs it owns the mouse: every move snaps, tests and prices the ghost, and a click either
// edits the world for the current player (through entWorldEdit) or sends the placement command, which every
// machine runs (ExecPlacementCommand). Everything runs on the main thread.
class entPosing
{
public:
    // The nine input actions: name, event, modifier (empty: none).
    struct Action
    {
        const char* m_Name;
        const char* m_Event;
        const char* m_Modifier;
        void (*m_Handler)(int32_t x, int32_t y);
    };
    static const Action ACTIONS[9];
    // The key of an error code's text; null outside 0..40.
    static const char* GetErrorKey(int32_t code);
    static constexpr uint32_t RESERVED_POINTS = 30;

    entPosing();
    ~entPosing();
    entPosing(const entPosing&) = delete;
    entPosing& operator=(const entPosing&) = delete;

    // The published instance, or null.
    static entPosing* Get();

    // Life cycle (the entity controller).
    void Ignite();
    void PosingIgnite();
    void PostIgnite();
    void CreateSnapAnchor();
    void Reset();
    void Unload();

    // Placement control.
    void StartPosing(int32_t mode, bool free);
    void SetPrototype(proPrototype* prototype);
    proPrototype* GetPrototype() const { return m_Prototype; }
    void StopPosing(bool force, bool refreshPanel, bool resetColouring);
    // Writes the localised text of the code's key; a code outside 0..40 leaves the text as it is.
    static void GetErrorText(qkUniString& text, int32_t code);
    void GetCurrentErrorText(qkUniString& text) const;
    void Process();
    // The preview's overlay pass (the entity controller's render), and its renderer.
    void Render();
    entPosingRender* GetRenderer() const { return m_Renderer; }
    // Game command 3, run on every machine (see the source for the checks of its inputs). The created entity,
    // or null when the command was refused.
    entBase* ExecPlacementCommand(const entPosingCommand& command);
    // The price of a placement command by this machine's rules, those of the preview: what the executor charges,
    // whatever price the command carries (a price that differs is logged).
    float PriceCommand(const entPosingCommand& command, const proPrototype& prototype) const;
    // The preview's prices of the two edits that travel whole: a carpet field with a building of the prototype
    // (none: null), and a housing block of that many houses of the prototype with its roads.
    float PriceCarpetField(const proPrototype* prototype, const qkVector<P2f>& polygon) const;
    float PriceHousingBlock(const proPrototype& prototype, size_t houses, const qkVector<PosingRoadPiece>& roads) const;
    // Whether the prototype is one of the posing catalogue's items, which are placed free.
    static bool IsFreeItem(const proPrototype& prototype);
    // The object of an automatic carpet, placed at its centre inside the simulation step on every machine, as
    // a placement command that never travels: the prototype at that position on the carpet, owned by no
    // player and free. Null when the command is refused.
    entBase* PlaceCarpetObject(const proPrototype& prototype, const P3f& position, uint32_t carpetId);
    // The entity of a checked command: of the prototype's class, owned by the command's player, named by its
    // guid, at the command's transform, registered, on the carpet the command names, in the world.
    static entBase* CreateEntityFromCommand(const entPosingCommand& command, proPrototype& prototype,
                                            const entBase& exemplar);

    // Input (mouse points in screen pixels).
    void OnMouseMove(int32_t x, int32_t y, bool shift);
    void Click(int32_t x, int32_t y, bool answered);
    void Release(int32_t x, int32_t y);
    void Cancel();
    // Forgets the click an open question was raised by (its double click), so that a later yes places with a
    // single click: a construction panel press starts over.
    void ClearPendingClick() { m_PendingDoubleClick = false; }
    // The answer to the resource question.
    void AnswerQuestion(bool yes);
    // The callbacks of the nine actions (on the published instance).
    static void OnDownLeft(int32_t x, int32_t y);
    static void OnDownLeftWithShift(int32_t x, int32_t y);
    static void OnDoubleClickLeft(int32_t x, int32_t y);
    static void OnUpLeft(int32_t x, int32_t y);
    static void OnDownRight(int32_t x, int32_t y);
    static void OnDragLeft(int32_t x, int32_t y);
    static void OnMouseMoveNoShift(int32_t x, int32_t y);
    static void OnMouseMoveWithShift(int32_t x, int32_t y);
    static void OnDownMiddle(int32_t x, int32_t y);

    // Snapping and validity.
    void SnapPosition(float angle);
    void TestValidPosing();
    // The rotation index of a mouse direction (radians) for N steps: the nearer of the two neighbouring steps,
    // then turned by a quarter (N div 4).
    static int32_t RotationIndexForAngle(float angle, int32_t steps);

    // Mode tests and snaps.
    bool SnapDistrict();
    void TestDistrict();
    void SnapBorder();
    void TestBorder();
    void TestResource();
    void TestTerrain();
    void TestEntity();
    void TestCarpetField();
    void SnapCarpetPolygon();
    void UpdatePolygonHeight(bool snapped);
    // Shared tests.
    bool TestFootprint(const entFootprintRect& footprint);
    int32_t TestMapMargin(const P2f corners[4]) const;
    bool TestAboveWater(const P3f& start, const P2f& direction, float from, float to) const;
    int32_t TestRoadSlope(const entPosingProfilePiece& piece, bool allowUnderWater) const;
    int32_t TestBridgeClearance(const PosingRoadPiece& piece, float step) const;
    int32_t TestCarpetsAndRoads(const entFootprintRect& footprint, const P2f corners[4]);
    void CollectFootprintEntities(entBase* entity);
    // The entity query of placement: the entities of the manager standing in the rectangle, trees, decorations
    // and features into the removal list, resources into the second list; the count of the others (buildings),
    // which stand in the way. Ghosts and entities being removed are skipped.
    uint32_t CollectEntitiesInRect(const entFootprintRect& rect, qkVector<entBase*>& toRemove,
                                   qkVector<entBase*>& resources) const;
    // The buildings of the grid cells of placed objects that the area's bounds cover (no duplicates check), and
    // the same query sorted: buildings (and other entities but class 13 and forests), groups once each, the
    // resources that do not fly.
    void CollectBuildingsInArea(const entFootprintRect& area, qkVector<entBase*>& result) const;
    void SortEntitiesInArea(const entFootprintRect& area, qkVector<entBase*>& buildings, qkVector<entBase*>& groups,
                            qkVector<entBase*>& resources) const;
    // Geometric operations.
    static void InsertSnapCandidate(const entPosingCandidate& candidate, uint32_t& count, entPosingCandidate* list,
                                    uint32_t capacity, float distance);
    static uint32_t SimplifyPolyline(const PosingRoadPiece* pieces, PosingRoadPiece* out, uint32_t count);
    static bool IntersectOrProject(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1);
    // The crossing of a road segment with the borders of the road grid cell that holds the point nearest to it.
    static bool NearestCellBorderCrossing(const srdMeshSegment& segment, const P3f& point, P3f& out);
    // The lane test: 3 when h1 minus the top height is below h2 or a lane overlaps the footprint (or, for the
    // corner form, the polygon); else -1.
    static int32_t TestLanes(const qkVector<entFootprintRect>& lanes, float h1, float h2,
                             const entFootprintRect& footprint, float topHeight);
    static int32_t TestLaneCorners(const qkVector<entFootprintRect>& lanes, float h1, float h2, const P2f* polygon,
                                   uint32_t count, float topHeight);
    // The ghost against a side of a host building that others may snap against (candidate: the host entity in
    // its first reference); true when it was placed there.
    bool MetaSnap(const entPosingCandidate& candidate);
    // The five points of a housing block's frame along a road segment, on the current position's side.
    void FrameBlockOnRoad(const srdMeshSegment& segment);
    // Mode 11 on the roads: a block started on a road segment is framed along it, the cursor snapped as in road
    // laying, and the row layout refreshed (the lot under the cursor); the house ghost stands at that lot's place
    // of the row. The test is the block's, then the ghost's footprint with the house turned either way.
    void SnapRowPosition();
    void RefreshRowLayout();
    void UpdateRowGhost();
    void TestValidPosingRow();
    // The segment of the first click record when the block's corner lies on it (within the road's outer half
    // width and one grid step of it), else null.
    srdMeshSegment* GetRowSegment() const;

    // Commit and cost.
    void PlaceEntity(int32_t x, int32_t y);
    void CommitRoadConnections();
    void SetHousingPrototype();
    // The block laid out along two drag axes from the corner point.
    void LayoutHousingBlock(const P2f& axis1, const P2f& axis2);
    void BuildHousingBlock(bool preview);
    // The block's cost before its road pieces.
    float GetHousingBlockCost() const;
    // The transforms of the houses of the laid-out block, each facing its road.
    void GetHousingBlockHouses(qkVector<qmMatrix>& out) const;
    bool ComputeCost();
    // Building placement (modes 0, 5, 6 and 7): the snap of a building ghost to the roads, the road search of
    // 19 rays (true when the ghost was turned to a road or an access road was laid), the ghost turned to face a
    // road edge (true when it was near enough; the candidates' hits slide it), the access road to the network
    // and its candidate test, and the mode-0 test of the access road and the footprint.
    void SnapBuildingPosition();
    bool SnapBuildingToRoad();
    bool FaceRoadEdge(const P2f& e0, const P2f& e1, srdMeshSegment* segment, const entPosingRoadHit* hits,
                      uint32_t hitCount, bool checkExtent);
    void BuildAccessRoad();
    bool TestAccessRoadCandidate(const PosingRoadPiece& p1, const PosingRoadPiece& p2, const PosingRoadPiece& p3);
    void TestValidPosingBuilding();
    // Mode 10: the outlined field under the cursor (unless it already has the prototype being placed), else the
    // area bounded by roads around it, becomes the field outline with its carpet and neighbour id; nothing over
    // a road. False when nothing was picked.
    bool SnapCarpetPick();
    // The terrain's height under a point (the current height without terrain), and the point put on it.
    float TerrainHeightAt(float x, float y) const;
    P3f OnGround(const P2f& point) const;
    // The ghost turned to the axis at the centre, with its footprint.
    void SetGhostFrame(const P2f& axis, const P3f& centre);
    // Builds the placement command of the prototype at the transform for the current player and sends it.
    void SendPlacementCommand(proPrototype* prototype, const qmMatrix& transform, float cost, void* carpet,
                              const qkVector<PosingRoadPiece>* accessRoad = nullptr);
    // A placement command is sent: its ghost added, then issued through the game-command manager (recorded for
    // every machine, or run at once), or run here without one.
    void SendCommand(const entPosingCommand& command);
    // The click of a carpet polygon or a carpet pick: the carpet laid (or the picked one, by its serial identifier)
    // and paid for by the world edit, then the prototype's building on it sent as the placement command that
    // names the carpet, so that it shows as a ghost until the command runs.
    void LayCarpetAndSendBuilding(int32_t player, const qkVector<P2f>& polygon, const qkString& motif,
                                  bool removeInside, uint32_t target);

    // Queries of the renderer and the other Parts.
    float GetSnapHeight() const;
    static void SegmentBounds(const PosingRoadPiece& segment, float margin, float box[6]);
    bool NeedsDisplay() const;
    void HideAnchors();
    void ShowAnchors();
    void SetGhostEntity(entBase* ghost);
    entBase* GetGhostEntity() const { return m_Ghost; }
    // The current mode (-1 idle), the current placement point, and the frames left after a row of houses was
    // built (the construction panel draws no sniffer link meanwhile).
    int32_t GetMode() const { return m_Mode; }
    const P3f& GetPosition() const { return m_Position; }
    // The last test's answer: valid, or the error code (-1 none).
    bool IsValid() const { return m_Valid; }
    int32_t GetError() const { return m_Error; }
    int32_t GetPlacementFrames() const { return m_PlacementFrames; }
    void SetRules(entPosingRules* rules) { m_Rules = rules; }
    // The terrain the tests and edits read: the one given (tests, tools), else the terrain controller's.
    entFootprintRect::Terrain GetTerrain() const;
    void SetTerrain(const entFootprintRect::Terrain* terrain);
    // The prototype at an index of the prototype table, or null.
    static proPrototype* FindPrototypeByIndex(int32_t index);
    entPosingRules* GetRules() const { return m_Rules; }

    // State (read and written by the snapping and validity routines).
    // Mode 9: the snap of the cursor, the planned pieces, their test and the handler.
    void SnapRoadPosition();
    bool FindGridCrossingOnSegment(const srdMeshSegment& segment, const P2f& point, P2f& crossing) const;
    void BuildRoadPieces();
    static void MergePieces(const qkVector<PosingRoadPiece>& chain, qkVector<PosingRoadPiece>& out);
    int32_t TestRoadPieces();
    int32_t TestCrossroadsAlongPiece(const srdRoadSubPiece& piece);
    int32_t TestCrossroadsAtEnds(const PosingRoadPiece& span);
    void TestValidPosingRoad();

    // Mode 2: the handler, the test of one edge, the water test and the neighbour a closed field joins.
    void TestValidPosingCarpetField();
    bool TestFieldEdge(const P3f& p, const P3f& q);
    bool IsSegmentDry(const P2f& start, const P2f& direction, float from, float length) const;
    int32_t GetDominantNeighbourId() const;

    // Mode 1: the snap of the second bank, the layout of the pattern, its graphics, its pieces and the handler.
    void SnapBridgePosition();
    bool LayoutBridge();
    void LoadBridgeGraphics();
    int32_t TestBridgePieces();
    void TestValidPosingBridge();

    // The shared tests: the slope (and water) along a sub-piece, the clearance of boxes under a deck, and the
    // deck's height above the ground.
    int32_t TestPieceSlope(const srdRoadSubPiece& piece, bool checkWater) const;
    static int32_t TestBoxesClearance(const qkVector<entOrientedRect>& boxes, float top, float clearance,
                                      const entOrientedRect& box, float floor);
    static int32_t TestBoxesClearancePolygon(const qkVector<entOrientedRect>& boxes, float top, float clearance,
                                             const qkVector<P2f>& polygon, float floor);
    int32_t TestBridgeDeckProfile(const PosingRoadPiece& deck, float step) const;

    // The outline of the field from the clicked points and the current position (closed: the first point
    // again; empty below two clicked points), and its area in square metres.
    void RebuildFieldOutline();

    bool m_Active = false;
    bool m_Free = false;
    int32_t m_Mode = entPOSING_NONE;
    bool m_Valid = false;
    bool m_Pick = false;
    bool m_Rotating = false;
    bool m_Moved = false;
    bool m_Blocked = false;
    bool m_DoubleClick = false;
    bool m_PendingDoubleClick = false;
    bool m_AnchorsHidden = false;
    bool m_ErrorShown = false;
    int32_t m_Error = entPOSINGERROR_NONE;
    int32_t m_SavedMouseX = 0;
    int32_t m_SavedMouseY = 0;
    P3f m_Position;
    P3f m_LastPick;
    qkVector<P3f> m_Points;
    uint32_t m_PointCount = 0;
    qkVector<entPosingSnap> m_Snaps;
    entPosingSnap m_CurrentSnap;
    int64_t m_FirstClickTime = -1;
    bool m_FirstPointTaken = false;
    bool m_ChainFinished = false;
    proPrototype* m_Prototype = nullptr;
    int32_t m_RotationIndex = 0;
    float m_RotationAngle = 0.0f;
    qkVector<PosingRoadPiece> m_ConnectionPieces;
    qkVector<PosingRoadPiece> m_RoadPieces;
    qkVector<entBase*> m_BridgeElements;
    qkVector<P2f> m_Polygon;
    bool m_PolygonClosed = false;
    float m_PolygonArea = 0.0f;
    float m_PolygonHeight = 0.0f;
    void* m_Carpet = nullptr;
    // Mode 10's pick: the target carpet's identifier (0 none) and the neighbour id.
    uint32_t m_TargetCarpetId = 0;
    int32_t m_TargetNeighbourId = -1;
    qkString m_CarpetMotif;
    qkVector<entBase*> m_ToRemove;
    qkVector<entBase*> m_ResourcesDestroyed;
    qkVector<entPosingCostItem> m_CostItems;
    qkVector<entPosingCostItem> m_CostItems2;
    float m_Cost = 0.0f;
    P3f m_CostPosition;
    entFootprintRect m_Footprint;
    entBase* m_Ghost = nullptr;
    entBase* m_Anchor = nullptr;
    bool m_AnchorShown = false;
    // The housing block.
    entBase* m_HousePreview = nullptr;
    int32_t m_HouseOrientation = 0;
    float m_LotWidth = 0.0f;
    float m_LotDepth = 0.0f;
    P2f m_BlockAxis1;
    P2f m_BlockAxis2;
    float m_BlockLength1 = 0.0f;
    float m_BlockLength2 = 0.0f;
    int32_t m_HousesPerRow = 0;
    float m_RowPitch = 0.0f;
    int32_t m_DoubleRows = 0;
    bool m_SingleRow = false;
    qkVector<entFootprintRect> m_Lots;
    // The row layout of mode 11 framed on a road: the lot's index across the rows (a, away from the road) and
    // along them (b), their spacings (the row pitch, the lot width), the extra offset across (from the row's
    // slot to the middle of the lot, beyond the row's own road on its far side), the flip flag (the house turned
    // to face the other way), and the ghost's footprint there.
    bool m_RowFramed = false;
    int32_t m_RowAcross = 0;
    float m_RowAcrossSpacing = 0.0f;
    int32_t m_RowAlong = 0;
    float m_RowAlongSpacing = 0.0f;
    bool m_RowExtra = false;
    float m_RowExtraOffset = 0.0f;
    bool m_RowFar = false;
    bool m_RowFlip = false;
    entFootprintRect m_RowFootprint;
    // The armed press of mode 0.
    bool m_Armed = false;
    P2f m_PressPoint;
    bool m_LeftHeld = false;
    int32_t m_PlacementFrames = 0;
    bool m_ShiftWasDown = false;
    int32_t m_LastMouseX = 0;
    int32_t m_LastMouseY = 0;
    PosingParams m_Params;
    qkVector<P3f> m_DebugPoints;
    // The debug flags: the housing-block lot tests pass everywhere; the renderer draws the building outlines.
    static inline bool s_PosingEverywhere = false;
    static inline bool s_DrawGabarit = false;

    // The road, field and bridge rules' state.
    bool m_bGrid = false;
    bool m_bSoftError = false;
    qkVector<entPosingClick> m_Clicks;
    // The trees and resources a placement would clear, with their costs (priced, not removed).
    qkVector<entForestSelection*> m_DestroyedForests;
    qkVector<TreeRemovalEntry> m_DestroyedEntries;
    qkVector<P2f> m_SegmentOutline;
    qkVector<P2f> m_CarpetOutline;
    // The bridge's part graphics, grouped by kind: kind k holds the entries from m_BridgeEnds[k − 1] (0 for
    // k = 0) up to m_BridgeEnds[k].
    qkVector<sgNode*> m_BridgeGraphics;
    int32_t m_BridgeEnds[4] = {0, 0, 0, 0};
    qkVector<entOrientedRect> m_BridgeBoxes;
    qkVector<entOrientedRect> m_ScratchBoxes;
    // The debug toggle "_Road2 posing everywhere": every piece is accepted once split.
    static inline bool s_RoadPosingEverywhere = false;

private:
    // The bridge pattern of the prototype, or null.
    const srdRoadBridgePattern* GetBridgePattern() const;
    int32_t TestTerritoryInBox(const entOrientedRect& box);
    int32_t TestTerritoryInPolygon(const qkVector<P2f>& polygon);
    void HideBridgeGraphics();
    // The placement command's ground: a new building joins the segment nearest its door within its connection
    // bound, and an entity without a site is set up at once; the trees under the footprint of the prototype go,
    // on every machine (whatever its graphic); the preview prices those under its footprint (marking them in
    // the destroyed lists).
    void SettlePlacedEntity(entBase& entity);
    uint32_t ClearTreesUnder(const entFootprintRect& footprint);
    float PriceTreesUnder(const entFootprintRect& footprint);
    // What the trees that ClearTreesUnder would clear cost, whatever the preview has marked.
    static float PriceTreesCleared(const entFootprintRect& footprint);
    // The marks of the previous test are dropped and both lists emptied, so that each test prices afresh.
    void ClearDestroyedLists();
    void ClearCollisionLists();
    void ClearPoints();
    void ResetSnaps();
    void CreateGhost();
    void PlaceAnchor();
    void RemoveCollected();
    void AfterClick();
    bool PickTerrain(int32_t x, int32_t y, P3f& out) const;
    void ClickByMode(int32_t x, int32_t y);
    void FinishForced();
    // Both placements: a command from the stream must name a player; an automatic carpet's object names none.
    entBase* ExecuteCommand(const entPosingCommand& command, bool automatic);
    // The road pieces at the first road type's linear price; a price made whole, at least 1.
    float RoadPrice(const qkVector<PosingRoadPiece>& pieces) const;
    static float WholePrice(float cost);
    // What the command's player pays: this machine's price, none for an automatic object or an edit's building.
    float ChargedPrice(const entPosingCommand& command, const proPrototype& prototype, bool automatic) const;
    int32_t GetRotationSteps() const;

    entPosingRules* m_Rules = nullptr;
    entPosingRules* m_DefaultRules = nullptr;
    entPosingRender* m_Renderer = nullptr;
    bool m_HasTerrain = false;
    entFootprintRect::Terrain m_Terrain;
};
