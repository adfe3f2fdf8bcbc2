// uniDemolition: the rules of the demolition tool, and the orders and edits it gives.
#include "uniDemolition.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entWorldEditCommand.h"
#include "proPrototype.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "uniSelectionModule.h"
#include "uniUnitHooks.h"
#include "wdGameModeHooks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

constexpr int s_StateEditor = 11;

void Message(const char* key)
{
    entGetPosingHooks().m_ShowConstructionText(key);
}

// Lower-cases a copy of the name, because the hook expects it so: "Old_Gate" is asked for as
// "old_gate". The lambda takes an unsigned char since std::tolower is undefined for negative
// values. With the hook empty the answer is false, so nothing is protected.
bool IsProtected(const proPrototype& prototype)
{
    std::string name = prototype.GetName().c_str();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return uniGetUnitHooks().m_IsProtectedPrototype(name.c_str());
}

} // namespace

// Takes the first thing found in the order entity, road segment, carpet; a selected entity ends
// the method even when it is refused, so a road or carpet is reached only with no entity selected.
bool uniDemolition::DemolishSelection()
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    const bool freePlay = hooks.m_IsFreePlay();
    if (entBase* entity = uniSelectionModule::GetSelectedEntity())
    {
        const proPrototype* prototype = entity->GetPrototype();
        if (entity->IsRemoving() || prototype == nullptr)
            return false;
        if (entity->IsKindOf(entCLASS_BUILDING) && static_cast<const entBuilding*>(entity)->IsBurning())
        {
            Message("WID_BUILDING_IN_FIRE");
            return false;
        }
        // Fire and city hall are tested before free play is considered, so they hold in free play
        // too; the prototype's own ban and the protected list below do not.
        if (prototype->m_IsCityHall)
        {
            Message("WID_BUILDING_IS_TOWNHALL");
            return false;
        }
        if (!freePlay && (prototype->m_CantBeDemolished || IsProtected(*prototype)))
        {
            Message("WID_BUILDING_CANTBEDEMOLISHED");
            return false;
        }
        // Refused without a word: what the player cannot inspect, what is not active, what another owns.
        if (wdGetGameModeHooks().m_GetGameState() != s_StateEditor && !prototype->m_ShowInfos)
            return false;
        if (!entity->IsActive() && !freePlay)
            return false;
        // Ownership has no exception, neither for free play nor for the editor state.
        if (entity->GetPlayerID() != player)
            return false;
        // A refused order shows its message and still counts as handled, so the result is true
        // either way.
        if (!entity->IssueOrder(entORDER_DEMOLISH))
            Message("WID_BUILDING_IN_CONSTRUCTION");
        return true;
    }
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads != nullptr && roads->GetCurrentSegment() != nullptr)
    {
        // The edit is issued before the unselect, which clears the current segment; it carries the
        // segment's serial, not its pointer.
        entWorldEditCommand::DemolishRoadSegment(player, roads->GetCurrentSegment()->m_nSerial).Issue();
        if (uniSelectionModule* selection = uniSelectionModule::Get())
            selection->Unselect(nullptr, true);
        return false;
    }
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (carpets != nullptr && carpets->GetSelectedCarpet() != nullptr)
    {
        entWorldEditCommand::DemolishCarpet(player, static_cast<scaCarpet*>(carpets->GetSelectedCarpet())->GetSerial())
            .Issue();
    }
    return false;
}
