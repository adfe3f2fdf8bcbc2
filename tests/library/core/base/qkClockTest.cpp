// Tests of the clocks: the performance clock's conversion and failure, the time-stamp calibration on injected
// counters and its rule, the timer clock.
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

// A machine of the test's own for the time-stamp clock: one time in nanoseconds, which moves only when the
// calibration sleeps or the test says so, read by a performance counter in nanoseconds and by a time-stamp
// counter of a chosen rate. Whatever holds the test process up, the counters it reads are the ones the test
// set, so every rate and reading the clock computes from them is exact. Installed for the life of the object,
// with the calibration's sleep; the previous reads and sleep are put back when it goes.
class FakeCounters
{
public:
    explicit FakeCounters(uint64_t ticksPerMs)
    {
        s_TicksPerMs = ticksPerMs;
        s_Nanoseconds = 7000000000ull;
        s_StampBase = 123456789;
        s_LateMs = 0;
        s_HeldUpMs = 0;
        s_PerformanceStands = false;
        s_PerformanceFails = false;
        s_Sleeps.clear();
        m_PreviousReads = qkTimeStampClock::SetCounterReads({ReadStamp, QueryPerformance});
        m_PreviousSleep = qkTimeStampClock::SetCalibrationSleep(Sleep);
    }
    ~FakeCounters()
    {
        qkTimeStampClock::SetCounterReads(m_PreviousReads);
        qkTimeStampClock::SetCalibrationSleep(m_PreviousSleep);
    }
    FakeCounters(const FakeCounters&) = delete;
    FakeCounters& operator=(const FakeCounters&) = delete;

    static void AdvanceNs(uint64_t nanoseconds) { s_Nanoseconds += nanoseconds; }
    static uint64_t Stamp() { return s_StampBase + s_Nanoseconds * s_TicksPerMs / 1000000u; }

    static inline uint64_t s_TicksPerMs = 0;
    static inline uint64_t s_Nanoseconds = 0;
    static inline uint64_t s_StampBase = 0;
    // The sleep returns this many milliseconds later than asked.
    static inline uint32_t s_LateMs = 0;
    // The process is held up this long once, right after its next performance counter reading.
    static inline uint32_t s_HeldUpMs = 0;
    static inline bool s_PerformanceStands = false;
    static inline bool s_PerformanceFails = false;
    static inline std::vector<uint32_t> s_Sleeps;

private:
    static uint64_t ReadStamp() { return Stamp(); }
    static bool QueryPerformance(uint64_t* count)
    {
        if (s_PerformanceFails)
            return false;
        *count = s_PerformanceStands ? 1000 : s_Nanoseconds;
        AdvanceNs(uint64_t(s_HeldUpMs) * 1000000u);
        s_HeldUpMs = 0;
        return true;
    }
    static void Sleep(uint32_t durationMs)
    {
        s_Sleeps.push_back(durationMs);
        AdvanceNs(uint64_t(durationMs + s_LateMs) * 1000000u);
    }

    qkTimeStampClock::CounterReads m_PreviousReads;
    qkTimeStampClock::SleepFunction m_PreviousSleep = nullptr;
};

