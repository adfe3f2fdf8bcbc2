// srdRoadManagerEdit: the road network's edits: laying roads and bridges, retyping, deleting, the piece
// analysis and the passes after every edit.
#include "entBase.h"
#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadDraw.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;
constexpr float s_TwoPi = 6.28318530717958647692f;
// Radians in the heading comparisons, about 0.57 degrees; HitTestPiece also holds it against a
// sine, which for angles this small is nearly the same number.
constexpr float s_ParallelTolerance = 0.01f;
// The recursion of the overlap tests ends long before this depth on any real network; the bound only keeps
// a degenerate float case from exhausting the stack.
constexpr int32_t s_MaxPieceDepth = 256;

P2f Flat(const P3f& p)
{
    return P2f(p.x, p.y);
}

// Gives the angle in the range from 0 up to but not including two pi, and 0 for a zero vector. (0,
// -1) gives -1.571 from atan2 and comes back as 4.712.
float Heading(float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return 0.0f;
    float a = std::atan2(dy, dx);
    if (a < 0.0f)
        a += s_TwoPi;
    // A tiny negative angle plus two pi can round to two pi itself in float; it is folded to 0 to
    // keep the range half open.
    return a >= s_TwoPi ? 0.0f : a;
}

float GroundHeight(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

// Turns piece so that it runs the same way as reference, judged by the sign of the dot product.
// With a reference from (0, 0) to (10, 0), a piece from (8, 0) to (2, 0) gives -60 and is swapped.
// Only the two ends change places, so anything else in the piece that depends on direction must be
// filled in afterwards.
template <class T> void OrientLike(const PosingRoadPiece& reference, T& piece)
{
    const float rx = reference.m_End.x - reference.m_Start.x;
    const float ry = reference.m_End.y - reference.m_Start.y;
    const float px = piece.m_End.x - piece.m_Start.x;
    const float py = piece.m_End.y - piece.m_Start.y;
    if (rx * px + ry * py <= 0.0f)
        std::swap(piece.m_Start, piece.m_End);
}

// The edits run on the main thread only.
int32_t s_Depth = 0;

// Counts the depth of the recursive piece operations while it lives.
struct DepthGuard
{
    // AddStraightPiece and AnalysePiece share this counter. As a guard object it is also counted
    // down on their early returns.
    DepthGuard() { ++s_Depth; }
    ~DepthGuard() { --s_Depth; }
    bool TooDeep() const { return s_Depth > s_MaxPieceDepth; }
};

} // namespace

// Creates a segment and enters it at both points and at the back of m_Segments. It neither touches
// the points nor gives the segment a profile; the caller has to do both.
srdMeshSegment* srdRoadManager::NewSegment(srdRoadMeshPoint* start, srdRoadMeshPoint* end, int32_t type)
{
    srdMeshSegment* segment = new srdMeshSegment;
    segment->m_nSerial = m_nNextSegmentSerial++;
    segment->SetType(type);
    segment->SetPoints(start, end);
    start->AddSegment(segment);
    end->AddSegment(segment);
    m_Segments.push_back(segment);
    m_bPackedValid = false;
    return segment;
}

// Notes a point for RebuildTouched. The same point may be entered several times; RebuildTouched
// filters repeated segments, and Untouch takes out all entries of the point.
void srdRoadManager::Touch(srdRoadMeshPoint* point)
{
    m_Touched.push_back(point);
}

// Has to run before a point is deleted, because m_Touched holds plain pointers that RebuildTouched
// follows.
void srdRoadManager::Untouch(srdRoadMeshPoint* point)
{
    m_Touched.erase(std::remove(m_Touched.begin(), m_Touched.end(), point), m_Touched.end());
}

// The hooks are handed the segment itself, so this must run before the delete. Clearing
// m_pCurrentSegment keeps Render from drawing a segment that is gone.
void srdRoadManager::TellSegmentGone(srdMeshSegment* segment)
{
    srdRoadHooks& hooks = srdGetRoadHooks();
    hooks.m_ForgetTrafficSegment(segment);
    hooks.m_RemoveFurniture(segment);
    hooks.m_ForgetMapSegment(segment);
    hooks.m_SegmentChanged(segment, true);
    if (m_pCurrentSegment == segment)
        m_pCurrentSegment = nullptr;
}

void srdRoadManager::OfferToEntities(srdMeshSegment* segment)
{
    srdGetRoadHooks().m_OfferSegment(segment);
}

void srdRoadManager::RecomputeValues()
{
    srdGetRoadHooks().m_RecomputeValues();
}

