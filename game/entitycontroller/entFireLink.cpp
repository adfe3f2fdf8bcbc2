// entFireLink: the entity controller's filling of the fire module's and the helicopters' hooks.
#include "entFireLink.h"
#include "entHookLink.h"

#include "entBuilding.h"
#include "entHelicoInst.h"
#include "entHelicoModule.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "sgNode.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simFireHooks.h"
#include "simIncendieModule.h"

namespace {

// Answers the hooks of the fire module, the city, the interface, the simulation and the citizens
// with free functions that pass each call on to an entity, the entity manager, the identifier
// register, the fire module or the helicopter module. The modules are looked up at each call and
// not kept, so a call made while one is absent does nothing or gives null or false. Link pairs
// each hook with its function, and Fill and Empty both run through it.
entBuilding* AsBuilding(entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) ? static_cast<entBuilding*>(entity) : nullptr;
}

void ListEntities(qkVector<entBase*>& out)
{
    // Without a manager the caller's list keeps what it held; it is not emptied.
    if (const entManager* manager = entManager::Get())
        out = manager->GetList(entLIST_ALL);
}

bool DescribeEntity(entBase* entity, simFireEntity& out)
{
    if (entity == nullptr)
        return false;
    // The record is reset first because the blocks below set only what applies to this entity.
    // Without it a record used again would keep the prototype or fire values of the entity before.
    // For a null entity the record is not touched at all.
    out = simFireEntity();
    out.m_Position = entity->GetPosition();
    out.m_Height = entity->GetHeight();
    out.m_Guid = entity->GetGuid();
    out.m_ClassId = entity->GetClassID();
    // An entity that only waits for its destruction counts as being removed too.
    out.m_Removing = entity->IsRemoving() || entity->IsPendingDestruction();
    if (const proPrototype* prototype = entity->GetPrototype())
    {
        out.m_HasPrototype = true;
        out.m_FireExempt = prototype->m_FireExempt;
        out.m_IsRuin = prototype->m_IsRuin;
        out.m_FireRisk = prototype->m_FireRisk;
        out.m_PropagationThreshold = prototype->m_PropagationFireThreshold;
        out.m_GabaritWidth = prototype->m_GabaritWidth;
    }
    // A decoration passes this test as well, since it answers the building's kinds. For an entity
    // that is no building the fire fields keep their defaults.
    if (const entBuilding* building = AsBuilding(entity))
    {
        out.m_IsBuilding = true;
        out.m_Burning = building->IsBurning();
        // A helicopter of another kind over the building leaves this false.
        out.m_HasFiremen =
            building->GetHelico() != nullptr && building->GetHelico()->GetKind() == entHelicoInst::KIND_FIREMEN;
        out.m_Heat = building->GetFireHeat();
        out.m_CollapseStart = building->GetCollapseStart();
        out.m_RuinTime = building->GetRuinTime();
        out.m_FireElapsed = building->GetFireElapsed();
        out.m_FireDuration = building->GetFireDuration();
    }
    if (entity->IsKindOf(entCLASS_STANDING))
        out.m_ConflictLevel = int32_t(static_cast<const entStanding*>(entity)->GetStoredConflictLevel());
    return true;
}

// A null entity or one that is no building is passed over, here and in the fire setters below, so
// the caller needs no check of the kind first.
void StartFire(entBase* entity)
{
    if (entBuilding* building = AsBuilding(entity))
        building->StartFire();
}

void StopFire(entBase* entity, bool notify)
{
    if (entBuilding* building = AsBuilding(entity))
        building->StopFire(notify);
}

void SetFireHeat(entBase* entity, uint32_t heat)
{
    if (entBuilding* building = AsBuilding(entity))
        building->SetFireHeat(heat);
}

void SetCollapseStart(entBase* entity, uint64_t time)
{
    if (entBuilding* building = AsBuilding(entity))
        building->SetCollapseStart(time);
}

void SetRuinTime(entBase* entity, uint64_t time)
{
    if (entBuilding* building = AsBuilding(entity))
        building->SetRuinTime(time);
}

