// qkMemPageMap: listing and unlisting heap chunks in the regions of the address space they reach.
#include "qkMemPageMap.h"

#include <cstddef>
#include <cstdlib>

// Finds room for heap chunks in a map from address regions to the chunks that reach into them. A
// region number picks a leaf table by its high bits and a slot by its low bits, and the slot
// points to a growing list of chunks. Add lists a chunk in each region it touches and Remove walks
// the same regions again, so a chunk's start and span must not change in between. The map owns its
// tables and lists, never the chunks.
void qkMemChunk::Set(char* first, uint32_t count, uint32_t stride, uint32_t headerRoom)
{
    m_First = first;
    // Widened before multiplying: 70000 blocks of 65536 bytes make 4587520000, which would wrap in
    // 32 bits.
    m_Span = uint64_t(count) * stride;
    m_Stride = stride;
    m_HeaderRoom = headerRoom;
    // For offsets below 2^32, offset × ceil(2^64 / stride) taken modulo 2^64 is below ceil(2^64 / stride)
    // exactly when the stride divides the offset.
    m_Divisor = m_Span <= 0xFFFFFFFFu ? UINT64_MAX / stride + 1 : 0;
}

qkMemPageMap::~qkMemPageMap()
{
    if (m_Top == nullptr)
        return;
    for (uint32_t top = 0; top < s_TopSize; ++top)
    {
        if (m_Top[top] == nullptr)
            continue;
        // Empty slots are null, which free accepts; the chunks in the lists are left alone.
        for (uint32_t leaf = 0; leaf < s_LeafSize; ++leaf)
            std::free(m_Top[top][leaf]);
        std::free(m_Top[top]);
    }
    std::free(m_Top);
}

// Gives the address of the slot, so callers can replace the list it points to. Without create, a
// missing table gives null and nothing is allocated; with it, null means that memory ran out.
qkMemPageMap::Region** qkMemPageMap::RegionSlot(uintptr_t region, bool create)
{
    if (m_Top == nullptr)
    {
        if (!create)
            return nullptr;
        // Zeroed tables from calloc are untouched pages until a chunk is listed in them.
        m_Top = static_cast<Region***>(std::calloc(s_TopSize, sizeof(Region**)));
        if (m_Top == nullptr)
            return nullptr;
    }
    Region**& leaf = m_Top[region >> s_LeafBits];
    if (leaf == nullptr)
    {
        if (!create)
            return nullptr;
        leaf = static_cast<Region**>(std::calloc(s_LeafSize, sizeof(Region*)));
        if (leaf == nullptr)
            return nullptr;
    }
    return &leaf[region & (s_LeafSize - 1)];
}

bool qkMemPageMap::AddToRegion(uintptr_t region, const qkMemChunk* chunk)
{
    Region** slot = RegionSlot(region, true);
    if (slot == nullptr)
        return false;
    Region* list = *slot;
    if (list == nullptr || list->m_Count == list->m_Capacity)
    {
        // Capacity doubles from 1: 1, 2, 4, 8.
        const uint32_t capacity = list == nullptr ? 1 : list->m_Capacity * 2;
        const size_t bytes = offsetof(Region, m_Chunks) + capacity * sizeof(const qkMemChunk*);
        Region* grown = static_cast<Region*>(std::realloc(list, bytes));
        // A failed realloc leaves the old block valid and still in the slot, so the chunks already
        // listed are kept.
        if (grown == nullptr)
            return false;
        // For a null list realloc returns fresh, uninitialised memory, so the count has to be set.
        if (list == nullptr)
            grown->m_Count = 0;
        grown->m_Capacity = capacity;
        list = grown;
        *slot = list;
    }
    list->m_Chunks[list->m_Count++] = chunk;
    return true;
}

void qkMemPageMap::RemoveFromRegion(uintptr_t region, const qkMemChunk* chunk)
{
    Region** slot = RegionSlot(region, false);
    Region* list = slot != nullptr ? *slot : nullptr;
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->m_Count; ++i)
    {
        if (list->m_Chunks[i] != chunk)
            continue;
        // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
        list->m_Chunks[i] = list->m_Chunks[--list->m_Count];
        if (list->m_Count == 0)
        {
            std::free(list);
            *slot = nullptr;
        }
        return;
    }
}

bool qkMemPageMap::Add(const qkMemChunk* chunk)
{
    // An empty chunk has no last byte; it is listed nowhere and counts as added, and Remove skips
    // it likewise.
    if (chunk->m_Span == 0)
        return true;
    const uintptr_t first = reinterpret_cast<uintptr_t>(chunk->m_First);
    // The last byte itself, so a chunk that ends right at a region's border is not listed in the
    // next region.
    const uintptr_t last = first + chunk->m_Span - 1;
    // Higher addresses would index past the top table, and a span that wraps round would give a
    // last region before the first.
    if ((last >> s_AddressBits) != 0 || last < first)
        return false;
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
    {
        if (!AddToRegion(region, chunk))
        {
            // Undoes the regions already listed, so a chunk is in all its regions or in none. The
            // failing region took no entry.
            for (uintptr_t listed = first >> s_RegionBits; listed < region; ++listed)
                RemoveFromRegion(listed, chunk);
            return false;
        }
    }
    return true;
}

// Does not repeat Add's range check, so it is meant for a chunk that Add accepted. Emptied lists
// are freed, while the tables stay for later chunks until the map is destroyed.
void qkMemPageMap::Remove(const qkMemChunk* chunk)
{
    if (chunk->m_Span == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(chunk->m_First);
    const uintptr_t last = first + chunk->m_Span - 1;
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
        RemoveFromRegion(region, chunk);
}
