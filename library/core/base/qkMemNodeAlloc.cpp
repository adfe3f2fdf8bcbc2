// qkMemNodeAlloc: growth, allocation, release and resizing of the blocks of one category heap.
#include "qkMemNodeAlloc.h"

#include "qkMemBlock.h"
#include "qkMemPageMap.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

static_assert(qkMEM_NODE_HEADER_ROOM == qkMemPageMap::s_HeaderRoom, "one header room for all");

qkMemNodeAlloc::~qkMemNodeAlloc()
{
    // The nodes of an allocator with a page map belong to the map's segments; such allocators are the
    // manager's, which are never destroyed.
    if (m_Pages == nullptr)
        for (uint32_t slot = 0; slot < m_ChunkSlots; ++slot)
            std::free(m_Chunks[slot]);
    std::free(m_Chunks);
}

void* qkMemNodeAlloc::NewRoomedChunk(uint32_t k)
{
    char* first = static_cast<char*>(m_Pages->NewNodes(m_NodeSize, k));
    if (first == nullptr)
        return nullptr;
    // The headers between the nodes are poisoned with them, the first one here.
    qkMEM_POISON(first - qkMEM_NODE_HEADER_ROOM, qkMEM_NODE_HEADER_ROOM);
    LinkChunk(first, k, uint64_t(m_NodeSize) + qkMEM_NODE_HEADER_ROOM);
    // The chunk starts with the first node's header.
    return first - qkMEM_NODE_HEADER_ROOM;
}

void qkMemNodeAlloc::Grow(uint32_t k)
{
    if (m_NodeSize == 0 || k == 0)
        return;
    // The report and the "Real" bytes count the nodes alone, with or without header room.
    const uint64_t chunkBytes = uint64_t(k) * m_NodeSize;
    void* chunk = nullptr;
    if (HasRoom())
        chunk = NewRoomedChunk(k);
    else if (chunkBytes <= qkMEM_MAX_BLOCK_BYTES)
    {
        chunk = std::malloc(chunkBytes);
        if (chunk != nullptr)
            LinkChunk(chunk, k);
    }
    if (chunk == nullptr)
    {
        qkREPORT(qkERR_MEMORY, "can't allocate Node size of %" PRIu64, chunkBytes);
        return;
    }
    const uint64_t listBytes = uint64_t(m_ChunkSlots + 1) * sizeof(void*);
    void** list = static_cast<void**>(std::realloc(m_Chunks, listBytes));
    if (list == nullptr)
    {
        // The nodes are already on the free list and stay usable; only the chunk is not counted.
        qkREPORT(qkERR_MEMORY, "can't reallocate Node management list size = %" PRIu64, listBytes);
        return;
    }
    AddChunk(list, chunk, k);
}

void* qkMemNodeAlloc::AllocSlow(uint64_t bytes, uint64_t* extent)
{
    // A category without a pool (node size 0) serves every request, also one of 0 bytes, from the system.
    if (bytes > m_NodeSize || m_NodeSize == 0)
    {
        // malloc(0) may give null; one byte keeps the address unique and the request successful.
        void* block = std::malloc(bytes == 0 ? 1 : bytes);
        if (block == nullptr)
            return nullptr;
        AddReal(bytes);
        *extent = bytes | qkMEM_EXTENT_SYSTEM;
        return block;
    }
    if (!GrowPastCounted())
        return nullptr;
    *extent = m_NodeSize;
    return PopNode(bytes);
}

bool qkMemNodeAlloc::GrowPastCounted()
{
    while (m_FreeCount <= m_Counted)
    {
        const uint32_t before = m_FreeCount;
        Grow(m_NodesPerStep);
        if (m_FreeCount == before)
            return false;
    }
    return true;
}

bool qkMemNodeAlloc::TakeCountedSlow()
{
    if (!GrowPastCounted())
        return false;
    ++m_Counted;
    return true;
}

void qkMemNodeAlloc::FreeSlow(void* block, uint64_t extent)
{
    if (extent & qkMEM_EXTENT_SYSTEM)
    {
        std::free(block);
        SubReal(extent & ~qkMEM_EXTENT_SYSTEM);
        return;
    }
    // A node of an earlier setting with another node size cannot join this free list: it stays in its old
    // chunk, which is kept and never given back.
    if (extent == m_NodeSize)
        PushNode(block);
}

void* qkMemNodeAlloc::Realloc(void* block, uint64_t bytes, uint64_t* extent)
{
    const uint64_t oldBytes = *extent & ~qkMEM_EXTENT_SYSTEM;
    if (oldBytes >= bytes)
    {
        if (!(*extent & qkMEM_EXTENT_SYSTEM))
            qkMEM_UNPOISON(block, bytes);
        return block;
    }
    if (*extent & qkMEM_EXTENT_SYSTEM)
    {
        void* grown = std::realloc(block, bytes);
        if (grown == nullptr)
            return nullptr;
        AddReal(bytes - oldBytes);
        *extent = bytes | qkMEM_EXTENT_SYSTEM;
        return grown;
    }
    void* moved = std::malloc(bytes);
    if (moved == nullptr)
        return nullptr;
    AddReal(bytes);
    qkMEM_UNPOISON(block, oldBytes);
    std::memcpy(moved, block, oldBytes);
    Free(block, *extent);
    *extent = bytes | qkMEM_EXTENT_SYSTEM;
    return moved;
}
