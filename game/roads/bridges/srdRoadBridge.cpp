// srdRoadBridge: the bridge's record, chunks and parts, costs, footprint outline and save form.
#include "srdRoadBridge.h"

#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkString.h"
#include "qmGeometry2D.h"
#include "secGraphicVH.h"
#include "srdMeshSegment.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadFunctions.h"
#include "srdRoadHooks.h"
#include "srdRoadParameters.h"
#include "srdRoadSubPiece.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the layout of a span into placed graphics and answers cost, outline and save requests for
// it. Create and the reading side of Serialize store the record first and then run BuildChunks and
// BuildParts in that order, because the chunks are laid out from the deck's start, end and length
// and the part graphics are hung under the chunks. Chunk and part positions come from DeckPoint,
// which measures along and across the deck. The outline is not stored: it is worked out from the
// pier footprints at each request.
constexpr float s_ChunkLength = 10000.0f;
constexpr float s_ChunkMargin = 1000.0f;
constexpr float s_ChunkTop = 65536.0f;
// A chunk count beyond this is no bridge of any map; it keeps a damaged length from filling the memory.
constexpr float s_MaxChunks = 4096.0f;

} // namespace

srdRoadBridge::~srdRoadBridge()
{
    DestroyChunks();
}

void srdRoadBridge::DestroyChunks()
{
    for (srdRoadBridgeChunk& chunk : m_Chunks)
    {
        // The node leaves the quad tree while it still exists; deleted first, it would leave the
        // tree holding a dead pointer.
        srdGetRoadHooks().m_RemoveFromQuadTree(chunk.m_pNode);
        // Deleting the node detaches it from its father and takes the part graphics with it.
        qkDELETE(chunk.m_pNode);
    }
    m_Chunks.clear();
}

void srdRoadBridge::Create(proPrototype* prototype, const srdRoadSubPiece& piece, const qkVector<int32_t>& parts,
                           const qkVector<P2f>& piers)
{
    // The whole record is set before anything is built, since DeckPoint reads the ends and the
    // length. A second call replaces the earlier chunks, because BuildChunks destroys them first.
    m_pPrototype = prototype;
    m_Parts = parts;
    m_Piers = piers;
    m_Start = piece.m_Start;
    m_End = piece.m_End;
    m_fLength = piece.GetLength();
    BuildChunks();
    BuildParts();
}

const srdRoadBridgePattern* srdRoadBridge::GetPattern() const
{
    return m_pPrototype != nullptr ? m_pPrototype->m_BridgePattern : nullptr;
}

float srdRoadBridge::GetUpkeepCost(float length) const
{
    if (const srdRoadBridgePattern* pattern = GetPattern())
        return pattern->GetUpkeepCost(length);
    return length / srdRoadParameters::GetActive().m_RoadScale;
}

float srdRoadBridge::GetDestructionCost(float length) const
{
    if (const srdRoadBridgePattern* pattern = GetPattern())
        return pattern->GetDestructionCost(length);
    return 2.0f * length / srdRoadParameters::GetActive().m_RoadScale;
}

P2f srdRoadBridge::Direction() const
{
    // Dividing by the stored length gives a unit vector as long as that length is the plan
    // distance between the ends. A deck of almost no length takes the x axis instead of dividing
    // by zero.
    if (m_fLength >= 1e-6f)
        return P2f((m_End.x - m_Start.x) / m_fLength, (m_End.y - m_Start.y) / m_fLength);
    return P2f(1.0f, 0.0f);
}

P2f srdRoadBridge::DeckPoint(float a, float offset) const
{
    const P2f d = Direction();
    // The direction turned a quarter turn to the left: (1, 0) gives (0, 1), so a positive offset
    // lies left of the deck.
    const P2f n(-d.y, d.x);
    return P2f(m_Start.x + a * d.x + offset * n.x, m_Start.y + a * d.y + offset * n.y);
}

