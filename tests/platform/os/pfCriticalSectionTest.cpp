// Tests of pfCriticalSection: re-entry by the holding thread and exclusion of other threads.
#include "pfCriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

TEST(pfCriticalSection, HoldingThreadEntersAgainAndOthersWaitUntilTheLastLeave)
{
    pfCriticalSection section;
    section.Enter();
    section.Enter();
    EXPECT_TRUE(section.TryEnter());

    auto tryFromOtherThread = [&section] {
        bool entered = false;
        std::thread other([&] {
            entered = section.TryEnter();
            if (entered)
                section.Leave();
        });
        other.join();
        return entered;
    };

    // Three entries need three leaves before another thread gets in.
    section.Leave();
    section.Leave();
    EXPECT_FALSE(tryFromOtherThread());
    section.Leave();
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(pfCriticalSection, TwoThreadsCountingUnderTheLockLoseNoIncrement)
{
    pfCriticalSection section;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            section.Enter();
            section.Enter(); // nested, as a handler that reports under the lock does
            long value = counter;
            counter = value + 1;
            section.Leave();
            section.Leave();
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}
