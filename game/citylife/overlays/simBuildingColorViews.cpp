// simBuildingColorViews: the overlay's information views: service kinds, one building's coverage, map colouring,
// profit, emitters, carpets, electricity and waste, and the highlights of a selection.
#include "simBuildingColor.h"

#include "simBuildingColorHooks.h"
#include "simBuildingColorPrivate.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simCultureFormulas.h"
#include "simElectricityManager.h"
#include "simLayerUpdate.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"

#include <cmath>

using namespace simBuildingColorPrivate;

namespace {

// Colours the town's buildings and carpets for one information view or selection. Each public
// method draws the held alarms first, then takes entities from the hooks, the managers or its
// caller and picks a colour from a transmitter, a simulation map, an income or a resident need.
// Tint and the icon helpers pass the result on through the hook table. The views that rate a need
// depend on shared state: MakeSubject has to name the house before ComputeNeedSatisfaction is
// asked about it.
constexpr uint32_t s_SelectedBuilding = 0x7DFFFFB4u;
constexpr uint32_t s_SelectedCarpet = 0xC8FFFFB4u;

// Answers 0 for a building without a transmitter and for a kind outside the array, so callers can
// read 0 as "no effect" without checking either themselves.
float Impact(const simTransmitter* transmitter, int32_t kind)
{
    return transmitter != nullptr && kind >= 0 && kind < int32_t(simTransmitter::KindCount)
               ? transmitter->m_Impact[kind]
               : 0.0f;
}

// Green for an income above the upkeep, Yellow for the same, Red below.
uint32_t ProfitColour(float income, float upkeep)
{
    const simBuildingColorSettings& settings = simBuildingColor::Settings();
    // The middle colour needs exact equality: an income of 120 against an upkeep of 120 is Yellow,
    // 120.5 is Green and 119.5 is Red.
    if (income > upkeep)
        return settings.m_Green;
    return income == upkeep ? settings.m_Yellow : settings.m_Red;
}

bool Income(entBase* entity, float& total, float& housing, float& job)
{
    float activity = 0.0f;
    // Zeroed before the hook runs, because the callers here ignore the returned flag and go on to
    // use the figures. The activity share is taken from the hook but not handed on.
    total = housing = job = 0.0f;
    return simGetCitizenHooks().m_ComputeIncome(entity, total, housing, job, activity);
}

// The distance stays squared to spare a root, so callers must compare it with a squared radius.
float Distance2(float ax, float ay, float bx, float by)
{
    return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

} // namespace

namespace simBuildingColorPrivate {

int32_t GetServiceIcon(int32_t kind, bool positive)
{
    // Land, safety, (novelty), education, luxury, health, procurement.
    static const int32_t s_Offset[7] = {0, 1, 0, 2, 3, 4, 5};
    // Kind 2 and any kind outside 0 to 6 fall back to the first icon of the row. Kind 5 has offset
    // 4, so a positive impact gives VIGNETTE_SERVICE + 4 and a negative one VIGNETTE_BAD + 4.
    const int32_t offset = kind >= 0 && kind < 7 && kind != 2 ? s_Offset[kind] : 0;
    return (positive ? simBuildingColor::VIGNETTE_SERVICE : simBuildingColor::VIGNETTE_BAD) + offset;
}

// Kind 2, kind 6 and every unlisted kind share the default, so the function has an answer for any
// number it is given.
int32_t GetServiceNeed(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return simNEED_LAND;
    case 1:
        return simNEED_SAFETY;
    case 3:
        return simNEED_EDUCATION;
    case 4:
        return simNEED_ENTERTAINMENT;
    case 5:
        return simNEED_HEALTH;
    default:
        return simNEED_PROCUREMENT;
    }
}

uint32_t GetMapColour(int32_t map, bool positive)
{
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const simRawSimulationMap* layer = maps != nullptr ? maps->FindMapById(map) : nullptr;
    // A missing manager or map still yields a colour, so callers can tint without a check of their
    // own.
    if (layer == nullptr)
        return 0xFFFFFFFFu;
    return positive ? layer->m_PositiveColor : layer->m_NegativeColor;
}

} // namespace simBuildingColorPrivate

