// entTerritoryLink: the entity controller's filling of the territory districts' hooks.
#include "entTerritoryLink.h"
#include "entHookLink.h"

#include "entBase.h"
#include "entPosing.h"
#include "qmGeometry2D.h"
#include "simTerritoryHooks.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcTerrainController.h"

#include <algorithm>

namespace {

// The terrain's pick along the camera ray through the screen point.
bool PickGround(int32_t x, int32_t y, float& worldX, float& worldY)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    P3f point;
    if (terrain == nullptr || !terrain->PickScreenPoint(x, y, point))
        return false;
    worldX = point.x;
    worldY = point.y;
    return true;
}

// The terrain's height under a point (0 without a terrain) and its height field's extent.
float GetTerrainHeight(float x, float y)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(x, y) : 0.0f;
}

bool GetMapExtent(uint32_t& cellsX, uint32_t& cellsY, float& cellSize)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    if (terrain == nullptr)
        return false;
    const tcMapDimensions& dimensions = terrain->GetDimensions();
    cellsX = dimensions.m_CellsX;
    cellsY = dimensions.m_CellsY;
    cellSize = dimensions.m_CellSize;
    return true;
}

// "Create borders": placement mode 4 with its argument 1.
void StartBorderPlacement()
{
    if (entPosing* posing = entPosing::Get())
        posing->StartPosing(entPOSING_BORDER, true);
}

// An entity's four ground corners and their rectangle.
bool GetUnitFootprint(const void* unit, qmRect2f& bounds, qkVector<P2f>& footprint)
{
    const entBase* entity = static_cast<const entBase*>(unit);
    if (entity == nullptr)
        return false;
    P3f corners[4];
    entity->GetFootprint(corners, 0.0f, 0.0f);
    footprint.clear();
    bounds = qmRect2f{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const P3f& corner : corners)
    {
        footprint.push_back(P2f(corner.x, corner.y));
        bounds.xmin = std::min(bounds.xmin, corner.x);
        bounds.ymin = std::min(bounds.ymin, corner.y);
        bounds.xmax = std::max(bounds.xmax, corner.x);
        bounds.ymax = std::max(bounds.ymax, corner.y);
    }
    return true;
}

// A road segment's points: its start and its end on the ground.
bool GetRoadPoints(const void* road, qkVector<P2f>& points)
{
    const srdMeshSegment* segment = static_cast<const srdMeshSegment*>(road);
    if (segment == nullptr || segment->GetStart() == nullptr || segment->GetEnd() == nullptr)
        return false;
    points.clear();
    for (const srdRoadMeshPoint* point : {segment->GetStart(), segment->GetEnd()})
        points.push_back(P2f(point->GetPosition().x, point->GetPosition().y));
    return true;
}

// Whether a road segment whose rectangle meets the bounds has an outline overlapping the polygon.
bool IsRoadOverlapping(const qmRect2f& bounds, const qkVector<P2f>& polygon)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || polygon.size() < 3)
        return false;
    const int32_t b = int32_t(polygon.size());
    for (const srdMeshSegment* segment : roads->GetSegmentsInRect(bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax))
    {
        P2f outline[10];
        int32_t a = 10;
        segment->GetOutlinePolygon(outline, a);
        if (a < 3)
            continue;
        if (qmIsPolygonCrossingPolygon(outline, a, polygon.data(), b, false, false) ||
            qmIsPolygonCrossingPolygon(polygon.data(), b, outline, a, false, false))
            return true;
    }
    return false;
}

} // namespace

void entTerritoryLink::Fill()
{
    Link(true);
}

void entTerritoryLink::Empty()
{
    Link(false);
}

void entTerritoryLink::Link(bool fill)
{
    simTerritoryHooks& hooks = simGetTerritoryHooks();
    entLinkHook(hooks.m_GetTerrainHeight, GetTerrainHeight, fill);
    entLinkHook(hooks.m_GetMapExtent, GetMapExtent, fill);
    entLinkHook(hooks.m_PickGround, PickGround, fill);
    entLinkHook(hooks.m_StartBorderPlacement, StartBorderPlacement, fill);
    entLinkHook(hooks.m_GetUnitFootprint, GetUnitFootprint, fill);
    entLinkHook(hooks.m_GetRoadPoints, GetRoadPoints, fill);
    entLinkHook(hooks.m_IsRoadOverlapping, IsRoadOverlapping, fill);
}
