// Tests of qkMemPageMap and qkMemChunk: which chunk holds an address, across regions, and node starts.
#include "qkMemPageMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

char* Offset(char* base, uint64_t bytes)
{
    return reinterpret_cast<char*>(reinterpret_cast<uintptr_t>(base) + bytes);
}

} // namespace

TEST(qkMemChunk, TellsNodeStartsExactlyWithAndWithoutADivision)
{
    // The test never reads the memory, so the chunk may lie anywhere.
    char* first = reinterpret_cast<char*>(uintptr_t(0x7F0000001040));
    const struct
    {
        uint32_t m_Count, m_Stride;
        uint64_t m_Offset;
        bool m_Start;
    } cases[] = {
        {100, 48, 0, true},
        {100, 48, 48, true},
        {100, 48, 16, false},
        {100, 48, 4752, true},
        {100, 48, 4736, false},
        {4096, 288, 288 * 4095, true},
        {4096, 288, 288 * 17 + 32, false},
        {4096, 288, 144, false},
        {8, 96, 96 * 7, true},
        {8, 96, 64, false},
        {64, 64, 640, true},
        {64, 64, 656, false},
        // A span of 4 GiB or more is tested with a division.
        {1u << 28, 32, uint64_t(32) << 27, true},
        {1u << 28, 32, (uint64_t(32) << 27) + 16, false},
        {1u << 28, 48, uint64_t(48) * 100000000, true},
        {1u << 28, 48, uint64_t(48) * 100000000 + 32, false},
    };
    for (const auto& c : cases)
    {
        qkMemChunk chunk;
        chunk.Set(first, c.m_Count, c.m_Stride, 32, 0);
        EXPECT_EQ(chunk.m_Divisor == 0, uint64_t(c.m_Count) * c.m_Stride > 0xFFFFFFFFu);
        EXPECT_EQ(chunk.IsNodeStart(Offset(first, c.m_Offset)), c.m_Start)
            << "stride " << c.m_Stride << ", offset " << c.m_Offset;
    }
}

TEST(qkMemPageMap, FindsTheChunkOfEveryAddressOfItsSpanAndNothingElse)
{
    qkMemPageMap map;
    int outside = 0;
    EXPECT_EQ(map.Find(&outside), nullptr) << "an empty map knows no address";

    // One chunk that reaches over three regions of 1 MiB, and two small ones that share a region.
    std::vector<char> large(3u << 20), smallA(4096), smallB(4096);
    qkMemChunk big, a, b;
    big.Set(large.data(), uint32_t(large.size() / 64), 64, 32, 7);
    a.Set(smallA.data(), 64, 64, 32, 8);
    b.Set(smallB.data(), 32, 64, 32, 9);
    ASSERT_TRUE(map.Add(&big));
    ASSERT_TRUE(map.Add(&a));
    ASSERT_TRUE(map.Add(&b));

    // The map keeps copies of the records: a chunk is told by where its nodes start and by its owner.
    auto owner = [&map](const void* address) -> int {
        const qkMemChunk* chunk = map.Find(address);
        return chunk != nullptr ? chunk->m_Owner : -1;
    };
    for (uint64_t offset : {uint64_t(0), uint64_t(1) << 20, (uint64_t(2) << 20) + 12345, large.size() - 1})
    {
        EXPECT_EQ(owner(large.data() + offset), 7) << offset;
        EXPECT_EQ(map.Find(large.data() + offset)->m_First, large.data());
    }
    EXPECT_EQ(map.Find(large.data() + large.size()), nullptr) << "one past the span";
    EXPECT_EQ(map.Find(large.data() - 1), nullptr);
    EXPECT_EQ(owner(smallA.data() + 100), 8);
    EXPECT_EQ(owner(smallB.data()), 9);
    EXPECT_EQ(map.Find(smallB.data() + 32 * 64), nullptr) << "b's span ends after its 32 nodes";
    EXPECT_EQ(map.Find(&outside), nullptr);
    EXPECT_EQ(map.Find(reinterpret_cast<void*>(~uintptr_t(0) - 64)), nullptr) << "beyond the user address space";
    EXPECT_EQ(map.Find(nullptr), nullptr);

    map.Remove(&big);
    EXPECT_EQ(map.Find(large.data() + (1u << 20)), nullptr);
    EXPECT_EQ(owner(smallA.data()), 8);
    map.Remove(&a);
    EXPECT_EQ(owner(smallB.data()), 9) << "the other chunk of the region stays";
    map.Remove(&b);
    EXPECT_EQ(map.Find(smallB.data()), nullptr);
}

TEST(qkMemPageMap, ARegionHoldsAnyNumberOfChunksAndKeepsThemWhenOthersLeave)
{
    // Five small chunks side by side, as the chunks of small categories lie: most regions hold all of them.
    std::vector<char> buffer(5 * 1024);
    qkMemPageMap map;
    qkMemChunk chunks[5];
    for (uint32_t i = 0; i < 5; ++i)
    {
        chunks[i].Set(buffer.data() + i * 1024, 16, 64, 32, i);
        ASSERT_TRUE(map.Add(&chunks[i]));
    }
    auto owner = [&map](const void* address) -> int {
        const qkMemChunk* chunk = map.Find(address);
        return chunk != nullptr ? chunk->m_Owner : -1;
    };
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(owner(buffer.data() + i * 1024 + 512), int(i));
    // Removing the first ones moves later chunks into their places; every other chunk is still found.
    map.Remove(&chunks[0]);
    map.Remove(&chunks[3]);
    const int expected[5] = {-1, 1, 2, -1, 4};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(owner(buffer.data() + i * 1024), expected[i]) << i;
    ASSERT_TRUE(map.Add(&chunks[0]));
    EXPECT_EQ(owner(buffer.data() + 64), 0);
}
