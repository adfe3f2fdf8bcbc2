// srdCrossroadsMesh: the crossroads passes (corners, kerbs, the ground beneath) and their counts and queries.
#include "srdCrossroadsMesh.h"

#include "qmGeometry2D.h"
#include "qmHermite.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr float s_Pi = 3.14159265358979323846f;
// Below this a bisector or corner denominator stands for two roads at almost one angle.
constexpr float s_MinDenominator = 1e-6f;

// Twice the signed area of the triangle the two vectors span: positive when b lies
// counter-clockwise from a, 0 when they are parallel.
float Cross(const P2f& a, const P2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// num / den, or num itself (the factor 1) when the denominator is too small to divide by.
float SafeQuotient(float num, float den)
{
    return std::fabs(den) < s_MinDenominator ? num : num / den;
}

// The vector at unit length; a zero vector stays as it is.
P2f Normalised(const P2f& v)
{
    const float length = v.Length();
    return length > 0.0f ? P2f(v.x / length, v.y / length) : v;
}

// The tolerance holds for each axis by itself, not for the distance: with 1, the points (0, 0) and
// (0.9, 0.9) are near although they lie about 1.27 apart.
bool Near(const P2f& a, const P2f& b, float tolerance)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// The kerb tangent scale: flatter curves for two roads at an open angle, a fixed 2 at a junction of more.
float TangentScale(int32_t segments, const P2f& dO, const P2f& dX)
{
    if (segments != 2)
        return 2.0f;
    // The scale falls as the dot product of the two directions rises: -1 (a straight passage)
    // gives 2.05, 0 (a right angle) gives about 1.64 and 1 gives about 1.23.
    const float c0 = std::cos(3.0f * s_Pi / 4.0f);
    return 0.7f * (-(dO.Dot(dX)) - c0) / (1.0f - c0) + 1.35f;
}

// The seven curve points from a to b with the two tangent directions, at 1 − j/8 for j = 1 .. 7, so that the
// first lies next to b.
void SampleCurve(P2f out[srdKERB_POINTS], const P2f& a, const P2f& ta, const P2f& b, const P2f& tb)
{
    // The parameter runs from 0.875 down to 0.125, so neither end point is among the samples.
    // Readers that walk away from b go up the array, those that walk away from a go down it.
    for (int32_t j = 1; j <= srdKERB_POINTS; ++j)
        out[j - 1] = qmVec2Hermite(a, ta, b, tb, 1.0f - static_cast<float>(j) / 8.0f);
}

} // namespace

// The special record is owned here. ComputeCorners creates and drops it as the junction's type
// changes, so it may be null at this point.
srdCrossroadsMesh::~srdCrossroadsMesh()
{
    delete m_pSpecial;
}

bool srdCrossroadsMesh::IsSized() const
{
    // The joint can gain or lose segments after the last ComputeCorners. The records are indexed
    // by segment number, so they may be read only while all the counts agree.
    const int32_t n = m_pOwner->GetSegmentCount();
    return n >= 2 && m_nCount == n && static_cast<int32_t>(m_Corners.size()) == n &&
           static_cast<int32_t>(m_InnerCorners.size()) == n;
}

