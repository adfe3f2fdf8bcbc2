// srdMeshSegment: the segment's frontage spans and its decal list.
#include "entBase.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadDecalList.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Shorter spans are refused by AddSpan and, where possible, absorbed by SplitAtProfile. This
// leaves room for two 200-long transitions and a middle piece.
constexpr float s_MinSpan = 600.0f;
constexpr float s_MergeGap = 4000.0f;
constexpr float s_FrontageMargin = 30000.0f;
constexpr float s_NeighbourRadius = 22000.0f;
constexpr float s_DecalLength = 1000.0f;
constexpr float s_ShortDecalOffset = 50.0f;
constexpr float s_ShortDecalLength = 500.0f;
constexpr float s_LevelTolerance = 20.0f;
constexpr float s_ArmTolerance = 150.0f;

// Half the entity's frontage: (the larger side of its bounding rectangle + 30000) / 2.
float FrontageReach(const entBase& entity)
{
    // Elements 0 and 3 bound the rectangle in x, 1 and 4 in y. A footprint of 10000 by 6000
    // reaches (10000 + 30000) / 2 = 20000 to either side of the entity.
    const float* box = entity.GetBoundingBox();
    const float width = std::fabs(box[3] - box[0]);
    const float depth = std::fabs(box[4] - box[1]);
    return (std::max(width, depth) + s_FrontageMargin) / 2.0f;
}

bool HasEntities(const srdMeshSegment& segment)
{
    return segment.GetEntities() != nullptr && !segment.GetEntities()->empty();
}

} // namespace

// Clamps a span to the trims and inserts it by start distance; MergeSpans depends on that order.
// With trims at 500 and 9500, a span from -3000 to 900 shrinks to 400 units and is dropped. The
// negated test drops NaN as well.
void srdMeshSegment::AddSpan(const srdRoadSpan& span)
{
    srdRoadSpan clamped = span;
    clamped.from = std::max(clamped.from, m_fTrimStart);
    clamped.to = std::min(clamped.to, m_fTrimEnd);
    if (!(clamped.to - clamped.from >= s_MinSpan))
        return;
    auto at = std::find_if(m_Spans.begin(), m_Spans.end(),
                           [&clamped](const srdRoadSpan& s) { return s.from > clamped.from; });
    m_Spans.insert(at, clamped);
}

