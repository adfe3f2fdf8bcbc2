// entRoadQueries: the buildings' questions to the road network, answered by the road manager, and the roads'
// questions to the entities.
#include "entRoadQueries.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entBuilder.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "simAttractivity.h"
#include "smoDecorationManager.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "uniUnitHooks.h"

namespace {

// The segment nearest to the point, bridges included, with the point on it and its distance; null (the distance
// the manager's "none") without a road manager or a segment.
srdMeshSegment* NearestSegment(const P3f& from, P3f& point, float& distance)
{
    const srdRoadManager* roads = srdRoadManager::Get();
    srdMeshSegment* segment = nullptr;
    distance = srdRoadManager::NONE_DISTANCE;
    if (roads == nullptr)
        return nullptr;
    distance = roads->GetNearestSegment(segment, point, from, false);
    return segment;
}

// The roads within reach of a building that goes are rebuilt around its access segment.
void ReevaluateRoadsAround(entBase* entity)
{
    if (srdRoadManager* roads = srdRoadManager::Get(); roads != nullptr && entity != nullptr)
        roads->RefreshRoadsNear(*entity);
}

// A new segment is offered to every building still without a road, which joins it when its door is near.
void OfferSegment(srdMeshSegment* segment)
{
    if (entBuilder* builder = entBuilder::Get())
        builder->ConnectToRoad(segment);
}

// The entity manager's list that the roads walk, null without a manager.
const qkVector<entBase*>* Entities(srdEntityList list)
{
    const entManager* entities = entManager::Get();
    if (entities == nullptr)
        return nullptr;
    switch (list)
    {
    case srdENTITIES_ALL:
        return &entities->GetList(entLIST_ALL);
    case srdENTITIES_WORKPLACES:
        return &entities->GetList(entLIST_WORKPLACES);
    case srdENTITIES_TAXI_STATIONS:
        return &entities->GetList(entLIST_TAXI_STATIONS);
    case srdENTITIES_BUS_STATIONS:
        return &entities->GetList(entLIST_BUS_STATIONS);
    case srdENTITIES_METRO_STATIONS:
        return &entities->GetList(entLIST_METRO_STATIONS);
    case srdENTITIES_ACTIVITY0:
        return &entities->GetList(entLIST_ACTIVITY0);
    case srdENTITIES_ACTIVITY1:
        return &entities->GetList(entLIST_ACTIVITY1);
    case srdENTITIES_ACTIVITY2:
        return &entities->GetList(entLIST_ACTIVITY2);
    }
    return nullptr;
}

entBase* FindEntity(uint32_t identifier)
{
    const entIdRegister* ids = entIdRegister::Get();
    return ids != nullptr ? ids->FindEntity(identifier) : nullptr;
}

float CultureRelation(int32_t a, int32_t b)
{
    return static_cast<float>(simGetCultureRelation(a, b));
}

// The selection's season switch chooses the street furniture's decoration theme.
void SetDecorationTheme(const char* name)
{
    if (smoDecorationManager* decorations = smoDecorationManager::Get())
        decorations->SetTheme(name);
}

void Link(bool fill)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    entLinkHook(ui.m_FindNearestRoadSegment, NearestSegment, fill);
    entLinkHook(ui.m_ReevaluateRoadsAround, ReevaluateRoadsAround, fill);
    srdRoadHooks& roads = srdGetRoadHooks();
    entLinkHook(roads.m_OfferSegment, OfferSegment, fill);
    entLinkHook(roads.m_GetEntities, Entities, fill);
    entLinkHook(roads.m_FindEntity, FindEntity, fill);
    entLinkHook(roads.m_GetCultureRelation, CultureRelation, fill);
    entLinkHook(uniGetUnitHooks().m_SetActiveDecorationSet, SetDecorationTheme, fill);
}

} // namespace

void entFillRoadQueries()
{
    Link(true);
}

void entClearRoadQueries()
{
    Link(false);
}
