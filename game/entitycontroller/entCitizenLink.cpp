// entCitizenLink: the entity controller's filling of the hooks between the houses and the city's citizens.
#include "entCitizenLink.h"
#include "appGameCommandsManager.h"
#include "entHookLink.h"

#include "entIdRegister.h"
#include "entManager.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "qkRandom.h"
#include "simAttractivity.h"
#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simGroupManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simScoringModule.h"
#include "simTownSettings.h"
#include "simTransmitterActivity.h"
#include "srdMeshSegment.h"

namespace {

// Answers the two hook tables through which the houses and the citizens reach each other, the
// players, the cultures and the entity lists without direct calls. Link pairs each entry with one
// of the functions here, and Fill and Empty run that same list in opposite directions. The
// functions keep no state: those that need a manager, the city or a register look it up at the
// call, and where it is absent they give a neutral answer such as 0, -1, false or null, or do
// nothing. Hooks that take a plain entity but need a house pass it through AsHouse first.
entStanding* AsHouse(const entBase* entity)
{
    // The kind is tested before the static cast, so null and entities of other kinds both come
    // back as null. The const is dropped so that one helper serves the readers, which hold const
    // pointers, and the hooks that change the house.
    return entity != nullptr && entity->IsKindOf(entCLASS_STANDING)
               ? static_cast<entStanding*>(const_cast<entBase*>(entity))
               : nullptr;
}

// The simulation's side, answered by the city and its citizens.
uint64_t StepTime()
{
    const simCity* city = simCity::Get();
    // The clock is tested above 0 before it becomes unsigned, since a value of -1 would turn into
    // the largest 64-bit number. No city and a clock not yet started both read as 0.
    return city != nullptr && city->GetStepClock() > 0 ? static_cast<uint64_t>(city->GetStepClock()) : 0;
}

int32_t SimRandom()
{
    simCity* city = simCity::Get();
    // Without a city each draw is 0, so a caller choosing by this number then makes the same
    // choice every time.
    return city != nullptr ? city->GetRandom().Next() : 0;
}

int32_t FxRandom()
{
    // This draw needs no city, so it still varies where SimRandom would give a constant 0.
    return qkGetRandom().Next();
}

// The players, by index.
simPlayer* Player(int32_t index)
{
    const simPlayerManager* players = simPlayerManager::Get();
    // The sign is tested before the cast: -1 would become 4294967295 as an unsigned index. An
    // index past the last player is left to GetPlayer, and callers test the result for null.
    return players != nullptr && index >= 0 ? players->GetPlayer(static_cast<uint32_t>(index)) : nullptr;
}

int32_t CurrentPlayer()
{
    const simPlayerManager* players = simPlayerManager::Get();
    // The index is given out only if it leads to a player. The -1 given otherwise can be passed to
    // the other player hooks: Player turns it into null, so money reads 0 and additions are
    // dropped.
    return players != nullptr && Player(static_cast<int32_t>(players->GetCurrentPlayer())) != nullptr
               ? static_cast<int32_t>(players->GetCurrentPlayer())
               : -1;
}

bool PlayerExists(int32_t index)
{
    return Player(index) != nullptr;
}

float PlayerMoney(int32_t index)
{
    const simPlayer* player = Player(index);
    // An unknown player reads the same as one with no money; PlayerExists tells the two apart.
    return player != nullptr ? player->GetMoney() : 0.0f;
}

bool CanAfford(int32_t index, float cost)
{
    const simPlayer* player = Player(index);
    // A cost of 0 or less is affordable to anybody, even to an index without a player. Otherwise
    // the exact sum is enough: with 500 in hand a cost of 500 passes and 501 does not.
    return cost <= 0.0f || (player != nullptr && player->GetMoney() >= cost);
}

void AddPlayerMoney(int32_t index, float amount)
{
    // The amount is passed on as it is, with no check against the balance; a caller that must not
    // overspend asks CanAfford first. For an unknown player it is dropped silently.
    if (simPlayer* player = Player(index))
        player->AddMoney(amount);
}

void AddToBudget(int32_t index, int32_t category, float amount)
{
    // A negative category is dropped before the cast would turn it into a huge index. The upper
    // end is not tested here, so callers must pass a category the player's budget has.
    if (simPlayer* player = Player(index); player != nullptr && category >= 0)
        player->AddToBudget(static_cast<uint32_t>(category), amount);
}

void PlayerAddEntity(int32_t index, entBase* entity)
{
    if (simPlayer* player = Player(index))
        player->AddBuilding(entity);
}

void PlayerRemoveEntity(int32_t index, entBase* entity)
{
    if (simPlayer* player = Player(index))
        player->RemoveBuilding(entity);
}

// The citizen is used without a null test, here and in the getters and setters that follow, so the
// caller must hold a real one.
int32_t CitizenCulture(const simCitoyen* citizen)
{
    return citizen->GetCulture();
}

float CitizenSatisfaction(const simCitoyen* citizen)
{
    return citizen->GetSatisfaction();
}

void SetCitizenSatisfaction(simCitoyen* citizen, float value)
{
    citizen->SetSatisfaction(value);
}

// The citizen's satisfaction formula with the house as its home, whatever its home is.
float EvaluateHouse(simCitoyen* citizen, entStanding* house)
{
    // The real home is kept first and put back after the calculation, so that a trial leaves the
    // citizen living where it did. A return added between the two SetHome calls would move it for
    // good, and whatever SetHome does happens twice for each house tried.
    entBase* home = citizen->GetHome();
    citizen->SetHome(house);
    const float value = citizen->ComputeSatisfaction();
    citizen->SetHome(home);
    return value;
}

bool HasJob(const simCitoyen* citizen)
{
    return citizen->HasJob();
}

entBase* CitizenJob(const simCitoyen* citizen)
{
    return citizen->GetJob();
}

uint32_t CitizenGuid(const simCitoyen* citizen)
{
    return citizen->GetGuid();
}

entStanding* CitizenHome(const simCitoyen* citizen)
{
    // A home that is not a house gives null, just as having no home does.
    return AsHouse(citizen->GetHome());
}

void SetCitizenHome(simCitoyen* citizen, entStanding* house)
{
    citizen->SetHome(house);
}

void MakeHomeless(simCitoyen* citizen)
{
    // The manager does the whole change when there is one. Without it only the citizen's own home
    // is cleared; the house's list of residents is not touched here.
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->MakeHomeless(citizen);
    else
        citizen->SetHome(nullptr);
}

void RecordArrival(simCitoyen* citizen)
{
    // Only the homeless lists are changed. The home itself is set through SetCitizenHome, so an
    // arrival needs both calls.
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->RemoveFromHomelessLists(citizen);
}

bool IsTopStanding()
{
    const simCity* city = simCity::Get();
    return city != nullptr && city->IsTopStanding();
}

void AddSocialPeaceMalus(int32_t culture, float rise)
{
    if (simCity* city = simCity::Get())
        city->AddSocialPeaceMalus(culture, rise);
}

// The cultures, answered by the culture manager once it has read them; a culture outside 0 to 5 is none.
const simCultureInfo* Culture(int32_t culture)
{
    const simCultureManager* cultures = simCultureManager::Get();
    // The range is tested before the manager is asked. The -1 that HouseCulture gives for
    // something that is not a house ends here as null, which the callers turn into 0, false or no
    // prototype.
    return cultures != nullptr && culture >= 0 && culture < simCULTURE_COUNT ? cultures->GetInfo(culture) : nullptr;
}

// A culture's strength is its purchasing power, the one weight cultures.ini gives each culture.
// The relation of culture a towards b (negative: hostile), 0 outside 0 to 5.
float CultureRelation(int32_t a, int32_t b)
{
    return static_cast<float>(simGetCultureRelation(a, b));
}

float CultureStrength(int32_t culture)
{
    const simCultureInfo* info = Culture(culture);
    return info != nullptr ? info->powerPurchase : 0.0f;
}

// The least satisfaction for moving in: the culture's stay threshold of the town settings.
float CultureMinSatisfaction(int32_t culture)
{
    const simCity* city = simCity::Get();
    // The threshold is reached through the city and then its settings; if either is absent it is
    // 0, and a citizen then only needs a satisfaction that is not negative.
    const simTownSettings* town = city != nullptr ? city->GetTownSettings() : nullptr;
    return town != nullptr ? town->GetStayThreshold(culture) : 0.0f;
}

// A culture accepts another that its friendly flags name (always itself).
bool CultureAccepts(int32_t culture, int32_t other)
{
    const simCultureInfo* info = Culture(culture);
    // An unknown culture accepts nobody. HouseAcceptsCulture wants the opposite for a house
    // without culture, so it settles that case before it asks.
    return info != nullptr && info->IsFriendly(other);
}

// The culture's house of the level, from its alternative list when the building's second byte asks.
proPrototype* CultureHouse(int32_t culture, uint32_t level, uint8_t secondByte)
{
    const simCultureInfo* info = Culture(culture);
    // Levels run from 0 to 2. The level is unsigned, so a negative number handed in by a caller
    // wraps to a large one and fails the same test. The pick is random, so two calls with the same
    // arguments may give different houses; keep the result rather than asking again.
    return info != nullptr && level < 3 ? info->GetRandomPrototype(int32_t(level), secondByte != 0) : nullptr;
}

bool IsCultureHouse(const proPrototype* prototype)
{
    // A null prototype ends the loop before its first pass. Houses are compared by address, and a
    // prototype that belongs to no culture costs a walk through every level list of every culture,
    // so this is not meant for tight loops.
    for (int32_t culture = 0; culture < simCULTURE_COUNT && prototype != nullptr; ++culture)
        if (const simCultureInfo* info = Culture(culture))
            for (const qkVector<proPrototype*>& level : info->levels)
                for (const proPrototype* house : level)
                    if (house == prototype)
                        return true;
    return false;
}

proPrototype* NeutralHouse(uint32_t level)
{
    const simCultureManager* cultures = simCultureManager::Get();
    // The same limit of levels 0 to 2 holds as in CultureHouse, and the pick is random here too.
    return cultures != nullptr && level < 3 ? cultures->GetRandomNeutralPrototype(int32_t(level)) : nullptr;
}

bool ActivityListsCulture(const proPrototype* prototype, int32_t culture)
{
    const simTransmitterActivity* activity = prototype != nullptr ? prototype->m_TransmitterActivity : nullptr;
    // The culture is an index into m_CultureAdmit, so its range must be tested before the read. A
    // prototype without an activity admits no culture.
    return activity != nullptr && culture >= 0 && culture < simCULTURE_COUNT && activity->m_CultureAdmit[culture] != 0;
}

// The revaluation groups take the buildings of the world and drop them.
void GroupAddEntity(entBase* entity)
{
    if (simGroupManager* groups = simGroupManager::Get())
        groups->AddBuilding(entity);
}

void GroupRemoveEntity(entBase* entity)
{
    if (simGroupManager* groups = simGroupManager::Get())
        groups->RemoveBuilding(entity);
}

// The entities' side, answered by the buildings, the houses and the manager.
uint32_t EntityId(const entBase* building)
{
    // The building is used without a null test, here and in ClassId, unlike in the hooks further
    // down that accept null.
    return building->GetGuid();
}

uint32_t ClassId(const entBase* building)
{
    return building->GetClassID();
}

const qkVector<simCitoyen*>* Residents(const entBase* house)
{
    const entStanding* standing = AsHouse(house);
    // This is the address of the house's own list, not a copy: adding or removing a resident while
    // walking it changes the list under the loop. Null means not a house, while an empty house
    // gives an empty list.
    return standing != nullptr ? &standing->GetOccupants() : nullptr;
}

int32_t HouseCulture(const entBase* house)
{
    const entStanding* standing = AsHouse(house);
    return standing != nullptr ? standing->GetCulture() : -1;
}

bool HouseAcceptsCulture(const entBase* house, int32_t culture)
{
    const int32_t own = HouseCulture(house);
    // The question goes through the hook table and not straight to CultureAccepts, so that an
    // entry somebody filled earlier is honoured here as well.
    entSimulationHooks& sim = entGetSimulationHooks();
    // A house without culture, or before the cultures answer, takes everybody.
    if (own < 0 || !sim.m_CultureAccepts)
        return true;
    // The house's culture comes first: with a house of culture 2 and a citizen of culture 4, it is
    // 2 that is asked whether it accepts 4, not the reverse.
    return sim.m_CultureAccepts(own, culture);
}

float HomeAttractiveness(const entBase* house, int32_t culture)
{
    const entStanding* standing = AsHouse(house);
    return standing != nullptr ? standing->GetCultureSatisfaction(culture) : 0.0f;
}

void AddResident(entBase* house, simCitoyen* citizen, bool loading)
{
    if (entStanding* standing = AsHouse(house))
        standing->AddOccupant(citizen, loading);
}

// Loading: the citizen only leaves the list; otherwise it leaves as an occupant does, the culture recomputed.
void RemoveResident(entBase* house, simCitoyen* citizen, bool loading)
{
    entStanding* standing = AsHouse(house);
    if (standing == nullptr)
        return;
    if (loading)
        standing->ForgetOccupant(citizen);
    else
        standing->RemoveOccupant(citizen, true);
}

void RecomputeHouseCulture(entBase* house)
{
    if (entStanding* standing = AsHouse(house))
        standing->RecomputeCulture(nullptr);
}

const qkVector<entBase*>* ListOf(entList list)
{
    const entManager* manager = entManager::Get();
    // The list handed out is the manager's own, so it follows later changes and must not be kept
    // beyond the manager. Null means there is no manager; an empty list means there are no such
    // buildings.
    return manager != nullptr ? &manager->GetList(list) : nullptr;
}

const qkVector<entBase*>* Housings()
{
    return ListOf(entLIST_HOUSING);
}

// The job and activity components the buildings own, made from their prototypes' emitters.
simJobComponent* JobComponent(entBase* building)
{
    return building != nullptr ? building->GetJobRecord() : nullptr;
}

simActivityComponent* ActivityComponent(entBase* building)
{
    return building != nullptr ? building->GetActivityRecord() : nullptr;
}

uint32_t WorkerCount(const simJobComponent* job)
{
    return job != nullptr ? uint32_t(job->GetWorkers().size()) : 0u;
}

const qkVector<entBase*>* Workplaces()
{
    return ListOf(entLIST_WORKPLACES);
}

bool IsListedWorkplace(const entBase* building)
{
    const qkVector<entBase*>* list = Workplaces();
    if (list == nullptr)
        return false;
    // The building is compared by address and is not read. The walk costs time in proportion to
    // the number of workplaces.
    for (const entBase* entity : *list)
        if (entity == building)
            return true;
    return false;
}

void RegisterCitizen(simCitoyen* citizen, uint32_t guid)
{
    // Here the caller already has the identifier; a citizen that still needs one goes through
    // RegisterNewCitizen.
    if (entIdRegister* ids = entIdRegister::Get())
        ids->RegisterCitizen(citizen, guid);
}

uint32_t RegisterNewCitizen(simCitoyen* citizen)
{
    entIdRegister* ids = entIdRegister::Get();
    // The register writes the new identifier into this variable. It starts at 0 so that 0 is what
    // the caller gets when there is no register.
    uint32_t id = 0;
    if (ids != nullptr)
        ids->AssignCitizenId(citizen, id);
    return id;
}

void UnregisterCitizen(simCitoyen* citizen)
{
    // The identifier is read from the citizen itself, so this must run while the citizen still
    // exists and still carries the number it was registered under.
    if (entIdRegister* ids = entIdRegister::Get())
        ids->UnregisterCitizen(citizen, citizen->GetGuid());
}

void ScoringUpdateBuilding(entBase* entity, bool added)
{
    if (simScoringModule* scoring = simScoringModule::Get())
        scoring->UpdateBuilding(entity, added);
}

// Command 11 goes through the game-command manager; without one it runs here.
bool IssueCitizenMove(const simCitizenArrival& record)
{
    // With a manager the result is whatever MoveCitizen answers. The direct way runs the arrival
    // at once and uses only the home and the culture of the record.
    if (appGameCommandsManager* commands = appGameCommandsManager::Get())
        return commands->MoveCitizen(record);
    return simCitizenArrival::Execute(record.m_Home, record.m_Culture);
}

bool IsServiceBuilding(const entBase* building)
{
    return building != nullptr && building->IsServiceBuilding();
}

bool IsLuxuryBuilding(const entBase* building)
{
    return building != nullptr && building->IsLuxuryBuilding();
}

// The debug drawing of a citizen's paths: each road segment as its chord, raised a little, in the path's colour.
void DrawSegment(srdMeshSegment* segment, uint32_t colour)
{
    if (segment != nullptr)
        segment->DebugDrawRaisedChord(1.0f, colour);
}

} // namespace

