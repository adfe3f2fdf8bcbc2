// smoMobilierManager: the placement rules of the street furniture: lamps, traffic lights, stop signs, road ends,
// avenue trees and the standards scattered along built-up streets.
#include "proPrototype.h"
#include "qkRandom.h"
#include "qmMatrix.h"
#include "smoMobilier.h"
#include "smoMobilierManager.h"
#include "smoMobilierSet.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <cmath>

namespace {

// Furniture draws from the process-wide stream: it changes nothing simulated, so machines need not agree.
int32_t Draw()
{
    return qkGetRandom().Next();
}

P3f Unit(const P3f& v)
{
    // A zero vector stays zero instead of dividing by zero, so coinciding points give null
    // directions rather than invalid numbers.
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : P3f(0.0f, 0.0f, 0.0f);
}

// The horizontal left normal of a direction.
P3f LeftNormal(const P3f& d)
{
    return Unit(P3f(-d.y, d.x, 0.0f));
}

P3f Up()
{
    return P3f(0.0f, 0.0f, 1.0f);
}

float KerbOffset(int32_t type)
{
    // The type is clamped before it indexes the table, so an out-of-range road type still finds an
    // entry.
    return srdRoadParameters::GetActive().m_KerbOffset[srdRoadParameters::ClampType(type)];
}

// A count of a formula: none below 0, at most as many as a map can hold.
int32_t Count(double value)
{
    // Truncates, so 2.9 gives 2. Not-a-number fails the comparison and gives 0, and the cap comes
    // before the cast because converting a double too large for the integer is undefined.
    return value >= 0.0 ? static_cast<int32_t>(std::fmin(value, 100000.0)) : 0;
}

// The product of a length and a single-precision factor, carried without rounding to single precision: 0.0004 is
// stored as 0.00039999999, so a segment of 2,499 units (2,500 × it, just below 1) has no lamp, and 0.0005 as
// 0.00050000002, so a run of 1,999 units has one tree.
double Scaled(float length, float factor)
{
    return static_cast<double>(length) * static_cast<double>(factor);
}

} // namespace

