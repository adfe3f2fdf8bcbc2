// entCityWorkLink: the entity side of the city's monthly and five-daily work, and the placement's city entries.
#include "entCityWorkLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entConstructionManager.h"
#include "entManager.h"
#include "entPosingHooks.h"
#include "proPrototype.h"
#include "scaCarpetHooks.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simFunction.h"
#include "simMapManagerModule.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

namespace {

// Every workplace of the manager's list with what the monthly removal reads; the empty-since time is brought
// up to date first, on the step clock, so that a workplace left without workers is seen at the latest now.
void ListWorkplaces(qkVector<simWorkplaceState>& workplaces)
{
    workplaces.clear();
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    for (entBase* entity : manager->GetList(entLIST_WORKPLACES))
    {
        if (entity == nullptr)
            continue;
        entity->UpdateNoWorkerTime();
        const proPrototype* prototype = entity->GetPrototype();
        simWorkplaceState state;
        state.m_Entity = entity;
        state.m_HasJobAndPrototype = entity->GetJobRecord() != nullptr && prototype != nullptr;
        state.m_IsCityHall = prototype != nullptr && prototype->m_IsCityHall;
        state.m_MarkedForDemolition = entity->IsRemoving();
        const uint64_t since = entity->GetNoWorkerSince();
        state.m_EmptySince = since == ~uint64_t{0} ? -1 : static_cast<int64_t>(since);
        workplaces.push_back(state);
    }
}

// A demolition site in the workplace's place; where none is made (game state 11, no construction manager) the
// entity's own removal runs.
void DemolishWorkplace(void* workplace)
{
    entBase* entity = static_cast<entBase*>(workplace);
    if (entity == nullptr || entity->IsRemoving())
        return;
    if (entity->CreateConstruction() == nullptr)
        entity->Remove();
}

void ResetScaffoldingActions()
{
    if (entConstructionManager* construction = entConstructionManager::Get())
        construction->GetScaffolding().ResetScaffoldingCount();
}

// The carpet's entity value: the condition (hit points) of its entity.
float EntityValue(const entBase* entity)
{
    return entity != nullptr ? entity->GetHitPoints() : 0.0f;
}

// A district sale's price booked as the player's income of that category (0 for a sale).
void AddToIncome(int32_t index, int32_t category, float amount)
{
    simPlayerManager* players = simPlayerManager::Get();
    simPlayer* player = players != nullptr && index >= 0 ? players->GetPlayer(uint32_t(index)) : nullptr;
    if (player != nullptr && category >= 0)
        player->AddIncome(uint32_t(category), amount);
}

void ClearMapMarks()
{
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->ClearServiceMarks();
}

// The layers the placed prototype emits are recomputed on the next steps, one a step.
void PrototypePlaced(proPrototype* prototype)
{
    simFunction* functions = simFunction::Get();
    if (functions != nullptr && prototype != nullptr)
        functions->RequestLayersOf(prototype->m_Transmitter);
}

} // namespace

void entCityWorkLink::RefreshAppearance(entBase* building)
{
    if (building == nullptr)
        return;
    building->UpdateNoWorkerTime();
}

int32_t entCityWorkLink::ComputeCityLevel(uint32_t, float percent)
{
    const entManager* manager = entManager::Get();
    return manager != nullptr ? static_cast<int32_t>(manager->ComputeCityLevel(percent)) : 0;
}

void entCityWorkLink::Fill()
{
    Link(true);
}

void entCityWorkLink::Empty()
{
    Link(false);
}

void entCityWorkLink::Link(bool fill)
{
    simCityHooks& city = simGetCityHooks();
    entLinkHook(city.m_ListWorkplaces, ListWorkplaces, fill);
    entLinkHook(city.m_DemolishWorkplace, DemolishWorkplace, fill);
    entLinkHook(city.m_ComputeCityLevel, &entCityWorkLink::ComputeCityLevel, fill);
    entLinkHook(city.m_ResetScaffoldingActions, ResetScaffoldingActions, fill);
    entLinkHook(simGetCitizenHooks().m_RefreshAppearance, &entCityWorkLink::RefreshAppearance, fill);
    entLinkHook(scaGetCarpetHooks().m_GetEntityValue, EntityValue, fill);
    entPosingHooks& posing = entGetPosingHooks();
    entLinkHook(posing.m_AddToIncome, AddToIncome, fill);
    entLinkHook(posing.m_ClearMapMarks, ClearMapMarks, fill);
    entLinkHook(posing.m_PrototypePlaced, PrototypePlaced, fill);
}
