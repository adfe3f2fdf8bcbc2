// Tests of qkMemStats: the hit and miss classification of requests against the node size, and the totals.
#include "qkMemStats.h"
#include "qkMemNodeAlloc.h"

#include <gtest/gtest.h>

TEST(qkMemStats, ClassifiesEachRequestAgainstTheNodeSize)
{
    const struct
    {
        uint32_t m_NodeSize;
        uint64_t m_Bytes;
        uint32_t m_Hits, m_HitsHalf, m_HitsQuarter, m_Misses, m_Misses15, m_Misses20;
    } cases[] = {
        {64, 64, 1, 0, 0, 0, 0, 0},  // exactly the node size: a hit, neither half nor quarter
        {64, 16, 1, 1, 1, 0, 0, 0},  // a quarter of the node counts in all three
        {64, 17, 1, 1, 0, 0, 0, 0},  //
        {64, 32, 1, 1, 0, 0, 0, 0},  //
        {64, 33, 1, 0, 0, 0, 0, 0},  //
        {64, 0, 1, 1, 1, 0, 0, 0},   //
        {64, 65, 0, 0, 0, 1, 0, 0},  //
        {64, 96, 0, 0, 0, 1, 1, 0},  // 1.5 times the node: miss-1.5 but not miss-2.0
        {64, 127, 0, 0, 0, 1, 1, 0}, //
        {64, 128, 0, 0, 0, 1, 1, 1}, //
        {48, 12, 1, 1, 1, 0, 0, 0},  // trunc(48 x 0.25) = 12
        {48, 72, 0, 0, 0, 1, 1, 0},  // trunc(48 x 1.5) = 72
        {16, 4, 1, 1, 1, 0, 0, 0},   //
        {0, 0, 0, 0, 0, 1, 1, 1},    // without a pool nothing is served from a node
    };
    for (const auto& c : cases)
    {
        qkMemNodeAlloc nodes;
        nodes.Init(c.m_NodeSize, 8);
        qkMemStats stats;
        stats.RecordRequest(c.m_Bytes, nodes);
        SCOPED_TRACE(testing::Message() << "node size " << c.m_NodeSize << ", request " << c.m_Bytes);
        EXPECT_EQ(stats.m_Hits, c.m_Hits);
        EXPECT_EQ(stats.m_HitsHalf, c.m_HitsHalf);
        EXPECT_EQ(stats.m_HitsQuarter, c.m_HitsQuarter);
        EXPECT_EQ(stats.m_Misses, c.m_Misses);
        EXPECT_EQ(stats.m_Misses15, c.m_Misses15);
        EXPECT_EQ(stats.m_Misses20, c.m_Misses20);
        EXPECT_EQ(stats.m_MissBytes, c.m_Misses ? c.m_Bytes : 0);
    }
}

TEST(qkMemStats, CountsBytesPeakBlocksAndTheAverageMiss)
{
    qkMemNodeAlloc nodes;
    nodes.Init(64, 4);
    nodes.Grow(4);
    qkMemStats stats;
    stats.RecordRequest(40, nodes);
    stats.RecordRequest(100, nodes);
    stats.RecordRequest(201, nodes);
    EXPECT_EQ(stats.m_AllocCount, 3u);
    EXPECT_EQ(stats.m_LiveBlocks, 3u);
    EXPECT_EQ(stats.m_BytesInUse, 341u);
    EXPECT_EQ(stats.m_ChunkCount, 1u);
    EXPECT_EQ(stats.m_NodeTotal, 4u);
    EXPECT_EQ(stats.m_MissBytes, 301u);
    EXPECT_FLOAT_EQ(stats.m_AvgMissSize, 150.5f);
    stats.RecordRelease(100);
    stats.RecordResize(40, 10);
    EXPECT_EQ(stats.m_LiveBlocks, 2u);
    EXPECT_EQ(stats.m_BytesInUse, 211u);
    EXPECT_EQ(stats.m_BytesPeak, 341u);
    stats.RecordResize(10, 500);
    EXPECT_EQ(stats.m_BytesPeak, 701u);
    EXPECT_EQ(stats.m_AllocCount, 3u);
}

// The fractions of a hit are counted without nested tests; every size around every fraction of every node size
// a heap can have must still count as the nested rule says, one request at a time and summed.
TEST(qkMemStats, HitFractionsFollowTheNestedRuleForEveryNodeSize)
{
    for (uint32_t nodeSize = 16; nodeSize <= 512; nodeSize += 16)
    {
        qkMemNodeAlloc nodes;
        nodes.Init(nodeSize, 8);
        qkMemStats stats;
        uint32_t hits = 0, half = 0, quarter = 0;
        for (uint64_t bytes = 0; bytes <= nodeSize; ++bytes)
        {
            stats.RecordRequest(bytes, nodes);
            ++hits;
            if (bytes <= nodeSize / 2)
            {
                ++half;
                if (bytes <= nodeSize / 4)
                    ++quarter;
            }
            ASSERT_EQ(stats.m_HitsHalf, half) << "node size " << nodeSize << ", request " << bytes;
            ASSERT_EQ(stats.m_HitsQuarter, quarter) << "node size " << nodeSize << ", request " << bytes;
        }
        EXPECT_EQ(stats.m_Hits, hits);
        EXPECT_EQ(stats.m_Misses, 0u);
        EXPECT_EQ(half, nodeSize / 2 + 1);
        EXPECT_EQ(quarter, nodeSize / 4 + 1);
    }
}

// A block header takes one whole node of the header pool; counting it as such must give what counting a request
// of the node's size gives, for a pool of any node size and also for one without nodes.
TEST(qkMemStats, AWholeNodeCountsAsARequestOfTheNodeSize)
{
    for (uint32_t nodeSize : {0u, 16u, 32u, 48u, 64u, 256u})
    {
        SCOPED_TRACE(testing::Message() << "node size " << nodeSize);
        qkMemNodeAlloc nodes;
        nodes.Init(nodeSize, 8);
        nodes.Grow(3);
        qkMemStats whole;
        qkMemStats sized;
        for (int i = 0; i < 3; ++i)
        {
            whole.RecordWholeNode(nodes);
            sized.RecordRequest(nodes.GetNodeSize(), nodes);
        }
        whole.RecordRelease(nodes.GetNodeSize());
        sized.RecordRelease(nodes.GetNodeSize());
        EXPECT_EQ(whole.m_AllocCount, sized.m_AllocCount);
        EXPECT_EQ(whole.m_LiveBlocks, sized.m_LiveBlocks);
        EXPECT_EQ(whole.m_BytesInUse, sized.m_BytesInUse);
        EXPECT_EQ(whole.m_BytesPeak, sized.m_BytesPeak);
        EXPECT_EQ(whole.m_ChunkCount, sized.m_ChunkCount);
        EXPECT_EQ(whole.m_NodeTotal, sized.m_NodeTotal);
        EXPECT_EQ(whole.m_Hits, sized.m_Hits);
        EXPECT_EQ(whole.m_HitsHalf, sized.m_HitsHalf);
        EXPECT_EQ(whole.m_HitsQuarter, sized.m_HitsQuarter);
        EXPECT_EQ(whole.m_Misses, sized.m_Misses);
        EXPECT_EQ(whole.m_Misses15, sized.m_Misses15);
        EXPECT_EQ(whole.m_Misses20, sized.m_Misses20);
        EXPECT_EQ(whole.m_MissBytes, sized.m_MissBytes);
        EXPECT_EQ(whole.m_AvgMissSize, sized.m_AvgMissSize);
        EXPECT_EQ(whole.m_Hits, nodeSize != 0 ? 3u : 0u);
    }
}
