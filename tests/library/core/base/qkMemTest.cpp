// Tests of qkMem: requests, releases, resizes, categories, bad input and the calling conventions.
#include "qkMem.h"
#include "qkDefaultHandlerCatch.h"
#include "qkErrorManager.h"
#include "qkMemAllocator.h"
#include "qkMemBlock.h"
#include "qkMemHashTable.h"
#include "qkMemNodeAlloc.h"
#include "qkMemStats.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Categories nobody else in the test binary uses; each test sets up the one it needs afresh.
constexpr uint32_t s_MemCategory = 13;
constexpr uint32_t s_OtherCategory = 14;

// The figures of the manager that a request or a release may change.
struct Totals
{
    uint64_t m_Allocated;
    uint64_t m_CategoryBytes;
    uint32_t m_CategoryBlocks;
    uint64_t m_CategoryCount;
    uint32_t m_HeaderBlocks;
    uint64_t m_HeaderBytes;
    int32_t m_HashEntries;
    // Covers whole chunks as well as system blocks, so it can stay raised after the blocks are
    // freed.
    uint64_t m_Real;

    // The heap is used without a null check, so the category must exist. The values are listed in
    // the order of the members.
    static Totals Of(uint32_t category)
    {
        qkMem* mem = qkMem::Get();
        const qkMemAllocator* heap = mem->GetHeap(category);
        return {mem->GetAllocatedBytes(),
                heap->GetStats().m_BytesInUse,
                heap->GetStats().m_LiveBlocks,
                heap->GetStats().m_AllocCount,
                mem->GetHeaderStats()->m_LiveBlocks,
                mem->GetHeaderStats()->m_BytesInUse,
                mem->GetHashTable()->GetEntryCount(),
                heap->GetNodes().GetRealBytes()};
    }

    bool operator==(const Totals&) const = default;

    // GoogleTest finds this function by argument-dependent lookup and uses it to show both
    // snapshots by name when a comparison fails.
    friend void PrintTo(const Totals& t, std::ostream* os)
    {
        *os << "{allocated " << t.m_Allocated << ", category bytes " << t.m_CategoryBytes << ", blocks "
            << t.m_CategoryBlocks << ", requests " << t.m_CategoryCount << ", header blocks " << t.m_HeaderBlocks
            << ", header bytes " << t.m_HeaderBytes << ", hash entries " << t.m_HashEntries << ", real " << t.m_Real
            << "}";
    }
};

// Builds the message expected for an unknown address. PRIXPTR writes upper-case hexadecimal with
// no 0x in front, so address 255 appears as FF and null as 0.
std::string NotFound(const char* file, int line, const void* address)
{
    char text[256];
    std::snprintf(text, sizeof(text), "%s(%d) : Address %" PRIXPTR " not found in hash table", file, line,
                  reinterpret_cast<uintptr_t>(address));
    return text;
}

// Each test starts with the category set up afresh: no nodes yet, four per growth step, 64 bytes
// each. The misses counted so far survive a new setup, and so may other running figures, so tests
// read those first and compare differences.
class qkMemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Mem = qkMem::Get();
        ASSERT_NE(m_Mem, nullptr);
        m_Mem->SetCategory(s_MemCategory, "MemTest", 0, 4, 64);
    }

    qkMem* m_Mem = nullptr;
};

// Counts constructions and destructions in totals shared by all tests, so a test has to compare
// differences. With a four-byte int the twelve bytes of padding bring an object to 16 bytes.
struct Counted
{
    static inline int s_Made = 0;
    static inline int s_Destroyed = 0;
    Counted() { ++s_Made; }
    explicit Counted(int value) : m_Value(value) { ++s_Made; }
    ~Counted() { ++s_Destroyed; }
    int m_Value = 5;
    char m_Padding[12] = {};
};

} // namespace

