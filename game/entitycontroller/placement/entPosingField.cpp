// entPosing: the field rules of placement (mode 2): the outline's tests, one edge's test, the water test and
// the neighbour a closed field belongs to.
#include "entPosing.h"

#include "entForestModule.h"
#include "entInterfaceHooks.h"
#include "entPosingCarpet.h"
#include "qkProbaseScope.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"

#include <cmath>

namespace {

// Directions are kept in radians from 0 up to but not including this full turn, so this is both
// the amount added to negative angles and the excluded upper bound.
constexpr float s_TwoPi = 6.2831855f;
constexpr float s_AcuteAngle = 0.1f;
constexpr float s_SearchHalfSize = 3000.0f;
constexpr float s_EdgeMargin = 5.0f;
constexpr float s_WaterStep = 400.0f;

// Heading from one point to another, measured anticlockwise from the x axis. atan2 yields values
// from minus pi to pi, so a negative result is moved up by a full turn: from (0, 0) to (0, -1)
// gives -1.57, which becomes about 4.71.
float Direction(const P2f& from, const P2f& to)
{
    float angle = std::atan2(to.y - from.y, to.x - from.x);
    if (angle < 0.0f)
        angle += s_TwoPi;
    // A tiny negative angle plus a full turn can round to exactly s_TwoPi in float; this folds it
    // back to 0 and keeps the range half open.
    return angle >= s_TwoPi ? angle - s_TwoPi : angle;
}

// Without a ground object the height is 0, the same fallback IsSegmentDry uses for the water
// level, so everything then counts as dry.
float GroundHeight(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

// Whether two outlines meet: an edge of one crosses the other, or one lies inside the other.
bool OutlinesMeet(const qkVector<P2f>& a, const qkVector<P2f>& b)
{
    // An outline with no points meets nothing, so a road or carpet whose shrunk outline comes out
    // empty does not block the field.
    if (a.empty() || b.empty())
        return false;
    return qmIsPolygonCrossingPolygon(a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), false, false) ||
           qmIsPolygonCrossingPolygon(b.data(), int32_t(b.size()), a.data(), int32_t(a.size()), false, false);
}

} // namespace

// Samples the ground along a line instead of solving for the shore. The direction must have unit
// length, since from and length are distances along it. Ground exactly at water level counts as
// dry.
bool entPosing::IsSegmentDry(const P2f& start, const P2f& direction, float from, float length) const
{
    const srdRoadGround* ground = srdRoadGround::Get();
    const float water = ground != nullptr ? ground->GetWaterHeight() : 0.0f;
    float t = from;
    while (t < length)
    {
        if (GroundHeight(start.x + direction.x * t, start.y + direction.y * t) < water)
            return false;
        t += s_WaterStep;
    }
    // The stepping loop stops short of the end, so the end point is sampled on its own. With from
    // 0 and length 1000 the samples lie at 0, 400, 800 and 1000.
    return !(GroundHeight(start.x + direction.x * length, start.y + direction.y * length) < water);
}

// Tests a single edge against roads, then carpets, then water. The first failure sets m_Error and
// returns false; m_Valid is left to the caller.
bool entPosing::TestFieldEdge(const P3f& p, const P3f& q)
{
    const float dx = q.x - p.x, dy = q.y - p.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two equal points give length 0; the fixed direction avoids dividing by zero, and the water
    // test then samples just that one point.
    const P2f d = length > 0.0f ? P2f(dx / length, dy / length) : P2f(1.0f, 0.0f);
    const P2f a(p.x, p.y), b(q.x, q.y);
    const P2f middle((p.x + q.x) * 0.5f, (p.y + q.y) * 0.5f);
    if (srdRoadManager* roads = srdRoadManager::Get())
    {
        const qkVector<srdMeshSegment*> segments =
            roads->GetSegmentsInRect(middle.x - s_SearchHalfSize, middle.y - s_SearchHalfSize,
                                     middle.x + s_SearchHalfSize, middle.y + s_SearchHalfSize);
        for (const srdMeshSegment* segment : segments)
        {
            P2f outline[4];
            int32_t count = 0;
            segment->GetSurfaceOutline(outline, count);
            m_SegmentOutline.assign(outline, outline + count);
            qkVector<P2f> shrunk;
            // The road outline is drawn in by the margin before the crossing test, so an edge that
            // runs along the road's border or slightly over it is still accepted.
            qmOffsetPolygonInto(m_SegmentOutline, shrunk, -s_EdgeMargin, false);
            if (qmIsSegmentCrossingPointVector(shrunk, a, b, false))
            {
                m_Error = entPOSINGERROR_NOROOM;
                return false;
            }
        }
    }
    qkVector<entPosingCarpet> carpets;
    entGetInterfaceHooks().m_GetCarpetsInRect(middle.x - s_SearchHalfSize, middle.y - s_SearchHalfSize,
                                              middle.x + s_SearchHalfSize, middle.y + s_SearchHalfSize, carpets);
    for (const entPosingCarpet& carpet : carpets)
    {
        qmOffsetPolygonInto(carpet.m_Outline, m_CarpetOutline, -s_EdgeMargin, false);
        if (qmIsSegmentCrossingPointVector(m_CarpetOutline, a, b, false))
        {
            m_Error = entPOSINGERROR_NOROOM;
            return false;
        }
    }
    if (!IsSegmentDry(a, d, 0.0f, length))
    {
        m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
        return false;
    }
    return true;
}

