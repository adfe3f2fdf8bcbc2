// entDebugCommandLink: the simulation controller's debug commands that act on the entities, and its terrain pick.
#include "entDebugCommandLink.h"
#include "entHookLink.h"

#include "P3f.h"
#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entConstructionManager.h"
#include "entGameCommandPayloads.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entStanding.h"
#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "tcTerrainController.h"

#include <cstring>

namespace {

// The entities of a list as they are now: a command may change the lists it walks.
qkVector<entBase*> Copy(entList list)
{
    const entManager* manager = entManager::Get();
    return manager != nullptr ? manager->GetList(list) : qkVector<entBase*>();
}

// The selected unit, when it is a building.
entBuilding* SelectedBuilding()
{
    entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    return selected != nullptr && selected->IsKindOf(entCLASS_BUILDING) ? static_cast<entBuilding*>(selected) : nullptr;
}

// Every building of the list goes through the destroy command, its cost charged to its owner, so that every
// machine of a game destroys it.
void DestroyAll(entList list)
{
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    if (commands == nullptr)
        return;
    for (entBase* entity : Copy(list))
        if (entity != nullptr && !entity->IsRemoving())
            commands->DestroyEntity(
                entCommandWords::MakeDestroy(entity->GetPlayerID(), entity->GetGuid(), entity->GetDestructionCost()));
}

// Every house takes newcomers of the first culture it admits up to its capacity, each an arrival command.
void FillHouses()
{
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (commands == nullptr)
        return;
    for (entBase* entity : Copy(entLIST_HOUSING))
    {
        entStanding* house = static_cast<entStanding*>(entity);
        int32_t culture = 0;
        while (culture < 6 && !hooks.m_HouseAcceptsCulture(house, culture))
            ++culture;
        if (culture == 6)
            continue;
        // The house's entry delay would take one newcomer at a time: the debug fill lifts it before each one.
        const uint32_t capacity = house->GetCapacity();
        for (uint32_t n = house->GetOccupantCount(); n < capacity; ++n)
        {
            house->SetNextEntryTime(0);
            commands->MoveCitizen(
                simCitizenArrival(0, culture, 0, house->GetGuid(), simCitizenArrival::MODE_CHANGE_HOME));
        }
    }
}

bool PickTerrainPoint(int32_t screenX, int32_t screenY, float& x, float& y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    P3f point;
    if (terrain == nullptr || !terrain->PickScreenPoint(screenX, screenY, point))
        return false;
    x = point.x;
    y = point.y;
    return true;
}

} // namespace

bool entDebugCommandLink::Run(const char* label)
{
    if (label == nullptr)
        return false;
    auto is = [label](const char* name) { return std::strcmp(label, name) == 0; };
    entManager* manager = entManager::Get();
    if (is("Rebuild"))
    {
        // Every entity builds its model variant again on its own prototype.
        for (entBase* entity : Copy(entLIST_ALL))
            if (entity != nullptr && entity->GetPrototype() != nullptr && !entity->IsRemoving())
                entity->ChangePrototype(entity->GetPrototype(), entity->GetVariant());
    }
    else if (is("ShowDebugInfo"))
    {
        if (manager != nullptr)
            manager->m_ShowDebugInfo = !manager->m_ShowDebugInfo;
    }
    else if (is("ViewDumpCitoyen"))
    {
        if (manager != nullptr)
            manager->m_ViewDumpCitoyen = !manager->m_ViewDumpCitoyen;
    }
    else if (is("StartFireOnSelection"))
    {
        if (entBuilding* building = SelectedBuilding())
            building->StartFire();
    }
    else if (is("StopFireOnSelection"))
    {
        if (entBuilding* building = SelectedBuilding())
            building->StopFire(true);
    }
    else if (is("Speed Construction"))
    {
        if (entConstructionManager* construction = entConstructionManager::Get())
            construction->SetInstant(!construction->IsInstant());
    }
    else if (is("FillCitoyens"))
        FillHouses();
    else if (is("DestroyStanding"))
        DestroyAll(entLIST_HOUSING);
    else if (is("DestroyIndustries"))
        DestroyAll(entLIST_WORKPLACES);
    else
        return false;
    return true;
}

void entDebugCommandLink::Fill()
{
    Link(true);
}

void entDebugCommandLink::Empty()
{
    Link(false);
}

void entDebugCommandLink::Link(bool fill)
{
    simCityHooks& city = simGetCityHooks();
    entLinkHook(city.m_RunEntityDebugCommand, &entDebugCommandLink::Run, fill);
    entLinkHook(city.m_PickTerrainPoint, PickTerrainPoint, fill);
}