// Fills the geometry shared by the rules. False means that an end point is missing and g is not
// usable; callers rely on this check before they dereference the end points.
bool smoMobilierManager::GetEdges(const srdMeshSegment& segment, Edges& g)
{
    if (segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return false;
    g.a = segment.GetStart()->GetPosition();
    g.b = segment.GetEnd()->GetPosition();
    const P3f chord = g.b - g.a;
    g.length = chord.Length();
    g.u = Unit(chord);
    g.f = LeftNormal(g.u);
    // Corners 4 to 7 of the segment are the carriageway edge: end-left, end-right, start-right, start-left.
    const P2f el = segment.GetCornerPoint(4), er = segment.GetCornerPoint(5);
    const P2f sr = segment.GetCornerPoint(6), sl = segment.GetCornerPoint(7);
    // The corners are flat points and take the height of their own end, so the edges slope with
    // the chord.
    g.sl = P3f(sl.x, sl.y, g.a.z);
    g.sr = P3f(sr.x, sr.y, g.a.z);
    g.el = P3f(el.x, el.y, g.b.z);
    g.er = P3f(er.x, er.y, g.b.z);
    g.eL = Unit(g.el - g.sl);
    g.eR = Unit(g.er - g.sr);
    // Distances from A along the chord. With A at 0 and the start-left corner 300 units along the
    // road, pSL is 300.
    g.pSL = (g.sl - g.a).Dot(g.u);
    g.pEL = (g.el - g.a).Dot(g.u);
    g.pSR = (g.sr - g.a).Dot(g.u);
    g.pER = (g.er - g.a).Dot(g.u);
    return true;
}

float smoMobilierManager::HeightAt(const srdMeshSegment& segment, const P3f& position, P3f* normal)
{
    // Only x and y of the position count, so callers may pass a point whose height is not yet
    // known.
    return segment.GetPointAtProjection(P2f(position.x, position.y), false, normal);
}

void smoMobilierManager::Place(smoMobilierSet& set, int32_t kind, proPrototype* prototype, const P3f& x, const P3f& y,
                               const P3f& z, const P3f& position, int32_t side, float along, float lateral, bool tree)
{
    qmMatrix transform(true);
    transform.SetAxes(x, y, z, position);
    smoMobilier* item = new smoMobilier;
    // The axes and the position go in as given, without normalising. Once Add accepts the item it
    // belongs to the set; until then it is this method's to free.
    item->Init(kind, prototype, transform, side, along, lateral);
    // An item whose model did not load has no place in the scene graph and is left out.
    if (!set.Add(item, tree))
        delete item;
}

proPrototype* smoMobilierManager::ByType(int32_t kind, int32_t type) const
{
    const qkVector<proPrototype*>& list = m_Prototypes[kind];
    if (list.empty())
        return nullptr;
    const int32_t count = static_cast<int32_t>(list.size());
    // The double remainder keeps the index in range for negative types too: with 3 entries, type 4
    // gives 1 and type -1 gives (-1 + 3) % 3 = 2.
    return list[static_cast<size_t>(((type % count) + count) % count)];
}

proPrototype* smoMobilierManager::ByChance(int32_t kind) const
{
    const qkVector<proPrototype*>& list = m_Prototypes[kind];
    // The empty list is caught first, as the remainder by its size would divide by zero.
    return list.empty() ? nullptr : list[static_cast<size_t>(Draw()) % list.size()];
}

void smoMobilierManager::ApplyLampRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    proPrototype* lamp = ByType(smoKIND_LAMPS, segment.GetType());
    Edges g;
    if (lamp == nullptr || !GetEdges(segment, g))
        return;
    const float off = KerbOffset(segment.GetType());
    // Half the lamp's width plus the kerb offset, measured outwards from the carriageway edge, so
    // a wider model stands further out.
    const float lateral = lamp->m_GabaritWidth * 0.5f + off;
    const int32_t n = Count(Scaled(g.length + 1.0f, 0.0004f));
    for (int32_t i = 0; i < n; ++i)
    {
        // Lamps stand 2,500 apart with the remainder split between both ends: a length of 5,000
        // gives n = 2 and positions 1,250 and 3,750.
        const float p = static_cast<float>(i) * 2500.0f + (g.length - static_cast<float>(n - 1) * 2500.0f) * 0.5f;
        const P3f x = g.a + g.u * p;
        // Carries the chord position over to the left edge. r counts from the corner, so r + pSL
        // is the distance from A again: with the corner at 300, position 1,250 gives r = 950.
        const float r = (x - g.sl).Dot(g.eL);
        if (g.pSL < r && r < g.pEL)
        {
            P3f at = g.sl + g.eL * r + g.f * lateral;
            at.z = HeightAt(segment, at);
            // On this side the distance along the road is counted from the segment's end, on the
            // right side from its start. The X axis points away from the road on both, so the
            // right lamp uses -f.
            Place(set, smoITEM_LAMP, lamp, g.f, Up().Cross(g.f), Up(), at, 1, segment.GetLength() - (r + g.pSL),
                  lateral);
        }
        const float r2 = (x - g.sr).Dot(g.eR);
        if (g.pSR < r2 && r2 < g.pER)
        {
            P3f at = g.sr + g.eR * r2 - g.f * lateral;
            at.z = HeightAt(segment, at);
            Place(set, smoITEM_LAMP, lamp, -g.f, Up().Cross(-g.f), Up(), at, 0, r2 + g.pSR, lateral);
        }
    }
}

