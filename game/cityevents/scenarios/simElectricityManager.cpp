// simElectricityManager: the electricity and waste of the city and their monthly money (slot 11 of the controller).
#include "simElectricityManager.h"

#include "cSimParameters.h"
#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simTransfer.h"
#include "wdSituation.h"

#include <algorithm>
#include <cmath>

namespace {

simElectricityManager* s_ElectricityManager = nullptr;

void Drop(qkVector<entBase*>& list, entBase* entity)
{
    // Removes every occurrence and keeps the order of the rest; an entity that is not listed
    // changes nothing.
    list.erase(std::remove(list.begin(), list.end(), entity), list.end());
}

// A workplace that gains or loses workers changes what the producers and treaters give and cost.
void MarkBalances()
{
    // Only raises the flag, so any number of worker changes between two Process calls costs one
    // recomputation. Without a manager it does nothing.
    if (simElectricityManager* manager = simElectricityManager::Get())
        manager->m_Dirty = true;
}

} // namespace

simElectricityManager::simElectricityManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_ElectricityManager = this;
}

simElectricityManager::~simElectricityManager()
{
    if (s_ElectricityManager == this)
        s_ElectricityManager = nullptr;
}

simElectricityManager* simElectricityManager::Get()
{
    return s_ElectricityManager;
}

bool simElectricityManager::Ignite(const char* name)
{
    // The hook is a plain function that finds the manager through Get at each call, so it holds no
    // pointer to this object.
    simGetCitizenHooks().m_MarkUtilityBalance = MarkBalances;
    return wdModuleBase::Ignite(name);
}

bool simElectricityManager::Shutdown()
{
    // The entry is emptied only while it still holds our function, so one installed by someone
    // else since Ignite stays.
    if (simGetCitizenHooks().m_MarkUtilityBalance.Get() == &MarkBalances)
        simGetCitizenHooks().m_MarkUtilityBalance = nullptr;
    return wdModuleBase::Shutdown();
}

void simElectricityManager::Reset()
{
    // The lists hold bare pointers; clearing them leaves the buildings themselves alone.
    m_Users.clear();
    m_Polluters.clear();
    m_Producers.clear();
    m_Treaters.clear();
}

bool simElectricityManager::IsConcerned(const entBase* entity)
{
    simElectricityFigures f;
    if (entity == nullptr || !simGetRuleHooks().m_GetElectricityFigures(entity, f))
        return false;
    // One positive figure is enough. Upkeep is not tested, so a building that has nothing but
    // upkeep is not concerned.
    return f.m_UsedBase > 0.0f || f.m_UsedByPerson > 0.0f || f.m_PolluteBase > 0.0f || f.m_PolluteByPerson > 0.0f ||
           f.m_ProduceBase > 0.0f || f.m_ProduceByWorker > 0.0f || f.m_TreatBase > 0.0f || f.m_TreatByWorker > 0.0f;
}

// Sorts a building into the lists by its figures at this moment. It can enter several: one that
// uses 5 and produces 50 goes into both m_Users and m_Producers.
void simElectricityManager::Register(entBase* entity)
{
    simElectricityFigures f;
    if (entity == nullptr || !IsConcerned(entity) || !simGetRuleHooks().m_GetElectricityFigures(entity, f))
        return;
    // Taking it out first makes a repeated registration harmless; a second entry would count the
    // building twice in the sums.
    Unregister(entity);
    if (f.m_UsedBase > 0.0f || f.m_UsedByPerson > 0.0f)
        m_Users.push_back(entity);
    if (f.m_PolluteBase > 0.0f || f.m_PolluteByPerson > 0.0f)
        m_Polluters.push_back(entity);
    if (f.m_ProduceBase > 0.0f || f.m_ProduceByWorker > 0.0f)
        m_Producers.push_back(entity);
    if (f.m_TreatBase > 0.0f || f.m_TreatByWorker > 0.0f)
        m_Treaters.push_back(entity);
    m_Dirty = true;
}

// Must run before a listed building is destroyed, because Recompute hands the stored pointers to
// the figures hook.
void simElectricityManager::Unregister(entBase* entity)
{
    Drop(m_Users, entity);
    Drop(m_Polluters, entity);
    Drop(m_Producers, entity);
    Drop(m_Treaters, entity);
    m_Dirty = true;
}

void simElectricityManager::Process()
{
    // Totals may lag behind the lists until this runs; the getters of results and balances do not
    // recompute.
    if (!m_Dirty)
        return;
    Recompute();
    m_Dirty = false;
}

// Rebuilds every total from zero instead of adjusting it, so no rounding drift or missed change
// accumulates. A building whose figures cannot be obtained adds nothing.
void simElectricityManager::Recompute()
{
    simRuleHooks& hooks = simGetRuleHooks();
    simElectricityFigures f;
    // The per-person and per-worker terms count only for a building that has persons or workers.
    const auto persons = [](float base, float perPerson, int32_t n, int32_t r) {
        // With base 10, 2 per person, 3 workers and 4 residents the sum is 10 + 6 + 8 = 24. A
        // negative count adds nothing.
        float sum = base;
        if (n > 0)
            sum += float(n) * perPerson;
        if (r > 0)
            sum += float(r) * perPerson;
        return sum;
    };
    m_ElectricityUsed = m_WasteProduced = m_ElectricityProduced = m_WasteTreated = 0.0f;
    m_ElectricityUpkeep = m_WasteUpkeep = 0.0f;
    for (entBase* entity : m_Users)
        if (hooks.m_GetElectricityFigures(entity, f))
            m_ElectricityUsed += persons(f.m_UsedBase, f.m_UsedByPerson, f.m_Workers, f.m_Residents);
    for (entBase* entity : m_Polluters)
        if (hooks.m_GetElectricityFigures(entity, f))
            m_WasteProduced += persons(f.m_PolluteBase, f.m_PolluteByPerson, f.m_Workers, f.m_Residents);
    for (entBase* entity : m_Producers)
        if (hooks.m_GetElectricityFigures(entity, f))
        {
            // Residents are passed as 0 because only workers raise production.
            m_ElectricityProduced += persons(f.m_ProduceBase, f.m_ProduceByWorker, f.m_Workers, 0);
            // Unlike the amounts, upkeep has a fixed part owed without workers: 5 workers at 4
            // plus 30 fixed cost 50.
            m_ElectricityUpkeep += float(f.m_Workers) * f.m_UpkeepByWorker + f.m_UpkeepFixed;
        }
    for (entBase* entity : m_Treaters)
        if (hooks.m_GetElectricityFigures(entity, f))
        {
            m_WasteTreated += persons(f.m_TreatBase, f.m_TreatByWorker, f.m_Workers, 0);
            m_WasteUpkeep += float(f.m_Workers) * f.m_UpkeepByWorker + f.m_UpkeepFixed;
        }
}

