// entSimulationQueries: the entities' answers to the simulation's housing search, arrivals and layer computation.
#include "entSimulationQueries.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entConstructionManager.h"
#include "entHelicoHooks.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "simCitizenHooks.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simGangLordModule.h"
#include "simMapManagerModule.h"
#include "simScoringEntity.h"
#include "simScoringHooks.h"
#include "simTourismHooks.h"
#include "simTransmitter.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

namespace {

// Answers the questions that the city, citizen, scoring, tourism and helicopter code put to
// entities and roads, by storing functions in those modules' hook tables. entFillSimulationQueries
// installs them, partly through the Fill helpers, and entClearSimulationQueries takes hooks out
// again. The functions capture nothing: they work on their arguments and look up the entity, road
// or other manager at the moment of the call, so the tables can be filled before those managers
// exist. When a manager or entity is missing, they answer with null, zero, false or an empty list,
// or do nothing.
entStanding* StandingOf(const entBase* entity)
{
    // The class must match exactly here, so an object of a derived class with its own class id is
    // not taken for a house. The const is cast away so that one helper serves both the reading and
    // the writing hooks; a hook that was given a const entity has to keep to reading by itself.
    return entity != nullptr && entity->GetClassID() == entCLASS_STANDING
               ? static_cast<entStanding*>(const_cast<entBase*>(entity))
               : nullptr;
}

// The service maps keep the emitters of each kind by prototype, in the prototypes' order.
void FillLayerQueries()
{
    simCityHooks& hooks = simGetCityHooks();
    hooks.m_ListLayerEmitters = [](uint32_t layer, qkVector<qkVector<entBase*>>& groups) {
        // Cleared before the checks, so a caller that reuses its list gets an empty result, not
        // the previous layer's groups, when the layer is out of range or there is no manager.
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
        // The whole list is replaced, and without a manager it becomes empty, so nothing from an
        // earlier call survives.
        buildings = manager != nullptr ? manager->GetList(entLIST_BUILDINGS) : qkVector<entBase*>();
    };
    hooks.m_GetTransmitter = [](const entBase* building) -> const simTransmitter* {
        // A null building, a building without a prototype and a prototype without a transmitter
        // all end in the same null answer, so callers need one test only. The transmitter belongs
        // to the prototype and is shared by its buildings.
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
    // Resets the record first, because the early return below and the skipped transmitter block
    // leave fields unwritten; a reused record would otherwise keep the previous entity's figures.
    out = simScoringEntity();
    out.m_InWorld = entity->IsInWorld();
    out.m_IsHousing = entity->IsKindOf(entCLASS_STANDING);
    out.m_IsHotel = entity->IsKindOf(entCLASS_HOTEL);
    const proPrototype* prototype = entity->GetPrototype();
    // An entity without a prototype still counts as described: the caller gets true with the
    // world, housing and hotel flags set and the other fields at their defaults. False is kept for
    // a null entity.
    if (prototype == nullptr)
        return true;
    out.m_Prototype = prototype->GetName();
    out.m_HouseLevel = int32_t(prototype->m_Level);
    out.m_Culture = simGetPrototypeCulture(prototype->m_TransmitterJob, prototype->m_TransmitterActivity);
    // The service flag and the seven impacts are filled for prototypes with a transmitter only;
    // for others they stay at the defaults of the fresh record, even if the entity would call
    // itself a service building.
    if (const simTransmitter* transmitter = prototype->m_Transmitter)
    {
        out.m_IsServiceBuilding = entity->IsServiceBuilding();
        for (uint32_t kind = 0; kind < 7; ++kind)
            out.m_ServiceImpact[kind] = transmitter->GetValue(simTransmitter::GroupImpact, kind);
    }
    // The figures of production: electricity produced, waste treated (base and by worker).
    out.m_Electricity = prototype->m_MonthFigures[4] > 0.0f || prototype->m_MonthFigures[5] > 0.0f;
    out.m_Waste = prototype->m_MonthFigures[6] > 0.0f || prototype->m_MonthFigures[7] > 0.0f;
    return true;
}

// Fills or empties the same two hooks depending on the flag, so that installing and removing them
// stay side by side.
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

// Unlike StandingOf, this accepts derived classes too, since IsKindOf follows the class hierarchy.
// The test is what makes the static_cast valid, so it has to come first.
entBuilding* BuildingOf(entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) ? static_cast<entBuilding*>(entity) : nullptr;
}

// The road side of the housing passes and the job moves: doors, segment ends, place paths and the values.
void FillRoadQueries()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_GetDoor = [](const entBase* building, float& x, float& y, srdMeshSegment*& segment) {
        // A building that is not linked to a road has no door. The outputs are left untouched in
        // that case, so the caller must look at the result before using them.
        if (building == nullptr || building->GetRoadLink().GetSegment() == nullptr)
            return false;
        segment = building->GetRoadLink().GetSegment();
        x = building->GetRoadLink().GetAccessPoint().x;
        y = building->GetRoadLink().GetAccessPoint().y;
        return true;
    };
    hooks.m_GetNearestSegment = [](float x, float y) -> srdMeshSegment* {
        const srdRoadManager* roads = srdRoadManager::Get();
        // Starts as null, so a missing road manager gives null and not an undefined pointer.
        srdMeshSegment* segment = nullptr;
        P3f nearest;
        if (roads != nullptr)
            roads->GetNearestSegment(segment, nearest, P3f(x, y, 0.0f), false);
        return segment;
    };
    hooks.m_GetSegmentEnds = [](srdMeshSegment* segment, int32_t index, simSegmentEnds& ends) {
        // The index picks an element of the value and source arrays of both end points, so it is
        // checked against their count before anything reads them. Both ends are needed, as each
        // gives a position and a value.
        if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr || index < 0 ||
            index >= srdPOINT_VALUE_COUNT)
            return false;
        // A flood left to run on demand runs until the two values are final.
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->SettleValuesAt(index, segment);
        const srdRoadMeshPoint* a = segment->GetStart();
        const srdRoadMeshPoint* b = segment->GetEnd();
        ends.m_AX = a->GetPosition().x;
        ends.m_AY = a->GetPosition().y;
        ends.m_BX = b->GetPosition().x;
        ends.m_BY = b->GetPosition().y;
        ends.m_Length = segment->GetLength();
        ends.m_ValueA = a->m_afValues[index];
        ends.m_ValueB = b->m_afValues[index];
        // Sources are signed while the ids handed out are unsigned, so zero and negative sources
        // become 0, meaning none: a source of 42 gives 42, and -1 gives 0 where a plain cast would
        // give 4294967295.
        ends.m_IdA = a->m_anSources[index] > 0 ? uint32_t(a->m_anSources[index]) : 0u;
        ends.m_IdB = b->m_anSources[index] > 0 ? uint32_t(b->m_anSources[index]) : 0u;
        return true;
    };
    hooks.m_GetSegmentDistrict = [](const srdMeshSegment* segment, int32_t& roadType, int32_t& culture, float& force) {
        if (segment == nullptr)
            return false;
        roadType = segment->GetType();
        culture = segment->m_nCulture;
        force = segment->m_fCultureStrength;
        return true;
    };
    hooks.m_ResolvePlace = [](entBase* home, entBase* building, int32_t kind, int32_t culture,
                              qkVector<srdMeshSegment*>& path, float& cost) {
        srdRoadManager* roads = srdRoadManager::Get();
        if (roads == nullptr || home == nullptr || building == nullptr)
            return false;
        srdRoadRouteRecord route;
        // The search is asked for one source by the building's guid, and the source it reports is
        // compared with the building again, so a route that ends at another place is refused. Path
        // and cost are written after both tests, and a failed call leaves the caller's values as
        // they were.
        if (!roads->FindSourceAlongRoads(kind, culture, home->GetRoadLink().GetSegment(), route, home,
                                         int32_t(building->GetGuid())) ||
            route.m_pSource != building)
            return false;
        path = route.m_Route;
        cost = route.m_fTravelTime;
        return true;
    };
    // This hook and the three spreading hooks after it hand their arguments straight to the road
    // manager. Without one they do nothing, and the caller is not told.
    hooks.m_ResetRoadValues = [](int32_t activity, int32_t culture) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->ResetValues(activity, culture);
    };
    hooks.m_SpreadBuildingValue = [](int32_t activity, int32_t culture, entBase* building, bool single) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->TransmitEntity(activity, culture, building, single);
    };
    hooks.m_SpreadPreviewToRead = [](int32_t culture, entBase* building) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->TransmitPreviewToRead(culture, building);
    };
    hooks.m_MarkBuildingSpread = [](int32_t activity, int32_t culture, entBase* building, bool single) {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->MarkEntitySpread(activity, culture, building, single);
    };
    simGetCityHooks().m_GetSiteClock = [](uint64_t& time) {
        const entConstructionManager* sites = entConstructionManager::Get();
        // Set before the manager is asked, so the caller reads 0 together with false when there is
        // no construction manager.
        time = 0;
        return sites != nullptr && sites->GetStepClock(time);
    };
    simGetCityHooks().m_SetSiteClock = [](bool known, uint64_t time) {
        if (entConstructionManager* sites = entConstructionManager::Get())
            sites->SetStepClock(known, time);
    };
    simGetCityHooks().m_UpdateDistrictCulture = [] {
        if (srdRoadManager* roads = srdRoadManager::Get())
            roads->ComputeDistrictCulture();
    };
}

