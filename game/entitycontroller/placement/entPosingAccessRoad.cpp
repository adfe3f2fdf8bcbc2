// entPosingAccessRoad: the access road a building lays to the network, its candidate test and the mode-0 test.
#include "entPosing.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entRoadLink.h"
#include "proPrototype.h"
#include "srdMeshSegment.h"
#include "srdRoadGrid.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"

#include <cmath>

namespace {

P2f Plan(const P3f& p)
{
    return P2f(p.x, p.y);
}

// The road-grid node nearest to the point.
P2f GridNode(const srdRoadGrid& grid, const P2f& point)
{
    return grid.CellPosition(grid.NearestCell(point, 0.0f), 0.0f);
}

} // namespace

// Height is sampled from the terrain at the plan point, so a point shifted in plan has to pass
// through here again or it keeps the height of its old place.
P3f entPosing::OnGround(const P2f& point) const
{
    return P3f(point.x, point.y, TerrainHeightAt(point.x, point.y));
}

// Builds one candidate route from three chained pieces and leaves it in m_ConnectionPieces and
// m_RoadPieces whatever the verdict. BuildAccessRoad depends on that: after a success the members
// already hold the road, and after a failure it copies them as the route to show. m_Footprint must
// already describe the building at its moved place.
bool entPosing::TestAccessRoadCandidate(const PosingRoadPiece& p1, const PosingRoadPiece& p2, const PosingRoadPiece& p3)
{
    const float lift = srdRoadParameters::GetActive().m_PointLift;
    qkVector<PosingRoadPiece> pieces;
    pieces.push_back(p1);
    // The second piece is dropped when it lies on the first's line inside the first's extent.
    const P2f a = Plan(p1.m_Start), b = Plan(p1.m_End);
    const P2f d = b - a;
    // A first piece of no length gives len2 = 0; t then becomes -1, nothing counts as lying on it,
    // and the second piece stays.
    const float len2 = d.Dot(d);
    auto onFirst = [&](const P3f& q) {
        const P2f v = Plan(q) - a;
        // The cross product is the distance from the line times the first piece's length, so the
        // limit below amounts to 0.01 units of sideways distance. With d = (100, 0) and v = (30,
        // 0.005), cross is 0.5 against a limit of 1 and t is 0.3, so the point is on the piece.
        const float cross = d.x * v.y - d.y * v.x;
        const float t = len2 > 0.0f ? v.Dot(d) / len2 : -1.0f;
        return std::fabs(cross) <= 0.01f * std::sqrt(len2) && t >= 0.0f && t <= 1.0f;
    };
    if (!(onFirst(p2.m_Start) && onFirst(p2.m_End)))
        pieces.push_back(p2);
    pieces.push_back(p3);
    qkVector<PosingRoadPiece> kept;
    for (PosingRoadPiece piece : pieces)
    {
        // Only the plan extent counts. A corner that coincides with the road's end or with the
        // crossing gives such an empty piece, and a height difference alone does not save it.
        if (std::fabs(piece.m_End.x - piece.m_Start.x) < 0.01f && std::fabs(piece.m_End.y - piece.m_Start.y) < 0.01f)
            continue;
        piece.m_Start.z += lift;
        piece.m_End.z += lift;
        kept.push_back(piece);
    }
    // Stored before either test below, so a return of false still leaves this candidate readable.
    m_ConnectionPieces = kept;
    m_RoadPieces = kept;
    // No piece may cross the building's own footprint.
    for (const PosingRoadPiece& piece : kept)
    {
        entFootprintRect band;
        band.InitFromSegment(Plan(piece.m_Start), Plan(piece.m_End), 0.0f, 1.0f);
        if (band.OverlapsRect(m_Footprint))
            return false;
    }
    return TestRoadPieces() == entPOSINGERROR_NONE;
}

