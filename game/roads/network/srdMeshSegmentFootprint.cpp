// srdMeshSegment: the ground boxes of a bridge segment, as the placement's clearance tests read them.
#include "srdMeshSegment.h"

#include "entOrientedRect.h"
#include "srdRoadBridge.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadMeshPoint.h"
#include "srdRoadParameters.h"

#include <cmath>

namespace {

// The box along a to b, both ends pushed out by the extension.
entOrientedRect BoxAlong(const P2f& a, const P2f& b, float extension, float halfWidth)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A chord of zero length has no direction, so +x stands in and the box still covers the
    // extension: a = b = (0, 0) with extension 50 runs from (-50, 0) to (50, 0).
    const float ux = length > 0.0f ? dx / length : 1.0f, uy = length > 0.0f ? dy / length : 0.0f;
    entOrientedRect box;
    box.SetAlongChord(P2f(a.x - ux * extension, a.y - uy * extension), P2f(b.x + ux * extension, b.y + uy * extension),
                      halfWidth);
    return box;
}

} // namespace

void srdMeshSegment::GetBridgeFootprint(qkVector<entOrientedRect>& boxes, float& deckHeight, float& clearance,
                                        float margin) const
{
    // The outputs are reset before the early return, so a segment without a bridge or a linked end
    // yields no boxes and zeros.
    boxes.clear();
    deckHeight = 0.0f;
    clearance = 0.0f;
    if (m_pBridge == nullptr || m_pStart == nullptr || m_pEnd == nullptr)
        return;
    // The margin counts twice: here it widens each box sideways, and below it is passed as the
    // extension that lengthens it.
    const float halfWidth = srdRoadParameters::GetActive().m_OuterHalfWidth - 100.0f + margin;
    const P3f& start = m_pStart->GetPosition();
    const P3f& end = m_pEnd->GetPosition();
    const P3f& deckStart = m_pBridge->GetStart();
    const P3f& deckEnd = m_pBridge->GetEnd();
    const P2f ds(deckStart.x, deckStart.y), de(deckEnd.x, deckEnd.y);
    const float dx = de.x - ds.x, dy = de.y - ds.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const P2f u = length > 0.0f ? P2f(dx / length, dy / length) : P2f(1.0f, 0.0f);
    boxes.push_back(BoxAlong(P2f(start.x, start.y), ds, margin, halfWidth));
    // A pier range holds two distances from the deck's start along its direction: with the deck
    // starting at (1000, 0) towards +x, (300, 500) spans x 1300 to 1500 before the margin.
    for (const P2f& range : m_pBridge->GetPiers())
        boxes.push_back(BoxAlong(P2f(ds.x + u.x * range.x, ds.y + u.y * range.x),
                                 P2f(ds.x + u.x * range.y, ds.y + u.y * range.y), margin, halfWidth));
    boxes.push_back(BoxAlong(de, P2f(end.x, end.y), margin, halfWidth));
    // One height stands for the whole deck, that of its start.
    deckHeight = deckStart.z;
    if (const srdRoadBridgePattern* pattern = m_pBridge->GetPattern())
        clearance = pattern->m_fBeneathCollisionSpace;
}