TEST_F(qkMemTest, TheManagerIsTheProcessWideOneWithTheCoreCategories)
{
    EXPECT_NE(qkMem::Get(), nullptr);
    // The table holds only as long as no test run before this one in the same process changes
    // these categories; the numbers this fixture changes, 13 and 14, are not among them.
    const struct
    {
        uint32_t m_Category;
        const char* m_Name;
        uint32_t m_NodeSize;
        uint32_t m_PerChunk;
    } cases[] = {{0, "Default", 64, 1024},     {16, "Strings", 16, 2048}, {17, "UNICODE Str", 48, 64},
                 {18, "Tree", 64, 64},         {19, "Ini", 64, 16},       {20, "STL", 32, 1024},
                 {21, "Math", 64, 64},         {35, "Script", 128, 512},  {36, "Properties", 32, 512},
                 {37, "SceneGraph", 256, 512}, {11, "NoName", 64, 128},   {32, "NoName", 64, 128}};
    for (const auto& c : cases)
    {
        const qkMemAllocator* heap = m_Mem->GetHeap(c.m_Category);
        ASSERT_NE(heap, nullptr);
        EXPECT_STREQ(heap->GetName(), c.m_Name) << c.m_Category;
        EXPECT_EQ(heap->GetNodes().GetNodeSize(), c.m_NodeSize) << c.m_Category;
        EXPECT_EQ(heap->GetNodes().GetNodesPerStep(), c.m_PerChunk) << c.m_Category;
    }
    // Heaps are numbered 0 to 37, so 38 is the first number without one and gives null.
    EXPECT_EQ(m_Mem->GetHeap(38), nullptr);
    EXPECT_EQ(m_Mem->GetHashTable()->GetBucketCount(), 65536u);
    EXPECT_EQ(m_Mem->GetHeaderPool()->GetNodeSize(), 32u);
    EXPECT_EQ(m_Mem->GetHeaderPool()->GetNodesPerStep(), 1024u);
    // A block header fills one node of the header pool exactly; a header that grew past 32 bytes
    // would no longer fit its node.
    EXPECT_EQ(sizeof(qkMemBlock), 32u);
}

TEST_F(qkMemTest, AllocAndFreeKeepEveryTotal)
{
    const Totals before = Totals::Of(s_MemCategory);
    const uint64_t peakBefore = m_Mem->GetAllocatedPeak();
    void* a = m_Mem->Alloc(24, 1, s_MemCategory, qkMEM_KIND_OBJECT, "here.cpp", 1);
    void* b = m_Mem->Alloc(10, 3, s_MemCategory, qkMEM_KIND_ARRAY, "here.cpp", 2);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    std::memset(a, 1, 24);
    std::memset(b, 2, 30);
    const Totals during = Totals::Of(s_MemCategory);
    // 24 bytes and three elements of 10 bytes make 54: the totals count the bytes asked for, not
    // the 64-byte nodes that hold them.
    EXPECT_EQ(during.m_Allocated, before.m_Allocated + 54);
    EXPECT_EQ(during.m_CategoryBytes, before.m_CategoryBytes + 54);
    EXPECT_EQ(during.m_CategoryBlocks, before.m_CategoryBlocks + 2);
    EXPECT_EQ(during.m_CategoryCount, before.m_CategoryCount + 2);
    EXPECT_EQ(during.m_HeaderBlocks, before.m_HeaderBlocks + 2);
    // Headers are counted by whole nodes, whatever the size of the block they describe.
    EXPECT_EQ(during.m_HeaderBytes, before.m_HeaderBytes + 2 * qkMEM_BLOCK_NODE_SIZE);
    EXPECT_EQ(during.m_HashEntries, before.m_HashEntries + 2);
    // The peak does not fall with releases, so it must cover both the earlier peak and the amount
    // now in use.
    EXPECT_GE(m_Mem->GetAllocatedPeak(), std::max(peakBefore, during.m_Allocated));
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), during.m_CategoryBytes);
    EXPECT_EQ(m_Mem->GetCategoryBlocks(s_MemCategory), during.m_CategoryBlocks);
    EXPECT_EQ(m_Mem->GetCount(b, "here.cpp", 3), 3u);

    m_Mem->Free(a, qkMEM_KIND_OBJECT, "here.cpp", 4);
    m_Mem->Free(b, qkMEM_KIND_ARRAY, "here.cpp", 5);
    Totals after = Totals::Of(s_MemCategory);
    after.m_CategoryCount = before.m_CategoryCount; // requests ever made are never taken back
    after.m_Real = before.m_Real;                   // a pool keeps its chunks for the next requests
    EXPECT_EQ(after, before);
}

TEST_F(qkMemTest, AZeroByteRequestTakesANodeWithAPoolAndTheSystemHeapWithout)
{
    // A null name keeps the old one. Two nodes are made at once, so the free list has a head
    // before the first request.
    m_Mem->SetCategory(s_MemCategory, nullptr, 2, 4, 64);
    // A node size of zero means no pool: requests in this category go to the system heap.
    m_Mem->SetCategory(s_OtherCategory, "NoPool", 0, 4, 0);
    const qkMemNodeAlloc& pooled = m_Mem->GetHeap(s_MemCategory)->GetNodes();
    const qkMemNodeAlloc& unpooled = m_Mem->GetHeap(s_OtherCategory)->GetNodes();
    void* head = pooled.GetFreeHead();
    // The misses of the category so far, which a test run earlier in the same process may have made.
    const auto missesBefore = m_Mem->GetHeap(s_OtherCategory)->GetStats().m_Misses;
    void* node = m_Mem->Alloc(0, 1, s_MemCategory, qkMEM_KIND_RAW, "here.cpp", 1);
    // A request for zero bytes still takes the first free node, so its address is its own and can
    // be freed like that of other blocks.
    EXPECT_EQ(node, head);
    void* system = m_Mem->Alloc(0, 1, s_OtherCategory, qkMEM_KIND_RAW, "here.cpp", 2);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(unpooled.GetChunkCount(), 0u);
    EXPECT_EQ(m_Mem->GetCategoryBlocks(s_OtherCategory), 1u);
    // With a node size of zero there is no node to serve from, so even zero bytes count as a miss.
    EXPECT_EQ(m_Mem->GetHeap(s_OtherCategory)->GetStats().m_Misses, missesBefore + 1);
    m_Mem->Free(node, qkMEM_KIND_RAW, "here.cpp", 3);
    m_Mem->Free(system, qkMEM_KIND_RAW, "here.cpp", 4);
    // The released node returns to the front of the list, where the next request would take it
    // again.
    EXPECT_EQ(pooled.GetFreeHead(), head);
    EXPECT_EQ(m_Mem->GetCategoryBlocks(s_OtherCategory), 0u);
}

