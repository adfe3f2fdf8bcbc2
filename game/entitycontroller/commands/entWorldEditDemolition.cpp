// entWorldEdit: the demolition tool's edits: a road segment and a ground carpet.
#include "entWorldEdit.h"

#include "entSimulationHooks.h"
#include "qkReportError.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "wdMessageCodes.h"

#include <cmath>

namespace {

// The budget category of demolitions.
constexpr int32_t s_DemolitionCategory = 2;

// An unfilled m_PlayerExists hook lets any player through; otherwise an unknown one is logged
// under the edit's name and turned down.
bool KnownPlayer(const char* edit, int32_t player)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    if (!sim.m_PlayerExists.IsFilled() || sim.m_PlayerExists(player))
        return true;
    qkREPORT(wdMSG_INFO, "entWorldEdit::%s refused for player %d: unknown player", edit, player);
    return false;
}

} // namespace

bool entWorldEdit::DemolishRoadSegment(int32_t player, uint32_t segment)
{
    // The serial and the player are checked before anything changes, so a refused demolition
    // removes nothing and costs nothing.
    srdRoadManager* roads = srdRoadManager::Get();
    srdMeshSegment* found = roads != nullptr ? roads->FindSegmentBySerial(segment) : nullptr;
    if (found == nullptr || !KnownPlayer("DemolishRoadSegment", player))
        return false;
    // The cost is read before RemoveSegment, because found must not be used once the segment is
    // gone.
    const float cost = found->GetDestructionCost();
    roads->RemoveSegment(found);
    // The segment stays removed whatever its cost; a cost of 0 or one that is not finite only
    // skips the money. A cost of 50 takes 50 from the player and books +50 under the demolition
    // category.
    if (std::isfinite(cost) && cost != 0.0f)
    {
        entSimulationHooks& sim = entGetSimulationHooks();
        sim.m_AddPlayerMoney(player, -cost);
        sim.m_AddToBudget(player, s_DemolitionCategory, cost);
    }
    return true;
}

bool entWorldEdit::DemolishCarpet(int32_t player, uint32_t carpet)
{
    scaCarpetManager* carpets = scaCarpetManager::Get();
    // Serial 0 stands for no carpet and is not looked up.
    scaCarpet* found = carpets != nullptr && carpet != 0 ? carpets->FindCarpetBySerial(carpet) : nullptr;
    // Only a surface carpet is demolished so; a building's own carpet goes with the building.
    if (found == nullptr || !found->IsSurface() || !KnownPlayer("DemolishCarpet", player))
        return false;
    // The cast relies on the IsSurface check above. No money moves for a carpet.
    carpets->RemoveSurfaceCarpet(static_cast<scaCarpetSurface*>(found));
    return true;
}