void simBuildingColor::ShowServiceKind(int32_t kind, bool houses)
{
    DrawHeldAlarms();
    const bool mapped = kind == 15 || kind == 16;
    // This has to come before the loop: ColourByMap tints buildings all over the town, and run
    // later it would replace the tint given to the emitters below.
    if (mapped)
        ColourByMap(kind);
    simCityHooks& city = simGetCityHooks();
    for (entBase* building : Buildings())
    {
        if (building == nullptr || IsBurning(building))
            continue;
        const float impact = Impact(city.m_GetTransmitter(building), kind);
        if (mapped)
        {
            if (impact != 0.0f)
            {
                AlertIcon(building, kind == 15 ? ALERT_CALMING : ALERT_FIREMEN, 2);
                Tint(building, GetMapColour(kind, true), true);
            }
            // Kinds 15 and 16 stop here. Their houses already carry the map's colour and are not
            // rated by need.
            continue;
        }
        if (impact != 0.0f)
        {
            PopulationIcon(building, GetServiceIcon(kind, impact > 0.0f), -1, 2);
            Tint(building, GetMapColour(kind, impact > 0.0f), true);
        }
        else if (houses && IsHouse(building))
        {
            // A house without a culture is rated as culture 3. ComputeNeedSatisfaction receives
            // only a culture and a need, so the house itself must be made the subject beforehand.
            const int32_t own = HouseCulture(building);
            MakeSubject(building);
            const float satisfaction = ComputeNeedSatisfaction(own >= 0 ? own : 3, GetServiceNeed(kind));
            // The scale takes a fraction: a satisfaction of 75 is passed as 0.75.
            Tint(building, RedToGreen(Settings().m_Satisfaction, satisfaction / 100.0f), false);
        }
    }
}

// Shows a single kind for the building, then colours the houses its emission reaches, by map value
// for kinds 15 and 16 and by need satisfaction for the others.
void simBuildingColor::ShowCoverage(entBase* building)
{
    DrawHeldAlarms();
    if (building == nullptr)
        return;
    const simTransmitter* transmitter = simGetCityHooks().m_GetTransmitter(building);
    int32_t kind = -1;
    // The search ends at the lowest kind with an impact. A building that affects kinds 1 and 15 is
    // therefore shown for kind 1 alone.
    for (int32_t i = 0; i < int32_t(simTransmitter::KindCount) && kind < 0; ++i)
        if (Impact(transmitter, i) != 0.0f)
            kind = i;
    if (kind < 0)
        return;
    Tint(building, GetMapColour(kind, Impact(transmitter, kind) > 0.0f), true);
    const float reach = GetBuildingEmission(building).m_Radius;
    float bx = 0.0f, by = 0.0f;
    // With no radius or no ground position there is no area to search, and just the building
    // itself stays tinted.
    if (reach == 0.0f || !Ground(building, bx, by))
        return;
    const simMapManagerModule* maps = simMapManagerModule::Get();
    for (entBase* house : Houses())
    {
        float hx = 0.0f, hy = 0.0f;
        // A house exactly on the edge counts as reached: with a reach of 10 and an offset of 6 and
        // 8, 36 + 64 = 100 is not above 100.
        if (house == nullptr || !Ground(house, hx, hy) || Distance2(hx, hy, bx, by) > reach * reach)
            continue;
        if (kind == 15 || kind == 16)
        {
            const float value = maps != nullptr ? maps->GetValue(kind, hx, hy) : 0.0f;
            // The root lifts weak values so that they stay visible: 0.25 scales the colour by 0.5.
            // A house where the map holds 0 or less is not tinted.
            if (value > 0.0f)
                Tint(house, ScaleColour(GetMapColour(kind, true), std::sqrt(value)), true);
            continue;
        }
        const int32_t own = HouseCulture(house);
        MakeSubject(house);
        const float satisfaction = ComputeNeedSatisfaction(own >= 0 ? own : 3, GetServiceNeed(kind));
        Tint(house, RedToGreen(Settings().m_Satisfaction, satisfaction / 100.0f), false);
    }
}