void srdRoadManager::RemovePointFromList(srdRoadMeshPoint* point)
{
    auto at = std::find(m_Points.begin(), m_Points.end(), point);
    if (at != m_Points.end())
        m_Points.erase(at);
}

void srdRoadManager::RemoveSegmentFromList(srdMeshSegment* segment)
{
    auto at = std::find(m_Segments.begin(), m_Segments.end(), segment);
    if (at != m_Segments.end())
        m_Segments.erase(at);
    // Cleared even when the segment was not in the list, which costs no more than another packing.
    m_bPackedValid = false;
}

void srdRoadManager::OrientPiece(const PosingRoadPiece& reference, PosingRoadPiece& piece)
{
    OrientLike(reference, piece);
}

// Lengthens the piece in the plane by a fifth of the point tolerance, at the end and, unless
// keepStart is set, at the start. A road drawn up to another one but stopping just short then
// still crosses it. With a tolerance of 50, each moved end goes 10 units outward. Heights stay as
// they were.
void srdRoadManager::ExtendPiece(PosingRoadPiece& piece, bool keepStart) const
{
    const float extension = 0.2f * m_Parameters.m_PointTolerance;
    const float dx = piece.m_End.x - piece.m_Start.x;
    const float dy = piece.m_End.y - piece.m_Start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that a NaN length leaves here too, before the division.
    if (!(length > 0.0f))
        return;
    const float ux = dx / length * extension;
    const float uy = dy / length * extension;
    piece.m_End.x += ux;
    piece.m_End.y += uy;
    if (!keepStart)
    {
        piece.m_Start.x -= ux;
        piece.m_Start.y -= uy;
    }
}

