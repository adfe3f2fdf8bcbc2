// entPosingBuilding: the building snap, the road search, the access road and the building test of mode 0.
#include "entPosing.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entPosingCarpet.h"
#include "entPosingHooks.h"
#include "entPosingRoadHit.h"
#include "entRoadLink.h"
#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"
#include "tcHeightField.h"

#include <cmath>

namespace {

// Moves the ghost building from the cursor to a road or carpet edge nearby, or onto the terrain
// when there is nothing to snap to. SnapBuildingPosition drives a move: SnapBuildingToRoad casts
// rays from the cursor, ranks what they hit and offers the edges one by one to FaceRoadEdge, which
// writes the ghost's frame, its road link, the footprint and m_CurrentSnap. If the edges refuse
// the building, an access road is asked for instead, and its pieces shorten the reach previewed
// along the roads. SnapCarpetPick stands apart from this path: it turns the field or enclosed area
// under the cursor into m_Polygon.
constexpr float TWO_PI = 6.28318530717958647692f;
// Neighbouring rays lie about 18.9 degrees apart. A ray leads to at most one insertion into the
// hit list, so a search makes at most 19 of them; keep that in mind against the list's capacity
// when raising the count.
constexpr uint32_t RAY_COUNT = 19;

P2f Plan(const P3f& p)
{
    return P2f(p.x, p.y);
}

float Length2D(const P2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The squared distance from p to the segment ab.
float DistanceToChordSquared(const P2f& p, const P2f& a, const P2f& b)
{
    const P2f ab = b - a;
    const float len2 = ab.Dot(ab);
    // A segment of zero length keeps t at 0, so the result is the distance to a. Otherwise t is
    // clamped to the segment's ends: with a (0,0), b (10,0) and p (13,4), t falls from 1.3 to 1, q
    // is (10,0) and the result is 9 + 16 = 25.
    float t = len2 > 0.0f ? (p - a).Dot(ab) / len2 : 0.0f;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    const P2f q = a + ab * t;
    return (p - q).Dot(p - q);
}

// The nearest crossing of the ray from `from` to `to` with the closed outline; false when none.
bool CastAgainstOutline(const P2f* outline, int32_t count, const P2f& from, const P2f& to, float& distance2,
                        int32_t& edge, P2f& point)
{
    bool hit = false;
    for (int32_t k = 0; k < count; ++k)
    {
        const P2f& a = outline[k];
        // The modulo joins the last point back to the first, so the caller need not repeat the
        // first point to close the outline.
        const P2f& b = outline[(k + 1) % count];
        P2f crossing;
        if (!qmSegmentIntersection2D(crossing, from, to, a, b))
            continue;
        const float d2 = (crossing - from).Dot(crossing - from);
        // A tie keeps the edge with the lower index. Without a hit the three output arguments are
        // left as the caller set them, so they may be read only after a true result.
        if (!hit || d2 < distance2)
        {
            hit = true;
            distance2 = d2;
            edge = k;
            point = crossing;
        }
    }
    return hit;
}

// The smallest positive range value of the prototype, values of 3.4028235e38 and above ignored; 0 without one.
float SmallestRange(const proPrototype& prototype)
{
    const float values[] = {prototype.m_InfluenceRange, prototype.m_InfluenceRange2,
                            prototype.m_ResourceRangeInfluence};
    // Zero can stand for "none yet" because only positive values are admitted: 0, 5000 and 3000
    // give 3000.
    float best = 0.0f;
    for (float value : values)
        if (value > 0.0f && value < 3.4028235e38f && (best == 0.0f || value < best))
            best = value;
    return best;
}

} // namespace

// Without a height field the cursor's own height is the answer, which keeps the building level
// with the cursor.
float entPosing::TerrainHeightAt(float x, float y) const
{
    const entFootprintRect::Terrain terrain = GetTerrain();
    return terrain.m_Field != nullptr ? terrain.m_Field->GetHeight(x, y) : m_Position.z;
}

// The axis must have unit length, since it goes into the matrix as it is and a longer one would
// scale the ghost. The second axis is the first turned a quarter counterclockwise: (0,1) gives
// (-1,0). The footprint is rebuilt from the same matrix, so the ghost and the ground it covers
// stay together. The ghost and the prototype must exist.
void entPosing::SetGhostFrame(const P2f& axis, const P3f& centre)
{
    qmMatrix transform(true);
    float* m = transform.GetElements();
    m[0] = axis.x;
    m[1] = axis.y;
    m[4] = -axis.y;
    m[5] = axis.x;
    transform.SetTranslation(centre);
    m_Ghost->SetMatrix(transform);
    m_Ghost->SetPosition(centre.x, centre.y, centre.z);
    const float box[6] = {-0.5f * m_Prototype->m_GabaritWidth, -0.5f * m_Prototype->m_GabaritHeight, 0.0f,
                          0.5f * m_Prototype->m_GabaritWidth,  0.5f * m_Prototype->m_GabaritHeight,  0.0f};
    m_Footprint.InitFromBox(box, transform.GetElements(), 0.0f);
}

void entPosing::SnapBuildingPosition()
{
    if (m_Ghost == nullptr || m_Prototype == nullptr)
        return;
    srdRoadManager* roads = srdRoadManager::Get();
    const srdRoadParameters& parameters = srdRoadParameters::GetActive();
    const bool decor = m_Ghost->IsKindOf(entCLASS_DECOR);
    // Cleared before the road search, so that pieces left by an earlier move cannot count in the
    // access road's length measured further down.
    m_ConnectionPieces.clear();
    // Decor skips the road search altogether. On this branch the ghost keeps its own x, y and
    // rotation; only its height is replaced, and an empty link drops the road it was tied to
    // before.
    if (decor || !SnapBuildingToRoad())
    {
        m_Ghost->SetRoadLink(entRoadLink());
        P3f at = m_Ghost->GetPosition();
        at.z = TerrainHeightAt(at.x, at.y) + parameters.m_PointLift;
        qmMatrix transform = m_Ghost->GetMatrix();
        transform.SetTranslation(at);
        m_Ghost->SetMatrix(transform);
        m_Ghost->SetPosition(at.x, at.y, at.z);
    }
    // Comes after both branches because it overrides the height either of them chose: a water
    // level of 500 puts the ghost at 580.
    if (m_Prototype->m_AboveWater)
    {
        P3f at = m_Ghost->GetPosition();
        at.z = float(GetTerrain().m_WaterLevel) + 80.0f;
        m_Ghost->SetPosition(at.x, at.y, at.z);
    }
    if (decor || roads == nullptr)
        return;
    const float range = SmallestRange(*m_Prototype);
    if (range <= 0.0f)
        return;
    // The access road's length, its first piece counted half.
    float length = 0.0f;
    for (size_t i = 0; i < m_ConnectionPieces.size(); ++i)
    {
        const float piece = Length2D(Plan(m_ConnectionPieces[i].m_End) - Plan(m_ConnectionPieces[i].m_Start));
        // Pieces of 1000, 600 and 400 add up to 500 + 600 + 400 = 1500. Heights are ignored, as
        // both ends are taken in plan.
        length += i == 0 ? 0.5f * piece : piece;
    }
    entSimulationHooks& sim = entGetSimulationHooks();
    float reach = range;
    // The simulation's hook decides what is left of the range when it is installed; otherwise the
    // length is subtracted, so a range of 5000 with 1500 of access road leaves 3500.
    if (length > 0.0f)
        reach = sim.m_ComputeReachLeft ? sim.m_ComputeReachLeft(range, length) : range - length;
    roads->SetPreviewLink(m_Ghost->GetRoadLink(), reach);
}

// Tries to stand the building against the edge e0 to e1. A refusal returns before anything is
// written, so the caller can go on to the next edge; acceptance sets the ghost, its link and
// m_CurrentSnap together. The segment is null for a carpet's edge, which then has no grid and
// takes its heights from the terrain.
bool entPosing::FaceRoadEdge(const P2f& e0, const P2f& e1, srdMeshSegment* segment, const entPosingRoadHit* hits,
                             uint32_t hitCount, bool checkExtent)
{
    const P2f p = Plan(m_Position);
    const float hd = 0.5f * m_Prototype->m_GabaritWidth;
    const float hs = 0.5f * m_Prototype->m_GabaritHeight;
    const float snap = m_Params.m_SnapBuilding;
    const P2f edge = e1 - e0;
    const float c = Length2D(edge);
    if (c <= 0.0f)
        return false;
    const P2f u = edge * (1.0f / c);
    const float t = (p - e0).Dot(u);
    // The cursor may pass an end of the edge by half the building's width: an edge of 3000 and a
    // width of 2000 accept t from -1000 to 4000.
    if (checkExtent && (t < -hd || t > c + hd))
        return false;
    const P2f f = e0 + u * t;
    // The distance is measured to the edge's line. With a depth of 2000 and a snap distance of 500
    // the cursor may be up to 1500 away.
    if (Length2D(p - f) > hs + snap)
        return false;
    // The building faces the road: its first axis along the edge, its front at the edge.
    P2f n(-u.y, u.x);
    // The normal is turned to the cursor's side, so the building stands on the side of the edge
    // the player points at.
    if (n.Dot(p - f) < 0.0f)
        n = n * -1.0f;
    P2f centre = f + n * hs;

    // Sliding along the road: the building's sides flush with a neighbouring hit, or the road grid.
    float bestShift = 0.0f;
    bool haveShift = false;
    for (uint32_t i = 0; i < hitCount; ++i)
    {
        const entPosingRoadHit& hit = hits[i];
        if (hit.m_Kind == entPosingRoadHit::KIND_NONE_YET)
            continue;
        const P2f towards = hit.m_Point - f;
        const float distance = Length2D(towards);
        // The quotient is the cosine between the edge and the direction to the hit. Hits straight
        // along the edge belong to the same line and offer no side to align with. The zero
        // distance is tested first because it is the divisor.
        if (distance <= 0.0f || std::fabs(towards.Dot(u) / distance) >= 0.999999f)
            continue;
        const float s = (hit.m_Point - centre).Dot(u);
        // The first shift brings the building's forward side to the hit, the second its rear side,
        // and the smaller move wins. With hd 1000 and s 1200 the shifts are 200 and 2200, so 200
        // is kept.
        for (float shift : {s - hd, s + hd})
            if (!haveShift || std::fabs(shift) < std::fabs(bestShift))
            {
                bestShift = shift;
                haveShift = true;
            }
    }
    const srdRoadParameters& parameters = srdRoadParameters::GetActive();
    // A neighbour within the snap distance takes precedence over the road grid; a farther one is
    // ignored and the grid gets its turn.
    if (haveShift && std::fabs(bestShift) < snap)
        centre = centre + u * bestShift;
    else if (segment != nullptr && segment->GetStart() != nullptr && segment->GetEnd() != nullptr)
    {
        const P3f& a = segment->GetStart()->GetPosition();
        const P3f& b = segment->GetEnd()->GetPosition();
        const float g = parameters.m_RoadScale;
        // The grid applies only to segments that run exactly along x or y.
        if ((a.x == b.x || a.y == b.y) && g > 0.0f)
        {
            const float along = u.Dot(centre - u * hd);
            const int32_t k = int32_t(along / g + 0.5f);
            // Brings the building's rear side to the middle of a grid cell. With g 1000 and an
            // outer half width of 500, a side at 2300 gives k 2 and a shift of 200; a side at 2700
            // gives k 3 and a shift of 800, which becomes -200. Both end at 2500.
            float shift = g * (float(k) + 0.5f) - along;
            if (shift > parameters.m_OuterHalfWidth)
                shift -= g;
            centre = centre + u * shift;
        }
    }
    float z = TerrainHeightAt(centre.x, centre.y);
    P3f access(f.x, f.y, z);
    if (segment != nullptr)
    {
        // Projected again from the centre, because sliding has moved it away from f, and clamped
        // because the building may overhang the edge's end while the access point must lie on the
        // edge.
        const float projection = std::fmin(c, std::fmax(0.0f, (centre - e0).Dot(u)));
        const P2f on = e0 + u * projection;
        access = P3f(on.x, on.y, segment->GetPointAtProjection(on, true));
        z = segment->GetPointAtProjection(centre, true);
    }
    SetGhostFrame(u, P3f(centre.x, centre.y, z));
    entRoadLink link;
    link.SetSegment(segment);
    link.SetAccessPoint(access);
    m_Ghost->SetRoadLink(link);
    m_CurrentSnap.m_Snapped = true;
    m_CurrentSnap.m_Point = access;
    m_CurrentSnap.m_Segment = segment;
    return true;
}

// False means that the ghost was not handled here and the caller drops it onto the terrain: the
// cursor is on a road or carpet, or something needed is absent. Past those tests the result is
// true, even if no edge accepts the building.
bool entPosing::SnapBuildingToRoad()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || m_Ghost == nullptr || m_Prototype == nullptr)
        return false;
    const srdRoadParameters& parameters = roads->GetParameters();
    const P2f p = Plan(m_Position);
    const float hd = 0.5f * m_Prototype->m_GabaritWidth;
    const float hs = 0.5f * m_Prototype->m_GabaritHeight;
    const float w = parameters.m_OuterHalfWidth;
    const float r = 2.0f * m_Params.m_SnapBuilding + std::fmax(hd, hs);
    const qkVector<srdMeshSegment*> segments = roads->GetSegmentsInRect(p.x - r, p.y - r, p.x + r, p.y + r);
    qkVector<entPosingCarpet> carpets;
    entGetInterfaceHooks().m_GetCarpetsInRect(p.x - r, p.y - r, p.x + r, p.y + r, carpets);

    // No snapping on a road or a carpet.
    for (const srdMeshSegment* segment : segments)
        if (!segment->IsBridge() && segment->GetStart() != nullptr && segment->GetEnd() != nullptr &&
            DistanceToChordSquared(p, Plan(segment->GetStart()->GetPosition()),
                                   Plan(segment->GetEnd()->GetPosition())) <= w * w)
            return false;
    for (const entPosingCarpet& carpet : carpets)
        if (carpet.m_Outline.size() >= 3 &&
            IsPointInPointList(carpet.m_Outline.data(), int32_t(carpet.m_Outline.size()), p, true))
            return false;

    // 19 rays, the nearest hit of each.
    entPosingRoadHit hits[entPosingRoadHit::LIST_CAPACITY];
    uint32_t hitCount = 0;
    entPosingRoadHit best;
    for (uint32_t k = 0; k < RAY_COUNT; ++k)
    {
        const float angle = float(k) * TWO_PI / float(RAY_COUNT);
        // The rays are twice as long as the half side of the searched square, whose corners lie
        // about 1.41 r away, so they leave it in every direction.
        const P2f to = p + P2f(std::cos(angle), std::sin(angle)) * (2.0f * r);
        entPosingRoadHit hit;
        for (srdMeshSegment* segment : segments)
        {
            if (segment->IsBridge())
                continue;
            for (int32_t e = 0; e < 4; ++e)
            {
                P2f ends[2];
                segment->GetEdge(e, ends, false);
                P2f crossing;
                if (!qmSegmentIntersection2D(crossing, p, to, ends[0], ends[1]))
                    continue;
                const float d2 = (crossing - p).Dot(crossing - p);
                if (hit.m_Kind == entPosingRoadHit::KIND_NONE_YET || d2 < hit.m_DistanceSquared)
                {
                    hit.m_Kind = entPosingRoadHit::KIND_SEGMENT;
                    hit.m_Edge = e;
                    hit.m_Object = segment;
                    // Records whether the edge's second end lies against the ray's direction. The
                    // flag is handed back to GetEdge when the edge is fetched again for
                    // FaceRoadEdge.
                    hit.m_Reversed = (to - p).Dot(ends[1] - crossing) <= 0.0f;
                    hit.m_DistanceSquared = d2;
                    hit.m_Point = crossing;
                }
            }
        }
        for (const entPosingCarpet& carpet : carpets)
        {
            float d2 = 0.0f;
            int32_t edge = -1;
            P2f point;
            if (carpet.m_Outline.size() >= 2 &&
                CastAgainstOutline(carpet.m_Outline.data(), int32_t(carpet.m_Outline.size()), p, to, d2, edge, point) &&
                (hit.m_Kind == entPosingRoadHit::KIND_NONE_YET || d2 < hit.m_DistanceSquared))
            {
                hit.m_Kind = entPosingRoadHit::KIND_CARPET;
                hit.m_Edge = edge;
                // The hit points into the local carpet list, which must not change while hits are
                // in use. The const is dropped only to share m_Object with segments; m_Kind tells
                // which cast is right, and the carpet is read back as const.
                hit.m_Object = const_cast<entPosingCarpet*>(&carpet);
                hit.m_Reversed = false;
                hit.m_DistanceSquared = d2;
                hit.m_Point = point;
            }
        }
        if (hit.m_Kind == entPosingRoadHit::KIND_CARPET)
            entPosingRoadHit::Insert(hit, hits, hitCount);
        else if (hit.m_Kind == entPosingRoadHit::KIND_SEGMENT)
        {
            // Only roads compete for best. Road A at squared distance 900, A at 400, B at 600 and
            // A at 700 leave A at 400 as best, with A at 900 and B at 600 in the list; the last
            // one is dropped, being on the best road and no nearer.
            if (best.m_Kind == entPosingRoadHit::KIND_NONE_YET || hit.m_DistanceSquared < best.m_DistanceSquared)
            {
                if (best.m_Kind != entPosingRoadHit::KIND_NONE_YET)
                    entPosingRoadHit::Insert(best, hits, hitCount);
                best = hit;
            }
            else if (hit.m_Object != best.m_Object)
                entPosingRoadHit::Insert(hit, hits, hitCount);
        }
    }

    auto tryCandidates = [&]() {
        const entPosingRoadHit* previous = nullptr;
        for (uint32_t i = 0; i < hitCount; ++i)
        {
            const entPosingRoadHit& candidate = hits[i];
            // FaceRoadEdge accepts or refuses by the edge, not by the hit point, so trying the
            // same edge again right away would only repeat the refusal.
            if (previous != nullptr && previous->m_Object == candidate.m_Object && previous->m_Edge == candidate.m_Edge)
                continue;
            previous = &candidate;
            P2f ends[2];
            srdMeshSegment* segment = nullptr;
            if (candidate.m_Kind == entPosingRoadHit::KIND_SEGMENT)
            {
                segment = static_cast<srdMeshSegment*>(candidate.m_Object);
                segment->GetEdge(candidate.m_Edge, ends, candidate.m_Reversed);
            }
            else
            {
                const entPosingCarpet& carpet = *static_cast<const entPosingCarpet*>(candidate.m_Object);
                const size_t n = carpet.m_Outline.size();
                ends[0] = carpet.m_Outline[size_t(candidate.m_Edge)];
                ends[1] = carpet.m_Outline[(size_t(candidate.m_Edge) + 1) % n];
            }
            if (FaceRoadEdge(ends[0], ends[1], segment, hits, hitCount, true))
                return true;
        }
        return false;
    };

    // Without a best road the list holds carpet hits only. With one, that road is tried first, and
    // the list serves both as further candidates and as the neighbours to align with.
    if (best.m_Kind == entPosingRoadHit::KIND_NONE_YET)
    {
        if (tryCandidates())
            return true;
    }
    else
    {
        srdMeshSegment* segment = static_cast<srdMeshSegment*>(best.m_Object);
        P2f ends[2];
        segment->GetEdge(best.m_Edge, ends, best.m_Reversed);
        if (FaceRoadEdge(ends[0], ends[1], segment, hits, hitCount, true))
            return true;
        if (tryCandidates())
            return true;
    }
    BuildAccessRoad();
    return true;
}

