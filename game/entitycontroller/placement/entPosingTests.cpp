// entPosingTests: the placement tests and snaps of districts, borders, resources, terrain, carpets and footprints.
#include "entPosing.h"

#include "entBase.h"
#include "entGhostManager.h"
#include "entManager.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "proDoodadModule.h"
#include "proDoodadQuad.h"
#include "proPrototype.h"
#include "qmGeometry2D.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"

#include <algorithm>
#include <cmath>

namespace {

// Decides whether the thing being placed may stand where it is, and pulls borders and carpet
// polygons onto nearby nodes, segments and roads. The Snap methods move m_Position and fill
// m_CurrentSnap or the selected district, which the matching tests then read, so a snap has to run
// before its test. The mode tests report through m_Valid and m_Error, whereas the smaller checks
// return a code, with -1 for a pass, and leave it to their caller to store it. Entities in the way
// are appended to m_ToRemove and m_ResourcesDestroyed.
float WaterHeight(const entFootprintRect::Terrain& terrain)
{
    return terrain.m_Field != nullptr ? float(terrain.m_WaterLevel) * terrain.m_Field->GetHeightScale() : 0.0f;
}

// Without a height field the ground counts as flat at height 0, the same level WaterHeight then
// gives, so comparing the two still works.
float GroundHeight(const entFootprintRect::Terrain& terrain, float x, float y)
{
    return terrain.m_Field != nullptr ? terrain.m_Field->GetHeight(x, y) : 0.0f;
}

// Height is ignored, so the lift added to a carpet point does not eat into its snap radius.
float Distance2D(const P3f& a, const P3f& b)
{
    return P2f(a.x - b.x, a.y - b.y).Length();
}

} // namespace

// Sorts the entities whose position lies in the rectangle: resources to one list, trees, decor and
// features to the other, and the rest are only counted. An entity is judged by its position alone,
// not by its extent. Both lists are appended to, so the caller decides when they are emptied.
uint32_t entPosing::CollectEntitiesInRect(const entFootprintRect& rect, qkVector<entBase*>& toRemove,
                                          qkVector<entBase*>& resources) const
{
    const entManager* manager = entManager::Get();
    if (manager == nullptr)
        return 0;
    float minX, minY, maxX, maxY;
    rect.GetBounds(minX, minY, maxX, maxY, 0.0f);
    // The grid of placed objects gives the entities of the quads the bounds touch; without one, every entity
    // is looked at. The scratch list is kept between calls, emptied and not freed.
    static qkVector<entBase*> s_Candidates;
    static qkVector<proDoodadQuad*> s_Quads;
    s_Candidates.clear();
    const proDoodadModule* doodads = proDoodadModule::Get();
    const bool grid = doodads != nullptr && doodads->GetColumns() > 0 && doodads->GetRows() > 0;
    if (grid)
    {
        // A long slanted band (a road) is cut along its length into pieces about as long as it is wide, so
        // that only the quads along it are looked at, not all those of its bounds; a quad met twice counts once.
        static qkVector<proDoodadQuad*> s_Piece;
        s_Quads.clear();
        const bool alongU = rect.m_Width >= rect.m_Depth;
        const P2f axis = alongU ? rect.m_U : rect.m_V;
        const P2f across = alongU ? rect.m_V * rect.m_Depth : rect.m_U * rect.m_Width;
        const float length = alongU ? rect.m_Width : rect.m_Depth;
        const float breadth = std::max(alongU ? rect.m_Depth : rect.m_Width, 1000.0f);
        // A road 10000 long and 2000 wide is cut into 5 pieces. The breadth counts as at least
        // 1000 and the pieces stop at 256, which bounds the work for thin or huge rectangles; a
        // length that is not finite falls back to a single piece, because it could not be turned
        // into a count.
        const float slices = std::isfinite(length) ? std::clamp(std::ceil(length / breadth), 1.0f, 256.0f) : 1.0f;
        const uint32_t count = slices > 1.0f ? uint32_t(slices) : 1u;
        for (uint32_t k = 0; k < count; ++k)
        {
            // With a single piece the bounds of the whole rectangle are used; with more, each
            // piece gets its own smaller bounds from its four corners.
            float corner0[3] = {minX, minY, 0.0f};
            float corner1[3] = {maxX, maxY, 0.0f};
            if (count > 1)
            {
                const P2f a = rect.m_Origin + axis * (length * float(k) / float(count));
                const P2f b = rect.m_Origin + axis * (length * float(k + 1) / float(count));
                const P2f points[4] = {a, b, a + across, b + across};
                corner0[0] = corner1[0] = a.x;
                corner0[1] = corner1[1] = a.y;
                for (const P2f& q : points)
                {
                    corner0[0] = std::min(corner0[0], q.x);
                    corner0[1] = std::min(corner0[1], q.y);
                    corner1[0] = std::max(corner1[0], q.x);
                    corner1[1] = std::max(corner1[1], q.y);
                }
            }
            doodads->CollectQuads(s_Piece, corner0, corner1);
            s_Quads.insert(s_Quads.end(), s_Piece.begin(), s_Piece.end());
        }
        if (count > 1)
        {
            // Neighbouring pieces share quads, and a quad read twice would list its entities
            // twice. Sorting by address brings equal pointers together, as std::unique only drops
            // neighbours.
            std::sort(s_Quads.begin(), s_Quads.end());
            s_Quads.erase(std::unique(s_Quads.begin(), s_Quads.end()), s_Quads.end());
        }
        for (const proDoodadQuad* quad : s_Quads)
            quad->CollectEntities(s_Candidates);
    }
    const qkVector<entBase*>& candidates = grid ? s_Candidates : manager->GetList(entLIST_ALL);
    uint32_t blocking = 0;
    for (entBase* entity : candidates)
    {
        if (entity == nullptr || entity->IsGhost() || entity->IsRemoving() || entity->IsPendingDestruction())
            continue;
        const P3f p = entity->GetPosition();
        // The cheap bounds comparison comes first; the exact test is needed because a turned
        // rectangle fills only part of its bounds.
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY || !rect.ContainsPoint(P2f(p.x, p.y)))
            continue;
        if (entity->IsKindOf(entCLASS_RESOURCE))
            resources.push_back(entity);
        else if (entity->IsKindOf(entCLASS_TREE) || entity->IsKindOf(entCLASS_DECOR) ||
                 entity->IsKindOf(entCLASS_FEATURE))
            toRemove.push_back(entity);
        else
            ++blocking;
    }
    return blocking;
}