// Looks for the first segment in list order that lies along the piece and shares a stretch with
// it, and describes that one alone. The parts of the piece beyond it go into the remainders, on
// which the callers repeat the test. With no such segment the record is left as it came, so flags
// of 0 mean open ground.
void srdRoadManager::HitTestPiece(const PosingRoadPiece& piece, srdRoadHitRecord& hit, bool keepTypes) const
{
    const float dx = piece.m_End.x - piece.m_Start.x;
    const float dy = piece.m_End.y - piece.m_Start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f))
        return;
    const P2f u(dx / length, dy / length);
    const float angle = Heading(dx, dy);
    const float minX = std::min(piece.m_Start.x, piece.m_End.x) - 2.0f;
    const float maxX = std::max(piece.m_Start.x, piece.m_End.x) + 2.0f;
    const float minY = std::min(piece.m_Start.y, piece.m_End.y) - 2.0f;
    const float maxY = std::max(piece.m_Start.y, piece.m_End.y) + 2.0f;
    for (srdMeshSegment* segment : m_Segments)
    {
        const float* r = segment->GetBounds();
        // The bounds are read as minimum x, minimum y, maximum x, maximum y. The margin of 2 units
        // keeps a road along an axis, whose rectangle has almost no width, from being dropped by
        // small float differences.
        if (r[2] < minX || r[0] > maxX || r[3] < minY || r[1] > maxY)
            continue;
        const float heading = segment->GetHeading();
        // A segment may have been laid in either direction, so the opposite heading counts as
        // parallel too.
        if (AngleDistance(heading, angle) > s_ParallelTolerance &&
            AngleDistance(heading, std::fmod(angle + s_Pi, s_TwoPi)) > s_ParallelTolerance)
            continue;
        const P3f& s = segment->GetStart()->GetPosition();
        const P3f& e = segment->GetEnd()->GetPosition();
        P2f d(s.x - piece.m_Start.x, s.y - piece.m_Start.y);
        // Parallel is not enough; the segment must also lie on the piece's line. A segment start
        // within 1 unit of the piece's start passes at once, which also avoids dividing by a size
        // near zero. Otherwise the sine of the angle between the line to it and the piece must
        // stay within 0.01, so the permitted sideways offset grows with distance: 5 units at a
        // distance of 500.
        if (!(std::fabs(d.x) <= 1.0f && std::fabs(d.y) <= 1.0f))
        {
            const float size = std::sqrt(d.x * d.x + d.y * d.y);
            d = P2f(d.x / size, d.y / size);
            if (std::fabs(d.x * -u.y + d.y * u.x) > s_ParallelTolerance)
                continue;
        }
        // Both segment ends are projected on the piece, as distances from its start; values below
        // 0 or above length lie outside it.
        const float tS = (s.x - piece.m_Start.x) * u.x + (s.y - piece.m_Start.y) * u.y;
        const float tE = (e.x - piece.m_Start.x) * u.x + (e.y - piece.m_Start.y) * u.y;
        const float lo = std::min(tS, tE);
        const float hi = std::max(tS, tE);
        // The shared stretch must be at least about 1 unit. On a piece of length 100, a segment
        // that begins at 100 fails because 101 is more than 100, so roads that merely meet end to
        // end are no overlap.
        if (!(lo + 1.0f <= length && hi >= 1.0f))
            continue;

        const P3f& nearEnd = tS <= tE ? s : e;
        const P3f& farEnd = tS <= tE ? e : s;
        hit.m_pSegment = segment;
        // The four cases for a piece of length 100: a segment from 20 to 60 leaves 0 to 20 and 100
        // back to 60; one from 20 to 150 leaves 0 to 20; one from -10 to 120 covers the piece and
        // leaves nothing; one from -10 to 60 leaves 60 to 100. Within 1 unit of the end, the
        // segment counts as reaching it.
        if (lo > 0.0f && hi + 1.0f < length)
        {
            hit.m_Flags |= srdRoadHitRecord::FIRST_REMAINDER | srdRoadHitRecord::SECOND_REMAINDER;
            hit.m_First = PosingRoadPiece{piece.m_Start, nearEnd};
            hit.m_Second = PosingRoadPiece{piece.m_End, farEnd};
            hit.m_OverlapStart = s;
            hit.m_OverlapEnd = e;
        }
        else if (lo > 0.0f)
        {
            hit.m_Flags |= srdRoadHitRecord::FIRST_REMAINDER;
            hit.m_First = PosingRoadPiece{piece.m_Start, nearEnd};
            hit.m_OverlapStart = nearEnd;
            hit.m_OverlapEnd = piece.m_End;
        }
        else if (hi + 1.0f > length)
        {
            // The piece lies wholly on the segment here. The piece end nearer to the segment's
            // start becomes the start of the overlap.
            const float ds =
                (piece.m_Start.x - s.x) * (piece.m_Start.x - s.x) + (piece.m_Start.y - s.y) * (piece.m_Start.y - s.y);
            const float de =
                (piece.m_End.x - s.x) * (piece.m_End.x - s.x) + (piece.m_End.y - s.y) * (piece.m_End.y - s.y);
            hit.m_OverlapStart = ds <= de ? piece.m_Start : piece.m_End;
            hit.m_OverlapEnd = ds <= de ? piece.m_End : piece.m_Start;
        }
        else
        {
            hit.m_Flags |= srdRoadHitRecord::SECOND_REMAINDER;
            hit.m_Second = PosingRoadPiece{farEnd, piece.m_End};
            hit.m_OverlapStart = piece.m_Start;
            hit.m_OverlapEnd = farEnd;
        }
        // One of the two kinds is set on every hit, so the flags are non-zero even when no
        // remainder is left.
        hit.m_Flags |=
            (keepTypes || segment->GetType() == m_nCurrentRoadType) ? srdRoadHitRecord::KEEP : srdRoadHitRecord::RETYPE;
        // The overlap is handed on in the segment's own direction, whichever way the piece was
        // drawn. The retyping in AddStraightPiece depends on that: it cuts at the overlap's start
        // first and then looks for its end between there and the segment's end.
        const float ox = hit.m_OverlapEnd.x - hit.m_OverlapStart.x;
        const float oy = hit.m_OverlapEnd.y - hit.m_OverlapStart.y;
        if (ox * (e.x - s.x) + oy * (e.y - s.y) < 0.0f)
            std::swap(hit.m_OverlapStart, hit.m_OverlapEnd);
        return;
    }
}

// Appends to m_Crossings without emptying it, so the callers clear it first. The results come in
// the order of m_Segments, not along the piece. The network itself is left unchanged here, which
// lets the callers split segments afterwards without disturbing this loop.
bool srdRoadManager::FindCrossings(const PosingRoadPiece& piece)
{
    const float tolerance = m_Parameters.m_PointTolerance;
    if (std::fabs(piece.m_End.x - piece.m_Start.x) < tolerance &&
        std::fabs(piece.m_End.y - piece.m_Start.y) < tolerance)
        return false;
    bool found = false;
    const P2f a0 = Flat(piece.m_Start);
    const P2f a1 = Flat(piece.m_End);
    for (srdMeshSegment* segment : m_Segments)
    {
        const P2f b0 = Flat(segment->GetStart()->GetPosition());
        const P2f b1 = Flat(segment->GetEnd()->GetPosition());
        // A segment that shares an exact end with the piece is joined to it, not crossed by it.
        if ((a0.x == b0.x && a0.y == b0.y) || (a0.x == b1.x && a0.y == b1.y) || (a1.x == b0.x && a1.y == b0.y) ||
            (a1.x == b1.x && a1.y == b1.y))
            continue;
        P2f at;
        if (!qmSegmentIntersection2D(at, a0, a1, b0, b1))
            continue;
        // The fraction along the piece is taken from x, or from y when the piece has no extent in
        // x. A crossing at x = 25 on a piece from x = 0 to x = 100 gives 0.25.
        const float t = a1.x == a0.x ? (at.y - a0.y) / (a1.y - a0.y) : (at.x - a0.x) / (a1.x - a0.x);
        m_Crossings.push_back(srdRoadCrossing{segment, at.x, at.y, GroundHeight(at.x, at.y), t});
        found = true;
    }
    return found;
}

