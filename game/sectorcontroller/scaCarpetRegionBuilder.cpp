// scaCarpetRegionBuilder: the ray sweep, the trace of the outline with its gaps, the polygon and the merges.
#include "scaCarpetRegionBuilder.h"

#include "qmGeometry2D.h"
#include "scaCarpet.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "tcTerrainController.h"

#include <cmath>
#include <limits>

namespace {

constexpr float TWO_PI = 6.28318530718f;
constexpr float PI = 3.14159265359f;
constexpr float FLOAT_MAX = std::numeric_limits<float>::max();
// Two boundaries touch when an end of one lies within 15 units of the other.
constexpr float TOUCH_SQ = 225.0f;
// 150 units, squared.
constexpr float SNAP_SQ = 22500.0f;
// Used by Near, for each axis on its own.
constexpr float CORNER_NEAR = 15.0f;
constexpr float CORNER_CLEARANCE = 20.0f;
// The widest gap, in units, that a single sweep accepts.
constexpr float SINGLE_GAP_MAX = 200.0f;
// 110 m, squared, in world units.
constexpr float MERGE_GAP_MAX_SQ = 1.21e8f;
// How many generations of sub-regions TryGrow looks behind.
constexpr int32_t MAX_LEVEL = 4;
// Crossings of one ray with one road segment or carpet tried before the nearest is taken.
constexpr int32_t MAX_CROSSINGS = 8;

// The road segments and carpets near the seed of the running TryGrow, and the segments' bounds, four
// floats each.
qkVector<const void*> s_Roads;
// These lists are file-wide, so the builders share them: one TryGrow has to finish before another
// starts, on whatever thread. The bounds of s_Roads[r] start at 4 * r, so both have to be filled
// together.
qkVector<float> s_RoadBounds;
qkVector<scaCarpet*> s_Carpets;

// Squared distance to the nearest point of the segment, with t its position from 0 at a to 1 at b.
// For p = (5, 3), a = (0, 0), b = (10, 0), t is 0.5 and the result 9. A segment without length
// counts as the point a.
float SqDistPointSegment(const P2f& p, const P2f& a, const P2f& b, float& t)
{
    const P2f ab = b - a;
    const float len2 = ab.Dot(ab);
    t = len2 > 0.0f ? (p - a).Dot(ab) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const P2f d = p - (a + ab * t);
    return d.Dot(d);
}

float SqDistPointSegment(const P2f& p, const P2f* s)
{
    float t = 0.0f;
    return SqDistPointSegment(p, s[0], s[1], t);
}

// The nearest point of the segment; a projection beyond an end is held at that end.
P2f ProjectOnSegment(const P2f& p, const P2f* s)
{
    float t = 0.0f;
    SqDistPointSegment(p, s[0], s[1], t);
    return s[0] + (s[1] - s[0]) * t;
}

// Compares the axes separately, so the reach is a square and not a circle.
bool Near(const P2f& a, const P2f& b, float within)
{
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

// The slab test of the ray from o along d up to tMax against the rectangle.
bool RayMeetsRect(const P2f& o, const P2f& d, float tMax, const float* bounds)
{
    // Starting at 0 leaves out what lies behind the origin. For a ray from (0, 0) along (1, 0) and
    // a rectangle with x from 100 to 200 around the axis, the range becomes 100 to 200; with tMax
    // 50 it is empty and the test fails.
    float lo = 0.0f;
    float hi = tMax;
    const float origin[2] = {o.x, o.y};
    const float dir[2] = {d.x, d.y};
    for (int32_t axis = 0; axis < 2; ++axis)
    {
        const float mn = bounds[axis];
        const float mx = bounds[axis + 2];
        // A ray parallel to this axis's sides would divide by almost zero; it meets the rectangle
        // just when its origin already lies between them.
        if (std::fabs(dir[axis]) < 1e-12f)
        {
            if (origin[axis] < mn || origin[axis] > mx)
                return false;
            continue;
        }
        float t1 = (mn - origin[axis]) / dir[axis];
        float t2 = (mx - origin[axis]) / dir[axis];
        // A negative direction reaches the far side first.
        if (t1 > t2)
            std::swap(t1, t2);
        lo = t1 > lo ? t1 : lo;
        hi = t2 < hi ? t2 : hi;
        if (lo > hi)
            return false;
    }
    return true;
}

// Brings an angle into one turn from 0. std::fmod keeps the sign of its argument, hence the extra
// turn for negatives: -1.57 becomes about 4.71.
float NormaliseAngle(float angle)
{
    angle = std::fmod(angle, TWO_PI);
    return angle < 0.0f ? angle + TWO_PI : angle;
}

float PolygonArea(const qkVector<P2f>& polygon)
{
    // The shoelace sum is kept in double because products of large coordinates nearly cancel. Its
    // sign tells the winding, which the absolute value drops; an empty polygon gives 0.
    double twice = 0.0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        const P2f& a = polygon[i];
        const P2f& b = polygon[(i + 1) % n];
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    return float(std::fabs(twice) * 0.5);
}

} // namespace

// Forgets the regions of the last attempt; the active flag is left as it is.
void scaCarpetRegionBuilder::Reset()
{
    m_Regions.clear();
    m_Current = scaCarpetRegion();
    m_Trial = scaCarpetRegion();
    m_Overflow = false;
}

// Works on the file-wide lists, so it means something just after TryGrow has filled them for the
// present seed.
void scaCarpetRegionBuilder::CastRay(const P2f& origin, const P2f& direction, scaCarpetRegionItem& item, P2f& hit) const
{
    CastRayWithBounds(s_Roads, s_RoadBounds.data(), s_Carpets, REACH, origin, direction, item, hit);
}

// The same cast over the caller's own lists, independent of a running TryGrow; the segment bounds
// are asked for as needed.
void scaCarpetRegionBuilder::CastRayInLists(const qkVector<const void*>& roads, const qkVector<scaCarpet*>& carpets,
                                            float halfSize, const P2f& origin, const P2f& direction,
                                            scaCarpetRegionItem& item, P2f& hit)
{
    CastRayWithBounds(roads, nullptr, carpets, halfSize, origin, direction, item, hit);
}

// Finds the nearest road or carpet edge along the ray, within a square of halfSize around the
// origin. When nothing is met the item is of kind Nothing and hit is the point on the square's
// border. The direction has to be of unit length, since t is used as a distance.
void scaCarpetRegionBuilder::CastRayWithBounds(const qkVector<const void*>& roads, const float* roadBounds,
                                               const qkVector<scaCarpet*>& carpets, float halfSize, const P2f& origin,
                                               const P2f& direction, scaCarpetRegionItem& item, P2f& hit)
{
    item = scaCarpetRegionItem();
    item.m_Kind = E_SCA_RegionItem_Nothing;
    hit = origin;
    // Where the ray leaves the square around its origin.
    float t = FLOAT_MAX;
    // The ray leaves through the side it reaches while still within the other axis. For direction
    // (0.6, 0.8) and halfSize 8000, the x side would need y = 10667 and is refused; the y side is
    // reached at t = 10000 with x = 6000.
    if (std::fabs(direction.x) > 0.01f)
    {
        const float tx = halfSize / std::fabs(direction.x);
        if (std::fabs(direction.y * tx) <= halfSize + 0.0001f)
            t = tx;
    }
    if (std::fabs(direction.y) > 0.01f)
    {
        const float ty = halfSize / std::fabs(direction.y);
        if (std::fabs(direction.x * ty) <= halfSize + 0.0001f && ty < t)
            t = ty;
    }
    // Both components were too small to give a direction; the item stays Nothing and hit stays at
    // the origin.
    if (t == FLOAT_MAX)
        return;
    P2f end = origin + direction * t;
    hit = end;
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    // Shrinks with each crossing found, so that later bounds tests reject whatever lies farther
    // away.
    float length = t;
    for (size_t r = 0; r < roads.size(); ++r)
    {
        const void* road = roads[r];
        float own[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const float* bounds = roadBounds != nullptr ? roadBounds + 4 * r : own;
        if (roadBounds == nullptr)
            hooks.m_GetRoadSegmentBounds(road, own);
        if (!RayMeetsRect(origin, direction, length, bounds))
            continue;
        // A segment may cross several of its edges: shorten to each crossing until none is nearer.
        P2f query = end;
        for (int32_t k = 0; k < MAX_CROSSINGS; ++k)
        {
            P2f crossing;
            int32_t edge = 0;
            bool side = false;
            if (!hooks.m_CrossRoadSegment(road, origin, direction, origin, query, crossing, edge, side))
                break;
            end = crossing;
            length = (end - origin).Length();
            item.m_Kind = E_SCA_RegionItem_Road;
            item.m_Edge = edge;
            item.m_Object = road;
            item.m_Side = side;
            // Stopping slightly short keeps the same crossing from being found again: after one at
            // distance 1000 the next query ends at 999.9.
            query = origin + (crossing - origin) * 0.9999f;
        }
    }
    // The carpets start from the end point the roads left, so a carpet replaces a road just when
    // it is met before it.
    for (const scaCarpet* carpet : carpets)
    {
        if (!RayMeetsRect(origin, direction, length, carpet->GetBounds()))
            continue;
        P2f query = end;
        for (int32_t k = 0; k < MAX_CROSSINGS; ++k)
        {
            P2f crossing;
            int32_t edge = 0;
            bool side = false;
            if (!carpet->FindCrossedEdge(crossing, edge, side, origin, query))
                break;
            end = crossing;
            length = (end - origin).Length();
            item.m_Kind = E_SCA_RegionItem_Carpet;
            item.m_Edge = edge;
            item.m_Object = carpet;
            item.m_Side = side;
            query = origin + (crossing - origin) * 0.9999f;
        }
    }
    hit = end;
}

// Gives the two ends of a boundary, their order depending on the side it was crossed from. False
// for items that have no segment: Nothing, Unset, or a gap whose region does not exist.
bool scaCarpetRegionBuilder::GetItemSegment(const scaCarpetRegionItem& item, P2f out[2]) const
{
    switch (item.m_Kind)
    {
    case E_SCA_RegionItem_Road:
        // Set beforehand so that the ends are defined even if the hook writes nothing.
        out[0] = out[1] = P2f();
        scaGetCarpetHooks().m_GetRoadSegmentEdge(item.m_Object, item.m_Edge, out, item.m_Side);
        return true;
    case E_SCA_RegionItem_Carpet:
        static_cast<const scaCarpet*>(item.m_Object)->GetEdge(item.m_Edge, out[0], out[1], item.m_Side);
        return true;
    case E_SCA_RegionItem_Gap: {
        if (item.m_Edge < 0 || size_t(item.m_Edge) >= m_Regions.size())
            return false;
        // For a gap the edge is a region index. The side flag swaps the ends, because the parent
        // and the sub-region run along the same gap in opposite directions.
        const scaCarpetRegion& region = m_Regions[size_t(item.m_Edge)];
        out[0] = region.m_GapEnds[item.m_Side ? 1 : 0];
        out[1] = region.m_GapEnds[item.m_Side ? 0 : 1];
        return true;
    }
    default:
        return false;
    }
}

// Height of a boundary at a point: the road's, else the carpet's, else the terrain's. Gaps and
// roads that give no height end up at the terrain, or at 0 without one.
float scaCarpetRegionBuilder::GetBoundaryHeight(const scaCarpetRegionItem& item, const P2f& point) const
{
    float height = 0.0f;
    if (item.m_Kind == E_SCA_RegionItem_Road && scaGetCarpetHooks().m_GetRoadHeightAt(item.m_Object, point, height))
        return height;
    if (item.m_Kind == E_SCA_RegionItem_Carpet)
        return static_cast<const scaCarpet*>(item.m_Object)->GetHeight();
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetHeight(point.x, point.y) : 0.0f;
}

void scaCarpetRegionBuilder::AddItem(scaCarpetRegion& region, const scaCarpetRegionItem& item)
{
    // Just a direct repeat is dropped; the same edge crossed from the other side compares unequal
    // and is kept.
    if (!region.m_Items.empty() && region.m_Items.back() == item)
        return;
    region.m_Items.push_back(item);
}

// Refuses a point within one unit of the last or the first one, which would make an edge of almost
// no length. The result matters: BuildPolygon adds heights just for points taken, so its average
// stays right.
bool scaCarpetRegionBuilder::AddPoint(scaCarpetRegion& region, const P2f& point)
{
    if (!region.m_Polygon.empty() &&
        (Near(point, region.m_Polygon.back(), 1.0f) || Near(point, region.m_Polygon.front(), 1.0f)))
        return false;
    region.m_Polygon.push_back(point);
    return true;
}

// Tests the ends of each segment against the other one. Two segments that cross in their middles
// are not found here; Adjacent adds that case.
bool scaCarpetRegionBuilder::Touching(const scaCarpetRegionItem& a, const scaCarpetRegionItem& b) const
{
    P2f sa[2];
    P2f sb[2];
    if (!GetItemSegment(a, sa) || !GetItemSegment(b, sb))
        return false;
    return std::fmin(SqDistPointSegment(sb[0], sa), SqDistPointSegment(sb[1], sa)) < TOUCH_SQ ||
           std::fmin(SqDistPointSegment(sa[0], sb), SqDistPointSegment(sa[1], sb)) < TOUCH_SQ;
}

// Whether the outline may pass from one boundary to the next without a gap. Edges of one road with
// consecutive numbers count at once; other pairs have to touch or cross.
bool scaCarpetRegionBuilder::Adjacent(const scaCarpetRegionItem& a, const scaCarpetRegionItem& b) const
{
    if (a.m_Kind == E_SCA_RegionItem_Road && b.m_Kind == E_SCA_RegionItem_Road && a.m_Object == b.m_Object &&
        std::abs(a.m_Edge - b.m_Edge) == 1)
        return true;
    if (Touching(a, b))
        return true;
    P2f sa[2];
    P2f sb[2];
    P2f crossing;
    return GetItemSegment(a, sa) && GetItemSegment(b, sb) &&
           qmSegmentIntersection2D(crossing, sa[0], sa[1], sb[0], sb[1]);
}

// Narrows down where the previous boundary ends and the next begins, and places r.m_Corner just
// behind the gap between them as a seed for the sub-region. ends[0] lies on the next boundary,
// ends[1] on the previous. It reads the previous angle and point of the region, so Trace calls it
// before updating them.
void scaCarpetRegionBuilder::RefineCorner(scaCarpetRegion& r, const scaCarpetRegionItem& next, P2f ends[2])
{
    const scaCarpetRegionItem previous = r.m_PreviousItem;
    scaCarpetRegionItem item;
    P2f hit;
    // Bisection towards the last ray that still meets the previous boundary, then the first that meets the next.
    P2f pPoint = r.m_PreviousPoint;
    // Eight halvings narrow one sweep step to 1/256 of its width.
    float lo = r.m_PreviousAngle;
    float hi = r.m_Angle;
    for (int32_t k = 0; k < 8; ++k)
    {
        const float mid = (lo + hi) * 0.5f;
        CastRay(r.m_Seed, P2f(std::cos(mid), std::sin(mid)), item, hit);
        if (item.SameBoundary(previous))
        {
            lo = mid;
            pPoint = hit;
        }
        else
            hi = mid;
    }
    P2f nPoint = r.m_CurrentPoint;
    // The mirrored search: here the upper bound follows the hits.
    lo = r.m_PreviousAngle;
    hi = r.m_Angle;
    for (int32_t k = 0; k < 8; ++k)
    {
        const float mid = (lo + hi) * 0.5f;
        CastRay(r.m_Seed, P2f(std::cos(mid), std::sin(mid)), item, hit);
        if (item.SameBoundary(next))
        {
            hi = mid;
            nPoint = hit;
        }
        else
            lo = mid;
    }
    // Snap each boundary point to the nearer end of its edge within 150.
    P2f pEdge[2];
    P2f nEdge[2];
    if (GetItemSegment(previous, pEdge))
    {
        const P2f& end = (pEdge[0] - pPoint).Dot(pEdge[0] - pPoint) < (pEdge[1] - pPoint).Dot(pEdge[1] - pPoint)
                             ? pEdge[0]
                             : pEdge[1];
        if ((end - pPoint).Dot(end - pPoint) < SNAP_SQ)
            pPoint = end;
    }
    // Remembered because the correction below applies just when the gap starts exactly at an end
    // of the next edge.
    bool nSnapped = false;
    int32_t nEnd = 0;
    if (GetItemSegment(next, nEdge))
    {
        nEnd = (nEdge[0] - nPoint).Dot(nEdge[0] - nPoint) < (nEdge[1] - nPoint).Dot(nEdge[1] - nPoint) ? 0 : 1;
        if ((nEdge[nEnd] - nPoint).Dot(nEdge[nEnd] - nPoint) < SNAP_SQ)
        {
            nPoint = nEdge[nEnd];
            nSnapped = true;
        }
    }
    ends[0] = nPoint;
    ends[1] = pPoint;
    // The seed starts midway in the gap. The perpendicular points away from the region's seed:
    // with the seed at (0, 0), the previous point (100, -50) and the next (100, 50), n is (1, 0).
    P2f corner = (pPoint + nPoint) * 0.5f;
    const P2f diff = nPoint - pPoint;
    P2f n(diff.y, -diff.x);
    const float length = n.Length();
    n = length > 0.0f ? n * (1.0f / length) : P2f();
    if (nSnapped)
    {
        // When the next edge runs almost along the gap line and the corner lies beyond its far
        // end, the middle of that edge is taken instead.
        const P2f edge = nEdge[1 - nEnd] - nEdge[nEnd];
        const float edgeLength = edge.Length();
        if (edgeLength > 0.0f && std::fabs(edge.Dot(n) / edgeLength) < 0.1f &&
            (corner - nEdge[nEnd]).Dot(edge) > edgeLength * edgeLength)
            corner = (nEdge[0] + nEdge[1]) * 0.5f;
    }
    // One unit past the gap line, so that the seed does not sit on it.
    corner += n;
    // Keep the corner 20 units clear of the boundaries on both sides of the gap.
    float distance[2] = {FLOAT_MAX, FLOAT_MAX};
    bool behind[2] = {false, false};
    // Looks outwards first, then back, and measures to the line of the edge met. A side that meets
    // no boundary keeps FLOAT_MAX and counts as clear.
    for (int32_t k = 0; k < 2 && length > 0.0f; ++k)
    {
        CastRay(corner, k == 0 ? n : -n, item, hit);
        P2f s[2];
        if ((item.m_Kind != E_SCA_RegionItem_Road && item.m_Kind != E_SCA_RegionItem_Carpet) ||
            !GetItemSegment(item, s) || s[0] == s[1])
            continue;
        qmSegment2f segment;
        segment.x0 = s[0].x;
        segment.y0 = s[0].y;
        segment.x1 = s[1].x;
        segment.y1 = s[1].y;
        distance[k] = std::fabs(qmDistanceToLine2D(corner, segment));
        const P2f along = s[1] - s[0];
        const P2f to = corner - s[0];
        // A negative cross product means the corner is to the right of the edge's direction as
        // GetItemSegment orders it.
        behind[k] = along.x * to.y - along.y * to.x < 0.0f;
    }
    // A corner behind an edge is moved past it plus the clearance, the nearer edge first.
    // Otherwise a side that is too close is given room: with dp = 100 and dm = 5 the corner moves
    // 15 along n, leaving 85 and 20. With dp = 30 and dm = 5 there is no room for 20 on both
    // sides, so it moves 12.5 to the middle, 17.5 from each.
    const float dp = distance[0];
    const float dm = distance[1];
    if (behind[0] && (!behind[1] || dp < dm))
        corner += n * (dp + CORNER_CLEARANCE);
    else if (behind[1])
        corner -= n * (dm + CORNER_CLEARANCE);
    else if (dp >= CORNER_CLEARANCE && dm >= CORNER_CLEARANCE)
    {
    }
    else if (dp >= CORNER_CLEARANCE)
        corner += n * (dp > 2.0f * CORNER_CLEARANCE - dm ? CORNER_CLEARANCE - dm : (dp + dm) * 0.5f - dm);
    else
        corner -= n * (dm > 2.0f * CORNER_CLEARANCE - dp ? CORNER_CLEARANCE - dp : (dp + dm) * 0.5f - dp);
    r.m_Corner = corner;
}

// Sweeps one region's rays and records the boundaries in order. Neighbours that join follow each
// other directly; between others a gap item is recorded and a sub-region queued behind it, which
// is traced later by TryGrow. The region is passed by index because m_Regions grows during the
// sweep.
void scaCarpetRegionBuilder::Trace(int32_t index, bool single)
{
    bool closed = false;
    for (;;)
    {
        // Fetched anew in each round, since the push_back at the end of the round may move the
        // regions.
        scaCarpetRegion& r = m_Regions[size_t(index)];
        if (!(r.m_Angle < r.m_EndAngle))
            break;
        r.m_Angle += ANGLE_STEP;
        scaCarpetRegionItem item;
        P2f hit;
        CastRay(r.m_Seed, P2f(std::cos(r.m_Angle), std::sin(r.m_Angle)), item, hit);
        r.m_CurrentPoint = hit;
        r.m_CurrentItem = item;
        // Open directions are not recorded; whether there is a gap is decided when the next
        // boundary is met.
        if (item.m_Kind == E_SCA_RegionItem_Nothing)
            continue;
        // A sub-region arrives with this already set to the boundary beyond its gap, which is
        // where its sweep should end.
        if (!r.m_FirstItem.IsSet())
            r.m_FirstItem = item;
        if (!r.m_PreviousItem.IsSet())
        {
            AddItem(r, item);
            r.m_PreviousItem = item;
            r.m_PreviousAngle = r.m_Angle;
            r.m_PreviousPoint = hit;
            continue;
        }
        if (item.SameBoundary(r.m_PreviousItem))
        {
            // Keeps the last hit on the old boundary, so that RefineCorner starts from the
            // narrowest range of angles.
            r.m_PreviousAngle = r.m_Angle;
            r.m_PreviousPoint = hit;
            continue;
        }
        if (Adjacent(item, r.m_PreviousItem))
        {
            AddItem(r, item);
            r.m_PreviousItem = item;
            r.m_PreviousAngle = r.m_Angle;
            r.m_PreviousPoint = hit;
            // The root closes here just on meeting its first boundary again, because its second
            // boundary usually adjoins the first and would end the sweep at once. A sub-region
            // ends as soon as it reaches a neighbour of its target.
            if (item.SameBoundary(r.m_FirstItem) || (r.m_Index != 0 && Adjacent(item, r.m_FirstItem)))
            {
                closed = true;
                break;
            }
            continue;
        }
        // Only a boundary other than the first one can close the outline by touching it.
        if (!r.m_PreviousItem.SameBoundary(r.m_FirstItem) && Touching(r.m_PreviousItem, r.m_FirstItem))
        {
            closed = true;
            break;
        }
        P2f ends[2];
        RefineCorner(r, item, ends);
        // A wide gap ends a single sweep on the spot, without the closing item; TryGrow then
        // judges the polygon of what was recorded.
        if (single && (ends[0] - ends[1]).Length() > SINGLE_GAP_MAX)
            return;
        // The root is not counted: one more sub-region than the limit fails the attempt.
        if (m_Regions.size() > size_t(m_RegionLimit))
        {
            m_Overflow = true;
            return;
        }
        scaCarpetRegion sub;
        // Has to equal the position the region gets in m_Regions, as gap items refer to it by this
        // number.
        sub.m_Index = int32_t(m_Regions.size());
        sub.m_ParentIndex = r.m_Index;
        sub.m_Level = r.m_Level + 1;
        sub.m_Seed = r.m_Corner;
        // The sub-region sets out from the boundary before the gap and works round to the one
        // after it.
        sub.m_StartItem = sub.m_PreviousItem = sub.m_CurrentItem = r.m_PreviousItem;
        sub.m_FirstItem = item;
        sub.m_GapEnds[0] = ends[0];
        sub.m_GapEnds[1] = ends[1];
        const P2f toPrevious = r.m_PreviousPoint - sub.m_Seed;
        sub.m_StartAngle = NormaliseAngle(std::atan2(toPrevious.y, toPrevious.x));
        sub.m_Angle = sub.m_PreviousAngle = sub.m_StartAngle;
        // Half a turn from the previous boundary covers the far side of the gap; the extra step
        // allows for the rounding of the ray angles.
        sub.m_EndAngle = sub.m_StartAngle + ANGLE_STEP + PI;
        sub.m_PreviousPoint = r.m_PreviousPoint;
        AddItem(sub, sub.m_StartItem);
        scaCarpetRegionItem gap;
        // The outline now reads previous boundary, gap, next boundary; Merge relies on this order
        // to put the sub-region's items in the gap's place.
        gap.m_Kind = E_SCA_RegionItem_Gap;
        gap.m_Edge = sub.m_Index;
        AddItem(r, gap);
        AddItem(r, item);
        r.m_PreviousItem = item;
        r.m_PreviousAngle = r.m_Angle;
        r.m_PreviousPoint = hit;
        // Comes last in the round, because it may invalidate r.
        m_Regions.push_back(sub);
    }
    scaCarpetRegion& r = m_Regions[size_t(index)];
    // Ends the list on the boundary it has to return to; AddItem drops it if it is already the
    // last one.
    if (closed || r.m_FirstItem.IsSet())
        AddItem(r, r.m_FirstItem);
    // Marks the sweep as done: tracing this region again would cast no rays.
    r.m_Angle = r.m_EndAngle;
}

// Turns the item list into corners, one between each pair of neighbours, and computes height and
// area. Failure leaves an area of 0, which TryGrow and Merge test instead of the result. With
// final set, corners beside gaps may be placed by projection.
bool scaCarpetRegionBuilder::BuildPolygon(scaCarpetRegion& r, bool final)
{
    r.m_Polygon.clear();
    r.m_Height = 0.0f;
    r.m_Area = 0.0f;
    if (r.m_Items.empty())
        return false;
    // Works on a copy because a sub-region needs its own gap to close the polygon, while Merge
    // must find the region's list without it.
    qkVector<scaCarpetRegionItem> items = r.m_Items;
    if (r.m_Index != 0)
    {
        scaCarpetRegionItem own;
        own.m_Kind = E_SCA_RegionItem_Gap;
        own.m_Edge = r.m_Index;
        own.m_Side = true;
        items.push_back(own);
    }
    float sum = 0.0f;
    float lowestRoad = FLOAT_MAX;
    const size_t n = items.size();
    for (size_t i = 0; i < n; ++i)
    {
        const scaCarpetRegionItem& x = items[i];
        // Wraps round, so the last item also meets the first; equal ones share no corner and are
        // skipped.
        const scaCarpetRegionItem& y = items[(i + 1) % n];
        if (x == y)
            continue;
        P2f sx[2];
        P2f sy[2];
        if (!GetItemSegment(x, sx) || !GetItemSegment(y, sy))
            continue;
        const bool xGap = x.m_Kind == E_SCA_RegionItem_Gap;
        const bool yGap = y.m_Kind == E_SCA_RegionItem_Gap;
        P2f corner;
        bool found = false;
        if (final && xGap && !yGap && !Near(sx[0], sy[0], CORNER_NEAR) && !Near(sx[0], sy[1], CORNER_NEAR))
        {
            // The gap's first end lies on the boundary after it, so the corner goes to the nearest
            // point of that boundary rather than to one of its distant ends.
            corner = ProjectOnSegment(sx[0], sy);
            found = true;
        }
        else if (final && yGap && !xGap && !Near(sy[0], sx[0], CORNER_NEAR) && !Near(sy[0], sx[1], CORNER_NEAR))
        {
            // The mirrored case: the gap's second end belongs to the boundary before it.
            corner = ProjectOnSegment(sy[1], sx);
            found = true;
        }
        if (!found)
        {
            // The end of one segment is preferred if it touches the other, then the start of the
            // next; just after that a true crossing is looked for.
            if (SqDistPointSegment(sx[1], sy) < TOUCH_SQ)
                corner = sx[1];
            else if (SqDistPointSegment(sy[0], sx) < TOUCH_SQ)
                corner = sy[0];
            else if (!qmSegmentIntersection2D(corner, sx[0], sx[1], sy[0], sy[1]))
            {
                // Neighbours without a common point break the outline, so the corners found so far
                // are dropped as well.
                r.m_Polygon.clear();
                r.m_Height = 0.0f;
                return false;
            }
        }
        if (!AddPoint(r, corner))
            continue;
        // Both boundaries at a corner give a height, which is why the average below divides by
        // twice the point count.
        for (const scaCarpetRegionItem* boundary : {&x, &y})
        {
            const float height = GetBoundaryHeight(*boundary, corner);
            sum += height;
            if (boundary->m_Kind == E_SCA_RegionItem_Road)
                lowestRoad = std::fmin(lowestRoad, height);
        }
    }
    if (r.m_Polygon.empty())
        return false;
    r.m_Height = sum / (2.0f * float(r.m_Polygon.size()));
    // Carpets and terrain may pull the average down; it is held at the lowest road height found at
    // the corners.
    if (lowestRoad != FLOAT_MAX && r.m_Height < lowestRoad)
        r.m_Height = lowestRoad;
    // From square units to square metres: 2000 by 1000 units make 200.
    r.m_Area = PolygonArea(r.m_Polygon) * 0.0001f;
    return true;
}

// Takes a refused region and those found behind it out of the search. One forward pass is enough
// because a sub-region is added after its parent and so has the higher index. Children of the root
// are not closed through it.
void scaCarpetRegionBuilder::CloseWithDescendants(int32_t index)
{
    m_Regions[size_t(index)].m_Closed = true;
    for (size_t j = size_t(index) + 1; j < m_Regions.size(); ++j)
    {
        const int32_t parent = m_Regions[j].m_ParentIndex;
        if (parent != 0 && m_Regions[size_t(parent)].m_Closed)
            m_Regions[j].m_Closed = true;
    }
}

bool scaCarpetRegionBuilder::HasLongGap(const scaCarpetRegion& region) const
{
    // The region's own gap is not among its items, so it is measured separately.
    const P2f own = region.m_GapEnds[1] - region.m_GapEnds[0];
    if (own.Dot(own) > MERGE_GAP_MAX_SQ)
        return true;
    for (const scaCarpetRegionItem& item : region.m_Items)
    {
        P2f s[2];
        if (item.m_Kind == E_SCA_RegionItem_Gap && GetItemSegment(item, s) &&
            (s[1] - s[0]).Dot(s[1] - s[0]) > MERGE_GAP_MAX_SQ)
            return true;
    }
    return false;
}

// Puts the sub-region's boundaries in place of its gap, on a trial copy. m_Current changes just
// when the new polygon has an area and does not cross itself.
bool scaCarpetRegionBuilder::Merge(int32_t gapPosition, const scaCarpetRegion& sub)
{
    m_Trial = m_Current;
    qkVector<scaCarpetRegionItem>& items = m_Trial.m_Items;
    const size_t count = items.size();
    const size_t at = size_t(gapPosition);
    // Copies, since the erase and insert below move the items.
    const scaCarpetRegionItem before = items[(at + count - 1) % count];
    const scaCarpetRegionItem after = items[(at + 1) % count];
    size_t first = 0;
    size_t last = sub.m_Items.size();
    // The sub-region's list usually starts and ends with the boundaries on either side of the gap,
    // which the outline already has. A, gap, B with a sub-region of A, C, D, B becomes A, C, D, B.
    if (last > 0 && sub.m_Items.front().SameBoundary(before))
        ++first;
    // The comparison with first keeps a list of one item from being trimmed twice.
    if (last > first && sub.m_Items[last - 1].SameBoundary(after))
        --last;
    items.erase(items.begin() + ptrdiff_t(at));
    items.insert(items.begin() + ptrdiff_t(at), sub.m_Items.begin() + ptrdiff_t(first),
                 sub.m_Items.begin() + ptrdiff_t(last));
    BuildPolygon(m_Trial, false);
    if (m_Trial.m_Area > 0.0f &&
        !qmIsPolygonSelfIntersecting(m_Trial.m_Polygon.data(), int32_t(m_Trial.m_Polygon.size()), false))
    {
        m_Current = m_Trial;
        return true;
    }
    return false;
}

// Collects the surroundings, sweeps the root region from the seed and, unless single is set,
// widens it level by level through its gaps. True when the final outline holds the seed, is large
// enough and does not cross itself; the result is then in m_Current. Area limits are in square
// metres.
bool scaCarpetRegionBuilder::TryGrow(const P2f& seed, float minArea, float maxArea, bool single)
{
    // Set even if the attempt fails; the caller switches it off where that matters.
    m_Active = true;
    Reset();
    const float minX = seed.x - REACH;
    const float minY = seed.y - REACH;
    const float maxX = seed.x + REACH;
    const float maxY = seed.y + REACH;
    s_Roads.clear();
    scaGetCarpetHooks().m_GetRoadSegmentsInRect(minX, minY, maxX, maxY, s_Roads);
    // Fetched once here, because otherwise each ray would ask the hook for the bounds of each
    // segment.
    s_RoadBounds.assign(4 * s_Roads.size(), 0.0f);
    for (size_t r = 0; r < s_Roads.size(); ++r)
        scaGetCarpetHooks().m_GetRoadSegmentBounds(s_Roads[r], s_RoadBounds.data() + 4 * r);
    s_Carpets.clear();
    if (scaCarpetManager* manager = scaCarpetManager::Get())
    {
        const qkVector<scaCarpet*>& near = manager->GetCarpetsInRect(minX, minY, maxX, maxY);
        // Copied because the list returned belongs to the manager.
        s_Carpets.assign(near.begin(), near.end());
    }
    // The sweep starts on the last direction that meets nothing.
    float start = 0.0f;
    // Stops at the first hit. If a full turn meets nothing, the root ends up without items and its
    // area of 0 fails the attempt below.
    for (float angle = 0.0f; angle < TWO_PI; angle += ANGLE_STEP)
    {
        scaCarpetRegionItem item;
        P2f hit;
        CastRay(seed, P2f(std::cos(angle), std::sin(angle)), item, hit);
        if (item.m_Kind != E_SCA_RegionItem_Nothing)
            break;
        start = angle;
    }
    scaCarpetRegion root;
    root.m_Seed = seed;
    root.m_StartAngle = root.m_Angle = root.m_PreviousAngle = start;
    // One step more than a full turn, so that the boundary met first can be met again and close
    // the outline.
    root.m_EndAngle = start + TWO_PI + ANGLE_STEP;
    m_Regions.push_back(root);
    Trace(0, single);
    if (m_Overflow)
        return false;
    // The outline grows in this copy, while m_Regions keeps the swept regions that gap items refer
    // to.
    m_Current = m_Regions[0];
    BuildPolygon(m_Current, false);
    // Reads m_Current at the time of the call, so it also serves for the final outline.
    const auto inside = [&] {
        return IsPointInPointList(m_Current.m_Polygon.data(), int32_t(m_Current.m_Polygon.size()), seed, false);
    };
    if (m_Current.m_Area == 0.0f || m_Current.m_Area > maxArea || !inside())
        return false;
    // Merging a region brings its own gaps, one level deeper, into the outline; they are tried in
    // the next round.
    for (int32_t level = 1; !single && level <= MAX_LEVEL; ++level)
    {
        // After a merge the index is set to size_t(-1), which the increment wraps to 0. This ends
        // because a merge uses up its gap and a refused region is closed.
        for (size_t i = 0; i < m_Current.m_Items.size(); ++i)
        {
            // Copied, as a merge replaces the list it comes from.
            const scaCarpetRegionItem item = m_Current.m_Items[i];
            if (item.m_Kind != E_SCA_RegionItem_Gap)
                continue;
            const int32_t k = item.m_Edge;
            if (m_Regions[size_t(k)].m_Level != level || m_Regions[size_t(k)].m_Closed)
                continue;
            Trace(k, false);
            if (m_Overflow)
                return false;
            // Fetched after Trace, which may have moved the regions by adding to them.
            scaCarpetRegion& sub = m_Regions[size_t(k)];
            BuildPolygon(sub, false);
            // Merge stands last because it alone changes the outline; the cheaper refusals come
            // first.
            if (sub.m_Area == 0.0f || m_Current.m_Area + sub.m_Area > maxArea || HasLongGap(sub) ||
                !Merge(int32_t(i), sub))
            {
                // The gap item stays in the outline and forms a straight edge there.
                CloseWithDescendants(k);
                continue;
            }
            // The outline changed: this level is scanned again from its start.
            i = size_t(-1);
        }
    }
    // The final build may move corners beside the remaining gaps, so the seed, the area and
    // self-crossing are tested on the new polygon.
    BuildPolygon(m_Current, true);
    return inside() && m_Current.m_Area >= minArea &&
           !qmIsPolygonSelfIntersecting(m_Current.m_Polygon.data(), int32_t(m_Current.m_Polygon.size()), false);
}
