// entPosingRules: the least snapping and validity routines that placement runs with until the full rules come.
#include "entPosingRules.h"

#include "entFootprintRect.h"
#include "entPosing.h"
#include "proPrototype.h"

#include <cmath>

// Applies a snap step and a test step per placement mode to the entPosing it is given. The snap
// steps prepare the outline or layout from the clicked points and m_Position; those with empty
// bodies leave the position as it is. The test steps then record the outcome in the same object:
// m_Valid for success, m_Error for the reason of a refusal. A return after setting m_Error leaves
// m_Valid unwritten, so it must already be false on entry.
void entPosingRules::SnapBuilding(entPosing&) {}

void entPosingRules::TestBuildings(entPosing& posing)
{
    posing.m_RoadPieces = posing.m_ConnectionPieces;
    qkVector<entBase*> removable, resources;
    entFootprintRect shrunk;
    const float tolerance = posing.m_Params.m_BuildingCollisionTolerance;
    // Growing by a negative amount shrinks the footprint, so overlaps at the rim within the
    // tolerance do not count. The lists filled here are local and are dropped on return.
    shrunk.InitGrown(posing.m_Footprint, -tolerance, -tolerance);
    if (posing.CollectEntitiesInRect(shrunk, removable, resources) > 0)
    {
        posing.m_Error = entPOSINGERROR_NOROOM;
        return;
    }
    posing.m_Valid = posing.TestFootprint(posing.m_Footprint);
}

void entPosingRules::SnapBridge(entPosing&) {}

void entPosingRules::TestBridge(entPosing& posing)
{
    posing.m_RoadPieces.clear();
    // Before the first click there is no deck to measure, and the position passes as valid.
    if (!posing.m_Points.empty())
    {
        const PosingRoadPiece deck{posing.m_Points[0], posing.m_Position};
        posing.m_RoadPieces.push_back(deck);
        const int32_t code = posing.TestBridgeClearance(deck, 400.0f);
        if (code != entPOSINGERROR_NONE)
        {
            posing.m_Error = code;
            return;
        }
    }
    posing.m_Valid = true;
}

void entPosingRules::SnapRoad(entPosing&) {}

void entPosingRules::TestRoad(entPosing& posing)
{
    posing.m_RoadPieces.clear();
    if (!posing.m_Points.empty())
    {
        entPosingProfilePiece piece;
        // Only the leg from the last clicked point to the cursor is tested; earlier legs are not
        // looked at again.
        piece.m_Start = posing.m_Points.back();
        piece.m_End = posing.m_Position;
        posing.m_RoadPieces.push_back({piece.m_Start, piece.m_End});
        // What the new road would clear: the entities within its half width and the clearing margin.
        entFootprintRect band;
        band.InitFromSegment(P2f(piece.m_Start.x, piece.m_Start.y), P2f(piece.m_End.x, piece.m_End.y), 0.0f,
                             1000.0f + posing.m_Params.m_BBoxCollisionDoodadExt);
        posing.CollectEntitiesInRect(band, posing.m_ToRemove, posing.m_ResourcesDestroyed);
        const int32_t code = posing.TestRoadSlope(piece, false);
        if (code != entPOSINGERROR_NONE)
        {
            posing.m_Error = code;
            return;
        }
    }
    posing.m_Valid = true;
}

void entPosingRules::SnapCarpetField(entPosing& posing)
{
    // Cleared before the prototype check, so that no outline of an earlier prototype stays behind.
    posing.m_Polygon.clear();
    if (posing.m_Prototype == nullptr)
        return;
    entFootprintRect field;
    const float margin = posing.m_Params.m_FieldCollisionTolerance;
    field.InitAxisAligned(P2f(posing.m_Position.x, posing.m_Position.y),
                          posing.m_Prototype->m_GabaritWidth + 2.0f * margin,
                          posing.m_Prototype->m_GabaritHeight + 2.0f * margin);
    P2f corners[4];
    field.GetCorners(corners);
    posing.m_Polygon.assign(corners, corners + 4);
    posing.m_PolygonHeight = posing.m_Position.z;
}

void entPosingRules::TestCarpetPolygon(entPosing& posing)
{
    posing.m_Polygon.clear();
    for (const P3f& p : posing.m_Points)
        posing.m_Polygon.emplace_back(p.x, p.y);
    // While the outline is open, the cursor stands in as its last corner.
    if (!posing.m_PolygonClosed)
        posing.m_Polygon.emplace_back(posing.m_Position.x, posing.m_Position.y);
    float area = 0.0f;
    const size_t n = posing.m_Polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const P2f& a = posing.m_Polygon[i];
        const P2f& b = posing.m_Polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is twice the signed area, and fabs accepts either winding. A 1000 by 1000 square
    // sums to 2000000, giving 100 here.
    posing.m_PolygonArea = 0.0001f * std::fabs(area) * 0.5f;
    // The minimum waits for closing, since an outline being drawn starts at zero area; the maximum
    // applies throughout.
    if (posing.m_PolygonClosed && posing.m_PolygonArea < posing.m_Params.m_MinManualCarpetFieldArea)
    {
        posing.m_Error = entPOSINGERROR_FIELDTOOSMALL;
        return;
    }
    if (posing.m_PolygonArea > posing.m_Params.m_MaxManualCarpetFieldArea)
    {
        posing.m_Error = entPOSINGERROR_FIELDTOOBIG;
        return;
    }
    posing.m_Valid = true;
}

void entPosingRules::SnapHousingBlock(entPosing& posing)
{
    if (posing.m_Points.empty())
        return;
    const P3f& corner = posing.m_Points[0];
    // The sides are signed: a cursor 500 right of and 300 below the corner gives (500, 0) and (0,
    // -300).
    posing.LayoutHousingBlock(P2f(posing.m_Position.x - corner.x, 0.0f), P2f(0.0f, posing.m_Position.y - corner.y));
}

void entPosingRules::TestHousingBlock(entPosing& posing)
{
    posing.BuildHousingBlock(true);
}

// TestFootprint can add to m_ToRemove and m_ResourcesDestroyed, so a caller that is only probing
// must trim them afterwards, as TestValidPosingRow does.
bool entPosingRules::TestLot(entPosing& posing, const entFootprintRect& lot)
{
    return posing.TestFootprint(lot);
}

int32_t entPosingRules::TestHousingLots(entPosing&)
{
    return entPOSINGERROR_NONE;
}
