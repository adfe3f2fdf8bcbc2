// Tests of the container allocator: categories, the one-element minimum and the 32-bit byte limit.
#include "qkSTLAllocator.h"
#include "qkMem.h"

#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <list>
#include <new>
#include <vector>

namespace {

struct Twelve
{
    char m_Bytes[12];
};

} // namespace

TEST(qkSTLAllocator, ZeroElementsTakeOneElementFromTheSTLCategory)
{
    qkMem* mem = qkMem::Get();
    const uint64_t bytesBefore = mem->GetCategoryBytes(20);
    const uint32_t blocksBefore = mem->GetCategoryBlocks(20);
    qkSTLAllocator<Twelve> allocator;
    Twelve* block = allocator.allocate(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mem->GetCategoryBytes(20), bytesBefore + sizeof(Twelve));
    EXPECT_EQ(mem->GetCategoryBlocks(20), blocksBefore + 1);
    allocator.deallocate(block, 0);
    EXPECT_EQ(mem->GetCategoryBytes(20), bytesBefore);
    EXPECT_EQ(mem->GetCategoryBlocks(20), blocksBefore);
}

TEST(qkSTLAllocator, ContainersCountTheirMemoryInTheChosenCategoryAfterRebinding)
{
    qkMem* mem = qkMem::Get();
    const uint32_t treeBlocks = mem->GetCategoryBlocks(18);
    const uint64_t iniBytes = mem->GetCategoryBytes(19);
    const uint64_t stlBytes = mem->GetCategoryBytes(20);
    {
        // A list rebinds its allocator to its node type; the category must follow the rebinding.
        std::list<int, qkSTLAllocator<int, 18>> nodes{1, 2, 3};
        EXPECT_EQ(mem->GetCategoryBlocks(18), treeBlocks + 3);
        std::vector<int, qkSTLAllocator<int, 19>> ini(5, 7);
        EXPECT_EQ(mem->GetCategoryBytes(19), iniBytes + 5 * sizeof(int));
        EXPECT_EQ(mem->GetCategoryBytes(20), stlBytes);
    }
    EXPECT_EQ(mem->GetCategoryBlocks(18), treeBlocks);
    EXPECT_EQ(mem->GetCategoryBytes(19), iniBytes);
}

TEST(qkSTLAllocator, RequestsBeyondThe32BitByteCountThrowTheStandardException)
{
    qkSTLAllocator<uint32_t> words;
    EXPECT_EQ(words.max_size(), 0x3FFFFFFFu);
    EXPECT_THROW((void)words.allocate(size_t(0x40000000)), std::bad_array_new_length);
    qkSTLAllocator<Twelve> twelves;
    EXPECT_EQ(twelves.max_size(), 357913941u);
    EXPECT_THROW((void)twelves.allocate(size_t(357913942)), std::bad_alloc);
}

TEST(qkSTLAllocator, AllocatorsOfOneCategoryAreInterchangeable)
{
    qkSTLAllocator<int> ints;
    qkSTLAllocator<double> doubles(ints);
    EXPECT_TRUE(ints == doubles);
    EXPECT_FALSE((qkSTLAllocator<int, 18>() == qkSTLAllocator<int, 19>()));
    // A block taken through one allocator may be released through a rebound copy of it.
    qkSTLAllocator<char> bytes(doubles);
    double* block = doubles.allocate(2);
    bytes.deallocate(reinterpret_cast<char*>(block), 16);
}

namespace {

int s_HandlerCalls = 0;

// Stands for a handler that frees memory elsewhere; after three calls it gives up by removing itself.
void CountingNewHandler()
{
    if (++s_HandlerCalls == 3)
        std::set_new_handler(nullptr);
}

} // namespace

TEST(qkSTLAllocator, ARefusedRequestCallsTheNewHandlerUntilItIsRemovedAndThenThrows)
{
    qkMemReportCatcher catcher({qkERR_MEMORY});
    // The memory manager refuses every request of a category that does not exist.
    qkSTLAllocator<int, qkMEM_CATEGORY_COUNT> refused;
    EXPECT_THROW((void)refused.allocate(4), std::bad_alloc);
    EXPECT_EQ(catcher.Count(), 1u);

    s_HandlerCalls = 0;
    std::new_handler previous = std::set_new_handler(CountingNewHandler);
    EXPECT_THROW((void)refused.allocate(4), std::bad_alloc);
    std::set_new_handler(previous);
    EXPECT_EQ(s_HandlerCalls, 3);
    // One refusal before each call of the handler and one after it was removed.
    EXPECT_EQ(catcher.Count(), 5u);
}
