// entPosing: the road rules of placement: the snap of mode 9, the planned pieces, the road-piece test with its
// two crossroads tests, and the mode-9 handler.
#include "entPosing.h"

#include "entForestModule.h"
#include "entInterfaceHooks.h"
#include "entPosingCarpet.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadSubPiece.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float s_TwoPi = 6.2831855f;
constexpr float s_Pi = 3.1415927f;
// The distance within which the road snap takes a segment (a fixed value, not a setting).
constexpr float s_SegmentSnapDistance = 1000.0f;
// The narrowest angle two roads may meet at, and the angle under which they count as one line.
constexpr float s_CrossroadsAngle = 0.7753982f;
constexpr float s_SameAngle = 0.01f;
constexpr float s_FloatMax = 3.4028235e38f;

float GroundHeight(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

// The direction from a to b in [0, 2π).
float Direction(float ax, float ay, float bx, float by)
{
    float angle = std::atan2(by - ay, bx - ax);
    if (angle < 0.0f)
        angle += s_TwoPi;
    // A tiny negative angle plus 2π can round to 2π itself; this brings it to 0 and keeps the
    // range half open.
    return angle >= s_TwoPi ? angle - s_TwoPi : angle;
}

// The upper limit is π/4 less 0.01, so a meeting at 45 degrees passes despite rounding. 30 degrees
// (0.524) is narrow; 0.005 is taken as the same line and is not.
bool IsNarrow(float distance)
{
    return distance > s_SameAngle && distance < s_CrossroadsAngle;
}

// Whether the outline (n points) and the quadrilateral meet: an edge crossing, a corner inside, or the outline
// inside the quadrilateral.
bool OutlineMeetsQuad(const P2f* outline, int32_t n, const P2f quad[4])
{
    if (n <= 0)
        return false;
    // If no edge crosses, the outline lies wholly inside the quadrilateral or wholly outside it,
    // so its first point answers for all. Reading that point needs n above 0, which the test above
    // ensures.
    return qmIsQuadCrossingPolygon(outline, n, quad, false) || IsPointInPointList(quad, 4, outline[0], false);
}

} // namespace

// Intersects the chord of the segment with four grid lines around the point's cell and keeps the
// crossing nearest to the point. For cell (4, 7) these are columns 4 and 5 between rows 6 and 8,
// and rows 7 and 8 between columns 3 and 5. When the result is false, crossing is left unset.
bool entPosing::FindGridCrossingOnSegment(const srdMeshSegment& segment, const P2f& point, P2f& crossing) const
{
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return false;
    const srdRoadGrid& grid = roads->GetGrid();
    const srdRoadCell c = grid.CellOf(point, 0.0f);
    auto node = [&](int32_t i, int32_t j) { return grid.CellPosition(srdRoadCell{i, j}, 0.0f); };
    const P2f lines[4][2] = {{node(c.x, c.y - 1), node(c.x, c.y + 1)},
                             {node(c.x + 1, c.y - 1), node(c.x + 1, c.y + 1)},
                             {node(c.x - 1, c.y), node(c.x + 1, c.y)},
                             {node(c.x - 1, c.y + 1), node(c.x + 1, c.y + 1)}};
    const P3f& s = segment.GetStart()->GetPosition();
    const P3f& e = segment.GetEnd()->GetPosition();
    const P2f a(s.x, s.y), b(e.x, e.y);
    bool found = false;
    float best = 0.0f;
    for (const auto& line : lines)
    {
        P2f at;
        if (!qmSegmentIntersection2DStrict(at, line[0], line[1], a, b))
            continue;
        const float dx = at.x - point.x, dy = at.y - point.y;
        const float d2 = dx * dx + dy * dy;
        if (!found || d2 < best)
        {
            found = true;
            best = d2;
            crossing = at;
        }
    }
    return found;
}