void smoMobilierManager::ApplyTrafficLightRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    proPrototype* light = ByType(smoKIND_LIGHTS, segment.GetType());
    Edges g;
    if (light == nullptr || !GetEdges(segment, g))
        return;
    const float off = KerbOffset(segment.GetType());
    const float lateral = light->m_GabaritWidth * 0.5f + off;
    const float ahead = light->m_GabaritHeight * 0.5f + off;
    for (int32_t end = 0; end < 2; ++end)
    {
        const srdRoadMeshPoint* point = end == 0 ? segment.GetStart() : segment.GetEnd();
        // Exactly four segments at the point call for lights; ApplyStopRule skips that count, so
        // one end does not get both.
        if (point->GetSegmentCount() != 4)
            continue;
        // Each end is treated as if leaving its point: d runs into the segment and -p points to
        // the right of it, off the carriageway. That is the right edge at the start and the left
        // edge at the end.
        const P3f c = end == 0 ? g.sr : g.el;
        const P3f d = end == 0 ? Unit(g.er - g.sr) : Unit(g.sl - g.el);
        const P3f p = LeftNormal(d);
        P3f at = c + d * ahead - p * lateral;
        at.z = HeightAt(segment, at);
        // The last but one argument is the distance from this end's point along d: the corner's
        // own distance plus the step ahead.
        Place(set, smoITEM_SIGN, light, -p, Up().Cross(-p), Up(), at, end == 0 ? 0 : 1,
              ahead + (c - point->GetPosition()).Dot(d), lateral);
    }
}

void smoMobilierManager::ApplyStopRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    proPrototype* stop = ByType(smoKIND_STOPS, segment.GetType());
    Edges g;
    if (stop == nullptr || !GetEdges(segment, g))
        return;
    const float off = KerbOffset(segment.GetType());
    const float lateral = stop->m_GabaritWidth * 0.5f + off;
    const float ahead = stop->m_GabaritHeight * 0.5f + off;
    for (int32_t end = 0; end < 2; ++end)
    {
        const srdRoadMeshPoint* point = end == 0 ? segment.GetStart() : segment.GetEnd();
        const int32_t count = point->GetSegmentCount();
        // Leaves points with three segments, or five and more. Two are a plain continuation and
        // one is a dead end, which ApplyRoadEndRule handles.
        if (count < 3 || count == 4)
            continue;
        // The opposite corners to the traffic lights: looking into the segment from its point, the
        // sign stands on the left, so p itself points off the road.
        const P3f c = end == 0 ? g.sl : g.er;
        const P3f d = end == 0 ? Unit(g.el - g.sl) : Unit(g.sr - g.er);
        const P3f p = LeftNormal(d);
        P3f at = c + d * ahead + p * lateral;
        at.z = HeightAt(segment, at);
        Place(set, smoITEM_SIGN, stop, p, Up().Cross(p), Up(), at, end == 0 ? 1 : 0,
              ahead + (c - point->GetPosition()).Dot(d), lateral);
    }
}

void smoMobilierManager::ApplyRoadEndRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    proPrototype* closing = ByType(smoKIND_ROADENDS, segment.GetType());
    if (closing == nullptr || segment.GetStart() == nullptr || segment.GetEnd() == nullptr)
        return;
    const P2f c = segment.GetChordDirection();
    for (int32_t end = 0; end < 2; ++end)
    {
        const srdRoadMeshPoint* point = end == 0 ? segment.GetStart() : segment.GetEnd();
        // Fewer than two segments means that no other road continues from this point.
        if (point->GetSegmentCount() >= 2)
            continue;
        const P3f d = end == 0 ? P3f(c.x, c.y, 0.0f) : P3f(-c.x, -c.y, 0.0f);
        const P3f s(-d.y, d.x, 0.0f);
        const P3f e = point->GetPosition();
        P3f n = Up();
        // Sampled a step inside the segment, and only for the normal, which tilts the object with
        // the road. Its position stays the end point's own.
        HeightAt(segment, e + d, &n);
        Place(set, smoITEM_ROADEND, closing, s, n.Cross(s), n, e, 2, end == 0 ? 0.0f : segment.GetLength(), 0.0f);
    }
}