// The house side: attraction, eviction, level and cultural peace; places, activity and training lists.
void FillHousingQueries()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_SetHouseAttraction = [](entBase* house, int32_t culture, float value) {
        // An entity that is not a house is passed over silently; the other house hooks below treat
        // it the same way and return a neutral value where one is expected.
        if (entStanding* standing = StandingOf(house))
            standing->SetCultureSatisfaction(culture, value);
    };
    hooks.m_FindResidentToEvict = [](entBase* house, simCitoyen* citizen, float score) -> simCitoyen* {
        entStanding* standing = StandingOf(house);
        return standing != nullptr ? standing->FindCitoyenToEjectFriendCulture(citizen, score) : nullptr;
    };
    hooks.m_GetHouseLevel = [](const entBase* house) {
        const entStanding* standing = StandingOf(house);
        // The 0 for an entity that is no house looks the same as a house whose level is 0, so a
        // caller that must tell them apart has to test the entity itself.
        return standing != nullptr ? int32_t(standing->GetHouseLevel()) : 0;
    };
    hooks.m_SetCulturalPeace = [](entBase* house, float value, bool notify) {
        entStanding* standing = StandingOf(house);
        return standing != nullptr ? standing->SetConflictValue(value, notify) : 0u;
    };
    hooks.m_GetHouseEntryTime = [](const entBase* house) -> int64_t {
        const entStanding* standing = StandingOf(house);
        return standing != nullptr ? standing->GetNextEntryTime() : 0;
    };
    hooks.m_SetHouseEntryTime = [](entBase* house, int64_t time) {
        if (entStanding* standing = StandingOf(house))
            standing->SetNextEntryTime(time);
    };
    hooks.m_GetCulturalPeace = [](const entBase* house) {
        const entStanding* standing = StandingOf(house);
        return standing != nullptr ? standing->GetConflictValue() : 0.0f;
    };
    hooks.m_IsEntityAvailable = [](const entBase* entity) {
        // Both conditions must hold: an opened building that is not active is unavailable, and so
        // is an active one that is not opened.
        return entity != nullptr && entity->IsOpened() && entity->IsActive();
    };
    hooks.m_GetActivityBuildings = [](int32_t kind) -> const qkVector<entBase*>* {
        const entManager* manager = entManager::Get();
        if (manager == nullptr || kind < 0 || kind > 2)
            return nullptr;
        // The kind is added to the first activity list, so the three activity lists must stay
        // consecutive and in this order in entList: kind 2 reads entLIST_ACTIVITY0 + 2. The
        // pointer leads to the manager's own list, not a copy, so it follows later changes and
        // must not outlive the manager. Null means no such list, which differs from an empty one.
        return &manager->GetList(static_cast<entList>(entLIST_ACTIVITY0 + kind));
    };
    // List 0 trains towards Suits, list 1 towards Bobos.
    hooks.m_GetTrainingBuildings = [](int32_t list) -> const qkVector<entBase*>* {
        const entManager* manager = entManager::Get();
        if (manager == nullptr || list < 0 || list > 1)
            return nullptr;
        return &manager->GetList(list == 0 ? entLIST_TRAINING_WITH_FLAGS : entLIST_TRAINING_WITHOUT_FLAGS);
    };
    hooks.m_GetTrainingStudents = [](const entBase* building) {
        const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
        return prototype != nullptr ? prototype->m_TrainingBuildingNbStudents : 0u;
    };
    hooks.m_SetTrainingActive = [](entBase* building, bool active) {
        if (entBuilding* b = BuildingOf(building))
            b->SetTrainingActive(active);
    };
}

} // namespace

