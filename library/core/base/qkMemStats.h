// qkMemStats: the running statistics of one category heap (or of the block headers).
#pragma once

#include "qkMemNodeRecord.h"

#include <cstdint>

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

    // Counts a successful request of n bytes served by the given node allocator. Every request comes here,
    // so the counting of a hit is inline and that of a miss out of line.
    void RecordRequest(uint64_t bytes, const qkMemNodeRecord& nodes)
    {
        m_BytesInUse += bytes;
        if (m_BytesInUse > m_BytesPeak)
            m_BytesPeak = m_BytesInUse;
        ++m_AllocCount;
        ++m_LiveBlocks;
        m_ChunkCount = nodes.GetChunkCount();
        m_NodeTotal = nodes.GetNodeTotal();

        // The fractions of the node size are truncated to whole bytes; integer arithmetic gives the same
        // values. A heap without a pool serves everything from the system heap, so nothing it serves is a hit.
        const uint64_t nodeSize = nodes.GetNodeSize();
        if (nodeSize != 0 && bytes <= nodeSize)
        {
            // Added as 0 or 1 rather than tested: the sizes of a heap's requests fall on either side of the
            // fractions at random, and a guess of the processor that fails costs more than the additions. A
            // request within a quarter is also within a half, so each count is the same as by nested tests.
            ++m_Hits;
            m_HitsHalf += uint32_t(bytes <= nodeSize / 2);
            m_HitsQuarter += uint32_t(bytes <= nodeSize / 4);
            return;
        }
        RecordMiss(bytes, nodeSize);
    }
    // RecordRequest of a request that fits the node size of a heap with a pool: the counting of a hit alone.
    void RecordHit(uint64_t bytes, const qkMemNodeRecord& nodes)
    {
        m_BytesInUse += bytes;
        if (m_BytesInUse > m_BytesPeak)
            m_BytesPeak = m_BytesInUse;
        ++m_AllocCount;
        ++m_LiveBlocks;
        m_ChunkCount = nodes.GetChunkCount();
        m_NodeTotal = nodes.GetNodeTotal();
        const uint64_t nodeSize = nodes.GetNodeSize();
        ++m_Hits;
        m_HitsHalf += uint32_t(bytes <= nodeSize / 2);
        m_HitsQuarter += uint32_t(bytes <= nodeSize / 4);
    }
    // Counts a successful request of exactly one whole node of the given node allocator, as every block header
    // is: the same counts as RecordRequest(node size, nodes), without testing the fractions, which a whole
    // node never falls within.
    void RecordWholeNode(const qkMemNodeRecord& nodes)
    {
        const uint64_t bytes = nodes.GetNodeSize();
        if (bytes == 0)
        {
            RecordRequest(0, nodes);
            return;
        }
        m_BytesInUse += bytes;
        if (m_BytesInUse > m_BytesPeak)
            m_BytesPeak = m_BytesInUse;
        ++m_AllocCount;
        ++m_LiveBlocks;
        m_ChunkCount = nodes.GetChunkCount();
        m_NodeTotal = nodes.GetNodeTotal();
        ++m_Hits;
    }
    // Counts the release of a live block of n bytes.
    void RecordRelease(uint64_t bytes)
    {
        m_BytesInUse -= bytes;
        --m_LiveBlocks;
    }
    // Counts a live block's change of size.
    void RecordResize(uint64_t oldBytes, uint64_t newBytes);

private:
    void RecordMiss(uint64_t bytes, uint64_t nodeSize);
};