// Places the outer and the inner corner between each pair of neighbouring arms and extends the
// arms' trims to reach them. It has to run before ComputeKerbs, which builds its curves from these
// corners.
void srdCrossroadsMesh::ComputeCorners()
{
    srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    if (n < 2)
        return;
    // The arrays are replaced only when the number of arms changed; otherwise the records stay and
    // their corners are overwritten in place.
    if (n != m_nCount)
    {
        m_InnerCorners.assign(static_cast<size_t>(n), P2f());
        m_Corners.assign(static_cast<size_t>(n), srdCrossroadsCorner());
        m_nCount = n;
    }
    // The special record exists only for a type-three junction; ComputeKerbs fills in its median
    // curves later.
    if (point.IsTypeThreeJunction())
    {
        if (m_pSpecial == nullptr)
            m_pSpecial = new srdCrossroadsSpecial();
    }
    else
    {
        delete m_pSpecial;
        m_pSpecial = nullptr;
    }
    // All trims are reset before the corner loop, because each arm takes part in two corners. A
    // reset inside the loop would drop what the earlier corner had asked for.
    for (srdMeshSegment* segment : point.GetSegments())
        segment->ResetTrim(&point);

    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const float outer = params.m_OuterHalfWidth;
    const float minTrim = params.m_MinimumTrim;
    const float reach = params.m_RoadScale;
    const P2f p(point.GetPosition().x, point.GetPosition().y);
    for (int32_t i = 0; i < n; ++i)
    {
        // Corner i lies between arm i and the next one, and the last corner wraps round to arm 0:
        // with four arms, corner 3 uses the arms 3 and 0.
        srdMeshSegment& u = *point.GetSegment(i);
        srdMeshSegment& v = *point.GetSegment(PositiveModulo(i + 1, n));
        P2f dU;
        P2f dV;
        P2f unused;
        CrossroadsArmDirection(point, v, dV, unused);
        CrossroadsArmDirection(point, u, dU, unused);
        // The bisector is the sum of the two side normals facing the corner, and k stretches it
        // until the point is equally far from both centre lines. For dU = (0, -1) and dV = (1, 0),
        // b is (-0.707, 0.707) and k is 1.414, so the corner lies at p + (-outer, outer). Two
        // equal directions cancel to a zero b, which puts the corner on the joint itself.
        const P2f b = Normalised(P2f(dU.y, -dU.x) + P2f(-dV.y, dV.x));
        const float k = SafeQuotient(1.0f, b.y * dV.x - b.x * dV.y);
        auto trimBoth = [&](const P2f& at, float margin) {
            v.ExtendTrim(&point, at, margin);
            u.ExtendTrim(&point, at, margin);
        };

        const P2f corner = p + b * (k * outer);
        m_Corners[static_cast<size_t>(i)].m_C = corner;
        trimBoth(corner, 0.0f);

        const int32_t typeU = u.GetType();
        const int32_t typeV = v.GetType();
        const float hV = params.GetHalfWidth(typeV);
        const float hU = params.GetHalfWidth(typeU);
        P2f inner;
        // Types 1 and 3 count as a matching pair. One half width then serves both arms, and the
        // bisector built for the outer corner is used again.
        if (typeU == typeV || (typeU == 1 && typeV == 3) || (typeU == 3 && typeV == 1))
        {
            inner = p + b * (k * hV);
            trimBoth(inner, minTrim);
        }
        else
        {
            // Arms of different widths have no common offset along the bisector, so their two edge
            // lines are intersected instead. Each line starts at the arm's far point, or at the
            // joint when there is none.
            const srdRoadMeshPoint* farV = v.GetOtherPoint(&point);
            const srdRoadMeshPoint* farU = u.GetOtherPoint(&point);
            const P2f fv = farV != nullptr ? P2f(farV->GetPosition().x, farV->GetPosition().y) : p;
            const P2f fu = farU != nullptr ? P2f(farU->GetPosition().x, farU->GetPosition().y) : p;
            const P2f av = fv + P2f(-dV.y, dV.x) * hV;
            const P2f au = fu + P2f(dU.y, -dU.x) * hU;
            const float den = Cross(dV, dU);
            const P2f gap = au - av;
            // These solve av + dV * s = au + dU * r; crossing both sides with dU removes r, and
            // crossing them with dV removes s.
            const float s = SafeQuotient(Cross(gap, dU), den);
            const float r = SafeQuotient(Cross(gap, dV), den);
            const float lv = v.GetLength();
            const float lu = u.GetLength();
            // Both distances count from the far ends, so a meeting near the joint has a value
            // close to the arm's length: with a length of 5000 and a reach of 800, s may lie from
            // 4200 to 5800. Directions with a positive dot product skip this window and take the
            // meeting wherever it falls.
            if (dU.Dot(dV) > 0.0f || (lv - reach <= s && s <= lv + reach && lu - reach <= r && r <= lu + reach))
            {
                inner = av + dV * s;
                trimBoth(inner, minTrim);
            }
            else
            {
                // The edge lines meet far from the joint: the wider road's edge, the outer half width back.
                const bool wideU = typeU > typeV;
                const P2f dW = wideU ? dU : dV;
                const float hW = wideU ? hU : hV;
                const P2f nW = wideU ? P2f(dU.y, -dU.x) : P2f(-dV.y, dV.x);
                // With p at the origin, dW = (1, 0), nW = (0, 1), an outer half width of 300 and
                // hW = 200, this point is (-300, 200).
                const P2f a = p - dW * outer + nW * hW;
                trimBoth(a, minTrim);
                const P2f c = p + b * (k * hU);
                trimBoth(c, minTrim);
                // The trims are extended to a and to c separately, while the inner corner is only
                // the midpoint between them.
                inner = P2f((a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f);
            }
        }
        m_InnerCorners[static_cast<size_t>(i)] = inner;
    }
}

// Builds the two kerb curves of each corner and the flags that CountVertices reads. It needs the
// corners from ComputeCorners for the present number of arms and otherwise leaves everything as it
// was.
void srdCrossroadsMesh::ComputeKerbs()
{
    srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    if (!IsSized())
        return;
    m_nComplete = 1;
    const P2f p(point.GetPosition().x, point.GetPosition().y);
    const srdRoadParameters& params = srdRoadParameters::GetActive();
    const srdRoadGround* ground = srdRoadGround::Get();
    qkVector<P2f> carpets;
    for (int32_t i = 0; i < n; ++i)
    {
        srdCrossroadsCorner& record = m_Corners[static_cast<size_t>(i)];
        const srdMeshSegment& x = *point.GetSegment(i);
        // The pairing is that of ComputeCorners: x is the arm called u there and o is the one
        // called v.
        const srdMeshSegment& o = *point.GetSegment(PositiveModulo(i + 1, n));
        P2f positions[3];
        P2f directions[2];
        P2f normals[2];
        CrossroadsCornerFrame(point, o, x, positions, directions, normals);
        const P2f dO = directions[0];
        const P2f dX = directions[1];
        const P2f nO = normals[0];
        const P2f nX = normals[1];
        const float s = TangentScale(n, dO, dX);

        // The curve ends are taken from the arms' own corner points, so the kerbs join the arms
        // without a gap. Ko runs from E0 to E4 and Ki from E1 to E3.
        record.m_E0 = o.GetCorner(&point, 0, 4);
        record.m_E1 = o.GetCorner(&point, 0, 0);
        record.m_E3 = x.GetCorner(&point, 1, 0);
        record.m_E4 = x.GetCorner(&point, 1, 4);

        const P2f ic = m_InnerCorners[static_cast<size_t>(i)];
        const P2f c = record.m_C;
        // Each tangent is as long as the way from the curve's end to the corner, measured along
        // the arm and multiplied by s: 100 units at a scale of 2 give 200. The sign flips at the
        // second end because the curve leaves the joint there.
        SampleCurve(record.m_Ko, record.m_E0, dO * (s * (ic - record.m_E0).Dot(dO)), record.m_E4,
                    dX * (-s * (ic - record.m_E4).Dot(dX)));
        SampleCurve(record.m_Ki, record.m_E1, dO * (s * (c - record.m_E1).Dot(dO)), record.m_E3,
                    dX * (-s * (c - record.m_E3).Dot(dX)));

        // A product of 0, as for two arms in one straight line, counts as convex.
        record.m_bConvex = dX.Dot(nO) <= 0.0f ? 1 : 0;
        if (record.m_bConvex != 0)
        {
            // The pavement edge of a convex corner is kept within the two straight outer edges.
            for (int32_t j = 1; j <= srdKERB_POINTS; ++j)
            {
                // The blend follows the sampling order: point 0 lies next to the x arm and takes
                // 7/8 of nX, point 6 lies next to the o arm and takes 7/8 of nO.
                const float t = static_cast<float>(j) / 8.0f;
                const P2f m = nX * (1.0f - t) + nO * t;
                P2f& ki = record.m_Ki[j - 1];
                const P2f rayEnd = ki - m * 4000.0f;
                P2f crossing;
                // A ray that meets neither edge leaves the point where the curve put it. When the
                // E1 edge is hit, the E3 edge is not tested.
                if (qmSegmentIntersection2D(crossing, ki, rayEnd, record.m_E1, c) ||
                    qmSegmentIntersection2D(crossing, ki, rayEnd, record.m_E3, c))
                    ki = crossing;
            }
        }
        // These are straight distances between neighbouring samples; the stretches from the
        // outermost samples to E0 and E4 are not included.
        for (int32_t j = 0; j < srdKERB_PIECES; ++j)
            record.m_Lk[j] = Distance2D(record.m_Ko[j], record.m_Ko[j + 1]);

        // One arm whose span kind is 0 marks the whole crossroads as incomplete, and no later
        // corner sets the flag back.
        if (o.GetSpanKindAt(&point, 0, 5) == 0 || x.GetSpanKindAt(&point, 1, 5) == 0)
            m_nComplete = 0;

        record.m_bPavementCorner = 0;
        // A corner that is not convex is paved unless a carpet position within 500 of its points
        // lies on the outer side of either arm. Without a ground the list stays empty and the
        // corner is paved.
        if (record.m_bConvex == 0)
        {
            record.m_bPavementCorner = 1;
            const float xmin = std::min(c.x, std::min(record.m_E1.x, record.m_E3.x)) - 500.0f;
            const float ymin = std::min(c.y, std::min(record.m_E1.y, record.m_E3.y)) - 500.0f;
            const float xmax = std::max(c.x, std::max(record.m_E1.x, record.m_E3.x)) + 500.0f;
            const float ymax = std::max(c.y, std::max(record.m_E1.y, record.m_E3.y)) + 500.0f;
            carpets.clear();
            if (ground != nullptr)
                ground->GetCarpetPositionsInRect(xmin, ymin, xmax, ymax, carpets);
            for (const P2f& q : carpets)
            {
                if ((q - p).Dot(nO) > 0.0f || (q - p).Dot(nX) > 0.0f)
                {
                    record.m_bPavementCorner = 0;
                    break;
                }
            }
        }

        record.m_bJoinedEdges = 0;
        record.m_bLevelJoin = 0;
        // When both inner kerb ends fall on the corner there is no room between them for a
        // pavement piece. The join is level only if the trim heights of the two arms also differ
        // by less than 1.
        if (record.m_bConvex != 0 && Near(c, record.m_E1, 1.0f) && Near(c, record.m_E3, 1.0f))
        {
            record.m_bJoinedEdges = 1;
            record.m_bLevelJoin = std::fabs(o.GetTrimHeight(&point) - x.GetTrimHeight(&point)) < 1.0f ? 1 : 0;
        }
    }

    if (m_pSpecial != nullptr && point.IsTypeThreeJunction())
    {
        // The two passes swap the roles of the arms 0 and 1, giving one median curve for each side
        // of the junction.
        for (int32_t q = 0; q < 2; ++q)
        {
            const srdMeshSegment& o = *point.GetSegment((q + 1) % 2);
            const srdMeshSegment& x = *point.GetSegment(q);
            P2f positions[3];
            P2f directions[2];
            P2f normals[2];
            CrossroadsCornerFrame(point, o, x, positions, directions, normals);
            const P2f dO = directions[0];
            const P2f dX = directions[1];
            const P2f m = Normalised(normals[0] + normals[1]);
            // Dividing by the cosine between normal and bisector keeps the point at the median
            // half width from both centre lines: for normals at a right angle, a half width of 100
            // gives about 141 along m.
            const P2f meet = p + m * SafeQuotient(params.m_MedianHalfWidth, normals[0].Dot(m));
            const float s = TangentScale(2, dO, dX);
            P2f* pair = m_pSpecial->m_Points[q];
            // Slots 0 and 1 hold the ends of the curve and the samples follow from slot 2, which
            // is why the lengths below start at pair[2].
            pair[0] = o.GetMedianPoint(&point, 0);
            pair[1] = x.GetMedianPoint(&point, 1);
            SampleCurve(pair + 2, pair[0], dO * (s * (meet - pair[0]).Dot(dO)), pair[1],
                        dX * (-s * (meet - pair[1]).Dot(dX)));
            for (int32_t j = 0; j < srdKERB_PIECES; ++j)
                m_pSpecial->m_Lengths[q][j] = Distance2D(pair[2 + j], pair[3 + j]);
        }
    }

    RebuildSquareCrossings();
}

void srdCrossroadsMesh::RebuildSquareCrossings()
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    // Clearing comes first, so a joint that no longer qualifies loses its old entry.
    m_SquareCrossings.clear();
    if (n == 4)
    {
        auto kind = [&point](int32_t index) {
            const int32_t type = point.GetSegment(index)->GetType();
            return type == 3 ? 1 : type;
        };
        // Opposite arms must be of one kind, with type 3 counting as 1: the types 1, 2, 3, 2 pass,
        // while a 0 anywhere fails.
        bool square = kind(0) == kind(2) && kind(1) == kind(3) && kind(0) != 0 && kind(1) != 0;
        for (int32_t i = 0; square && i < 4; ++i)
        {
            const srdMeshSegment& segment = *point.GetSegment(i);
            const float drop = point.GetPosition().z - segment.GetTrimHeight(&point);
            // Each arm may end at most 50 below the joint and not above it; the negated form also
            // refuses a value that is not a number.
            if (!(drop >= 0.0f && drop <= 50.0f))
                square = false;
            // An upper limit is enough, as the four gaps add up to 2π: if none exceeds 1.5808,
            // none can be below 6.2832 - 3 * 1.5808 = 1.5408. The gap after the last arm crosses
            // the full turn and is checked separately.
            const float step = point.GetSegment((i + 1) % 4)->GetDirectionAt(&point) - segment.GetDirectionAt(&point);
            if (i < 3 && step > 1.5807964f)
                square = false;
        }
        if (square)
        {
            // The last arm closes the circle: its gap to the first is what the other three leave of 2π.
            const float closing =
                point.GetSegment(0)->GetDirectionAt(&point) + 2.0f * s_Pi - point.GetSegment(3)->GetDirectionAt(&point);
            if (closing <= 1.5807964f)
                m_SquareCrossings.push_back(srdSquareCrossing{0, point.GetPosition().x, point.GetPosition().y});
        }
    }
}