TEST_F(qkMemTest, TwoObjectsInTheStlCategoryCountAndGoBack)
{
    // Other code may hold blocks in this category, so the test compares with readings taken first,
    // not with fixed numbers.
    const uint64_t bytes = m_Mem->GetCategoryBytes(qkMEM_CAT_STL);
    const uint64_t count = m_Mem->GetHeap(qkMEM_CAT_STL)->GetStats().m_AllocCount;
    Counted* first = qkNEW(qkMEM_CAT_STL, Counted);
    Counted* second = qkNEW(qkMEM_CAT_STL, Counted, 9);
    EXPECT_EQ(first->m_Value, 5);
    EXPECT_EQ(second->m_Value, 9);
    EXPECT_EQ(m_Mem->GetCategoryBytes(qkMEM_CAT_STL), bytes + 2 * sizeof(Counted));
    EXPECT_EQ(m_Mem->GetHeap(qkMEM_CAT_STL)->GetStats().m_AllocCount, count + 2);
    const int destroyed = Counted::s_Destroyed;
    qkDELETE(first);
    qkDELETE(second);
    EXPECT_EQ(Counted::s_Destroyed, destroyed + 2);
    EXPECT_EQ(m_Mem->GetCategoryBytes(qkMEM_CAT_STL), bytes);
}

TEST_F(qkMemTest, ArraysAreCountedByElementsAndDeletedElementByElement)
{
    uint16_t* shorts = qkNEW_ARRAY(s_MemCategory, uint16_t, 36);
    ASSERT_NE(shorts, nullptr);
    EXPECT_EQ(m_Mem->GetCount(shorts, "here.cpp", 1), 36u);
    // 36 elements of two bytes. The plain number holds only because earlier tests have freed their
    // blocks in this category.
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 72u);
    qkDELETE_ARRAY(shorts);

    const int made = Counted::s_Made, destroyed = Counted::s_Destroyed;
    Counted* items = qkNEW_ARRAY(s_MemCategory, Counted, 7);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(Counted::s_Made, made + 7);
    EXPECT_EQ(items[6].m_Value, 5);
    // The macro is given only the address, yet seven destructors must run, so the element count
    // has to be kept with the block.
    qkDELETE_ARRAY(items);
    EXPECT_EQ(Counted::s_Destroyed, destroyed + 7);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 0u);

    // The largest count the header holds fits, with elements of no size.
    void* widest = m_Mem->Alloc(0, qkMEM_COUNT_MASK, s_MemCategory, qkMEM_KIND_ARRAY, "here.cpp", 2);
    ASSERT_NE(widest, nullptr);
    // 67108863 is 2^26 - 1, the full count mask. Elements of zero size make the byte product zero,
    // so the count alone is tested at its limit.
    EXPECT_EQ(m_Mem->GetCount(widest, "here.cpp", 3), 67108863u);
    m_Mem->Free(widest, qkMEM_KIND_ARRAY, "here.cpp", 4);
}

TEST_F(qkMemTest, FreeingTwiceIsReportedTheSecondTimeAndChangesNoTotal)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    void* block = m_Mem->Alloc(40, 1, s_MemCategory, qkMEM_KIND_RAW, "here.cpp", 1);
    m_Mem->Free(block, qkMEM_KIND_RAW, "here.cpp", 2);
    EXPECT_EQ(catcher.Count(), 0u);
    const Totals before = Totals::Of(s_MemCategory);
    // Read after the valid release, so the second one has to leave both the totals and the free
    // list as they are here.
    void* freeHead = m_Mem->GetHeap(s_MemCategory)->GetNodes().GetFreeHead();
    m_Mem->Free(block, qkMEM_KIND_RAW, "twice.cpp", 77);
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Code, qkERR_MEMORY);
    EXPECT_EQ(catcher.Last().m_Message, NotFound("twice.cpp", 77, block));
    EXPECT_EQ(Totals::Of(s_MemCategory), before);
    // A node put on the free list twice would later be handed to two requests at once.
    EXPECT_EQ(m_Mem->GetHeap(s_MemCategory)->GetNodes().GetFreeHead(), freeHead);
}

