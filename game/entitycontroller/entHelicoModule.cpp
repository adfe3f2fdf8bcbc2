// entHelicoModule: the entity controller's module of the helicopters: their kinds, dispatch and records.
#include "entHelicoModule.h"

#include "cSimParameters.h"
#include "entBuilding.h"
#include "entHelicoHooks.h"
#include "entHelicoInst.h"
#include "entHelicoType.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entStanding.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCity.h"
#include "simScoringModule.h"
#include "simStateHash.h"

#include <algorithm>

namespace {

// Owns the helicopters and their types, and drives them on the step clock. Step updates every
// helicopter, then at intervals lets Dispatch send idle automatic ones to fires, conflicts or gang
// lords, and finally passes intervention totals to the scoring. Player commands reach a helicopter
// through its home building and act on the same order queue. Loading takes two passes: Serialize
// creates the instances, and m_bPostLinkSituation binds them to types and buildings once entities
// can be found by id.
entHelicoModule* s_Instance = nullptr;

// Looks the module up at each call, so the registered function holds no pointer to it; without a
// module it adds nothing.
void HashHelicopters(const simCity&, simStateHash& hash)
{
    if (const entHelicoModule* module = entHelicoModule::Get())
        module->AddToHash(hash);
}

// Squared to spare the root, so callers compare it with a squared range: points 300 and 400 apart
// in x and y give 250000, inside a range of 600 with its 360000. Height plays no part.
float SquaredDistanceXY(const entBase* a, const entBase* b)
{
    const P3f p = a->GetPosition();
    const P3f q = b->GetPosition();
    return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
}

template <typename T> bool Field(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// Gives the building only when it exists, belongs to the player and has a helicopter, so callers
// may use GetHelico without a null test.
entBuilding* OwnedHome(int32_t player, uint32_t homeGuid)
{
    const entIdRegister* ids = entIdRegister::Get();
    entBase* home = ids != nullptr ? ids->FindEntity(homeGuid) : nullptr;
    if (home == nullptr || !home->IsKindOf(entCLASS_BUILDING) || home->GetPlayerID() != player)
        return nullptr;
    entBuilding* building = static_cast<entBuilding*>(home);
    return building->GetHelico() != nullptr ? building : nullptr;
}

} // namespace

// The settings table points at the module's own types and is published through cSimParameters, so
// it may stay registered only as long as this module lives.
entHelicoModule::entHelicoModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    for (int32_t kind = 0; kind < entHelicoType::KINDS; ++kind)
    {
        m_Types[kind] = qkNEW(qkMEM_CAT_DEFAULT, entHelicoType, kind);
        m_Settings.m_Kinds[kind] = m_Types[kind];
    }
    m_Settings.m_TVMesh = m_Types[entHelicoInst::KIND_MEDIA]->m_TVMesh;
    m_Settings.m_TVAnim = m_Types[entHelicoInst::KIND_MEDIA]->m_TVAnim;
    cSimParameters::SetHelicoTable(&m_Settings);
    s_Instance = this;
}

// Instances hold raw pointers to the types and therefore go first. The table and the instance
// pointer are withdrawn only if they are still this module's, so a later module's registration
// survives.
entHelicoModule::~entHelicoModule()
{
    DeleteInstances();
    if (cSimParameters::GetHelicoTable() == &m_Settings)
        cSimParameters::SetHelicoTable(nullptr);
    for (entHelicoType*& type : m_Types)
        if (type != nullptr)
        {
            qkDELETE(type);
            type = nullptr;
        }
    // The remembered city is compared with the current one before use, because a city that has
    // been replaced may no longer exist.
    if (m_HashedCity != nullptr && m_HashedCity == simCity::Get())
        m_HashedCity->UnregisterStateHashPart(HASH_PART);
    if (s_Instance == this)
        s_Instance = nullptr;
}

entHelicoModule* entHelicoModule::Get()
{
    return s_Instance;
}

entHelicoType* entHelicoModule::GetType(int32_t kind) const
{
    return kind >= 0 && kind < entHelicoType::KINDS ? m_Types[kind] : nullptr;
}

