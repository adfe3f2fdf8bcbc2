// entRoadQueries: the buildings' questions to the road network, answered by the road manager.
#include "entRoadQueries.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entBuilder.h"
#include "entInterfaceHooks.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"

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

void Link(bool fill)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    entLinkHook(ui.m_FindNearestRoadSegment, NearestSegment, fill);
    entLinkHook(ui.m_ReevaluateRoadsAround, ReevaluateRoadsAround, fill);
    entLinkHook(srdGetRoadHooks().m_OfferSegment, OfferSegment, fill);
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