TEST_F(qkMemTest, UnknownAddressesAreReportedByFreeReallocAndGetCount)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    int onStack = 0;
    const Totals before = Totals::Of(s_MemCategory);
    // Each call passes a file and line of its own, so the messages show that a report names the
    // place that made that very call.
    m_Mem->Free(&onStack, qkMEM_KIND_OBJECT, "a.cpp", 1);
    EXPECT_EQ(m_Mem->Realloc(&onStack, 64, s_MemCategory, "b.cpp", 2), nullptr);
    EXPECT_EQ(m_Mem->GetCount(&onStack, "c.cpp", 3), 0u);
    ASSERT_EQ(catcher.Count(), 3u);
    EXPECT_EQ(catcher.All()[0].m_Message, NotFound("a.cpp", 1, &onStack));
    EXPECT_EQ(catcher.All()[1].m_Message, NotFound("b.cpp", 2, &onStack));
    EXPECT_EQ(catcher.All()[2].m_Message, NotFound("c.cpp", 3, &onStack));
    // The refused calls must not have written to the address they were given.
    EXPECT_EQ(onStack, 0);

    // A freed block cannot be resized either.
    void* block = m_Mem->Alloc(16, 1, s_MemCategory, qkMEM_KIND_RAW, "d.cpp", 4);
    m_Mem->Free(block, qkMEM_KIND_RAW, "d.cpp", 5);
    EXPECT_EQ(m_Mem->Realloc(block, 32, s_MemCategory, "e.cpp", 6), nullptr);
    ASSERT_EQ(catcher.Count(), 4u);
    EXPECT_EQ(catcher.Last().m_Message, NotFound("e.cpp", 6, block));
    Totals after = Totals::Of(s_MemCategory);
    // One valid request was made since the first reading, so its count, and the chunk it may have
    // brought, are set aside before comparing.
    after.m_CategoryCount = before.m_CategoryCount;
    after.m_Real = before.m_Real;
    EXPECT_EQ(after, before);

    // Releasing nothing is not an error.
    m_Mem->Free(nullptr, qkMEM_KIND_RAW, "f.cpp", 7);
    EXPECT_EQ(catcher.Count(), 4u);
}

TEST_F(qkMemTest, RequestsThatDoNotFitTheHeaderOrTheHeapAreRefused)
{
    qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
    // The rows cross the limits one by one: a count past the mask, a product too large, a category
    // past the last. In the fourth row the count 16777217 is within the mask, so the product is
    // what refuses it: 65536 x 16777217 is 2^40 + 65536, which 32-bit arithmetic would shorten to
    // a mere 65536.
    const struct
    {
        uint32_t m_Size, m_Count, m_Category;
        const char* m_Message;
    } cases[] = {
        {1, qkMEM_COUNT_MASK + 1, s_MemCategory,
         "r.cpp(9) : Request for allocation refused: 67108864 elements of 1 bytes"},
        {16, 0xFFFFFFFFu, s_MemCategory, "r.cpp(9) : Request for allocation refused: 4294967295 elements of 16 bytes"},
        {0xFFFFFFFFu, qkMEM_COUNT_MASK, s_MemCategory,
         "r.cpp(9) : Request for allocation refused: 67108863 elements of 4294967295 bytes"},
        {0x10000, 0x1000001, s_MemCategory,
         "r.cpp(9) : Request for allocation refused: 16777217 elements of 65536 bytes"},
        {16, 1, qkMEM_CATEGORY_COUNT, "r.cpp(9) : Request for allocation refused: category 38 does not exist"},
        {16, 1, 0xFFFFFFFFu, "r.cpp(9) : Request for allocation refused: category 4294967295 does not exist"},
    };
    const Totals before = Totals::Of(s_MemCategory);
    for (const auto& c : cases)
    {
        const size_t reports = catcher.Count();
        EXPECT_EQ(m_Mem->Alloc(c.m_Size, c.m_Count, c.m_Category, qkMEM_KIND_ARRAY, "r.cpp", 9), nullptr);
        ASSERT_EQ(catcher.Count(), reports + 1);
        EXPECT_EQ(catcher.Last().m_Code, qkERR_MEMORY);
        EXPECT_EQ(catcher.Last().m_Message, c.m_Message);
    }
    // The snapshot includes the request count, so a refused request must not be counted even as an
    // attempt.
    EXPECT_EQ(Totals::Of(s_MemCategory), before);

    // A resize whose new size does not fit is refused and leaves the block as it was.
    char* block = static_cast<char*>(m_Mem->Alloc(1, 1024, s_MemCategory, qkMEM_KIND_ARRAY, "r.cpp", 10));
    ASSERT_NE(block, nullptr);
    block[1023] = 'x';
    const Totals holding = Totals::Of(s_MemCategory);
    // The new size is per element: the block keeps its 1024 elements, and 1024 x 4294967295 bytes
    // is what gets refused.
    EXPECT_EQ(m_Mem->Realloc(block, 0xFFFFFFFFu, s_MemCategory, "r.cpp", 11), nullptr);
    EXPECT_EQ(catcher.Last().m_Message,
              "r.cpp(11) : Request for reallocation refused: 1024 elements of 4294967295 bytes");
    EXPECT_EQ(Totals::Of(s_MemCategory), holding);
    // Null from a refused resize does not end the old block. It keeps its count and contents, and
    // the caller still has to free it.
    EXPECT_EQ(m_Mem->GetCount(block, "r.cpp", 12), 1024u);
    EXPECT_EQ(block[1023], 'x');
    m_Mem->Free(block, qkMEM_KIND_ARRAY, "r.cpp", 13);
}