void srdMeshSegment::MergeSpans()
{
    // Spans less than or exactly 4000 apart become one: 0 to 5000 and 8500 to 12000 give 0 to
    // 12000. The index stays put after a merge, because the longer span may now reach the next one
    // too.
    size_t i = 0;
    while (i + 1 < m_Spans.size())
    {
        if (m_Spans[i].to + s_MergeGap >= m_Spans[i + 1].from)
        {
            // The larger end is kept, since the first span may contain the second completely.
            m_Spans[i].to = std::max(m_Spans[i].to, m_Spans[i + 1].to);
            m_Spans.erase(m_Spans.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
        else
            ++i;
    }
}

// Fills what is left with open road, kind 1, so that the spans run from trim to trim without a
// hole. It expects sorted and merged spans.
void srdMeshSegment::FillGaps()
{
    if (m_Spans.empty())
    {
        m_Spans.push_back(srdRoadSpan{1, m_fTrimStart, m_fTrimEnd});
        return;
    }
    for (size_t i = 0; i + 1 < m_Spans.size(); ++i)
        if (m_Spans[i].to < m_Spans[i + 1].from)
        {
            const srdRoadSpan gap{1, m_Spans[i].to, m_Spans[i + 1].from};
            m_Spans.insert(m_Spans.begin() + static_cast<std::ptrdiff_t>(i + 1), gap);
            ++i;
        }
    // A remainder shorter than 4000 at the trim is given to the first span instead of becoming its
    // own open stretch. With the trim at 0, a span starting at 3000 is extended, while one
    // starting at 4000 gets open road before it.
    if (m_fTrimStart + s_MergeGap > m_Spans.front().from)
        m_Spans.front().from = m_fTrimStart;
    else
        m_Spans.insert(m_Spans.begin(), srdRoadSpan{1, m_fTrimStart, m_Spans.front().from});
    if (m_fTrimEnd - s_MergeGap < m_Spans.back().to)
        m_Spans.back().to = m_fTrimEnd;
    else
        m_Spans.push_back(srdRoadSpan{1, m_Spans.back().to, m_fTrimEnd});
}

// Cuts the spans at the profile points, so that the slope changes at piece borders and a bridge
// deck is not shared with the road beside it. Then short leftovers are joined to a neighbour.
void srdMeshSegment::SplitAtProfile()
{
    if (m_Profile.empty() || m_Spans.empty())
        return;
    qkVector<srdRoadSpan> split;
    for (const srdRoadSpan& span : m_Spans)
    {
        srdRoadSpan rest = span;
        // Points on a span's border do not cut it, so no empty spans arise. A span from 0 to 5000
        // with points at 2000 and 3500 becomes three.
        for (const srdProfilePoint& point : m_Profile)
            if (point.distance > rest.from && point.distance < rest.to)
            {
                split.push_back(srdRoadSpan{rest.kind, rest.from, point.distance});
                rest.from = point.distance;
            }
        split.push_back(rest);
    }
    m_Spans.swap(split);
    // The profile piece of each span: how many profile distances lie at or before its start. A long segment with
    // a fine subdivision has tens of thousands of both, so the distances are counted in a sorted copy.
    std::vector<float> distances;
    distances.reserve(m_Profile.size());
    for (const srdProfilePoint& point : m_Profile)
        if (!std::isnan(point.distance)) // never at or before anything, as in a plain count
            distances.push_back(point.distance);
    std::sort(distances.begin(), distances.end());
    auto pieceOf = [&distances](const srdRoadSpan& span) {
        return static_cast<int32_t>(std::upper_bound(distances.begin(), distances.end(), span.from) -
                                    distances.begin());
    };
    size_t i = 0;
    while (i < m_Spans.size())
    {
        const srdRoadSpan& span = m_Spans[i];
        if (!(span.to - span.from < s_MinSpan))
        {
            ++i;
            continue;
        }
        const int32_t piece = pieceOf(span);
        // A short span may join only a neighbour in the same profile piece, or it would again
        // reach across a profile point. With points at 5000 and 9000, a leftover from 5000 to 5300
        // goes to the span that starts at 5300 and takes its kind. Without such a neighbour it
        // stays short.
        if (i > 0 && pieceOf(m_Spans[i - 1]) == piece)
        {
            m_Spans[i - 1].to = span.to;
            m_Spans.erase(m_Spans.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else if (i + 1 < m_Spans.size() && pieceOf(m_Spans[i + 1]) == piece)
        {
            m_Spans[i + 1].from = span.from;
            m_Spans.erase(m_Spans.begin() + static_cast<std::ptrdiff_t>(i));
        }
        else
            ++i;
    }
}

// Kind 0 spans come from the entities along this segment and from those near its ends; the rest
// becomes open road. The trims must be final. Equal trims or a missing point leave no spans, and
// then no pieces or caps are built.
void srdMeshSegment::ComputeSpans()
{
    m_Spans.clear();
    if (m_fTrimStart == m_fTrimEnd || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    // Type 2 and bridged segments count as built up over their whole length, whatever stands
    // beside them.
    if (m_nType == 2 || m_pBridge != nullptr)
        AddSpan(srdRoadSpan{0, m_fTrimStart, m_fTrimEnd});
    else if (HasEntities(*this))
    {
        for (const entBase* entity : *m_pEntities)
        {
            if (entity == nullptr)
                continue;
            const P3f p = entity->GetPosition();
            const float u = Project(P2f(p.x, p.y));
            const float r = FrontageReach(*entity);
            AddSpan(srdRoadSpan{0, u - r, u + r});
        }
        MergeSpans();
    }
    // Exact comparison works here because AddSpan assigns the trim values themselves when it
    // clamps. A full span cannot grow, so the neighbour search and the filling are skipped.
    const bool whole =
        m_Spans.size() == 1 && m_Spans[0].kind == 0 && m_Spans[0].from == m_fTrimStart && m_Spans[0].to == m_fTrimEnd;
    srdRoadManager* roads = srdRoadManager::Get();
    if (!whole)
    {
        for (int32_t pass = 0; pass < 2 && roads != nullptr; ++pass)
        {
            srdRoadMeshPoint* end = pass == 0 ? m_pStart : m_pEnd;
            // Path distances are kept in the points themselves, so they have to be reset before
            // each pass. The radius is the value to beat, which stops the search at points 22000
            // or more away by road.
            roads->SetPointDistances(s_NeighbourRadius);
            end->m_fWorkDistance = 0.0f;
            qkVector<srdRoadMeshPoint*> work;
            work.push_back(end);
            // The list grows during the loop, hence the index instead of an iterator. A point is
            // queued again when a shorter way to it is found.
            for (size_t i = 0; i < work.size(); ++i)
            {
                srdRoadMeshPoint* f = work[i];
                for (const srdMeshSegment* g : f->GetSegments())
                {
                    if (g == this)
                        continue;
                    srdRoadMeshPoint* h = g->GetOtherPoint(f);
                    if (HasEntities(*g))
                    {
                        float reach = 0.0f;
                        bool any = false;
                        for (const entBase* entity : *g->GetEntities())
                        {
                            if (entity == nullptr)
                                continue;
                            const P3f p = entity->GetPosition();
                            const float along = g->Project(P2f(p.x, p.y));
                            const float fromF = f == g->GetStart() ? along : g->GetLength() - along;
                            // What is left of the entity's reach after the way to this segment's
                            // end. A reach of 20000, a point 5000 away and an entity 3000 beyond
                            // it leave 12000: the first 12000 units in pass 0, or the last 12000
                            // in pass 1.
                            const float r = FrontageReach(*entity) - f->m_fWorkDistance - fromF;
                            reach = any ? std::max(reach, r) : r;
                            any = true;
                        }
                        if (any && reach > 0.0f)
                        {
                            if (pass == 0)
                                AddSpan(srdRoadSpan{0, 0.0f, reach});
                            else
                                AddSpan(srdRoadSpan{0, m_fLength - reach, m_fLength});
                        }
                    }
                    if (h != nullptr && h != f && g->GetLength() + f->m_fWorkDistance < h->m_fWorkDistance)
                    {
                        h->m_fWorkDistance = g->GetLength() + f->m_fWorkDistance;
                        // A point with a single segment leads nowhere further, so it is not
                        // queued.
                        if (h->GetSegmentCount() >= 2)
                            work.push_back(h);
                    }
                }
            }
        }
        // Spans from neighbours may overlap or nearly touch the earlier ones, so they are merged
        // again before the gaps are filled.
        MergeSpans();
        FillGaps();
    }
    SplitAtProfile();
}

// Rebuilds the list when its own flag is set, with at most one decal at either end of the segment.
// The flag is cleared even if a point is missing, which leaves the list empty.
void srdMeshSegment::UpdateDecals()
{
    if (m_pDecals == nullptr || m_pDecals->m_bDirty == 0)
        return;
    m_pDecals->m_bDirty = 0;
    qkVector<srdRoadDecal>& decals = m_pDecals->m_Decals;
    decals.clear();
    if (m_pStart == nullptr || m_pEnd == nullptr)
        return;
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const bool isShort = m_fTrimEnd - m_fTrimStart < 0.01f;
    // The same fifth of the pavement width by which BuildDecals widens the decal past the kerb
    // line.
    const float margin = (params.m_OuterHalfWidth - params.GetHalfWidth(m_nType)) * 0.2f;
    for (int32_t pass = 0; pass < 2; ++pass)
    {
        const bool atEnd = pass == 0;
        srdRoadMeshPoint* x = atEnd ? m_pEnd : m_pStart;
        const srdRoadMeshPoint* y = atEnd ? m_pStart : m_pEnd;
        const int32_t count = x->GetSegmentCount();
        const float trimHeight = GetTrimHeight(x);
        if (count == 2)
        {
            const srdMeshSegment* other = x->GetSegment(0) == this ? x->GetSegment(1) : x->GetSegment(0);
            // Where two segments meet, the one with the higher type number carries the decal, so
            // it is not laid twice and equal types get none. Type 3 on either side rules it out.
            if (isShort || trimHeight != x->GetPosition().z || other->GetType() >= m_nType || m_nType == 3 ||
                other->GetType() == 3)
                continue;
            if (atEnd)
                decals.push_back(srdRoadDecal{m_fTrimEnd - s_DecalLength, m_fTrimEnd, 2, 0});
            else
                decals.push_back(srdRoadDecal{m_fTrimStart, m_fTrimStart + s_DecalLength, 3, 0});
            continue;
        }
        if (count < 3)
            continue;
        const srdMeshSegment* previous = x->GetNeighbourSegment(this, true);
        const srdMeshSegment* next = x->GetNeighbourSegment(this, false);
        // The full-length decal needs nearly even ground: this trim within 20 of the point's
        // height, and both neighbouring arms within 150 of this trim.
        const bool level = std::fabs(trimHeight - x->GetPosition().z) <= s_LevelTolerance && previous != nullptr &&
                           next != nullptr && std::fabs(previous->GetTrimHeight(x) - trimHeight) <= s_ArmTolerance &&
                           std::fabs(next->GetTrimHeight(x) - trimHeight) <= s_ArmTolerance;
        int32_t style = 0;
        if (isShort)
        {
            // The trims have met, so there is no room for a decal from both ends. With crossings
            // at both ends neither places one.
            if (y->GetSegmentCount() >= 3)
                continue;
            style = 3;
        }
        else if (!level)
            style = 3;
        else
        {
            style = m_nType == 0 ? 0 : (m_nType == 2 ? 2 : 1);
            const float trimmed = m_fTrimEnd - m_fTrimStart;
            // Unless the far end is a dead end, half the length is left for a decal coming from
            // there. With 1800 between the trims the room is 900, too little for 1000, so the
            // short style 3 is used.
            const float room = y->GetSegmentCount() == 1 ? trimmed : trimmed / 2.0f;
            if (s_DecalLength > room)
                style = 3;
        }
        const float d = style == 3 ? s_ShortDecalOffset : x->GetCrossroads().GetKerbClearance(this, margin);
        const float length = style == 3 ? s_ShortDecalLength : s_DecalLength;
        // The decal reaches past the trim towards the point by d. With the trim at 9000, the short
        // style covers 8550 to 9050; at a start trim of 500 it covers 450 to 950.
        if (atEnd)
            decals.push_back(srdRoadDecal{m_fTrimEnd + d - length, m_fTrimEnd + d, 0, style});
        else
            decals.push_back(srdRoadDecal{m_fTrimStart - d, m_fTrimStart - d + length, 1, style});
    }
}

void srdMeshSegment::CountDecals(int32_t& indices, int32_t& vertices) const
{
    if (m_pDecals == nullptr)
        return;
    qkVector<float> breaks;
    for (const srdRoadDecal& decal : m_pDecals->m_Decals)
    {
        breaks.clear();
        ListBreaks(decal.from, decal.to, breaks);
        // One quad lies between two neighbouring breaks, so four breaks give three quads, 12
        // vertices and 18 indices. With fewer than two breaks BuildDecals writes nothing, and
        // nothing is counted.
        const int32_t k = static_cast<int32_t>(breaks.size()) - 1;
        if (k <= 0)
            continue;
        vertices += 4 * k;
        indices += 6 * k;
    }
}