// Snaps the ghost to the grid, lays a base stretch a-b along one side, then tries to join it to
// nearby segments, nearest first, with two L-shaped routes for each. The first route that passes
// wins; otherwise a rejected route or a stand-alone stretch is kept.
void entPosing::BuildAccessRoad()
{
    srdRoadManager* roads = srdRoadManager::Get();
    if (roads == nullptr || m_Ghost == nullptr || m_Prototype == nullptr)
        return;
    const srdRoadParameters& parameters = roads->GetParameters();
    const srdRoadGrid& grid = roads->GetGrid();
    const float w = parameters.m_OuterHalfWidth;
    const float g = parameters.m_RoadScale;
    const float lift = parameters.m_PointLift;
    const float depth = m_Prototype->m_GabaritWidth;
    const float size = m_Prototype->m_GabaritHeight;
    const float hd = 0.5f * depth, hs = 0.5f * size;
    const qmMatrix matrix = m_Ghost->GetMatrix();
    const float* m = matrix.GetElements();
    const P2f x(m[0], m[1]), y(m[4], m[5]);
    const P3f t = m_Ghost->GetPosition();

    // The corner moves to a grid node, offset by the road's half width, and the ghost with it.
    const P2f corner = Plan(t) - x * hd - y * hs;
    const P2f offset(w, w);
    // The offset comes off before snapping and goes back on after, so it is the road's line, not
    // the wall, that falls on a node. If nodes were 500 apart and w were 250, a corner at 1300
    // would give 1050, snap to 1000 and end at 1250.
    const P2f moved = GridNode(grid, corner - offset) + offset;
    const P2f centre = Plan(t) + (moved - corner);
    qmMatrix transform = matrix;
    transform.SetTranslation(P3f(centre.x, centre.y, TerrainHeightAt(centre.x, centre.y) + lift));
    m_Ghost->SetMatrix(transform);
    m_Ghost->SetPosition(centre.x, centre.y, TerrainHeightAt(centre.x, centre.y) + lift);
    const float box[6] = {-hd, -hs, 0.0f, hd, hs, 0.0f};
    // The footprint has to follow the moved transform before any candidate is tested, since
    // TestAccessRoadCandidate rejects pieces that overlap it.
    m_Footprint.InitFromBox(box, transform.GetElements(), 0.0f);

    // The access road runs along the building's side.
    const P3f a = OnGround(GridNode(grid, moved - x * w - y * w));
    // The end is measured from the snapped start, not from the corner, and is snapped again, so
    // both ends of the base stretch are nodes.
    const P3f b = OnGround(GridNode(grid, Plan(a) + x * (depth + g)));
    qkVector<srdRoadNearRecord> nearA, nearB;
    roads->GetNearestSegments(a, 6, false, false, nearA);
    roads->GetNearestSegments(b, 6, false, false, nearB);

    entRoadLink link;
    bool accepted = false;
    bool remembered = false;
    qkVector<PosingRoadPiece> rejected;
    srdMeshSegment* rejectedSegment = nullptr;
    size_t i = 0, j = 0;
    while (!accepted && (i < nearA.size() || j < nearB.size()))
    {
        // Merges the two lists by taking the nearer head, with ties going to a; the order is
        // nearest first overall as long as each list is sorted. Distances 4, 25 for a and 9 for b
        // are visited as 4, 9, 25.
        const bool fromA =
            j >= nearB.size() || (i < nearA.size() && nearA[i].m_fDistanceSquared <= nearB[j].m_fDistanceSquared);
        // The index advances here, ahead of the continue statements, so a skipped entry cannot be
        // visited again.
        const srdRoadNearRecord& entry = fromA ? nearA[i++] : nearB[j++];
        if (entry.m_pSegment == nullptr)
            continue;
        P2f crossing;
        if (!FindGridCrossingOnSegment(*entry.m_pSegment, P2f(entry.x, entry.y), crossing))
            continue;
        const P3f q = OnGround(crossing);
        // n is the end whose list gave the segment and o the opposite one, so the pieces chain o,
        // n, corner, q without a gap.
        const P3f& n = fromA ? a : b;
        const P3f& o = fromA ? b : a;
        const P2f node = GridNode(grid, crossing);
        const P3f corners[2] = {OnGround(P2f(n.x, q.y)), OnGround(P2f(q.x, n.y))};
        // The last leg runs along x at height q.y for the first corner and along y at q.x for the
        // second, so each corner is allowed only if that leg lies on a grid line. For q = (1200,
        // 1000) and node (1000, 1000), only the first is tried.
        const bool usable[2] = {q.y == node.y, q.x == node.x};
        for (int k = 0; k < 2 && !accepted; ++k)
        {
            if (!usable[k])
                continue;
            const PosingRoadPiece p1{o, n}, p2{n, corners[k]}, p3{corners[k], q};
            if (TestAccessRoadCandidate(p1, p2, p3))
            {
                accepted = true;
                link.SetSegment(entry.m_pSegment);
                link.SetAccessPoint(P3f(q.x, q.y, entry.m_pSegment->GetPointAtProjection(crossing, true)));
            }
            else if (!remembered)
            {
                // Only the first rejection is kept, the earliest in visiting order. It must be
                // copied now, because the next candidate overwrites m_ConnectionPieces.
                remembered = true;
                rejected = m_ConnectionPieces;
                rejectedSegment = entry.m_pSegment;
            }
        }
    }
    if (!accepted)
    {
        m_ConnectionPieces.clear();
        // With segments near both ends the nearest rejected route is shown, or nothing if no route
        // could even be formed. With either list empty the building gets a stretch of its own.
        if (!nearA.empty() && !nearB.empty())
        {
            if (remembered)
            {
                // The pieces come from the candidate test, already raised.
                m_ConnectionPieces = rejected;
                link.SetSegment(rejectedSegment);
            }
        }
        else
        {
            qkVector<PosingRoadPiece> pieces;
            // A selected building prototype gets a closed ring a-b-c-d around the building,
            // otherwise just the side a-b. These pieces skipped the candidate test, so the lift is
            // added here.
            if (entGetInterfaceHooks().m_HasSelectedBuildingPrototype())
            {
                const P3f c = OnGround(Plan(b) + y * (size + g));
                const P3f d = OnGround(Plan(a) + y * (size + g));
                pieces = {{a, b}, {b, c}, {c, d}, {d, a}};
            }
            else
                pieces = {{a, b}};
            for (PosingRoadPiece& piece : pieces)
            {
                piece.m_Start.z += lift;
                piece.m_End.z += lift;
            }
            m_ConnectionPieces = pieces;
        }
        m_RoadPieces = m_ConnectionPieces;
    }
    // Set on every path that gets this far, so a link from an earlier position is replaced even
    // when no segment was found.
    m_Ghost->SetRoadLink(link);
}

