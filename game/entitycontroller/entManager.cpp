// entManager: the owner of every entity, its lists and service maps, and the entity block of a situation.
#include "entManager.h"

#include "entBase.h"
#include "entBuilding.h"
#include "entClassRegister.h"
#include "entConstructionManager.h"
#include "entGhostManager.h"
#include "entHelicoModule.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entMinimapEntities.h"
#include "entMovingPartManager.h"
#include "entMovingPartRecord.h"
#include "entPosing.h"
#include "entPosingCommand.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "genScriptCurrentEntity.h"
#include "linkParticle.h"
#include "proEntityHooks.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkCString.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "saySayneteController.h"
#include "sgNode.h"
#include "simCity.h"
#include "simCulture.h"
#include "simGangLordModule.h"
#include "simIncendieModule.h"
#include "wdEntityHooks.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Owns the entities from their creation or loading to their deletion, and files each one in a list
// of all, in lists by kind and in service maps by prototype. AddEntity does the filing and tells
// the simulation. Leaving has two halves, UnregisterOutside for the other modules and then the
// lists, done at once by RemoveEntity or for a whole batch by ProcessDestructions, which also
// frees the memory. Change counters rise with the lists and tell the cached counts and prototypes
// when to be rebuilt. This pointer leads the plain hook functions to the first manager built.
entManager* g_entManager = nullptr;

// The hook holds a plain function, so the manager is looked up when the call comes; without one
// nothing happens.
void HideUnplacedGraphicsOfManager()
{
    if (g_entManager != nullptr)
        g_entManager->HideUnplacedGraphics();
}

void DeleteAllEntitiesOfManager()
{
    if (g_entManager != nullptr)
        g_entManager->DeleteAll();
}

// Takes out the first occurrence only and keeps the order of the rest; an entity that is not in
// the list changes nothing.
void EraseOne(qkVector<entBase*>& list, entBase* entity)
{
    const auto it = std::find(list.begin(), list.end(), entity);
    if (it != list.end())
        list.erase(it);
}

// Each node below is switched by itself, so the whole graphic follows and not just its root.
void SetVisibleRecursive(sgNode* node, bool visible)
{
    if (node == nullptr)
        return;
    if (visible)
        node->Show();
    else
        node->Hide();
    for (uint32_t i = 0; i < node->GetNbSons(); ++i)
        SetVisibleRecursive(node->GetSon(i), visible);
}

// The entities of one destruction step as an open-addressing table over a power of two with a multiplicative
// hash: the step asks it some tens of thousands of times whether an entity goes.
size_t BatchSlot(const qkVector<const entBase*>& table, const entBase* entity)
{
    // The low four address bits are dropped because they hardly differ between allocated objects.
    // The mask at the end replaces a modulo and works only while the table size is a power of two.
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(entity) >> 4);
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (table.size() - 1);
}

qkVector<const entBase*> MakeBatchTable(const qkVector<entBase*>& entities)
{
    // The table has at least four slots per entity, so it is at most a quarter full: 10 entities
    // need 40 and get 64. The free slots matter for correctness too, as a search for an absent
    // entity ends only at an empty one.
    size_t size = 16;
    while (size < entities.size() * 4)
        size <<= 1;
    qkVector<const entBase*> table(size, nullptr);
    for (const entBase* entity : entities)
    {
        size_t i = BatchSlot(table, entity);
        // A taken slot sends the entity on to the next one, wrapping at the end. Meeting the
        // entity itself also stops the walk, so a duplicate takes no second slot.
        while (table[i] != nullptr && table[i] != entity)
            i = (i + 1) & (size - 1);
        table[i] = entity;
    }
    return table;
}

bool BatchContains(const qkVector<const entBase*>& table, const entBase* entity)
{
    // The search follows the same path as the insertion, so it may stop at the first empty slot:
    // the entity would have been put there.
    for (size_t i = BatchSlot(table, entity); table[i] != nullptr; i = (i + 1) & (table.size() - 1))
        if (table[i] == entity)
            return true;
    return false;
}

bool IsHouseName(const char* name)
{
    return qkStrICmp(name, "house") == 0 || qkStrICmp(name, "house2") == 0 || qkStrICmp(name, "house3") == 0;
}

