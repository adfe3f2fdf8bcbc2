// srdMeshSegment: the segment record, its plan geometry, outlines, costs, linked entities and height profile.
#include "srdMeshSegment.h"

#include "cLinkTable.h"
#include "entBase.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qmGeometry2D.h"
#include "qmOverlayDraw.h"
#include "simTrafficManager.h"
#include "smoMobilierSet.h"
#include "srdCrossroadsMesh.h"
#include "srdFloodStamps.h"
#include "srdRoadBridge.h"
#include "srdRoadDecalList.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;
constexpr float s_TwoPi = 6.28318530717958647692f;
// The steepest road at a trim: the placement's fixed slope limit of 30°.
const float s_MaxTrimSlope = std::tan(s_Pi / 6.0f);

constexpr uint32_t s_Red = 0xFFFF0000u;
constexpr uint32_t s_Yellow = 0xFFFFFF00u;
constexpr uint32_t s_Blue = 0xFF0000FFu;
constexpr uint32_t s_DebugChordColour = 0x96FF0000u;

// The height at x on the piece from (d0, h0) to (d1, h1); a piece without length gives its end height.
float OnPiece(float d0, float h0, float d1, float h1, float x)
{
    const float run = d1 - d0;
    // Written as a negated comparison so that a NaN run also takes this exit instead of reaching
    // the division below.
    if (!(std::fabs(run) >= 1e-6f))
        return h1;
    return h0 + (h1 - h0) * (x - d0) / run;
}

// The up-facing normal of a road piece of that run and rise along the chord direction.
P3f PieceNormal(const P2f& direction, float run, float rise)
{
    // The chord direction tilted back against the rise: a run of 100 with a rise of 10 along +x
    // gives (-10, 0, 100), which normalises to about (-0.0995, 0, 0.995). A piece with neither run
    // nor rise has no direction and counts as level.
    const P3f n(-rise * direction.x, -rise * direction.y, run);
    const float size = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return size >= 1e-6f ? P3f(n.x / size, n.y / size, n.z / size) : P3f(0.0f, 0.0f, 1.0f);
}

P2f Flat(const P3f& p)
{
    return P2f(p.x, p.y);
}

} // namespace

// The bounds start inverted, with minima at FLT_MAX and maxima at -FLT_MAX, so they describe an
// empty box until UpdateBounds finds both end points set.
srdMeshSegment::srdMeshSegment()
{
    srdFloodStamps::ShapeChanged();
    m_Bounds[0] = FLT_MAX;
    m_Bounds[1] = FLT_MAX;
    m_Bounds[2] = -FLT_MAX;
    m_Bounds[3] = -FLT_MAX;
    m_pDecals = new srdRoadDecalList(this);
}

// Owns the decal list, the entity list and the bridge. Freeing the entity list does not tell the
// entities on it; ClearEntities and ReleaseEntities are the calls that undo their links.
srdMeshSegment::~srdMeshSegment()
{
    srdFloodStamps::ShapeChanged();
    // A segment deleted by any path takes its traffic record along (the record points at it).
    if (m_pTraffic != nullptr)
        if (simTrafficManager* traffic = simTrafficManager::Get())
            traffic->RemoveSegment(this);
    delete m_pDecals;
    delete m_pEntities;
    delete m_pBridge;
}

// Stores the two pointers and recomputes the geometry; the points' own segment lists are not
// edited here.
void srdMeshSegment::SetPoints(srdRoadMeshPoint* start, srdRoadMeshPoint* end)
{
    m_pStart = start;
    m_pEnd = end;
    srdFloodStamps::ShapeChanged();
    UpdateGeometry();
}

// Index 0 replaces the start and every other value the end. The trims fall back to the full length
// through UpdateGeometry, so corners and trim heights have to be worked out again afterwards.
void srdMeshSegment::SetPoint(int32_t index, srdRoadMeshPoint* point)
{
    if (index == 0)
        m_pStart = point;
    else
        m_pEnd = point;
    srdFloodStamps::ShapeChanged();
    UpdateGeometry();
}