// Checks the road first, then settles the ghost's height, then checks what occupies the ground.
// The first failure sets m_Error and m_Valid and ends the test.
void entPosing::TestValidPosingBuilding()
{
    if (m_Ghost == nullptr || m_Prototype == nullptr)
        return;
    m_RoadPieces = m_ConnectionPieces;
    // A building turned to a road lays nothing: no piece to test, none to connect.
    int32_t code = entPOSINGERROR_NONE;
    // With no road the sub-pieces are emptied, because the height step below reads the first of
    // them and would otherwise take its height from an earlier road.
    if (!m_ConnectionPieces.empty())
        code = TestRoadPieces();
    else if (srdRoadManager* roads = srdRoadManager::Get())
        roads->GetSubPieces().clear();
    if (code != entPOSINGERROR_NONE)
    {
        m_Error = code;
        m_Valid = false;
        return;
    }
    P3f at = m_Ghost->GetPosition();
    if (m_Prototype->m_AboveWater)
        at.z = float(GetTerrain().m_WaterLevel) + 80.0f;
    else if (srdRoadManager* roads = srdRoadManager::Get(); roads != nullptr && !roads->GetSubPieces().empty())
    {
        const srdRoadSubPiece& first = roads->GetSubPieces()[0];
        // The building stands at the road's height halfway along the first sub-piece, for example
        // at 300 on a length of 600.
        at.z = SubPieceHeightAt(first, 0.5f * first.GetLength());
    }
    m_Ghost->SetPosition(at.x, at.y, at.z);
    // What stands in the way (the footprint less the tolerance) is no room.
    qkVector<entBase*> removable, resources;
    entFootprintRect shrunk;
    // Negative growth shrinks the rectangle, so an entity that reaches in by less than the
    // tolerance does not count. The final TestFootprint uses the full footprint.
    shrunk.InitGrown(m_Footprint, -m_Params.m_BuildingCollisionTolerance, -m_Params.m_BuildingCollisionTolerance);
    if (CollectEntitiesInRect(shrunk, removable, resources) > 0)
    {
        m_Error = entPOSINGERROR_NOROOM;
        m_Valid = false;
        return;
    }
    m_Valid = TestFootprint(m_Footprint);
}
