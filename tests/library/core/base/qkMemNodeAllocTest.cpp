// Tests of qkMemNodeAlloc: its settings, growth, and the rules of Alloc, Free and Realloc.
#include "qkMemNodeAlloc.h"
#include "qkMemBlock.h"

#include <gtest/gtest.h>

#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// The size is widened to 64 bits before the multiplication, so the offset cannot overflow 32 bits.
char* At(void* chunk, uint32_t nodeSize, uint32_t index)
{
    return static_cast<char*>(chunk) + uint64_t(nodeSize) * index;
}

} // namespace

TEST(qkMemNodeAlloc, StartsWithSixtyFourByteNodesAndNoChunk)
{
    qkMemNodeAlloc nodes;
    EXPECT_EQ(nodes.GetNodeSize(), 64u);
    EXPECT_EQ(nodes.GetNodesPerStep(), 128u);
    EXPECT_EQ(nodes.GetChunkCount(), 0u);
    EXPECT_EQ(nodes.GetNodeTotal(), 0u);
    EXPECT_EQ(nodes.GetFreeHead(), nullptr);
    EXPECT_EQ(nodes.GetRealBytes(), 0u);
}

TEST(qkMemNodeAlloc, InitRoundsTheNodeSizeAndKeepsTheByteCounters)
{
    // Sizes are rounded up to the next multiple of 16, so 24 becomes 32 and 250 becomes 256. Zero
    // stays zero, which means no pool at all.
    const struct
    {
        uint32_t m_Asked, m_NodeSize;
    } cases[] = {{0, 0}, {1, 16}, {16, 16}, {24, 32}, {28, 32}, {48, 48}, {250, 256}};
    for (const auto& c : cases)
    {
        qkMemNodeAlloc nodes;
        nodes.Init(c.m_Asked, 7);
        EXPECT_EQ(nodes.GetNodeSize(), c.m_NodeSize) << c.m_Asked;
        EXPECT_EQ(nodes.GetNodesPerStep(), 7u);
    }

    qkMemNodeAlloc nodes;
    nodes.Init(32, 4);
    nodes.Grow(4);
    ASSERT_EQ(nodes.GetRealBytes(), 128u);
    // A second Init clears the chunk count, the node total and the free list, but the 4 * 32 = 128
    // bytes are still held and so remain in the byte counters.
    nodes.Init(64, 2);
    EXPECT_EQ(nodes.GetChunkCount(), 0u);
    EXPECT_EQ(nodes.GetNodeTotal(), 0u);
    EXPECT_EQ(nodes.GetFreeHead(), nullptr);
    EXPECT_EQ(nodes.GetRealBytes(), 128u);
    EXPECT_EQ(nodes.GetRealPeak(), 128u);
    // The earlier chunk stays owned, so that nodes still in use there remain valid.
    EXPECT_EQ(nodes.GetChunkSlots(), 1u);
}

// Grow takes a number of nodes that need not equal the step given to Init: 2 and then 3 nodes of
// 32 bytes make 160 bytes. The five requests below use up the newer chunk from its lowest address
// and then the older one, without growing again.
TEST(qkMemNodeAlloc, GrowChainsTheNewChunkInAddressOrderBeforeTheOldFreeList)
{
    qkMemNodeAlloc nodes;
    nodes.Init(32, 3);
    nodes.Grow(2);
    void* first = nodes.GetChunk(0);
    nodes.Grow(3);
    void* second = nodes.GetChunk(1);
    EXPECT_EQ(nodes.GetChunkCount(), 2u);
    EXPECT_EQ(nodes.GetNodeTotal(), 5u);
    EXPECT_EQ(nodes.GetRealBytes(), 160u);
    EXPECT_EQ(nodes.GetFreeHead(), second);

    uint64_t extent = 0;
    const char* expected[] = {At(second, 32, 0), At(second, 32, 1), At(second, 32, 2), At(first, 32, 0),
                              At(first, 32, 1)};
    for (const char* node : expected)
    {
        EXPECT_EQ(nodes.Alloc(32, &extent), node);
        EXPECT_EQ(extent, 32u);
    }
    EXPECT_EQ(nodes.GetFreeHead(), nullptr);
}

