// qkMemNodeAlloc: the node allocator of one category heap, nodes for small blocks and the system heap for large.
#pragma once

#include "qkMemNodeRecord.h"

#include <cstdint>

class qkMemPageMap;

// Serves requests of at most the node size from chunks of fixed-size nodes and larger ones from the system
// heap. Sizes are already rounded to 16 bytes. Every block is described by its extent (bytes given, with
// qkMEM_EXTENT_SYSTEM set for a system block), which the caller keeps and hands back on Free and Realloc.
// The memory manager's heaps give their nodes header room (SetHeaderRoom): each chunk then begins with its
// qkMemChunk record and is listed in the manager's page map, and the header room is counted in the header
// record rather than in this allocator's "Real" bytes. It takes no lock: it runs under the memory manager's.
class qkMemNodeAlloc : public qkMemNodeRecord
{
public:
    qkMemNodeAlloc() = default;
    // Gives the chunks back; the manager's own allocators are never destroyed, so this serves allocators
    // made for a shorter life. Blocks taken from the system heap belong to their holders.
    ~qkMemNodeAlloc();

    // Gives every node of the chunks grown from now on 'room' bytes (a multiple of 16, at least a pointer)
    // before its data, zeroed while the node is free, with the free-list link in its first word; the chunks
    // are listed in 'pages', tagged with 'owner', and their room counted in 'roomRecord'. Set once, before the
    // first chunk; the room is at most 65,535 bytes.
    void SetHeaderRoom(uint32_t room, qkMemPageMap* pages, qkMemNodeRecord* roomRecord, uint32_t owner);
    // Whether a request of that many (rounded) bytes is served by the system heap rather than by a node.
    bool ServesFromSystem(uint64_t bytes) const { return bytes > m_NodeSize || m_NodeSize == 0; }

    // Adds one chunk of k nodes from the system heap; nothing with node size 0 or k = 0.
    void Grow(uint32_t k);
    // A block of at least 'bytes', or null when the system heap refuses; sets *extent. A free node is
    // taken inline; growth and system blocks go the long way.
    void* Alloc(uint64_t bytes, uint64_t* extent)
    {
        if (m_FreeHead != nullptr && !ServesFromSystem(bytes))
        {
            *extent = m_NodeSize;
            return PopNode(bytes);
        }
        return AllocSlow(bytes, extent);
    }
    void Free(void* block, uint64_t extent)
    {
        if (extent == m_NodeSize)
            PushNode(block);
        else
            FreeSlow(block, extent);
    }
    // Resizes a block to at least 'bytes'; the block never shrinks. Null when the system heap refuses, in
    // which case the old block and *extent are left as they were.
    void* Realloc(void* block, uint64_t bytes, uint64_t* extent);

    // The bytes before the first header of a chunk with header room: its qkMemChunk record, padded so that
    // the first header starts a cache line.
    static constexpr uint32_t s_ChunkRecordBytes = 64;

private:
    void* AllocSlow(uint64_t bytes, uint64_t* extent);
    void FreeSlow(void* block, uint64_t extent);
    // Grows by a chunk whose nodes carry header room; false when the system heap refuses.
    bool GrowWithRoom(uint32_t k, void** chunk);

    qkMemPageMap* m_Pages = nullptr;
    qkMemNodeRecord* m_RoomRecord = nullptr;
    uint32_t m_Owner = 0;
};