// The swap empties the member list before anything is deleted, so a lookup made meanwhile finds no
// instance that is half gone. Each instance's destructor also stops its street scene.
void entHelicoModule::DeleteInstances()
{
    qkVector<entHelicoInst*> instances;
    instances.swap(m_Instances);
    // The buildings still listed forget their helicopters; the homes are not reached through the instances, which
    // at a reset outlive them.
    if (const entManager* manager = entManager::Get(); manager != nullptr && !instances.empty())
        for (entBase* entity : manager->GetList(entLIST_ALL))
            if (entity->IsKindOf(entCLASS_BUILDING))
                static_cast<entBuilding*>(entity)->SetHelico(nullptr);
    for (entHelicoInst* instance : instances)
        qkDELETE(instance);
}

// Clearing m_HashedCity keeps the destructor from unregistering the part a second time.
bool entHelicoModule::Shutdown()
{
    DeleteInstances();
    if (m_HashedCity != nullptr && m_HashedCity == simCity::Get())
        m_HashedCity->UnregisterStateHashPart(HASH_PART);
    m_HashedCity = nullptr;
    return wdModuleBase::Shutdown();
}

// Types, settings table and hash registration stay, so the module can go on with a new situation.
void entHelicoModule::Reset()
{
    DeleteInstances();
    m_PoliceInterventions.Reset();
    m_FiremenInterventions.Reset();
}

// Called at every step because the city may appear or change after the module was built; once
// registered, it returns at the pointer comparison.
void entHelicoModule::EnsureHashPart()
{
    simCity* city = simCity::Get();
    if (city == nullptr || city == m_HashedCity)
        return;
    if (!city->GetStateHashParts().IsRegistered(HASH_PART))
        city->RegisterStateHashPart(HASH_PART, HashHelicopters);
    m_HashedCity = city;
}

// The module owns the result. The home is not told of it here, so SetHelico is left to the caller.
// The starting mode is set before Link, which overrides it for media and firemen helicopters.
entHelicoInst* entHelicoModule::AddHelico(int32_t kind, entBase* home)
{
    entHelicoType* type = GetType(kind);
    if (type == nullptr || home == nullptr)
        return nullptr;
    entHelicoInst* instance = qkNEW(qkMEM_CAT_DEFAULT, entHelicoInst);
    const cSimParameters* parameters = cSimParameters::Get();
    instance->SetMode(parameters != nullptr ? parameters->GetHelicoStartMode() : entHelicoInst::MODE_MANUAL);
    // The hover point needs the kind: the type is bound first, then the helicopter is placed above its home.
    instance->Link(type, home);
    instance->SetSavedPosition(instance->GetHoverPoint(home));
    // The second Link copies the hover point just saved into the current position.
    instance->Link(type, home);
    m_Instances.push_back(instance);
    return instance;
}

// An instance that is not in the list is ignored, not deleted. The building's own pointer to the
// helicopter is not cleared here.
void entHelicoModule::RemoveHelico(entHelicoInst* instance)
{
    auto found = std::find(m_Instances.begin(), m_Instances.end(), instance);
    if (found == m_Instances.end())
        return;
    m_Instances.erase(found);
    qkDELETE(instance);
}

void entHelicoModule::UnhighlightAll()
{
    for (entHelicoInst* instance : m_Instances)
        instance->SetHighlight(false);
}

// True only while the act order is at the front, not during the flight there. The null test
// matters because a helicopter without a current act also gives null.
bool entHelicoModule::HasMediaHelicoOver(const entBase* entity) const
{
    for (const entHelicoInst* instance : m_Instances)
        if (instance->GetKind() == entHelicoInst::KIND_MEDIA && entity != nullptr &&
            instance->GetCurrentActTarget() == entity)
            return true;
    return false;
}

