// entForest: one forest cell's trees, held as lightweight parts of an entity group.
#include "entForest.h"

#include "TreeRemovalEntry.h"
#include "entForestModule.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkStreamIO.h"
#include "qmPolygonFunc.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "srdRoadFunctions.h"
#include "srdRoadGround.h"

#include <algorithm>

namespace {

// Bytes 0, 0, 255, 255 in memory order (blue, green, red, alpha).
constexpr uint32_t s_DrownedCostColour = 0xFFFF0000u;
// Trees this close above the water count as under water for the queries that skip them.
constexpr float s_UnderwaterMargin = 5.0f;

// With no ground published, water and ground both read as 0, so SnapToGround finds no tree covered
// and stands each one at height 0.
float WaterLevel()
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetWaterHeight() : 0.0f;
}

float GroundHeight(float x, float y)
{
    const srdRoadGround* ground = srdRoadGround::Get();
    return ground != nullptr ? ground->GetHeight(x, y) : 0.0f;
}

// Half the prototype's footprint size is the tree's radius.
float TreeRadius(const proPrototype* prototype)
{
    return prototype != nullptr ? prototype->m_GabaritHeight * 0.5f : 0.0f;
}

} // namespace

entForest::entForest() : m_Selection(qkNEW(qkMEM_CAT_DEFAULT, entForestSelection))
{
    // The back pointer is what lets the module go from a selection in a caller's list to the
    // forest whose trees it must remove.
    m_Selection->m_Owner = this;
}

entForest::~entForest()
{
    // The grid holds plain pointers, so the cell is emptied before the forest goes. Lists filled
    // by the mark queries also hold plain pointers to m_Selection and must not be used after this.
    if (entForestModule* module = entForestModule::Get())
        module->ForgetForest(this);
    qkDELETE(m_Selection);
}

entBase* entForest::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entForest);
}

bool entForest::Serialize(qkStreamIO& stream)
{
    if (!entBase::Serialize(stream) || !SerializeParts(stream))
        return false;
    // The word carries nothing but holds its place in the stream; dropping it would shift whatever
    // is read after the forest.
    uint32_t word = 0;
    return stream.Serialize32(&word) == 1;
}

sgNode* entForest::CreateGraphicNode()
{
    if (GetGraphic() == nullptr)
        SetGraphic(qkNEW(sgNode::s_MemCategory, secGraphicVH));
    return GetGraphic();
}

P3f entForest::GetTreePosition(uint32_t index) const
{
    P3f p;
    m_Parts[index]->GetLocalPosition(p.x, p.y, p.z);
    return p;
}

// The index moves on only when a tree stays, because a removal brings another tree into the same
// place. Each tree keeps its x and y; only its height changes.
void entForest::SnapToGround()
{
    const float water = WaterLevel();
    uint32_t i = 0;
    while (i < GetTreeCount())
    {
        P3f p = GetTreePosition(i);
        const float ground = GroundHeight(p.x, p.y);
        const proPrototype* prototype = m_PartPrototypes[i];
        // The comparison is strict, so a tree on ground exactly at the water level stays. With
        // water at 50 and ground at 30, a prototype with m_AboveWater is set to 50 and other trees
        // are removed.
        if (water > ground)
        {
            if (prototype != nullptr && prototype->m_AboveWater)
            {
                m_Parts[i]->SetLocalPosition(p.x, p.y, water);
                ++i;
                continue;
            }
            // The cost is read and shown at the tree's old position before RemovePart takes the
            // tree out. A tree without a prototype costs 0, so it goes without a number.
            const float cost = prototype != nullptr ? prototype->m_DestructionCost : 0.0f;
            if (cost != 0.0f)
                entGetInterfaceHooks().m_AddFloatingValueAt(p, cost, s_DrownedCostColour);
            // The tree that moves into this place is looked at next.
            RemovePart(i);
            continue;
        }
        m_Parts[i]->SetLocalPosition(p.x, p.y, ground);
        ++i;
    }
}

