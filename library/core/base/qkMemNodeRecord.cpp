// qkMemNodeRecord: settings, chunk threading and byte counters shared by the node allocator and the pool.
#include "qkMemNodeRecord.h"

void qkMemNodeRecord::Init(uint32_t nodeSize, uint32_t nodesPerStep)
{
    m_NodeSize = nodeSize > 0xFFFFFFF0u ? 0xFFFFFFF0u : (nodeSize + 15) & ~15u;
    // A step of no node would leave an empty free list empty for ever.
    m_NodesPerStep = nodesPerStep == 0 ? 1 : nodesPerStep;
    // The chunks stay in the chunk list (m_ChunkSlots): nodes still in use may live in them, and they are
    // never given back. Only the figures of the current setting start again.
    m_ChunkCount = 0;
    m_NodeTotal = 0;
    m_FreeHead = nullptr;
    m_FreeCount = 0;
}

void qkMemNodeRecord::LinkChunk(void* chunk, uint32_t k, uint64_t stride)
{
    char* first = static_cast<char*>(chunk);
    for (uint32_t i = 0; i + 1 < k; ++i)
        *reinterpret_cast<void**>(first + uint64_t(i) * stride) = first + uint64_t(i + 1) * stride;
    *reinterpret_cast<void**>(first + uint64_t(k - 1) * stride) = m_FreeHead;
    m_FreeHead = chunk;
    m_FreeCount += k;
    // The headers between the nodes are poisoned with them.
    qkMEM_POISON(chunk, uint64_t(k - 1) * stride + m_NodeSize);
    AddReal(uint64_t(k) * m_NodeSize);
}

void qkMemNodeRecord::AddChunk(void** list, void* chunk, uint32_t k)
{
    m_Chunks = list;
    m_Chunks[m_ChunkSlots++] = chunk;
    ++m_ChunkCount;
    m_NodeTotal += k;
}

void qkMemNodeRecord::AddReal(uint64_t bytes)
{
    m_RealBytes += bytes;
    if (m_RealBytes > m_RealPeak)
        m_RealPeak = m_RealBytes;
}