void srdRoadBridge::BuildChunks()
{
    DestroyChunks();
    // No chunk holds more than 10000 units of deck: a deck of exactly 10000 units is one chunk, one unit more
    // makes two.
    const float quotient = m_fLength / s_ChunkLength;
    // Written as a negated range so that a NaN length is refused too; the bridge then has no
    // chunks and BuildParts places nothing.
    if (!(quotient >= 0.0f && quotient < s_MaxChunks))
        return;
    // A deck of length 0 still gets one chunk. A deck of 25000 gives a quotient of 2.5 and so 3
    // chunks, with a half length h of about 4167 and a radius of about 5167.
    const int32_t n = std::max(1, static_cast<int32_t>(std::ceil(quotient)));
    const float h = m_fLength / (2.0f * static_cast<float>(n));
    const float r = h + s_ChunkMargin;
    for (int32_t i = 0; i < n; ++i)
    {
        // The centres lie at odd multiples of h: for the deck of 25000 at about 4167, 12500 and
        // 20833.
        const P2f c = DeckPoint(static_cast<float>(2 * i + 1) * h, 0.0f);
        srdRoadBridgeChunk chunk;
        chunk.m_pNode = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        chunk.m_Centre = P3f(c.x, c.y, m_Start.z);
        chunk.m_fRadius = r;
        chunk.m_BoxMin = P3f(c.x - r, c.y - r, 0.0f);
        chunk.m_BoxMax = P3f(c.x + r, c.y + r, s_ChunkTop);
        srdGetRoadHooks().m_InsertInQuadTree(chunk.m_pNode, chunk.m_Centre, chunk.m_fRadius, chunk.m_BoxMin,
                                             chunk.m_BoxMax);
        m_Chunks.push_back(chunk);
    }
}

void srdRoadBridge::BuildParts()
{
    const srdRoadBridgePattern* pattern = GetPattern();
    if (pattern == nullptr || m_Chunks.empty())
        return;
    const int32_t count = static_cast<int32_t>(m_Parts.size());
    const int32_t chunks = static_cast<int32_t>(m_Chunks.size());
    const P2f d = Direction();
    const P2f n(-d.y, d.x);
    const float depth = srdRoadParameters::GetActive().m_CarriagewayDepth;
    float a = 0.0f;
    for (int32_t i = 0; i < count; ++i)
    {
        const srdRoadBridgePatternElt& e = pattern->GetPart(m_Parts[i]);
        const float along = a + e.m_fLength * 0.5f;
        // Advanced before the part is loaded, so that a part that fails leaves a gap and the later
        // ones keep their places.
        a += e.m_fLength;
        const proPrototype* prototype = proFindPrototype(e.m_Prototype.c_str());
        secGraphicVH* graphic = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        // The graphic is allocated before either test, so both failures pass through the delete
        // below.
        if (prototype == nullptr || !secGraphicVH::LoadGraphicObject(graphic, prototype, 1, 0))
        {
            // Nothing to place: the part is left out, its length still counted.
            qkDELETE(graphic);
            qkREPORT(qkERR_FAILED, "Cannot load graphic object");
            continue;
        }
        const P2f c = DeckPoint(along, 0.0f);
        // The second half of the parts is turned round, so that the closing end part faces
        // opposite to the opening one. Of 5 parts, 0 and 1 face forward and 2 to 4 face back. Both
        // x and y are negated, which is a half turn about the vertical and not a mirroring.
        const bool back = i >= count / 2;
        const P3f x = back ? P3f(-d.x, -d.y, 0.0f) : P3f(d.x, d.y, 0.0f);
        const P3f y = back ? P3f(-n.x, -n.y, 0.0f) : P3f(n.x, n.y, 0.0f);
        qmMatrix matrix(true);
        // Each part sits at the height of the deck's start, lowered by the carriageway depth; the
        // height of the end is not used.
        matrix.SetAxes(x, y, P3f(0.0f, 0.0f, 1.0f), P3f(c.x, c.y, m_Start.z - depth));
        graphic->SetLocalMatrix(matrix);
        // The part's centre, projected on the deck, as a fraction of the length picks its chunk:
        // at 20000 of 25000 with 3 chunks, 0.8 gives slot 2.4 and chunk 2.
        const float share = m_fLength > 0.0f ? ((c.x - m_Start.x) * d.x + (c.y - m_Start.y) * d.y) / m_fLength : 0.0f;
        const float slot = share * static_cast<float>(chunks);
        // The slot is capped before the cast, which is undefined for a float too large for the
        // integer, and a centre at the very end is clamped into the last chunk.
        const int32_t index = slot > 0.0f ? ClampInt(static_cast<int32_t>(std::fmin(slot, 1.0e9f)), 0, chunks - 1) : 0;
        // From here the chunk's node holds the graphic, which goes when DestroyChunks deletes the
        // node.
        m_Chunks[static_cast<size_t>(index)].m_pNode->AddSon(graphic);
    }
}