// The result is coarse: a building of any quad that the area's bounds touch is added, even when it
// stands outside the area itself, so a caller that needs exact overlap must still test it. Without
// the doodad module the list stays as it was.
void entPosing::CollectBuildingsInArea(const entFootprintRect& area, qkVector<entBase*>& result) const
{
    const proDoodadModule* doodads = proDoodadModule::Get();
    if (doodads == nullptr)
        return;
    float box[6] = {0, 0, 0, 0, 0, 0};
    area.GetBoundsInBox(box, 0.0f);
    static qkVector<proDoodadQuad*> s_Quads;
    static qkVector<entBase*> s_Entities;
    doodads->CollectQuads(s_Quads, box, box + 3);
    for (const proDoodadQuad* quad : s_Quads)
    {
        s_Entities.clear();
        quad->CollectEntities(s_Entities);
        for (entBase* entity : s_Entities)
            if (entity != nullptr && entity->IsKindOf(entCLASS_BUILDING))
                result.push_back(entity);
    }
}

// Works by quads like CollectBuildingsInArea and is just as coarse. Kinds are tested in a fixed
// order, and an entity goes to the first list that fits.
void entPosing::SortEntitiesInArea(const entFootprintRect& area, qkVector<entBase*>& buildings,
                                   qkVector<entBase*>& groups, qkVector<entBase*>& resources) const
{
    const proDoodadModule* doodads = proDoodadModule::Get();
    if (doodads == nullptr)
        return;
    float box[6] = {0, 0, 0, 0, 0, 0};
    area.GetBoundsInBox(box, 0.0f);
    static qkVector<proDoodadQuad*> s_Quads;
    static qkVector<entBase*> s_Entities;
    doodads->CollectQuads(s_Quads, box, box + 3);
    for (const proDoodadQuad* quad : s_Quads)
    {
        s_Entities.clear();
        quad->CollectEntities(s_Entities);
        for (entBase* entity : s_Entities)
        {
            if (entity == nullptr)
                continue;
            if (entity->IsKindOf(entCLASS_BUILDING))
                buildings.push_back(entity);
            else if (entity->IsKindOf(entCLASS_GROUP))
            {
                // Unlike the other two lists, this one takes an entity only once, also with regard
                // to groups already in it when the method was called.
                if (std::find(groups.begin(), groups.end(), entity) == groups.end())
                    groups.push_back(entity);
            }
            else if (entity->IsKindOf(entCLASS_RESOURCE))
            {
                // Flying resources are left out; a resource without a prototype cannot be told to
                // fly and is kept.
                if (entity->GetPrototype() == nullptr || !entity->GetPrototype()->m_FlyingResource)
                    resources.push_back(entity);
            }
            else if (entity->GetClassID() != 13 && !entity->IsKindOf(entCLASS_FOREST))
                buildings.push_back(entity);
        }
    }
}