// Lowers the ground under the outline of the crossroads. It reads the kerb ends and the trim
// heights, so it belongs after ComputeKerbs.
void srdCrossroadsMesh::LowerTerrain()
{
    srdRoadMeshPoint& point = *m_pOwner;
    srdRoadGround* ground = srdRoadGround::Get();
    if (!IsSized() || ground == nullptr)
        return;
    qkVector<P2f> polygon;
    // Going backwards joins the pieces into one ring: corner i ends with E3 on arm i, and corner i
    // - 1 starts with E1 on that same arm. Points within 1 of their neighbour are left out to
    // avoid tiny edges.
    for (auto it = m_Corners.rbegin(); it != m_Corners.rend(); ++it)
    {
        polygon.push_back(it->m_E1);
        if (!Near(it->m_C, it->m_E1, 1.0f))
            polygon.push_back(it->m_C);
        if (!Near(it->m_E3, it->m_C, 1.0f))
            polygon.push_back(it->m_E3);
    }
    float lowest = point.GetPosition().z;
    for (const srdMeshSegment* segment : point.GetSegments())
        lowest = std::min(lowest, segment->GetTrimHeight(&point));
    const float cell = ground->GetCellSize();
    const float scale = ground->GetHeightScale();
    const int32_t columns = ground->GetSamplesX();
    const int32_t rows = ground->GetSamplesY();
    if (!(cell > 0.0f) || !(scale > 0.0f) || columns <= 0 || rows <= 0 || polygon.size() < 3)
        return;
    qkVector<P2f> grown;
    // Samples just outside the outline still shape the ground between them and the road, so the
    // outline is offset by one and a half cells.
    qmOffsetPolygonInto(polygon, grown, 1.5f * cell, false);
    float xmin = FLT_MAX;
    float ymin = FLT_MAX;
    float xmax = -FLT_MAX;
    float ymax = -FLT_MAX;
    for (const P2f& v : grown)
    {
        xmin = std::min(xmin, v.x);
        ymin = std::min(ymin, v.y);
        xmax = std::max(xmax, v.x);
        ymax = std::max(ymax, v.y);
    }
    // The value is clamped before the cast, so the conversion stays in range; negative values and
    // those that are not numbers give 0. A box beyond the map shrinks to its border, where the
    // polygon test decides.
    auto toIndex = [](float value, int32_t count) {
        if (!(value > 0.0f))
            return 0;
        return value >= static_cast<float>(count - 1) ? count - 1 : static_cast<int32_t>(value);
    };
    const int32_t c0 = toIndex(std::ceil(xmin / cell), columns);
    const int32_t c1 = toIndex(std::floor(xmax / cell), columns);
    const int32_t r0 = toIndex(std::ceil(ymin / cell), rows);
    const int32_t r1 = toIndex(std::floor(ymax / cell), rows);
    // The ground is kept at least 10 below the lowest road height: the raw height is rounded down.
    const float target = std::floor((lowest - 10.0f) / scale);
    // For a lowest height of 1000 and a scale of 8, 990 / 8 = 123.75 is stored as 123, a height of
    // 984.
    const uint16_t targetRaw = !(target > 0.0f) ? 0 : (target >= 65535.0f ? 65535 : static_cast<uint16_t>(target));
    // The smallest and largest changed column and row; a maximum still at -1 means that no sample
    // changed.
    int32_t changed[4] = {INT32_MAX, INT32_MAX, -1, -1};
    for (int32_t row = r0; row <= r1; ++row)
    {
        for (int32_t column = c0; column <= c1; ++column)
        {
            const P2f sample(static_cast<float>(column) * cell, static_cast<float>(row) * cell);
            // The cheap height comparison comes before the polygon test, and it also ensures that
            // ground already low enough is never raised.
            if (ground->GetRawHeight(column, row) <= targetRaw ||
                !IsPointInPointList(grown.data(), static_cast<int32_t>(grown.size()), sample, false))
                continue;
            ground->SetRawHeight(column, row, targetRaw);
            changed[0] = std::min(changed[0], column);
            changed[1] = std::min(changed[1], row);
            changed[2] = std::max(changed[2], column);
            changed[3] = std::max(changed[3], row);
        }
    }
    if (changed[2] >= 0)
        ground->OnHeightsChanged(changed[0], changed[1], changed[2], changed[3]);
}