// Hard errors set m_Error and return before m_Valid is written at the end. Soft errors are
// recorded last and let the function finish, so a hard error is never replaced by a soft one.
void entPosing::TestValidPosingCarpetField()
{
    qkPROBASE_SCOPE("TestValidPosingCarpetField");
    ClearDestroyedLists();
    RebuildFieldOutline();
    const qkVector<P2f>& outline = m_Polygon;
    const size_t k = outline.size();
    // No outline exists yet. With a first point placed, only the edge from it to the current
    // position is tested; before that there is nothing to reject.
    if (k == 0)
    {
        if (!m_Points.empty())
            m_Valid = TestFieldEdge(m_Points[0], m_Position);
        else
            m_Valid = true;
        return;
    }
    // The trees are gathered ahead of the tests below, so the lists are filled even when the field
    // is then refused.
    if (entForestModule* forests = entForestModule::Get())
        forests->FindTreesInPolygon(outline, m_DestroyedForests, m_DestroyedEntries, false);
    if (TestTerritoryInPolygon(outline) != entPOSINGERROR_NONE)
        return;
    // Number of edges: edge i runs from outline[i] to outline[i + 1], so five outline points give
    // four edges.
    const size_t n = k - 1;
    bool acute = false;
    if (k >= 2)
    {
        // Compares the directions from each corner to its two neighbours. The wrap by n treats the
        // last outline point as the same corner as the first: with k = 5 and i = 3 the vertex is
        // outline[4] and the point ahead is outline[1].
        for (size_t i = 0; i < n && !acute; ++i)
        {
            const P2f& vertex = outline[(i + 1) % k];
            const float back = Direction(vertex, outline[i]);
            const float ahead = Direction(vertex, outline[(i + 2) % n]);
            acute = AngleDistance(back, ahead) < s_AcuteAngle;
        }
        // Each pair of edges is compared once. Neighbouring edges are among the pairs, so the
        // strict test must not count their shared corner as a crossing. An outline already found
        // acute skips this and ends with the soft error instead.
        if (!acute)
            for (size_t j = 0; j + 1 < n; ++j)
                for (size_t m = j + 1; m < n; ++m)
                {
                    P2f at;
                    if (qmSegmentIntersection2DStrict(at, outline[j], outline[j + 1], outline[m], outline[m + 1]))
                    {
                        m_Error = entPOSINGERROR_FIELDSELFINTERSECTION;
                        return;
                    }
                }
    }
    // Water is sampled along the edges only, not across the inside of the field.
    for (size_t i = 0; i < n; ++i)
    {
        const float dx = outline[i + 1].x - outline[i].x, dy = outline[i + 1].y - outline[i].y;
        const float length = std::sqrt(dx * dx + dy * dy);
        const P2f d = length > 0.0f ? P2f(dx / length, dy / length) : P2f(1.0f, 0.0f);
        if (!IsSegmentDry(outline[i], d, 0.0f, length))
        {
            m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
            return;
        }
    }
    const float tolerance = m_Params.m_FieldCollisionTolerance;
    const float x0 = m_Position.x - s_SearchHalfSize, y0 = m_Position.y - s_SearchHalfSize;
    const float x1 = m_Position.x + s_SearchHalfSize, y1 = m_Position.y + s_SearchHalfSize;
    if (srdRoadManager* roads = srdRoadManager::Get())
    {
        const qkVector<srdMeshSegment*> segments = roads->GetSegmentsInRect(x0, y0, x1, y1);
        for (const srdMeshSegment* segment : segments)
        {
            P2f corners[4];
            int32_t count = 0;
            segment->GetSurfaceOutline(corners, count);
            m_SegmentOutline.assign(corners, corners + count);
            qkVector<P2f> shrunk;
            qmOffsetPolygonInto(m_SegmentOutline, shrunk, -tolerance, false);
            if (!OutlinesMeet(shrunk, outline))
                continue;
            // An ordinary road that meets the field always blocks it. A bridge goes on to the
            // clearance test, so a field may lie beneath it when that test reports no error.
            if (!segment->IsBridge())
            {
                m_Error = entPOSINGERROR_NOROOM;
                return;
            }
            float deck = 0.0f, clearance = 0.0f;
            segment->GetBridgeFootprint(m_ScratchBoxes, deck, clearance, -tolerance);
            const int32_t code = TestBoxesClearancePolygon(m_ScratchBoxes, deck, clearance, outline, -3.4028235e38f);
            if (code != entPOSINGERROR_NONE)
            {
                m_Error = code;
                return;
            }
        }
    }
    qkVector<entPosingCarpet> carpets;
    entGetInterfaceHooks().m_GetCarpetsInRect(x0, y0, x1, y1, carpets);
    for (const entPosingCarpet& carpet : carpets)
    {
        qmOffsetPolygonInto(carpet.m_Outline, m_CarpetOutline, -tolerance, false);
        // Kind 1 carpets are compared as general polygons, the others as quads. The size check
        // must come first, because the quad test receives a bare pointer without a count.
        const bool hit = carpet.m_Kind == 1 ? OutlinesMeet(m_CarpetOutline, outline)
                                            : (m_CarpetOutline.size() == 4 &&
                                               qmIsQuadCrossingQmPolygon(outline, m_CarpetOutline.data(), false));
        if (hit)
        {
            m_Error = entPOSINGERROR_NOROOM;
            return;
        }
    }
    // From here the errors are soft. A later one overwrites m_Error, so a field both acute and too
    // small reports the size.
    if (acute)
    {
        m_Error = entPOSINGERROR_FIELDACUTEANGLE;
        m_bSoftError = true;
    }
    if (m_PolygonArea < m_Params.m_MinManualCarpetFieldArea)
    {
        m_Error = entPOSINGERROR_FIELDTOOSMALL;
        m_bSoftError = true;
    }
    else if (m_PolygonArea > m_Params.m_MaxManualCarpetFieldArea)
    {
        m_Error = entPOSINGERROR_FIELDTOOBIG;
        m_bSoftError = true;
    }
    // A soft error refuses the field only once its polygon is closed; while it is still open, the
    // shape may yet change and stays valid.
    m_Valid = !(m_PolygonClosed && m_bSoftError);
}