// What the building counts accept: an active entity that has no construction under way and is not
// destroyed.
bool Counts(const entBase* entity)
{
    return entity->IsActive() && !entity->HasConstruction() && !entity->IsDestroyed();
}

} // namespace

bool entManager::PrototypeOrder::operator()(const proPrototype* a, const proPrototype* b) const
{
    // The identifier decides, then the name, and the address only when both are equal. Maps keyed
    // this way are walked in an order that does not depend on where the prototypes lie in memory,
    // unless two share identifier and name. The address step keeps two such prototypes as separate
    // keys.
    if (a->m_InternalID != b->m_InternalID)
        return a->m_InternalID < b->m_InternalID;
    const int byName = std::strcmp(a->m_Name.c_str(), b->m_Name.c_str());
    if (byName != 0)
        return byName < 0;
    return std::less<const proPrototype*>()(a, b);
}

entManager::entManager()
{
    m_IdRegister = qkNEW(qkMEM_CAT_DEFAULT, entIdRegister);
    m_Ghosts = qkNEW(qkMEM_CAT_DEFAULT, entGhostManager);
    // Only the first manager becomes the global one and fills the hooks; the destructor undoes
    // this under the same condition.
    if (g_entManager == nullptr)
    {
        g_entManager = this;
        wdGetEntityHooks().m_EntitiesPostLoad = HideUnplacedGraphicsOfManager;
        // The prototype managers delete every entity before the prototypes the entities point at.
        proGetEntityHooks().m_DeleteAllEntities = DeleteAllEntitiesOfManager;
    }
}

entManager::~entManager()
{
    // The entities go while the identifier register still exists, because DeleteAll takes each of
    // them out of it.
    DeleteAll();
    ClearAllManager();
    qkDELETE(m_Ghosts);
    qkDELETE(m_IdRegister);
    if (g_entManager == this)
    {
        g_entManager = nullptr;
        // The entry is emptied only while it still holds this function, so that a function put
        // there by someone else stays.
        if (wdGetEntityHooks().m_EntitiesPostLoad.Get() == HideUnplacedGraphicsOfManager)
            wdGetEntityHooks().m_EntitiesPostLoad = nullptr;
        proGetEntityHooks().m_DeleteAllEntities = nullptr;
        if (simCity* city = simCity::Get())
            city->UnregisterStateHashPart(HASH_PART);
    }
}

entManager* entManager::Get()
{
    return g_entManager;
}

void entManager::AddToServiceMaps(entBase* entity)
{
    ++m_ChangeCount;
    const proPrototype* prototype = entity->GetPrototype();
    if (prototype == nullptr)
        return;
    // Bit n of the mask stands for service kind n: a mask of 5 files the entity under kinds 0 and
    // 2. An entity without a prototype is in no map.
    const uint32_t kinds = entGetSimulationHooks().m_GetServiceKinds(prototype);
    for (uint32_t kind = 0; kind < SERVICE_KIND_COUNT; ++kind)
        if ((kinds & (1u << kind)) != 0)
            m_ServiceMaps[kind][prototype].push_back(entity);
}

// The entity is looked up under the prototype it has now, so the prototype must not change between
// adding and removing. Every map is searched instead of asking for the service kinds again, so the
// result does not depend on the mask still being the same.
void entManager::RemoveFromServiceMaps(entBase* entity)
{
    ++m_ChangeCount;
    const proPrototype* prototype = entity->GetPrototype();
    if (prototype == nullptr)
        return;
    for (ServiceMap& map : m_ServiceMaps)
    {
        const auto it = map.find(prototype);
        if (it != map.end())
            EraseOne(it->second, entity);
    }
}

void entManager::AddJobEntity(entBase* entity)
{
    if (entity == nullptr)
        return;
    m_Lists[entLIST_JOB_ENTITIES].push_back(entity);
    ++m_KindStamp;
}

