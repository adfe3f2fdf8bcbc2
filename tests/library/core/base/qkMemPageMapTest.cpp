// Tests of qkMemPageMap and qkMemChunk: runs of nodes with header room, which addresses lie in their segments
// and which are node starts.
#include "qkMemPageMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// A map of its own for each test; the map is large (its top table is inline), so it lives on the heap.
std::unique_ptr<qkMemPageMap> NewMap()
{
    return std::make_unique<qkMemPageMap>();
}

qkMemChunk Chunk(uintptr_t first, uint64_t count, uint32_t stride, uint32_t nodeSize)
{
    qkMemChunk chunk;
    chunk.Set(first, count, stride, nodeSize);
    return chunk;
}

const void* Address(uintptr_t value)
{
    return reinterpret_cast<const void*>(value);
}

} // namespace

TEST(qkMemPageMap, RunsOfOneSizeFollowEachOtherAndEveryNodeIsFound)
{
    auto map = NewMap();
    char* first = static_cast<char*>(map->NewNodes(48, 10));
    char* second = static_cast<char*>(map->NewNodes(48, 5));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(second, first + 10 * 64);
    for (uint32_t i = 0; i < 15; ++i)
    {
        char* node = first + i * 64;
        const qkMemChunk* found = map->Find(node);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->m_NodeSize, 48u);
        EXPECT_EQ(found->m_Stride, 64u);
        EXPECT_TRUE(found->IsNodeStart(reinterpret_cast<uintptr_t>(node))) << i;
        EXPECT_FALSE(found->IsNodeStart(reinterpret_cast<uintptr_t>(node + 16))) << i;
        // Every header is zero and the data is writable.
        for (uint32_t b = 1; b <= 16; ++b)
            EXPECT_EQ(node[-int(b)], 0) << i;
        node[0] = node[47] = 1;
    }
    // The header of the first node lies before the span; nothing below it is ours.
    EXPECT_EQ(map->Find(first - 16), nullptr);
    int onStack = 0;
    EXPECT_EQ(map->Find(&onStack), nullptr);
    EXPECT_EQ(map->Find(nullptr), nullptr);
    EXPECT_EQ(map->Find(Address(uintptr_t(1) << 47)), nullptr);
    EXPECT_EQ(map->Find(Address(~uintptr_t(0))), nullptr);
}

TEST(qkMemPageMap, SizesHaveSegmentsOfTheirOwnAndLongRunsSpanSeveralRegions)
{
    auto map = NewMap();
    char* small = static_cast<char*>(map->NewNodes(16, 4));
    // 1000 nodes of 256 bytes: a run of 272,000 bytes over several 64 KiB regions.
    char* large = static_cast<char*>(map->NewNodes(256, 1000));
    char* again = static_cast<char*>(map->NewNodes(16, 4));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, small + 4 * 32);
    const uintptr_t probes[] = {0, 272, 65536 - 16, 65536 + 16, 272 * 999};
    for (const uintptr_t offset : probes)
    {
        const qkMemChunk* found = map->Find(large + offset);
        ASSERT_NE(found, nullptr) << offset;
        EXPECT_EQ(found->m_NodeSize, 256u) << offset;
        EXPECT_EQ(found->IsNodeStart(reinterpret_cast<uintptr_t>(large + offset)), offset % 272 == 0) << offset;
    }
    large[272 * 999 + 255] = 1;
    const qkMemChunk* found = map->Find(small);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->m_NodeSize, 16u);
    // A run longer than the rest of its size's segment starts a new one.
    char* later = static_cast<char*>(map->NewNodes(16, 4000));
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later, again + 4 * 32);
    EXPECT_NE(map->Find(later + 3999 * 32), nullptr);
    later[3999 * 32 + 15] = 1;
}

TEST(qkMemPageMap, NodeStartsAreMultiplesOfTheStrideFromTheFirstNode)
{
    const uintptr_t first = uintptr_t(0x4000) << 32;
    const struct
    {
        uint32_t m_Count, m_Stride;
        uint64_t m_Offset;
        bool m_Start;
    } cases[] = {
        {100, 272, 0, true},
        {100, 272, 272, true},
        {100, 272, 272 * 99, true},
        {100, 272, 16, false},
        {100, 272, 271, false},
        {100, 272, 273, false},
        {100, 32, 32 * 50, true},
        {100, 32, 32 * 50 + 8, false},
        {10, 65552, 65552 * 9, true},
        {10, 65552, 65536, false},
        // A span of 4 GiB or more is tested by division.
        {70000, 65552, uint64_t(65552) * 69999, true},
        {70000, 65552, uint64_t(65552) * 69999 + 16, false},
    };
    for (const auto& c : cases)
    {
        const qkMemChunk chunk = Chunk(first, c.m_Count, c.m_Stride, c.m_Stride - 16);
        EXPECT_EQ(chunk.IsNodeStart(first + c.m_Offset), c.m_Start) << c.m_Stride << " " << c.m_Offset;
    }
}
