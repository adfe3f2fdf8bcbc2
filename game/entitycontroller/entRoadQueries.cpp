// entRoadQueries: the buildings' questions to the road network, answered by the road manager.
#include "entRoadQueries.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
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

void Link(bool fill)
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    entLinkHook(ui.m_FindNearestRoadSegment, NearestSegment, fill);
    entLinkHook(ui.m_ReevaluateRoadsAround, ReevaluateRoadsAround, fill);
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