bool entPosing::SnapCarpetPick()
{
    // The target is reset before the first return, so a false result leaves no carpet, neighbour
    // or polygon from an earlier move.
    m_TargetCarpetId = 0;
    m_TargetNeighbourId = -1;
    m_Polygon.clear();
    // The region the carpets showed for the last move is no longer the one being placed.
    entGetPosingHooks().m_SetCarpetDrawing(false);
    m_PolygonHeight = m_Position.z;
    const P2f p = Plan(m_Position);
    if (srdRoadManager* roads = srdRoadManager::Get(); roads != nullptr && roads->GetSegmentAt(p, false) != nullptr)
        return false;
    qkVector<entPosingCarpet> carpets;
    entGetInterfaceHooks().m_GetCarpetsInRect(p.x, p.y, p.x, p.y, carpets);
    for (const entPosingCarpet& carpet : carpets)
    {
        if (carpet.m_Outline.size() < 3 ||
            !IsPointInPointList(carpet.m_Outline.data(), int32_t(carpet.m_Outline.size()), p, true))
            continue;
        // A carpet under the cursor is the pick only as an outlined field without this prototype yet.
        if (carpet.m_Kind != 1 || carpet.m_Prototype == m_Prototype)
            return false;
        m_TargetCarpetId = carpet.m_Id;
        m_TargetNeighbourId = carpet.m_NeighbourId;
        m_Polygon.assign(carpet.m_Outline.begin(), carpet.m_Outline.end());
        m_PolygonHeight = carpet.m_Height;
        return true;
    }
    qkVector<P2f> outline;
    int32_t neighbour = -1;
    // The target carpet stays 0 on this path, which tells an enclosed area from an existing
    // carpet, and the polygon keeps the cursor's height.
    if (!entGetPosingHooks().m_FindEnclosedArea(p.x, p.y, outline, neighbour) || outline.size() < 3)
        return false;
    m_Polygon = outline;
    m_TargetNeighbourId = neighbour;
    return true;
}