TEST_F(qkMemTest, ReallocShrinksInPlaceKeepsFittingNodesAndMovesLargerBlocks)
{
    char* block = static_cast<char*>(qkMALLOC(s_MemCategory, 16));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "sixteen bytes ok", 16);
    const uint64_t allocated = m_Mem->GetAllocatedBytes();

    // The block sits in a 64-byte node, so growing to 48 and shrinking to 8 bytes keep the address
    // and change only the totals.
    EXPECT_EQ(qkREALLOC(s_MemCategory, block, 48), block);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 48u);
    EXPECT_EQ(m_Mem->GetAllocatedBytes(), allocated + 32);
    EXPECT_EQ(qkREALLOC(s_MemCategory, block, 8), block);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 8u);
    // The reading was taken with 16 bytes in use, so a block of 8 leaves the total 8 below it.
    EXPECT_EQ(m_Mem->GetAllocatedBytes(), allocated - 8);

    const uint64_t peak = m_Mem->GetHeap(s_MemCategory)->GetStats().m_BytesPeak;
    // 80 bytes no longer fit the 64-byte node, so the contents go to a new address.
    char* moved = static_cast<char*>(qkREALLOC(s_MemCategory, block, 80));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    // All 16 bytes are compared although the block was last 8 bytes long, so the test relies on
    // the move carrying over more than the last size asked for.
    EXPECT_EQ(std::memcmp(moved, "sixteen bytes ok", 16), 0);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 80u);
    // A move counts as one change of size, from 8 to 80. Counting the new block before dropping
    // the old one would show 88 whenever no earlier peak was higher.
    EXPECT_EQ(m_Mem->GetHeap(s_MemCategory)->GetStats().m_BytesPeak, std::max<uint64_t>(peak, 80));
    EXPECT_EQ(m_Mem->GetCategoryBlocks(s_MemCategory), 1u);
    // The old address has to leave the table, or a stale pointer would still pass for a live
    // block.
    EXPECT_EQ(m_Mem->GetHashTable()->Find(block), nullptr);
    qkFREE(moved);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 0u);
    EXPECT_EQ(m_Mem->GetAllocatedBytes(), allocated - 16);

    // A null address makes a new raw block in the given category.
    void* fresh = qkREALLOC(s_MemCategory, nullptr, 20);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(m_Mem->GetCategoryBytes(s_MemCategory), 20u);
    EXPECT_EQ(m_Mem->GetCount(fresh, "here.cpp", 1), 1u);
    qkFREE(fresh);
}

TEST_F(qkMemTest, ASystemBlockShrunkToNodeSizeStillGoesBackToTheSystemHeap)
{
    const qkMemNodeAlloc& nodes = m_Mem->GetHeap(s_MemCategory)->GetNodes();
    // 100 bytes exceed the 64-byte node, so the block comes from the system heap and counts 112
    // real bytes, 100 rounded up to a multiple of 16.
    void* block = qkMALLOC(s_MemCategory, 100);
    const uint64_t real = nodes.GetRealBytes();
    void* head = nodes.GetFreeHead();
    // The shrink leaves the block in place although 16 bytes would fit a node. Free must therefore
    // go by where the block came from, not by its present size.
    EXPECT_EQ(qkREALLOC(s_MemCategory, block, 16), block);
    qkFREE(block);
    EXPECT_EQ(nodes.GetRealBytes(), real - 112);
    // An unchanged head shows that the system block was not pushed onto the list of nodes.
    EXPECT_EQ(nodes.GetFreeHead(), head);
}