// The forest is unselected while it still stands in the grid. RemoveForest then empties its cell
// and queues it with the entity manager, and the removing mark comes last.
void entForest::Destroy()
{
    entGetInterfaceHooks().m_Unselect(this);
    if (entForestModule* module = entForestModule::Get())
        module->RemoveForest(this);
    MarkRemoving();
}

bool entForest::IsSpotFree(const P2f& point, float radius) const
{
    for (uint32_t i = 0; i < GetTreeCount(); ++i)
    {
        const P3f p = GetTreePosition(i);
        // For a radius of 100 and a prototype size of 60 the reach is 130. The test below is
        // strict, so a tree exactly 130 away leaves the spot free.
        const float reach = radius + TreeRadius(m_PartPrototypes[i]);
        const float dx = p.x - point.x, dy = p.y - point.y;
        // A cheap square test drops distant trees before the squared distance is worked out; it
        // rejects nothing that the circle test would accept.
        if (dx > reach || dx < -reach || dy > reach || dy < -reach)
            continue;
        if (dx * dx + dy * dy < reach * reach)
            return false;
    }
    return true;
}

// Index and position must belong to the same tree. The index goes into the selection and the cost
// into the caller's list together, so one call adds either both or neither.
void entForest::MarkTree(uint32_t index, const P3f& position, qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    qkVector<int32_t>& marked = m_Selection->m_Indices;
    // Overlapping queries may reach the same tree twice. This check keeps it from being charged
    // again and keeps the indices unique, which RemoveMarkedTrees depends on.
    if (std::find(marked.begin(), marked.end(), static_cast<int32_t>(index)) != marked.end())
        return;
    // With water at 100, a tree at height 104 is passed over and one at 105 is marked.
    if (skipUnderwater && position.z < WaterLevel() + s_UnderwaterMargin)
        return;
    marked.push_back(static_cast<int32_t>(index));
    const proPrototype* prototype = m_PartPrototypes[index];
    TreeRemovalEntry entry;
    entry.m_Cost = prototype != nullptr ? prototype->m_DestructionCost : 0.0f;
    entry.x = position.x;
    entry.y = position.y;
    entry.z = position.z + 1000.0f;
    entries.push_back(entry);
}

// Marking only appends, so an unchanged size means the query added nothing, even if the selection
// already held marks from an earlier query.
void entForest::FinishMarking(uint32_t markedBefore, qkVector<entForestSelection*>& forests)
{
    if (m_Selection->m_Indices.size() == markedBefore)
        return;
    // Several queries may share one caller list; the search keeps the forest from being listed,
    // and later handled, twice.
    if (std::find(forests.begin(), forests.end(), m_Selection) == forests.end())
        forests.push_back(m_Selection);
}

void entForest::MarkAlongSegment(const P2f& p0, const P2f& p1, float halfWidth, qkVector<entForestSelection*>& forests,
                                 qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    const uint32_t before = static_cast<uint32_t>(m_Selection->m_Indices.size());
    const float minX = std::min(p0.x, p1.x) - halfWidth, maxX = std::max(p0.x, p1.x) + halfWidth;
    const float minY = std::min(p0.y, p1.y) - halfWidth, maxY = std::max(p0.y, p1.y) + halfWidth;
    // Distances are compared squared, which spares a root per tree. Being measured to the segment,
    // they give the band round ends.
    const float limit = halfWidth * halfWidth;
    for (uint32_t i = 0; i < GetTreeCount(); ++i)
    {
        const P3f p = GetTreePosition(i);
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
            continue;
        float t = 0.0f;
        if (SqDistPointSegment2D(P2f(p.x, p.y), p0, p1, t) <= limit)
            MarkTree(i, p, entries, skipUnderwater);
    }
    FinishMarking(before, forests);
}