void smoMobilierManager::ApplyTreeRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    if (segment.GetType() != 3 || m_Prototypes[smoKIND_TREES].empty() || segment.GetStart() == nullptr)
        return;
    // Drawn once, so all trees of one segment share a model, though a later rebuild may choose
    // another.
    proPrototype* tree = ByChance(smoKIND_TREES);
    const float t0 = segment.GetTrimStart(), t1 = segment.GetTrimEnd();
    const float run = t1 - t0;
    const int32_t n = Count(Scaled(run + 1.0f, 0.0005f));
    const P2f c = segment.GetChordDirection();
    const P3f a = segment.GetStart()->GetPosition();
    const P3f x(-c.x, -c.y, 0.0f);
    const P3f f(-c.y, c.x, 0.0f);
    for (int32_t k = 0; k < n; ++k)
    {
        // Trees stand 2,000 apart, centred between the trims: t0 = 500 and a run of 4,000 give two
        // trees, at 1,500 and 3,500 from the start.
        const float d = t0 + (run - static_cast<float>(n - 1) * 2000.0f) * 0.5f + static_cast<float>(k) * 2000.0f;
        P3f at(a.x + d * c.x, a.y + d * c.y, 0.0f);
        at.z = HeightAt(segment, at);
        // Y is the negative of Z × X: a mirrored frame.
        Place(set, smoITEM_TREE, tree, x, f, Up(), at, 2, d, 0.0f, true);
    }
}

void smoMobilierManager::ApplyStandardsRule(smoMobilierSet& set)
{
    const srdMeshSegment& segment = *set.GetSegment();
    const qkVector<entBase*>* entities = segment.GetEntities();
    if (entities == nullptr || entities->empty() || m_Prototypes[smoKIND_STANDARDS].empty())
        return;
    const float length = segment.GetLength();
    // Also guards the division by the length below.
    if (!(length > 0.0f))
        return;
    const int32_t limit = 2 * Count(Scaled(length, 0.0005f));
    const float e = static_cast<float>(entities->size());
    // The number grows with the entities along the segment up to the limit. At length 4,000 the
    // limit is 4: one entity gives 2.86, so 2 standards, and two give 5.71, cut to 4.
    const int32_t share = Count(e / length * 2857.143f * static_cast<float>(limit));
    PlaceRandomAlongEdges(set, smoKIND_STANDARDS, std::min(limit, share));
}

void smoMobilierManager::PlaceRandomAlongEdges(smoMobilierSet& set, int32_t kind, int32_t count)
{
    const srdMeshSegment* segment = set.GetSegment();
    Edges g;
    if (segment == nullptr || m_Prototypes[kind].empty() || !GetEdges(*segment, g))
        return;
    const float off = KerbOffset(segment->GetType());
    for (int32_t i = 0; i < count; ++i)
    {
        proPrototype* prototype = ByChance(kind);
        const int32_t side = Draw() % 2;
        // Side 0 runs along the right edge from the start, side 1 along the left edge from the
        // end. Either way the outside lies to the right of e, so one formula with -p serves both.
        const P3f from = side == 0 ? g.sr : g.el;
        const P3f to = side == 0 ? g.er : g.sl;
        const srdRoadMeshPoint* start = side == 0 ? segment->GetStart() : segment->GetEnd();
        const P3f edge = to - from;
        const float le = edge.Length();
        const P3f e = Unit(edge);
        const P3f p = LeftNormal(e);
        // Chosen by the point where the walk begins but kept at both ends of the edge: 200 at a
        // connected point, 800 at a dead end.
        const float margin = start->GetSegmentCount() >= 2 ? 200.0f : 800.0f;
        const float span = le - 2.0f * margin;
        const float lateral = prototype->m_GabaritWidth * 0.5f + off;
        for (int32_t attempt = 0; attempt < 20; ++attempt)
        {
            // Maps a draw of 0 to the margin and 32,767 to the edge length less the margin: an
            // edge of 3,000 with margin 200 gives 200 to 2,800.
            const float t = static_cast<float>(Draw()) / 32767.0f * span + margin;
            P3f at = from + e * t - p * lateral;
            if (set.Collides(at, prototype->m_GabaritHeight, e, side))
                continue;
            // The surface is looked up only for a spot that passed the collision test; its normal
            // tilts the item with the pavement.
            P3f n = Up();
            at.z = HeightAt(*segment, at, &n);
            // The list's kind is recorded as the item's kind. RefreshChangedSegments depends on
            // this for standards, where both values are 0, to remove the old ones before
            // scattering anew.
            Place(set, kind, prototype, -p, n.Cross(-p), n, at, side, t + (from - start->GetPosition()).Dot(e),
                  lateral);
            break;
        }
    }
}