TEST_F(qkMemTest, SetCategoryReinitialisesThePoolAndKeepsLiveBlocksValid)
{
    // The node size is rounded up to a multiple of 16, here 24 to 32, and the three starting nodes
    // come as one chunk.
    m_Mem->SetCategory(s_MemCategory, nullptr, 3, 5, 24);
    const qkMemAllocator* heap = m_Mem->GetHeap(s_MemCategory);
    EXPECT_STREQ(heap->GetName(), "MemTest");
    EXPECT_EQ(heap->GetNodes().GetNodeSize(), 32u);
    EXPECT_EQ(heap->GetNodes().GetNodesPerStep(), 5u);
    EXPECT_EQ(heap->GetNodes().GetChunkCount(), 1u);
    EXPECT_EQ(heap->GetNodes().GetNodeTotal(), 3u);
    char* live = static_cast<char*>(qkMALLOC(s_MemCategory, 30));
    std::memset(live, 'a', 30);
    const uint64_t real = heap->GetNodes().GetRealBytes();

    // The live 32-byte node now belongs to an earlier setting. The pool starts over with no chunks
    // or nodes, but the memory under the block stays held, which is why the real bytes do not
    // change.
    m_Mem->SetCategory(s_MemCategory, "Renamed", 0, 2, 64);
    EXPECT_STREQ(heap->GetName(), "Renamed");
    EXPECT_EQ(heap->GetNodes().GetChunkCount(), 0u);
    EXPECT_EQ(heap->GetNodes().GetNodeTotal(), 0u);
    EXPECT_EQ(heap->GetNodes().GetRealBytes(), real);
    EXPECT_EQ(live[29], 'a');
    // The 32-byte node of the earlier setting is released without joining the 64-byte free list.
    qkFREE(live);
    // On this list the old 32-byte node would be given to a request of up to 64 bytes and be
    // overrun.
    EXPECT_EQ(heap->GetNodes().GetFreeHead(), nullptr);
    void* fresh = qkMALLOC(s_MemCategory, 64);
    // The list was empty, so the request brings in one chunk of two nodes, the step of the new
    // setting.
    EXPECT_EQ(heap->GetNodes().GetChunkCount(), 1u);
    EXPECT_EQ(heap->GetNodes().GetNodeTotal(), 2u);
    qkFREE(fresh);

    qkMemReportCatcher catcher({qkERR_MEMORY});
    m_Mem->SetCategory(qkMEM_CATEGORY_COUNT, "Nowhere", 0, 1, 16);
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Message, "Memory category 38 does not exist");
}

TEST_F(qkMemTest, AHeapOutOfMemoryIsReportedAndCountsNothing)
{
    qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
    // A pool whose growth step cannot be had: one chunk of 2^32 nodes of 512 bytes is above what the manager
    // lets any block be.
    m_Mem->SetCategory(s_MemCategory, nullptr, 0, 0xFFFFFFFFu, 512);
    const Totals before = Totals::Of(s_MemCategory);
    // 100 bytes fit the 512-byte node, so the request goes to the pool, which has no nodes yet and
    // must grow. When that fails the request ends in null and does not turn to the system heap.
    EXPECT_EQ(m_Mem->Alloc(100, 1, s_MemCategory, qkMEM_KIND_RAW, "oom.cpp", 5), nullptr);
    ASSERT_EQ(catcher.Count(), 2u);
    EXPECT_EQ(catcher.All()[0].m_Code, qkERR_MEMORY);
    // 4294967295 x 512 = 2199023255040 needs 64 bits; 32-bit arithmetic would give 4294966784 and
    // hide how large the step is.
    EXPECT_EQ(catcher.All()[0].m_Message, "can't allocate Node size of 2199023255040");
    // The pool reports its failure first, then the manager adds the place of the request. The 112
    // in its message is 100 rounded up to a multiple of 16.
    EXPECT_EQ(catcher.All()[1].m_Code, qkERR_OUT_OF_MEMORY);
    EXPECT_EQ(catcher.All()[1].m_Message, "oom.cpp(5) : Request for allocation failed. Out of memory (need 112)");
    EXPECT_EQ(Totals::Of(s_MemCategory), before);
}