const entManager::KindCounts& entManager::GetKindCounts() const
{
    // The counts are kept until the kind stamp moves, so whatever changes the lists behind them
    // has to raise m_KindStamp.
    if (m_KindCountsStamp == m_KindStamp)
        return m_KindCounts;
    m_KindCounts = KindCounts();
    for (const entBase* entity : m_Lists[entLIST_ALL])
    {
        if (entity == nullptr)
            continue;
        // The three counts are independent: a housing entity that also has a job record adds to
        // both.
        m_KindCounts.m_Housing += entity->IsKindOf(entCLASS_STANDING) ? 1 : 0;
        m_KindCounts.m_Jobs += entity->GetJobRecord() != nullptr ? 1 : 0;
        m_KindCounts.m_Leisure += entity->GetActivityRecord() != nullptr ? 1 : 0;
    }
    m_KindCountsStamp = m_KindStamp;
    return m_KindCounts;
}

void entManager::AddToKindLists(entBase* entity)
{
    ++m_BuildingsStamp;
    auto add = [&](entList list) { m_Lists[list].push_back(entity); };
    // The exact class identifier decides, not IsKindOf, so a class derived from a building needs a
    // case of its own to be listed. The choice of lists matters to the readers: GetCityHall sees
    // only the buildings list, and CountBuildings the housing, workplaces and bridges.
    switch (entity->GetClassID())
    {
    case entCLASS_BRIDGE:
        add(entLIST_BRIDGES);
        break;
    case entCLASS_TREE:
        add(entLIST_TREES);
        break;
    case entCLASS_GROUP:
        add(entLIST_GROUPS);
        break;
    case entCLASS_WORKER:
        add(entLIST_WORKERS);
        add(entLIST_BUILDINGS);
        add(entLIST_WORKPLACES);
        break;
    case entCLASS_BUILDING:
        add(entLIST_BUILDINGS);
        add(entLIST_WORKPLACES);
        break;
    case entCLASS_STANDING:
        add(entLIST_HOUSING);
        add(entLIST_BUILDINGS);
        break;
    case entCLASS_FOREST:
        add(entLIST_FORESTS);
        break;
    case entCLASS_RESOURCE:
        add(entLIST_RESOURCES);
        break;
    case entCLASS_DECOR:
        add(entLIST_DECORATIONS);
        add(entLIST_BUILDINGS);
        add(entLIST_WORKPLACES);
        break;
    case entCLASS_HOTEL:
        add(entLIST_HOTELS);
        add(entLIST_BUILDINGS);
        break;
    default:
        break;
    }
}

// The entity must already have its prototype, player and world state, because they decide which
// lists and modules take it. Load therefore calls this after the record was read.
void entManager::AddEntity(entBase* entity)
{
    if (entity == nullptr)
        return;
    entSimulationHooks& sim = entGetSimulationHooks();
    ++m_ChangeCount;
    ++m_KindStamp;
    m_Lists[entLIST_ALL].push_back(entity);
    EnsureStateHashPart();
    AddToServiceMaps(entity);
    sim.m_ScoringUpdateBuilding(entity, true);
    AddToKindLists(entity);
    const proPrototype* prototype = entity->GetPrototype();
    if (prototype != nullptr && prototype->m_TransmitterCulture != nullptr)
        m_Lists[entLIST_CULTURE_EMITTERS].push_back(entity);
    if (prototype != nullptr && prototype->m_TransmitterActivity != nullptr && !entity->IsGhost())
    {
        // Bits 0 to 2 select the three activity lists, which must follow one another in the list
        // enumeration: flags of 6 put the entity in the second and the third. Ghosts are left out.
        const uint32_t flags = sim.m_GetActivityFlags(prototype);
        for (uint32_t i = 0; i < 3; ++i)
            if ((flags & (1u << i)) != 0)
                m_Lists[entLIST_ACTIVITY0 + i].push_back(entity);
    }
    // A player id that names no player is kept in the entity, which then joins no player.
    const int32_t player = entity->GetPlayerID();
    if (player >= 0 && sim.m_PlayerExists(player))
        sim.m_PlayerAddEntity(player, entity);
    if (entity->IsInWorld())
        sim.m_GroupAddEntity(entity);
    if (prototype != nullptr && entity->IsInWorld())
    {
        sim.m_RegisterTownServices(entity);
        if (prototype->m_IsStationTaxi)
            m_Lists[entLIST_TAXI_STATIONS].push_back(entity);
        if (prototype->m_IsStationBus)
            m_Lists[entLIST_BUS_STATIONS].push_back(entity);
        if (prototype->m_IsStationMetro)
            m_Lists[entLIST_METRO_STATIONS].push_back(entity);
        if (prototype->m_IsGangLord)
            m_Lists[entLIST_GANG_LORDS].push_back(entity);
        // A training building joins exactly one of two lists, depending on whether its prototype's
        // job flag word is zero.
        if (prototype->m_IsTrainingBuilding)
            m_Lists[sim.m_GetJobFlagWord(prototype) != 0 ? entLIST_TRAINING_WITH_FLAGS : entLIST_TRAINING_WITHOUT_FLAGS]
                .push_back(entity);
    }
}