// The selection is written even when no cell holds the position, so moving off the districts
// clears it. Should several cells hold the point, the last in the list wins.
bool entPosing::SnapDistrict()
{
    simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr)
        return false;
    simTerritoryCell* found = nullptr;
    for (simTerritoryCell* cell : territory->GetCells())
        if (cell != nullptr && cell->ContainsPoint(m_Position.x, m_Position.y))
            found = cell;
    territory->SetSelectedCell(found);
    return found != nullptr;
}

// Judges the cell chosen by SnapDistrict. A cell owned by the player is tested for a sale, any
// other for a purchase; with no cell selected the test passes.
void entPosing::TestDistrict()
{
    simTerritoryModule* territory = simTerritoryModule::Get();
    const simTerritoryCell* cell = territory != nullptr ? territory->GetSelectedCell() : nullptr;
    if (cell == nullptr)
    {
        m_Valid = true;
        return;
    }
    // The null check keeps an unowned cell from matching when the player has no territory either,
    // which would turn a purchase into a sale.
    if (cell->m_Owner != nullptr && cell->m_Owner == territory->GetPlayerTerritory())
    {
        // A sale: the district must hold no road.
        if (srdRoadManager* roads = srdRoadManager::Get())
        {
            const qmRect2f& b = cell->m_Bounds;
            for (const srdMeshSegment* segment : roads->GetSegmentsInRect(b.xmin, b.ymin, b.xmax, b.ymax))
            {
                const P3f& a = segment->GetStart()->GetPosition();
                const P3f& e = segment->GetEnd()->GetPosition();
                const int32_t n = int32_t(cell->m_Polygon.size());
                // A road touches the district when either of its ends lies inside the polygon; the
                // edge tests after this find roads that pass through with both ends outside.
                bool crosses = IsPointInPointList(cell->m_Polygon.data(), n, P2f(a.x, a.y), true) ||
                               IsPointInPointList(cell->m_Polygon.data(), n, P2f(e.x, e.y), true);
                for (int32_t i = 0; i + 1 < n && !crosses; ++i)
                {
                    P2f out;
                    crosses = qmSegmentIntersection2D(out, P2f(a.x, a.y), P2f(e.x, e.y), cell->m_Polygon[size_t(i)],
                                                      cell->m_Polygon[size_t(i) + 1]);
                }
                if (crosses)
                {
                    m_Error = entPOSINGERROR_DISTRICTCLEANBEFORESELL;
                    return;
                }
            }
        }
        // The carpets are asked about the cell's bounding rectangle, not its polygon, so a carpet
        // beside the district but within those bounds also stops the sale.
        const float xy[8] = {cell->m_Bounds.xmin, cell->m_Bounds.ymin, cell->m_Bounds.xmax, cell->m_Bounds.ymin,
                             cell->m_Bounds.xmax, cell->m_Bounds.ymax, cell->m_Bounds.xmin, cell->m_Bounds.ymax};
        if (entGetPosingHooks().m_CarpetsOverlap(xy, 0.0f))
        {
            m_Error = entPOSINGERROR_DISTRICTCLEANBEFORESELL;
            return;
        }
        m_Valid = true;
        return;
    }
    if (cell->m_Blocked != 0)
    {
        m_Error = entPOSINGERROR_DISTRICTISNOTFORSALE;
        return;
    }
    const simTerritory* mine = territory->GetPlayerTerritory();
    bool adjacent = false;
    // A district can be bought only next to one the player already holds. Without a player
    // territory nothing counts as adjacent, so unowned cells are not mistaken for the player's.
    for (const simTerritoryCell* other : territory->GetCells())
        adjacent =
            adjacent || (other != nullptr && other->m_Owner == mine && mine != nullptr && other->IsAdjacentTo(cell));
    if (!adjacent)
    {
        m_Error = entPOSINGERROR_DISTRICTISTOOFAR;
        return;
    }
    m_Valid = true;
}

// Nodes take precedence over segments: with a node at 1500 and a segment at 300 the node is still
// chosen, since the segment is looked for only when no node lies within 2000. The record keeps a
// node in m_Ref1 and a segment in m_Ref2.
void entPosing::SnapBorder()
{
    simTerritoryModule* territory = simTerritoryModule::Get();
    if (territory == nullptr)
        return;
    P3f point;
    simTerritoryNode* node = nullptr;
    if (territory->FindNearestNode(m_Position, point, node) < 2000.0f && node != nullptr)
    {
        m_Position = point;
        m_CurrentSnap.m_Snapped = true;
        m_CurrentSnap.m_Point = point;
        m_CurrentSnap.m_Ref1 = node;
        return;
    }
    simTerritorySegment* segment = nullptr;
    if (territory->FindNearestSegmentPoint(m_Position, point, segment) < 2000.0f && segment != nullptr)
    {
        m_Position = point;
        m_CurrentSnap.m_Snapped = true;
        m_CurrentSnap.m_Point = point;
        m_CurrentSnap.m_Ref2 = segment;
    }
}

