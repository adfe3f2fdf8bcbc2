// qkMemStats: recording the misses of requests against the node size, and resizes.
#include "qkMemStats.h"

#include "qkMemNodeRecord.h"

void qkMemStats::RecordMiss(uint64_t bytes, uint64_t nodeSize)
{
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

void qkMemStats::RecordResize(uint64_t oldBytes, uint64_t newBytes)
{
    m_BytesInUse = m_BytesInUse - oldBytes + newBytes;
    if (m_BytesInUse > m_BytesPeak)
        m_BytesPeak = m_BytesInUse;
}
