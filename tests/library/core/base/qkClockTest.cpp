// Tests of the clocks: the performance clock's conversion and failure, the time-stamp calibration rule, the timer
// clock.
#include "pfAtomic.h"
#include "pfPerformanceCounter.h"
#include "qkMemTestSupport.h"
#include "qkMultimediaClock.h"
#include "qkPerformanceClock.h"
#include "qkReportError.h"
#include "qkTimeStampClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The calibration waits 1 ms instead of 100 ms or 1 s: the rate is measured against the performance counter
// over whatever time really passed, so a short wait gives a coarser but real figure.
// Records the durations it is asked to sleep. It sleeps 50 ms, long enough that the calibration's rate stays within
// its bounds even when the process loses the processor for a few hundred milliseconds between the two counters'
// readings at either end (with a 1 ms sleep a 25 ms pause there gave a rate below 100 MHz).
std::vector<uint32_t> s_SleepsAsked;

void ShortSleep(uint32_t durationMs)
{
    s_SleepsAsked.push_back(durationMs);
    pfSleep(50);
}

// floor(x + d) - floor(x) is floor(d) or floor(d) + 1: what two truncated readings of one clock may differ by
// when their counts differ by d.
void ExpectTruncatedDifference(uint64_t laterMs, uint64_t earlierMs, double differenceMs)
{
    const uint64_t whole = static_cast<uint64_t>(differenceMs);
    EXPECT_GE(laterMs - earlierMs, whole);
    EXPECT_LE(laterMs - earlierMs, whole + 1);
}

// A calibrator that gives prepared results and records the durations it was asked for.
struct FakeCalibrator
{
    static inline std::vector<uint32_t> s_Durations;
    static inline std::vector<uint64_t> s_Results;
    static uint64_t Calibrate(uint32_t durationMs)
    {
        s_Durations.push_back(durationMs);
        const uint64_t result = s_Results.empty() ? 0 : s_Results.front();
        if (!s_Results.empty())
            s_Results.erase(s_Results.begin());
        return result;
    }
};

bool FailingQuery(uint64_t*)
{
    return false;
}

bool ColourBurstQuery(uint64_t* frequency)
{
    *frequency = 3579545;
    return true;
}

} // namespace

