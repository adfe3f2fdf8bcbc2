// entPosing: the placement object's road, field and bridge snapping and validity tests, with the state they use.
#pragma once

#include "P2f.h"
#include "P3f.h"
#include "PosingParams.h"
#include "PosingRoadPiece.h"
#include "TreeRemovalEntry.h"
#include "entOrientedRect.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class sgNode;
class srdMeshSegment;
class srdRoadBridgePattern;
class srdRoadManager;
struct entForestSelection;
struct entPosingCarpet;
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
    int32_t m_Mode = entPOSING_NONE;
    bool m_bGrid = false;
    bool m_Valid = false;
    bool m_bSoftError = false;
    int32_t m_Error = entPOSINGERROR_NONE;
    P3f m_Position;
    qkVector<P3f> m_Points;
    qkVector<entPosingClick> m_Clicks;
    proPrototype* m_Prototype = nullptr;
    qkVector<PosingRoadPiece> m_RoadPieces;
    qkVector<PosingRoadPiece> m_ConnectionPieces;
    // The trees and resources a placement would clear, with their costs (priced, not removed).
    qkVector<entForestSelection*> m_DestroyedForests;
    qkVector<TreeRemovalEntry> m_DestroyedEntries;
    bool m_PolygonClosed = false;
    float m_PolygonArea = 0.0f;
    qkVector<P2f> m_Polygon;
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
