// qkMemStats: recording requests, releases and resizes, and their hit or miss against the node size.
#include "qkMemStats.h"

#include "qkMemNodeRecord.h"

void qkMemStats::RecordRequest(uint64_t bytes, const qkMemNodeRecord& nodes)
{
    m_BytesInUse += bytes;
    if (m_BytesInUse > m_BytesPeak)
        m_BytesPeak = m_BytesInUse;
    ++m_AllocCount;
    ++m_LiveBlocks;
    m_ChunkCount = nodes.GetChunkCount();
    m_NodeTotal = nodes.GetNodeTotal();

    // The fractions of the node size are truncated to whole bytes; integer arithmetic gives the same values.
    const uint64_t nodeSize = nodes.GetNodeSize();
    // A heap without a pool serves everything from the system heap, so nothing it serves is a hit.
    if (nodeSize != 0 && bytes <= nodeSize)
    {
        ++m_Hits;
        if (bytes <= nodeSize / 2)
        {
            ++m_HitsHalf;
            if (bytes <= nodeSize / 4)
                ++m_HitsQuarter;
        }
        return;
    }
    ++m_Misses;
    if (bytes >= nodeSize * 3 / 2)
    {
        ++m_Misses15;
        if (bytes >= nodeSize * 2)
            ++m_Misses20;
    }
    m_MissBytes += bytes;
    m_AvgMissSize = float(m_MissBytes) / float(m_Misses);
}

void qkMemStats::RecordRelease(uint64_t bytes)
{
    m_BytesInUse -= bytes;
    --m_LiveBlocks;
}

void qkMemStats::RecordResize(uint64_t oldBytes, uint64_t newBytes)
{
    m_BytesInUse = m_BytesInUse - oldBytes + newBytes;
    if (m_BytesInUse > m_BytesPeak)
        m_BytesPeak = m_BytesInUse;
}