// Makes the other modules let go of an entity that is about to leave. The entity must still be
// whole here, since its player, records, helicopter and guid are all used; the manager's own lists
// and the memory are left to the caller.
void entManager::UnregisterOutside(entBase* entity)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_Unselect(entity);
    const int32_t player = entity->GetPlayerID();
    if (player >= 0 && sim.m_PlayerExists(player))
        sim.m_PlayerRemoveEntity(player, entity);
    sim.m_ScoringUpdateBuilding(entity, false);
    ui.m_ForgetEntity(entity);
    genScriptCurrentEntity::Forget(entity);
    entity->Unregister();
    // Its moving parts stop being driven.
    if (entMovingPartRecord* parts = entity->GetMovingPartRecord())
        if (entMovingPartManager* manager = entMovingPartManager::Get())
            manager->Remove(parts);
    sim.m_GroupRemoveEntity(entity);
    // The workers leave the workplace that goes and the customers its activity, so that no citizen keeps it.
    if (simJobComponent* job = entity->GetJobRecord())
        job->DismissAll();
    if (simActivityComponent* activity = entity->GetActivityRecord())
        activity->ReleaseAll(entity);
    sim.m_RecountTownServices();
    // The fires forget its collapse, the gang lords their record of it or their attack on it, the helicopters
    // their orders aimed at it.
    if (simIncendieModule* fires = simIncendieModule::Get())
        fires->RemoveCollapsing(entity);
    if (simGangLordModule* gangLords = simGangLordModule::Get())
        gangLords->OnEntityRemoved(entity);
    entHelicoModule* helicopters = entHelicoModule::Get();
    if (helicopters != nullptr)
        helicopters->ForgetTarget(entity);
    if (entity->IsInWorld())
        sim.m_UnregisterTownServices(entity);
    if (entity->IsKindOf(entCLASS_BUILDING))
    {
        entBuilding* building = static_cast<entBuilding*>(entity);
        if (building->IsBurning())
            building->StopFire(true);
        if (entHelicoInst* helico = building->GetHelico())
        {
            // The building drops its pointer before the helicopter is removed, so that it never
            // points at one that is gone.
            building->SetHelico(nullptr);
            if (helicopters != nullptr)
                helicopters->RemoveHelico(helico);
        }
    }
    // The guid is given up last, so the entity can still be found by it while the other modules
    // release it.
    m_IdRegister->UnregisterEntity(entity);
}

void entManager::RemoveFromLists(entBase* entity, bool fromAllList)
{
    RemoveFromServiceMaps(entity);
    // The pending list is passed over because ProcessDestructions still needs the entry to free
    // the entity. The list of all is handled apart, as the caller may ask to keep the entity
    // there.
    for (uint32_t list = 0; list < entLIST_COUNT; ++list)
        if (list != entLIST_ALL && list != entLIST_PENDING_DESTRUCTION)
            EraseOne(m_Lists[list], entity);
    if (fromAllList)
        EraseOne(m_Lists[entLIST_ALL], entity);
    ++m_ChangeCount;
    ++m_KindStamp;
    ++m_BuildingsStamp;
}

// Takes the entity out of the world's books without freeing it; deletion goes through
// QueueDestruction or DeleteAll.
void entManager::RemoveEntity(entBase* entity, bool fromAllList)
{
    if (entity == nullptr)
        return;
    // The selection panels forget it before it goes; the minimap repaints the ground it leaves.
    entGetInterfaceHooks().m_ForgetRemovedEntity(entity);
    entMinimapEntities::MarkDirty(*entity);
    UnregisterOutside(entity);
    RemoveFromLists(entity, fromAllList);
    // Out of the lists, the street scenes drop its spot (and the roof scenes on its dummies) before its graphic
    // goes, and look at the buildings in view again.
    if (saySayneteController* saynetes = saySayneteController::Get())
        saynetes->OnEntityRemoved(entity, false);
}

