// Tests of the date-time record: day numbers, comparisons and the system clock.
#include "qkDateTime.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(qkDateTime, DayNumbersCountFromTheLastDayOf1999)
{
    struct Case
    {
        uint32_t m_Year, m_Month, m_Day, m_Number;
    } cases[] = {
        {1999, 12, 31, 0}, {2000, 1, 1, 1},    {2000, 3, 1, 61},
        {2001, 1, 1, 367}, {2006, 1, 1, 2193}, {2006, 12, 31, 2557},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qkDateTime::DayNumber(c.m_Year, c.m_Month, c.m_Day), c.m_Number)
            << c.m_Year << "-" << c.m_Month << "-" << c.m_Day;

    qkDateTime time;
    time.Set(2006, 5, 17, 13, 45, 30);
    EXPECT_EQ(time.m_Year, 2006u);
    EXPECT_EQ(time.m_Month, 5u);
    EXPECT_EQ(time.m_Day, 17u);
    EXPECT_EQ(time.m_DayNumber, qkDateTime::DayNumber(2006, 5, 17));
    EXPECT_EQ(time.m_SecondsOfDay, 13u * 3600 + 45 * 60 + 30);
}

TEST(qkDateTime, ComparisonsUseTheDayNumberThenTheSeconds)
{
    qkDateTime lateEvening, nextMidnight, sameMoment;
    lateEvening.Set(2006, 2, 28, 23, 59, 59);
    nextMidnight.Set(2006, 3, 1, 0, 0, 0);
    sameMoment.Set(2006, 2, 28, 23, 59, 59);
    EXPECT_TRUE(lateEvening.IsEarlier(nextMidnight));
    EXPECT_FALSE(nextMidnight.IsEarlier(lateEvening));
    EXPECT_FALSE(lateEvening.IsEarlier(sameMoment));
    EXPECT_TRUE(lateEvening.IsEqual(sameMoment));
    EXPECT_FALSE(lateEvening.IsEqual(nextMidnight));

    lateEvening.Clear();
    const qkDateTime zero;
    EXPECT_EQ(lateEvening.m_Year, 0u);
    EXPECT_TRUE(lateEvening.IsEqual(zero));
    EXPECT_TRUE(lateEvening.IsEarlier(nextMidnight));
}

TEST(qkDateTime, NowComesFromTheSystemClock)
{
    // The UTC date is read between two readings of the clock it comes from (time() reads a coarser clock
    // that may still be in the day before); retried when midnight passes between them.
    qkDateTime time;
    std::tm utc = {};
    bool sameDay = false;
    for (int attempt = 0; attempt < 5 && !sameDay; ++attempt)
    {
        timespec before, after;
        clock_gettime(CLOCK_REALTIME, &before);
        time.NowUtc();
        clock_gettime(CLOCK_REALTIME, &after);
        sameDay = before.tv_sec / 86400 == after.tv_sec / 86400 && after.tv_sec >= before.tv_sec;
        gmtime_r(&before.tv_sec, &utc);
    }
    ASSERT_TRUE(sameDay) << "the clock never stayed within one day";
    EXPECT_EQ(time.m_Year, static_cast<uint32_t>(utc.tm_year + 1900));
    EXPECT_EQ(time.m_DayNumber, qkDateTime::DayNumber(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday));

    qkDateTime local;
    local.NowLocal();
    EXPECT_GE(local.m_Year, 2000u);
    // Local time and UTC lie within a day and a few hours of each other.
    const int64_t utcSeconds = int64_t(time.m_DayNumber) * 86400 + time.m_SecondsOfDay;
    const int64_t localSeconds = int64_t(local.m_DayNumber) * 86400 + local.m_SecondsOfDay;
    EXPECT_LE(std::abs(utcSeconds - localSeconds), 15 * 3600);
}