// Moves m_Position to a crossing on a nearby road, or else to the nearest grid node, and stores
// the result in the click record. While the number of clicked points stays the same, each call
// overwrites the same record.
void entPosing::SnapRoadPosition()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return;
    // The record of the current position follows those of the clicked points.
    if (m_Clicks.size() <= m_Points.size())
        m_Clicks.resize(m_Points.size() + 1);
    entPosingClick& click = m_Clicks[m_Points.size()];
    srdMeshSegment* segment = nullptr;
    P3f nearest;
    const float distance = roads->GetNearestSegment(segment, nearest, m_Position, true);
    P2f crossing;
    const srdRoadGrid& grid = roads->GetGrid();
    const P2f cursor(m_Position.x, m_Position.y);
    const P2f node = grid.CellPosition(grid.NearestCell(cursor, 0.0f), 0.0f);
    // A grid node at an end of the road, nearer than the crossings inside it, takes the cursor: the road is
    // continued from its end rather than joined a grid step further along.
    bool atEnd = false;
    if (segment != nullptr && segment->GetStart() != nullptr && segment->GetEnd() != nullptr)
        for (const P3f& end : {segment->GetStart()->GetPosition(), segment->GetEnd()->GetPosition()})
            atEnd = atEnd || (P2f(end.x, end.y) - node).Length() < 1.0f;
    // The order of the tests matters: crossing is set by FindGridCrossingOnSegment, and the last
    // test reads it. At a road's end, a crossing 300 away loses to a node 200 away, and the else
    // branch takes the node.
    if (segment != nullptr && distance < s_SegmentSnapDistance &&
        FindGridCrossingOnSegment(*segment, cursor, crossing) &&
        !(atEnd && (node - cursor).Length() < (crossing - cursor).Length()))
    {
        m_Position = P3f(crossing.x, crossing.y, segment->GetPointAtProjection(crossing, false));
        click.m_pSegment = segment;
    }
    else
    {
        m_Position = P3f(node.x, node.y, GroundHeight(node.x, node.y));
        // The record is reused, so a segment from an earlier call has to be cleared.
        click.m_pSegment = nullptr;
    }
    click.m_Position = m_Position;
    click.m_Snapped = true;
    if (!m_Points.empty())
    {
        const P3f& first = m_Points[0];
        const float dx = m_Position.x - first.x, dy = m_Position.y - first.y;
        // Closer to the first point than one road scale, the position falls back onto that point,
        // and TestValidPosingRoad then leaves the state alone. With a scale of 1000, 995 falls
        // back; the slack of 0.01 lets an exact 1000 stand despite rounding.
        if (std::sqrt(dx * dx + dy * dy) < roads->GetParameters().m_RoadScale - 0.01f)
        {
            m_Position = first;
            click.m_Position = first;
            click.m_pSegment = nullptr;
        }
    }
}