void entManager::QueueDestruction(entBase* entity)
{
    // The flag lets an entity into the queue only once; a second entry would make
    // ProcessDestructions delete it twice.
    if (entity == nullptr || entity->IsPendingDestruction())
        return;
    entity->SetPendingDestruction(true);
    ++m_ChangeCount;
    m_Lists[entLIST_PENDING_DESTRUCTION].push_back(entity);
}

// Works in a fixed order: the modules let go, the lists and maps drop the batch, the remaining
// entities lose their links to it, and only then is the memory freed. Every step before the last
// still reads the entities.
void entManager::ProcessDestructions()
{
    if (m_Lists[entLIST_PENDING_DESTRUCTION].empty())
        return;
    // Entities queued while this batch goes wait for the next frame.
    qkVector<entBase*> batch;
    batch.swap(m_Lists[entLIST_PENDING_DESTRUCTION]);
    ++m_BuildingsStamp;
    ++m_KindStamp;
    for (entBase* entity : batch)
        UnregisterOutside(entity);
    // One pass over every list and map takes the whole batch out, keeping the order of what stays.
    const qkVector<const entBase*> going = MakeBatchTable(batch);
    auto goes = [&](const entBase* entity) { return BatchContains(going, entity); };
    // The pending list now holds only what was queued during this batch, and those entities keep
    // their place in it.
    for (uint32_t list = 0; list < entLIST_COUNT; ++list)
        if (list != entLIST_PENDING_DESTRUCTION)
            m_Lists[list].erase(std::remove_if(m_Lists[list].begin(), m_Lists[list].end(), goes), m_Lists[list].end());
    for (ServiceMap& map : m_ServiceMaps)
        for (auto& entry : map)
            entry.second.erase(std::remove_if(entry.second.begin(), entry.second.end(), goes), entry.second.end());
    // The batch has left the lists: a count kept until the change count moves is taken again.
    ++m_ChangeCount;
    // An entity that stays keeps no link to one that goes, so that nothing points at freed memory.
    for (entBase* entity : m_Lists[entLIST_ALL])
        if (entity->GetLinkedEntity() != nullptr && goes(entity->GetLinkedEntity()))
            entity->SetLinkedEntity(nullptr);
    for (entBase* entity : batch)
        qkDELETE(entity);
    entGetInterfaceHooks().m_RefreshConstructionPanel();
}

// Deletes without the farewells of UnregisterOutside, as everything goes together. Only the list
// of all is emptied here; Reset and the destructor call ClearAllManager next for the other lists
// and the service maps, which still hold the old pointers.
void entManager::DeleteAll()
{
    m_Notify = true;
    ++m_ChangeCount;
    ++m_BuildingsStamp;
    ++m_KindStamp;
    // The street scenes keep spots on the buildings and roof scenes on their graphics' dummies: they go first.
    if (saySayneteController* saynetes = saySayneteController::Get())
        saynetes->Reset();
    qkVector<entBase*> entities;
    // The list is emptied before the first deletion, so code that runs while an entity is
    // destroyed finds no half-deleted list of all.
    entities.swap(m_Lists[entLIST_ALL]);
    for (entBase* entity : entities)
    {
        m_IdRegister->UnregisterEntity(entity);
        qkDELETE(entity);
    }
    m_Notify = false;
}

void entManager::ClearAllManager()
{
    for (qkVector<entBase*>& list : m_Lists)
        list.clear();
    for (ServiceMap& map : m_ServiceMaps)
        map.clear();
}

void entManager::Reset()
{
    m_LoadCounter = 0;
    // The sites and the particle links point at entities: they go first.
    if (entConstructionManager* construction = entConstructionManager::Get())
        construction->Clear();
    if (linkParticle* particles = linkParticle::Get())
        particles->Reset();
    // The identifier register is reset after the deletion, which still uses it to unregister each
    // entity.
    DeleteAll();
    ClearAllManager();
    m_Ghosts->Clear();
    m_IdRegister->Reset();
}

