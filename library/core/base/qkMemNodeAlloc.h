// qkMemNodeAlloc: the node allocator of one category heap, nodes for small blocks and the system heap for large.
#pragma once

#include "qkMemNodeRecord.h"

#include <cstdint>

class qkMemPageMap;

// Serves requests of at most the node size from chunks of fixed-size nodes and larger ones from the system
// heap. Sizes are already rounded to 16 bytes. Every block is described by its extent (bytes given, with
// qkMEM_EXTENT_SYSTEM set for a system block), which the caller keeps and hands back on Free and Realloc.
// The memory manager's heaps give their nodes header room (SetPageMap): while the node size is at most
// qkMemNodeAlloc::s_MaxRoomedNode, every node then has a qkMemNodeHeader's 16 bytes before its data and the
// chunks are cut from the page map's segments; the "Real" bytes still count the nodes alone. It takes no lock:
// it runs under the memory manager's.
class qkMemNodeAlloc : public qkMemNodeRecord
{
public:
    qkMemNodeAlloc() = default;
    // Gives the chunks back; the manager's own allocators are never destroyed, so this serves allocators
    // made for a shorter life. Blocks taken from the system heap belong to their holders.
    ~qkMemNodeAlloc();

    // The largest node size that has header room.
    static constexpr uint32_t s_MaxRoomedNode = 65536;

    // Lists the chunks grown from now on in 'pages', their nodes with header room; set before the first chunk.
    void SetPageMap(qkMemPageMap* pages) { m_Pages = pages; }
    // Whether a request of that many (rounded) bytes takes a node that keeps its header in its room.
    bool ServesWithRoom(uint64_t bytes) const { return bytes <= m_NodeSize && HasRoom(); }
    bool HasRoom() const { return m_Pages != nullptr && m_NodeSize != 0 && m_NodeSize <= s_MaxRoomedNode; }

    // Adds one chunk of k nodes from the system heap; nothing with node size 0 or k = 0.
    void Grow(uint32_t k);
    // Counts a node as taken without taking one off the free list, growing by a step as Alloc would when no
    // uncounted node is free; false when the system heap refuses. The memory manager counts the headers that
    // its blocks keep in their own nodes so in its header pool, whose figures stay those of one header node
    // per block.
    bool TakeCounted()
    {
        if (m_FreeCount > m_Counted)
        {
            ++m_Counted;
            return true;
        }
        return TakeCountedSlow();
    }
    void ReleaseCounted() { --m_Counted; }
    // The memory manager's fast path of a request: whether a block of that many (rounded) bytes takes a free
    // node with header room without growing, and whether a header can be counted without growing. Each is the
    // condition under which Alloc, ServesWithRoom and TakeCounted take their inline paths.
    bool TakesFreeRoomedNode(uint64_t bytes) const
    {
        return bytes <= m_NodeSize && m_FreeCount > m_Counted && m_FreeHead != nullptr && m_Pages != nullptr &&
               m_NodeSize - 1 < s_MaxRoomedNode;
    }
    bool CountsWithoutGrowing() const { return m_FreeCount > m_Counted; }
    // The node of a request that TakesFreeRoomedNode has accepted, and the count of a header that
    // CountsWithoutGrowing has: what Alloc and TakeCounted then do.
    void* PopFreeNode(uint64_t bytes) { return PopNode(bytes); }
    void CountTaken() { ++m_Counted; }
    // A block of at least 'bytes', or null when the system heap refuses; sets *extent. A free node is taken
    // here; growing and the system heap are out of line.
    void* Alloc(uint64_t bytes, uint64_t* extent)
    {
        if (bytes <= m_NodeSize && m_FreeCount > m_Counted)
        {
            *extent = m_NodeSize;
            return PopNode(bytes);
        }
        return AllocSlow(bytes, extent);
    }
    void Free(void* block, uint64_t extent)
    {
        // A system block's extent has its low bit set and never equals a node size (a multiple of 16).
        if (extent == m_NodeSize)
            PushNode(block);
        else
            FreeSlow(block, extent);
    }
    // Resizes a block to at least 'bytes'; the block never shrinks. Null when the system heap refuses, in
    // which case the old block and *extent are left as they were.
    void* Realloc(void* block, uint64_t bytes, uint64_t* extent);

private:
    void* AllocSlow(uint64_t bytes, uint64_t* extent);
    void FreeSlow(void* block, uint64_t extent);
    bool TakeCountedSlow();
    // Grows by a step until a node beyond the counted ones is free; false when a step adds none.
    bool GrowPastCounted();
    // A chunk of k nodes with header room from the page map; null when refused.
    void* NewRoomedChunk(uint32_t k);

    qkMemPageMap* m_Pages = nullptr;
    uint32_t m_Counted = 0; // nodes counted as taken by TakeCounted
};
