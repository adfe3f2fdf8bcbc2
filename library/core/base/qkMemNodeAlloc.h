// qkMemNodeAlloc: the node allocator of one category heap, nodes for small blocks and the system heap for large.
#pragma once

#include "qkMemNodeRecord.h"

#include <cstdint>

// Serves requests of at most the node size from chunks of fixed-size nodes and larger ones from the system
// heap. Sizes are already rounded to 16 bytes. Every block is described by its extent (bytes given, with
// qkMEM_EXTENT_SYSTEM set for a system block), which the caller keeps and hands back on Free and Realloc.
// It takes no lock: it runs under the memory manager's.
class qkMemNodeAlloc : public qkMemNodeRecord
{
public:
    qkMemNodeAlloc() = default;
    // Gives the chunks back; the manager's own allocators are never destroyed, so this serves allocators
    // made for a shorter life. Blocks taken from the system heap belong to their holders.
    ~qkMemNodeAlloc();

    // Adds one chunk of k nodes from the system heap; nothing with node size 0 or k = 0.
    void Grow(uint32_t k);
    // A block of at least 'bytes', or null when the system heap refuses; sets *extent. A free node is taken
    // here; growing and the system heap are out of line.
    void* Alloc(uint64_t bytes, uint64_t* extent)
    {
        if (bytes <= m_NodeSize && m_FreeHead != nullptr)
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
};