void entPosing::TestBorder()
{
    if (!m_Points.empty() &&
        (std::fabs(m_Position.x - m_Points[0].x) < 0.000001f || std::fabs(m_Position.y - m_Points[0].y) < 0.000001f))
        return;
    const bool firstSnapped = !m_Snaps.empty() && m_Snaps[0].m_Snapped;
    // While the second point is not yet placed it has no record in m_Snaps, so the current snap
    // under the mouse stands for it.
    const bool secondSnapped = m_Snaps.size() > 1 ? m_Snaps[1].m_Snapped : m_CurrentSnap.m_Snapped;
    // Once a point is set, a border needs at least one end snapped; a line floating free at both
    // ends returns before m_Valid is set.
    if (m_PointCount > 0 && !firstSnapped && !secondSnapped)
    {
        m_Error = entPOSINGERROR_NONE;
        return;
    }
    m_Valid = true;
}

// Having a ghost is the whole condition; the ground and the surroundings are not looked at.
void entPosing::TestResource()
{
    m_Valid = m_Ghost != nullptr;
}

void entPosing::TestEntity()
{
    m_Valid = m_Ghost != nullptr;
}

// The first check that fails decides the error: map margin, then soil, then slope. The entity
// lists are filled before these checks, so they hold entries even when the spot is refused.
void entPosing::TestTerrain()
{
    if (m_Ghost == nullptr || m_Prototype == nullptr)
        return;
    const entFootprintRect::Terrain terrain = GetTerrain();
    entFootprintRect grown;
    grown.InitGrown(m_Footprint, m_Params.m_BBoxCollisionDoodadExt, m_Params.m_BBoxCollisionDoodadExt);
    CollectEntitiesInRect(grown, m_ToRemove, m_ResourcesDestroyed);
    P2f corners[4];
    grown.GetCorners(corners);
    if (TestMapMargin(corners) != -1)
    {
        m_Error = entPOSINGERROR_NOROOM;
        return;
    }
    if (!m_Footprint.CheckSoil(terrain, m_Prototype->m_InvalidSoilTypes, m_Params.m_TerrainTypeBoxExt, -1, 0, nullptr,
                               nullptr))
    {
        m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
        return;
    }
    if (!m_Footprint.CheckSlope(terrain, m_Prototype->m_SlopeTolerance, m_Params.m_TerrainTypeBoxExt))
    {
        m_Error = entPOSINGERROR_SLOPETOOHIGH;
        return;
    }
    m_Valid = true;
}

// Works out the polygon's area and lists the entities whose position lies inside it. No kind of
// entity blocks here: what is not a resource goes to the removal list.
void entPosing::TestCarpetField()
{
    float area = 0.0f;
    const size_t n = m_Polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const P2f& a = m_Polygon[i];
        const P2f& b = m_Polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    // The cross products add up to twice the signed area, and the absolute value makes the winding
    // irrelevant. A square of 1000 by 1000 sums to 2000000, and so gives an area of 100 after
    // halving and scaling.
    m_PolygonArea = 0.0001f * std::fabs(area) * 0.5f;
    if (n > 0)
    {
        const entManager* manager = entManager::Get();
        if (manager != nullptr)
            for (entBase* entity : manager->GetList(entLIST_ALL))
            {
                if (entity == nullptr || entity->IsGhost() || entity->IsRemoving())
                    continue;
                const P3f p = entity->GetPosition();
                if (!IsPointInPointList(m_Polygon.data(), int32_t(n), P2f(p.x, p.y), true))
                    continue;
                if (entity->IsKindOf(entCLASS_RESOURCE))
                    m_ResourcesDestroyed.push_back(entity);
                else
                    m_ToRemove.push_back(entity);
            }
    }
    m_Valid = true;
}

