// Tests of qkMemLock and qkMemAutoLock: re-entry, exclusion between threads, also when a second thread
// starts while the only thread holds the lock, and leaving on unwinding.
#include "qkMemLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

// First in the file: in a process that has never started a thread, the lock is taken without an atomic
// instruction; a thread started while it is held must still wait until the holder has left it as often as it
// entered it.
TEST(qkMemLock, AThreadStartedWhileTheOnlyThreadHoldsTheLockWaitsForIt)
{
    qkMemLock lock;
    lock.Enter();
    lock.Enter();
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::thread other([&] {
        lock.Enter();
        // The holder marks its release before leaving, so entering earlier would see it unmarked.
        EXPECT_TRUE(released.load());
        entered = true;
        lock.Leave();
    });
    lock.Leave();
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_FALSE(entered.load());
    released = true;
    lock.Leave();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(lock.GetDepth(), 0u);
}

TEST(qkMemLock, TheHolderEntersAgainAndLeavesAsOftenAsItEntered)
{
    qkMemLock lock;
    EXPECT_FALSE(lock.IsHeld());
    {
        qkMemAutoLock outer(lock);
        EXPECT_TRUE(lock.IsHeld());
        {
            // An error handler that allocates, or an array deletion that frees, enters it a second time.
            qkMemAutoLock inner(lock);
            qkMemAutoLock innermost(lock);
            EXPECT_EQ(lock.GetDepth(), 3u);
        }
        EXPECT_EQ(lock.GetDepth(), 1u);
        bool otherHeld = true;
        std::thread([&] { otherHeld = lock.IsHeld(); }).join();
        EXPECT_FALSE(otherHeld) << "only the holder holds it";
    }
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_EQ(lock.GetDepth(), 0u);
}

TEST(qkMemLock, TwoThreadsCountingUnderTheLockLoseNoIncrement)
{
    qkMemLock lock;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            qkMemAutoLock hold(lock);
            qkMemAutoLock again(lock);
            long value = counter;
            counter = value + 1;
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}

TEST(qkMemLock, TheAutoLockLeavesWhenTheScopeUnwinds)
{
    qkMemLock lock;
    try
    {
        qkMemAutoLock hold(lock);
        throw std::runtime_error("unwinding");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_FALSE(lock.IsHeld());
    bool done = false;
    std::thread([&] {
        qkMemAutoLock hold(lock);
        done = true;
    }).join();
    EXPECT_TRUE(done);
}
