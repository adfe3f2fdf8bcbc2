// Tests of qkMem under many resizes: a string grown by concatenation and blocks resized at random stay known
// to the manager, keep their contents and leave every total as it was once freed.
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qkMemHashTable.h"
#include "qkMemStats.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t s_ResizeCategory = 27;

// A snapshot of the totals that must return to their old values once the blocks are freed. Peaks
// and the number of requests ever made are left out, since they do not go back.
struct Figures
{
    uint64_t m_Allocated;
    uint64_t m_Bytes;
    uint32_t m_Blocks;
    int32_t m_HashEntries;
    uint32_t m_HeaderBlocks;

    // The values stand in the order of the members, which the aggregate initialisation relies on.
    static Figures Now(uint32_t category)
    {
        qkMem* mem = qkMem::Get();
        const qkMemStats& stats = mem->GetHeap(category)->GetStats();
        return {mem->GetAllocatedBytes(), stats.m_BytesInUse, stats.m_LiveBlocks, mem->GetHashTable()->GetEntryCount(),
                mem->GetHeaderStats()->m_LiveBlocks};
    }
    bool operator==(const Figures&) const = default;
};

} // namespace

TEST(qkMemResize, AStringGrownByConcatenationIsNeverAnUnknownAddress)
{
    qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
    const Figures before = Figures::Now(qkMEM_CAT_STRINGS);
    {
        // The scope ends the string's life before the figures are taken again; while it holds
        // memory they could not match.
        qkString s;
        for (uint32_t i = 0; i < 3000; ++i)
            s = s + "ab";
        ASSERT_EQ(s.GetLength(), 6000u);
        // 3000 steps of two characters give 6000, so offset 5996 starts the last two pieces.
        EXPECT_EQ(std::memcmp(s.GetBuffer() + 5996, "abab", 4), 0);
    }
    EXPECT_EQ(catcher.Count(), 0u) << (catcher.Count() ? catcher.Last().m_Message : "");
    EXPECT_EQ(Figures::Now(qkMEM_CAT_STRINGS), before);
}

TEST(qkMemResize, BlocksResizedAtRandomKeepTheirContentsAndTheTotals)
{
    qkMem* mem = qkMem::Get();
    // Small nodes, so that resizes cross from nodes to the system heap and back within the sizes drawn.
    mem->SetCategory(s_ResizeCategory, "ResizeTest", 0, 8, 48);
    qkMemReportCatcher catcher({qkERR_MEMORY, qkERR_OUT_OF_MEMORY});
    const Figures before = Figures::Now(s_ResizeCategory);
    // A null m_Data marks an empty slot; m_Fill is the value that each byte of a live block must
    // hold.
    struct Block
    {
        uint8_t* m_Data = nullptr;
        uint32_t m_Size = 0;
        uint8_t m_Fill = 0;
    };
    std::vector<Block> blocks(200);
    // The fixed seed makes each run draw the same sequence, so a failing step can be repeated.
    uint32_t state = 12345;
    // A linear congruential generator on wrapping unsigned arithmetic. It returns 15 bits, 0 to
    // 32767, from the upper half of the state, because the low bits repeat quickly.
    auto next = [&state] {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFFu;
    };
    uint64_t expectedBytes = 0;
    for (uint32_t step = 0; step < 20000; ++step)
    {
        Block& block = blocks[next() % blocks.size()];
        // About one size in five is drawn from 1 to 600 and the rest from 1 to 64, on both sides
        // of the 48-byte node.
        const uint32_t size = next() % 5 == 0 ? 1 + next() % 600 : 1 + next() % 64;
        if (block.m_Data == nullptr)
        {
            block.m_Data =
                static_cast<uint8_t*>(mem->Alloc(size, 1, s_ResizeCategory, qkMEM_KIND_RAW, "resize.cpp", 1));
            ASSERT_NE(block.m_Data, nullptr);
            block.m_Size = size;
            // Setting the lowest bit keeps the fill from being zero: step 256 gives 257, cut to 1.
            block.m_Fill = uint8_t(step | 1);
            std::memset(block.m_Data, block.m_Fill, size);
            expectedBytes += size;
            continue;
        }
        // Checked before the block is touched, so damage done while another block was resized is
        // found too.
        for (uint32_t i = 0; i < block.m_Size; ++i)
            ASSERT_EQ(block.m_Data[i], block.m_Fill) << "step " << step << ", byte " << i;
        if (next() % 4 == 0)
        {
            mem->Free(block.m_Data, qkMEM_KIND_RAW, "resize.cpp", 2);
            expectedBytes -= block.m_Size;
            block = Block();
            continue;
        }
        uint8_t* resized = static_cast<uint8_t*>(mem->Realloc(block.m_Data, size, s_ResizeCategory, "resize.cpp", 3));
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(mem->GetCount(resized, "resize.cpp", 4), 1u);
        // Subtracting first cannot wrap below zero, because the old size is part of the sum.
        expectedBytes = expectedBytes - block.m_Size + size;
        block.m_Data = resized;
        // What was kept keeps its fill; what was added gets it.
        if (size > block.m_Size)
            std::memset(block.m_Data + block.m_Size, block.m_Fill, size - block.m_Size);
        block.m_Size = size;
        // Steps that allocate or free skip this line; an error in their totals shows at the next
        // resize.
        ASSERT_EQ(mem->GetCategoryBytes(s_ResizeCategory), before.m_Bytes + expectedBytes) << "step " << step;
    }
    // Blocks still held go back first, or the final figures could not equal those from the start.
    for (Block& block : blocks)
        if (block.m_Data != nullptr)
            mem->Free(block.m_Data, qkMEM_KIND_RAW, "resize.cpp", 5);
    EXPECT_EQ(catcher.Count(), 0u) << (catcher.Count() ? catcher.Last().m_Message : "");
    EXPECT_EQ(Figures::Now(s_ResizeCategory), before);
}

TEST(qkMemResize, TheCountOfANullOrFreedAddressIsReportedAsUnknown)
{
    qkMem* mem = qkMem::Get();
    qkMemReportCatcher catcher({qkERR_MEMORY});
    // A block taken and freed leaves its slot of the table empty but not cleared.
    void* block = mem->Alloc(8, 3, qkMEM_CAT_DEFAULT, qkMEM_KIND_ARRAY, "count.cpp", 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mem->GetCount(block, "count.cpp", 2), 3u);
    mem->Free(block, qkMEM_KIND_ARRAY, "count.cpp", 3);
    EXPECT_EQ(mem->GetCount(block, "count.cpp", 4), 0u);
    // For GetCount null is an unknown address like others and is reported, whereas Free passes
    // over null silently.
    EXPECT_EQ(mem->GetCount(nullptr, "count.cpp", 5), 0u);
    ASSERT_EQ(catcher.Count(), 2u);
    EXPECT_EQ(catcher.All()[1].m_Message, "count.cpp(5) : Address 0 not found in hash table");
}