// Adds up edge lengths per neighbour id and returns the id with the greatest total, or 0 when no
// edge counts. The edge from the last click back to the first is included.
int32_t entPosing::GetDominantNeighbourId() const
{
    const size_t n = m_Clicks.size();
    qkVector<int32_t> ids;
    qkVector<int32_t> totals;
    for (size_t i = 0; i < n; ++i)
    {
        const entPosingClick& r = m_Clicks[i];
        const entPosingClick& next = m_Clicks[(i + 1) % n];
        const int32_t id = r.m_Neighbours[0] != -1 ? r.m_Neighbours[0] : r.m_Neighbours[1];
        // An edge counts only when its id is found at both ends. Neighbours (7, -1) followed by
        // (3, 7) credit the edge to 7.
        if (id == -1 || (id != next.m_Neighbours[0] && id != next.m_Neighbours[1]))
            continue;
        const float dx = next.m_Position.x - r.m_Position.x, dy = next.m_Position.y - r.m_Position.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // ids and totals run in parallel, so a slot found in one indexes the other, and a new id
        // must be pushed to both.
        size_t slot = 0;
        while (slot < ids.size() && ids[slot] != id)
            ++slot;
        if (slot == ids.size())
        {
            ids.push_back(id);
            // Totals are whole numbers and drop the fraction at every addition: 10.7 and then 5.6
            // are stored as 10 and then 15.
            totals.push_back(static_cast<int32_t>(length));
        }
        else
            totals[slot] = static_cast<int32_t>(static_cast<float>(totals[slot]) + length);
    }
    float best = -3.4028235e38f;
    int32_t winner = 0;
    for (size_t i = 0; i < ids.size(); ++i)
        if (static_cast<float>(totals[i]) > best)
        {
            best = static_cast<float>(totals[i]);
            winner = ids[i];
        }
    return winner;
}
