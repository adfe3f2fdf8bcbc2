// qkMemPageMap: listing and unlisting heap chunks in the regions of the address space they reach.
#include "qkMemPageMap.h"

#include <cstddef>
#include <cstdlib>

void qkMemChunk::Set(char* first, uint32_t count, uint32_t stride, uint32_t headerRoom, uint32_t owner)
{
    m_First = first;
    m_Span = uint64_t(count) * stride;
    m_Stride = stride;
    m_HeaderRoom = uint16_t(headerRoom);
    m_Owner = uint16_t(owner);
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
        for (uint32_t leaf = 0; leaf < s_LeafSize; ++leaf)
            std::free(m_Top[top][leaf].m_More);
        std::free(m_Top[top]);
    }
    std::free(m_Top);
}

const qkMemChunk* qkMemPageMap::FindInList(const List& list, const void* address)
{
    for (uint32_t i = 0; i < list.m_Count; ++i)
        if (uint64_t(static_cast<const char*>(address) - list.m_Chunks[i].m_First) < list.m_Chunks[i].m_Span)
            return &list.m_Chunks[i];
    return nullptr;
}

qkMemPageMap::Region* qkMemPageMap::RegionOf(uintptr_t region, bool create)
{
    if (m_Top == nullptr)
    {
        if (!create)
            return nullptr;
        // Zeroed tables from calloc are untouched pages until a chunk is listed in them.
        m_Top = static_cast<Region**>(std::calloc(s_TopSize, sizeof(Region*)));
        if (m_Top == nullptr)
            return nullptr;
    }
    Region*& leaf = m_Top[region >> s_LeafBits];
    if (leaf == nullptr)
    {
        if (!create)
            return nullptr;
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
    if (list == nullptr || list->m_Count == list->m_Capacity)
    {
        const uint32_t capacity = list == nullptr ? 2 : list->m_Capacity * 2;
        const size_t bytes = offsetof(List, m_Chunks) + capacity * sizeof(qkMemChunk);
        List* grown = static_cast<List*>(std::realloc(list, bytes));
        if (grown == nullptr)
            return false;
        if (list == nullptr)
            grown->m_Count = 0;
        grown->m_Capacity = capacity;
        list = grown;
        region->m_More = list;
    }
    list->m_Chunks[list->m_Count++] = chunk;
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
        // A chunk of the list takes the freed inline place.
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
            list->m_Chunks[i] = list->m_Chunks[--list->m_Count];
            return;
        }
    }
}

bool qkMemPageMap::Add(const qkMemChunk* chunk)
{
    if (chunk->m_Span == 0)
        return true;
    const uintptr_t first = reinterpret_cast<uintptr_t>(chunk->m_First);
    const uintptr_t last = first + chunk->m_Span - 1;
    if ((last >> s_AddressBits) != 0 || last < first)
        return false;
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
    {
        if (!AddToRegion(region, *chunk))
        {
            for (uintptr_t listed = first >> s_RegionBits; listed < region; ++listed)
                RemoveFromRegion(listed, *chunk);
            return false;
        }
    }
    return true;
}

void qkMemPageMap::Remove(const qkMemChunk* chunk)
{
    if (chunk->m_Span == 0)
        return;
    const uintptr_t first = reinterpret_cast<uintptr_t>(chunk->m_First);
    const uintptr_t last = first + chunk->m_Span - 1;
    for (uintptr_t region = first >> s_RegionBits; region <= last >> s_RegionBits; ++region)
        RemoveFromRegion(region, *chunk);
}