// The helpers and the assignments here write different hooks, so their order does not matter, and
// a second call simply stores the same functions again.
void entFillSimulationQueries()
{
    FillLayerQueries();
    FillScoringQueries(true);
    // The tourism and gang-lord side reads an entity's ground position; the helicopters ask the gang lords for
    // the nearest one.
    simGetTourismHooks().m_GetPosition = [](const entBase* entity, float& x, float& y, float& z) {
        if (entity == nullptr)
            return false;
        const P3f position = entity->GetPosition();
        x = position.x;
        y = position.y;
        z = position.z;
        return true;
    };
    entGetHelicoHooks().m_FindNearestGangLord = [](const P3f& point, float squaredRange) -> entBase* {
        // The range is passed on squared, as the parameter says: a reach of 100 has to arrive as
        // 10000.
        const simGangLordModule* gangLords = simGangLordModule::Get();
        return gangLords != nullptr ? gangLords->FindNearestGangLord(point.x, point.y, squaredRange) : nullptr;
    };
    simGetCityHooks().m_ResetCommandFrameCounter = [] {
        if (appGameCommandsManager* commands = appGameCommandsManager::Get())
            commands->ResetFrameCounter();
    };
    FillRoadQueries();
    FillHousingQueries();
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
        // A house of culture 2 with room for 8 answers 8 for culture 2 and for 6, but 0 for
        // culture 3; a house with a negative culture answers 8 for each of them. This is capacity,
        // not free places: residents are not subtracted.
        const bool open = culture == 6 || standing->GetCulture() < 0 || standing->GetCulture() == culture;
        return open ? int32_t(standing->GetCapacity()) : 0;
    };
    hooks.m_GetOwnerPlayer = [](const entBase* building) { return building != nullptr ? building->GetPlayerID() : -1; };
    hooks.m_ComputeIncome = [](entBase* building, float& total, float& housing, float& job, float& activity) {
        // The income is computed in whole numbers and converted afterwards. The parts start at
        // zero, and the four outputs are written even when the result is false, so the caller
        // never reads unset values.
        int32_t parts[4] = {};
        const bool yields = entBase::ComputeIncome(building, parts[0], parts[1], parts[2], parts[3]);
        total = float(parts[0]);
        housing = float(parts[1]);
        job = float(parts[2]);
        activity = float(parts[3]);
        return yields;
    };
    hooks.m_GetUpkeepCost = [](entBase* building) {
        int32_t upkeep = 0;
        return entBase::GetUpkeepCost(building, upkeep) ? float(upkeep) : 0.0f;
    };
    hooks.m_IsAGoodCandidate = [](entBase* house, simCitoyen* citizen, float score) {
        entStanding* standing = StandingOf(house);
        // The decision is needed for the call but dropped afterwards; callers of this hook learn
        // yes or no, not the grounds.
        entStanding::Decision decision;
        return standing != nullptr && standing->IsAGoodCandidate(citizen, score, decision);
    };
    hooks.m_FindEntityById = [](uint32_t identifier) -> entBase* {
        const entManager* manager = entManager::Get();
        const entIdRegister* ids = manager != nullptr ? manager->GetIdRegister() : nullptr;
        // Identifier 0 stands for no entity and is answered with null without asking the register.
        return ids != nullptr && identifier != 0 ? ids->FindEntity(identifier) : nullptr;
    };
    // A building becomes the subject with its position, its road segment and as the scripts' current entity; any
    // other entity gives its position as the query point.
    hooks.m_SetAsCurrentSubject = [](entBase* entity) {
        // A building returns early, so the query point below is set here for other entities only.
        // A null entity fails both tests and leaves the current subject and query point unchanged.
        if (entBuilding* building = BuildingOf(entity))
        {
            building->SetAsCurrentSubject();
            return;
        }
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

// Counterpart of entFillSimulationQueries. Assigning null removes the stored function, so callers
// no longer reach entity code through that hook; the order of the lines has no meaning, and
// calling this twice does no more than calling it once.
void entClearSimulationQueries()
{
    // The scoring hooks are emptied by the helper that filled them, so they are not listed below.
    FillScoringQueries(false);
    simCityHooks& city = simGetCityHooks();
    city.m_ListLayerEmitters = nullptr;
    city.m_ListBuildings = nullptr;
    city.m_GetTransmitter = nullptr;
    city.m_GetCultureTransmitter = nullptr;
    city.m_ResetCommandFrameCounter = nullptr;
    simGetTourismHooks().m_GetPosition = nullptr;
    entGetHelicoHooks().m_FindNearestGangLord = nullptr;
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_HouseHasRoomFor = nullptr;
    hooks.m_GetHouseCapacity = nullptr;
    hooks.m_GetOwnerPlayer = nullptr;
    hooks.m_ComputeIncome = nullptr;
    hooks.m_GetUpkeepCost = nullptr;
    hooks.m_IsAGoodCandidate = nullptr;
    hooks.m_FindEntityById = nullptr;
    hooks.m_SetAsCurrentSubject = nullptr;
    hooks.m_GetGroundPosition = nullptr;
    city.m_UpdateDistrictCulture = nullptr;
    hooks.m_GetDoor = nullptr;
    hooks.m_GetNearestSegment = nullptr;
    hooks.m_GetSegmentEnds = nullptr;
    hooks.m_GetSegmentDistrict = nullptr;
    hooks.m_ResolvePlace = nullptr;
    hooks.m_ResetRoadValues = nullptr;
    hooks.m_SpreadBuildingValue = nullptr;
    hooks.m_SpreadPreviewToRead = nullptr;
    hooks.m_MarkBuildingSpread = nullptr;
    hooks.m_SetHouseAttraction = nullptr;
    hooks.m_FindResidentToEvict = nullptr;
    hooks.m_GetHouseLevel = nullptr;
    hooks.m_SetCulturalPeace = nullptr;
    hooks.m_GetCulturalPeace = nullptr;
    hooks.m_GetHouseEntryTime = nullptr;
    hooks.m_SetHouseEntryTime = nullptr;
    hooks.m_IsEntityAvailable = nullptr;
    hooks.m_GetActivityBuildings = nullptr;
    hooks.m_GetTrainingBuildings = nullptr;
    hooks.m_GetTrainingStudents = nullptr;
    hooks.m_SetTrainingActive = nullptr;
}