// Adds to the caller's totals without resetting them, so the counts of several crossroads can be
// summed. Layers other than 0, 1 and 2 add nothing.
void srdCrossroadsMesh::CountVertices(int32_t layer, int32_t& indices, int32_t& vertices) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    // An unsized record (a rebuild pending) writes nothing, so it counts nothing.
    if (n < 2 || !IsSized())
        return;
    if (layer == 2)
    {
        // Each item is one quad: four vertices and two triangles.
        const int32_t items = static_cast<int32_t>(m_SquareCrossings.size());
        vertices += 4 * items;
        indices += 6 * items;
        return;
    }
    if (layer == 1)
    {
        vertices += 36 * n;
        indices += 96 * n;
        // A type-three junction adds one fixed block in place of the extra that each type 3 arm
        // brings elsewhere. Four arms with one of type 3 give 4 * 36 + 28 = 172 vertices and 4 *
        // 96 + 75 = 459 indices.
        if (point.IsTypeThreeJunction())
        {
            vertices += 54;
            indices += 144;
        }
        else
        {
            for (const srdMeshSegment* segment : point.GetSegments())
            {
                if (segment->GetType() == 3)
                {
                    vertices += 28;
                    indices += 75;
                }
            }
        }
        return;
    }
    if (layer != 0)
        return;
    // Two arms take a fixed strip, while more arms share one extra vertex: three arms give 28
    // vertices and 81 indices.
    if (n == 2)
    {
        vertices += 18;
        indices += 48;
    }
    else
    {
        vertices += 9 * n + 1;
        indices += 27 * n;
    }
    for (const srdCrossroadsCorner& record : m_Corners)
    {
        // A plain corner with neither join flag adds 8 + 10 = 18 vertices and 12 + 24 = 36
        // indices, a paved one 18 and 48. A joined corner adds only the 10 and 24, and nothing at
        // all when it is level.
        const bool plain = record.m_bConvex != 0 || record.m_bPavementCorner == 0;
        if (record.m_bJoinedEdges == 0)
        {
            vertices += plain ? 8 : 18;
            indices += plain ? 12 : 48;
        }
        if (record.m_bLevelJoin == 0 && plain)
        {
            vertices += 10;
            indices += 24;
        }
    }
}

