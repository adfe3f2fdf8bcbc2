// simCityStateHash: the city's own parts of the state hash: clock, random stream, scheduler, citizens, buildings,
// money, loans, events, cultures, groups and layers.
#include "simCity.h"

#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simCultureManager.h"
#include "simCultureState.h"
#include "simDemography.h"
#include "simEmprunt.h"
#include "simEmpruntManager.h"
#include "simEventScript.h"
#include "simFunction.h"
#include "simGroupManager.h"
#include "simMapManagerModule.h"
#include "simObjectifManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRawSimulationMap.h"
#include "simScenarioE3.h"

namespace {

// The bytes a writer puts in a memory stream, added to the hash with their length before them.
template <class Writer> void AddWritten(simStateHash& hash, Writer write)
{
    // The writer runs against a private memory stream, not the hash, so any method that saves to a
    // stream can feed the hash without a second list of its fields to keep in step.
    qkStreamBin block;
    // Write mode must be set before the writer runs. A method that goes both ways, as
    // simCityVar::Serialize does, picks its direction from the stream's mode and would otherwise
    // try to load from the empty block.
    block.SetMode(qkSTREAM_MODE_WRITE);
    write(block);
    // The length goes in first so that neighbouring blocks cannot run together: blocks of 2 and 1
    // bytes differ from blocks of 1 and 2 bytes even when the three bytes are the same. A writer
    // that writes nothing still adds its zero length.
    const uint32_t length = block.GetLength();
    hash.AddValue(length);
    if (length > 0)
        hash.Add(block.GetBuffer(), length);
}

// Buildings enter the hash by entity identifier, because a pointer's value differs from one run to
// the next. A null building gives 0.
uint32_t IdOf(const entBase* building)
{
    return building != nullptr ? simGetCitizenHooks().m_GetEntityId(building) : 0u;
}

// These fields are added one after another without names, so two hashes can be compared only when
// both were built from the same fields in the same order. The same holds for the other parts
// below.
void HashStepClock(const simCity& city, simStateHash& hash)
{
    hash.AddValue(city.GetStepClock());
    hash.AddValue(city.m_FrameCounter);
    hash.AddValue(city.m_ElapsedTime);
    hash.AddValue(city.m_RememberedDay);
    hash.AddValue(city.GetLastCalendarDay());
}

void HashRandom(const simCity& city, simStateHash& hash)
{
    // The cast lets a const city reach its random stream. Only the state is read here; drawing a
    // number at this point would make hashing alter the simulation.
    hash.AddValue(const_cast<simCity&>(city).GetRandom().GetState());
}

void HashScheduler(const simCity& city, simStateHash& hash)
{
    // The scheduler gives two blocks. The second is added even when the city has no functions,
    // then as a bare zero length, so the part keeps its shape.
    AddWritten(hash, [&](qkStreamIO& out) { city.WriteFunctionsCheckState(out); });
    AddWritten(hash, [&](qkStreamIO& out) {
        if (city.GetFunctions() != nullptr)
            city.GetFunctions()->SaveState(out);
    });
}

// Each citizen in list order: identity, culture, home, places with their values and costs, satisfaction bits,
// timers, activity; then the homeless and leaving lists by guid.
void HashCitizens(const simCity& city, simStateHash& hash)
{
    // Without a manager the part adds nothing at all, which differs from a manager with an empty
    // list, since that one still adds a count of 0.
    const simCitoyenManager* manager = city.GetCitizens();
    if (manager == nullptr)
        return;
    const qkVector<simCitoyen*>& citizens = manager->GetCitizenList();
    hash.AddValue(uint32_t(citizens.size()));
    for (const simCitoyen* c : citizens)
    {
        hash.AddValue(c->GetGuid());
        hash.AddValue(c->GetCulture());
        hash.AddValue(IdOf(c->GetHome()));
        // All simSLOT_COUNT slots are added, empty ones with building 0, so no slot count is
        // needed. Of each path only the number of elements goes in; two different paths of equal
        // size look the same here.
        for (int32_t slot = 0; slot < simSLOT_COUNT; ++slot)
        {
            hash.AddValue(IdOf(c->GetPlace(slot)));
            hash.AddValue(c->GetPlaceValue(slot));
            hash.AddValue(c->GetStoredPlaceCost(slot));
            hash.AddValue(uint32_t(c->GetPath(slot).size()));
        }
        hash.AddValue(c->GetSatisfaction());
        hash.AddValue(c->GetDepartureTimer());
        hash.AddValue(c->m_TimeCurrentJob);
        hash.AddValue(c->m_TimeCurrentJobless);
        // The flags are cast to uint8_t so that each adds exactly one byte with a fixed width.
        hash.AddValue(uint8_t(c->IsLeaving()));
        hash.AddValue(uint8_t(c->IsJobPathDirty()));
        hash.AddValue(c->GetActivity());
        hash.AddValue(c->GetLastActivityChange());
    }
    // Each culture's list carries its own size. With sizes 2 and 1 against 1 and 2, a citizen who
    // moved from the end of one list to the start of the next changes the hash, though the
    // sequence of guids stays the same.
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
    {
        const qkVector<simCitoyen*>& homeless = manager->GetHomeless(culture);
        hash.AddValue(uint32_t(homeless.size()));
        for (const simCitoyen* c : homeless)
            hash.AddValue(c->GetGuid());
    }
    hash.AddValue(uint32_t(manager->GetLeaving().size()));
    for (const simCitoyen* c : manager->GetLeaving())
        hash.AddValue(c->GetGuid());
    // The manager's own step and activity state follow as separate length-prefixed blocks, so
    // state it keeps beyond the citizen lists is covered too.
    AddWritten(hash, [&](qkStreamIO& out) { manager->SaveStepState(out); });
    AddWritten(hash, [&](qkStreamIO& out) { manager->SaveActivityState(out); });
    hash.AddValue(manager->GetHousePhase());
}

// The houses in the housing list: identifier, residents by guid, cultural peace, next-entry time.
void HashHouses(const simCity&, simStateHash& hash)
{
    // The houses come from the citizen hooks, not from the city argument, which is there only to
    // match the signature that Register takes. The list's order counts: the same houses in another
    // order give another hash.
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return;
    hash.AddValue(uint32_t(houses->size()));
    for (const entBase* house : *houses)
    {
        hash.AddValue(IdOf(house));
        const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house);
        // A house with no resident list counts as one with an empty list; both add 0.
        const uint32_t count = residents != nullptr ? uint32_t(residents->size()) : 0u;
        hash.AddValue(count);
        // A null entry adds 0 instead of being skipped, so the number of values always matches the
        // count added before them.
        for (uint32_t i = 0; i < count; ++i)
            hash.AddValue((*residents)[i] != nullptr ? (*residents)[i]->GetGuid() : 0u);
        hash.AddValue(hooks.m_GetCulturalPeace(house));
        hash.AddValue(hooks.m_GetHouseEntryTime(house));
    }
}