// The steps build on each other: the reach limit comes first, then the road snap from the limited
// position, then closing on the first point, and last the height, which reads the finished snap
// record.
void entPosing::SnapCarpetPolygon()
{
    const entFootprintRect::Terrain terrain = GetTerrain();
    srdRoadManager* roads = srdRoadManager::Get();
    const float lift = roads != nullptr ? roads->GetParameters().m_PointLift : 60.0f;
    m_Position.z = GroundHeight(terrain, m_Position.x, m_Position.y) + lift;
    if (!m_Points.empty())
    {
        const P3f& last = m_Points.back();
        const float distance = Distance2D(m_Position, last);
        if (distance > 8000.0f)
        {
            // The point is pulled back along the line from the last point: at a distance of 10000
            // the factor is 0.8 and it ends up 8000 away. Its ground height must be read again,
            // and a snap found for the old place no longer holds.
            const float k = 8000.0f / distance;
            m_Position.x = last.x + (m_Position.x - last.x) * k;
            m_Position.y = last.y + (m_Position.y - last.y) * k;
            m_Position.z = GroundHeight(terrain, m_Position.x, m_Position.y) + lift;
            m_CurrentSnap.m_Snapped = false;
        }
    }
    // Edges of the roads near the position: snap to an end point within 700, else to the nearest point.
    if (roads != nullptr)
    {
        const P2f here(m_Position.x, m_Position.y);
        // The starting value doubles as the snap radius, so only something nearer than 700 is ever
        // taken.
        float best = 700.0f;
        P3f snapped;
        bool found = false;
        for (const srdMeshSegment* segment :
             roads->GetSegmentsInRect(here.x - 3000.0f, here.y - 3000.0f, here.x + 3000.0f, here.y + 3000.0f))
        {
            const P3f& a = segment->GetStart()->GetPosition();
            const P3f& b = segment->GetEnd()->GetPosition();
            for (const P3f* end : {&a, &b})
            {
                const float d = Distance2D(*end, m_Position);
                if (d < best)
                {
                    best = d;
                    snapped = *end;
                    found = true;
                }
            }
        }
        // This pass runs only when no end point was near enough, so best is still 700 here. Ends
        // are thus preferred even when the middle of some road is closer.
        if (!found)
            for (const srdMeshSegment* segment :
                 roads->GetSegmentsInRect(here.x - 3000.0f, here.y - 3000.0f, here.x + 3000.0f, here.y + 3000.0f))
            {
                const P3f& a = segment->GetStart()->GetPosition();
                const P3f& b = segment->GetEnd()->GetPosition();
                const P2f ab(b.x - a.x, b.y - a.y);
                const float len2 = ab.Dot(ab);
                const float t = len2 > 0.0f ? std::clamp((here - P2f(a.x, a.y)).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
                const P3f p = a + (b - a) * t;
                const float d = Distance2D(p, m_Position);
                if (d < best)
                {
                    best = d;
                    snapped = p;
                    found = true;
                }
            }
        if (found)
        {
            m_Position = snapped;
            m_CurrentSnap.m_Snapped = true;
            m_CurrentSnap.m_Point = snapped;
        }
    }
    // The polygon closes when the mouse comes within 400 of the first point, or by force once 14
    // points are placed, wherever the mouse is. Closing replaces any road snap found above.
    if (m_Points.size() >= 2 && (m_Points.size() == 14 || Distance2D(m_Position, m_Points[0]) < 400.0f))
    {
        m_Position = m_Points[0];
        m_CurrentSnap.m_Snapped = true;
        m_CurrentSnap.m_Point = m_Position;
        m_PolygonClosed = true;
    }
    UpdatePolygonHeight(m_CurrentSnap.m_Snapped);
}

// The height is the plain average of the placed points, plus the snap point when there is one:
// heights 100 and 200 with a snap at 300 give 200. With no points yet, the position's own height
// is used, which also avoids a division by zero.
void entPosing::UpdatePolygonHeight(bool snapped)
{
    if (m_Points.empty())
    {
        m_PolygonHeight = m_Position.z;
        return;
    }
    float sum = 0.0f;
    for (const P3f& p : m_Points)
        sum += p.z;
    float count = float(m_Points.size());
    if (snapped)
    {
        sum += m_CurrentSnap.m_Point.z;
        count += 1.0f;
    }
    m_PolygonHeight = sum / count;
}

// Runs the checks in order and stops at the first failure, whose code is left in m_Error; m_Valid
// is not touched, so the caller has to set it from the result. Decor skips the district, water,
// carpet and road checks. Without a ghost or a house preview the result is false and no error is
// set.
bool entPosing::TestFootprint(const entFootprintRect& footprint)
{
    // A housing block started as such has no ghost: its house preview stands for it.
    const entBase* subject = m_Ghost != nullptr ? m_Ghost : m_HousePreview;
    if (subject == nullptr)
        return false;
    const bool decor = subject->IsKindOf(entCLASS_DECOR);
    P2f outline[4];
    footprint.GetCorners(outline);
    if (!decor)
        if (const simTerritoryModule* territory = simTerritoryModule::Get())
        {
            qmRect2f bounds;
            footprint.GetBounds(bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax, 0.0f);
            const qkVector<P2f> corners(outline, outline + 4);
            if (const simTerritoryCell* cell = territory->FindForeignCellUnderFootprint(bounds, corners))
            {
                m_Error =
                    cell->m_Blocked != 0 ? entPOSINGERROR_DISTRICTRESTRICTEDZONE : entPOSINGERROR_DISTRICTBUYFIRST;
                return false;
            }
        }
    entFootprintRect shrunk;
    // Negative growth shrinks the rectangle by the tolerance, so that things which merely touch
    // the edge do not collide. Districts, ghosts, water and the map margin are still tested with
    // the full footprint.
    shrunk.InitGrown(footprint, -m_Params.m_BuildingCollisionTolerance, -m_Params.m_BuildingCollisionTolerance);
    P2f corners[4];
    shrunk.GetCorners(corners);
    CollectEntitiesInRect(shrunk, m_ToRemove, m_ResourcesDestroyed);
    if (const entGhostManager* ghosts = entGhostManager::Get())
        if (ghosts->OverlapsGhost(footprint))
        {
            m_Error = entPOSINGERROR_NOROOM;
            return false;
        }
    const entFootprintRect::Terrain terrain = GetTerrain();
    if (m_Prototype != nullptr && m_Prototype->m_PosingBorderWater)
    {
        // The water and land dummies of the model come with the dummy graphs; a model without them passes.
    }
    else if (!decor && !footprint.IsAboveWater(terrain, m_Params.m_TerrainTypeBoxExt))
    {
        m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
        return false;
    }
    if (!decor)
    {
        const int32_t code = TestCarpetsAndRoads(shrunk, corners);
        if (code != -1)
        {
            m_Error = code;
            return false;
        }
    }
    const int32_t margin = TestMapMargin(outline);
    if (margin != -1)
    {
        m_Error = margin;
        return false;
    }
    return true;
}

// Keeps a strip along the edge of the map free. With cells of 400 and a grid 100 wide, x must be
// at least 400 and below 39200. Testing the corners is enough for a rectangle, and the negated
// form also refuses coordinates that are not numbers. Without a height field there is no edge to
// test.
int32_t entPosing::TestMapMargin(const P2f corners[4]) const
{
    const entFootprintRect::Terrain terrain = GetTerrain();
    if (terrain.m_Field == nullptr)
        return -1;
    const float c = terrain.m_Field->GetCellSize();
    const float maxX = c * (float(terrain.m_Field->GetGridWidth()) - 2.0f);
    const float maxY = c * (float(terrain.m_Field->GetGridHeight()) - 2.0f);
    for (int i = 0; i < 4; ++i)
        if (!(corners[i].x >= c && corners[i].x < maxX && corners[i].y >= c && corners[i].y < maxY))
            return entPOSINGERROR_NOROOM;
    return -1;
}

// Samples the ground every 400 along the line; direction must have unit length for the distances
// to be right. Ground exactly at water level counts as above it.
bool entPosing::TestAboveWater(const P3f& start, const P2f& direction, float from, float to) const
{
    const entFootprintRect::Terrain terrain = GetTerrain();
    if (terrain.m_Field == nullptr)
        return true;
    const float water = WaterHeight(terrain);
    auto below = [&](float d) {
        return GroundHeight(terrain, start.x + direction.x * d, start.y + direction.y * d) < water;
    };
    // The samples stop after a bounded count, so that a huge distance cannot hold the frame.
    int32_t guard = 0;
    for (float d = from; d < to && guard < 100000; d += 400.0f, ++guard)
        if (below(d))
            return false;
    // The loop stops short of the end, so the end is tested by itself: from 0 to 1000 it samples
    // 0, 400 and 800, and this adds 1000.
    return !below(to);
}

// Walks the profile from start to end and compares the slope of each stretch with the tangent of
// the allowed angle. In m_Points, x holds a height and y the distance from the start, so the
// points must be in order of distance.
int32_t entPosing::TestRoadSlope(const entPosingProfilePiece& piece, bool allowUnderWater) const
{
    const float limit = std::tan(m_Params.m_MaxRoadSlope);
    const P2f axis(piece.m_End.x - piece.m_Start.x, piece.m_End.y - piece.m_Start.y);
    const float length = axis.Length();
    if (!allowUnderWater && length > 0.0f && !TestAboveWater(piece.m_Start, axis * (1.0f / length), 0.0f, length))
        return entPOSINGERROR_INVALIDTERRAINTYPE;
    float lastHeight = piece.m_Start.z;
    float lastDistance = 0.0f;
    auto steep = [&](float height, float distance) {
        const float run = distance - lastDistance;
        // A rise of 300 over a run of 400 is a slope of 0.75, which passes a 45 degree limit of 1.
        // Without a forward run there is nothing to divide by, and any change in height counts as
        // too steep.
        const bool tooSteep = run > 0.0f ? std::fabs(height - lastHeight) / run > limit : height != lastHeight;
        // Each call moves the reference on to the point just tested, so the calls must follow the
        // order of the profile, with the piece's end last.
        lastHeight = height;
        lastDistance = distance;
        return tooSteep;
    };
    for (const P2f& point : piece.m_Points)
        if (steep(point.x, point.y))
            return entPOSINGERROR_SLOPETOOHIGH;
    if (steep(piece.m_End.z, length))
        return entPOSINGERROR_SLOPETOOHIGH;
    return -1;
}

// Compares the ground under the span with one deck height, the mean of both ends: 1000 and 1200
// give 1100. Without a pattern, a length or a positive step there is nothing to measure and the
// result is -1.
int32_t entPosing::TestBridgeClearance(const PosingRoadPiece& piece, float step) const
{
    const srdRoadBridgePattern* pattern = m_Prototype != nullptr ? m_Prototype->m_BridgePattern : nullptr;
    const P2f axis(piece.m_End.x - piece.m_Start.x, piece.m_End.y - piece.m_Start.y);
    const float length = axis.Length();
    if (pattern == nullptr || length <= 0.0f || !(step > 0.0f))
        return -1;
    const entFootprintRect::Terrain terrain = GetTerrain();
    const P2f dir = axis * (1.0f / length);
    const float deck = 0.5f * (piece.m_Start.z + piece.m_End.z);
    const float half = 0.5f * pattern->m_Deck.m_fLength;
    int32_t guard = 0;
    for (float d = 0.0f; d <= length && guard < 100000; d += step, ++guard)
    {
        const float clearance = deck - GroundHeight(terrain, piece.m_Start.x + dir.x * d, piece.m_Start.y + dir.y * d);
        // Within half a deck length of either end the lower limit for the bridge's beginning
        // applies. On a span of 10000 with a deck of 2000, that is the first and the last 1000.
        // The upper limit is the same along the whole span.
        const bool nearEnd = d < half || d > length - half;
        if (clearance < (nearEnd ? pattern->m_fMinAltitudeBegin : pattern->m_fMinAltitude))
            return entPOSINGERROR_NOROOM;
        if (clearance > pattern->m_fMaxAltitude)
            return entPOSINGERROR_BRIDGETOOHIGH;
    }
    return -1;
}

// The corners must belong to the same footprint, since the carpets are tested with them and the
// roads with the rectangle. An ordinary road under the footprint always refuses it; a bridge does
// so only when too low.
int32_t entPosing::TestCarpetsAndRoads(const entFootprintRect& footprint, const P2f corners[4])
{
    const float xy[8] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                         corners[2].x, corners[2].y, corners[3].x, corners[3].y};
    if (entGetPosingHooks().m_CarpetsOverlap(xy, 1000.0f))
        return entPOSINGERROR_NOROOM;
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return -1;
    float box[6] = {0, 0, 0, 0, 0, 0};
    footprint.GetBoundsInBox(box, 0.0f);
    // Without a ghost, as for a housing block, the top counts as height 0.
    const float ghostTop = m_Ghost != nullptr ? m_Ghost->GetPosition().z + m_Ghost->GetModelTop() : 0.0f;
    for (const srdMeshSegment* segment : roads->GetSegmentsInRect(box[0], box[1], box[3], box[4]))
    {
        const P3f& a = segment->GetStart()->GetPosition();
        const P3f& b = segment->GetEnd()->GetPosition();
        entFootprintRect outline;
        // The segments found by bounds are only near; this outline gives the road its real width,
        // so that a slanted road passing by does not block.
        outline.InitFromSegment(P2f(a.x, a.y), P2f(b.x, b.y), 0.0f, roads->GetParameters().m_OuterHalfWidth);
        if (!outline.OverlapsRect(footprint))
            continue;
        if (!segment->IsBridge())
            return entPOSINGERROR_NOROOM;
        // Under a bridge: the deck must clear the ghost's top by the pattern's space beneath it.
        const float deck = 0.5f * (a.z + b.z);
        const srdRoadBridgePattern* pattern =
            segment->GetBridge() != nullptr && segment->GetBridge()->GetPrototype() != nullptr
                ? segment->GetBridge()->GetPrototype()->m_BridgePattern
                : nullptr;
        const float beneath = pattern != nullptr ? pattern->m_fBeneathCollisionSpace : 0.0f;
        // With a deck at 2000, a ghost top at 1500 and 600 needed beneath, only 500 is left and
        // the spot is refused. Without a pattern the deck merely may not lie below the top.
        if (deck - ghostTop < beneath)
            return entPOSINGERROR_NOROOM;
    }
    return -1;
}

