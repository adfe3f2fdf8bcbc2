// entWorldEdit: the roads' world edits: road chains, bridges, retyping and removing a segment.
#include "entWorldEdit.h"

#include "entForestModule.h"
#include "entPosing.h"
#include "entSimulationHooks.h"
#include "fwkGlobalSettings.h"
#include "proPrototype.h"
#include "qkReportError.h"
#include "srdMeshSegment.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// The trees of the band a new road takes (the road's half width widened as placement widens it) go, found by
// the forest queries here on every machine rather than taken from a preview's marks.
void ClearTreesAlong(const PosingRoadPiece& piece, float roadHalfWidth)
{
    entForestModule* forests = entForestModule::Get();
    if (forests == nullptr)
        return;
    PosingParams params;
    params.PosingParamsInit(fwkGetGlobalSettings());
    forests->ClearTreesAlongSegment(piece.m_Start, piece.m_End, roadHalfWidth + params.m_BBoxCollisionDoodadExt);
}

void Book(int32_t player, float cost)
{
    if (cost != 0.0f)
    {
        entGetSimulationHooks().m_AddPlayerMoney(player, -cost);
        entGetSimulationHooks().m_AddToBudget(player, 0, cost);
    }
}

// The checks of every edit where it runs: a known player (when a simulation answers), a finite cost of 0 or more.
bool Accepted(const char* edit, int32_t player, float cost)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const char* why = nullptr;
    if (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(player))
        why = "unknown player";
    else if (!std::isfinite(cost) || cost < 0.0f)
        why = "cost not finite or negative";
    if (why != nullptr)
        qkREPORT(wdMSG_INFO, "entWorldEdit::%s refused for player %d: %s", edit, player, why);
    return why == nullptr;
}

bool Finite(const P3f& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

bool entWorldEdit::LayRoadChain(int32_t player, const qkVector<PosingRoadPiece>& pieces, int32_t roadType, bool extend,
                                bool keepStart, bool keepTypes, float cost)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || !Accepted("LayRoadChain", player, cost))
        return false;
    for (const PosingRoadPiece& piece : pieces)
        if (!Finite(piece.m_Start) || !Finite(piece.m_End))
            return Accepted("LayRoadChain", player, NAN);
    roads->SetCurrentRoadType(roadType);
    for (const PosingRoadPiece& piece : pieces)
    {
        roads->AddStraightRoad(piece, extend, keepStart, keepTypes);
        ClearTreesAlong(piece, roads->GetParameters().m_OuterHalfWidth);
    }
    Book(player, cost);
    return true;
}

bool entWorldEdit::LayBridge(int32_t player, proPrototype* bridge, int32_t roadType, const srdRoadSubPiece& deck,
                             float cost)
{
    srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadBridgePattern* pattern = bridge != nullptr ? bridge->m_BridgePattern : nullptr;
    if (roads == nullptr || pattern == nullptr || !Accepted("LayBridge", player, cost))
        return false;
    if (!Finite(deck.m_Start) || !Finite(deck.m_End))
        return Accepted("LayBridge", player, NAN);
    // The parts come from the pattern itself, never from the lists a placement preview left behind.
    qkVector<int32_t>& parts = roads->GetBridgeParts();
    qkVector<P2f>& piers = roads->GetBridgePiers();
    pattern->Layout(deck.GetLength(), parts, piers);
    roads->SetCurrentRoadType(roadType);
    roads->SetCurrentRoadPrototype(bridge);
    roads->AddBridge(deck, parts, piers);
    ClearTreesAlong(PosingRoadPiece{deck.m_Start, deck.m_End}, roads->GetParameters().m_OuterHalfWidth);
    Book(player, cost);
    return true;
}

bool entWorldEdit::RetypeRoadSegment(int32_t player, uint32_t segment, int32_t roadType, float cost)
{
    srdRoadManager* roads = srdRoadManager::Get();
    srdMeshSegment* found = roads != nullptr ? roads->FindSegmentBySerial(segment) : nullptr;
    if (found == nullptr || !Accepted("RetypeRoadSegment", player, cost))
        return false;
    // The price is the conversion's where the edit runs, and the player pays it: a sender's figure moves
    // nothing else. A bridge keeps its type.
    const char* why = nullptr;
    if (roadType < 0 || roadType > 3 || found->IsBridge())
        why = "no such conversion";
    else if (cost != found->GetConversionPrice(roadType))
        why = "the cost is not the conversion's";
    else if (cost > 0.0f && entGetSimulationHooks().m_CanAfford.IsFilled() &&
             !entGetSimulationHooks().m_CanAfford(player, cost))
        why = "the player cannot pay the conversion";
    if (why != nullptr)
    {
        qkREPORT(wdMSG_INFO, "entWorldEdit::RetypeRoadSegment refused for player %d: %s", player, why);
        return false;
    }
    roads->RetypeSegment(found, roadType);
    Book(player, cost);
    return true;
}

bool entWorldEdit::RemoveRoadSegment(int32_t player, uint32_t segment, float cost)
{
    srdRoadManager* roads = srdRoadManager::Get();
    srdMeshSegment* found = roads != nullptr ? roads->FindSegmentBySerial(segment) : nullptr;
    if (found == nullptr || !Accepted("RemoveRoadSegment", player, cost))
        return false;
    roads->RemoveSegment(found);
    Book(player, cost);
    return true;
}