// The block is the count and then, for each entity, its class identifier and its own record. The
// class comes first because Load must know which object to create before it can read the record.
// The first failure ends the save with false.
bool entManager::Save(qkStreamIO& stream)
{
    uint32_t count = GetCount();
    if (stream.Serialize32(&count) != 1)
        return false;
    for (entBase* entity : m_Lists[entLIST_ALL])
    {
        uint32_t classId = entity->GetClassID();
        if (stream.Serialize32(&classId) != 1 || !entity->Serialize(stream))
            return false;
    }
    return true;
}

bool entManager::Load(qkStreamIO& stream)
{
    Reset();
    uint32_t count = 0;
    if (stream.Serialize32(&count) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "entManager: the entity block ends before its count");
        return false;
    }
    m_LoadCounter = 0;
    m_ProgressSteps = 0;
    m_ProgressValue = 0.0f;
    // The bar moves when the records since the last move exceed the step, so a step of 10 moves it
    // at every 11th record. A count smaller than the divisor gives a step of 0, and each record
    // then moves it. The value stops at 100.
    const uint32_t step = count / PROGRESS_DIVISOR;
    uint32_t sinceStep = 0;
    entClassRegister* classes = entClassRegister::Get();
    bool ok = true;
    // The count is only a bound: nothing is reserved for it, and the records end the block when they stop.
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t classId = 0;
        if (stream.Serialize32(&classId) != 1)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entManager: the entity block ends after %u of %u records", i, count);
            ok = false;
            break;
        }
        entBase* exemplar = classes != nullptr ? classes->FindByClassID(classId) : nullptr;
        // Without the class there is no object to read the record, and the block gives no length
        // to skip it by, so the load ends here.
        if (exemplar == nullptr)
        {
            qkREPORT(wdMSG_ERROR, "EntBase Not found  ClassID:%d", static_cast<int32_t>(classId));
            ok = false;
            break;
        }
        entBase* entity = exemplar->CreateInstance();
        const bool read = entity->Serialize(stream);
        // What was read stays, also from a record that broke off: the load then fails.
        AddEntity(entity);
        ++m_LoadCounter;
        if (!read)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "entManager: entity record %u of %u is damaged", i + 1, count);
            ok = false;
            break;
        }
        if (++sinceStep > step)
        {
            sinceStep = 0;
            m_ProgressValue = std::min(m_ProgressValue + 1.0f, 100.0f);
            ++m_ProgressSteps;
            if (wdGetGameModeHooks().m_ShowLoadingProgress)
                wdGetGameModeHooks().m_ShowLoadingProgress(m_ProgressValue);
        }
    }
    // This also runs after a load that broke off: the entities read so far stay, and new
    // identifiers must not collide with theirs.
    m_IdRegister->RaiseCountersToRegistered();
    entGetSimulationHooks().m_RecountTownServices();
    return ok;
}

// Kept apart from Load so that it can run when every record has been read, and an entity may then
// link to one that stands later in the block.
void entManager::Link()
{
    for (entBase* entity : m_Lists[entLIST_ALL])
        entity->LinkSituation();
}

void entManager::HideUnplacedGraphics()
{
    for (entBase* entity : m_Lists[entLIST_ALL])
    {
        sgNode* graphic = entity->GetGraphic();
        if (graphic == nullptr)
            continue;
        const P3f p = graphic->GetWorldPosition();
        // One coordinate of 0.01 or more is enough to count as placed: a graphic at (0, 0, 0) is
        // hidden, one at (3, 0, 0) is left alone.
        if (p.x < 0.01f && p.y < 0.01f && p.z < 0.01f)
            SetVisibleRecursive(graphic, false);
    }
}

