// entTourismLink: the entity controller's filling of the hooks of the tourists, media buildings, gang lords and
// media report requests.
#include "entTourismLink.h"
#include "entHookLink.h"

#include "entBuilding.h"
#include "entHelicoHooks.h"
#include "entHotel.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entStanding.h"
#include "proBuildingManager.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proPrototypeController.h"
#include "proSimulationHooks.h"
#include "sayBuildingManager.h"
#include "simCultureManager.h"
#include "simGangLordModule.h"
#include "simMediaReport.h"
#include "simMediaReportManager.h"
#include "simMediaReportRequest.h"
#include "simTourismHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Connects the hooks of tourism, media reports, placement and helicopters to the entities, roads,
// prototypes and street scenes. Link pairs the hooks with the small functions above it, and Fill
// and Empty run that one list with true or false. The functions hold no state: they look up the
// manager or controller when called, and without one they do nothing or give an empty answer such
// as null, false, 0 or -1. SpreadRoadDistance leaves its result in the road points, where
// RoadLinkDistance reads it, so the spread has to come first.
const entBuilding* AsBuilding(const entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) ? static_cast<const entBuilding*>(entity) : nullptr;
}

// The overload for callers that change the building, such as SetRoofSceneFlag and SetOnFire. The
// constness of the argument picks the overload, and both give null for a null entity or one that
// is not a building.
entBuilding* AsBuilding(entBase* entity)
{
    return entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) ? static_cast<entBuilding*>(entity) : nullptr;
}

// Gives the address of the manager's own list, not a copy, so it must not be kept beyond the
// manager's life. Null means there is no manager, which differs from an empty list; callers test
// for it before they walk the list.
const qkVector<entBase*>* ListOf(entList list)
{
    const entManager* manager = entManager::Get();
    return manager != nullptr ? &manager->GetList(list) : nullptr;
}

// Buildings and hotels.

const simTransmitterTourism* TourismEmitter(const entBase* building)
{
    // Null covers three cases that the caller cannot tell apart: no building, a building without a
    // prototype, and a prototype without a tourism transmitter. The transmitter is the
    // prototype's, so entities of one prototype share it.
    const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
    return prototype != nullptr ? prototype->m_TransmitterTourism : nullptr;
}

const simTransmitterHotel* HotelEmitter(const entBase* building)
{
    const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
    return prototype != nullptr ? prototype->m_TransmitterHotel : nullptr;
}

const qkVector<entBase*>* Hotels()
{
    return ListOf(entLIST_HOTELS);
}

void SetHotelTourists(entBase* hotel, int32_t culture, int32_t tourists)
{
    // The class test must come before the cast, since SetCultureCount exists on the hotel class.
    // An entity of another class is ignored without a word to the caller.
    if (hotel != nullptr && hotel->IsKindOf(entCLASS_HOTEL))
        static_cast<entHotel*>(hotel)->SetCultureCount(culture, tourists);
}

entBase* ReplaceEntity(entBase* entity, const char* name)
{
    entManager* manager = entManager::Get();
    // A null name skips the lookup. A name without a prototype ends in null below, before
    // ReplaceBuilding is called, so the entity then stays as it was.
    proPrototype* prototype = name != nullptr ? proFindPrototype(name) : nullptr;
    return manager != nullptr && prototype != nullptr ? manager->ReplaceBuilding(entity, prototype) : nullptr;
}

entBase* CityHall()
{
    const entManager* manager = entManager::Get();
    return manager != nullptr ? manager->GetCityHall() : nullptr;
}

void SetRoofSceneFlag(entBase* cityHall, bool on)
{
    if (entBuilding* building = AsBuilding(cityHall))
        building->SetRoofScene(on);
}

bool IsCityHall(const entBase* building)
{
    // The answer comes from the prototype's flag, not from a comparison with the manager's city
    // hall, so a building can pass this test without being the one that CityHall returns.
    const proPrototype* prototype = building != nullptr ? building->GetPrototype() : nullptr;
    return prototype != nullptr && prototype->m_IsCityHall;
}

// Fires and conflicts.

bool IsOnFire(const entBase* building)
{
    const entBuilding* b = AsBuilding(building);
    return b != nullptr && b->IsBurning();
}

bool IsAnyOnFire()
{
    // The walk stops at the first burning building. An empty list and a missing manager both end
    // in false.
    if (const qkVector<entBase*>* buildings = ListOf(entLIST_BUILDINGS))
        for (const entBase* building : *buildings)
            if (IsOnFire(building))
                return true;
    return false;
}

void SetOnFire(entBase* building)
{
    if (entBuilding* b = AsBuilding(building))
        b->StartFire();
}