void entCitizenLink::Fill()
{
    Link(true);
}

void entCitizenLink::Empty()
{
    Link(false);
}

// One list serves both directions, so a hook added here is filled and emptied without a second
// list to keep in step.
void entCitizenLink::Link(bool fill)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entLinkHook(sim.m_GetStepTime, StepTime, fill);
    entLinkHook(sim.m_SimRandom, SimRandom, fill);
    entLinkHook(sim.m_FxRandom, FxRandom, fill);
    entLinkHook(sim.m_GetCurrentPlayer, CurrentPlayer, fill);
    entLinkHook(sim.m_PlayerExists, PlayerExists, fill);
    entLinkHook(sim.m_GetPlayerMoney, PlayerMoney, fill);
    entLinkHook(sim.m_CanAfford, CanAfford, fill);
    entLinkHook(sim.m_AddPlayerMoney, AddPlayerMoney, fill);
    entLinkHook(sim.m_AddToBudget, AddToBudget, fill);
    entLinkHook(sim.m_PlayerAddEntity, PlayerAddEntity, fill);
    entLinkHook(sim.m_PlayerRemoveEntity, PlayerRemoveEntity, fill);
    entLinkHook(sim.m_ScoringUpdateBuilding, ScoringUpdateBuilding, fill);
    entLinkHook(sim.m_GetCitizenCulture, CitizenCulture, fill);
    entLinkHook(sim.m_GetCitizenSatisfaction, CitizenSatisfaction, fill);
    entLinkHook(sim.m_SetCitizenSatisfaction, SetCitizenSatisfaction, fill);
    entLinkHook(sim.m_EvaluateHouse, EvaluateHouse, fill);
    entLinkHook(sim.m_HasJob, HasJob, fill);
    entLinkHook(sim.m_GetCitizenJob, CitizenJob, fill);
    entLinkHook(sim.m_GetCitizenGuid, CitizenGuid, fill);
    entLinkHook(sim.m_GetCitizenHome, CitizenHome, fill);
    entLinkHook(sim.m_SetCitizenHome, SetCitizenHome, fill);
    entLinkHook(sim.m_MakeHomeless, MakeHomeless, fill);
    entLinkHook(sim.m_RecordArrival, RecordArrival, fill);
    entLinkHook(sim.m_IsTopStanding, IsTopStanding, fill);
    entLinkHook(sim.m_AddSocialPeaceMalus, AddSocialPeaceMalus, fill);
    entLinkHook(sim.m_GetCultureStrength, CultureStrength, fill);
    entLinkHook(sim.m_GetCultureMinSatisfaction, CultureMinSatisfaction, fill);
    entLinkHook(sim.m_CultureAccepts, CultureAccepts, fill);
    entLinkHook(sim.m_GetCultureRelation, CultureRelation, fill);
    entLinkHook(sim.m_GetCultureHouse, CultureHouse, fill);
    entLinkHook(sim.m_IsCultureHouse, IsCultureHouse, fill);
    entLinkHook(sim.m_GetNeutralHouse, NeutralHouse, fill);
    entLinkHook(sim.m_ActivityListsCulture, ActivityListsCulture, fill);
    entLinkHook(sim.m_GroupAddEntity, GroupAddEntity, fill);
    entLinkHook(sim.m_GroupRemoveEntity, GroupRemoveEntity, fill);
    entLinkHook(sim.m_GetWorkerCount, WorkerCount, fill);

    // The second table runs the other way: the citizens ask and the entity side answers.
    // HouseAcceptsCulture, linked below, reads m_CultureAccepts from the first table, and while
    // that entry is empty it lets everybody in.
    simCitizenHooks& citizens = simGetCitizenHooks();
    entLinkHook(citizens.m_GetJobComponent, JobComponent, fill);
    entLinkHook(citizens.m_DrawSegment, DrawSegment, fill);
    entLinkHook(citizens.m_GetActivityComponent, ActivityComponent, fill);
    entLinkHook(citizens.m_GetEntityId, EntityId, fill);
    entLinkHook(citizens.m_GetClassId, ClassId, fill);
    entLinkHook(citizens.m_GetResidents, Residents, fill);
    entLinkHook(citizens.m_GetHouseCulture, HouseCulture, fill);
    entLinkHook(citizens.m_HouseAcceptsCulture, HouseAcceptsCulture, fill);
    entLinkHook(citizens.m_GetHomeAttractiveness, HomeAttractiveness, fill);
    entLinkHook(citizens.m_AddResident, AddResident, fill);
    entLinkHook(citizens.m_RemoveResident, RemoveResident, fill);
    entLinkHook(citizens.m_RecomputeHouseCulture, RecomputeHouseCulture, fill);
    entLinkHook(citizens.m_GetHousings, Housings, fill);
    entLinkHook(citizens.m_GetWorkplaces, Workplaces, fill);
    entLinkHook(citizens.m_IsListedWorkplace, IsListedWorkplace, fill);
    entLinkHook(citizens.m_RegisterCitizen, RegisterCitizen, fill);
    entLinkHook(citizens.m_RegisterNewCitizen, RegisterNewCitizen, fill);
    entLinkHook(citizens.m_UnregisterCitizen, UnregisterCitizen, fill);
    entLinkHook(citizens.m_IssueCitizenMove, IssueCitizenMove, fill);
    entLinkHook(citizens.m_IsServiceBuilding, IsServiceBuilding, fill);
    entLinkHook(citizens.m_IsLuxuryBuilding, IsLuxuryBuilding, fill);
}
