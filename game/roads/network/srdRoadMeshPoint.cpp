// srdRoadMeshPoint: the road point's segment list, values, neighbour queries and crossroads overlay.
#include "srdRoadMeshPoint.h"

#include "simTrafficManager.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"

#include <algorithm>

// The crossroads record gets `this` before m_Segments and m_Position are constructed, since
// m_pCrossroads is declared ahead of them, so its constructor must not read either.
srdRoadMeshPoint::srdRoadMeshPoint() : m_pCrossroads(new srdCrossroadsMesh(this))
{
    srdFloodStamps::ShapeChanged();
    // Neither array has an initialiser in the class, so without these fills both would start
    // indeterminate.
    std::fill(m_afValues, m_afValues + srdPOINT_VALUE_COUNT, 0.0f);
    std::fill(m_anSources, m_anSources + srdPOINT_VALUE_COUNT, 0);
}

srdRoadMeshPoint::~srdRoadMeshPoint()
{
    srdFloodStamps::ShapeChanged();
    // So does a point its crossroad record.
    if (simTrafficManager* traffic = simTrafficManager::Get())
        if (traffic->FindCrossroad(this) != nullptr)
            traffic->RemoveNode(this);
    // Deleted last, so the crossroads record still exists while the traffic manager removes this
    // node.
    delete m_pCrossroads;
}

void srdRoadMeshPoint::AddSegment(srdMeshSegment* segment)
{
    // Refusing duplicates here keeps IndexOf unambiguous for segments added this way.
    if (segment == nullptr || IndexOf(segment) >= 0)
        return;
    m_Segments.push_back(segment);
    srdFloodStamps::ShapeChanged();
    // Neighbours in the list are thereby neighbours around the point, which GetNeighbourSegment
    // and AddOverlay rely on. The order is set only here, so a later change of a segment's
    // direction does not move it.
    std::stable_sort(m_Segments.begin(), m_Segments.end(), [this](const srdMeshSegment* a, const srdMeshSegment* b) {
        return a->GetDirectionAt(this) < b->GetDirectionAt(this);
    });
}

void srdRoadMeshPoint::RemoveSegment(srdMeshSegment* segment)
{
    auto found = std::find(m_Segments.begin(), m_Segments.end(), segment);
    // Erasing keeps the order of the rest, so no new sort is needed.
    if (found != m_Segments.end())
        m_Segments.erase(found);
    srdFloodStamps::ShapeChanged();
}

int32_t srdRoadMeshPoint::IndexOf(const srdMeshSegment* segment) const
{
    for (size_t i = 0; i < m_Segments.size(); ++i)
    {
        if (m_Segments[i] == segment)
            return static_cast<int32_t>(i);
    }
    return -1;
}

float srdRoadMeshPoint::GetValue(int32_t culture, int32_t kind) const
{
    // Kind 4 of culture 2 is slot 26; an index outside 0 to 29 reads as 0.
    const int32_t index = 6 * kind + culture;
    return index >= 0 && index < srdPOINT_VALUE_COUNT ? m_afValues[index] : 0.0f;
}

void srdRoadMeshPoint::SetValue(int32_t culture, int32_t kind, float value)
{
    const int32_t index = 6 * kind + culture;
    // An index out of range is ignored, and the matching entry of m_anSources is left untouched.
    if (index >= 0 && index < srdPOINT_VALUE_COUNT)
        m_afValues[index] = value;
}

bool srdRoadMeshPoint::IsTypeThreeJunction() const
{
    return m_Segments.size() == 2 && m_Segments[0]->GetType() == 3 && m_Segments[1]->GetType() == 3;
}

srdMeshSegment* srdRoadMeshPoint::GetNeighbourSegment(const srdMeshSegment* segment, bool previous) const
{
    const int32_t index = IndexOf(segment);
    if (index < 0)
        return nullptr;
    const int32_t n = GetSegmentCount();
    // Finding the segment proves n is at least 1. With n = 3, the one before index 0 is -1,
    // wrapped to 2. A lone segment is its own neighbour.
    return m_Segments[static_cast<size_t>(PositiveModulo(index + (previous ? -1 : 1), n))];
}