int32_t ConflictStage(const entBase* house)
{
    // Reads the level stored in the house and does not compute it again from the conflict value.
    // An entity that is not a housing gives 0, the same answer as a housing whose stored level is
    // 0.
    return house != nullptr && house->IsKindOf(entCLASS_STANDING)
               ? int32_t(static_cast<const entStanding*>(house)->GetStoredConflictLevel())
               : 0;
}

int32_t StrongestEnemyCulture(entBase* house)
{
    // Here the answer for anything but a housing is -1 and not 0, because 0 is itself a valid
    // culture index.
    return house != nullptr && house->IsKindOf(entCLASS_STANDING) ? entBase::GetStrongestEnemyCulture(house) : -1;
}

int32_t CountGangLords()
{
    const qkVector<entBase*>* lords = ListOf(entLIST_GANG_LORDS);
    return lords != nullptr ? int32_t(lords->size()) : 0;
}

float ConstructionCost(const entBase* building)
{
    return building != nullptr ? building->GetConstructionCost() : 0.0f;
}

bool IsSamePrototype(const entBase* a, const entBase* b)
{
    // Compares the prototypes by address. The null test on the first prototype keeps two entities
    // that both lack one from counting as the same.
    return a != nullptr && b != nullptr && a->GetPrototype() != nullptr && a->GetPrototype() == b->GetPrototype();
}

// Roads.

// Every point's distance to the limit, then the flood from the building's road link's access point.
void SpreadRoadDistance(entBase* from, float limit)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    // This has to run before the flood, as it would otherwise overwrite the flood's distances.
    // With a null building only this step runs: for a limit of 500 each point then stays at 500,
    // and RoadLinkDistance answers 500.
    roads->SetPointDistances(limit);
    if (from != nullptr)
        roads->FloodRoadDistances(from->GetRoadLink().GetSegment(), from->GetRoadLink().GetAccessPoint());
}

bool RoadLinkDistance(const entBase* building, float& distance)
{
    const srdMeshSegment* segment = building != nullptr ? building->GetRoadLink().GetSegment() : nullptr;
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return false;
    // Takes the nearer end of the building's road segment: ends at 120 and 80 give 80. The stretch
    // from that end to the building's access point is not added. The values are those of the last
    // spread, so a later spread from another building changes the answer. When the function
    // returns false, the distance is left untouched.
    distance = std::min(segment->GetStart()->m_fWorkDistance, segment->GetEnd()->m_fWorkDistance);
    return true;
}

void ListRoadSegments(qkVector<simRoadSegmentFacts>& out)
{
    out.clear();
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    out.reserve(roads->GetSegments().size());
    for (const srdMeshSegment* segment : roads->GetSegments())
    {
        simRoadSegmentFacts facts;
        facts.m_Load = segment->m_fTrafficLoad;
        facts.m_Level = segment->GetType();
        // Each culture's count becomes a float before the addition, so the sum is made in floating
        // point, like the total below it that it can be compared with.
        facts.m_PoorTraffic = float(segment->m_anCultureTraffic[simCULTURE_ALLAM]) +
                              float(segment->m_anCultureTraffic[simCULTURE_LOWLIFE]) +
                              float(segment->m_anCultureTraffic[simCULTURE_FRINGE]);
        facts.m_TotalTraffic = float(segment->m_nTraffic);
        facts.m_HasBus = segment->HasBusLine();
        facts.m_HasTaxi = segment->HasTaxiLine();
        facts.m_HasSubway = segment->HasMetroLine();
        // A segment that lacks an end is still listed with its traffic and lines; its middle just
        // keeps the value the facts start with.
        if (segment->GetStart() != nullptr && segment->GetEnd() != nullptr)
        {
            const P3f& a = segment->GetStart()->GetPosition();
            const P3f& b = segment->GetEnd()->GetPosition();
            // The middle of the straight line between the two ends: (0, 0, 0) and (10, 4, 2) give
            // (5, 2, 1). The segment's own height profile plays no part.
            facts.m_Middle[0] = 0.5f * (a.x + b.x);
            facts.m_Middle[1] = 0.5f * (a.y + b.y);
            facts.m_Middle[2] = 0.5f * (a.z + b.z);
        }
        out.push_back(facts);
    }
}