// Clears the orders directly instead of through SetMode, so the mode is kept and an automatic
// helicopter can be dispatched again. Firemen and zeppelins are not recalled.
void entHelicoModule::RecallFrom(entBase* entity)
{
    for (entHelicoInst* instance : m_Instances)
    {
        const int32_t kind = instance->GetKind();
        if ((kind == entHelicoInst::KIND_POLICE || kind == entHelicoInst::KIND_SWAT ||
             kind == entHelicoInst::KIND_MEDIA) &&
            entity != nullptr && instance->GetCurrentActTarget() == entity)
        {
            instance->ClearOrders();
            instance->AddOrder(entHelicoInst::ORDER_FLY_HOME);
        }
    }
}

// Counts the first act order anywhere in the queue, so a target is reserved as soon as a
// helicopter is sent, before it arrives.
bool entHelicoModule::IsTargetTaken(int32_t kind, const entBase* entity, const entHelicoInst* except) const
{
    for (const entHelicoInst* instance : m_Instances)
        if (instance != except && instance->GetKind() == kind && instance->GetFirstActTarget() == entity)
            return true;
    return false;
}

// The whole queue goes, including the flight towards the entity. The helicopter then hovers where
// it is; in automatic mode the next Dispatch finds it idle.
void entHelicoModule::ForgetTarget(const entBase* entity)
{
    if (entity == nullptr)
        return;
    for (entHelicoInst* instance : m_Instances)
        if (instance->GetCurrentActTarget() == entity || instance->GetFirstActTarget() == entity)
            instance->ClearOrders();
}

// Updates come before Dispatch, so a helicopter that finishes its last order in this step can be
// sent out in the same step.
void entHelicoModule::Step(int64_t now)
{
    qkPROBASE_SCOPE("HelicoModule Process");
    EnsureHashPart();
    m_Now = now;
    for (entHelicoInst* instance : m_Instances)
        instance->Update(now);
    if (now - m_LastDispatch > DISPATCH_PERIOD)
    {
        m_LastDispatch = now;
        Dispatch();
    }
    const simCity* city = simCity::Get();
    if (city == nullptr)
        return;
    const float years = city->GetTimeInYears();
    // Both counters advance in statements of their own; inside the || a true first result would
    // skip the second.
    const bool police = m_PoliceInterventions.Advance(years);
    const bool firemen = m_FiremenInterventions.Advance(years);
    if (police || firemen)
        if (simScoringModule* scoring = simScoringModule::Get())
            scoring->UpdateInterventions(m_PoliceInterventions.GetTotal(), m_FiremenInterventions.GetTotal());
}