TEST_F(qkMemTest, MemoryErrorsAreUnregisteredAndReachTheDefaultHandler)
{
    // A catcher of these codes must leave them unregistered, as the core's start-up left them.
    {
        qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
        int onStack = 0;
        m_Mem->Free(&onStack, qkMEM_KIND_RAW, "a.cpp", 1);
        EXPECT_EQ(catcher.Count(), 1u);
    }
    qkErrorManager* errors = qkErrorManager::Get();
    EXPECT_FALSE(errors->IsRegistered(qkERR_MEMORY));
    EXPECT_FALSE(errors->IsRegistered(qkERR_OUT_OF_MEMORY));

    // Set up only after the catcher above is gone, so that the two errors below find no
    // registration and go to the default handler.
    qkDefaultHandlerCatch caught;
    int onStack = 0;
    m_Mem->Free(&onStack, qkMEM_KIND_RAW, "b.cpp", 2);
    EXPECT_EQ(m_Mem->Alloc(1, qkMEM_COUNT_MASK + 1, s_MemCategory, qkMEM_KIND_ARRAY, "c.cpp", 3), nullptr);
    caught.Stop();

    ASSERT_EQ(caught.Names().size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(caught.Names()[i], "Unregistered error");
        EXPECT_EQ(caught.Files()[i], "qkMem.cpp") << "the reporting source file is the manager's own";
    }
    // The caller's file and line travel inside the message, while the file of the report is the
    // manager's.
    EXPECT_EQ(caught.Messages()[0], NotFound("b.cpp", 2, &onStack));
}

TEST_F(qkMemTest, AnAddressInsideABlockOrAFreeNodeIsReportedAndChangesNoTotal)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    char* live = static_cast<char*>(m_Mem->Alloc(48, 1, s_MemCategory, qkMEM_KIND_RAW, "in.cpp", 1));
    char* freed = static_cast<char*>(m_Mem->Alloc(48, 1, s_MemCategory, qkMEM_KIND_RAW, "in.cpp", 2));
    ASSERT_NE(live, nullptr);
    ASSERT_NE(freed, nullptr);
    m_Mem->Free(freed, qkMEM_KIND_RAW, "in.cpp", 3);
    std::memset(live, 7, 48);
    const Totals before = Totals::Of(s_MemCategory);
    // Offsets 16 and 1 lie inside the live block, 63 is the last byte of its 64-byte node and -16
    // the room before it. The freed address is a true node start, so its position alone cannot
    // decide; the node must also be known to be in use.
    const void* addresses[] = {live + 16, live + 1, live + 63, live - 16, freed, freed + 16};
    for (const void* address : addresses)
    {
        const size_t reports = catcher.Count();
        m_Mem->Free(const_cast<void*>(address), qkMEM_KIND_RAW, "x.cpp", 4);
        EXPECT_EQ(m_Mem->GetCount(const_cast<void*>(address), "y.cpp", 5), 0u);
        EXPECT_EQ(m_Mem->Realloc(const_cast<void*>(address), 8, s_MemCategory, "z.cpp", 6), nullptr);
        // Free, GetCount and Realloc must each report once, so three reports are added per
        // address.
        ASSERT_EQ(catcher.Count(), reports + 3);
        EXPECT_EQ(catcher.Last().m_Message, NotFound("z.cpp", 6, address));
    }
    EXPECT_EQ(Totals::Of(s_MemCategory), before);
    EXPECT_EQ(m_Mem->GetCount(live, "ok.cpp", 7), 1u);
    for (uint32_t i = 0; i < 48; ++i)
        EXPECT_EQ(live[i], 7) << i;
    m_Mem->Free(live, qkMEM_KIND_RAW, "in.cpp", 8);
    // Six addresses by three calls make 18; the valid GetCount and Free have added nothing.
    EXPECT_EQ(catcher.Count(), 18u);
}

TEST_F(qkMemTest, EveryBlockCountsOneNodeOfTheHeaderPoolWhichGrowsByItsStep)
{
    const qkMemNodeAlloc& pool = *m_Mem->GetHeaderPool();
    const qkMemStats& headers = *m_Mem->GetHeaderStats();
    const uint32_t total = pool.GetNodeTotal();
    const uint32_t chunks = pool.GetChunkCount();
    const uint64_t real = pool.GetRealBytes();
    // Guards the unsigned subtraction below, which would wrap round if more headers were live than
    // nodes exist.
    ASSERT_GE(total, headers.m_LiveBlocks);
    // Enough blocks, in nodes and from the system heap by turns, to take every free header node and one more.
    const uint32_t count = total - headers.m_LiveBlocks + 1;
    std::vector<void*> blocks;
    for (uint32_t i = 0; i < count; ++i)
    {
        blocks.push_back(m_Mem->Alloc(i % 2 == 0 ? 16 : 100, 1, s_MemCategory, qkMEM_KIND_RAW, "pool.cpp", 1));
        ASSERT_NE(blocks.back(), nullptr);
        // The total must stand still until the last request and then rise by one step; an earlier
        // rise would mean that released header nodes were not being used again.
        EXPECT_EQ(pool.GetNodeTotal(), i + 1 < count ? total : total + 1024) << i;
    }
    EXPECT_EQ(pool.GetChunkCount(), chunks + 1);
    EXPECT_EQ(pool.GetRealBytes(), real + 1024 * qkMEM_BLOCK_NODE_SIZE);
    EXPECT_EQ(headers.m_NodeTotal, total + 1024);
    EXPECT_EQ(headers.m_ChunkCount, chunks + 1);
    // A block moving from its node to the system heap keeps its one header node.
    blocks[0] = m_Mem->Realloc(blocks[0], 200, s_MemCategory, "pool.cpp", 2);
    ASSERT_NE(blocks[0], nullptr);
    EXPECT_EQ(pool.GetNodeTotal(), total + 1024);
    for (void* block : blocks)
        m_Mem->Free(block, qkMEM_KIND_RAW, "pool.cpp", 3);
    // Releases give the nodes back to the pool but do not shrink it, so the grown total stays.
    EXPECT_EQ(pool.GetNodeTotal(), total + 1024);
    EXPECT_EQ(pool.GetRealPeak(), real + 1024 * qkMEM_BLOCK_NODE_SIZE);
}

