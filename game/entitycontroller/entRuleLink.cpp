// entRuleLink: the entity controller's filling of the hooks between the entities and the city's rules.
#include "entRuleLink.h"
#include "entHookLink.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entGameCommandPayloads.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkString.h"
#include "simElectricityManager.h"
#include "simRuleHooks.h"
#include "simTransmitter.h"

#include <unordered_map>

namespace {

// Answers questions the city's rules ask about entities, and passes town service registrations on
// to the electricity manager. The functions here are plain callbacks: entRuleLink::Link puts them
// into the rule hooks and the simulation hooks, and takes them out again. They look up the
// managers at the time of each call, so a missing manager gives a neutral answer instead of a
// failure. CountPrototypeEntities alone keeps data between calls.
bool IsHouseInUse(const entBase* house)
{
    return house != nullptr && house->IsKindOf(entCLASS_STANDING) &&
           static_cast<const entStanding*>(house)->IsAvailable();
}

// A scenario's destroy event, run inside the step for the event's player: false when the entity is unknown,
// another player's, or already on its way out.
bool DestroyEntity(int32_t player, uint32_t guid)
{
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    const entManager* manager = entManager::Get();
    if (commands == nullptr || manager == nullptr || manager->GetIdRegister() == nullptr)
        return false;
    const entBase* entity = manager->GetIdRegister()->FindEntity(guid);
    // The two removal tests keep a second destroy event from sending another command for an entity
    // that is already going.
    if (entity == nullptr || entity->GetPlayerID() != player || entity->IsRemoving() || entity->IsPendingDestruction())
        return false;
    // The command names the entity by player and guid, not by pointer. True means that the command
    // was handed over; its outcome is not read back.
    commands->DestroyEntityNow(entCommandWords::MakeDestroy(player, guid, 0.0f));
    return true;
}

// The entities of each prototype, taken in one walk and kept until the manager's lists change: the construction
// panel asks for hundreds of prototypes at once.
struct PrototypeCounts
{
    const entManager* m_Manager = nullptr;
    // The null manager above makes the first call build the table, since a live manager never
    // compares equal to it.
    uint64_t m_ChangeCount = ~uint64_t(0);
    std::unordered_map<const proPrototype*, int32_t> m_Counts;
};

int32_t CountPrototypeEntities(const qkString& name)
{
    // An unknown name gives -1, which callers can tell apart from 0 for a known prototype with no
    // entities.
    const proPrototype* prototype = proFindPrototype(name.c_str());
    if (prototype == nullptr)
        return -1;
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return 0;
    static PrototypeCounts s_Counts;
    // The manager is compared as well as its change count, because a new manager could happen to
    // have the same count as the old one.
    if (s_Counts.m_Manager != manager || s_Counts.m_ChangeCount != manager->GetChangeCount())
    {
        s_Counts.m_Counts.clear();
        // Ghosts and entities awaiting destruction do not count: three entities of a prototype,
        // one of them a ghost, give 2.
        for (const entBase* entity : manager->GetList(entLIST_ALL))
            if (entity->GetPrototype() != nullptr && !entity->IsGhost() && !entity->IsPendingDestruction())
                ++s_Counts.m_Counts[entity->GetPrototype()];
        s_Counts.m_Manager = manager;
        s_Counts.m_ChangeCount = manager->GetChangeCount();
    }
    // A lookup with find adds no entry for a prototype that has no entities, as the index operator
    // would.
    const auto found = s_Counts.m_Counts.find(prototype);
    return found != s_Counts.m_Counts.end() ? found->second : 0;
}

bool ElectricityFigures(const entBase* entity, simElectricityFigures& out)
{
    // Without an entity or a prototype the result is false and out is left untouched.
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return false;
    // The positions in this array are fixed: base figures at even indices, and the matching figure
    // per person or per worker at the odd index after each.
    const float* f = prototype->m_MonthFigures;
    out.m_UsedBase = f[0];
    out.m_UsedByPerson = f[1];
    out.m_PolluteBase = f[2];
    out.m_PolluteByPerson = f[3];
    out.m_ProduceBase = f[4];
    out.m_ProduceByWorker = f[5];
    out.m_TreatBase = f[6];
    out.m_TreatByWorker = f[7];
    const simJobComponent* job = entity->GetJobRecord();
    // The worker count is asked through a hook only when the entity has a job record; otherwise it
    // is 0.
    out.m_Workers = job != nullptr ? int32_t(entGetSimulationHooks().m_GetWorkerCount(job)) : 0;
    // The class test must come before the cast, because only a standing entity has an occupant
    // count.
    out.m_Residents =
        entity->IsKindOf(entCLASS_STANDING) ? int32_t(static_cast<const entStanding*>(entity)->GetOccupantCount()) : 0;
    const simTransmitter* transmitter = prototype->m_Transmitter;
    out.m_UpkeepByWorker = transmitter != nullptr ? transmitter->m_UpkeepCostByWorker : 0.0f;
    out.m_UpkeepFixed = transmitter != nullptr ? transmitter->m_UpkeepCost : 0.0f;
    return true;
}

// Without an electricity manager nothing is registered, and nothing is kept to register the entity
// later.
void RegisterTownServices(entBase* entity)
{
    if (simElectricityManager* electricity = simElectricityManager::Get())
        electricity->Register(entity);
}

void UnregisterTownServices(entBase* entity)
{
    if (simElectricityManager* electricity = simElectricityManager::Get())
        electricity->Unregister(entity);
}

} // namespace

void entRuleLink::Fill()
{
    Link(true);
}

void entRuleLink::Empty()
{
    Link(false);
}

// One list of pairs serves both filling and emptying, so a callback added here is also taken out
// at the end.
void entRuleLink::Link(bool fill)
{
    simRuleHooks& rules = simGetRuleHooks();
    entLinkHook(rules.m_IsHouseInUse, IsHouseInUse, fill);
    entLinkHook(rules.m_DestroyEntity, DestroyEntity, fill);
    entLinkHook(rules.m_CountPrototypeEntities, CountPrototypeEntities, fill);
    entLinkHook(rules.m_GetElectricityFigures, ElectricityFigures, fill);
    entSimulationHooks& sim = entGetSimulationHooks();
    entLinkHook(sim.m_RegisterTownServices, RegisterTownServices, fill);
    entLinkHook(sim.m_UnregisterTownServices, UnregisterTownServices, fill);
}
