// Tests of qkMemPageMap and qkMemChunk: which addresses lie in listed chunks, which are node starts, and the
// chunk memory of the map's areas.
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

qkMemChunk Chunk(uintptr_t first, uint32_t count, uint32_t stride, uint32_t nodeSize)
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

TEST(qkMemPageMap, FindsTheChunkOfEveryAddressOfItsSpanAndNothingOutside)
{
    auto map = NewMap();
    // 1000 nodes of 272 bytes reach over several 64 KiB regions and start inside one.
    const uintptr_t first = (uintptr_t(0x7f12) << 32) + 0x1fff0;
    const qkMemChunk chunk = Chunk(first, 1000, 272, 256);
    ASSERT_TRUE(map->Add(chunk));
    const struct
    {
        uintptr_t m_Address;
        bool m_Found;
    } cases[] = {{first, true},
                 {first + 271, true},
                 {first + 272 * 999, true},
                 {first + 272 * 1000 - 1, true},
                 {first + 272 * 1000, false},
                 {first - 1, false},
                 {first - 16, false},
                 {0, false},
                 {uintptr_t(1) << 47, false},
                 {~uintptr_t(0), false}};
    for (const auto& c : cases)
    {
        const qkMemChunk* found = map->Find(Address(c.m_Address));
        EXPECT_EQ(found != nullptr, c.m_Found) << std::hex << c.m_Address;
        if (found != nullptr)
        {
            EXPECT_EQ(found->m_First, first);
            EXPECT_EQ(found->m_NodeSize, 256u);
        }
    }
    map->Remove(chunk);
    EXPECT_EQ(map->Find(Address(first)), nullptr);
    EXPECT_EQ(map->Find(Address(first + 272 * 999)), nullptr);
}

TEST(qkMemPageMap, ManySmallChunksInOneRegionAreEachFoundAndRemovedAlone)
{
    auto map = NewMap();
    const uintptr_t base = uintptr_t(0x5500) << 32;
    // Ten chunks of four 48-byte nodes side by side: two inline records and the rest in the region's list.
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(map->Add(Chunk(base + i * 256, 4, 64, 48)));
    for (uint32_t i = 0; i < 10; ++i)
    {
        const qkMemChunk* found = map->Find(Address(base + i * 256 + 100));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->m_First, base + i * 256) << i;
    }
    // Removing the first inline record lets a listed one take its place; every other chunk stays found.
    map->Remove(Chunk(base, 4, 64, 48));
    map->Remove(Chunk(base + 5 * 256, 4, 64, 48));
    for (uint32_t i = 0; i < 10; ++i)
    {
        const qkMemChunk* found = map->Find(Address(base + i * 256));
        EXPECT_EQ(found != nullptr, i != 0 && i != 5) << i;
    }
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

TEST(qkMemPageMap, ChunkMemoryIsAlignedSeparateAndWritable)
{
    auto map = NewMap();
    char* a = static_cast<char*>(map->NewChunkMemory(1000));
    char* b = static_cast<char*>(map->NewChunkMemory(64));
    char* big = static_cast<char*>(map->NewChunkMemory(uint64_t(40) << 20));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 64, 0u);
    EXPECT_TRUE(b >= a + 1000 || b + 64 <= a);
    a[0] = a[999] = 1;
    b[0] = b[63] = 2;
    big[0] = big[(uint64_t(40) << 20) - 1] = 3;
    EXPECT_EQ(a[999] + b[63] + big[0], 6);
}