// The prototype list in its order (the controller's, or the building manager's before the controller has one),
// with each prototype's entities counted in one pass.
void ListPrototypes(qkVector<simPrototypeFacts>& out)
{
    out.clear();
    const proPrototypeController* controller = proPrototypeController::Get();
    const proBuildingManager* buildings = proBuildingManager::Get();
    // The choice is made once and used for both the count and the lookup in the loop, since an
    // index from one list could be out of range in the other. A controller with no prototypes
    // counts as not ready. With neither source the count is 0 and the loop never touches the null
    // building manager.
    const bool fromController = controller != nullptr && controller->GetPrototypeCount() > 0;
    const uint32_t count = fromController         ? controller->GetPrototypeCount()
                           : buildings != nullptr ? buildings->GetCount()
                                                  : 0u;
    // Counting first costs one walk over the entities, where a search for each prototype would
    // walk them all again every time. Entities about to be destroyed are left out.
    std::unordered_map<const proPrototype*, int32_t> counts;
    if (const qkVector<entBase*>* all = ListOf(entLIST_ALL))
        for (const entBase* entity : *all)
            if (entity->GetPrototype() != nullptr && !entity->IsPendingDestruction())
                ++counts[entity->GetPrototype()];
    proSimulationHooks& technology = proGetSimulationHooks();
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const proPrototype* prototype = fromController ? controller->GetPrototype(i) : buildings->GetPrototype(i);
        // An empty slot is skipped, so the output can be shorter than the count, and a position in
        // it is not a prototype index.
        if (prototype == nullptr)
            continue;
        simPrototypeFacts facts;
        facts.m_Name = prototype->GetName();
        facts.m_Job = prototype->m_TransmitterJob;
        facts.m_Hotel = prototype->m_TransmitterHotel;
        facts.m_TechnologyMet = technology.m_CheckTechnology(*prototype);
        facts.m_Available = prototype->IsAvailable();
        // Uses find, not the index operator, so that a prototype without entities adds no entry to
        // the map; it reports 0.
        const auto found = counts.find(prototype);
        facts.m_Entities = found != counts.end() ? found->second : 0;
        out.push_back(facts);
    }
}

// The media report requests.

void ReportConflict(entBase* house)
{
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->ReportConflict(house);
}

void ReportFire(entBase* building)
{
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->ReportFire(building);
}

// The city hall's growth: the big report when its second wing stands. Nothing in unrestricted mode.
void RequestMediaReportAt(const char* key, const P3f& at)
{
    simMediaReportRequest* requests = simMediaReportRequest::Get();
    if (requests == nullptr || key == nullptr || entGetInterfaceHooks().m_IsGameUnrestricted())
        return;
    const bool big = std::strcmp(key, "MR_TOWNHALL_GROW_BIG") == 0;
    entBase* hall = CityHall();
    // Both city hall keys go to the hall's own report, and the given position is then unused.
    // Without a city hall the same keys fall through to the general request at that position.
    if (hall != nullptr && (big || std::strcmp(key, "MR_TOWNHALL_GROW") == 0))
    {
        requests->ReportTownHallGrow(hall, big);
        return;
    }
    const float position[3] = {at.x, at.y, at.z};
    requests->Request(key, position, -1, -1, 0, 0, 0);
}

// Whether a report of the key is on show or waits in the queue.
bool IsReportPending(const char* key)
{
    const simMediaReportManager* manager = simMediaReportManager::Get();
    const simMediaReportKind* kind = manager != nullptr ? manager->FindKind(key) : nullptr;
    if (kind == nullptr)
        return false;
    // Reports are matched by kind, not by place, so one about another building also counts as
    // pending. The report on show is tested apart from the queue, and there may be none.
    if (manager->GetCurrent() != nullptr && manager->GetCurrent()->m_Kind == kind)
        return true;
    for (const simMediaReport& report : manager->GetQueue())
        if (report.m_Kind == kind)
            return true;
    return false;
}

// Placement: the prompt for the first city hall, a building just placed, a housing block zoned. The prompt
// stands frame after frame; its report is filed again only once the last one is neither shown nor waiting.
void FileMediaReport(const char* key)
{
    simMediaReportRequest* requests = simMediaReportRequest::Get();
    if (requests == nullptr || key == nullptr)
        return;
    if (std::strcmp(key, "MR_BUILD_TOWNHALL") == 0)
    {
        // Over 60 frames of the prompt, the first call files the report and the others find it
        // pending and do nothing, until it has been shown and has left the queue.
        if (!IsReportPending(key))
            requests->RequestBuildTownHall();
    }
    else
    {
        // Other keys come without a place, so the origin is passed. They are not checked for a
        // pending report: each call files a request, so a caller should call once per event.
        const float origin[3] = {0.0f, 0.0f, 0.0f};
        requests->Request(key, origin, -1, -1, 0, 0, 0);
    }
}

void MediaReportNewEntity(entBase* entity)
{
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->CheckTooManyServices(entity);
}

void MediaReportHousingBlock()
{
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->SetZoningDone();
}

// The gang lords: a SWAT helicopter brought a gang lord's building down.
void RecordGangLordIntervention(entBase*, int64_t)
{
    // Only the fact of the intervention is passed on; the building and the number that the hook
    // supplies are ignored.
    if (simGangLordModule* gangLords = simGangLordModule::Get())
        gangLords->NoteDestruction();
}

