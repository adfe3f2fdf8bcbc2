// entPosingSnaps: the geometric helpers of the building and housing-block snaps: cell borders, lanes, the meta
// snap against a host building and the frame of a block along a road.
#include "entPosing.h"

#include "entBase.h"
#include "proPrototype.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadGrid.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "tcHeightField.h"

#include <algorithm>
#include <cmath>

// Geometry that fits a ghost or a housing block to what already stands on the map, and tells
// whether lanes leave room for it. MetaSnap moves m_Position, the ghost and m_CurrentSnap
// together, while FrameBlockOnRoad rebuilds m_Points from m_PressPoint and m_Position. The lane
// tests change no placement state and answer with an error code; the cell border search answers
// through out, which keeps its old value when the result is false. Where the outer half-width of a
// road is needed and there is no road manager, 1000 is used.
bool entPosing::NearestCellBorderCrossing(const srdMeshSegment& segment, const P3f& point, P3f& out)
{
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return false;
    const srdRoadGrid& grid = roads->GetGrid();
    const srdRoadCell cell = grid.CellOf(P2f(point.x, point.y), 0.0f);
    const P2f corners[4] = {grid.CellPosition(cell, 0.0f), grid.CellPosition({cell.x + 1, cell.y}, 0.0f),
                            grid.CellPosition({cell.x + 1, cell.y + 1}, 0.0f),
                            grid.CellPosition({cell.x, cell.y + 1}, 0.0f)};
    const P3f& a = segment.GetStart()->GetPosition();
    const P3f& b = segment.GetEnd()->GetPosition();
    bool found = false;
    float best = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        P2f crossing;
        if (!qmSegmentIntersection2D(crossing, P2f(a.x, a.y), P2f(b.x, b.y), corners[k], corners[(k + 1) % 4]))
            continue;
        const P2f d = crossing - P2f(point.x, point.y);
        if (!found || d.Dot(d) < best)
        {
            best = d.Dot(d);
            const P2f ab(b.x - a.x, b.y - a.y);
            const float len2 = ab.Dot(ab);
            // The crossing is flat, so its height is taken from how far along the segment it lies:
            // with ends at heights 100 and 300, a crossing a quarter of the way along gets 150.
            const float t = len2 > 0.0f ? (crossing - P2f(a.x, a.y)).Dot(ab) / len2 : 0.0f;
            out = P3f(crossing.x, crossing.y, a.z + (b.z - a.z) * t);
            found = true;
        }
    }
    return found;
}

// The height test comes first and does not depend on the lanes, so it can refuse even with an
// empty list. With h1 1200, topHeight 900 and h2 400, only 300 is left and there is no room.
int32_t entPosing::TestLanes(const qkVector<entFootprintRect>& lanes, float h1, float h2,
                             const entFootprintRect& footprint, float topHeight)
{
    if (h1 - topHeight < h2)
        return entPOSINGERROR_NOROOM;
    for (const entFootprintRect& lane : lanes)
        if (lane.OverlapsRect(footprint))
            return entPOSINGERROR_NOROOM;
    return entPOSINGERROR_NONE;
}

// Same height rule as TestLanes, but for a free polygon, which needs three tests per lane: a
// polygon point inside the lane, a lane corner inside the polygon, and crossing edges. An empty
// polygon passes once the height is enough.
int32_t entPosing::TestLaneCorners(const qkVector<entFootprintRect>& lanes, float h1, float h2, const P2f* polygon,
                                   uint32_t count, float topHeight)
{
    if (h1 - topHeight < h2)
        return entPOSINGERROR_NOROOM;
    for (const entFootprintRect& lane : lanes)
    {
        P2f corners[4];
        lane.GetCorners(corners);
        for (uint32_t i = 0; i < count; ++i)
            if (lane.ContainsPoint(polygon[i]))
                return entPOSINGERROR_NOROOM;
        for (const P2f& corner : corners)
            if (count >= 3 && IsPointInPointList(polygon, int32_t(count), corner, true))
                return entPOSINGERROR_NOROOM;
        // Two long shapes can cross like a plus sign with no corner of either inside the other;
        // only the edge test finds that case. The modulo closes both outlines.
        for (uint32_t i = 0; i < count; ++i)
            for (int k = 0; k < 4; ++k)
            {
                P2f crossing;
                if (qmSegmentIntersection2D(crossing, polygon[i], polygon[(i + 1) % count], corners[k],
                                            corners[(k + 1) % 4]))
                    return entPOSINGERROR_NOROOM;
            }
    }
    return entPOSINGERROR_NONE;
}