entBase* entManager::ReplaceBuilding(entBase* entity, proPrototype* prototype)
{
    if (entity == nullptr || prototype == nullptr || !entity->IsKindOf(entCLASS_BUILDING))
        return nullptr;
    // The place, the selection and the owner are taken from the old building before Remove, as
    // they are needed for the new one.
    const qmMatrix matrix = entity->GetMatrix();
    entInterfaceHooks& ui = entGetInterfaceHooks();
    const bool selected = ui.m_IsSelected(entity);
    // The simulation replaces buildings on every machine alike: the new one keeps the old one's owner rather than
    // taking the player of the machine it runs on.
    const int32_t owner = entity->GetPlayerID();
    entity->Remove();
    entClassRegister* classes = entClassRegister::Get();
    entBase* exemplar = classes != nullptr ? classes->FindByClassID(prototype->m_EntityClassID) : nullptr;
    // A prototype whose entity class is not registered is built as a plain building.
    if (exemplar == nullptr && classes != nullptr)
        exemplar = classes->FindByClassID(entCLASS_BUILDING);
    if (exemplar == nullptr)
        return nullptr;
    // The placement command's entity creation makes it, as a placed building is made: variant 0, named by its
    // guid, registered with the helicopters when its prototype houses one.
    entPosingCommand command;
    command.Set(prototype->m_InternalID, matrix, owner, 0u, nullptr, 0.0f);
    entBase* created = entPosing::CreateEntityFromCommand(command, *prototype, *exemplar);
    // It stands at once, without a site: it takes its road, carpet and marks now.
    created->ApplyCustomGraphic();
    if (selected)
        ui.m_Select(created);
    return created;
}

// Compares without regard to case and returns the first match in the order of the list of all; a
// null name is looked up as an empty one.
entBase* entManager::FindByName(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    for (entBase* entity : m_Lists[entLIST_ALL])
        if (qkStrICmp(entity->GetInstanceName().c_str(), wanted) == 0)
            return entity;
    return nullptr;
}

entBase* entManager::GetCityHall() const
{
    // The first building whose prototype is a city hall. The flag is read from the prototypes each time; only
    // which prototype each building has is kept, in one array, rather than read from every building.
    const qkVector<entBase*>& buildings = m_Lists[entLIST_BUILDINGS];
    const uint64_t assignments = entBase::GetPrototypeAssignments();
    // The kept array is valid only while the buildings list, the prototype assignments and the
    // size are all unchanged. Entry i must belong to building i, because the search below returns
    // the building by that index.
    if (m_BuildingPrototypesStamp != m_BuildingsStamp || m_BuildingPrototypesAssignments != assignments ||
        m_BuildingPrototypes.size() != buildings.size())
    {
        m_BuildingPrototypes.resize(buildings.size());
        for (size_t i = 0; i < buildings.size(); ++i)
            m_BuildingPrototypes[i] = buildings[i]->GetPrototype();
        // The sorted set holds each prototype once, so the usual answer of no city hall is quick:
        // 300 buildings with 20 prototypes need 20 flags read, not 300.
        m_BuildingPrototypeSet = m_BuildingPrototypes;
        std::sort(m_BuildingPrototypeSet.begin(), m_BuildingPrototypeSet.end());
        m_BuildingPrototypeSet.erase(std::unique(m_BuildingPrototypeSet.begin(), m_BuildingPrototypeSet.end()),
                                     m_BuildingPrototypeSet.end());
        m_BuildingPrototypesStamp = m_BuildingsStamp;
        m_BuildingPrototypesAssignments = assignments;
    }
    if (std::none_of(m_BuildingPrototypeSet.begin(), m_BuildingPrototypeSet.end(),
                     [](const proPrototype* prototype) { return prototype != nullptr && prototype->m_IsCityHall; }))
        return nullptr;
    for (size_t i = 0; i < m_BuildingPrototypes.size(); ++i)
        if (m_BuildingPrototypes[i] != nullptr && m_BuildingPrototypes[i]->m_IsCityHall)
            return buildings[i];
    return nullptr;
}

