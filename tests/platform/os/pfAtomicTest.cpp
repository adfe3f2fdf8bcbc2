// Tests of pfAtomicExchange and pfSleep: the exchange's result and a spin lock built on it.
#include "pfAtomic.h"

#include <gtest/gtest.h>

#include <thread>

TEST(pfAtomic, ExchangeStoresTheValueAndReturnsThePreviousOne)
{
    volatile long target = 5;
    EXPECT_EQ(pfAtomicExchange(&target, 9), 5);
    EXPECT_EQ(target, 9);
    EXPECT_EQ(pfAtomicExchange(&target, -1), 9);
    EXPECT_EQ(target, -1);
}

TEST(pfAtomic, SpinLockOnTheExchangeGuardsACounterAcrossThreads)
{
    volatile long lock = 0;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            while (pfAtomicExchange(&lock, 1) != 0)
                pfSleep(0);
            long value = counter;
            counter = value + 1;
            pfAtomicExchange(&lock, 0);
        }
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    EXPECT_EQ(counter, 40000);
}

TEST(pfAtomic, SleepReturns)
{
    pfSleep(0);
    pfSleep(1);
    SUCCEED();
}