// The workplaces in the workplace list: identifier and workers by guid.
void HashWorkers(const simCity&, simStateHash& hash)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces();
    if (workplaces == nullptr)
        return;
    hash.AddValue(uint32_t(workplaces->size()));
    for (entBase* workplace : *workplaces)
    {
        hash.AddValue(IdOf(workplace));
        const simJobComponent* job = hooks.m_GetJobComponent(workplace);
        if (job == nullptr)
        {
            // A workplace without a job component adds 0xFFFFFFFF where the worker count would
            // stand, which keeps it apart from a workplace that has the component but 0 workers.
            hash.AddValue(uint32_t(0xFFFFFFFFu));
            continue;
        }
        const qkVector<simCitoyen*>& workers = job->GetWorkers();
        hash.AddValue(uint32_t(workers.size()));
        for (const simCitoyen* worker : workers)
            hash.AddValue(worker != nullptr ? worker->GetGuid() : 0u);
    }
}

// Every player's money by its bits.
void HashMoney(const simCity&, simStateHash& hash)
{
    const simPlayerManager* players = simPlayerManager::Get();
    if (players == nullptr)
        return;
    // The count includes indices whose player is null; those add no money of their own.
    hash.AddValue(players->GetPlayerCount());
    for (uint32_t i = 0; i < players->GetPlayerCount(); ++i)
        if (const simPlayer* player = players->GetPlayer(i))
            hash.AddValue(player->GetMoney());
}

void HashLoans(const simCity& city, simStateHash& hash)
{
    const simEmpruntManager* loans = city.GetLoans();
    if (loans == nullptr)
        return;
    // As with the players, the loan count is added first and a null loan adds no fields. All seven
    // values of a loan are taken, so a change in its terms shows as well as a change in what
    // remains.
    hash.AddValue(loans->GetLoanCount());
    for (uint32_t i = 0; i < loans->GetLoanCount(); ++i)
        if (const simEmprunt* loan = loans->GetLoan(i))
        {
            hash.AddValue(loan->GetAmount());
            hash.AddValue(loan->GetRemaining());
            hash.AddValue(loan->GetYears());
            hash.AddValue(loan->GetYearlyPayment());
            hash.AddValue(loan->GetInstalment());
            hash.AddValue(loan->GetInstalmentsLeft());
            hash.AddValue(loan->GetPeriodRate());
        }
}

