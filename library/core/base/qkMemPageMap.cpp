// qkMemPageMap: listing and unlisting heap chunks in the regions of the address space they reach.
#include "qkMemPageMap.h"

#include <cstdlib>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace {
constexpr uint64_t s_HugePage = uint64_t(2) << 20;
constexpr uint64_t s_AreaBytes = uint64_t(32) << 20;
} // namespace

void* qkMemPageMap::NewChunkMemory(uint64_t bytes)
{
    bytes = (bytes + 63) & ~uint64_t(63);
    if (m_AreaEnd - m_AreaNext < bytes)
    {
#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
        // A chunk larger than an area gets an area of its own; the rest of the current area stays unused.
        const uint64_t areaBytes = bytes > s_AreaBytes ? (bytes + s_HugePage - 1) & ~(s_HugePage - 1) : s_AreaBytes;
        void* mapped =
            mmap(nullptr, areaBytes + s_HugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        // The area starts on a 2 MiB boundary; the pages before and after it go back.
        const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t aligned = (start + s_HugePage - 1) & ~uintptr_t(s_HugePage - 1);
        if (aligned != start)
            munmap(mapped, aligned - start);
        const uintptr_t tail = start + areaBytes + s_HugePage - (aligned + areaBytes);
        if (tail != 0)
            munmap(reinterpret_cast<void*>(aligned + areaBytes), tail);
        madvise(reinterpret_cast<void*>(aligned), areaBytes, MADV_HUGEPAGE);
        m_AreaNext = aligned;
        m_AreaEnd = aligned + areaBytes;
#else
        return std::aligned_alloc(64, bytes);
#endif
    }
    void* chunk = reinterpret_cast<void*>(m_AreaNext);
    m_AreaNext += bytes;
    return chunk;
}

void qkMemChunk::Set(uintptr_t first, uint32_t count, uint32_t stride, uint32_t nodeSize)
{
    m_First = first;
    m_Span = uint64_t(count) * stride;
    m_Stride = stride;
    m_NodeSize = nodeSize;
    m_Divisor = m_Span <= 0xFFFFFFFFu ? UINT64_MAX / stride + 1 : 0;
}

qkMemPageMap::~qkMemPageMap()
{
    for (Region* leaf : m_Top)
    {
        if (leaf == nullptr)
            continue;
        for (uint32_t i = 0; i < s_LeafSize; ++i)
        {
            if (leaf[i].m_More != nullptr)
                std::free(leaf[i].m_More->m_Chunks);
            std::free(leaf[i].m_More);
        }
        std::free(leaf);
    }
}

const qkMemChunk* qkMemPageMap::FindInList(const List& list, uintptr_t address)
{
    // The listed chunks do not overlap and are kept in address order: the last one that starts at or before
    // the address is the only one that may hold it.
    uint32_t low = 0;
    uint32_t high = list.m_Count;
    while (low < high)
    {
        const uint32_t middle = low + (high - low) / 2;
        if (list.m_Chunks[middle].m_First <= address)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return nullptr;
    const qkMemChunk& chunk = list.m_Chunks[low - 1];
    return address - chunk.m_First < chunk.m_Span ? &chunk : nullptr;
}

qkMemPageMap::Region* qkMemPageMap::RegionOf(uintptr_t region, bool create)
{
    Region*& leaf = m_Top[region >> s_LeafBits];
    if (leaf == nullptr)
    {
        if (!create)
            return nullptr;
        // A zeroed leaf from calloc stays untouched pages until a chunk is listed in it.
        leaf = static_cast<Region*>(std::calloc(s_LeafSize, sizeof(Region)));
        if (leaf == nullptr)
            return nullptr;
    }
    return &leaf[region & (s_LeafSize - 1)];
}

bool qkMemPageMap::AddToRegion(uintptr_t index, const qkMemChunk& chunk)
{
    Region* region = RegionOf(index, true);
    if (region == nullptr)
        return false;
    for (qkMemChunk& slot : region->m_Inline)
    {
        if (slot.m_Span == 0)
        {
            slot = chunk;
            return true;
        }
    }
    List* list = region->m_More;
    if (list == nullptr)
    {
        list = static_cast<List*>(std::calloc(1, sizeof(List)));
        if (list == nullptr)
            return false;
        region->m_More = list;
    }
    if (list->m_Count == list->m_Capacity)
    {
        const uint32_t capacity = list->m_Capacity == 0 ? 4 : list->m_Capacity * 2;
        qkMemChunk* grown = static_cast<qkMemChunk*>(std::realloc(list->m_Chunks, capacity * sizeof(qkMemChunk)));
        if (grown == nullptr)
            return false;
        list->m_Chunks = grown;
        list->m_Capacity = capacity;
    }
    uint32_t at = list->m_Count;
    while (at > 0 && list->m_Chunks[at - 1].m_First > chunk.m_First)
    {
        list->m_Chunks[at] = list->m_Chunks[at - 1];
        --at;
    }
    list->m_Chunks[at] = chunk;
    ++list->m_Count;
    return true;
}

void qkMemPageMap::RemoveFromRegion(uintptr_t index, const qkMemChunk& chunk)
{
    Region* region = RegionOf(index, false);
    if (region == nullptr)
        return;
    List* list = region->m_More;
    for (qkMemChunk& slot : region->m_Inline)
    {
        if (slot.m_Span == 0 || slot.m_First != chunk.m_First)
            continue;
        // The last chunk of the list takes the freed inline place.
        if (list != nullptr && list->m_Count != 0)
            slot = list->m_Chunks[--list->m_Count];
        else
            slot = qkMemChunk{};
        return;
    }
    if (list == nullptr)
        return;
    for (uint32_t i = 0; i < list->m_Count; ++i)
    {
        if (list->m_Chunks[i].m_First == chunk.m_First)
        {
            for (--list->m_Count; i < list->m_Count; ++i)
                list->m_Chunks[i] = list->m_Chunks[i + 1];
            return;
        }
    }
}

bool qkMemPageMap::Add(const qkMemChunk& chunk)
{
    if (chunk.m_Span == 0)
        return true;
    const uintptr_t first = chunk.m_First;
    const uintptr_t last = first + (chunk.m_Span - 1);
    if ((last >> s_AddressBits) != 0 || last < first)
        return false;
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
    {
        if (!AddToRegion(region, chunk))
        {
            for (uintptr_t listed = first >> s_RegionBits; listed < region; ++listed)
                RemoveFromRegion(listed, chunk);
            return false;
        }
    }
    return true;
}

void qkMemPageMap::Remove(const qkMemChunk& chunk)
{
    if (chunk.m_Span == 0)
        return;
    const uintptr_t first = chunk.m_First;
    const uintptr_t last = first + (chunk.m_Span - 1);
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
        RemoveFromRegion(region, chunk);
}