bool srdCrossroadsMesh::GetCornerRecord(const srdMeshSegment* segment, bool asO, P2f& out) const
{
    if (!IsSized())
        return false;
    const int32_t n = m_nCount;
    for (int32_t i = 0; i < n; ++i)
    {
        // Arm i is the x of record i and the o of the record before it: with four arms, arm 0 as o
        // is found in record 3.
        const srdMeshSegment* holder = m_pOwner->GetSegment(asO ? PositiveModulo(i + 1, n) : i);
        if (holder == segment)
        {
            out = m_Corners[static_cast<size_t>(i)].m_C;
            return true;
        }
    }
    // A segment that is not at this joint gets corner 0 and true as well; false means only that
    // the records are not sized.
    out = m_Corners[0].m_C;
    return true;
}

bool srdCrossroadsMesh::GetCornerPointsAndHeight(const srdMeshSegment* segment, P2f out[4], float heights[2]) const
{
    const int32_t index = m_pOwner->IndexOf(segment);
    if (!IsSized() || index < 0)
        return false;
    const int32_t n = m_nCount;
    const srdRoadMeshPoint* point = m_pOwner;
    // The record whose O is the segment is the one before it; the record whose X it is, its own.
    const int32_t asO = PositiveModulo(index - 1, n);
    const srdCrossroadsCorner& before = m_Corners[static_cast<size_t>(asO)];
    const srdCrossroadsCorner& own = m_Corners[static_cast<size_t>(index)];
    out[0] = before.m_C;
    // Index 3 is the middle of the seven samples, at curve parameter 0.5.
    out[1] = before.m_Ko[3];
    out[2] = own.m_Ko[3];
    out[3] = own.m_C;
    const float hSegment = segment->GetTrimHeight(point);
    // Each height is the mean of this arm's trim height and that of the neighbour on the same
    // side, so neighbouring arms get the same value at their shared corner.
    heights[0] = (point->GetSegment(asO)->GetTrimHeight(point) + hSegment) * 0.5f;
    heights[1] = (hSegment + point->GetSegment(PositiveModulo(index + 1, n))->GetTrimHeight(point)) * 0.5f;
    return true;
}