// Cuts a segment in two at the position. The existing object keeps the part from its start to the
// new point, and a new segment of the same type takes the rest: A to B cut at P leaves A to P in
// the old one and P to B in the new one. Returns false, with no cut made, when the position falls
// on one of the ends.
bool srdRoadManager::SplitSegmentAt(srdMeshSegment* segment, const P3f& position)
{
    srdRoadMeshPoint* start = segment->GetStart();
    srdRoadMeshPoint* end = segment->GetEnd();
    if (PointsEqual(position, start->GetPosition()) || PointsEqual(position, end->GetPosition()))
        return false;
    Touch(start);
    Touch(end);
    srdRoadMeshPoint* p = FindOrCreatePoint(position, true);
    // The lookup can still hand back one of the ends; cutting there would leave a segment with the
    // same point at both ends.
    if (p == start || p == end)
        return false;
    srdMeshSegment* n = NewSegment(p, end, segment->GetType());
    // The new half reads its profile from the uncut segment, so this must come before CutProfile.
    n->CopyProfileFrom(end, *segment);
    end->RemoveSegment(segment);
    segment->CutProfile(start, p);
    segment->SetPoint(1, p);
    m_bPackedValid = false;
    p->AddSegment(segment);
    Touch(p);
    // The entity links were made for the whole length, part of which now belongs to the new
    // segment.
    segment->ClearEntities();
    return true;
}