// Either a node size of zero or a count of zero is enough to make Grow return without a chunk.
TEST(qkMemNodeAlloc, GrowWithoutNodesDoesNothing)
{
    qkMemNodeAlloc nodes;
    nodes.Init(0, 8);
    nodes.Grow(8);
    EXPECT_EQ(nodes.GetChunkCount(), 0u);
    EXPECT_EQ(nodes.GetRealBytes(), 0u);
    nodes.Init(64, 8);
    nodes.Grow(0);
    EXPECT_EQ(nodes.GetChunkCount(), 0u);
}

TEST(qkMemNodeAlloc, SmallRequestsTakeNodesGrowingByOneStepAndLargeOnesTheSystemHeap)
{
    qkMemNodeAlloc nodes;
    nodes.Init(64, 2);
    uint64_t a = 0, b = 0, c = 0, big = 0;
    // The pool is empty at first, so this request adds a chunk of two nodes. The second request
    // takes the other node, and the third, although it asks for 0 bytes, needs a node too and adds
    // the next chunk: 4 * 64 = 256 bytes.
    void* first = nodes.Alloc(16, &a);
    EXPECT_EQ(nodes.GetChunkCount(), 1u);
    EXPECT_EQ(nodes.GetNodeTotal(), 2u);
    void* second = nodes.Alloc(64, &b);
    void* third = nodes.Alloc(0, &c);
    EXPECT_EQ(nodes.GetChunkCount(), 2u);
    EXPECT_EQ(nodes.GetNodeTotal(), 4u);
    EXPECT_EQ(nodes.GetRealBytes(), 256u);
    EXPECT_NE(first, second);
    EXPECT_NE(third, nullptr);

    // 80 bytes do not fit a 64-byte node, so the block comes from the system heap and its extent
    // carries the qkMEM_EXTENT_SYSTEM flag beside the size. The real bytes rise to 256 + 80 = 336
    // and fall again on Free, while the peak stays.
    void* large = nodes.Alloc(80, &big);
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(big, 80u | qkMEM_EXTENT_SYSTEM);
    EXPECT_EQ(nodes.GetRealBytes(), 336u);
    EXPECT_EQ(nodes.GetNodeTotal(), 4u);
    nodes.Free(large, big);
    EXPECT_EQ(nodes.GetRealBytes(), 256u);
    EXPECT_EQ(nodes.GetRealPeak(), 336u);

    // A freed node is the next one given.
    nodes.Free(second, b);
    EXPECT_EQ(nodes.GetFreeHead(), second);
    EXPECT_EQ(nodes.Alloc(48, &b), second);
    nodes.Free(first, a);
    nodes.Free(second, b);
    nodes.Free(third, c);
    // Freed nodes go back to the free list and their chunks stay allocated, so the real bytes do
    // not fall.
    EXPECT_EQ(nodes.GetRealBytes(), 256u);
}

TEST(qkMemNodeAlloc, WithoutAPoolEveryRequestComesFromTheSystemHeap)
{
    qkMemNodeAlloc nodes;
    nodes.Init(0, 64);
    uint64_t zero = 0, some = 0;
    void* empty = nodes.Alloc(0, &zero);
    void* block = nodes.Alloc(32, &some);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(block, nullptr);
    // A request for 0 bytes still gives a usable pointer. Its extent is the bare flag with size 0,
    // and it must be freed with that extent like any other block.
    EXPECT_EQ(zero, qkMEM_EXTENT_SYSTEM);
    EXPECT_EQ(some, 32u | qkMEM_EXTENT_SYSTEM);
    EXPECT_EQ(nodes.GetChunkCount(), 0u);
    EXPECT_EQ(nodes.GetRealBytes(), 32u);
    nodes.Free(empty, zero);
    nodes.Free(block, some);
    EXPECT_EQ(nodes.GetRealBytes(), 0u);
}