// Follows the outer kerb curve on both sides of the arm until it strays sideways by more than the
// limit, and returns the smaller distance reached along the arm. It gives 0 when the records do
// not fit the joint or the arm has no length.
float srdCrossroadsMesh::GetKerbClearance(const srdMeshSegment* segment, float limit) const
{
    const srdRoadMeshPoint& point = *m_pOwner;
    const int32_t n = point.GetSegmentCount();
    const srdRoadMeshPoint* far = segment != nullptr ? segment->GetOtherPoint(&point) : nullptr;
    if (m_Corners.empty() || far == nullptr || n < 2 || static_cast<int32_t>(m_Corners.size()) != n ||
        !(segment->GetLength() > 0.0f))
        return 0.0f;
    const P3f& p = point.GetPosition();
    const P3f& q = far->GetPosition();
    // g and f are the x and y parts of the direction from the far point to the joint, scaled by
    // the segment's length.
    const float f = (p.y - q.y) / segment->GetLength();
    const float g = (p.x - q.x) / segment->GetLength();
    float m = 0.0f;
    float o = 0.0f;
    for (int32_t i = 0; i < n; ++i)
    {
        const srdCrossroadsCorner& corner = m_Corners[static_cast<size_t>(i)];
        if (point.GetSegment((i + 1) % n) == segment)
            for (int32_t k = srdKERB_POINTS - 1; k >= 0; --k)
            {
                // The walk starts at the sample next to E0. With a limit of 50, sideways offsets
                // of 10, 30 and 70 and distances along the arm of 40, 80 and 110, it stops at the
                // third point and keeps 80. If the first point is already beyond the limit, the
                // result stays 0.
                const P2f w = corner.m_Ko[k] - corner.m_E0;
                if (-f * w.x + g * w.y > limit)
                    break;
                m = f * w.y + g * w.x;
            }
        if (point.GetSegment(i) == segment)
            for (int32_t k = 0; k < srdKERB_POINTS; ++k)
            {
                // On the other side the walk starts next to E4 and goes up the array; the sideways
                // sign is reversed because this kerb bends the opposite way.
                const P2f w = corner.m_Ko[k] - corner.m_E4;
                if (f * w.x - g * w.y > limit)
                    break;
                o = f * w.y + g * w.x;
            }
    }
    return std::min(m, o);
}
