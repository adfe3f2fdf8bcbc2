// Tests of the monotonic performance counter, its frequency and the 32-bit millisecond timer.
#include "pfPerformanceCounter.h"

#include <gtest/gtest.h>

TEST(pfPerformanceCounter, CountsNanosecondsAndNeverGoesBack)
{
    uint64_t frequency = 0;
    ASSERT_TRUE(pfQueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, 1000000000ull);

    uint64_t previous = 0;
    ASSERT_TRUE(pfQueryPerformanceCounter(&previous));
    EXPECT_GT(previous, 0u);
    for (int i = 0; i < 1000; ++i)
    {
        uint64_t now = 0;
        ASSERT_TRUE(pfQueryPerformanceCounter(&now));
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(pfPerformanceCounter, NullDestinationsAreRefused)
{
    EXPECT_FALSE(pfQueryPerformanceCounter(nullptr));
    EXPECT_FALSE(pfQueryPerformanceFrequency(nullptr));
}

TEST(pfPerformanceCounter, MillisecondTimerIsTheCounterInMilliseconds)
{
    const uint32_t before = pfMonotonicMs();
    uint64_t count = 0;
    ASSERT_TRUE(pfQueryPerformanceCounter(&count));
    const uint32_t after = pfMonotonicMs();
    const uint32_t fromCounter = static_cast<uint32_t>(count / 1000000ull);
    // Differences taken in 32 bits, as callers of the timer do, so a wrap between the readings is harmless.
    EXPECT_LE(static_cast<uint32_t>(fromCounter - before), static_cast<uint32_t>(after - before));
}
