// qkXMLChunkPool: size classes with free lists, filled from chunks of the core memory manager.
#include "qkXMLChunkPool.h"

#include "qkMem.h"

namespace {

constexpr uint32_t s_Classes = qkXMLChunkPool::LargestPooled / qkXMLChunkPool::Granularity;

struct FreeBlock
{
    FreeBlock* m_Next;
};

FreeBlock* s_Free[s_Classes] = {};
// The unused end of the current chunk.
char* s_ChunkNext = nullptr;
char* s_ChunkEnd = nullptr;
size_t s_InUse = 0;

} // namespace

void* qkXMLChunkPool::Alloc(size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > LargestPooled)
    {
        if (bytes > 0xFFFFFFFFu)
            return nullptr;
        return qkMem::Get()->Alloc(static_cast<uint32_t>(bytes), 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_RAW, "qkXML",
                                   __LINE__);
    }
    const uint32_t index = static_cast<uint32_t>((bytes - 1) / Granularity);
    FreeBlock* block = s_Free[index];
    if (block != nullptr)
    {
        s_Free[index] = block->m_Next;
        ++s_InUse;
        return block;
    }
    const size_t size = (index + 1) * Granularity;
    if (static_cast<size_t>(s_ChunkEnd - s_ChunkNext) < size)
    {
        // The rest of the old chunk goes to the free lists of the sizes it still holds.
        while (s_ChunkNext != nullptr && static_cast<size_t>(s_ChunkEnd - s_ChunkNext) >= Granularity)
        {
            const size_t rest = static_cast<size_t>(s_ChunkEnd - s_ChunkNext);
            const uint32_t restIndex =
                static_cast<uint32_t>((rest > size_t(LargestPooled) ? size_t(LargestPooled) : rest) / Granularity) - 1;
            FreeBlock* spare = reinterpret_cast<FreeBlock*>(s_ChunkNext);
            spare->m_Next = s_Free[restIndex];
            s_Free[restIndex] = spare;
            s_ChunkNext += (restIndex + 1) * Granularity;
        }
        // Chunks are kept for the life of the process, as the records cut from them are reused.
        char* chunk = static_cast<char*>(
            qkMem::Get()->Alloc(ChunkBytes, 1, qkMEM_CAT_DEFAULT, qkMEM_KIND_RAW, "qkXML", __LINE__));
        if (chunk == nullptr)
            return nullptr;
        s_ChunkNext = chunk;
        s_ChunkEnd = chunk + ChunkBytes;
    }
    void* result = s_ChunkNext;
    s_ChunkNext += size;
    ++s_InUse;
    return result;
}

void qkXMLChunkPool::Free(void* block, size_t bytes)
{
    if (block == nullptr)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes > LargestPooled)
    {
        qkMem::Get()->Free(block, qkMEM_KIND_RAW, "qkXML", __LINE__);
        return;
    }
    const uint32_t index = static_cast<uint32_t>((bytes - 1) / Granularity);
    FreeBlock* freed = static_cast<FreeBlock*>(block);
    freed->m_Next = s_Free[index];
    s_Free[index] = freed;
    --s_InUse;
}

size_t qkXMLChunkPool::GetBlocksInUse()
{
    return s_InUse;
}
