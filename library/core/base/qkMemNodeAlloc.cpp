// qkMemNodeAlloc: growth, allocation, release and resizing of the blocks of one category heap.
#include "qkMemNodeAlloc.h"

#include "qkMemBlock.h"
#include "qkMemPageMap.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>

namespace {
// A chunk with header room starts with the first node's header: its data lies this far into the chunk.
constexpr uint32_t s_FirstData = qkMEM_NODE_HEADER_ROOM;
} // namespace

qkMemNodeAlloc::~qkMemNodeAlloc()
{
    // The chunks of an allocator with a page map belong to the map's areas; such allocators are the
    // manager's, which are never destroyed.
    if (m_Pages == nullptr)
        for (uint32_t slot = 0; slot < m_ChunkSlots; ++slot)
            std::free(m_Chunks[slot]);
    std::free(m_Chunks);
}

void qkMemNodeAlloc::DescribeChunk(void* chunk, uint32_t k, qkMemChunk* record) const
{
    record->Set(reinterpret_cast<uintptr_t>(chunk) + s_FirstData, k, m_NodeSize + qkMEM_NODE_HEADER_ROOM, m_NodeSize);
}

void* qkMemNodeAlloc::NewRoomedChunk(uint32_t k)
{
    const uint64_t stride = uint64_t(m_NodeSize) + qkMEM_NODE_HEADER_ROOM;
    const uint64_t bytes = uint64_t(k) * stride;
    if (bytes > qkMEM_MAX_BLOCK_BYTES)
        return nullptr;
    char* chunk = static_cast<char*>(m_Pages->NewChunkMemory(bytes));
    if (chunk == nullptr)
        return nullptr;
    qkMemChunk record;
    DescribeChunk(chunk, k, &record);
    // The memory of a chunk that cannot be listed stays with the page map, unused.
    if (!m_Pages->Add(record))
        return nullptr;
    // A free node's header has no mark, so that it is never taken for a live block's.
    for (uint32_t i = 0; i < k; ++i)
        std::memset(chunk + uint64_t(i) * stride, 0, qkMEM_NODE_HEADER_ROOM);
    qkMEM_POISON(chunk, qkMEM_NODE_HEADER_ROOM);
    LinkChunk(chunk + s_FirstData, k, stride);
    return chunk;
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
