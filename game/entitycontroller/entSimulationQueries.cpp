// entSimulationQueries: the entities' answers to the simulation's housing search, arrivals and layer computation.
#include "entSimulationQueries.h"

#include "entBase.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simMapManagerModule.h"
#include "simScoringEntity.h"
#include "simScoringHooks.h"
#include "simTransmitter.h"

namespace {

entStanding* StandingOf(const entBase* entity)
{
    return entity != nullptr && entity->GetClassID() == entCLASS_STANDING
               ? static_cast<entStanding*>(const_cast<entBase*>(entity))
               : nullptr;
}

// The service maps keep the emitters of each kind by prototype, in the prototypes' order.
void FillLayerQueries()
{
    simCityHooks& hooks = simGetCityHooks();
    hooks.m_ListLayerEmitters = [](uint32_t layer, qkVector<qkVector<entBase*>>& groups) {
        groups.clear();
        const entManager* manager = entManager::Get();
        if (manager == nullptr || layer >= entManager::SERVICE_KIND_COUNT)
            return;
        for (const auto& [prototype, entities] : manager->GetServiceMap(layer))
            if (!entities.empty())
                groups.push_back(entities);
    };
    hooks.m_ListBuildings = [](qkVector<entBase*>& buildings) {
        const entManager* manager = entManager::Get();
        buildings = manager != nullptr ? manager->GetList(entLIST_BUILDINGS) : qkVector<entBase*>();
    };
    hooks.m_GetTransmitter = [](const entBase* building) -> const simTransmitter* {
        const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
        return prototype != nullptr ? prototype->m_Transmitter : nullptr;
    };
    hooks.m_GetCultureTransmitter = [](const entBase* building) -> const simTransmitterCulture* {
        const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
        return prototype != nullptr ? prototype->m_TransmitterCulture : nullptr;
    };
}

// An entity as the building objectives of the scoring see it.
bool DescribeForScoring(const entBase* entity, simScoringEntity& out)
{
    if (entity == nullptr)
        return false;
    out = simScoringEntity();
    out.m_InWorld = entity->IsInWorld();
    out.m_IsHousing = entity->IsKindOf(entCLASS_STANDING);
    out.m_IsHotel = entity->IsKindOf(entCLASS_HOTEL);
    const proPrototype* prototype = entity->GetPrototype();
    if (prototype == nullptr)
        return true;
    out.m_Prototype = prototype->GetName();
    out.m_HouseLevel = int32_t(prototype->m_Level);
    out.m_Culture = simGetPrototypeCulture(prototype->m_TransmitterJob, prototype->m_TransmitterActivity);
    if (const simTransmitter* transmitter = prototype->m_Transmitter)
    {
        out.m_IsServiceBuilding = transmitter->IsService();
        for (uint32_t kind = 0; kind < 7; ++kind)
            out.m_ServiceImpact[kind] = transmitter->GetValue(simTransmitter::GroupImpact, kind);
    }
    // The figures of production: electricity produced, waste treated (base and by worker).
    out.m_Electricity = prototype->m_MonthFigures[4] > 0.0f || prototype->m_MonthFigures[5] > 0.0f;
    out.m_Waste = prototype->m_MonthFigures[6] > 0.0f || prototype->m_MonthFigures[7] > 0.0f;
    return true;
}

void FillScoringQueries(bool fill)
{
    simScoringHooks& hooks = simGetScoringHooks();
    if (!fill)
    {
        hooks.m_DescribeEntity = nullptr;
        hooks.m_ListEntities = nullptr;
        return;
    }
    hooks.m_DescribeEntity = DescribeForScoring;
    hooks.m_ListEntities = [](qkVector<entBase*>& entities) {
        const entManager* manager = entManager::Get();
        entities = manager != nullptr ? manager->GetList(entLIST_ALL) : qkVector<entBase*>();
    };
}

} // namespace

void entFillSimulationQueries()
{
    FillLayerQueries();
    FillScoringQueries(true);
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_HouseHasRoomFor = [](const entBase* house, int32_t culture) {
        entStanding* standing = StandingOf(house);
        return standing != nullptr && standing->ComputeAvailable(culture);
    };
    // The whole capacity for 6; for a culture, the capacity of a house that is of no culture or of that one.
    hooks.m_GetHouseCapacity = [](const entBase* house, int32_t culture) {
        const entStanding* standing = StandingOf(house);
        if (standing == nullptr || culture < 0 || culture > 6)
            return 0;
        const bool open = culture == 6 || standing->GetCulture() < 0 || standing->GetCulture() == culture;
        return open ? int32_t(standing->GetCapacity()) : 0;
    };
    hooks.m_GetOwnerPlayer = [](const entBase* building) { return building != nullptr ? building->GetPlayerID() : -1; };
    hooks.m_IsAGoodCandidate = [](entBase* house, simCitoyen* citizen, float score) {
        entStanding* standing = StandingOf(house);
        entStanding::Decision decision;
        return standing != nullptr && standing->IsAGoodCandidate(citizen, score, decision);
    };
    hooks.m_FindEntityById = [](uint32_t identifier) -> entBase* {
        const entManager* manager = entManager::Get();
        const entIdRegister* ids = manager != nullptr ? manager->GetIdRegister() : nullptr;
        return ids != nullptr && identifier != 0 ? ids->FindEntity(identifier) : nullptr;
    };
    // The subject's position becomes the query point of the formulas; its road segment and the script's current
    // entity follow with the road access and the script functions of the game.
    hooks.m_SetAsCurrentSubject = [](entBase* entity) {
        simMapManagerModule* maps = simMapManagerModule::Get();
        if (entity != nullptr && maps != nullptr)
        {
            const P3f position = entity->GetPosition();
            maps->SetQueryPoint(position.x, position.y);
        }
    };
    hooks.m_GetGroundPosition = [](const entBase* building, float& x, float& y) {
        if (building == nullptr)
            return false;
        const P3f position = building->GetPosition();
        x = position.x;
        y = position.y;
        return true;
    };
}

void entClearSimulationQueries()
{
    FillScoringQueries(false);
    simCityHooks& city = simGetCityHooks();
    city.m_ListLayerEmitters = nullptr;
    city.m_ListBuildings = nullptr;
    city.m_GetTransmitter = nullptr;
    city.m_GetCultureTransmitter = nullptr;
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_HouseHasRoomFor = nullptr;
    hooks.m_GetHouseCapacity = nullptr;
    hooks.m_GetOwnerPlayer = nullptr;
    hooks.m_IsAGoodCandidate = nullptr;
    hooks.m_FindEntityById = nullptr;
    hooks.m_SetAsCurrentSubject = nullptr;
    hooks.m_GetGroundPosition = nullptr;
}