// The three house names count all housing, whichever of them is given, and only they use minLevel,
// where -1 accepts every level. Other names count the workplaces with that very prototype. A name
// that finds no prototype gives 0.
uint32_t entManager::CountBuildings(const char* prototypeName, int32_t minLevel) const
{
    const proPrototype* prototype = prototypeName != nullptr ? proFindPrototype(prototypeName) : nullptr;
    if (prototype == nullptr)
        return 0;
    uint32_t count = 0;
    if (IsHouseName(prototypeName))
    {
        for (entBase* entity : m_Lists[entLIST_HOUSING])
            if (Counts(entity) &&
                (minLevel == -1 ||
                 static_cast<int64_t>(static_cast<entStanding*>(entity)->GetHouseLevel()) >= minLevel))
                ++count;
        return count;
    }
    for (entBase* entity : m_Lists[entLIST_WORKPLACES])
        if (entity->GetPrototype() == prototype && Counts(entity))
            ++count;
    // Bridges are in no building list, so they are searched only when the workplaces gave nothing.
    if (count == 0)
        for (entBase* entity : m_Lists[entLIST_BRIDGES])
            if (entity->GetPrototype() == prototype && Counts(entity))
                ++count;
    return count;
}

// Finds the highest level that more than the given percentage of houses reach, and returns it plus
// one, or 0 if there is none. Ten houses, three at level 4 and seven at level 2: 20 percent is 2
// houses, 3 exceed it at level 4, and the result is 5. At 30 percent the 3 houses are not more
// than 3, so the walk goes down to level 2 and gives 3.
uint32_t entManager::GetHouseLevel(uint32_t percent) const
{
    uint32_t histogram[10] = {};
    uint32_t total = 0;
    for (entBase* entity : m_Lists[entLIST_HOUSING])
    {
        if (entity->GetHitPoints() < 0.1f || entity->IsRemoving() || entity->IsGhost() || !entity->IsActive())
            continue;
        const uint32_t level = static_cast<entStanding*>(entity)->GetHouseLevel();
        // Levels outside 0 to 9 have no slot: such houses count nowhere.
        if (level > 9)
            continue;
        ++histogram[level];
        ++total;
    }
    if (histogram[9] != 0)
        qkREPORT(wdMSG_ERROR, "Decalage de un sur le niveau des maisons");
    uint32_t sum = 0;
    for (int32_t level = 8; level >= 0; --level)
    {
        sum += histogram[level];
        // The product is taken in 64 bits, since a large percentage times the number of houses
        // would not fit in 32. Without houses 0 is not less than 0, and the result is 0.
        if (static_cast<uint64_t>(percent) * total / 100u < sum)
            return static_cast<uint32_t>(level) + 1;
    }
    return 0;
}

uint32_t entManager::ComputeCityLevel(float percent) const
{
    // Converting a float outside the range of the unsigned type is undefined, so such values,
    // negative ones and NaN (which fails both comparisons) are replaced by 0. Within the range the
    // fraction is cut off: 2.9 becomes 2.
    const bool counted = percent > 0.0f && percent < 4294967040.0f;
    return GetHouseLevel(counted ? static_cast<uint32_t>(percent) : 0u);
}

void entManager::ClearBuildingHighlights()
{
    for (entBase* entity : m_Lists[entLIST_ALL])
        if (entity != nullptr && entity->IsKindOf(entCLASS_BUILDING))
            entity->ClearHighlight();
}

void entManager::RebuildDummyRecords()
{
    for (entBase* entity : m_Lists[entLIST_ALL])
        entity->EnsureDummyRecord();
}

void entManager::RestoreAllHitPoints()
{
    for (entBase* entity : m_Lists[entLIST_ALL])
        entity->RestoreHitPoints();
}

// Writes the number of houses and then five bytes for each, one check byte and a four-byte
// occupant count: three houses give 19 bytes. The records follow the order of the housing list, so
// a different order gives different bytes.
void entManager::WriteHousingCheck(qkStreamIO& stream) const
{
    uint32_t count = static_cast<uint32_t>(m_Lists[entLIST_HOUSING].size());
    stream.Write(&count, 4, 1);
    for (entBase* entity : m_Lists[entLIST_HOUSING])
    {
        const entStanding* house = static_cast<const entStanding*>(entity);
        uint8_t byte = house->GetHousingCheckByte();
        uint32_t occupants = house->GetOccupantCount();
        stream.Write(&byte, 1, 1);
        stream.Write(&occupants, 4, 1);
    }
}

void entManager::WriteEntityCountCheck(qkStreamIO& stream) const
{
    // The same count that Save puts at the head of the entity block, as four bytes.
    uint32_t count = GetCount();
    stream.Write(&count, 4, 1);
}