void UpdateFireLook(entBase* entity)
{
    if (entBuilding* building = AsBuilding(entity))
        building->UpdateFireLook();
}

void HideGraphic(entBase* entity)
{
    if (entity != nullptr)
        entity->HideGraphics();
}

void DrawAt(entBase* entity, const P3f& position)
{
    if (entity != nullptr)
        entity->RefreshGraphic(position);
}

void RemoveEntity(entBase* entity)
{
    if (entity != nullptr)
        entity->Remove();
}

entBase* FindByGuid(uint32_t guid)
{
    const entIdRegister* ids = entIdRegister::Get();
    // Guid 0 stands for no entity and is answered with null before the register is asked.
    return ids != nullptr && guid != 0 ? ids->FindEntity(guid) : nullptr;
}

entBase* ReplaceByPrototype(entBase* entity, const char* name)
{
    entManager* manager = entManager::Get();
    proPrototype* prototype = proFindPrototype(name);
    // An unknown prototype name gives null and leaves the entity in its place, so the caller has
    // to check the result.
    return manager != nullptr && prototype != nullptr ? manager->ReplaceBuilding(entity, prototype) : nullptr;
}

// The entity is not used: the cool-down goes to the fire module as a whole.
void CoolDown(entBase*)
{
    if (simIncendieModule* fires = simIncendieModule::Get())
        fires->CoolDown();
}

void StepHelicopters(int64_t now)
{
    if (entHelicoModule* helicopters = entHelicoModule::Get())
        helicopters->Step(now);
}

bool HasMediaHelicoOver(const entBase* entity)
{
    const entHelicoModule* helicopters = entHelicoModule::Get();
    return helicopters != nullptr && helicopters->HasMediaHelicoOver(entity);
}

void RecallHelicosFrom(entBase* entity)
{
    if (entHelicoModule* helicopters = entHelicoModule::Get())
        helicopters->RecallFrom(entity);
}

} // namespace

// Filling and emptying walk the same list, so an entry added here is also emptied at the end. A
// function must keep the signature of its hook.
void entFireLink::Link(bool fill)
{
    simFireHooks& fires = simGetFireHooks();
    entLinkHook(fires.m_ListEntities, ListEntities, fill);
    entLinkHook(fires.m_DescribeEntity, DescribeEntity, fill);
    entLinkHook(fires.m_StartFire, StartFire, fill);
    entLinkHook(fires.m_StopFire, StopFire, fill);
    entLinkHook(fires.m_SetFireHeat, SetFireHeat, fill);
    entLinkHook(fires.m_SetCollapseStart, SetCollapseStart, fill);
    entLinkHook(fires.m_SetRuinTime, SetRuinTime, fill);
    entLinkHook(fires.m_UpdateFireLook, UpdateFireLook, fill);
    entLinkHook(fires.m_HideGraphic, HideGraphic, fill);
    entLinkHook(fires.m_DrawAt, DrawAt, fill);
    entLinkHook(fires.m_RemoveEntity, RemoveEntity, fill);
    entLinkHook(fires.m_FindByGuid, FindByGuid, fill);
    entLinkHook(fires.m_ReplaceByPrototype, ReplaceByPrototype, fill);
    entLinkHook(entGetInterfaceHooks().m_CoolDown, CoolDown, fill);
    entLinkHook(simGetCityHooks().m_StepHelicopters, StepHelicopters, fill);
    entLinkHook(entGetSimulationHooks().m_HasMediaHelicoOver, HasMediaHelicoOver, fill);
    entLinkHook(entGetSimulationHooks().m_RecallHelicosFrom, RecallHelicosFrom, fill);
    // The citizens' query shares its function with the simulation's above, so both get the same
    // answer for a building.
    entLinkHook(simGetCitizenHooks().m_HasMediaHelicoOver, HasMediaHelicoOver, fill);
}

void entFireLink::Fill()
{
    Link(true);
}

void entFireLink::Empty()
{
    Link(false);
}