void simBuildingColor::ColourByMap(int32_t map)
{
    DrawHeldAlarms();
    const simMapManagerModule* maps = simMapManagerModule::Get();
    const simRawSimulationMap* layer = maps != nullptr ? maps->FindMapById(map) : nullptr;
    if (layer == nullptr)
        return;
    for (entBase* building : Buildings())
    {
        float x = 0.0f, y = 0.0f;
        if (building == nullptr || !Ground(building, x, y))
            continue;
        const float value = layer->GetValueAt(x, y);
        // The sign picks the colour and is removed before the root, which has no real result below
        // 0. A value of -0.25 scales the negative colour by 0.5, and 0 scales it by 0.
        const uint32_t colour = value > 0.0f ? ScaleColour(layer->m_PositiveColor, std::sqrt(value))
                                             : ScaleColour(layer->m_NegativeColor, std::sqrt(-value));
        Tint(building, colour, true);
    }
}

void simBuildingColor::ShowProfit(int32_t culture)
{
    DrawHeldAlarms();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    simCitizenHooks& citizens = simGetCitizenHooks();
    // Culture 6 stands for all cultures; any other number must match the culture of the house or
    // workplace.
    const bool all = culture == 6;
    for (entBase* house : Houses())
    {
        if (house == nullptr || (!all && HouseCulture(house) != culture))
            continue;
        float total = 0.0f, housing = 0.0f, job = 0.0f;
        Income(house, total, housing, job);
        // A house is judged by the housing share of its income, a workplace further down by the
        // job share, each against its own upkeep.
        Tint(house, ProfitColour(housing, citizens.m_GetUpkeepCost(house)), false);
    }
    for (entBase* workplace : Workplaces())
    {
        if (workplace == nullptr || citizens.m_GetJobComponent(workplace) == nullptr)
            continue;
        // The two modes filter differently. For all cultures only the service buildings drop out;
        // for one culture, workplaces with an activity component, those of another culture and
        // those emitting any of the kinds 0 to 6 do.
        if (all)
        {
            if (hooks.m_IsServiceBuilding(workplace))
                continue;
        }
        else
        {
            if (citizens.m_GetActivityComponent(workplace) != nullptr || hooks.m_GetEntityCulture(workplace) != culture)
                continue;
            const simTransmitter* transmitter = simGetCityHooks().m_GetTransmitter(workplace);
            bool services = false;
            // The null test sits in the loop condition, so a workplace without a transmitter
            // counts as emitting nothing and is still coloured.
            for (uint32_t kind = 0; kind <= 6 && transmitter != nullptr; ++kind)
                services |= transmitter->GetEmits(kind);
            if (services)
                continue;
        }
        float total = 0.0f, housing = 0.0f, job = 0.0f;
        Income(workplace, total, housing, job);
        Tint(workplace, ProfitColour(job, citizens.m_GetUpkeepCost(workplace)), false);
    }
}

void simBuildingColor::ShowLuxuryProfit(int32_t culture)
{
    DrawHeldAlarms();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    for (entBase* building : Buildings())
    {
        if (building == nullptr || hooks.m_IsUtilityBuilding(building))
            continue;
        // A negative culture switches this filter off.
        if (culture >= 0 && hooks.m_GetEntityCulture(building) != culture)
            continue;
        const simTransmitter* transmitter = simGetCityHooks().m_GetTransmitter(building);
        if (transmitter == nullptr || !transmitter->GetEmits(4) || hooks.m_IsHotel(building))
            continue;
        float total = 0.0f, housing = 0.0f, job = 0.0f;
        Income(building, total, housing, job);
        // Here the total income is compared with the upkeep, not the housing or job share that
        // ShowProfit uses.
        Tint(building, ProfitColour(total, simGetCitizenHooks().m_GetUpkeepCost(building)), false);
    }
}

