// entPosing: the placement object's road, field and bridge snapping and validity tests, with the state they use.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingRoadPiece.h"
#include "TreeRemovalEntry.h"
#include "entOrientedRect.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkINI;
class sgNode;
class srdMeshSegment;
class srdRoadBridgePattern;
class srdRoadManager;
struct entForestSelection;
struct entPosingCarpet;
struct srdRoadSubPiece;

// The placement error codes these tests give (the index of the text key "POSINGERROR_" + name; −1 none).
enum : int32_t
{
    entPOSING_NONE = -1,
    entPOSING_INVALIDTERRAINTYPE = 1,
    entPOSING_SLOPETOOHIGH = 2,
    entPOSING_NOROOM = 3,
    entPOSING_BRIDGETOOHIGH = 9,
    entPOSING_FIELDTOOBIG = 10,
    entPOSING_FIELDTOOSMALL = 11,
    entPOSING_FIELDACUTEANGLE = 12,
    entPOSING_FIELDSELFINTERSECTION = 13,
    entPOSING_UNCONNECTEDROAD = 20,
    entPOSING_BRIDGETOOSHORT = 24,
    entPOSING_DISTRICTBUYFIRST = 35,
    entPOSING_DISTRICTRESTRICTEDZONE = 36,
    entPOSING_CROSSROADSANGLE = 40,
};

// The settings of section "POSING" that these tests read, with their defaults, and the fixed values.
struct PosingParams
{
    float m_BBoxCollisionDoodadExt = 800.0f;
    float m_BuildingCollisionTolerance = 20.0f;
    float m_FieldCollisionTolerance = 20.0f;
    float m_MinManualCarpetFieldArea = 100.0f;
    float m_MaxManualCarpetFieldArea = 8000.0f;
    // Fixed: the distance within which the road snap takes a segment, and the slope limit (30 degrees).
    float m_SegmentSnapDistance = 1000.0f;
    float m_MaxRoadSlope = 0.5235988f;

    // From the given settings (the program's global ones when none); missing keys keep the defaults.
    void PosingParamsInit(qkINI* settings);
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

// The placement object as its road (mode 9), field (mode 2) and bridge (mode 1) rules see it: the mode and the
// grid flag, the result of the tests (valid flag, soft-error flag, error code), the current position, the
// clicked points and their click records, the candidate and planned road pieces, the field outline, the
// bridge's part graphics, boxes and prototype, and the two lists that price the trees a placement would clear.
// The tests change neither the network, nor the terrain, nor the entities: they refill scratch lists of the
// road manager and of the placement on every call and stop at their first failure, in a fixed float order, so
// that every machine shows the same code for the same state.
class entPosing
{
public:
    entPosing();
    ~entPosing();
    entPosing(const entPosing&) = delete;
    entPosing& operator=(const entPosing&) = delete;

    // The program's placement object, or null.
    static entPosing* Get();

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

    // The state.
    int32_t m_Mode = -1;
    bool m_bGrid = false;
    bool m_bValid = false;
    bool m_bSoftError = false;
    int32_t m_Error = entPOSING_NONE;
    P3f m_Position;
    qkVector<P3f> m_Points;
    qkVector<entPosingClick> m_Clicks;
    proPrototype* m_Prototype = nullptr;
    qkVector<PosingRoadPiece> m_CandidatePieces;
    qkVector<PosingRoadPiece> m_PlannedPieces;
    // The trees and resources a placement would clear, with their costs (priced, not removed).
    qkVector<entForestSelection*> m_DestroyedForests;
    qkVector<TreeRemovalEntry> m_DestroyedEntries;
    bool m_bClosed = false;
    float m_FieldArea = 0.0f;
    qkVector<P2f> m_FieldOutline;
    qkVector<P2f> m_SegmentOutline;
    qkVector<P2f> m_CarpetOutline;
    // The bridge's part graphics, grouped by kind: kind k holds the entries from m_BridgeEnds[k − 1] (0 for
    // k = 0) up to m_BridgeEnds[k].
    qkVector<sgNode*> m_BridgeGraphics;
    int32_t m_BridgeEnds[4] = {0, 0, 0, 0};
    qkVector<entOrientedRect> m_BridgeBoxes;
    qkVector<entOrientedRect> m_ScratchBoxes;
    PosingParams m_Params;
    // The debug toggle "_Road2 posing everywhere": every piece is accepted once split.
    static inline bool s_RoadPosingEverywhere = false;

private:
    // The bridge pattern of the prototype, or null.
    const srdRoadBridgePattern* GetBridgePattern() const;
    int32_t TestTerritoryInBox(const entOrientedRect& box);
    int32_t TestTerritoryInPolygon(const qkVector<P2f>& polygon);
    void HideBridgeGraphics();
    // The marks of the previous test are dropped and both lists emptied, so that each test prices afresh.
    void ClearDestroyedLists();
};