void entHelicoModule::Dispatch()
{
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return;
    // Indexed directly by conflict level 1 to 4; entry 0 stays empty. Burning or unoccupied houses
    // are not listed.
    qkVector<entBase*> conflicts[5];
    for (entBase* entity : manager->GetList(entLIST_HOUSING))
    {
        if (!entity->IsKindOf(entCLASS_STANDING))
            continue;
        const entStanding* house = static_cast<const entStanding*>(entity);
        const uint32_t level = house->GetStoredConflictLevel();
        if (level != 0 && level <= 4 && !house->IsBurning() && house->GetOccupantCount() > 0)
            conflicts[level].push_back(entity);
    }
    qkVector<entBase*> fires;
    for (entBase* entity : manager->GetList(entLIST_BUILDINGS))
        if (entity->IsKindOf(entCLASS_BUILDING) && static_cast<const entBuilding*>(entity)->IsBurning())
            fires.push_back(entity);
    // Only helicopters with an empty queue in automatic mode are considered, so manual ones and
    // those kept at base are never sent from here.
    qkVector<entHelicoInst*> idle;
    for (entHelicoInst* instance : m_Instances)
        if (instance->GetOrders().empty() && instance->GetMode() == entHelicoInst::MODE_AUTOMATIC)
            idle.push_back(instance);
    // Orders are given one helicopter at a time, so the target just assigned already counts as
    // taken for the next one of the same kind.
    for (entHelicoInst* instance : idle)
    {
        entBase* home = instance->GetHome();
        const entHelicoType* type = instance->GetType();
        const int32_t kind = instance->GetKind();
        entBase* target = nullptr;
        if (home != nullptr && type != nullptr)
        {
            // For houses a negative range means no limit, which is tested separately because
            // squaring loses the sign. A range of 5000 gives a bound of 25000000.
            const float range = type->m_Range;
            const float squared = range * range;
            if (kind == entHelicoInst::KIND_SWAT)
                target = entGetHelicoHooks().m_FindNearestGangLord(home->GetPosition(), squared);
            if (kind == entHelicoInst::KIND_FIREMEN)
            {
                for (entBase* fire : fires)
                    if (SquaredDistanceXY(fire, home) < squared && !IsTargetTaken(kind, fire, instance))
                    {
                        target = fire;
                        break;
                    }
            }
            else
                for (uint32_t level = 4; target == nullptr && level >= 1; --level)
                {
                    // The worst level is searched first: police skip 4 and 3, then look at 2 and
                    // 1. Within a level the first suitable house in list order wins, not the
                    // nearest. A gang lord already found keeps the loop from running.
                    if (!instance->CanHandleConflictLevel(level))
                        continue;
                    for (entBase* house : conflicts[level])
                        if (!IsTargetTaken(kind, house, instance) && instance->IsValidTarget(house) &&
                            (range < 0.0f || SquaredDistanceXY(house, home) < squared))
                        {
                            target = house;
                            break;
                        }
                }
        }
        // The flight may be refused when the helicopter is already near; the act is then queued
        // alone. Interventions are counted when the helicopter is sent, whatever the outcome, and
        // only for police and firemen.
        if (target != nullptr)
        {
            instance->AddOrder(entHelicoInst::ORDER_FLY, target);
            instance->AddOrder(entHelicoInst::ORDER_ACT, target);
            if (kind == entHelicoInst::KIND_POLICE)
                m_PoliceInterventions.Add(1);
            else if (kind == entHelicoInst::KIND_FIREMEN)
                m_FiremenInterventions.Add(1);
        }
        else if (!instance->IsAtHome())
            instance->AddOrder(entHelicoInst::ORDER_FLY_HOME);
    }
}

// SetMode comes first because a change of mode clears the queue and would drop the flight home.
// True means the command was accepted, even if the mode was already set.
bool entHelicoModule::SetHelicoMode(int32_t player, uint32_t homeGuid, int32_t mode)
{
    entBuilding* home = OwnedHome(player, homeGuid);
    if (home == nullptr || mode < entHelicoInst::MODE_AUTOMATIC || mode > entHelicoInst::MODE_STAY_AT_BASE)
        return false;
    entHelicoInst* helico = home->GetHelico();
    helico->SetMode(mode);
    if (mode == entHelicoInst::MODE_STAY_AT_BASE && !helico->IsAtHome())
        helico->AddOrder(entHelicoInst::ORDER_FLY_HOME);
    return true;
}

// The orders go behind those already queued. Whether the target suits the helicopter's kind is
// decided only when the act begins, so true does not promise an intervention.
bool entHelicoModule::OrderHelicoGoto(int32_t player, uint32_t homeGuid, uint32_t targetGuid)
{
    entBuilding* home = OwnedHome(player, homeGuid);
    const entIdRegister* ids = entIdRegister::Get();
    entBase* target = ids != nullptr ? ids->FindEntity(targetGuid) : nullptr;
    if (home == nullptr || target == nullptr || !target->IsKindOf(entCLASS_STANDING))
        return false;
    entHelicoInst* helico = home->GetHelico();
    helico->AddOrder(entHelicoInst::ORDER_FLY, target);
    helico->AddOrder(entHelicoInst::ORDER_ACT, target);
    return true;
}

