// qkMemoryPool: growth from the memory manager, and node allocation and release.
#include "qkMemoryPool.h"

#include "qkMem.h"
#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cinttypes>

// Serves equal nodes from raw blocks of the memory manager. When the free list is empty, AllocSlow
// calls Grow, which threads a new block onto the list and then records it in the chunk list; the
// destructor hands the recorded blocks back, so no node may be used after it.
qkMemoryPool::~qkMemoryPool()
{
    qkMem* mem = qkMem::Get();
    if (mem == nullptr)
        return;
    for (uint32_t slot = 0; slot < m_ChunkSlots; ++slot)
        mem->Free(m_Chunks[slot], qkMEM_KIND_RAW, "qkMemoryPool", __LINE__);
    // Goes last, because the loop reads the chunk addresses from it.
    mem->Free(m_Chunks, qkMEM_KIND_RAW, "qkMemoryPool", __LINE__);
}

void qkMemoryPool::Grow(uint32_t k)
{
    if (m_NodeSize == 0 || k == 0)
        return;
    // Computed in 64 bits so that 65536 nodes of 65536 bytes are refused below instead of wrapping
    // to 0.
    const uint64_t chunkBytes = uint64_t(k) * m_NodeSize;
    qkMem* mem = qkMem::Get();
    void* chunk = nullptr;
    if (mem != nullptr && chunkBytes <= 0xFFFFFFFFu)
        chunk = mem->Alloc(uint32_t(chunkBytes), 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_RAW, "qkMemoryPool", __LINE__);
    if (chunk == nullptr)
    {
        qkREPORT(qkERR_FAILED, "can't allocate PoolNode size of %" PRIu64, chunkBytes);
        return;
    }
    LinkChunk(chunk, k);
    const uint64_t listBytes = uint64_t(m_ChunkSlots + 1) * sizeof(void*);
    void** list =
        static_cast<void**>(mem->Realloc(m_Chunks, uint32_t(listBytes), qkMEM_CAT_DEFAULT, "qkMemoryPool", __LINE__));
    if (list == nullptr)
    {
        // The nodes are already on the free list and stay usable; only the chunk is not counted.
        qkREPORT(qkERR_FAILED, "can't reallocate PoolNode management list size = %" PRIu64, listBytes);
        return;
    }
    AddChunk(list, chunk, k);
}

void* qkMemoryPool::AllocSlow()
{
    while (m_FreeHead == nullptr)
    {
        void* before = m_FreeHead;
        Grow(m_NodesPerStep);
        // A list still empty after Grow means it failed; returning here prevents an endless loop.
        if (m_FreeHead == before)
            return nullptr;
    }
    return PopNode(m_NodeSize);
}
