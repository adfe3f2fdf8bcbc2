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
    // A block of at least 'bytes', or null when the system heap refuses; sets *extent.
    void* Alloc(uint64_t bytes, uint64_t* extent);
    void Free(void* block, uint64_t extent);
    // Resizes a block to at least 'bytes'; the block never shrinks. Null when the system heap refuses, in
    // which case the old block and *extent are left as they were.
    void* Realloc(void* block, uint64_t bytes, uint64_t* extent);
};