// The extent is passed in and updated by Realloc, so each call has to get the value the last one
// left. It tells a node from a system block and gives the capacity that a new size is compared
// with.
TEST(qkMemNodeAlloc, ReallocNeverShrinksKeepsFittingNodesAndMovesTheRestToTheSystemHeap)
{
    qkMemNodeAlloc nodes;
    nodes.Init(64, 4);
    uint64_t extent = 0;
    char* node = static_cast<char*>(nodes.Alloc(16, &extent));
    std::memcpy(node, "0123456789abcdef", 16);
    // 48 and 16 bytes both fit the 64-byte node, so the pointer and the extent stay as they are.
    EXPECT_EQ(nodes.Realloc(node, 48, &extent), node);
    EXPECT_EQ(nodes.Realloc(node, 16, &extent), node);
    EXPECT_EQ(extent, 64u);
    const uint64_t real = nodes.GetRealBytes();

    char* moved = static_cast<char*>(nodes.Realloc(node, 80, &extent));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, node);
    EXPECT_EQ(std::memcmp(moved, "0123456789abcdef", 16), 0);
    EXPECT_EQ(extent, 80u | qkMEM_EXTENT_SYSTEM);
    // The bytes of the new block are added in full because the node's chunk remains allocated; the
    // node itself returns to the head of the free list.
    EXPECT_EQ(nodes.GetRealBytes(), real + 80);
    EXPECT_EQ(nodes.GetFreeHead(), node);

    // A system block grows through the system heap and never shrinks.
    EXPECT_EQ(nodes.Realloc(moved, 32, &extent), moved);
    EXPECT_EQ(extent, 80u | qkMEM_EXTENT_SYSTEM);
    char* grown = static_cast<char*>(nodes.Realloc(moved, 4000, &extent));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, "0123456789abcdef", 16), 0);
    // The 4000 bytes replace the 80 of the earlier block instead of being added to them.
    EXPECT_EQ(nodes.GetRealBytes(), real + 4000);
    EXPECT_EQ(extent, 4000u | qkMEM_EXTENT_SYSTEM);
    nodes.Free(grown, extent);
    EXPECT_EQ(nodes.GetRealBytes(), real);
}

TEST(qkMemNodeAlloc, ANodeOfAnEarlierSettingIsNotMixedIntoTheNewFreeList)
{
    qkMemNodeAlloc nodes;
    nodes.Init(32, 4);
    uint64_t oldExtent = 0, systemExtent = 0;
    void* oldNode = nodes.Alloc(32, &oldExtent);
    // 64 bytes are above the 32-byte node: a system block, which the new 64-byte setting must not take as a node.
    void* system = nodes.Alloc(64, &systemExtent);
    nodes.Init(64, 4);
    // The extent of 32 does not match the new node size of 64, so the node stays off the free
    // list. If it were chained there, a later request for 64 bytes would get only 32.
    nodes.Free(oldNode, oldExtent);
    EXPECT_EQ(nodes.GetFreeHead(), nullptr);
    const uint64_t real = nodes.GetRealBytes();
    // The block's size equals the new node size, so only the system flag in its extent sends it
    // back to the system heap and takes its 64 bytes off the counter.
    nodes.Free(system, systemExtent);
    EXPECT_EQ(nodes.GetFreeHead(), nullptr);
    EXPECT_EQ(nodes.GetRealBytes(), real - 64);
}

#if defined(__SANITIZE_ADDRESS__)
// The poisoning follows the requested size and not the node size: after a request for 32 bytes,
// the upper half of the 64-byte node still traps an access.
TEST(qkMemNodeAlloc, FreeNodesArePoisonedForTheAddressSanitizer)
{
    qkMemNodeAlloc nodes;
    nodes.Init(64, 2);
    uint64_t extent = 0;
    char* node = static_cast<char*>(nodes.Alloc(32, &extent));
    EXPECT_FALSE(__asan_region_is_poisoned(node, 32));
    EXPECT_TRUE(__asan_address_is_poisoned(node + 32));
    // A chunk is handed out from its lowest address, so the first node given is at index 0 and its
    // neighbour at index 1 is still free.
    char* other = At(node, 64, 1);
    EXPECT_TRUE(__asan_address_is_poisoned(other));
    // Growing within the node returns the same pointer but has to unpoison the bytes from 32 to
    // 63, or the caller's first write there would be reported.
    EXPECT_EQ(nodes.Realloc(node, 64, &extent), node);
    EXPECT_FALSE(__asan_region_is_poisoned(node, 64));
    nodes.Free(node, extent);
    EXPECT_TRUE(__asan_address_is_poisoned(node));
    // The last byte is checked as well, since Free has to poison the whole node and not just its
    // start.
    EXPECT_TRUE(__asan_address_is_poisoned(node + 63));
}
#endif
