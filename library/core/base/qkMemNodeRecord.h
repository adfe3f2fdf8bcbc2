// qkMemNodeRecord: the record of chunks and free nodes shared by the node allocator and the memory pool.
#pragma once

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define qkMEM_POISON(address, bytes) ASAN_POISON_MEMORY_REGION((address), (bytes))
#define qkMEM_UNPOISON(address, bytes) ASAN_UNPOISON_MEMORY_REGION((address), (bytes))
#else
#define qkMEM_POISON(address, bytes) ((void)(address), (void)(bytes))
#define qkMEM_UNPOISON(address, bytes) ((void)(address), (void)(bytes))
#endif

// Chunks of fixed-size nodes and the list of free nodes threaded through them (a free node's first word
// links to the next one). Nodes never return to the system. Under the address sanitizer free nodes are
// poisoned, so that a use after free or an overflow into a free node is caught like one in the system heap.
class qkMemNodeRecord
{
public:
    qkMemNodeRecord() = default;
    qkMemNodeRecord(const qkMemNodeRecord&) = delete;
    qkMemNodeRecord& operator=(const qkMemNodeRecord&) = delete;

    // Rounds the node size up to a multiple of 16 and sets the step (at least one node); forgets the chunks,
    // the node total and the free list, and keeps the byte counters.
    void Init(uint32_t nodeSize, uint32_t nodesPerStep);

    uint32_t GetNodeSize() const { return m_NodeSize; }
    uint32_t GetNodesPerStep() const { return m_NodesPerStep; }
    uint32_t GetChunkCount() const { return m_ChunkCount; }
    uint32_t GetNodeTotal() const { return m_NodeTotal; }
    uint64_t GetRealBytes() const { return m_RealBytes; }
    uint64_t GetRealPeak() const { return m_RealPeak; }
    void* GetFreeHead() const { return m_FreeHead; }
    uint32_t GetFreeCount() const { return m_FreeCount; }
    // Every chunk ever taken, also those of earlier settings, so that their memory stays owned.
    uint32_t GetChunkSlots() const { return m_ChunkSlots; }
    void* GetChunk(uint32_t slot) const { return m_Chunks[slot]; }

protected:
    // Pops the first free node, keeping the first 'bytes' of it accessible; null when the list is empty.
    void* PopNode(uint64_t bytes)
    {
        void* node = m_FreeHead;
        if (node == nullptr)
            return nullptr;
        qkMEM_UNPOISON(node, sizeof(void*));
        m_FreeHead = *static_cast<void**>(node);
        --m_FreeCount;
        qkMEM_UNPOISON(node, bytes);
        qkMEM_POISON(static_cast<char*>(node) + bytes, m_NodeSize - bytes);
        return node;
    }

    void PushNode(void* node)
    {
        qkMEM_UNPOISON(node, sizeof(void*));
        *static_cast<void**>(node) = m_FreeHead;
        m_FreeHead = node;
        ++m_FreeCount;
        qkMEM_POISON(node, m_NodeSize);
    }

    // Threads the k nodes of a new chunk in address order in front of the free list and counts the chunk's
    // bytes as "Real". Nodes with header room lie 'stride' bytes apart, the first one's data at 'chunk'.
    void LinkChunk(void* chunk, uint32_t k) { LinkChunk(chunk, k, m_NodeSize); }
    void LinkChunk(void* chunk, uint32_t k, uint64_t stride);
    // Grows the chunk list by one entry with the given list address (already resized by the caller).
    void AddChunk(void** list, void* chunk, uint32_t k);
    void AddReal(uint64_t bytes);
    void SubReal(uint64_t bytes) { m_RealBytes -= bytes; }

    void** m_Chunks = nullptr;
    uint32_t m_ChunkCount = 0;
    void* m_FreeHead = nullptr;
    uint32_t m_NodeTotal = 0;
    uint32_t m_NodeSize = 64;
    uint32_t m_NodesPerStep = 128;
    uint64_t m_RealBytes = 0;
    uint64_t m_RealPeak = 0;
    uint32_t m_ChunkSlots = 0;
    uint32_t m_FreeCount = 0; // nodes on the free list
};