void simBuildingColor::ShowEmitters(int32_t kind)
{
    DrawHeldAlarms();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    for (entBase* building : Buildings())
    {
        const simTransmitter* transmitter =
            building != nullptr ? simGetCityHooks().m_GetTransmitter(building) : nullptr;
        if (transmitter == nullptr)
            continue;
        // Kind 23 asks the hook for service buildings instead of testing an emitted kind, though
        // the building still needs a transmitter to get this far. The check for a negative kind
        // comes before the cast, which would turn it into a huge number.
        const bool shown =
            kind == 23 ? hooks.m_IsServiceBuilding(building) : kind >= 0 && transmitter->GetEmits(uint32_t(kind));
        if (shown)
            Tint(building, Settings().m_Red, false);
    }
}

void simBuildingColor::ShowCarpetProfit(bool showGain, bool showLoss)
{
    DrawHeldAlarms();
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    qkVector<void*> carpets;
    qkVector<entBase*> entities;
    hooks.m_ListCarpets(carpets, entities);
    for (entBase* entity : entities)
    {
        if (entity == nullptr || hooks.m_GetEntityCulture(entity) == -1)
            continue;
        float total = 0.0f, housing = 0.0f, job = 0.0f;
        Income(entity, total, housing, job);
        const float gain = total - simGetCitizenHooks().m_GetUpkeepCost(entity);
        // Breaking even counts as a gain: a total of 50 with an upkeep of 50 is Green when gains
        // are shown. A result whose side is switched off leaves the entity untouched.
        if (gain < 0.0f && showLoss)
            Tint(entity, Settings().m_Red, false);
        else if (gain >= 0.0f && showGain)
            Tint(entity, Settings().m_Green, false);
    }
}

void simBuildingColor::ShowElectricityProducers()
{
    DrawHeldAlarms();
    // Without the manager the view consists of the held alarms alone.
    if (simElectricityManager* electricity = simElectricityManager::Get())
        for (entBase* building : electricity->GetProducers())
        {
            AlertIcon(building, ALERT_ELECTRICITY_PROD, 2);
            Tint(building, Settings().m_Elec, false);
        }
}

void simBuildingColor::ShowWasteTreatment()
{
    DrawHeldAlarms();
    if (simElectricityManager* electricity = simElectricityManager::Get())
        for (entBase* building : electricity->GetTreaters())
        {
            AlertIcon(building, ALERT_WASTE_TREAT, 2);
            Tint(building, Settings().m_Waste, false);
        }
}

void simBuildingColor::HighlightEntity(entBase* entity)
{
    DrawHeldAlarms();
    if (entity == nullptr)
        return;
    Tint(entity, s_SelectedBuilding, true);
    // A selected house also shows its conflict; the call does nothing more than draw the held
    // alarms again when the house has none.
    if (IsHouse(entity))
        ShowConflictArea(entity);
}

void simBuildingColor::ShowConflictArea(entBase* house)
{
    DrawHeldAlarms();
    int32_t stage = 0;
    if (house == nullptr || IsBurning(house) || !HasConflict(house, stage))
        return;
    // The call places the icon and also returns the rival culture; -1 means there is no rival
    // whose houses could be marked.
    const int32_t rival = ShowConflictIcon(house);
    float hx = 0.0f, hy = 0.0f;
    if (rival == -1 || !Ground(house, hx, hy))
        return;
    simBuildingColorHooks& hooks = simGetBuildingColorHooks();
    for (entBase* other : Houses())
    {
        if (other == nullptr || hooks.m_IsMarkedForRemoval(other) || IsBurning(other) || HouseCulture(other) != rival)
            continue;
        const simTransmitterCulture* emitter = simGetCityHooks().m_GetCultureTransmitter(other);
        float x = 0.0f, y = 0.0f;
        if (emitter == nullptr || !Ground(other, x, y))
            continue;
        // The radius belongs to the other house's emitter, so this marks the rivals whose
        // influence reaches the selected house, not those it reaches itself. With a radius of 5
        // and an offset of 3 and 4, 25 <= 25 includes the rival.
        if (Distance2(hx, hy, x, y) <= emitter->m_Radius * emitter->m_Radius)
            Tint(other, GetCultureColour(rival), false);
    }
}

void simBuildingColor::HighlightCarpet(void* carpet)
{
    DrawHeldAlarms();
    if (carpet != nullptr)
        simGetBuildingColorHooks().m_SetCarpetColour(carpet, s_SelectedCarpet);
}
