// Tests of pfGetLocalTime: the fields match the C library's local time of the same second.
#include "pfLocalTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(pfLocalTime, FieldsMatchTheLocalTimeOfTheSameSecond)
{
    // Retried when the second changes between the readings, so the comparison is never racy.
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        time_t before = time(nullptr);
        pfLocalTime now = pfGetLocalTime();
        time_t after = time(nullptr);
        if (before != after)
            continue;
        tm expected;
        ASSERT_NE(localtime_r(&before, &expected), nullptr);
        EXPECT_EQ(now.m_Year, expected.tm_year + 1900);
        EXPECT_EQ(now.m_Month, expected.tm_mon + 1);
        EXPECT_EQ(now.m_Day, expected.tm_mday);
        EXPECT_EQ(now.m_DayOfWeek, expected.tm_wday);
        EXPECT_EQ(now.m_Hour, expected.tm_hour);
        EXPECT_EQ(now.m_Minute, expected.tm_min);
        EXPECT_EQ(now.m_Second, expected.tm_sec);
        EXPECT_GE(now.m_Millisecond, 0);
        EXPECT_LE(now.m_Millisecond, 999);
        return;
    }
    FAIL() << "the clock never stayed within one second";
}