// Plans the path between the first clicked point and the cursor and leaves it in
// m_ConnectionPieces for TestRoadPieces. On the grid it is an L, or a Z when both ends are off the
// nodes and of the same class; off the grid it is one straight piece. Without points the list
// stays empty.
void entPosing::BuildRoadPieces()
{
    m_ConnectionPieces.clear();
    const srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || m_Points.empty())
        return;
    const P3f s = m_Points[0];
    const P3f e = m_Position;
    qkVector<PosingRoadPiece> chain;
    if (!m_bGrid)
    {
        chain.push_back(PosingRoadPiece{e, s});
        MergePieces(chain, m_ConnectionPieces);
        return;
    }
    const srdRoadGrid& grid = roads->GetGrid();
    const P2f axis1(grid.m_M11, grid.m_M12), axis2(grid.m_M21, grid.m_M22);
    auto base = [&](const P3f& p) { return grid.CellPosition(grid.CellOf(P2f(p.x, p.y), 0.0f), 0.0f); };
    // Sorts an end by where it lies: 0 on a node, 1 level with its cell's node in y, 2 otherwise.
    // For a cell whose node is (3000, 2000), the point (3400, 2000) is 1 and (3000, 2400) is 2.
    auto classOf = [&](const P3f& p) {
        const P2f n = base(p);
        const bool xOn = std::fabs(p.x - n.x) < 0.1f, yOn = std::fabs(p.y - n.y) < 0.1f;
        if (xOn && yOn)
            return 0;
        return yOn ? 1 : 2;
    };
    auto ground = [](float x, float y) { return P3f(x, y, GroundHeight(x, y)); };
    const int classS = classOf(s), classE = classOf(e);
    if (classS != 0 && classS == classE)
    {
        // A Z path: S, a corner, the middle, a corner, E.
        P2f m((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
        if (std::fabs(s.x - e.x) > 0.1f && std::fabs(s.y - e.y) > 0.1f)
            m = grid.CellPosition(grid.NearestCell(m, 0.0f), 0.0f);
        const P3f mid = ground(m.x, m.y);
        // Follows the end's own grid line until it is level with the middle. With cells of 1000,
        // from (400, 0) to (2800, 2000), the middle (1600, 1000) snaps to (2000, 1000) and the
        // corners are (2000, 0) and (2000, 2000).
        auto corner = [&](const P3f& p) {
            const float dx = mid.x - p.x, dy = mid.y - p.y;
            const P2f n = base(p);
            if (std::fabs(p.y - n.y) < 0.1f)
            {
                const float k = dx * axis1.x + dy * axis1.y;
                return ground(p.x + k * axis1.x, p.y + k * axis1.y);
            }
            const float k = dx * axis2.x + dy * axis2.y;
            return ground(p.x + k * axis2.x, p.y + k * axis2.y);
        };
        const P3f c1 = corner(s), c2 = corner(e);
        chain.push_back(PosingRoadPiece{s, c1});
        chain.push_back(PosingRoadPiece{c1, mid});
        chain.push_back(PosingRoadPiece{mid, c2});
        chain.push_back(PosingRoadPiece{c2, e});
    }
    else
    {
        // An L path: S, one corner, E.
        const float dx = e.x - s.x, dy = e.y - s.y;
        const float d1 = dx * axis1.x + dy * axis1.y, d2 = dx * axis2.x + dy * axis2.y;
        // Chooses the leg that comes first. Between two nodes it is the longer one: (0, 0) to
        // (1000, 3000) turns at (0, 3000), and equal legs start on the first axis. Otherwise the
        // path leaves or arrives along the line the off-node end lies on, so that both legs stay
        // on grid lines.
        const bool secondFirst = (classS == 0 && classE == 0 && std::fabs(d1) < std::fabs(d2)) ||
                                 (classS == 0 && classE == 1) || classS == 2;
        const P3f c = secondFirst ? ground(s.x + d2 * axis2.x, s.y + d2 * axis2.y)
                                  : ground(s.x + d1 * axis1.x, s.y + d1 * axis1.y);
        chain.push_back(PosingRoadPiece{s, c});
        chain.push_back(PosingRoadPiece{c, e});
    }
    MergePieces(chain, m_ConnectionPieces);
}

// Joins consecutive pieces that go on in nearly the same direction, within 0.05 radians, into
// runs. The out list is cleared first, so it must not be the chain itself.
void entPosing::MergePieces(const qkVector<PosingRoadPiece>& chain, qkVector<PosingRoadPiece>& out)
{
    out.clear();
    if (chain.empty())
        return;
    qkVector<PosingRoadPiece> runs;
    P3f runStart = chain[0].m_Start;
    P3f previousEnd = chain[0].m_End;
    for (size_t i = 1; i < chain.size(); ++i)
    {
        const PosingRoadPiece& piece = chain[i];
        // Pieces under 2 units on both axes have no usable direction and are passed over. They
        // arise when an L has a leg of no length, as for a straight path.
        if (std::fabs(piece.m_End.x - piece.m_Start.x) < 2.0f && std::fabs(piece.m_End.y - piece.m_Start.y) < 2.0f)
            continue;
        const bool joined =
            std::fabs(piece.m_Start.x - previousEnd.x) < 2.0f && std::fabs(piece.m_Start.y - previousEnd.y) < 2.0f;
        const P3f joint(piece.m_Start.x, piece.m_Start.y, previousEnd.z);
        if (joined)
        {
            // A run that has not got anywhere yet has no direction to compare. That happens when
            // the first piece has no length: the next one then simply takes over.
            const bool shortRun = std::fabs(joint.x - runStart.x) < 2.0f && std::fabs(joint.y - runStart.y) < 2.0f;
            const float pieceAngle = std::atan2(piece.m_End.y - piece.m_Start.y, piece.m_End.x - piece.m_Start.x);
            const float runAngle = std::atan2(joint.y - runStart.y, joint.x - runStart.x);
            if (shortRun || std::fabs(pieceAngle - runAngle) < 0.05f)
            {
                previousEnd = piece.m_End;
                continue;
            }
            runs.push_back(PosingRoadPiece{runStart, joint});
            runStart = joint;
        }
        else
        {
            // A piece that does not start at the run's end ends the run where it stands.
            runs.push_back(PosingRoadPiece{runStart, previousEnd});
            runStart = piece.m_Start;
        }
        previousEnd = piece.m_End;
    }
    // Takes the chain's end rather than previousEnd, so the path still reaches its exact end when
    // the last piece was passed over as too short.
    runs.push_back(PosingRoadPiece{runStart, chain.back().m_End});
    for (const PosingRoadPiece& run : runs)
        if (!(std::fabs(run.m_End.x - run.m_Start.x) < 1.0f && std::fabs(run.m_End.y - run.m_Start.y) < 1.0f))
            out.push_back(run);
}

// Goes along the piece from start to end, recording what it meets in the manager's posing nodes,
// and stops at the first meeting that is too narrow. The crossing list is emptied at each call,
// but nodes are appended, so TestRoadPieces clears them once and gathers those of the pieces it
// tests.
int32_t entPosing::TestCrossroadsAlongPiece(const srdRoadSubPiece& piece)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return entPOSINGERROR_NONE;
    qkVector<srdRoadCrossing>& crossings = roads->GetCrossings();
    qkVector<PosingNode>& nodes = roads->GetPosingNodes();
    const P3f& p0 = piece.m_Start;
    const P3f& p1 = piece.m_End;
    crossings.clear();
    crossings.push_back(srdRoadCrossing{nullptr, p0.x, p0.y, p0.z, -s_FloatMax});
    PosingRoadPiece copy{p0, p1};
    roads->ExtendPiece(copy, false);
    roads->FindCrossings(copy);
    crossings.push_back(srdRoadCrossing{nullptr, p1.x, p1.y, p1.z, s_FloatMax});
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const srdRoadCrossing& a, const srdRoadCrossing& b) { return a.t < b.t; });
    const float a = Direction(p0.x, p0.y, p1.x, p1.y);
    const float b = std::fmod(a + s_Pi, s_TwoPi);
    for (const srdRoadCrossing& crossing : crossings)
    {
        const P3f at(crossing.x, crossing.y, crossing.z);
        if (srdRoadMeshPoint* point = roads->FindPointNear(at))
        {
            const P3f& q = point->GetPosition();
            const bool atStart = std::fabs(q.x - p0.x) < 5.0f && std::fabs(q.y - p0.y) < 5.0f;
            const bool atEnd = std::fabs(q.x - p1.x) < 5.0f && std::fabs(q.y - p1.y) < 5.0f;
            if (!(atStart && atEnd))
            {
                // The direction in which the new road leaves the point: forward at the start,
                // backward at the end. From a point in between it leaves both ways, so the forward
                // direction is tested as well below.
                const float dir = atStart ? a : b;
                if (const srdMeshSegment* nearest = point->GetSegmentNearestAngle(dir))
                    if (IsNarrow(AngleDistance(nearest->GetDirectionAt(point), dir)))
                        return entPOSINGERROR_CROSSROADSANGLE;
                if (!atStart && !atEnd)
                    if (const srdMeshSegment* nearest = point->GetSegmentNearestAngle(a))
                        if (IsNarrow(AngleDistance(nearest->GetDirectionAt(point), a)))
                            return entPOSINGERROR_CROSSROADSANGLE;
            }
            nodes.push_back(PosingNode{point, nullptr, q.x, q.y, q.z});
        }
        else if (crossing.m_pSegment != nullptr)
        {
            const srdMeshSegment* segment = crossing.m_pSegment;
            // A bridge is passed over without a node: the piece does not join it, and
            // TestRoadPieces checks the clearance there instead.
            if (segment->IsBridge())
                continue;
            const float e = segment->GetDirectionAt(segment->GetStart());
            const float f = std::fmod(e + s_Pi, s_TwoPi);
            // A segment can be followed both ways, so the angle is taken to its direction and to
            // the reverse. At 30 degrees h is 0.524 and fails; at 150, g is 0.524 and fails too;
            // at 60 both are wide enough. A nearly parallel segment, at 0.01 or less, is let
            // through.
            const float h = AngleDistance(e, a), g = AngleDistance(f, a);
            if ((h < s_CrossroadsAngle || g < s_CrossroadsAngle) && h > s_SameAngle && g > s_SameAngle)
                return entPOSINGERROR_CROSSROADSANGLE;
            nodes.push_back(PosingNode{nullptr, crossing.m_pSegment, crossing.x, crossing.y, crossing.z});
        }
        else
            nodes.push_back(PosingNode{nullptr, nullptr, crossing.x, crossing.y, crossing.z});
    }
    return entPOSINGERROR_NONE;
}

