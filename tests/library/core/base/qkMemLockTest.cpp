// Tests of qkMemLock: re-entry, exclusion of other threads, and the manager's totals under two threads at once.
#include "qkMemLock.h"
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qkMemStats.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Whether another thread could take the lock now.
bool OtherThreadCanEnter(qkMemLock& lock)
{
    bool entered = false;
    std::thread other([&] {
        entered = lock.TryEnter();
        if (entered)
            lock.Leave();
    });
    other.join();
    return entered;
}

} // namespace

TEST(qkMemLock, IsReEntrantAndKeepsOtherThreadsOutUntilLeftAsOftenAsEntered)
{
    qkMemLock lock;
    EXPECT_FALSE(lock.IsHeldByThisThread());
    lock.Enter();
    lock.Enter();
    EXPECT_TRUE(lock.IsHeldByThisThread());
    EXPECT_TRUE(lock.TryEnter()) << "the holder may enter again";
    lock.Leave();
    lock.Leave();
    EXPECT_FALSE(OtherThreadCanEnter(lock));
    lock.Leave();
    EXPECT_FALSE(lock.IsHeldByThisThread());
    EXPECT_TRUE(OtherThreadCanEnter(lock));
}

TEST(qkMemLock, AWaitingThreadEntersOnceTheHolderLeaves)
{
    qkMemLock lock;
    std::atomic<int> stage{0};
    lock.Enter();
    std::thread waiter([&] {
        stage = 1;
        lock.Enter();
        stage = 2;
        lock.Leave();
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    EXPECT_EQ(stage.load(), 1) << "the waiter cannot pass while the lock is held";
    lock.Leave();
    waiter.join();
    EXPECT_EQ(stage.load(), 2);
}

TEST(qkMemLock, TwoThreadsAllocatingAtOnceKeepEveryTotalOfTheManager)
{
    constexpr uint32_t category = 26;
    qkMem* mem = qkMem::Get();
    mem->SetCategory(category, nullptr, 0, 64, 64);
    const qkMemStats& stats = mem->GetHeap(category)->GetStats();
    const uint64_t allocated = mem->GetAllocatedBytes();
    const uint64_t requests = stats.m_AllocCount;
    constexpr int rounds = 4000;
    auto work = [mem](uint32_t seed) {
        std::vector<void*> live(32, nullptr);
        for (int i = 0; i < rounds; ++i)
        {
            seed = seed * 214013u + 2531011u;
            void*& slot = live[(seed >> 16) % live.size()];
            mem->Free(slot, qkMEM_KIND_RAW, "lock.cpp", 1);
            // Sizes on both sides of the node size: nodes and system blocks.
            slot = mem->Alloc(8 + (seed >> 8) % 120, 1, category, qkMEM_KIND_RAW, "lock.cpp", 2);
        }
        for (void* block : live)
            mem->Free(block, qkMEM_KIND_RAW, "lock.cpp", 3);
    };
    std::thread first(work, 1u), second(work, 2u);
    first.join();
    second.join();
    EXPECT_EQ(mem->GetAllocatedBytes(), allocated);
    EXPECT_EQ(mem->GetCategoryBytes(category), 0u);
    EXPECT_EQ(mem->GetCategoryBlocks(category), 0u);
    EXPECT_EQ(stats.m_AllocCount, requests + 2 * rounds);
}