srdMeshSegment* srdRoadMeshPoint::GetSegmentNearestAngle(float angle) const
{
    srdMeshSegment* best = nullptr;
    float bestDistance = 0.0f;
    for (srdMeshSegment* segment : m_Segments)
    {
        const float distance = AngleDistance(segment->GetDirectionAt(this), angle);
        // The strict comparison keeps the earlier segment on a tie.
        if (best == nullptr || distance < bestDistance)
        {
            best = segment;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t srdRoadMeshPoint::WalkNeighbour(const srdMeshSegment* segment, bool previous, int32_t depth) const
{
    if (depth < 0)
        return 0;
    const srdMeshSegment* neighbour = GetNeighbourSegment(segment, previous);
    // A lone segment gets itself back, which counts as no neighbour.
    if (neighbour == nullptr || neighbour == segment)
        return 0;
    // Passing depth - 1 shrinks the budget at each point, so a walk that comes back through here
    // ends once it drops below 0.
    return neighbour->GetSpanKindAt(this, previous ? 1 : 0, depth - 1);
}

bool srdRoadMeshPoint::AddOverlay(const srdCrossroadsOverlayView& view, qkVector<srdRoadOverlayVertex>& workList) const
{
    const int32_t n = GetSegmentCount();
    // The loop below indexes the corners by segment index, so both counts must match the current
    // list.
    if (n < 2 || NeedsRebuild() || m_pCrossroads->m_nCount != n ||
        static_cast<int32_t>(m_pCrossroads->m_Corners.size()) != n)
        return false;
    const int32_t culture = ClampInt(view.m_nCulture, 0, 5);
    // The clamped culture keeps the slot within 24 to 29, the values of kind 4; exactly 10 does
    // not qualify.
    const bool preview = view.m_nPreviewState == 0 && m_afValues[24 + culture] > 10.0f;
    if (!preview && !view.m_bColourMode)
        return false;
    // The list is emptied only past the checks above, so after their false returns it keeps its
    // earlier content.
    workList.clear();
    float zmax = m_Position.z;
    for (const srdMeshSegment* segment : m_Segments)
        zmax = std::max(zmax, segment->GetTrimHeight(this));
    auto add = [&workList](const P2f& p, float z, uint32_t colour) {
        workList.push_back(srdRoadOverlayVertex{p.x, p.y, z, colour});
    };
    const P2f p(m_Position.x, m_Position.y);
    for (int32_t i = 0; i < n; ++i)
    {
        const srdMeshSegment& segment = *m_Segments[static_cast<size_t>(i)];
        const int32_t prev = PositiveModulo(i - 1, n);
        const int32_t next = PositiveModulo(i + 1, n);
        const float hi = segment.GetTrimHeight(this);
        const float hPrev = m_Segments[static_cast<size_t>(prev)]->GetTrimHeight(this);
        const float hNext = m_Segments[static_cast<size_t>(next)]->GetTrimHeight(this);
        const float hN = std::max(hi, hNext);
        const float hP = std::max(hi, hPrev);
        uint32_t colour = view.m_InfluenceColour;
        if (!preview)
            colour = view.m_SegmentColour != nullptr ? view.m_SegmentColour(segment, view.m_pContext) : 0u;
        // A colour with a zero top byte draws nothing, which also covers a missing colour
        // callback.
        if ((colour >> 24) == 0)
            continue;
        // Corner i lies between segment i and the next one, so this segment's mouth is bounded by
        // its own corner and the previous segment's.
        const srdCrossroadsCorner& own = m_pCrossroads->m_Corners[static_cast<size_t>(i)];
        const srdCrossroadsCorner& before = m_pCrossroads->m_Corners[static_cast<size_t>(prev)];
        // Three triangles fan out from the centre at the greatest height; each corner takes the
        // higher of its two segments, so adjoining fans meet without a gap.
        add(p, zmax, colour);
        add(own.m_C, hN, colour);
        add(own.m_E3, hN, colour);
        add(p, zmax, colour);
        add(own.m_E3, hN, colour);
        add(before.m_E1, hP, colour);
        add(p, zmax, colour);
        add(before.m_E1, hP, colour);
        add(before.m_C, hP, colour);
        // With hi = 10, hNext = 12 and hPrev = 10, hN is 12 and the difference of 2 adds the face,
        // whose previous side then has no height.
        if (std::abs(hi - hN) > 1.0f || std::abs(hi - hP) > 1.0f)
        {
            // The step face across the segment's mouth, where the crossroads lies higher than the road.
            add(own.m_E3, hN, colour);
            add(own.m_E3, hi, colour);
            add(before.m_E1, hP, colour);
            add(before.m_E1, hP, colour);
            add(own.m_E3, hi, colour);
            add(before.m_E1, hi, colour);
        }
    }
    // False when every segment was skipped for its colour.
    return !workList.empty();
}