// Lays one piece by recursion. If it runs along an existing segment, that stretch is retyped or
// kept and the remainders are laid by further calls. If not, the roads it crosses are split and
// new segments are laid from crossing to crossing. Returns the hit flags in the first case and the
// number of crossings in the second. The caller clears m_Touched before and runs the merge and
// rebuild passes after.
uint32_t srdRoadManager::AddStraightPiece(const PosingRoadPiece& piece, bool extend, bool keepStart, bool keepTypes)
{
    DepthGuard depth;
    if (depth.TooDeep())
        return 0;
    srdRoadHitRecord hit;
    HitTestPiece(piece, hit, keepTypes);
    srdRoadHooks& hooks = srdGetRoadHooks();
    // Retyping 30 to 60 of a segment s from 0 to 100: a new segment takes 0 to 30 in the old type
    // and s shrinks to 30 to 100; then another new one takes 30 to 60 in the current type and s
    // ends as 60 to 100, still of the old type.
    if ((hit.m_Flags & srdRoadHitRecord::RETYPE) != 0)
    {
        srdMeshSegment* s = hit.m_pSegment;
        srdRoadMeshPoint* e = FindOrCreatePoint(hit.m_OverlapStart, true);
        Touch(e);
        if (s->GetStart() != e && s->GetEnd() != e)
        {
            srdRoadMeshPoint* oldStart = s->GetStart();
            Touch(oldStart);
            srdMeshSegment* t = NewSegment(oldStart, e, s->GetType());
            t->CopyProfileFrom(oldStart, *s);
            oldStart->RemoveSegment(s);
            s->CutProfile(s->GetEnd(), e);
            s->SetPoint(0, e);
            m_bPackedValid = false;
            e->AddSegment(s);
        }
        srdRoadMeshPoint* m = FindOrCreatePoint(hit.m_OverlapEnd, true);
        Touch(m);
        // The overlap reaches the end of s, so what is left of s is exactly the stretch to retype.
        if (m == s->GetEnd())
        {
            s->SetType(m_nCurrentRoadType);
            s->MarkDirty();
        }
        else if (m != s->GetStart())
        {
            Touch(s->GetEnd());
            srdRoadMeshPoint* from = s->GetStart();
            srdMeshSegment* w = NewSegment(from, m, m_nCurrentRoadType);
            w->CopyProfileFrom(from, *s);
            from->RemoveSegment(s);
            s->CutProfile(s->GetEnd(), m);
            s->SetPoint(0, m);
            m_bPackedValid = false;
            m->AddSegment(s);
        }
        OfferToEntities(s);
        hooks.m_SegmentChanged(s, false);
    }
    // Nothing about the segment changes, but touching its ends puts it through RebuildTouched with
    // the new road.
    if ((hit.m_Flags & srdRoadHitRecord::KEEP) != 0)
    {
        Touch(hit.m_pSegment->GetStart());
        Touch(hit.m_pSegment->GetEnd());
    }
    if ((hit.m_Flags & srdRoadHitRecord::FIRST_REMAINDER) != 0)
        AddStraightPiece(hit.m_First, extend, keepStart, keepTypes);
    if ((hit.m_Flags & srdRoadHitRecord::SECOND_REMAINDER) != 0)
        AddStraightPiece(hit.m_Second, extend, keepStart, keepTypes);
    // m_Crossings and m_Crossed are shared by all levels of the recursion. A level that recursed
    // leaves here, before using them, so no inner call can overwrite lists still in use.
    if (hit.m_Flags != 0)
        return hit.m_Flags;

    // The longer copy serves the search for crossings alone; the road is laid between the ends of
    // the piece as given.
    PosingRoadPiece copy = piece;
    if (extend)
        ExtendPiece(copy, keepStart);
    m_Crossings.clear();
    FindCrossings(copy);
    m_Crossed.clear();
    for (const srdRoadCrossing& crossing : m_Crossings)
    {
        m_Crossed.push_back(crossing.m_pSegment);
        // A bridge is left whole. The new road still gets a point where it crosses one, which
        // MergeStraightPoints can take out again if it joins two straight lengths of the same
        // type.
        if (!crossing.m_pSegment->IsBridge())
            SplitSegmentAt(crossing.m_pSegment, P3f(crossing.x, crossing.y, crossing.z));
    }
    // Laying goes from start to end, so crossings found at 0.7 and 0.2 have to be taken as 0.2 and
    // 0.7.
    std::stable_sort(m_Crossings.begin(), m_Crossings.end(),
                     [](const srdRoadCrossing& a, const srdRoadCrossing& b) { return a.t < b.t; });

    srdRoadMeshPoint* prev = FindOrCreatePoint(piece.m_Start, true);
    Touch(prev);
    float prevT = 0.0f;
    // Starts from whatever prev is at the time of the call, so prev must be moved on after laying,
    // not before.
    auto lay = [&](srdRoadMeshPoint* to) {
        srdMeshSegment* segment = NewSegment(prev, to, m_nCurrentRoadType);
        segment->SampleProfile();
        OfferToEntities(segment);
    };
    for (const srdRoadCrossing& crossing : m_Crossings)
    {
        // Several roads meeting in one place give the same fraction and need one point. Crossings
        // within 0.3 percent of either end are left to the end points, which avoids slivers: on a
        // length of 1000 that is 3 units.
        if (crossing.t == prevT || !(crossing.t > 0.003f && crossing.t < 0.997f))
            continue;
        srdRoadMeshPoint* a = FindOrCreatePoint(P3f(crossing.x, crossing.y, crossing.z), true);
        Touch(a);
        if (a != prev)
            lay(a);
        prev = a;
        prevT = crossing.t;
    }
    srdRoadMeshPoint* last = FindOrCreatePoint(piece.m_End, true);
    Touch(last);
    if (last != prev)
        lay(last);
    for (srdMeshSegment* crossed : m_Crossed)
        hooks.m_SegmentChanged(crossed, false);
    return static_cast<uint32_t>(m_Crossings.size());
}

// The order of the passes matters. Merging deletes points and segments and touches others, so it
// comes before the rebuild, and the totals are summed once the network has its final segments.
void srdRoadManager::AddStraightRoad(const PosingRoadPiece& piece, bool extend, bool keepStart, bool keepTypes)
{
    const size_t before = m_Segments.size();
    m_Touched.clear();
    AddStraightPiece(piece, extend, keepStart, keepTypes);
    MergeStraightPoints();
    RebuildTouched();
    for (size_t i = before; i < m_Segments.size(); ++i)
        SeedCarpets(*m_Segments[i]);
    UpdateTotals();
    RecomputeValues();
}

