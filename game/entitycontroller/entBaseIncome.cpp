// entBase: what a building earns and costs a month, the hostile culture at a house, and whose building it is.
#include "entBase.h"

#include "entHotel.h"
#include "proPrototype.h"
#include "simAttractivity.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCulture.h"
#include "simMapManagerModule.h"
#include "simPlayerManager.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"

#include <cmath>

namespace {

// The first culture layer of the map manager (culture 0); culture c's layer is this plus c.
constexpr int32_t CULTURE_LAYER = 7;

// Reads the culture's layer under the entity, so culture 5 comes from layer 12. The sign is
// dropped: a value of -0.4 counts as 0.4. Without a map manager the result is 0.
float CultureLayerAt(const entBase* entity, int32_t culture)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    if (maps == nullptr)
        return 0.0f;
    const P3f position = entity->GetPosition();
    return std::fabs(maps->GetValue(CULTURE_LAYER + culture, position.x, position.y));
}

// The condition of a building: its hit points against its design's, 1 for a design without damage points.
float ConditionOf(const entBase* entity)
{
    const float maximum = entity->GetMaxHitPoints();
    // For example, 30 hit points of 120 give 0.25; the test on the maximum also avoids a division
    // by zero.
    return maximum > 0.0f ? entity->GetHitPoints() / maximum : 1.0f;
}

} // namespace

// The first matching kind decides the formula. Standing houses and hotels return true even when
// they earn 0, while other buildings return true only for a total other than 0. The outputs are
// cleared first, so a false result leaves no stale values.
bool entBase::ComputeIncome(entBase* entity, int32_t& total, int32_t& housing, int32_t& job, int32_t& activity)
{
    total = 0;
    housing = 0;
    job = 0;
    activity = 0;
    if (entity == nullptr)
        return false;
    const proPrototype* prototype = entity->GetPrototype();
    const int32_t perCitizen = prototype != nullptr ? prototype->m_IncomeByCitoyen : 0;
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (entity->IsKindOf(entCLASS_STANDING))
    {
        const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(entity);
        // A missing resident list counts as empty; 12 residents at 5 each give 60.
        housing = simFloatToInt(float(residents != nullptr ? residents->size() : 0) * float(perCitizen));
        total = housing;
        return true;
    }
    if (entity->IsKindOf(entCLASS_HOTEL))
    {
        const entHotel* hotel = static_cast<const entHotel*>(entity);
        int32_t guests = 0;
        for (int32_t c = 0; c < 6; ++c)
            guests += hotel->GetCultureCount(c);
        // Guests of the six cultures are paid for alike, and their income shows up in the total
        // alone, not under housing.
        total = simFloatToInt(float(perCitizen) * float(guests));
        return true;
    }
    if (!entity->IsKindOf(entCLASS_BUILDING))
        return false;
    if (const simActivityComponent* component = hooks.m_GetActivityComponent(entity))
        activity = simFloatToInt(component->GetIncome());
    if (const simJobComponent* component = hooks.m_GetJobComponent(entity))
        job = component->GetPayroll();
    // The total is still 0 here, so assigning it loses nothing; activity and job are added
    // afterwards.
    if (prototype != nullptr && simFloatToInt(prototype->m_IncomeMaxByDemography) > 0)
        total = ComputeDemographyIncome(entity);
    total = total + activity + job;
    // Parts of opposite sign can cancel: 40 and -40 would return false with both parts still
    // filled in.
    return total != 0;
}

bool entBase::GetUpkeepCost(entBase* entity, int32_t& upkeep)
{
    upkeep = 0;
    // Any one of these states waives the upkeep. At 9 hit points of 100 the condition is 0.09,
    // below the limit, so nothing is charged.
    if (entity == nullptr || entity->HasConstruction() || !entity->IsOpened() || ConditionOf(entity) < 0.1f ||
        entity->IsPendingDestruction() || !entity->IsInWorld() || !entity->IsOperational())
        return false;
    const proPrototype* prototype = entity->GetPrototype();
    const simTransmitter* transmitter = prototype != nullptr ? prototype->m_Transmitter : nullptr;
    if (transmitter == nullptr)
        return false;
    const int32_t fixed = simFloatToInt(transmitter->m_UpkeepCost);
    // A fixed cost of 0 ends here, so the cost by worker is charged only on top of a fixed one.
    if (fixed == 0)
        return false;
    upkeep = fixed;
    // With a fixed cost of 20 and 4 workers at 2.5 each, the upkeep is 30.
    if (const simJobComponent* component = simGetCitizenHooks().m_GetJobComponent(entity))
        upkeep += simFloatToInt(float(component->GetWorkers().size()) * transmitter->m_UpkeepCostByWorker);
    return true;
}

int32_t entBase::ComputeDemographyIncome(entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype == nullptr || prototype->m_TransmitterJob == nullptr)
        return 0;
    const int32_t factor = simFloatToInt(prototype->m_IncomeMaxByDemography);
    const int32_t culture = prototype->m_TransmitterJob->m_DominantCulture;
    // The culture must lie in 0 to 5, because it is added to the first culture layer to pick the
    // one to read.
    if (factor <= 0 || culture < 0 || culture > 5)
        return 0;
    // A layer value of 0.5 with a factor of 200 gives 100.
    return simFloatToInt(CultureLayerAt(entity, culture) * float(factor));
}

// Returns -1 when the house is null or empty, its own culture is out of range, or no hostile
// culture is strong enough.
int32_t entBase::GetStrongestEnemyCulture(entBase* house)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const int32_t own = house != nullptr ? hooks.m_GetHouseCulture(house) : -1;
    const qkVector<simCitoyen*>* residents = house != nullptr ? hooks.m_GetResidents(house) : nullptr;
    if (own < 0 || own > 5 || residents == nullptr || residents->empty())
        return -1;
    // Starting above zero ignores faint traces. As the comparison is strict, two equally strong
    // cultures yield the lower number.
    float best = 0.01f;
    int32_t result = -1;
    for (int32_t culture = 0; culture < 6; ++culture)
    {
        // Only a negative relation counts as hostile; neutral cultures are skipped however strong
        // they are.
        if (simGetCultureRelation(own, culture) >= 0)
            continue;
        const float value = CultureLayerAt(house, culture);
        if (value > best)
        {
            best = value;
            result = culture;
        }
    }
    return result;
}

bool entBase::IsOwnedByCurrentPlayer(const entBase* entity)
{
    const simPlayerManager* players = simPlayerManager::Get();
    // The sign is tested before the cast, as -1 would otherwise turn into a huge unsigned id.
    return entity != nullptr && players != nullptr && entity->GetPlayerID() >= 0 &&
           uint32_t(entity->GetPlayerID()) == players->GetCurrentPlayer();
}

void entBase::TakeBuildingOutOfService(entBase* entity)
{
    if (entity != nullptr)
        entity->Close();
}