// Same test as TestCrossroadsAlongPiece, limited to what lies within the point tolerance of either
// end. Crossings between are ignored, and a bridge at an end counts like any other segment.
// Results are appended to the same shared nodes.
int32_t entPosing::TestCrossroadsAtEnds(const PosingRoadPiece& span)
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return entPOSINGERROR_NONE;
    qkVector<srdRoadCrossing>& crossings = roads->GetCrossings();
    qkVector<PosingNode>& nodes = roads->GetPosingNodes();
    const float tolerance = roads->GetParameters().m_PointTolerance;
    const P3f& p0 = span.m_Start;
    const P3f& p1 = span.m_End;
    crossings.clear();
    crossings.push_back(srdRoadCrossing{nullptr, p0.x, p0.y, p0.z, -s_FloatMax});
    PosingRoadPiece copy{p0, p1};
    roads->ExtendPiece(copy, false);
    roads->FindCrossings(copy);
    crossings.push_back(srdRoadCrossing{nullptr, p1.x, p1.y, p1.z, s_FloatMax});
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const srdRoadCrossing& x, const srdRoadCrossing& y) { return x.t < y.t; });
    const float a = Direction(p0.x, p0.y, p1.x, p1.y);
    const float b = std::fmod(a + s_Pi, s_TwoPi);
    for (const srdRoadCrossing& crossing : crossings)
    {
        const bool nearStart = std::fabs(crossing.x - p0.x) < tolerance && std::fabs(crossing.y - p0.y) < tolerance;
        const bool nearEnd = std::fabs(crossing.x - p1.x) < tolerance && std::fabs(crossing.y - p1.y) < tolerance;
        if (!nearStart && !nearEnd)
            continue;
        const P3f at(crossing.x, crossing.y, crossing.z);
        if (srdRoadMeshPoint* point = roads->FindPointNear(at))
        {
            const P3f& q = point->GetPosition();
            const bool atStart = std::fabs(q.x - p0.x) < 5.0f && std::fabs(q.y - p0.y) < 5.0f;
            const bool atEnd = std::fabs(q.x - p1.x) < 5.0f && std::fabs(q.y - p1.y) < 5.0f;
            if (!(atStart && atEnd))
            {
                const float dir = !atStart ? b : a;
                if (const srdMeshSegment* nearest = point->GetSegmentNearestAngle(dir))
                    if (IsNarrow(AngleDistance(nearest->GetDirectionAt(point), dir)))
                        return entPOSINGERROR_CROSSROADSANGLE;
            }
            nodes.push_back(PosingNode{point, nullptr, q.x, q.y, q.z});
        }
        else if (crossing.m_pSegment != nullptr)
        {
            const srdMeshSegment* segment = crossing.m_pSegment;
            const float e = segment->GetDirectionAt(segment->GetStart());
            const float f = std::fmod(e + s_Pi, s_TwoPi);
            const float h = AngleDistance(e, a), g = AngleDistance(f, a);
            if ((h < s_CrossroadsAngle || g < s_CrossroadsAngle) && h > s_SameAngle && g > s_SameAngle)
                return entPOSINGERROR_CROSSROADSANGLE;
            nodes.push_back(PosingNode{nullptr, crossing.m_pSegment, crossing.x, crossing.y, crossing.z});
        }
        else
            nodes.push_back(PosingNode{nullptr, nullptr, crossing.x, crossing.y, crossing.z});
    }
    return entPOSINGERROR_NONE;
}

