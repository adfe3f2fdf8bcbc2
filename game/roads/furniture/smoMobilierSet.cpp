// smoMobilierSet: the chunks of a segment's furniture, adding items under them, collisions and clearing.
#include "smoMobilierSet.h"

#include "proPrototype.h"
#include "qkMem.h"
#include "secFadeAlphaVH.h"
#include "secGraphicVH.h"
#include "smoMobilier.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <cmath>

namespace {

// More chunks than this would stand for a segment longer than any map; such a segment keeps this many.
constexpr float s_MaxChunks = 4096.0f;

// 1 + trunc(L × 0.0001), the single-precision factor (0.000099999997) carried without rounding, so that a
// segment of exactly 10000 units has one chunk and one of 10001 two.
int32_t ChunkCount(float length)
{
    const double pieces = static_cast<double>(length) * static_cast<double>(0.0001f);
    if (!(pieces >= 0.0))
        return 1;
    return 1 + static_cast<int32_t>(std::min(pieces, static_cast<double>(s_MaxChunks)));
}

void DeleteItem(smoMobilier* item)
{
    delete item;
}

} // namespace

smoMobilierSet::~smoMobilierSet() = default;

void smoMobilierSet::InitForSegment(srdMeshSegment* segment)
{
    m_pSegment = segment;
    if (segment == nullptr || segment->GetStart() == nullptr)
        return;
    const float length = segment->GetLength();
    const int32_t n = ChunkCount(length);
    const float h = length / (2.0f * static_cast<float>(n));
    const P3f a = segment->GetStart()->GetPosition();
    const P2f c = segment->GetChordDirection();
    const bool boulevard = segment->GetType() == 3;
    for (int32_t i = 0; i < n; ++i)
    {
        const float d = h * static_cast<float>(2 * i + 1);
        const P3f centre(a.x + d * c.x, a.y + d * c.y, segment->GetHeightAt(d, false));
        secGraphicVH* chunk = qkNEW(sgNode::s_MemCategory, secGraphicVH);
        chunk->SetBoundingSphere(centre.x, centre.y, centre.z, h);
        chunk->SetVisibilityPredicate(&secGraphicVH::HideInReflectionAndOverview);
        srdGetRoadHooks().m_InsertInQuadTree(chunk, centre, h, P3f(centre.x - h, centre.y - h, centre.z - h),
                                             P3f(centre.x + h, centre.y + h, centre.z + h));
        secFadeAlphaVH::Create(FADE_FURNITURE, centre)->SetFather(chunk);
        if (boulevard)
            secFadeAlphaVH::Create(FADE_TREES, centre)->SetFather(chunk);
        m_Chunks.push_back(chunk);
    }
}

bool smoMobilierSet::Add(smoMobilier* item, bool tree)
{
    if (item == nullptr || !item->HasGraphic())
        return false;
    if (std::find(m_Items.begin(), m_Items.end(), item) != m_Items.end())
        return true;
    m_Items.push_back(item);
    if (m_Chunks.empty() || m_pSegment == nullptr || m_pSegment->GetStart() == nullptr)
        return true;
    const int32_t n = static_cast<int32_t>(m_Chunks.size());
    const float length = m_pSegment->GetLength();
    const P3f p = item->GetPosition();
    const P3f a = m_pSegment->GetStart()->GetPosition();
    const P2f c = m_pSegment->GetChordDirection();
    int32_t index = 0;
    if (length > 0.0f)
    {
        const float share = ((p.x - a.x) * c.x + (p.y - a.y) * c.y) / length * static_cast<float>(n);
        // Clamped in float first, so that a position far off the segment gives no overflowing conversion.
        index = static_cast<int32_t>(std::clamp(share, 0.0f, static_cast<float>(n - 1)));
    }
    secGraphicVH* chunk = m_Chunks[static_cast<size_t>(index)];
    sgNode* group = tree && chunk->GetNbSons() > 1 ? chunk->GetSon(1) : chunk->GetSon(0);
    item->GetGraphic()->SetFather(group != nullptr ? group : chunk);
    return true;
}

bool smoMobilierSet::Collides(const P3f& position, float depth, const P3f& direction, int32_t side) const
{
    for (const smoMobilier* item : m_Items)
    {
        if (item->m_nSide != side || !item->HasGraphic())
            continue;
        const P3f p = item->GetPosition();
        const float own = item->GetPrototype() != nullptr ? item->GetPrototype()->m_GabaritHeight : 0.0f;
        const float a = (own + depth) * 0.5f;
        const P3f d = p - position;
        if (std::fabs(d.x) <= a && std::fabs(d.y) <= a && std::fabs(d.Dot(direction)) < a)
            return true;
    }
    return false;
}

void smoMobilierSet::Clear()
{
    for (smoMobilier* item : m_Items)
        DeleteItem(item);
    m_Items.clear();
    for (secGraphicVH* chunk : m_Chunks)
    {
        srdGetRoadHooks().m_RemoveFromQuadTree(chunk);
        // Deleting the node detaches it from its father and takes its fade groups with it.
        qkDELETE(chunk);
    }
    m_Chunks.clear();
}

void smoMobilierSet::RemoveKind(int32_t kind)
{
    size_t kept = 0;
    for (smoMobilier* item : m_Items)
        if (item->m_nKind == kind)
            DeleteItem(item);
        else
            m_Items[kept++] = item;
    m_Items.resize(kept);
}