// A sleep of 1 ms for a calibration on the real counters.
void ShortSleep(uint32_t)
{
    pfSleep(1);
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

TEST(qkTimeStampClock, CalibrationMeasuresTheStampTicksOverThePerformanceCountersSpan)
{
    const struct
    {
        const char* m_Name;
        uint64_t m_TicksPerMs;
        uint32_t m_DurationMs;
        uint32_t m_LateMs;
        uint32_t m_HeldUpMs;
        bool m_PerformanceStands;
        bool m_PerformanceFails;
        uint64_t m_Measured;
    } cases[] = {
        {"3 GHz over a second", 3000000, 1000, 0, 0, false, false, 3000000},
        {"2.5 GHz over the fast 100 ms", 2500000, 100, 0, 0, false, false, 2500000},
        {"the nanoseconds of the fallback counter", 1000000, 1000, 0, 0, false, false, 1000000},
        // Both counters see the time the sleep overran.
        {"a sleep that returns 300 ms late", 3000000, 1000, 300, 0, false, false, 3000000},
        // Held up between the performance counter's first reading and the time stamp's: 3e9 ticks over 1.5 s.
        {"held up 500 ms before the first time stamp", 3000000, 1000, 0, 500, false, false, 2000000},
        {"a performance counter that stands still", 3000000, 1000, 0, 0, true, false, 0},
        {"a performance counter that cannot be read", 3000000, 1000, 0, 0, false, true, 0},
    };
    for (const auto& c : cases)
    {
        FakeCounters fake(c.m_TicksPerMs);
        FakeCounters::s_LateMs = c.m_LateMs;
        FakeCounters::s_HeldUpMs = c.m_HeldUpMs;
        FakeCounters::s_PerformanceStands = c.m_PerformanceStands;
        FakeCounters::s_PerformanceFails = c.m_PerformanceFails;
        EXPECT_EQ(qkTimeStampClock::Calibrate(c.m_DurationMs), c.m_Measured) << c.m_Name;
        EXPECT_EQ(FakeCounters::s_Sleeps, std::vector<uint32_t>{c.m_DurationMs}) << c.m_Name;
    }
}

TEST(qkTimeStampClock, CalibrationOnTheRealCountersGivesARateWithinTheCounters)
{
    // The time stamps are read between the two performance counter readings, so the stamp ticks counted
    // never exceed the counter's real rate times the span measured: the rate is at most the counter's
    // (below 10 GHz, or the nanoseconds of the fallback counter). However long the process is held up,
    // the 1 ms sleep between the time stamps leaves millions of ticks, more than the milliseconds of any
    // test's run: the rate is at least 1.
    const qkTimeStampClock::SleepFunction previous = qkTimeStampClock::SetCalibrationSleep(ShortSleep);
    const uint64_t ticksPerMs = qkTimeStampClock::Calibrate(1);
    qkTimeStampClock::SetCalibrationSleep(previous);
    EXPECT_GE(ticksPerMs, 1u);
    EXPECT_LE(ticksPerMs, 10000000u);
}

TEST(qkTimeStampClock, CalibratesOnceAndCountsFromTheCalibrationsStart)
{
    // 2^21 ticks per millisecond (2.1 GHz): a millisecond per tick of 2^-21 makes every product below exact.
    FakeCounters fake(2097152);
    if (qkTimeStampClock::GetTicksPerMs() != 0)
        GTEST_SKIP() << "a time-stamp clock of this process calibrated before: only the first construction does";
    const uint64_t start = FakeCounters::Stamp();
    qkTimeStampClock first(0);
    // Without an expected frequency the calibration runs over 1,000 ms, through the injected sleep.
    EXPECT_EQ(FakeCounters::s_Sleeps, std::vector<uint32_t>{1000});
    EXPECT_EQ(qkTimeStampClock::GetTicksPerMs(), 2097152u);
    EXPECT_EQ(qkTimeStampClock::GetMsPerTick(), 1.0 / 2097152.0);
    EXPECT_EQ(first.GetTime(), 1000u) << "the clock counts from the counter at the calibration's start";
    EXPECT_EQ(first.GetLastCount(), start + uint64_t(1000) * 2097152u);

    qkTimeStampClock second(2000000000);
    EXPECT_EQ(FakeCounters::s_Sleeps.size(), 1u) << "only the first construction calibrates";
    EXPECT_EQ(qkTimeStampClock::GetTicksPerMs(), 2097152u);
    FakeCounters::AdvanceNs(250000000);
    EXPECT_EQ(second.GetTime(), 1250u) << "a later clock counts from the same start";
    EXPECT_EQ(first.GetTime(), 1250u);
    FakeCounters::AdvanceNs(750000);
    EXPECT_EQ(first.GetTime(), 1250u) << "the milliseconds are truncated";
    FakeCounters::AdvanceNs(250000);
    EXPECT_EQ(first.GetTime(), 1251u);
    // A counter behind the start (another processor's, not yet synchronised) reads 0, not a wrapped count.
    FakeCounters::s_Nanoseconds -= 2000000000;
    EXPECT_EQ(second.GetTime(), 0u);
    EXPECT_EQ(second.GetLastCount(), FakeCounters::Stamp());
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