// Builds the entity's footprint as a flat box centred on its own origin, which the entity's matrix
// then turns and moves into the world. The finds are added to the lists shared with the tests.
void entPosing::CollectFootprintEntities(entBase* entity)
{
    if (entity == nullptr || entity->GetPrototype() == nullptr)
        return;
    const proPrototype* prototype = entity->GetPrototype();
    const float box[6] = {-0.5f * prototype->m_GabaritWidth, -0.5f * prototype->m_GabaritHeight, 0.0f,
                          0.5f * prototype->m_GabaritWidth,  0.5f * prototype->m_GabaritHeight,  0.0f};
    entFootprintRect rect;
    rect.InitFromBox(box, entity->GetMatrix().GetElements(), m_Params.m_BBoxCollisionDoodadExt);
    CollectEntitiesInRect(rect, m_ToRemove, m_ResourcesDestroyed);
}

// Keeps the list sorted from near to far and never longer than capacity. With room for 3 and
// distances 10, 20, 30, inserting 15 gives 10, 15, 20 and drops 30. A capacity of 0 returns at the
// first test, so capacity - 1 cannot wrap around later.
void entPosing::InsertSnapCandidate(const entPosingCandidate& candidate, uint32_t& count, entPosingCandidate* list,
                                    uint32_t capacity, float distance)
{
    if (count >= capacity && (capacity == 0 || distance >= list[capacity - 1].m_Distance))
        return;
    uint32_t index = 0;
    while (index < count && list[index].m_Distance < distance)
        ++index;
    if (index >= capacity)
        return;
    const uint32_t last = std::min(count, capacity - 1);
    // Entries move from the back to the front, otherwise each would be overwritten before it was
    // copied. In a full list this is where the farthest one falls out.
    for (uint32_t i = last; i > index; --i)
        list[i] = list[i - 1];
    list[index] = candidate;
    list[index].m_Distance = distance;
    count = std::min(count + 1, capacity);
}