// The event script and the objectives, as their blocks hold them, and the scenario's progress.
void HashEvents(const simCity& city, simStateHash& hash)
{
    // An absent event script, objective manager or scenario adds nothing, not even a length.
    if (simEventScript* events = city.GetEventScript())
        AddWritten(hash, [&](qkStreamIO& out) { events->Serialize(out); });
    if (simObjectifManager* objectives = city.GetObjectives())
        AddWritten(hash, [&](qkStreamIO& out) { objectives->Serialize(out); });
    if (const simScenarioE3* scenario = city.GetScenario())
        AddWritten(hash, [&](qkStreamIO& out) { scenario->SaveStepState(out); });
}

// The cultures' arrival clocks and streams, their states, the city's per-culture values and the demography.
void HashCultures(const simCity& city, simStateHash& hash)
{
    // The culture manager is asked only once it is ready. Its step state and its saved block are
    // both added, in that order.
    if (simCultureManager* cultures = simCultureManager::Get(); cultures != nullptr && cultures->IsReady())
    {
        AddWritten(hash, [&](qkStreamIO& out) { cultures->SaveStepState(out); });
        AddWritten(hash, [&](qkStreamIO& out) { cultures->Serialize(out); });
    }
    // These four are added as raw bytes of the whole array, without a length since their size is
    // fixed. sizeof must see the arrays themselves: were one turned into a pointer, only the
    // pointer's size would be covered.
    hash.Add(city.m_SocialPeaceMalus, sizeof city.m_SocialPeaceMalus);
    hash.Add(city.m_CultureSatisfaction, sizeof city.m_CultureSatisfaction);
    hash.Add(city.m_AllTownFactors, sizeof city.m_AllTownFactors);
    hash.Add(city.m_AllTownTotals, sizeof city.m_AllTownTotals);
    if (const simDemography* demography = city.GetDemography())
        AddWritten(hash, [&](qkStreamIO& out) { demography->SaveStepState(out); });
}

void HashGroups(const simCity&, simStateHash& hash)
{
    // The groups' step state is the whole of this part; with no group manager the part is empty.
    if (const simGroupManager* groups = simGroupManager::Get())
        AddWritten(hash, [&](qkStreamIO& out) { groups->SaveStepState(out); });
}

// Every layer's cells, by layer slot.
void HashLayers(const simCity&, simStateHash& hash)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps == nullptr)
        return;
    for (int32_t layer = 0; layer < simMapManagerModule::LAYER_SLOTS; ++layer)
    {
        // An unfilled slot adds a 0 count and the loop goes on, so later layers keep their place
        // in the sequence. An empty layer gives the same 0.
        const simRawSimulationMap* map = maps->GetLayer(layer);
        if (map == nullptr)
        {
            hash.AddValue(uint32_t(0));
            continue;
        }
        const qkVector<int16_t>& cells = map->GetCells();
        hash.AddValue(uint32_t(cells.size()));
        // Add takes bytes, hence the product: 4 cells add the count 4 and then 8 bytes. The test
        // avoids passing the data pointer of an empty vector.
        if (!cells.empty())
            hash.Add(cells.data(), cells.size() * sizeof(int16_t));
    }
}

} // namespace

// Ties each identifier to the function that computes its part. The houses, workers, money, groups
// and layers functions read global managers or hooks, so their parts describe whatever those hold
// at the time, whichever city is passed.
void simCity::RegisterOwnStateHashParts()
{
    m_StateHashParts.Register(HASH_STEP_CLOCK, HashStepClock);
    m_StateHashParts.Register(HASH_RANDOM, HashRandom);
    m_StateHashParts.Register(HASH_SCHEDULER, HashScheduler);
    m_StateHashParts.Register(HASH_CITIZENS, HashCitizens);
    m_StateHashParts.Register(HASH_HOUSES, HashHouses);
    m_StateHashParts.Register(HASH_WORKERS, HashWorkers);
    m_StateHashParts.Register(HASH_MONEY, HashMoney);
    m_StateHashParts.Register(HASH_LOANS, HashLoans);
    m_StateHashParts.Register(HASH_EVENTS, HashEvents);
    m_StateHashParts.Register(HASH_CULTURES, HashCultures);
    m_StateHashParts.Register(HASH_GROUPS, HashGroups);
    m_StateHashParts.Register(HASH_LAYERS, HashLayers);
}