// Puts the ghost against one side of the host and turns it to match. All checks work on local
// values, so a false result leaves the position, the ghost and the snap record as they were.
bool entPosing::MetaSnap(const entPosingCandidate& candidate)
{
    entBase* host = static_cast<entBase*>(candidate.m_Ref1);
    if (host == nullptr || candidate.m_Ref2 != nullptr || m_Prototype == nullptr || !m_Prototype->m_IsMetaSnap ||
        m_Ghost == nullptr)
        return false;
    const proPrototype* hostPrototype = host->GetPrototype();
    if (hostPrototype == nullptr || !hostPrototype->m_IsMetaSnapable || host->GetVirtualDummies().empty())
        return false;
    const qmMatrix matrix = host->GetMatrix();
    P2f u(matrix[0], matrix[1]);
    P2f v(matrix[4], matrix[5]);
    const float lu = u.Length(), lv = v.Length();
    if (!(lu > 0.0f) || !(lv > 0.0f))
        return false;
    // The axes are brought to unit length so that the dot products below are real distances even
    // when the host's matrix carries a scale.
    u = u * (1.0f / lu);
    v = v * (1.0f / lv);
    const P3f hostPosition = host->GetPosition();
    const P2f centre(hostPosition.x, hostPosition.y);
    const P2f d = P2f(m_Position.x, m_Position.y) - centre;
    const float halfW = 0.5f * hostPrototype->m_GabaritWidth;
    const float halfD = 0.5f * hostPrototype->m_GabaritHeight;
    const float du = d.Dot(u), dv = d.Dot(v);
    // The side that faces the position: the one whose normal the position leans to most, relative to size.
    const bool alongU = std::fabs(du) / std::max(halfW, 1.0f) >= std::fabs(dv) / std::max(halfD, 1.0f);
    const P2f normal = alongU ? (du >= 0.0f ? u : -u) : (dv >= 0.0f ? v : -v);
    const P2f tangent = alongU ? v : u;
    const float half = alongU ? halfW : halfD;
    const float extent = alongU ? halfD : halfW;
    const float across = alongU ? std::fabs(du) : std::fabs(dv);
    const float along = alongU ? dv : du;
    const srdRoadManager* roads = srdRoadManager::Get();
    const float roadHalf = roads != nullptr ? roads->GetParameters().m_OuterHalfWidth : 1000.0f;
    // With a host half-size of 2000 and a road half-width of 1000, the position must lie 2000 to
    // 4000 from the host's centre across the chosen side, and no further along it than that side
    // reaches.
    if (std::fabs(across - (half + roadHalf)) > 1000.0f || std::fabs(along) > extent)
        return false;
    const float ghostHalf = 0.5f * m_Prototype->m_GabaritHeight;
    // The two boxes touch without overlap: half 2000 and ghostHalf 1500 put the ghost's centre
    // 3500 out along the normal, while its offset along the side is kept.
    const P2f placed = centre + normal * (half + ghostHalf) + tangent * along;
    if ((placed - P2f(m_Position.x, m_Position.y)).Length() > ghostHalf + m_Params.m_SnapBuilding)
        return false;
    m_Position.x = placed.x;
    m_Position.y = placed.y;
    qmMatrix transform(true);
    // The quarter turn is taken off because the ghost's depth runs along its local y: a normal of
    // (0, 1) gives a rotation of zero. The translation uses m_Position, so the position has to be
    // updated before this.
    transform.RotationZ(std::atan2(normal.y, normal.x) - 1.5707963f);
    transform.SetTranslation(m_Position);
    m_Ghost->SetMatrix(transform);
    m_Ghost->SetPosition(m_Position.x, m_Position.y, m_Position.z);
    m_Ghost->GetVirtualDummies() = host->GetVirtualDummies();
    m_CurrentSnap.m_Snapped = true;
    m_CurrentSnap.m_Flag2 = 1;
    m_CurrentSnap.m_Point = m_Position;
    m_CurrentSnap.m_Ref1 = host;
    return true;
}

// Lays a rectangle along the road from the press point to the current position. A segment without
// length has no direction, so m_Points is then left as it was.
void entPosing::FrameBlockOnRoad(const srdMeshSegment& segment)
{
    if (segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return;
    const P3f& a = segment.GetStart()->GetPosition();
    const P3f& b = segment.GetEnd()->GetPosition();
    P2f dir(b.x - a.x, b.y - a.y);
    const float length = dir.Length();
    if (!(length > 0.0f))
        return;
    dir = dir * (1.0f / length);
    P2f side(-dir.y, dir.x);
    const P2f origin(a.x, a.y);
    const P2f here(m_Position.x, m_Position.y);
    // The perpendicular is flipped when needed so that the block lies on the mouse's side of the
    // road.
    if ((here - origin).Dot(side) < 0.0f)
        side = -side;
    const srdRoadManager* roads = srdRoadManager::Get();
    const float halfRoad = roads != nullptr ? roads->GetParameters().m_OuterHalfWidth : 1000.0f;
    const float t0 = (m_PressPoint - origin).Dot(dir);
    const float t1 = (here - origin).Dot(dir);
    // For a road along x from the origin with half-width 1000, a press at x 2000, the mouse at
    // (8000, 5000) and a lot width of 3000, the depth is 4000 and the block spans (2000, 1000) to
    // (8000, 5000). Nearer the road the depth stops shrinking at one lot width.
    const float depth = std::max((here - origin).Dot(side) - halfRoad, m_LotWidth);
    const P2f p0 = origin + dir * t0 + side * halfRoad;
    const P2f p1 = origin + dir * t1 + side * halfRoad;
    // The first corner is repeated to close the outline, hence five points for four corners.
    const P2f corners[5] = {p0, p1, p1 + side * depth, p0 + side * depth, p0};
    const entFootprintRect::Terrain terrain = GetTerrain();
    m_Points.clear();
    for (const P2f& c : corners)
        m_Points.emplace_back(c.x, c.y, terrain.m_Field != nullptr ? terrain.m_Field->GetHeight(c.x, c.y) : 0.0f);
    m_PointCount = 5;
}