// Unlike a road, a bridge becomes a single segment however many roads it passes. Only roads met at
// its two ends are split, to join it there; those crossed in between stay whole and are just
// reported as changed. Returns the number of crossings found.
int32_t srdRoadManager::AddBridgeSegment(const srdRoadSubPiece& description, const qkVector<int32_t>& parts,
                                         const qkVector<P2f>& piers)
{
    PosingRoadPiece piece{description.m_Start, description.m_End};
    ExtendPiece(piece, false);
    m_Crossings.clear();
    FindCrossings(piece);
    m_Crossed.clear();
    for (const srdRoadCrossing& crossing : m_Crossings)
    {
        m_Crossed.push_back(crossing.m_pSegment);
        const P3f at(crossing.x, crossing.y, crossing.z);
        if (!crossing.m_pSegment->IsBridge() &&
            (PointsEqual(at, description.m_Start) || PointsEqual(at, description.m_End)))
            SplitSegmentAt(crossing.m_pSegment, at);
    }
    std::stable_sort(m_Crossings.begin(), m_Crossings.end(),
                     [](const srdRoadCrossing& a, const srdRoadCrossing& b) { return a.t < b.t; });
    srdRoadMeshPoint* g = FindOrCreatePoint(description.m_Start, true);
    srdRoadMeshPoint* h = FindOrCreatePoint(description.m_End, true);
    Touch(g);
    Touch(h);
    // Ends that resolve to one point would give a bridge without length, so none is built.
    if (g != h)
    {
        srdMeshSegment* segment = NewSegment(g, h, m_nCurrentRoadType);
        segment->BuildBridge(m_pCurrentRoadPrototype, description, parts, piers);
        m_bPackedValid = false;
        OfferToEntities(segment);
    }
    for (srdMeshSegment* crossed : m_Crossed)
        srdGetRoadHooks().m_SegmentChanged(crossed, false);
    return static_cast<int32_t>(m_Crossings.size());
}

void srdRoadManager::AddBridge(const srdRoadSubPiece& description, const qkVector<int32_t>& parts,
                               const qkVector<P2f>& piers)
{
    const size_t before = m_Segments.size();
    m_Touched.clear();
    AddBridgeSegment(description, parts, piers);
    MergeStraightPoints();
    RebuildTouched();
    for (size_t i = before; i < m_Segments.size(); ++i)
        SeedCarpets(*m_Segments[i]);
    UpdateTotals();
    RecomputeValues();
}

// Lays a road of the new type over the segment itself: HitTestPiece finds the segment under the
// piece and AddStraightPiece retypes it. The current type is lent for the call and put back after
// it. The merge pass may join the result to a neighbour of the same type and delete one of the
// two, so callers should not use the pointer afterwards.
void srdRoadManager::RetypeSegment(srdMeshSegment* segment, int32_t type)
{
    if (segment == nullptr)
        return;
    const int32_t kept = m_nCurrentRoadType;
    m_nCurrentRoadType = type;
    const PosingRoadPiece piece{segment->GetStart()->GetPosition(), segment->GetEnd()->GetPosition()};
    AddStraightRoad(piece, true, false, false);
    m_nCurrentRoadType = kept;
}

// Deletes the points without segments and closes the gaps in one pass, keeping the order. Of A, B
// and C with B unused, A and C move to the front and the list is cut to 2.
void srdRoadManager::RemoveOrphanPoints()
{
    srdRoadHooks& hooks = srdGetRoadHooks();
    size_t kept = 0;
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        srdRoadMeshPoint* point = m_Points[i];
        if (!point->HasNoSegment())
        {
            m_Points[kept++] = point;
            continue;
        }
        hooks.m_ForgetTrafficPoint(point);
        if (m_pRoadDraw != nullptr)
            m_pRoadDraw->RemovePoint(point);
        Untouch(point);
        delete point;
    }
    m_Points.resize(kept);
}

// Expects the segment to be detached from its points already; it does not take itself out of their
// lists.
void srdRoadManager::DeleteSegment(srdMeshSegment* segment)
{
    RemoveSegmentFromList(segment);
    TellSegmentGone(segment);
    // The renderer's cells must not keep it either.
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->RemoveSegment(segment);
    segment->ClearEntities();
    delete segment;
}