// The helicopters' street scenes go to the street scene manager while one lives. A scene asked for by a helicopter
// is kept (it plays again while the stay lasts) and starts at once; stopping it removes the request and the scene.
bool CanPlayHelicoScene(entBase* building)
{
    const sayBuildingManager* streets = sayBuildingManager::Get();
    return streets != nullptr && streets->CanPlayAt(building);
}

int32_t StartHelicoPoliceScene(entBase* building, bool swat)
{
    sayBuildingManager* streets = sayBuildingManager::Get();
    // The hook gives the building first and PlayConflict takes the SWAT flag first, so the order
    // changes here. The returned number is what StopHelicoScene later needs to remove the scene;
    // -1 means that no street scene manager was there.
    return streets != nullptr ? streets->PlayConflict(swat, building, true, true) : -1;
}

int32_t StartHelicoNamedScene(entBase* building, const char* name)
{
    sayBuildingManager* streets = sayBuildingManager::Get();
    return streets != nullptr ? streets->PlayByName(name, building, true, true) : -1;
}

void StopHelicoScene(int32_t scene)
{
    if (sayBuildingManager* streets = sayBuildingManager::Get())
        streets->RemoveRequest(scene, true);
}

} // namespace

// One list serves both directions, so a hook added here is filled and emptied alike, while one
// linked elsewhere would need its own clearing. Each function's signature has to match its hook's.
void entTourismLink::Link(bool fill)
{
    simTourismHooks& tourism = simGetTourismHooks();
    entLinkHook(tourism.m_GetTourismEmitter, TourismEmitter, fill);
    entLinkHook(tourism.m_GetHotelEmitter, HotelEmitter, fill);
    entLinkHook(tourism.m_GetHotels, Hotels, fill);
    entLinkHook(tourism.m_SetHotelTourists, SetHotelTourists, fill);
    entLinkHook(tourism.m_ReplaceEntity, ReplaceEntity, fill);
    entLinkHook(tourism.m_GetCityHall, CityHall, fill);
    entLinkHook(tourism.m_SetRoofSceneFlag, SetRoofSceneFlag, fill);
    entLinkHook(tourism.m_IsCityHall, IsCityHall, fill);
    entLinkHook(tourism.m_IsOnFire, IsOnFire, fill);
    entLinkHook(tourism.m_IsAnyOnFire, IsAnyOnFire, fill);
    entLinkHook(tourism.m_SetOnFire, SetOnFire, fill);
    entLinkHook(tourism.m_GetConflictStage, ConflictStage, fill);
    entLinkHook(tourism.m_GetStrongestEnemyCulture, StrongestEnemyCulture, fill);
    entLinkHook(tourism.m_CountGangLords, CountGangLords, fill);
    entLinkHook(tourism.m_GetConstructionCost, ConstructionCost, fill);
    entLinkHook(tourism.m_IsSamePrototype, IsSamePrototype, fill);
    entLinkHook(tourism.m_SpreadRoadDistance, SpreadRoadDistance, fill);
    entLinkHook(tourism.m_GetRoadLinkDistance, RoadLinkDistance, fill);
    entLinkHook(tourism.m_ListRoadSegments, ListRoadSegments, fill);
    entLinkHook(tourism.m_ListPrototypes, ListPrototypes, fill);

    entSimulationHooks& sim = entGetSimulationHooks();
    entLinkHook(sim.m_ReportConflict, ReportConflict, fill);
    entLinkHook(sim.m_ReportFire, ReportFire, fill);
    entLinkHook(sim.m_RequestMediaReportAt, RequestMediaReportAt, fill);
    entPosingHooks& posing = entGetPosingHooks();
    entLinkHook(posing.m_FileMediaReport, FileMediaReport, fill);
    entLinkHook(posing.m_MediaReportNewEntity, MediaReportNewEntity, fill);
    entLinkHook(posing.m_MediaReportHousingBlock, MediaReportHousingBlock, fill);
    entHelicoHooks& helicopters = entGetHelicoHooks();
    entLinkHook(helicopters.m_RecordGangLordIntervention, RecordGangLordIntervention, fill);
    entLinkHook(helicopters.m_CanPlayStreetScene, CanPlayHelicoScene, fill);
    entLinkHook(helicopters.m_StartPoliceScene, StartHelicoPoliceScene, fill);
    entLinkHook(helicopters.m_StartNamedScene, StartHelicoNamedScene, fill);
    entLinkHook(helicopters.m_StopStreetScene, StopHelicoScene, fill);
}

void entTourismLink::Fill()
{
    // Filling stores functions, not managers, so it can run before the managers exist: each call
    // looks them up afresh.
    Link(true);
}

void entTourismLink::Empty()
{
    Link(false);
}
