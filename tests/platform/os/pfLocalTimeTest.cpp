// Tests of pfGetLocalTime: the fields match the C library's local time of the same second.
#include "pfLocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The clock that pfGetLocalTime reads. time() reads a coarser clock that may lag this one by a few
// milliseconds, so only readings of this clock bracket the function's own reading exactly.
timespec ReadRealTime()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace

TEST(pfLocalTime, FieldsMatchTheLocalTimeOfTheSameSecond)
{
    // Retried when the second changes between the readings (or the clock is set back), so the comparison
    // is never racy; on a loaded machine a reading may be held up long enough to cross a second several
    // times running, so it is retried often.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const timespec before = ReadRealTime();
        const pfLocalTime now = pfGetLocalTime();
        const timespec after = ReadRealTime();
        if (before.tv_sec != after.tv_sec || after.tv_nsec < before.tv_nsec)
            continue;
        tm expected;
        ASSERT_NE(localtime_r(&before.tv_sec, &expected), nullptr);
        EXPECT_EQ(now.m_Year, expected.tm_year + 1900);
        EXPECT_EQ(now.m_Month, expected.tm_mon + 1);
        EXPECT_EQ(now.m_Day, expected.tm_mday);
        EXPECT_EQ(now.m_DayOfWeek, expected.tm_wday);
        EXPECT_EQ(now.m_Hour, expected.tm_hour);
        EXPECT_EQ(now.m_Minute, expected.tm_min);
        EXPECT_EQ(now.m_Second, expected.tm_sec);
        // The milliseconds lie between those of the readings taken around the call.
        EXPECT_GE(now.m_Millisecond, static_cast<int>(before.tv_nsec / 1000000L));
        EXPECT_LE(now.m_Millisecond, static_cast<int>(after.tv_nsec / 1000000L));
        return;
    }
    FAIL() << "the clock never stayed within one second";
}