// Removes points that merely divide a straight road: exactly two segments, of the same type,
// neither a bridge, whose directions through the point differ by less than 0.01. s grows over both
// lengths while r and the point are deleted.
void srdRoadManager::MergeStraightPoints()
{
    for (size_t i = 0; i < m_Points.size();)
    {
        srdRoadMeshPoint* point = m_Points[i];
        if (point->GetSegmentCount() != 2)
        {
            ++i;
            continue;
        }
        srdMeshSegment* s = point->GetSegment(0);
        srdMeshSegment* r = point->GetSegment(1);
        if (s->GetType() != r->GetType() || s->IsBridge() || r->IsBridge() ||
            !(AngleDistance(s->GetDirectionAt(s->GetOtherPoint(point)), r->GetDirectionAt(point)) <
              s_ParallelTolerance))
        {
            ++i;
            continue;
        }
        srdRoadMeshPoint* q = r->GetOtherPoint(point);
        // Has to come first, because r loses its ends below and is then deleted.
        s->AbsorbProfile(point, *r);
        point->RemoveSegment(s);
        // s gets the far point of r in place of the removed one. With s from A to P and r from P
        // to B, slot 1 of s becomes B.
        s->SetPoint(s->GetStart() == point ? 0 : 1, q);
        m_bPackedValid = false;
        q->AddSegment(s);
        point->RemoveSegment(r);
        q->RemoveSegment(r);
        // The ends are cleared directly in the fields, followed by an explicit notice to the flood
        // stamps. The hooks that DeleteSegment calls therefore see r with null ends.
        r->m_pStart = nullptr;
        r->m_pEnd = nullptr;
        srdFloodStamps::ShapeChanged();
        m_bPackedValid = false;
        if (m_pRoadDraw != nullptr)
        {
            m_pRoadDraw->RemoveSegment(r);
            m_pRoadDraw->RemovePoint(point);
        }
        Untouch(point);
        Touch(s->GetStart());
        Touch(s->GetEnd());
        DeleteSegment(r);
        srdGetRoadHooks().m_ForgetTrafficPoint(point);
        // The index stays where it is, since the erase moves the next point into this place.
        m_Points.erase(m_Points.begin() + static_cast<std::ptrdiff_t>(i));
        delete point;
    }
}

// Gathers the segments at the touched points, each once, and prepares them for the next step.
// Traffic data and furniture are dropped here and made again by StepNetwork. Touched points must
// still exist, which is why points are untouched before they are deleted.
void srdRoadManager::RebuildTouched()
{
    m_Results.clear();
    for (srdRoadMeshPoint* point : m_Touched)
        for (srdMeshSegment* segment : point->GetSegments())
            if (std::find(m_Results.begin(), m_Results.end(), segment) == m_Results.end())
                m_Results.push_back(segment);
    srdRoadHooks& hooks = srdGetRoadHooks();
    for (srdMeshSegment* segment : m_Results)
    {
        segment->MarkDirty();
        // The plain corners, so that the outline queries hold before the next frame builds the crossroads.
        segment->UpdateCorners();
        if (m_pRoadDraw != nullptr)
            m_pRoadDraw->UpdateSegment(segment);
        hooks.m_DropTrafficData(segment);
        hooks.m_RemoveFurniture(segment);
    }
    for (srdRoadMeshPoint* point : m_Touched)
    {
        point->MarkForRebuild();
        if (m_pRoadDraw != nullptr)
            m_pRoadDraw->UpdatePoint(point);
    }
}

// Sums everything anew from the segment list, so deletions need no subtraction. A bridge counts a
// hundredth of its length: 2500 units give 25. Without bridges the objectives are told 0.
void srdRoadManager::UpdateTotals()
{
    float upkeep = 0.0f;
    float largest = 0.0f;
    float sum = 0.0f;
    for (const srdMeshSegment* segment : m_Segments)
    {
        upkeep += m_Parameters.GetUpkeepCost(segment->GetType(), segment->GetLength());
        if (const srdRoadBridge* bridge = segment->GetBridge())
        {
            const float value = bridge->GetLength() * 0.01f;
            largest = std::max(largest, value);
            sum += value;
        }
    }
    m_fUpkeepTotal = upkeep;
    m_fLargestBridgeValue = largest;
    m_fBridgeValueSum = sum;
    srdGetRoadHooks().m_SetBridgeObjectives(largest, sum);
}

