// qkMemStats: the running statistics of one category heap (or of the block headers).
#pragma once

#include <cstdint>

class qkMemNodeRecord;

// What the memory tables show of a heap: requests ever made, live blocks and bytes, and how well the
// requests fit the node size. Statistics are never reset.
struct qkMemStats
{
    uint64_t m_AllocCount = 0;
    uint32_t m_LiveBlocks = 0;
    uint64_t m_BytesInUse = 0;
    uint64_t m_BytesPeak = 0;
    uint32_t m_ChunkCount = 0;
    uint32_t m_NodeTotal = 0;
    uint32_t m_Hits = 0;
    uint32_t m_HitsHalf = 0;
    uint32_t m_HitsQuarter = 0;
    uint32_t m_Misses = 0;
    uint32_t m_Misses15 = 0;
    uint32_t m_Misses20 = 0;
    float m_AvgMissSize = 0.0f;
    uint64_t m_MissBytes = 0;

    // Counts a successful request of n bytes served by the given node allocator.
    void RecordRequest(uint64_t bytes, const qkMemNodeRecord& nodes);
    // Counts the release of a live block of n bytes.
    void RecordRelease(uint64_t bytes);
    // Counts a live block's change of size.
    void RecordResize(uint64_t oldBytes, uint64_t newBytes);
};