TEST(qkPerformanceClock, TicksConvertInDoublePrecision)
{
    const double colourBurst = 1000.0 / 3579545.0;
    const double nanoseconds = 1000.0 / 1000000000.0;
    const struct
    {
        uint64_t m_Ticks;
        double m_MsPerTick;
        uint64_t m_Ms;
    } cases[] = {
        {0, colourBurst, 0},
        // 3,579,545 ticks at 3,579,545 Hz: the product 999.9999999999999 is truncated.
        {3579545, colourBurst, 999},
        {3579546, colourBurst, 1000},
        {1000000000ull, nanoseconds, 1000},
        {999999ull, nanoseconds, 0},
        // Five hours of nanoseconds keep every millisecond; a float product is off by whole milliseconds.
        {18000000000000ull, nanoseconds, 18000000},
        {18000000999999ull, nanoseconds, 18000000},
        {18000001000000ull, nanoseconds, 18000001},
        {0, 0.0, 0},
        {123456789, 0.0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qkPerformanceClock::TicksToMs(c.m_Ticks, c.m_MsPerTick), c.m_Ms) << c.m_Ticks;
    const float floatMs = static_cast<float>(18000001000000ull) * static_cast<float>(nanoseconds);
    EXPECT_NE(static_cast<uint64_t>(floatMs), 18000001u) << "the float product that double precision avoids";
}

TEST(qkPerformanceClock, MsPerTickComesFromTheFrequency)
{
    const qkPerformanceClock::FrequencyQuery previous = qkPerformanceClock::SetFrequencyQuery(ColourBurstQuery);
    EXPECT_EQ(qkGetMsPerTick(), static_cast<float>(1000.0 / 3579545.0));
    EXPECT_EQ(qkPerformanceClock::GetMsPerTick(), 1000.0 / 3579545.0);
    qkPerformanceClock::SetFrequencyQuery(previous);
    EXPECT_EQ(qkPerformanceClock::GetMsPerTick(), 1e-6) << "the system counter counts nanoseconds";
}

TEST(qkPerformanceClock, FailedFrequencyIsReportedAndAskedAgain)
{
    qkMemReportCatcher catcher({qkERR_PERFORMANCE_FREQUENCY});
    const qkPerformanceClock::FrequencyQuery previous = qkPerformanceClock::SetFrequencyQuery(FailingQuery);
    EXPECT_EQ(qkGetMsPerTick(), 0.0f);
    EXPECT_EQ(qkGetMsPerTick(), 0.0f);
    ASSERT_EQ(catcher.Count(), 2u) << "each request asks again";
    EXPECT_EQ(catcher.Last().m_Message, "Query Performance frequency failed");
    qkPerformanceClock clock;
    EXPECT_EQ(clock.GetTime(), 0u) << "without a frequency the clock stands at 0";
    qkPerformanceClock::SetFrequencyQuery(previous);
    const size_t reports = catcher.Count();
    EXPECT_GT(qkGetMsPerTick(), 0.0f);
    EXPECT_EQ(catcher.Count(), reports) << "a frequency that can be read is not reported";
}

TEST(qkPerformanceClock, EveryClockCountsFromTheFirstConstruction)
{
    qkPerformanceClock first;
    pfSleep(3);
    qkPerformanceClock second;
    const uint64_t secondTime = second.GetTime();
    const uint64_t firstTime = first.GetTime();
    EXPECT_GE(secondTime, 3u) << "a later clock reads the time since the first construction at once";
    EXPECT_GE(firstTime, secondTime);
    EXPECT_GE(second.GetLastCount(), qkPerformanceClock::GetStartCount());
    // Each reading is the counter it read, counted from the one start count: compared exactly, whatever
    // time passed between the readings.
    const uint64_t start = qkPerformanceClock::GetStartCount();
    const double msPerTick = qkPerformanceClock::GetMsPerTick();
    EXPECT_EQ(secondTime, qkPerformanceClock::TicksToMs(second.GetLastCount() - start, msPerTick));
    EXPECT_EQ(firstTime, qkPerformanceClock::TicksToMs(first.GetLastCount() - start, msPerTick));

    uint64_t now = 0;
    ASSERT_TRUE(pfQueryPerformanceCounter(&now));
    const uint64_t read = first.GetTime();
    EXPECT_GE(first.GetLastCount(), now) << "the clock reads the system's performance counter";
    EXPECT_EQ(read, qkPerformanceClock::TicksToMs(first.GetLastCount() - start, msPerTick));
    EXPECT_GE(read, (now - start) / 1000000u);
}

TEST(qkTimeStampClock, CalibrationRuleChoosesTheDuration)
{
    const struct
    {
        uint64_t m_ExpectedFrequency;
        std::vector<uint64_t> m_Results;
        std::vector<uint32_t> m_Durations;
        uint64_t m_TicksPerMs;
    } cases[] = {
        {0, {2000000}, {1000}, 2000000},
        {19999999, {19999}, {1000}, 19999},
        {20000000, {20000}, {100}, 20000},
        {2000000000, {1990000}, {100}, 1990000},
        {2000000000, {1950000, 2001000}, {100, 1000}, 2001000},
        {2000000000, {1980000}, {100}, 1980000},
        {2000000000, {1979999, 2000001}, {100, 1000}, 2000001},
        {2000000000, {2020000}, {100}, 2020000},
        {2000000000, {2020001, 2000000}, {100, 1000}, 2000000},
        {2000000000, {0, 2000000}, {100, 1000}, 2000000},
    };
    for (const auto& c : cases)
    {
        FakeCalibrator::s_Durations.clear();
        FakeCalibrator::s_Results = c.m_Results;
        EXPECT_EQ(qkTimeStampClock::MeasureTicksPerMs(c.m_ExpectedFrequency, FakeCalibrator::Calibrate), c.m_TicksPerMs)
            << c.m_ExpectedFrequency << " " << c.m_Results.front();
        EXPECT_EQ(FakeCalibrator::s_Durations, c.m_Durations) << c.m_ExpectedFrequency << " " << c.m_Results.front();
    }
}

TEST(qkTimeStampClock, FastCalibrationIsTraced)
{
    qkMemReportCatcher catcher({qkERR_TRACE});
    FakeCalibrator::s_Results = {1990000};
    qkTimeStampClock::MeasureTicksPerMs(2000000000, FakeCalibrator::Calibrate);
    ASSERT_EQ(catcher.Count(), 1u);
    EXPECT_EQ(catcher.Last().m_Message, "RDTSC : frequency in ms found fast was 1990000");
}

TEST(qkTimeStampClock, CalibratesOnceWithAnInjectedSleepAndCountsFromItsStart)
{
    const qkTimeStampClock::SleepFunction previous = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
    s_SleepsAsked.clear();
    qkTimeStampClock first(0);
    // Without an expected frequency the calibration runs over 1,000 ms, and waits them through the injected
    // sleep (which returns after 50 ms), never through the system's. Only the first construction in the
    // process calibrates: when another test of the same process came first, nothing is asked here.
    EXPECT_LE(s_SleepsAsked.size(), 1u);
    if (!s_SleepsAsked.empty())
    {
        EXPECT_EQ(s_SleepsAsked[0], 1000u) << "the calibration did not wait through the test's sleep";
    }

    const uint64_t ticksPerMs = qkTimeStampClock::GetTicksPerMs();
    // From 100 MHz to 10 GHz, or the nanoseconds of the fallback counter.
    EXPECT_GE(ticksPerMs, 100000u);
    EXPECT_LE(ticksPerMs, 10000000u);
    EXPECT_DOUBLE_EQ(qkTimeStampClock::GetMsPerTick(), 1.0 / static_cast<double>(ticksPerMs));

    qkTimeStampClock second(2000000000);
    EXPECT_EQ(qkTimeStampClock::GetTicksPerMs(), ticksPerMs) << "only the first construction calibrates";
    const uint64_t t1 = first.GetTime();
    const uint64_t t2 = second.GetTime();
    EXPECT_GE(t2, t1) << "both count from the one start count";
    EXPECT_GT(second.GetLastCount(), first.GetLastCount());
    // Both count from one start: their readings differ by the time between their counts, however long that was.
    ExpectTruncatedDifference(
        t2, t1, static_cast<double>(second.GetLastCount() - first.GetLastCount()) * qkTimeStampClock::GetMsPerTick());
    qkTimeStampClock::SetCalibrationSleep(previous);
}

TEST(qkMultimediaClock, CountsMillisecondsFromTheFirstConstruction)
{
    // The start is the timer's value during the first construction: no earlier than a reading just before
    // it, so the first reading counts at most the time between those two readings, however long the test
    // was held up between them.
    const uint32_t before = pfMonotonicMs();
    qkMultimediaClock first;
    const uint64_t start = first.GetTime();
    EXPECT_LE(start, static_cast<uint32_t>(static_cast<uint32_t>(first.GetLastCount()) - before));
    pfSleep(3);
    qkMultimediaClock second;
    const uint64_t secondTime = second.GetTime();
    const uint64_t firstTime = first.GetTime();
    EXPECT_GE(secondTime, start + 3) << "a later clock counts from the first construction";
    EXPECT_GE(firstTime, secondTime);
    // Both subtract the one start value from the timer they read, so their readings differ exactly by the
    // timer values they read.
    EXPECT_EQ(firstTime - secondTime, static_cast<uint32_t>(first.GetLastCount() - second.GetLastCount()));
}