bool entHelicoModule::m_bPostLinkSituation()
{
    qkPROBASE_SCOPE("entHelicoModule::m_bPostLinkSituation");
    const entIdRegister* ids = entIdRegister::Get();
    for (entHelicoInst* instance : m_Instances)
    {
        entBase* home = ids != nullptr && instance->GetHomeId() != 0 && instance->GetHomeId() != -1
                            ? ids->FindEntity(uint32_t(instance->GetHomeId()))
                            : nullptr;
        // An instance whose building is not found stays in the list without a type, so its kind is
        // KIND_NONE.
        if (home == nullptr || !home->IsKindOf(entCLASS_BUILDING))
            continue;
        // Link overwrites the current position, so it is kept aside and put back. The saved kind
        // is read as an argument before Link resets it to 0.
        const P3f position = instance->GetPosition();
        instance->Link(GetType(instance->GetSavedKind()), home);
        instance->SetPosition(position);
        static_cast<entBuilding*>(home)->SetHelico(instance);
        // Comes last because turning needs the restored position and starting a scene needs the
        // kind that Link has bound.
        instance->Relink();
    }
    return true;
}

// Later versions put their fields in front: version 4 the counters, 3 the last dispatch, 2 the
// reserved value, then the count and instances. A version 2 record starts with the reserved value;
// the counters keep their present values and the last dispatch becomes 0.
bool entHelicoModule::Serialize(qkStreamIO& stream)
{
    qkPROBASE_SCOPE("HelicoModule_load");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    // An unknown version is skipped, not treated as a failure: the result is true unless the
    // stream itself reports damaged data.
    if (version == 0 || version > VERSION)
    {
        // Nothing of it is read; a header cut short is a damaged block.
        tag.CheckSectionTag();
        return !(reading && stream.HasDataError());
    }
    simPeriodCounter police = m_PoliceInterventions;
    simPeriodCounter firemen = m_FiremenInterventions;
    int64_t lastDispatch = version >= 3 ? m_LastDispatch : 0;
    uint32_t reserved = m_Reserved;
    bool ok = true;
    if (version >= 4)
        ok = police.Serialize(stream) && firemen.Serialize(stream);
    if (ok && version >= 3)
        ok = Field(stream, lastDispatch);
    if (ok && version >= 2)
        ok = Field(stream, reserved);
    qkVector<entHelicoInst*> read;
    uint32_t count = uint32_t(m_Instances.size());
    ok = ok && Field(stream, count);
    if (!reading)
        for (uint32_t i = 0; ok && i < count; ++i)
            ok = m_Instances[i]->Serialize(stream);
    // Read instances are made one at a time: a count larger than the data stops at its end.
    for (uint32_t i = 0; ok && reading && i < count; ++i)
    {
        entHelicoInst* instance = qkNEW(qkMEM_CAT_DEFAULT, entHelicoInst);
        read.push_back(instance);
        ok = instance->Serialize(stream);
    }
    if (!tag.CheckSectionTag())
        ok = false;
    if (!reading)
        return ok;
    // All or nothing: the module's members are still untouched here, so deleting the instances
    // read so far leaves it as it was before.
    if (!ok || stream.HasDataError())
    {
        for (entHelicoInst* instance : read)
            qkDELETE(instance);
        qkREPORT(qkERR_CORRUPT_DATA, "[entHelicoModule] the helicopters' record ends early or is damaged");
        return false;
    }
    m_PoliceInterventions = police;
    m_FiremenInterventions = firemen;
    m_LastDispatch = lastDispatch;
    m_Reserved = reserved;
    // Read instances are added behind those already present; nothing is cleared here. They remain
    // without type and home until m_bPostLinkSituation.
    for (entHelicoInst* instance : read)
        m_Instances.push_back(instance);
    return true;
}

// The last dispatch time is included because it decides when the next Dispatch runs. Instances are
// added in list order, so the same helicopters in another order feed a different sequence.
void entHelicoModule::AddToHash(simStateHash& hash) const
{
    hash.AddValue(m_LastDispatch);
    hash.AddValue(m_Reserved);
    hash.AddValue(uint32_t(m_Instances.size()));
    for (const entHelicoInst* instance : m_Instances)
        instance->AddToHash(hash);
    m_PoliceInterventions.AddToHash(hash);
    m_FiremenInterventions.AddToHash(hash);
}