// The box around the four corners is a quick filter for the exact footprint test, so both must
// describe the same outline. Only the tree's position counts, not its radius.
void entForest::MarkInFootprint(const entBase& entity, qkVector<entForestSelection*>& forests,
                                qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    const uint32_t before = static_cast<uint32_t>(m_Selection->m_Indices.size());
    P3f corners[4];
    entity.GetFootprint(corners, 0.0f, 0.0f);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const P3f& c : corners)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    for (uint32_t i = 0; i < GetTreeCount(); ++i)
    {
        const P3f p = GetTreePosition(i);
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
            continue;
        if (entity.ContainsFootprintPoint(p.x, p.y))
            MarkTree(i, p, entries, skipUnderwater);
    }
    FinishMarking(before, forests);
}

// The rim belongs to the circle here, unlike in IsSpotFree. Trees under water are marked too,
// since MarkTree is called with the skip turned off.
void entForest::MarkInCircle(const P2f& centre, float radius, qkVector<entForestSelection*>& forests,
                             qkVector<TreeRemovalEntry>& entries)
{
    const uint32_t before = static_cast<uint32_t>(m_Selection->m_Indices.size());
    for (uint32_t i = 0; i < GetTreeCount(); ++i)
    {
        const P3f p = GetTreePosition(i);
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        if (dx > radius || dx < -radius || dy > radius || dy < -radius)
            continue;
        if (dx * dx + dy * dy <= radius * radius)
            MarkTree(i, p, entries, false);
    }
    FinishMarking(before, forests);
}

void entForest::MarkInPolygon(const qkVector<P2f>& polygon, qkVector<entForestSelection*>& forests,
                              qkVector<TreeRemovalEntry>& entries, bool skipUnderwater)
{
    // The box below starts from the first corner, so an empty polygon has to leave here.
    if (polygon.empty())
        return;
    const uint32_t before = static_cast<uint32_t>(m_Selection->m_Indices.size());
    float minX = polygon[0].x, maxX = polygon[0].x, minY = polygon[0].y, maxY = polygon[0].y;
    for (const P2f& c : polygon)
    {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    for (uint32_t i = 0; i < GetTreeCount(); ++i)
    {
        const P3f p = GetTreePosition(i);
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
            continue;
        if (qmPolygonFunc::IsPointInside(polygon, P2f(p.x, p.y), false))
            MarkTree(i, p, entries, skipUnderwater);
    }
    FinishMarking(before, forests);
}

// Sorted indices are removed from low to high, and each is lowered by the number already handled.
// This relies on RemovePart closing the gap in order: marks 7, 2, 5 become 2, 5, 7 and are removed
// at 2, 4, 5. Duplicates would break it, as a second 3 would take out tree 2.
void entForest::RemoveMarkedTrees()
{
    qkVector<int32_t>& marked = m_Selection->m_Indices;
    std::sort(marked.begin(), marked.end());
    for (size_t k = 0; k < marked.size(); ++k)
    {
        const int32_t index = marked[k] - static_cast<int32_t>(k);
        // An index beyond the present tree count is passed over instead of reaching RemovePart.
        if (index >= 0 && static_cast<uint32_t>(index) < GetTreeCount())
            RemovePart(static_cast<uint32_t>(index));
    }
    marked.clear();
}

void entForest::DestroyCollidingTrees()
{
    const entManager* manager = entManager::Get();
    uint32_t i = 0;
    // Without an entity manager there are no buildings to test, so the loop does not run and the
    // trees stay.
    while (manager != nullptr && i < GetTreeCount())
    {
        const P3f p = GetTreePosition(i);
        bool collides = false;
        for (const entBase* building : manager->GetList(entLIST_BUILDINGS))
            if (building->ContainsFootprintPoint(p.x, p.y))
            {
                collides = true;
                break;
            }
        if (collides)
            RemovePart(i);
        else
            ++i;
    }
    // Removals shift the later trees, so indices marked earlier would now point at other trees.
    m_Selection->m_Indices.clear();
}
