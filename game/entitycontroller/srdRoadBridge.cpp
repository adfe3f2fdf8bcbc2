// srdRoadBridge: the bridge's record, costs and footprint outline.
#include "srdRoadBridge.h"

#include "qmGeometry2D.h"
#include "srdMeshSegment.h"
#include "srdRoadFunctions.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"

#include <cmath>

// Keeps a bridge's record and answers cost and outline questions from it. Create must run first,
// as it supplies the deck ends, length and pier list. Each pier entry holds a near distance in x
// and a far distance in y, and spans one quad across the deck. Edges are numbered through the
// quads, four to each, and the edge queries all build on GetQuadCorner. The outer ends come from
// the owning segment, which must therefore still exist.
void srdRoadBridge::Create(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                           const qkVector<P2f>& piers)
{
    m_pPrototype = prototype;
    m_Parts = parts;
    m_Piers = piers;
    m_Start = piece.m_Start;
    m_End = piece.m_End;
    m_fLength = piece.GetLength();
}

float srdRoadBridge::GetUpkeepCost(float length) const
{
    // A length of three road scales costs 3 at the default factor of 1.
    return m_fUpkeepFactor * length / srdRoadParameters::GetActive().m_RoadScale;
}

float srdRoadBridge::GetDestructionCost(float length) const
{
    return m_fDestructionFactor * length / srdRoadParameters::GetActive().m_RoadScale;
}

void srdRoadBridge::SetCostFactors(float upkeep, float destruction)
{
    m_fUpkeepFactor = upkeep;
    m_fDestructionFactor = destruction;
}

P2f srdRoadBridge::DeckPoint(float a, float offset) const
{
    P2f d(1.0f, 0.0f);
    // A deck of almost no length keeps the x axis as its direction, which avoids dividing by zero.
    // The normal below is the direction turned left: along (1, 0), a of 50 and offset of 10 land
    // at start + (50, 10).
    if (m_fLength >= 1e-6f)
        d = P2f((m_End.x - m_Start.x) / m_fLength, (m_End.y - m_Start.y) / m_fLength);
    const P2f n(-d.y, d.x);
    return P2f(m_Start.x + a * d.x + offset * n.x, m_Start.y + a * d.y + offset * n.y);
}

P2f srdRoadBridge::GetQuadCorner(int32_t quad, int32_t corner) const
{
    const int32_t count = GetQuadCount();
    if (count == 0)
        return m_pSegment->GetCornerPoint(PositiveModulo(corner, 4));
    // A quad index out of range takes the nearest quad, while corners wrap: 4 means 0.
    const int32_t q = ClampInt(quad, 0, count - 1);
    const float w = srdRoadParameters::GetActive().m_OuterHalfWidth;
    const P2f& pier = m_Piers[q];
    switch (PositiveModulo(corner, 4))
    {
    // Corners 0 and 1 are the far end, left then right; 2 and 3 are the near end, right then left.
    // A single quad takes all four from the segment.
    case 0:
        return q == count - 1 ? m_pSegment->GetCornerPoint(0) : DeckPoint(pier.y, w);
    case 1:
        return q == count - 1 ? m_pSegment->GetCornerPoint(1) : DeckPoint(pier.y, -w);
    case 2:
        return q == 0 ? m_pSegment->GetCornerPoint(2) : DeckPoint(pier.x, -w);
    default:
        return q == 0 ? m_pSegment->GetCornerPoint(3) : DeckPoint(pier.x, w);
    }
}

void srdRoadBridge::GetEdge(int32_t k, P2f out[2], bool reversed) const
{
    // Edge 7 is quad 1 from corner 3 to corner 4, which wraps to 0.
    const int32_t quad = k / 4;
    const int32_t corner = PositiveModulo(k, 4);
    const P2f a = GetQuadCorner(quad, corner);
    const P2f b = GetQuadCorner(quad, corner + 1);
    out[0] = reversed ? b : a;
    out[1] = reversed ? a : b;
}

void srdRoadBridge::GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const
{
    const int32_t base = 4 * (k / 4);
    const int32_t within = PositiveModulo(k, 4);
    // Neighbours stay within the quad: from edge 7, forward is edge 4 and backward is edge 6.
    // Either way, out[1] is the corner shared with edge k.
    if (forward)
        GetEdge(base + (within + 1) % 4, out, true);
    else
        GetEdge(base + (within == 0 ? 3 : within - 1), out, false);
}

bool srdRoadBridge::IntersectLine(const P2f& p0, int32_t& edge, bool& side, const P2f& p1, P2f& crossing,
                                  const P2f& direction) const
{
    bool hit = false;
    for (int32_t k = 0; k < 4 * GetQuadCount(); ++k)
    {
        P2f ends[2];
        GetEdge(k, ends, false);
        P2f at;
        if (!qmSegmentIntersection2D(at, p0, p1, ends[0], ends[1]))
            continue;
        // The loop goes on after a hit, so the outputs describe the highest-numbered edge crossed.
        // Without a hit they stay untouched.
        hit = true;
        crossing = at;
        edge = k;
        side = direction.Dot(ends[1] - p0) <= 0.0f;
    }
    return hit;
}