// Joins pieces that follow each other in nearly the same direction into one and drops those
// shorter than 2 in both x and y. A joined piece keeps the other fields of its first one. The
// result has at most count pieces, so out needs room for that many.
uint32_t entPosing::SimplifyPolyline(const PosingRoadPiece* pieces, PosingRoadPiece* out, uint32_t count)
{
    uint32_t written = 0;
    bool running = false;
    PosingRoadPiece run;
    float runAngle = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const PosingRoadPiece& piece = pieces[i];
        const float dx = piece.m_End.x - piece.m_Start.x;
        const float dy = piece.m_End.y - piece.m_Start.y;
        if (std::fabs(dx) < 2.0f && std::fabs(dy) < 2.0f)
            continue;
        const float angle = std::atan2(dy, dx);
        float turn = std::fabs(angle - runAngle);
        // Angles wrap at half a turn: 3.13 and -3.13 differ by 6.26 as numbers, but by only about
        // 0.023 as directions, and must count as straight on.
        turn = std::min(turn, 6.2831853f - turn);
        const bool continues = running && std::fabs(piece.m_Start.x - run.m_End.x) < 2.0f &&
                               std::fabs(piece.m_Start.y - run.m_End.y) < 2.0f && turn < 0.05f;
        if (continues)
        {
            // The run's angle stays that of its first piece, so small turns cannot add up unseen:
            // of three pieces each turning 0.03 further, the second is joined, but the third is
            // 0.06 off and starts a new run.
            run.m_End = piece.m_End;
            continue;
        }
        if (running)
            out[written++] = run;
        run = piece;
        runAngle = angle;
        running = true;
    }
    // The last run has no successor to push it out, so it is written here.
    if (running)
        out[written++] = run;
    return written;
}

// When the segments do not cross, an end of the second that lies less than 1 from the first still
// counts, as its nearest point there. This catches ends that just fail to touch. When nothing is
// near enough the result is false.
bool entPosing::IntersectOrProject(P2f& out, const P2f& a0, const P2f& a1, const P2f& b0, const P2f& b1)
{
    if (qmSegmentIntersection2D(out, a0, a1, b0, b1))
        return true;
    const P2f a = a1 - a0;
    const float len2 = a.Dot(a);
    // This is a squared distance: an end 0.6 away gives 0.36 and is taken, one 1.2 away gives 1.44
    // and is not.
    float best = 1.0f;
    bool found = false;
    for (const P2f* end : {&b0, &b1})
    {
        const float t = len2 > 0.0f ? std::clamp((*end - a0).Dot(a) / len2, 0.0f, 1.0f) : 0.0f;
        const P2f p = a0 + a * t;
        const P2f d = *end - p;
        if (d.Dot(d) < best)
        {
            best = d.Dot(d);
            out = p;
            found = true;
        }
    }
    return found;
}
