// entPosingNetworkRules: placement's rules for roads, bridges and carpet fields, which test against the network.
#include "entPosingNetworkRules.h"

#include "P2f.h"
#include "entFootprintRect.h"
#include "entPosing.h"
#include "entPosingHooks.h"

namespace {

// The entities within a road's half width and the clearing margin of each planned piece.
void CollectAlongPieces(entPosing& posing)
{
    for (const PosingRoadPiece& piece : posing.m_RoadPieces)
    {
        entFootprintRect band;
        band.InitFromSegment(P2f(piece.m_Start.x, piece.m_Start.y), P2f(piece.m_End.x, piece.m_End.y), 0.0f,
                             1000.0f + posing.m_Params.m_BBoxCollisionDoodadExt);
        posing.CollectEntitiesInRect(band, posing.m_ToRemove, posing.m_ResourcesDestroyed);
    }
}

} // namespace

void entPosingNetworkRules::SnapBridge(entPosing& posing)
{
    posing.SnapBridgePosition();
}

void entPosingNetworkRules::TestBridge(entPosing& posing)
{
    posing.m_RoadPieces.clear();
    posing.m_ConnectionPieces.clear();
    posing.TestValidPosingBridge();
    if (!posing.m_ConnectionPieces.empty())
        posing.m_RoadPieces.push_back(
            PosingRoadPiece{posing.m_ConnectionPieces.front().m_Start, posing.m_ConnectionPieces.back().m_End});
}

void entPosingNetworkRules::SnapRoad(entPosing& posing)
{
    posing.SnapRoadPosition();
}

void entPosingNetworkRules::TestRoad(entPosing& posing)
{
    posing.m_RoadPieces.clear();
    // Before the first point there is nothing to test: the first click starts the chain.
    if (posing.m_Points.empty())
    {
        posing.m_Valid = true;
        return;
    }
    posing.m_ConnectionPieces.clear();
    posing.TestValidPosingRoad();
    posing.m_RoadPieces = posing.m_ConnectionPieces;
    posing.m_ConnectionPieces.clear();
    CollectAlongPieces(posing);
}

void entPosingNetworkRules::SnapBuilding(entPosing& posing)
{
    posing.SnapBuildingPosition();
}

void entPosingNetworkRules::TestBuildings(entPosing& posing)
{
    posing.TestValidPosingBuilding();
}

void entPosingNetworkRules::SnapCarpetField(entPosing& posing)
{
    if (entGetPosingHooks().m_FindEnclosedArea)
        posing.SnapCarpetPick();
    else
        entPosingRules::SnapCarpetField(posing);
}

void entPosingNetworkRules::SnapHousingBlock(entPosing& posing)
{
    posing.SnapRowPosition();
}

void entPosingNetworkRules::TestHousingBlock(entPosing& posing)
{
    posing.TestValidPosingRow();
}

void entPosingNetworkRules::TestCarpetPolygon(entPosing& posing)
{
    posing.TestValidPosingCarpetField();
}