TEST_F(qkMemTest, EveryNodeSizeKeepsItsBlocksKnownThroughResizesAndRelease)
{
    qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
    // Node sizes with header room, the largest one, one above it (headers in the pool) and no pool at all.
    const uint32_t nodeSizes[] = {16, 48, 65536, 65552, 0};
    for (const uint32_t nodeSize : nodeSizes)
    {
        m_Mem->SetCategory(s_OtherCategory, "Sizes", 2, 3, nodeSize);
        const Totals before = Totals::Of(s_OtherCategory);
        // Without a pool there is no node size to fill, so 16 bytes are used.
        const uint32_t fits = nodeSize == 0 ? 16 : nodeSize;
        std::vector<char*> blocks;
        // With two starting nodes and three per step, seven blocks take a pool from 2 to 5 to 8
        // nodes, so blocks out of several chunks are covered.
        for (uint32_t i = 0; i < 7; ++i)
        {
            blocks.push_back(static_cast<char*>(m_Mem->Alloc(fits, 1, s_OtherCategory, qkMEM_KIND_RAW, "s.cpp", 1)));
            ASSERT_NE(blocks.back(), nullptr) << nodeSize;
            std::memset(blocks.back(), int(i + 1), fits);
        }
        // Every other block grows out of its node and keeps its contents.
        for (uint32_t i = 0; i < 7; i += 2)
        {
            // 32 bytes beyond the node size cannot stay in the node. The first and the last old
            // byte are then checked to show that the copy reached the end.
            char* grown = static_cast<char*>(m_Mem->Realloc(blocks[i], fits + 32, s_OtherCategory, "s.cpp", 2));
            ASSERT_NE(grown, nullptr) << nodeSize;
            EXPECT_EQ(grown[0], char(i + 1)) << nodeSize;
            EXPECT_EQ(grown[fits - 1], char(i + 1)) << nodeSize;
            blocks[i] = grown;
        }
        EXPECT_EQ(m_Mem->GetCategoryBlocks(s_OtherCategory), before.m_CategoryBlocks + 7) << nodeSize;
        // Blocks 0, 2, 4 and 6 grew by 32 bytes each, hence 4 x 32 on top of the seven first
        // sizes.
        EXPECT_EQ(m_Mem->GetCategoryBytes(s_OtherCategory), before.m_CategoryBytes + 7 * fits + 4 * 32) << nodeSize;
        for (char* block : blocks)
        {
            EXPECT_EQ(m_Mem->GetCount(block, "s.cpp", 3), 1u) << nodeSize;
            m_Mem->Free(block, qkMEM_KIND_RAW, "s.cpp", 4);
        }
        Totals after = Totals::Of(s_OtherCategory);
        after.m_CategoryCount = before.m_CategoryCount;
        after.m_Real = before.m_Real;
        EXPECT_EQ(after, before) << nodeSize;
    }
    EXPECT_EQ(catcher.Count(), 0u) << (catcher.Count() ? catcher.Last().m_Message : "");
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(qkMemTest, OnlyTheRequestedBytesOfANodeBlockAreAccessibleToTheAddressSanitizer)
{
    char* block = static_cast<char*>(m_Mem->Alloc(40, 1, s_MemCategory, qkMEM_KIND_RAW, "asan.cpp", 1));
    ASSERT_NE(block, nullptr);
    // The call returns the first poisoned address, or null when there is none, so false means that
    // all 40 bytes are open.
    EXPECT_FALSE(__asan_region_is_poisoned(block, 40));
    // The rest of the node past the request rounded to 16 bytes, and the header before the block, are not the
    // caller's.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 48));
    // Offset 63 is the last byte of the 64-byte node. Offsets 40 to 47 are not tested, since the
    // request is rounded up to 48.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 63));
    EXPECT_TRUE(__asan_address_is_poisoned(block - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(block - 16));
    m_Mem->Free(block, qkMEM_KIND_RAW, "asan.cpp", 2);
    // The query reads the sanitizer's shadow memory, not the block, so it can be made after the
    // release.
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 39));
}
#endif