// Runs the tests in a fixed order and returns the first error. It works from the pieces
// BuildRoadPieces left, and on the way gathers the trees along them, the posing nodes and the
// sub-pieces, from which the road decal is built.
int32_t entPosing::TestRoadPieces()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr)
        return entPOSINGERROR_NONE;
    const srdRoadParameters& parameters = roads->GetParameters();
    const float w = parameters.m_OuterHalfWidth;
    const float g = parameters.m_RoadScale;
    qkVector<PosingNode>& nodes = roads->GetPosingNodes();
    nodes.clear();
    if (entForestModule* forests = entForestModule::Get())
        for (const PosingRoadPiece& piece : m_ConnectionPieces)
            forests->FindTreesAlongSegment(piece.m_Start, piece.m_End, w + m_Params.m_BBoxCollisionDoodadExt,
                                           m_DestroyedForests, m_DestroyedEntries, false);
    qkVector<srdRoadSubPiece>& subPieces = roads->GetSubPieces();
    subPieces.clear();
    for (const PosingRoadPiece& piece : m_ConnectionPieces)
        roads->AnalysePiece(piece, subPieces, m_Mode != entPOSING_ROAD);
    // Placed after the trees and sub-pieces are gathered, so these are still there when the tests
    // are switched off.
    if (s_RoadPosingEverywhere)
        return entPOSINGERROR_NONE;

    qkVector<entPosingCarpet> carpets;
    qkVector<P2f> grown;
    for (const srdRoadSubPiece& sub : subPieces)
    {
        if ((sub.m_Flags & (0x100u | 0x1000u)) != 0)
        {
            if ((sub.m_Flags & 0x10000u) != 0)
                return entPOSINGERROR_NOROOM;
            continue;
        }
        const P2f a(sub.m_Start.x, sub.m_Start.y), b(sub.m_End.x, sub.m_End.y);
        entOrientedRect box;
        box.SetAlongChord(a, b, w - 100.0f);
        P2f quad[4];
        for (int k = 0; k < 4; ++k)
            quad[k] = box.GetCorner(k);
        const int32_t territory = TestTerritoryInBox(box);
        if (territory != entPOSINGERROR_NONE)
            return territory;
        // Marks where this piece's nodes begin; the segment test below excuses overlaps just with
        // roads met by this piece, not by earlier ones.
        const size_t firstNode = nodes.size();
        const int32_t crossroads = TestCrossroadsAlongPiece(sub);
        if (crossroads != entPOSINGERROR_NONE)
            return crossroads;
        if (sub.GetLength() < g - 0.025f)
            return entPOSINGERROR_NOROOM;
        const float minX = std::min(a.x, b.x) - w, maxX = std::max(a.x, b.x) + w;
        const float minY = std::min(a.y, b.y) - w, maxY = std::max(a.y, b.y) + w;
        carpets.clear();
        entGetInterfaceHooks().m_GetCarpetsInRect(minX, minY, maxX, maxY, carpets);
        for (const entPosingCarpet& carpet : carpets)
        {
            if (carpet.m_Kind == 1)
            {
                if (qmIsQuadCrossingQmPolygon(carpet.m_Outline, quad, false))
                    return entPOSINGERROR_NOROOM;
                continue;
            }
            // Growing the outline by the road's half width and testing the bare centre line
            // amounts to testing a wide road against the plain outline. With w at 400 and a
            // tolerance of 50 it grows by 350, so an overlap of up to 50 is allowed.
            qmOffsetPolygonInto(carpet.m_Outline, grown, w - m_Params.m_BuildingCollisionTolerance, false);
            if (qmIsSegmentCrossingPointVector(grown, a, b, false))
                return entPOSINGERROR_NOROOM;
        }
        const qkVector<srdMeshSegment*> segments = roads->GetSegmentsInRect(minX, minY, maxX, maxY);
        for (srdMeshSegment* segment : segments)
        {
            // A road this piece joins is bound to overlap it at the joint, so it is left out when
            // it was crossed or when it hangs on a mesh point the piece meets.
            bool met = false;
            for (size_t n = firstNode; n < nodes.size() && !met; ++n)
                met = nodes[n].m_pSegment == segment ||
                      (nodes[n].m_pPoint != nullptr && nodes[n].m_pPoint->IndexOf(segment) >= 0);
            if (met)
                continue;
            P2f outline[4];
            int32_t count = 0;
            segment->GetSurfaceOutline(outline, count);
            if (!OutlineMeetsQuad(outline, count, quad))
                continue;
            // Overlapping a road on the ground without joining it leaves no room; at a bridge the
            // clearance test decides.
            if (!segment->IsBridge())
                return entPOSINGERROR_NOROOM;
            float deck = 0.0f, clearance = 0.0f;
            segment->GetBridgeFootprint(m_ScratchBoxes, deck, clearance, 0.0f);
            const int32_t code = TestBoxesClearance(m_ScratchBoxes, deck, clearance, box, 0.0f);
            if (code != entPOSINGERROR_NONE)
                return code;
        }
        const int32_t slope = TestPieceSlope(sub, true);
        if (slope != entPOSINGERROR_NONE)
            return slope;
    }

    const entInterfaceHooks& hooks = entGetInterfaceHooks();
    // Under these conditions a new road has to touch the network, but one connection among all the
    // gathered nodes is enough. With no segments yet there is nothing to connect to, so the first
    // road needs none.
    if (!hooks.m_HasSelectedBuildingPrototype() && !hooks.m_IsGameUnrestricted() && !roads->GetSegments().empty())
    {
        bool connected = false;
        for (const PosingNode& node : nodes)
            connected = connected || node.m_pPoint != nullptr || node.m_pSegment != nullptr;
        if (!connected)
            return entPOSINGERROR_UNCONNECTEDROAD;
    }

    for (size_t i = 0; i + 1 < m_ConnectionPieces.size(); ++i)
    {
        const PosingRoadPiece& first = m_ConnectionPieces[i];
        const PosingRoadPiece& second = m_ConnectionPieces[i + 1];
        if (!(std::fabs(first.m_End.x - second.m_Start.x) < 1.0f && std::fabs(first.m_End.y - second.m_Start.y) < 1.0f))
            continue;
        // Looks from the shared corner along both pieces. A straight continuation gives π and a
        // right angle π/2, which pass; a path that folds back at 30 degrees gives 0.524 and is
        // refused.
        const float back = Direction(first.m_End.x, first.m_End.y, first.m_Start.x, first.m_Start.y);
        const float ahead = Direction(second.m_Start.x, second.m_Start.y, second.m_End.x, second.m_End.y);
        if (IsNarrow(AngleDistance(back, ahead)))
            return entPOSINGERROR_CROSSROADSANGLE;
    }
    return entPOSINGERROR_NONE;
}

// The destroyed lists are cleared before the test, which appends to them, and the pieces are built
// before they are tested. With no point, or the cursor still on the first one, m_Error and m_Valid
// keep their former values.
void entPosing::TestValidPosingRoad()
{
    if (m_Points.empty())
        return;
    const P3f& first = m_Points[0];
    if (std::fabs(m_Position.x - first.x) < 1e-6f && std::fabs(m_Position.y - first.y) < 1e-6f)
        return;
    ClearDestroyedLists();
    BuildRoadPieces();
    m_Error = TestRoadPieces();
    m_Valid = m_Error == entPOSINGERROR_NONE;
}