// Derives heading, length, travel time and bounds from the two points and discards the current
// trims. While an end is missing, the old values stay. The profile and m_Corners are not touched,
// so they still describe the former geometry when this returns.
void srdMeshSegment::UpdateGeometry()
{
    if (m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const P3f& s = m_pStart->GetPosition();
    const P3f& e = m_pEnd->GetPosition();
    const float dx = e.x - s.x;
    const float dy = e.y - s.y;
    if (dx == 0.0f && dy == 0.0f)
        m_fHeading = 0.0f; // a segment without length keeps heading 0 (atan2 of signed zeros may give π)
    else
    {
        // atan2 answers in (-π, π]; the heading is kept in [0, 2π). A segment running straight
        // down the y axis gives -π/2 and is stored as 3π/2.
        float heading = std::atan2(dy, dx);
        if (heading < 0.0f)
            heading += s_TwoPi;
        // A tiny negative angle rounds to 2π itself, which lies outside [0, 2π).
        m_fHeading = heading >= s_TwoPi ? 0.0f : heading;
    }
    m_fLength = std::sqrt(dx * dx + dy * dy);
    // An untrimmed segment reaches from point to point, and its trim heights are the points' own
    // heights. Crossroads push the trims inwards later through ExtendTrim.
    m_fTrimStart = 0.0f;
    m_fTrimEnd = m_fLength;
    m_fTrimStartHeight = s.z;
    m_fTrimEndHeight = e.z;
    const float speed = srdGetRoadHooks().m_GetRoadSpeed(m_nType, m_fTrafficLoad);
    // Goes through the stamp helper so that a flood's copy of the graph notices a changed time. A
    // road speed of zero or less gives the time 0 instead of a division by zero.
    srdFloodStamps::SetTravelTime(m_fTravelTime, speed > 0.0f ? m_fLength / speed : 0.0f);
    UpdateBounds();
}

// The plan box around both points, widened on every side by the road scale because the chord
// itself has no width.
void srdMeshSegment::UpdateBounds()
{
    if (m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const P3f& s = m_pStart->GetPosition();
    const P3f& e = m_pEnd->GetPosition();
    const float margin = srdRoadParameters::GetActive().m_RoadScale;
    m_Bounds[0] = std::min(s.x, e.x) - margin;
    m_Bounds[1] = std::min(s.y, e.y) - margin;
    m_Bounds[2] = std::max(s.x, e.x) + margin;
    m_Bounds[3] = std::max(s.y, e.y) + margin;
}

// The decals carry a dirty flag of their own, which has to be raised together with the segment's.
void srdMeshSegment::MarkDirty()
{
    m_bDirty = 1;
    if (m_pDecals != nullptr)
        m_pDecals->m_bDirty = 1;
}

// Compares with the start alone: a pointer that is neither end, null included, gives the start
// point.
srdRoadMeshPoint* srdMeshSegment::GetOtherPoint(const srdRoadMeshPoint* point) const
{
    return point == m_pStart ? m_pEnd : m_pStart;
}

// The direction in which the segment leaves the given point. At the start it is the heading; at
// the end it is turned by half a circle and wrapped, so 3π/2 becomes 5π/2 and then π/2.
float srdMeshSegment::GetDirectionAt(const srdRoadMeshPoint* point) const
{
    if (point == m_pStart)
        return m_fHeading;
    return std::fmod(m_fHeading + s_Pi, s_TwoPi);
}

float srdMeshSegment::GetTrimHeight(const srdRoadMeshPoint* point) const
{
    return point == m_pStart ? m_fTrimStartHeight : m_fTrimEndHeight;
}

// How much of the segment is cut away at that point, measured from the point inwards. With length
// 100 and an end trim at 92 the depth at the end is 8.
float srdMeshSegment::GetTrimDepth(const srdRoadMeshPoint* point) const
{
    return point == m_pStart ? m_fTrimStart : m_fLength - m_fTrimEnd;
}

// Gives one end its full reach again and leaves the other end and both trim heights alone.
// ExtendTrim can only shorten the road, so a fresh computation has to start from here or from
// UpdateGeometry.
void srdMeshSegment::ResetTrim(const srdRoadMeshPoint* point)
{
    if (point == m_pStart)
        m_fTrimStart = 0.0f;
    else
        m_fTrimEnd = m_fLength;
}

// The unit vector from start to end. It divides by the stored length, so after a point has moved
// UpdateGeometry must run first or the result is no longer of unit size. Without both points, or
// for a length below 1e-6, the stored heading supplies the direction.
P2f srdMeshSegment::GetChordDirection() const
{
    if (m_pStart != nullptr && m_pEnd != nullptr && m_fLength >= 1e-6f)
    {
        const P3f& s = m_pStart->GetPosition();
        const P3f& e = m_pEnd->GetPosition();
        return P2f((e.x - s.x) / m_fLength, (e.y - s.y) / m_fLength);
    }
    return P2f(std::cos(m_fHeading), std::sin(m_fHeading));
}

// The signed distance along the chord, measured from the start point; the sideways offset drops
// out. It is not clamped: a position behind the start gives a negative value and one past the end
// gives more than the length.
float srdMeshSegment::Project(const P2f& position) const
{
    if (m_pStart == nullptr)
        return 0.0f;
    const P3f& s = m_pStart->GetPosition();
    const P2f d = GetChordDirection();
    return (position.x - s.x) * d.x + (position.y - s.y) * d.y;
}

// Moves the trim at the given point inwards until it lies the margin beyond the position, and
// never outwards, so several corners can be applied in any order. At the start a projection of 6
// with margin 2 asks for a trim of 8; at the end a projection of 90 asks for 88. The two trims may
// cross here; UpdateCorners resolves that.
void srdMeshSegment::ExtendTrim(const srdRoadMeshPoint* point, const P2f& position, float margin)
{
    const float d = Project(position);
    if (point == m_pStart)
    {
        if (d + margin > m_fTrimStart)
            m_fTrimStart = d + margin;
    }
    else if (d - margin < m_fTrimEnd)
        m_fTrimEnd = d - margin;
}

P2f srdMeshSegment::PlanPoint(float d, float offset) const
{
    const P3f s = m_pStart != nullptr ? m_pStart->GetPosition() : P3f();
    const P2f dir = GetChordDirection();
    // The chord direction turned a quarter counter-clockwise, so positive offsets lie to the left
    // when looking from start to end. For a chord along +x the left is (0, 1).
    const P2f left(-dir.y, dir.x);
    return P2f(s.x + dir.x * d + left.x * offset, s.y + dir.y * d + left.y * offset);
}

// Settles the trims first, then places the eight corner points from them. Call it after the trims
// of both ends are final; the outlines and edges read the stored corners.
void srdMeshSegment::UpdateCorners()
{
    // Trims of a short segment that a crossroads pushed past each other meet at their mean.
    if (m_fTrimStart + 0.01f >= m_fTrimEnd)
    {
        // Trims of 60 at the start and 40 at the end both become 50, which leaves a road surface
        // without length instead of an inverted one.
        const float mean = (m_fTrimStart + m_fTrimEnd) * 0.5f;
        m_fTrimStart = mean;
        m_fTrimEnd = mean;
    }
    // The order matters: the end trim is clamped against the start trim that has just been
    // clamped, which guarantees 0 <= start <= end <= length.
    m_fTrimStart = std::clamp(m_fTrimStart, 0.0f, m_fLength);
    m_fTrimEnd = std::clamp(m_fTrimEnd, m_fTrimStart, m_fLength);
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float outer = params.m_OuterHalfWidth;
    const float inner = params.GetHalfWidth(m_nType);
    // The order runs around the segment: end left, end right, start right, start left, as seen
    // from start to end. Entries 0 to 3 lie on the outer edge, and 4 to 7 repeat the same order at
    // the road type's own half width. The index arithmetic in GetCorner and GetOutline3D depends
    // on this layout.
    m_Corners[0] = PlanPoint(m_fTrimEnd, outer);
    m_Corners[1] = PlanPoint(m_fTrimEnd, -outer);
    m_Corners[2] = PlanPoint(m_fTrimStart, -outer);
    m_Corners[3] = PlanPoint(m_fTrimStart, outer);
    m_Corners[4] = PlanPoint(m_fTrimEnd, inner);
    m_Corners[5] = PlanPoint(m_fTrimEnd, -inner);
    m_Corners[6] = PlanPoint(m_fTrimStart, -inner);
    m_Corners[7] = PlanPoint(m_fTrimStart, inner);
}

P2f srdMeshSegment::GetCorner(const srdRoadMeshPoint* point, int32_t side, int32_t kind) const
{
    // Side 0 is the left when looking out of the segment towards the point, at either end: that is
    // corner 0 at the end and corner 2 at the start. A nonzero kind moves on by 4 to the inner
    // corners.
    const int32_t index = PositiveModulo(side + (point == m_pStart ? 2 : 0), 4) + (kind != 0 ? 4 : 0);
    return m_Corners[index];
}

P2f srdMeshSegment::GetMedianPoint(const srdRoadMeshPoint* point, int32_t side) const
{
    const float half = srdRoadParameters::GetActive().m_MedianHalfWidth;
    const bool atStart = point == m_pStart;
    const float trim = atStart ? m_fTrimStart : m_fTrimEnd;
    // Follows the side numbering of GetCorner: seen from start to end, side 0 is the left at the
    // end but the right at the start, since the view towards the start point is reversed.
    const bool left = atStart ? side == 1 : side == 0;
    return PlanPoint(trim, left ? half : -half);
}

// Corner records exist where at least two segments meet, and they are out of date while the point
// waits for its rebuild. In both other cases the callers fall back on the segment's own corners.
bool srdMeshSegment::UsesCrossroads(const srdRoadMeshPoint* point) const
{
    return point != nullptr && point->GetSegmentCount() >= 2 && !point->NeedsRebuild();
}

// Outer corner k, with k wrapped into 0 to 3, taken from the crossroads where it has a valid
// record so that neighbouring segments share one corner. Corners 0 and 2 come from the record in
// which this segment is O, corners 1 and 3 from the one in which it is X.
P2f srdMeshSegment::GetJointCorner(int32_t k) const
{
    const int32_t index = PositiveModulo(k, 4);
    const srdRoadMeshPoint* point = index < 2 ? m_pEnd : m_pStart;
    P2f corner;
    if (UsesCrossroads(point) && point->GetCrossroads().GetCornerRecord(this, index % 2 == 0, corner))
        return corner;
    return m_Corners[index];
}

// Edge k runs from corner k to corner k + 1: 0 crosses the end, 1 follows the right side back, 2
// crosses the start and 3 follows the left side forward. A bridge answers for its segment itself.
void srdMeshSegment::GetEdge(int32_t k, P2f out[2], bool reversed) const
{
    if (m_pBridge != nullptr)
    {
        m_pBridge->GetEdge(k, out, reversed);
        return;
    }
    const P2f a = GetJointCorner(k);
    const P2f b = GetJointCorner(k + 1);
    out[0] = reversed ? b : a;
    out[1] = reversed ? a : b;
}

// The neighbour of edge k, directed so that it ends on the corner the two share. For k = 1,
// forward gives corner 3 to corner 2, which is edge 2 reversed, and backward gives corner 0 to
// corner 1, which is edge 0.
void srdMeshSegment::GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const
{
    if (m_pBridge != nullptr)
    {
        m_pBridge->GetAdjacentEdge(k, out, forward);
        return;
    }
    if (forward)
    {
        out[0] = GetJointCorner(k + 2);
        out[1] = GetJointCorner(k + 1);
    }
    else
    {
        out[0] = GetJointCorner(PositiveModulo(k, 4) == 0 ? 3 : k - 1);
        out[1] = GetJointCorner(k);
    }
}

// Four outer corners in the order of m_Corners. Of the four record points at an end just the first
// and the last, the outer corners, are used; the two between them are kerb points and the heights
// are not needed in plan.
void srdMeshSegment::GetSurfaceOutline(P2f out[4], int32_t& count) const
{
    P2f points[4];
    float heights[2];
    if (UsesCrossroads(m_pEnd) && m_pEnd->GetCrossroads().GetCornerPointsAndHeight(this, points, heights))
    {
        out[0] = points[0];
        out[1] = points[3];
    }
    else
    {
        out[0] = m_Corners[0];
        out[1] = m_Corners[1];
    }
    if (UsesCrossroads(m_pStart) && m_pStart->GetCrossroads().GetCornerPointsAndHeight(this, points, heights))
    {
        out[2] = points[0];
        out[3] = points[3];
    }
    else
    {
        out[2] = m_Corners[2];
        out[3] = m_Corners[3];
    }
    count = 4;
}

void srdMeshSegment::GetOutline3D(P3f out[10], int32_t& count) const
{
    // Each end in turn: the end from left to right (corners 0, 4, middle, 5, 1), then the start from right to
    // left (corners 2, 6, middle, 7, 3).
    const srdRoadMeshPoint* ends[2] = {m_pEnd, m_pStart};
    // Maps the four non-middle places of an end to m_Corners, going outer, inner, inner, outer.
    // The start is listed from right to left so that both halves join into one closed walk around
    // the segment.
    static const int32_t s_Order[2][4] = {{0, 4, 5, 1}, {2, 6, 7, 3}};
    for (int32_t e = 0; e < 2; ++e)
    {
        const srdRoadMeshPoint* point = ends[e];
        P3f* five = out + 5 * e;
        const float z = point != nullptr ? point->GetPosition().z : 0.0f;
        P2f points[4];
        float heights[2];
        // The segment count is tested here without the rebuild flag; records that do not match the
        // point's segments make the call return false, and the stored corners at the point's own
        // height are used instead.
        if (point != nullptr && point->GetSegmentCount() >= 2 &&
            point->GetCrossroads().GetCornerPointsAndHeight(this, points, heights))
        {
            // Heights belong to sides, not to points: the outer and the kerb point of one side
            // share the mean trim height of that corner's two segments.
            five[0] = P3f(points[0].x, points[0].y, heights[0]);
            five[1] = P3f(points[1].x, points[1].y, heights[0]);
            five[3] = P3f(points[2].x, points[2].y, heights[1]);
            five[4] = P3f(points[3].x, points[3].y, heights[1]);
        }
        else
        {
            const int32_t* order = s_Order[e];
            five[0] = P3f(m_Corners[order[0]].x, m_Corners[order[0]].y, z);
            five[1] = P3f(m_Corners[order[1]].x, m_Corners[order[1]].y, z);
            five[3] = P3f(m_Corners[order[2]].x, m_Corners[order[2]].y, z);
            five[4] = P3f(m_Corners[order[3]].x, m_Corners[order[3]].y, z);
        }
        // With three or more segments the outlines of the arms meet in the point itself. At a
        // joint of two, or at a free end, the middle lies halfway between the two inner points.
        if (point != nullptr && point->GetSegmentCount() >= 3)
            five[2] = point->GetPosition();
        else
            five[2] =
                P3f((five[1].x + five[3].x) * 0.5f, (five[1].y + five[3].y) * 0.5f, (five[1].z + five[3].z) * 0.5f);
    }
    count = 10;
}

// The plan form of GetOutline3D. The count goes both ways: the caller sets it to the capacity of
// the array before the call and reads back the number of points written. More than 10 is treated
// as 10, and a negative capacity writes nothing.
void srdMeshSegment::GetOutlinePolygon(P2f out[10], int32_t& count) const
{
    P3f outline[10];
    int32_t n = 0;
    GetOutline3D(outline, n);
    const int32_t capacity = std::clamp(count, 0, 10);
    int32_t kept = 0;
    for (int32_t i = 0; i < n && kept < capacity; ++i)
    {
        const P2f p = Flat(outline[i]);
        // Drops a point that lies within 0.01 of the last kept one on both axes, as happens when
        // trims have collapsed or inner and outer corners coincide. The comparison is with the
        // kept point, so a chain of tiny steps cannot creep along unnoticed.
        if (kept > 0 && std::fabs(p.x - out[kept - 1].x) < 0.01f && std::fabs(p.y - out[kept - 1].y) < 0.01f)
            continue;
        out[kept++] = p;
    }
    count = kept;
}

// Tests the line from a to b against the segment's edges. On a hit, edge and side are filled in;
// without one they keep the caller's values. When several edges are crossed, the one with the
// highest number is reported, not the nearest.
bool srdMeshSegment::IntersectEdges(const P2f& origin, int32_t& edge, bool& side, const P2f& a, const P2f& b,
                                    const P2f& direction, bool bridge) const
{
    if (m_pBridge != nullptr && bridge)
    {
        P2f crossing;
        return m_pBridge->IntersectLine(a, edge, side, b, crossing, direction);
    }
    bool hit = false;
    for (int32_t k = 0; k < 4; ++k)
    {
        // The edges across the ends count only at a free end. Where another segment joins, that
        // edge lies inside the road surface and is no border.
        if (k == 0 && (m_pEnd == nullptr || m_pEnd->GetSegmentCount() != 1))
            continue;
        if (k == 2 && (m_pStart == nullptr || m_pStart->GetSegmentCount() != 1))
            continue;
        P2f ends[2];
        GetEdge(k, ends, false);
        P2f crossing;
        if (!qmSegmentIntersection2D(crossing, a, b, ends[0], ends[1]))
            continue;
        hit = true;
        edge = k;
        // True when the edge's second end lies behind the origin, or level with it, as measured
        // along the direction.
        side = direction.Dot(ends[1] - origin) <= 0.0f;
    }
    return hit;
}

// The kind of the span nearest the point. A segment without spans passes the question to its far
// point, which goes on to a neighbour with the depth reduced by one.
int32_t srdMeshSegment::GetSpanKindAt(const srdRoadMeshPoint* point, int32_t side, int32_t depth) const
{
    if (!m_Spans.empty())
        return point == m_pStart ? m_Spans.front().kind : m_Spans.back().kind;
    const srdRoadMeshPoint* other = GetOtherPoint(point);
    if (other == nullptr)
        return 0;
    return other->WalkNeighbour(this, side != 0, depth - 1);
}

float srdMeshSegment::GetUpkeepCost() const
{
    if (m_pBridge != nullptr)
        return m_pBridge->GetUpkeepCost(m_fLength);
    return srdRoadParameters::GetActive().GetUpkeepCost(m_nType, m_fLength);
}

float srdMeshSegment::GetDestructionCost() const
{
    if (m_pBridge != nullptr)
        return m_pBridge->GetDestructionCost(m_fLength);
    return srdRoadParameters::GetActive().GetDestructionCost(m_nType, m_fLength);
}

float srdMeshSegment::GetPosingCost(int32_t type) const
{
    return srdRoadParameters::GetActive().GetPosingCost(type, m_fLength);
}

float srdMeshSegment::GetConversionPrice(int32_t type) const
{
    // Rounds to a whole amount by adding a half and cutting off the fraction: 1234.6 becomes 1235
    // and 1234.4 becomes 1234. That is rounding to nearest for prices that are not negative.
    return float(int32_t(GetPosingCost(type) + 0.5f));
}

// The list is created with the first entity, and an entity already on it is not added twice. The
// furniture is told in either case.
void srdMeshSegment::LinkEntity(entBase* entity)
{
    if (m_pEntities == nullptr)
        m_pEntities = new qkVector<entBase*>();
    if (std::find(m_pEntities->begin(), m_pEntities->end(), entity) == m_pEntities->end())
        m_pEntities->push_back(entity);
    if (m_pFurniture != nullptr)
        m_pFurniture->MarkChanged();
}

// An entity that is not on the list is ignored. The list stays allocated when its last entry goes;
// the furniture is told even if nothing was removed.
void srdMeshSegment::UnlinkEntity(entBase* entity)
{
    if (m_pEntities != nullptr)
    {
        auto found = std::find(m_pEntities->begin(), m_pEntities->end(), entity);
        if (found != m_pEntities->end())
            m_pEntities->erase(found);
    }
    if (m_pFurniture != nullptr)
        m_pFurniture->MarkChanged();
}

void srdMeshSegment::ClearEntities()
{
    // Detached first, so that an entity that unlinks itself while it is told finds no list to edit.
    qkVector<entBase*>* entities = m_pEntities;
    m_pEntities = nullptr;
    if (entities == nullptr)
        return;
    for (entBase* entity : *entities)
    {
        if (entity != nullptr)
            entity->DetachRoad(this);
    }
    delete entities;
}

// Frees the list like ClearEntities, but without calling DetachRoad. An entity that has since been
// linked to another segment keeps its link, because only links that still name this segment are
// cleared.
void srdMeshSegment::ReleaseEntities()
{
    qkVector<entBase*>* entities = m_pEntities;
    m_pEntities = nullptr;
    if (entities == nullptr)
        return;
    for (entBase* entity : *entities)
        if (entity != nullptr && entity->GetRoadSegment() == this)
        {
            // The link is copied, changed and handed back through SetRoadLink, so the entity sees
            // the change through its own setter.
            entRoadLink link = entity->GetRoadLink();
            link.SetSegment(nullptr);
            entity->SetRoadLink(link);
        }
    delete entities;
}

void srdMeshSegment::CompactEntities()
{
    if (m_pEntities != nullptr)
        m_pEntities->erase(std::remove(m_pEntities->begin(), m_pEntities->end(), nullptr), m_pEntities->end());
}

// Keeps the cell indices unique, so a cell that is reported repeatedly appears once.
void srdMeshSegment::AddDrawCell(int32_t index)
{
    if (std::find(m_DrawCells.begin(), m_DrawCells.end(), index) == m_DrawCells.end())
        m_DrawCells.push_back(index);
}

// Turns the identifiers of a loaded segment into pointers. It has to run exactly once after
// loading: a second run would read real addresses as identifiers.
void srdMeshSegment::Link(uint32_t dataVersion)
{
    const cLinkTable* links = cLinkTable::Get();
    auto relink = [links](auto*& member, cLinkKind kind) {
        using Pointee = std::remove_reference_t<decltype(*member)>;
        // Until this point the pointer member holds a 32-bit identifier, not an address, and must
        // not be followed. Without a link table the member becomes null.
        const uint32_t identifier = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(member));
        member = links != nullptr ? static_cast<Pointee*>(links->Find(identifier, kind)) : nullptr;
    };
    relink(m_pStart, cLinkKind::RoadPoint);
    relink(m_pEnd, cLinkKind::RoadPoint);
    if (m_pDecals != nullptr)
        relink(m_pDecals->m_pOwner, cLinkKind::RoadSegment);
    CompactEntities();
    // These steps for older data come after the relinking because UpdateTrimHeights reads the
    // heights of both end points through the new pointers.
    if (dataVersion < 29)
        MarkDirty();
    if (dataVersion < 37)
        UpdateTrimHeights();
}

// Height profile.

float srdMeshSegment::StartZ() const
{
    return m_pStart != nullptr ? m_pStart->GetPosition().z : 0.0f;
}

float srdMeshSegment::EndZ() const
{
    return m_pEnd != nullptr ? m_pEnd->GetPosition().z : 0.0f;
}

// Rebuilds the profile from the terrain, with evenly spaced points strictly between the two ends.
// Earlier content is dropped even when no new points follow, as with a missing end or a segment
// shorter than two steps.
void srdMeshSegment::SampleProfile()
{
    m_Profile.clear();
    if (m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float quotient = m_fLength / params.m_SubdivisionStep;
    // Roads are shorter than the map; the bound only keeps a damaged length from filling the memory.
    if (!(quotient >= 2.0f) || quotient > 1.0e6f)
        return;
    // The fraction is cut off, so the spacing is never finer than the step. A length of 1050 with
    // a step of 100 gives 10 pieces of 105 and therefore 9 points, from 105 to 945.
    const int32_t n = static_cast<int32_t>(quotient);
    const P3f& s = m_pStart->GetPosition();
    const P2f d = GetChordDirection();
    const srdRoadGround* ground = srdRoadGround::Get();
    m_Profile.reserve(static_cast<size_t>(n - 1));
    for (int32_t i = 1; i < n; ++i)
    {
        const float distance = static_cast<float>(i) * m_fLength / static_cast<float>(n);
        const float terrain = ground != nullptr ? ground->GetHeight(s.x + d.x * distance, s.y + d.y * distance) : 0.0f;
        m_Profile.push_back(srdProfilePoint{terrain + params.m_PointLift, distance});
    }
    // The end heights are passed separately because the profile holds no entries for the end
    // points themselves.
    srdThinProfile(m_Profile, s.z, EndZ(), m_fLength);
}

// Tells whether a profile point takes part in the road surface. Points closer than one step to a
// trim are passed over so that no tiny pieces arise there: with trims at 20 and 500 and a step of
// 100, distances from 119.99 to 400.01 are kept. A bridge keeps all its points.
bool srdMeshSegment::IsKept(const srdProfilePoint& point) const
{
    if (m_pBridge != nullptr)
        return true;
    const float step = srdRoadParameters::GetActive().m_SubdivisionStep;
    return point.distance >= m_fTrimStart + step - 0.01f && point.distance <= m_fTrimEnd - step + 0.01f;
}

// Finds the first and last kept indices; both are -1 and the result is false when no point is
// kept. As the distances rise along the profile, everything between the two is kept as well.
bool srdMeshSegment::GetKeptRange(int32_t& first, int32_t& last) const
{
    first = -1;
    last = -1;
    for (int32_t i = 0; i < static_cast<int32_t>(m_Profile.size()); ++i)
    {
        if (!IsKept(m_Profile[i]))
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    return first >= 0;
}

namespace {

float PointZ(const srdRoadMeshPoint* point)
{
    return point != nullptr ? point->GetPosition().z : 0.0f;
}

// The height query in both forms. Outside the trims the road is level at the point's height, or,
// with extrapolation, slopes from the point to the trim height; the normal stays vertical there in
// both cases. Between the trims the height is interpolated on the polyline, whose profile
// distances must be in rising order for the binary searches.
template <bool WithNormal>
float HeightAlong(const srdMeshSegment& segment, float distance, bool extrapolate, P3f* normal)
{
    if constexpr (WithNormal)
        *normal = P3f(0.0f, 0.0f, 1.0f);
    if (distance <= segment.m_fTrimStart)
    {
        const float startZ = PointZ(segment.m_pStart);
        // A distance above 0 that is not beyond the trim means the trim is above 0 too, so the
        // division is sound. With the point at 10, the trim height 14 and the trim at 8, a
        // distance of 2 gives 11.
        if (distance > 0.0f && extrapolate)
            return startZ + (segment.m_fTrimStartHeight - startZ) * distance / segment.m_fTrimStart;
        return startZ;
    }
    if (distance >= segment.m_fTrimEnd)
    {
        const float endZ = PointZ(segment.m_pEnd);
        // The mirror of the start: both differences are negative and their quotient runs from 1 at
        // the trim to 0 at the end point. For length 100 and trim 90, a distance of 95 gives 0.5.
        if (distance < segment.m_fLength && extrapolate)
            return endZ + (distance - segment.m_fLength) / (segment.m_fTrimEnd - segment.m_fLength) *
                              (segment.m_fTrimEndHeight - endZ);
        return endZ;
    }
    // The polyline through the start trim, the kept points and the end trim; a distance on a vertex belongs
    // to the piece that ends there. The distances increase along the profile, so the walk skips the points
    // within a step of the start trim, finds the first point at or beyond the distance and steps back over
    // those within a step of the end trim; the bounds are taken once, since this query runs every frame for
    // everything that stands on the roads.
    float d0 = segment.m_fTrimStart;
    float h0 = segment.m_fTrimStartHeight;
    float d1 = segment.m_fTrimEnd;
    float h1 = segment.m_fTrimEndHeight;
    const srdProfilePoint* const first = segment.m_Profile.data();
    const srdProfilePoint* const last = first + segment.m_Profile.size();
    if (first != last)
    {
        const bool keepAll = segment.m_pBridge != nullptr;
        const float step = srdRoadParameters::GetActive().m_SubdivisionStep;
        const float lowest = keepAll ? -FLT_MAX : segment.m_fTrimStart + step - 0.01f;
        const float limit = keepAll ? FLT_MAX : segment.m_fTrimEnd - step + 0.01f;
        // Both walks forward are binary searches: a long segment with a fine subdivision has tens of thousands of
        // points, and its mesh asks for the height at each of them.
        const auto before = [](const srdProfilePoint& point, float value) { return point.distance < value; };
        const srdProfilePoint* const firstKept = std::lower_bound(first, last, lowest, before);
        const srdProfilePoint* point = std::lower_bound(firstKept, last, distance, before);
        // The walk passes over the few points within a step of the end trim; they are stepped back here.
        const srdProfilePoint* const closing = point;
        // With a step of 10 and an end trim at 100 the limit is 90.01. A query at 97 first passes
        // a point at 95; stepping back over it leaves the point at 90 as the start of the closing
        // piece.
        while (point != firstKept && point[-1].distance > limit)
            --point;
        if (point != firstKept)
        {
            d0 = point[-1].distance;
            h0 = point[-1].height;
        }
        // If points were stepped over, or the next one lies beyond the limit, the piece ends at
        // the end trim and d1 and h1 keep their initial values.
        if (point == closing && point != last && point->distance <= limit)
        {
            d1 = point->distance;
            h1 = point->height;
        }
    }
    const float height = OnPiece(d0, h0, d1, h1, distance);
    if constexpr (WithNormal)
        *normal = PieceNormal(segment.GetChordDirection(), d1 - d0, h1 - h0);
    // A negative interpolated height is replaced by the height of the start point; the normal is
    // not affected by this.
    return height < 0.0f ? PointZ(segment.m_pStart) : height;
}

} // namespace

float srdMeshSegment::GetHeightAt(float distance, bool extrapolate, P3f* normal) const
{
    // Two forms of one walk, so that the common query without a normal pays for no normal.
    if (normal != nullptr)
        return HeightAlong<true>(*this, distance, extrapolate, normal);
    return HeightAlong<false>(*this, distance, extrapolate, nullptr);
}

// Despite the name the result is a height: the position is projected onto the chord, so all
// positions across the road at one distance get the same value.
float srdMeshSegment::GetPointAtProjection(const P2f& position, bool extrapolate, P3f* normal) const
{
    return GetHeightAt(Project(position), extrapolate, normal);
}

// Like GetHeightAt, but with a level landing at the lower end of every sloping piece. The trims
// count with the heights of the end points, not with the trim heights, and distances at or beyond
// a trim return the point's height directly.
float srdMeshSegment::GetFlatHeight(float distance, float landing) const
{
    const float startZ = StartZ();
    const float endZ = EndZ();
    if (distance <= m_fTrimStart)
        return startZ;
    if (distance >= m_fTrimEnd)
        return endZ;
    float d0 = m_fTrimStart;
    float h0 = startZ;
    // On a piece from 100 at height 5 to 200 at height 15 with a landing of 20, a distance of 110
    // gives 5, while 150 matches nothing and falls through to the sloped height. A falling piece
    // has its landing before its far end, and a level piece needs none.
    auto onPiece = [&](float d1, float h1, float& result) {
        bool matched = false;
        if (h1 > h0 && distance >= d0 && distance <= d0 + landing)
        {
            result = h0;
            matched = true;
        }
        else if (h1 < h0 && distance >= d1 - landing && distance <= d1)
        {
            result = h1;
            matched = true;
        }
        // Each call makes its end the start of the next piece, so the pieces must be offered in
        // order and without gaps.
        d0 = d1;
        h0 = h1;
        return matched;
    };
    float result = 0.0f;
    for (const srdProfilePoint& point : m_Profile)
    {
        // The test for kept points comes first on purpose: a point that is passed over must not
        // move the start of the current piece.
        if (IsKept(point) && onPiece(point.distance, point.height, result))
            return result;
    }
    if (onPiece(m_fTrimEnd, endZ, result))
        return result;
    return GetHeightAt(distance, true);
}

// Keeps the crossroads level where possible: each trim takes its point's height unless the
// adjoining piece would then be steeper than the limit. In that case the trim moves onto the
// straight line to the next kept point, which spreads the climb over the whole stretch. Trims and
// profile must be final before the call; a bridge keeps the plain point heights.
void srdMeshSegment::UpdateTrimHeights()
{
    const float startZ = StartZ();
    const float endZ = EndZ();
    m_fTrimStartHeight = startZ;
    m_fTrimEndHeight = endZ;
    if (m_pBridge != nullptr)
        return;
    // Both trims lie on the same spot, so they share one height; this also keeps the slope
    // divisions below away from zero.
    if (m_fTrimEnd - m_fTrimStart < 0.01f)
    {
        const float mean = (startZ + endZ) * 0.5f;
        m_fTrimStartHeight = mean;
        m_fTrimEndHeight = mean;
        return;
    }
    int32_t first = 0;
    int32_t last = 0;
    if (GetKeptRange(first, last))
    {
        const srdProfilePoint& k0 = m_Profile[first];
        const srdProfilePoint& k1 = m_Profile[last];
        // With the point at height 0, the trim at 10 and the first kept point at 30 with height
        // 15, the slope is 15 / 20 = 0.75, above the limit of about 0.577. The trim height becomes
        // 15 * 10 / 30 = 5 and the slope drops to 0.5. A kept point lies about a step beyond the
        // trim, so the divisor is not zero.
        if (std::fabs(k0.height - startZ) / (k0.distance - m_fTrimStart) > s_MaxTrimSlope)
            m_fTrimStartHeight = startZ + (k0.height - startZ) * m_fTrimStart / k0.distance;
        if (std::fabs(k1.height - endZ) / (m_fTrimEnd - k1.distance) > s_MaxTrimSlope)
            m_fTrimEndHeight = endZ + (m_fLength - m_fTrimEnd) / (m_fLength - k1.distance) * (k1.height - endZ);
        return;
    }
    // Without kept points a single piece joins the trims. For length 100, trims at 20 and 80 and a
    // rise of 40, the slope 40 / 60 exceeds the limit, so the trims move onto the chord at 8 and
    // 32 above the start.
    if (std::fabs(endZ - startZ) / (m_fTrimEnd - m_fTrimStart) > s_MaxTrimSlope)
    {
        m_fTrimStartHeight = startZ + m_fTrimStart * (endZ - startZ) / m_fLength;
        m_fTrimEndHeight = startZ + m_fTrimEnd * (endZ - startZ) / m_fLength;
    }
}

// Appends the distances at which the road surface changes slope between two limits, with the
// limits themselves as first and last entries. The output is not cleared. It is in rising order as
// long as the range starts no later than the end trim and ends no earlier than the start trim.
void srdMeshSegment::ListBreaks(float from, float to, qkVector<float>& out) const
{
    const float step = srdRoadParameters::GetActive().m_SubdivisionStep;
    out.push_back(from);
    if (from < m_fTrimStart)
        out.push_back(m_fTrimStart);
    for (const srdProfilePoint& point : m_Profile)
    {
        const float d = point.distance;
        if (d > m_fTrimStart + step - 0.01f && d < m_fTrimEnd - step + 0.01f && d > from && d < to)
            out.push_back(d);
    }
    if (m_fTrimEnd < to)
        out.push_back(m_fTrimEnd);
    out.push_back(to);
}

// Reads the profile as seen from the given point, so callers need not know which way the segment
// runs. From the end, the index counts backwards and the distance is measured from there: with
// length 100 and points at 30 and 60, index 0 is the point at 60 with distance 40. An index out of
// range leaves the output unchanged.
bool srdMeshSegment::GetProfilePoint(srdProfilePoint& out, int32_t index, const srdRoadMeshPoint* from) const
{
    const int32_t count = GetProfileCount();
    if (index < 0 || index >= count)
        return false;
    if (from == m_pStart)
    {
        out = m_Profile[index];
        return true;
    }
    const srdProfilePoint& point = m_Profile[count - 1 - index];
    out.height = point.height;
    out.distance = m_fLength - point.distance;
    return true;
}

// Shortens the profile for a segment that keeps one point and gets a new one in place of the
// other. Call it before SetPoint, because the distances are still measured from the old start. A
// profile point exactly at the cut is dropped, since the new end point takes its place.
void srdMeshSegment::CutProfile(const srdRoadMeshPoint* kept, const srdRoadMeshPoint* newPoint)
{
    if (newPoint == nullptr || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    if (kept == m_pStart)
    {
        const float newLength = Distance2D(Flat(m_pStart->GetPosition()), Flat(newPoint->GetPosition()));
        auto cut = std::find_if(m_Profile.begin(), m_Profile.end(),
                                [newLength](const srdProfilePoint& p) { return p.distance >= newLength; });
        m_Profile.erase(cut, m_Profile.end());
        return;
    }
    const float shift = Distance2D(Flat(m_pStart->GetPosition()), Flat(newPoint->GetPosition()));
    // The origin moves to the new start: with a cut at 40, a point at 60 becomes 20, while one at
    // 30 becomes -10 and is erased below.
    for (srdProfilePoint& point : m_Profile)
        point.distance -= shift;
    auto firstPositive =
        std::find_if(m_Profile.begin(), m_Profile.end(), [](const srdProfilePoint& p) { return p.distance > 0.0f; });
    m_Profile.erase(m_Profile.begin(), firstPositive);
}

// Appends the part of another segment's profile that this one covers when both begin at the common
// point and run the same way. The lengths of both must be up to date, and points already in the
// profile stay in front of the copied ones.
void srdMeshSegment::CopyProfileFrom(const srdRoadMeshPoint* common, const srdMeshSegment& other)
{
    srdProfilePoint point;
    const int32_t count = other.GetProfileCount();
    if (common == m_pStart)
    {
        for (int32_t i = 0; i < count && other.GetProfilePoint(point, i, common); ++i)
        {
            if (!(point.distance < m_fLength))
                break;
            m_Profile.push_back(point);
        }
        return;
    }
    const srdRoadMeshPoint* far = other.GetOtherPoint(common);
    // Here the common point is this segment's end, so the surplus length lies before its start.
    // With lengths 100 and 60 the shift is 40, and a point at 70 from the far end becomes 30.
    const float shift = other.GetLength() - m_fLength;
    for (int32_t i = 0; i < count && other.GetProfilePoint(point, i, far); ++i)
    {
        point.distance -= shift;
        if (point.distance > 0.0f)
            m_Profile.push_back(point);
    }
}

// Joins the profile of a segment that continues this one beyond the common point. It relies on the
// length from before the merge, so it has to run before the end point is replaced and
// UpdateGeometry stores the longer one.
void srdMeshSegment::AbsorbProfile(const srdRoadMeshPoint* common, const srdMeshSegment& other)
{
    srdProfilePoint point;
    const int32_t count = other.GetProfileCount();
    if (common == m_pEnd)
    {
        for (int32_t i = 0; i < count && other.GetProfilePoint(point, i, common); ++i)
        {
            // With an own length of 50, a point 20 past the common point lands at 70.
            point.distance += m_fLength;
            m_Profile.push_back(point);
        }
        return;
    }
    // The other segment lies before this one: the own points move up by its length first, and its
    // points, read from its far end, then go in front so that the distances keep rising.
    for (srdProfilePoint& own : m_Profile)
        own.distance += other.GetLength();
    qkVector<srdProfilePoint> front;
    const srdRoadMeshPoint* far = other.GetOtherPoint(common);
    for (int32_t i = 0; i < count && other.GetProfilePoint(point, i, far); ++i)
        front.push_back(point);
    m_Profile.insert(m_Profile.begin(), front.begin(), front.end());
}

// Lists the profile between the projections of a and b as distances from a, whichever way the pair
// runs, and sets the heights of a and b from the road. With trims at 10 and 90, a point at 50 and
// the full length of 100, both directions yield distances 10, 50 and 90, but with the heights in
// opposite order.
void srdMeshSegment::GetProfileOverlap(qkVector<srdProfilePoint>& out, P3f& a, P3f& b) const
{
    out.clear();
    const float pa = Project(Flat(a));
    const float pb = Project(Flat(b));
    // Trims that have met contribute no points of their own; otherwise they enter with the height
    // of their end point.
    const bool trimmed = m_fTrimEnd - m_fTrimStart > 0.01f;
    if (pb > pa)
    {
        if (trimmed && pa < m_fTrimStart)
            out.push_back(srdProfilePoint{StartZ(), m_fTrimStart - pa});
        for (const srdProfilePoint& point : m_Profile)
        {
            if (point.distance > m_fTrimStart && point.distance < m_fTrimEnd && point.distance > pa &&
                point.distance < pb)
                out.push_back(srdProfilePoint{point.height, point.distance - pa});
        }
        if (trimmed && pb > m_fTrimEnd)
            out.push_back(srdProfilePoint{EndZ(), m_fTrimEnd - pa});
    }
    else
    {
        if (trimmed && pa > m_fTrimEnd)
            out.push_back(srdProfilePoint{EndZ(), pa - m_fTrimEnd});
        for (auto it = m_Profile.rbegin(); it != m_Profile.rend(); ++it)
        {
            if (it->distance > m_fTrimStart && it->distance < m_fTrimEnd && it->distance < pa && it->distance > pb)
                out.push_back(srdProfilePoint{it->height, pa - it->distance});
        }
        if (trimmed && pb < m_fTrimStart)
            out.push_back(srdProfilePoint{StartZ(), pa - m_fTrimStart});
    }
    a.z = GetHeightAt(pa, true);
    b.z = GetHeightAt(pb, true);
}

// Replaces the profile by the two ends of the bridge and the old bridge by a new one. The height
// query needs rising distances, so the piece has to run in the segment's direction. The first
// profile point is also the origin of the pier distances in DebugDrawBridge.
void srdMeshSegment::BuildBridge(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                                 const qkVector<P2f>& piers)
{
    m_Profile.clear();
    m_Profile.push_back(srdProfilePoint{piece.m_Start.z, Project(Flat(piece.m_Start))});
    m_Profile.push_back(srdProfilePoint{piece.m_End.z, Project(Flat(piece.m_End))});
    delete m_pBridge;
    m_pBridge = new srdRoadBridge(this);
    m_pBridge->Create(prototype, piece, parts, piers);
}

// Debug displays.

void srdMeshSegment::DebugDrawChord() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const P3f& s = m_pStart->GetPosition();
    const P3f& e = m_pEnd->GetPosition();
    engine->GetShape3D().DrawLine(P3f(s.x, s.y, s.z + 10.0f), P3f(e.x, e.y, e.z + 10.0f), s_Red, s_Red);
    char text[64];
    std::snprintf(text, sizeof(text), "%f", static_cast<double>(m_fLength));
    const P3f middle((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f, (s.z + e.z) * 0.5f);
    qmDrawTextAtWorldPoint(middle, P2f(), text, s_Yellow);
}

void srdMeshSegment::DebugDrawProfile() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const P3f& s = m_pStart->GetPosition();
    const P2f dir = GetChordDirection();
    P3f previous = s;
    for (const srdProfilePoint& point : m_Profile)
    {
        // Drawn 100 above the profile so that the line stays clear of the road; the first and last
        // stretches come down to the end points themselves.
        const P3f at(s.x + dir.x * point.distance, s.y + dir.y * point.distance, point.height + 100.0f);
        engine->GetShape3D().DrawLine(previous, at, s_Yellow, s_Yellow);
        char text[64];
        std::snprintf(text, sizeof(text), "%f", static_cast<double>(point.distance));
        qmDrawTextAtWorldPoint(at, P2f(), text, s_Yellow);
        previous = at;
    }
    engine->GetShape3D().DrawLine(previous, m_pEnd->GetPosition(), s_Yellow, s_Yellow);
}

void srdMeshSegment::DebugDrawEntities() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pEntities == nullptr)
        return;
    float rank = 1.0f;
    for (const entBase* entity : *m_pEntities)
    {
        if (entity == nullptr)
            continue;
        const P3f p = entity->GetPosition();
        const P3f& access = entity->GetRoadLink().GetAccessPoint();
        engine->GetShape3D().DrawLine(P3f(p.x, p.y, p.z + 10.0f * rank), P3f(access.x, access.y, access.z + 10.0f),
                                      s_Blue, s_Blue);
        rank += 1.0f;
    }
}

void srdMeshSegment::DebugDrawBridge() const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || m_pBridge == nullptr || m_Profile.empty() || m_pStart == nullptr)
        return;
    const srdRoadGround* ground = srdRoadGround::Get();
    const float outer = srdRoadParameters::GetActive().m_OuterHalfWidth;
    // Pier spans are measured from the start of the bridge, not from the start point, so this
    // offset is added before PlanPoint.
    const float base = m_Profile[0].distance;
    auto onGround = [ground](const P2f& p) {
        float z = ground != nullptr ? ground->GetHeight(p.x, p.y) : 0.0f;
        const float water = ground != nullptr ? ground->GetWaterHeight() : 0.0f;
        // The outline lies 50 above the ground or the water, whichever is higher, so that piers
        // standing in water stay visible.
        return P3f(p.x, p.y, std::max(z, water) + 50.0f);
    };
    for (const P2f& span : m_pBridge->GetPiers())
    {
        const P2f corners[4] = {PlanPoint(base + span.x, outer), PlanPoint(base + span.y, outer),
                                PlanPoint(base + span.y, -outer), PlanPoint(base + span.x, -outer)};
        for (int32_t k = 0; k < 4; ++k)
            engine->GetShape3D().DrawLine(onGround(corners[k]), onGround(corners[(k + 1) % 4]), s_Yellow, s_Yellow);
    }
}

void srdMeshSegment::DebugDraw() const
{
    DebugDrawChord();
    DebugDrawProfile();
    DebugDrawEntities();
    DebugDrawBridge();
}

void srdMeshSegment::DebugDrawRaisedChord(float factor, uint32_t colour) const
{
    if (m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const P3f& s = m_pStart->GetPosition();
    const P3f& e = m_pEnd->GetPosition();
    // A factor of 0.5 raises the line by 50 at both ends, which lets several lines for one segment
    // be stacked above each other.
    const float lift = 100.0f * factor;
    srdRoadDebugLine(P3f(s.x, s.y, s.z + lift), P3f(e.x, e.y, e.z + lift), colour);
}

void srdMeshSegment::DebugDrawPlainChord() const
{
    if (m_pStart != nullptr && m_pEnd != nullptr)
        srdRoadDebugLine(m_pStart->GetPosition(), m_pEnd->GetPosition(), s_DebugChordColour);
}