void srdRoadManager::SeedCarpets(const srdMeshSegment& segment) const
{
    if (segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return;
    const P3f& s = segment.GetStart()->GetPosition();
    const P3f& e = segment.GetEnd()->GetPosition();
    const P2f d = segment.GetChordDirection();
    const float w = m_Parameters.m_OuterHalfWidth;
    // The chord direction turned by a quarter and scaled to the half width. For a road from (0, 0)
    // to (100, 0) with a half width of 10, the corners are (100, 10), (100, -10), (0, -10) and (0,
    // 10).
    const P2f n(-d.y * w, d.x * w);
    const P2f quad[4] = {P2f(e.x + n.x, e.y + n.y), P2f(e.x - n.x, e.y - n.y), P2f(s.x - n.x, s.y - n.y),
                         P2f(s.x + n.x, s.y + n.y)};
    srdGetRoadHooks().m_SeedCarpets(quad);
}

void srdRoadManager::RemoveCurrentSegment()
{
    RemoveSegment(m_pCurrentSegment);
}

void srdRoadManager::RemoveSegment(srdMeshSegment* segment)
{
    // The pointer is compared with the list before it is followed, so null or a segment no longer
    // in the network is ignored.
    if (segment == nullptr || std::find(m_Segments.begin(), m_Segments.end(), segment) == m_Segments.end())
        return;
    RemoveSegmentFromList(segment);
    m_Touched.clear();
    m_Results.clear();
    Touch(segment->GetStart());
    Touch(segment->GetEnd());
    segment->GetStart()->RemoveSegment(segment);
    segment->GetEnd()->RemoveSegment(segment);
    TellSegmentGone(segment);
    segment->ClearEntities();
    if (m_pRoadDraw != nullptr)
        m_pRoadDraw->RemoveSegment(segment);
    delete segment;
    // Points left bare go first; then a former junction that has just two segments left can be
    // merged into a straight road.
    RemoveOrphanPoints();
    MergeStraightPoints();
    RebuildTouched();
    UpdateTotals();
    RecomputeValues();
}

void srdRoadManager::DestroyAll(bool merge)
{
    m_Touched.clear();
    qkVector<srdMeshSegment*> going;
    // The list is emptied in one move, so the hooks below already see a network without segments,
    // and there is no search and erase for each one.
    going.swap(m_Segments);
    m_bPackedValid = false;
    for (srdMeshSegment* segment : going)
    {
        Touch(segment->GetStart());
        Touch(segment->GetEnd());
        segment->GetStart()->RemoveSegment(segment);
        segment->GetEnd()->RemoveSegment(segment);
        TellSegmentGone(segment);
        segment->ClearEntities();
        if (m_pRoadDraw != nullptr)
            m_pRoadDraw->RemoveSegment(segment);
        delete segment;
    }
    RemoveOrphanPoints();
    if (merge)
        MergeStraightPoints();
    RebuildTouched();
    UpdateTotals();
    RecomputeValues();
}

// Works out what laying the piece would meet without changing the network, using the same hit test
// and remainders as AddStraightPiece. Results are appended to out, overlap first, then the
// remainders: a piece from 0 to 100 over a segment from 20 to 60 gives 20 to 60, 0 to 20 and 60 to
// 100. They all run in the direction of the piece, but not in order along it.
void srdRoadManager::AnalysePiece(const PosingRoadPiece& piece, qkVector<srdRoadSubPiece>& out, bool keepTypes)
{
    DepthGuard depth;
    if (depth.TooDeep())
        return;
    // Drops slivers that a hit may leave as a remainder.
    if (std::fabs(piece.m_End.x - piece.m_Start.x) < 0.1f && std::fabs(piece.m_End.y - piece.m_Start.y) < 0.1f)
        return;
    srdRoadHitRecord hit;
    HitTestPiece(piece, hit, keepTypes);
    for (uint32_t kind : {uint32_t(srdRoadHitRecord::RETYPE), uint32_t(srdRoadHitRecord::KEEP)})
    {
        if ((hit.m_Flags & kind) == 0)
            continue;
        srdRoadSubPiece item;
        item.m_Start = hit.m_OverlapStart;
        item.m_End = hit.m_OverlapEnd;
        // Bit 0x10000 marks a stretch that lies on a bridge, next to the kind. New ground has
        // flags of 0.
        item.m_Flags = kind | (hit.m_pSegment->IsBridge() ? 0x10000u : 0u);
        // The profile is read between these ends, so they must be turned before it is fetched.
        OrientLike(piece, item);
        hit.m_pSegment->GetProfileOverlap(item.m_Profile, item.m_Start, item.m_End);
        out.push_back(std::move(item));
    }
    if ((hit.m_Flags & srdRoadHitRecord::FIRST_REMAINDER) != 0)
    {
        PosingRoadPiece first = hit.m_First;
        OrientLike(piece, first);
        AnalysePiece(first, out, keepTypes);
    }
    if ((hit.m_Flags & srdRoadHitRecord::SECOND_REMAINDER) != 0)
    {
        PosingRoadPiece second = hit.m_Second;
        OrientLike(piece, second);
        AnalysePiece(second, out, keepTypes);
    }
    if (hit.m_Flags == 0)
    {
        srdRoadSubPiece item;
        item.m_Start = piece.m_Start;
        item.m_End = piece.m_End;
        item.m_Flags = 0;
        SampleSubPieceProfile(item);
        out.push_back(std::move(item));
    }
}
