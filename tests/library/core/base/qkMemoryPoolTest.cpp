// Tests of qkMemoryPool: chunks from the memory manager, node allocation and its failure report.
#include "qkMemoryPool.h"
#include "qkMem.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <set>

// Checks the pool from outside, comparing its own figures with the byte and block counts the
// memory manager keeps for the default category. The first test fills a private pool past one
// chunk, recycles a node and expects the counts back at their start once the pool is destroyed.
// The second asks for an impossible chunk and reads the caught report. The last resizes the
// counter pool owned by the manager, which outlives the test and so must get its node size back.
TEST(qkMemoryPool, TakesItsChunksFromTheDefaultCategoryAndHandsOutWholeNodes)
{
    qkMem* mem = qkMem::Get();
    const uint64_t defaultBefore = mem->GetCategoryBytes(qkMEM_CAT_DEFAULT);
    const uint32_t blocksBefore = mem->GetCategoryBlocks(qkMEM_CAT_DEFAULT);
    {
        qkMemoryPool pool;
        // A node of 28 bytes is rounded up to 32, a multiple of 16, so a chunk of 4 nodes takes
        // 128 bytes.
        pool.Init(28, 4);
        EXPECT_EQ(pool.GetNodeSize(), 32u);
        std::set<void*> given;
        // Six nodes at 4 per chunk force a second chunk, giving 8 nodes and 256 bytes.
        for (int i = 0; i < 6; ++i)
        {
            void* node = pool.Alloc();
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(node) % 16, 0u);
            given.insert(node);
        }
        EXPECT_EQ(given.size(), 6u);
        EXPECT_EQ(pool.GetChunkCount(), 2u);
        EXPECT_EQ(pool.GetNodeTotal(), 8u);
        EXPECT_EQ(pool.GetRealBytes(), 256u);
        // Two chunks of 128 bytes and the chunk list of two pointers.
        EXPECT_EQ(mem->GetCategoryBytes(qkMEM_CAT_DEFAULT), defaultBefore + 256 + 2 * sizeof(void*));
        EXPECT_EQ(mem->GetCategoryBlocks(qkMEM_CAT_DEFAULT), blocksBefore + 3);

        // The set orders by address, so this is the lowest node, not the latest one. A freed node
        // is the next one handed out.
        void* last = *given.begin();
        pool.Free(last);
        EXPECT_EQ(pool.Alloc(), last);
        for (void* node : given)
            pool.Free(node);
    }
    EXPECT_EQ(mem->GetCategoryBytes(qkMEM_CAT_DEFAULT), defaultBefore);
    EXPECT_EQ(mem->GetCategoryBlocks(qkMEM_CAT_DEFAULT), blocksBefore);
}

TEST(qkMemoryPool, AChunkTheManagerCannotGiveIsReportedAsAFailure)
{
    qkMemReportCatcher catcher({qkERR_FAILED, qkERR_MEMORY});
    qkMemoryPool pool;
    // 2^28 nodes of 32 bytes make 2^33 = 8589934592 bytes, a size that does not fit in 32 bits.
    pool.Init(1u << 28, 32); // 8 GiB per chunk
    EXPECT_EQ(pool.Alloc(), nullptr);
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Code, qkERR_FAILED);
    EXPECT_EQ(catcher.Last().m_Message, "can't allocate PoolNode size of 8589934592");
    EXPECT_EQ(pool.GetChunkCount(), 0u);
}

TEST(qkMemoryPool, TheCounterBlockPoolHasThirtyTwoByteNodesAndCanBeResized)
{
    qkMemoryPool* counters = qkMem::Get()->GetCounterPool();
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->GetNodeSize(), 32u);
    EXPECT_EQ(counters->GetNodesPerStep(), 1024u);
    const uint32_t slots = counters->GetChunkSlots();
    counters->Init(40, 1024);
    EXPECT_EQ(counters->GetNodeSize(), 48u);
    void* node = counters->Alloc();
    EXPECT_NE(node, nullptr);
    counters->Free(node);
    // Puts back the 32-byte nodes, since other users share this pool.
    counters->Init(28, 1024);
    EXPECT_EQ(counters->GetNodeSize(), 32u);
    EXPECT_GE(counters->GetChunkSlots(), slots + 1);
}