// Corners 0 and 1 are the left and right of the quad's far side, 2 and 3 the right and left of its
// near side. The first quad's near side and the last quad's far side use the segment's own
// corners, so the outline meets the segment exactly. Without piers the segment's four corners
// answer for any quad.
P2f srdRoadBridge::GetQuadCorner(int32_t quad, int32_t corner) const
{
    const int32_t count = GetQuadCount();
    if (count == 0)
        return m_pSegment->GetCornerPoint(PositiveModulo(corner, 4));
    const int32_t q = ClampInt(quad, 0, count - 1);
    const float w = srdRoadParameters::GetActive().m_OuterHalfWidth;
    const P2f& pier = m_Piers[q];
    switch (PositiveModulo(corner, 4))
    {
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

// Edges are numbered four to a quad, each running from its corner to the next: edge 7 is quad 1
// from corner 3 to corner 4, which wraps to 0.
void srdRoadBridge::GetEdge(int32_t k, P2f out[2], bool reversed) const
{
    const int32_t quad = k / 4;
    const int32_t corner = PositiveModulo(k, 4);
    const P2f a = GetQuadCorner(quad, corner);
    const P2f b = GetQuadCorner(quad, corner + 1);
    out[0] = reversed ? b : a;
    out[1] = reversed ? a : b;
}

// The neighbour stays within the same quad and is turned so that out[1] is the corner it shares
// with edge k. For k = 4 the backward neighbour is edge 7, not edge 3.
void srdRoadBridge::GetAdjacentEdge(int32_t k, P2f out[2], bool forward) const
{
    const int32_t base = 4 * (k / 4);
    const int32_t within = PositiveModulo(k, 4);
    if (forward)
        GetEdge(base + (within + 1) % 4, out, true);
    else
        GetEdge(base + (within == 0 ? 3 : within - 1), out, false);
}

// Tests every edge and lets a later hit overwrite an earlier one, so the highest-numbered crossed
// edge is reported, not the one nearest to p0. Without a hit the outputs keep their values, and a
// bridge without piers never hits.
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
        hit = true;
        crossing = at;
        edge = k;
        // True when the edge's second end is level with p0 or behind it, seen along the direction.
        side = direction.Dot(ends[1] - p0) <= 0.0f;
    }
    return hit;
}

bool srdRoadBridge::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, VERSION);
    if (tag.GetVersion() != VERSION)
        return tag.CheckSectionTag() && false;
    const bool fromStream = stream.GetMode() == qkSTREAM_MODE_READ;
    qkString name;
    if (!fromStream && m_pPrototype != nullptr)
        name = m_pPrototype->GetName();
    bool ok = name.Serialize(stream);
    if (ok && fromStream)
        m_pPrototype = proFindPrototype(name.c_str());
    ok = ok && stream.Serialize(&m_Start, 4, 3) == 3 && stream.Serialize(&m_End, 4, 3) == 3;
    ok = ok && stream.Serialize(&m_fLength, 4, 1) == 1;
    uint32_t parts = static_cast<uint32_t>(m_Parts.size());
    ok = ok && stream.Serialize(&parts, 4, 1) == 1;
    if (ok && fromStream)
    {
        // The count is compared with the bytes left before the resize, 4 bytes to a part here and
        // 8 to a pier below, so a damaged count cannot cause a huge allocation.
        ok = parts <= stream.GetRemaining() / 4;
        if (ok)
            m_Parts.resize(parts);
    }
    for (uint32_t i = 0; ok && i < parts; ++i)
        ok = stream.Serialize(&m_Parts[i], 4, 1) == 1;
    uint32_t piers = static_cast<uint32_t>(m_Piers.size());
    ok = ok && stream.Serialize(&piers, 4, 1) == 1;
    if (ok && fromStream)
    {
        ok = piers <= stream.GetRemaining() / 8;
        if (ok)
            m_Piers.resize(piers);
    }
    for (uint32_t i = 0; ok && i < piers; ++i)
        ok = stream.Serialize(&m_Piers[i].x, 4, 1) == 1 && stream.Serialize(&m_Piers[i].y, 4, 1) == 1;
    // The section tag is checked first, so that the check runs even when a field has already
    // failed.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (fromStream)
    {
        if (!ok)
        {
            // Nothing of a damaged record is built on.
            m_Parts.clear();
            m_Piers.clear();
            stream.SetDataError();
            return false;
        }
        // Part kinds name one of the four pattern parts; anything else is taken as a deck.
        for (int32_t& kind : m_Parts)
            if (kind < 0 || kind > 3)
                kind = 1;
        // Built only once the kinds are in range and the whole record is accepted, in the same
        // order as in Create.
        BuildChunks();
        BuildParts();
    }
    return ok;
}