// The price per unit falls as the surplus grows. With the default parameters it starts near 0.8 +
// 0.08 = 0.88; a surplus of 400 gives 0.8 * exp(-0.02) + 0.08 * exp(-0.00005), about 0.864, and so
// about 346 in money.
float simElectricityManager::Convert(float x, const Conversion& c, float& priceFactor)
{
    if (x > 0.0f)
    {
        // The reference and both decay values are divisors and must not be zero.
        const double factor = double(c.m_K1) * std::exp(-double(x) / (double(c.m_Ref) * double(c.m_Dec1))) +
                              double(c.m_K2) * std::exp(-double(x) / (double(c.m_Ref) * double(c.m_Dec2)));
        priceFactor = float(factor);
        return float(double(x) * factor);
    }
    priceFactor = 1.0f;
    // The limit is the largest loss, a negative number, hence max: by default -500 costs 500,
    // while -2000000 is held at -1000000. Zero also comes here and gives 0.
    return std::max(x * c.m_ToLooseMoney, c.m_ToLooseMoneyLimit);
}

simElectricityManager::Conversion simElectricityManager::ElectricityConversion()
{
    Conversion c;
    // Filled by position, in the member order of Conversion. The members are all floats, so a
    // swapped pair would compile unnoticed. Without a parameters object the struct's defaults
    // apply.
    if (const cSimParameters* p = cSimParameters::Get())
        c = {p->m_ConvertElectricityRef,
             p->m_ConvertElectricityK1,
             p->m_ConvertElectricityK2,
             p->m_ConvertElectricityDec1,
             p->m_ConvertElectricityDec2,
             p->m_ConvertElectricityToLooseMoney,
             p->m_ConvertElectricityToLooseMoneyLimit};
    return c;
}

simElectricityManager::Conversion simElectricityManager::WasteConversion()
{
    Conversion c;
    // Same positional rule as for electricity, with waste's own parameters, so the two can be
    // priced differently.
    if (const cSimParameters* p = cSimParameters::Get())
        c = {p->m_ConvertWasteRef,
             p->m_ConvertWasteK1,
             p->m_ConvertWasteK2,
             p->m_ConvertWasteDec1,
             p->m_ConvertWasteDec2,
             p->m_ConvertWasteToLooseMoney,
             p->m_ConvertWasteToLooseMoneyLimit};
    return c;
}

float simElectricityManager::GetElectricityResult()
{
    // Also stores the price factor, which is why this is not const; the factor is as old as the
    // last call.
    return Convert(m_ElectricityProduced - m_ElectricityUsed, ElectricityConversion(), m_ElectricityPriceFactor);
}

float simElectricityManager::GetWasteResult()
{
    // A surplus here is spare treatment: 120 treated against 100 produced converts +20.
    return Convert(m_WasteTreated - m_WasteProduced, WasteConversion(), m_WastePriceFactor);
}

void simElectricityManager::BookMonth(int32_t player)
{
    simPlayerManager* players = simPlayerManager::Get();
    // The sign is checked before the cast, since -1 would turn into a huge unsigned index.
    simPlayer* record = players != nullptr && player >= 0 ? players->GetPlayer(uint32_t(player)) : nullptr;
    if (record == nullptr)
        return;
    // A deficit arrives as a negative amount and lowers the money. Upkeep is not booked here; only
    // the balance getters subtract it.
    record->AddMoney(GetElectricityResult());
    record->AddMoney(GetWasteResult());
}

bool simElectricityManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    // Situations older than the block hold nothing: the totals come from the lists at the next change.
    if (reading && wdGetLoadedVersion() < FIRST_DATA_VERSION)
    {
        m_Dirty = true;
        return false;
    }
    uint32_t version = 0;
    if (!simTransfer(stream, version))
        return false;
    // Another version leaves the present totals as they are and still counts as success.
    if (version != 0)
        return true;
    // This order is the stored layout and must match the indices below. Reading goes through the
    // local array, so a stream that ends midway leaves all six totals unchanged.
    float values[6] = {m_ElectricityProduced, m_ElectricityUsed,   m_WasteTreated,
                       m_WasteProduced,       m_ElectricityUpkeep, m_WasteUpkeep};
    for (float& value : values)
        if (!simTransfer(stream, value))
            return false;
    if (reading)
    {
        m_ElectricityProduced = values[0];
        m_ElectricityUsed = values[1];
        m_WasteTreated = values[2];
        m_WasteProduced = values[3];
        m_ElectricityUpkeep = values[4];
        m_WasteUpkeep = values[5];
    }
    return true;
}
