// Tests of the processor benchmark on an injected clock and small arrays, and of the vendor query.
#include "qkCpuBenchmark.h"
#include "pfFloatControl.h"
#include "qkPerformanceClock.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The injected counter gives the start reading, then the start plus the ticks of the timed passes.
uint64_t s_Ticks = 0;
// Counts the clock readings of a run. It must be zero before a run, or the first reading would
// already include s_Ticks and the measured time would be 0.
int s_Reads = 0;
// Ticks per second; zero makes the frequency query fail.
uint64_t s_Frequency = 1000;
int s_Allocations = 0;
int s_Frees = 0;

bool ReadCounter(uint64_t* count)
{
    *count = 5000 + (s_Reads++ == 0 ? 0 : s_Ticks);
    return true;
}

bool QueryFrequency(uint64_t* frequency)
{
    *frequency = s_Frequency;
    return s_Frequency != 0;
}

void* CountingAllocate(std::size_t bytes)
{
    ++s_Allocations;
    return std::malloc(bytes);
}

// Grants the first request and refuses every later one, so it needs s_Allocations at zero when the
// run starts.
void* RefuseSecond(std::size_t bytes)
{
    return s_Allocations++ == 0 ? std::malloc(bytes) : nullptr;
}

void CountingFree(void* block)
{
    ++s_Frees;
    std::free(block);
}

class qkCpuBenchmarkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are statics and outlive a test, so each test starts them anew. s_Ticks is
        // not among them: a test sets it before it runs the benchmark.
        s_Reads = 0;
        s_Allocations = 0;
        s_Frees = 0;
        s_Frequency = 1000;
        // 4096 bytes make 1024 floats in each array, the count on which the expected sum is built.
        m_Hooks.m_ArrayBytes = 4096;
        m_Hooks.m_ReadCounter = &ReadCounter;
        m_Hooks.m_Allocate = &CountingAllocate;
        m_Hooks.m_Free = &CountingFree;
        qkSetCpuBenchmarkHooks(&m_Hooks);
        m_OldQuery = qkPerformanceClock::SetFrequencyQuery(&QueryFrequency);
    }
    void TearDown() override
    {
        // The hooks are a member of the fixture, so they must be taken out before the fixture is
        // destroyed.
        qkSetCpuBenchmarkHooks(nullptr);
        qkPerformanceClock::SetFrequencyQuery(m_OldQuery);
    }

    qkCpuBenchmarkHooks m_Hooks;
    qkPerformanceClock::FrequencyQuery m_OldQuery = nullptr;
};

} // namespace

TEST_F(qkCpuBenchmarkTest, ScoreIs6400DividedByTheSecondsOfTheTimedPasses)
{
    struct Case
    {
        uint64_t ticks;
        int32_t score;
    };
    // With 1000 ticks a second: 2 s, 1 s, 0.5 s, 64 s.
    const Case cases[] = {{2000, 3200}, {1000, 6400}, {500, 12800}, {64000, 100}};
    for (const Case& c : cases)
    {
        // Without this the second run would get s_Ticks on both readings and measure no time.
        s_Reads = 0;
        s_Ticks = c.ticks;
        EXPECT_EQ(qkRunCpuBenchmark(), c.score) << c.ticks;
    }
    // Four runs with two arrays each make 8 allocations, and each must have been freed.
    EXPECT_EQ(s_Allocations, 2 * 4);
    EXPECT_EQ(s_Frees, s_Allocations);
}

TEST_F(qkCpuBenchmarkTest, PassesSumTheInitialisedArrays)
{
    s_Ticks = 1000;
    // The sum is compared as a difference, so whatever earlier runs left in it does not matter.
    // One run must add 101 * 256 * 0.125 = 3232.
    const float before = qkGetCpuBenchmarkSum();
    qkRunCpuBenchmark();
    // 101 passes of 256 products 0.5 x 0.25, four per step over a quarter of the 1024 elements.
    EXPECT_FLOAT_EQ(qkGetCpuBenchmarkSum() - before, 101 * 256 * 0.125f);
}

TEST_F(qkCpuBenchmarkTest, NoTickScoresZeroWithAReport)
{
    qkStringTestReports reports(qkERR_FAILED);
    s_Ticks = 0;
    // Equal readings leave no time to divide 6400 by, so the score falls back to 0.
    EXPECT_EQ(qkRunCpuBenchmark(), 0);
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_NE(reports.Messages()[0].find("score 0"), std::string::npos);
}

TEST_F(qkCpuBenchmarkTest, NoFrequencyScoresZeroWithAReport)
{
    qkStringTestReports reports(qkERR_FAILED);
    // The clock's own report of the missing frequency is not what this test looks at: it goes nowhere.
    const qkErrorHandler previous = qkErrorManager::Get()->SetDefaultHandler(nullptr);
    const bool registered = qkErrorManager::Get()->IsRegistered(qkERR_PERFORMANCE_FREQUENCY);
    qkErrorEntry frequencyEntry;
    // The whole entry is saved, since replacing its handler with null below would otherwise lose
    // the old one. An unregistered code is left alone and falls to the default handler, which is
    // null for now.
    qkErrorManager::Get()->GetError(qkERR_PERFORMANCE_FREQUENCY, frequencyEntry);
    if (registered)
        qkErrorManager::Get()->SetHandler({qkERR_PERFORMANCE_FREQUENCY, frequencyEntry.m_Name, nullptr});
    s_Ticks = 1000;
    s_Frequency = 0;
    qkPerformanceClock::SetFrequencyQuery(&QueryFrequency);
    EXPECT_EQ(qkRunCpuBenchmark(), 0);
    if (registered)
        qkErrorManager::Get()->SetHandler(frequencyEntry);
    qkErrorManager::Get()->SetDefaultHandler(previous);
    // Only messages that name the benchmark are counted, so another report with the same code does
    // not disturb the result.
    size_t benchmarkReports = 0;
    for (const std::string& message : reports.Messages())
        if (message.find("CPU benchmark") != std::string::npos)
            ++benchmarkReports;
    EXPECT_EQ(benchmarkReports, 1u);
}

TEST_F(qkCpuBenchmarkTest, RefusedAllocationScoresZeroAndFreesTheFirstArray)
{
    m_Hooks.m_Allocate = &RefuseSecond;
    qkSetCpuBenchmarkHooks(&m_Hooks);
    qkStringTestReports reports(qkERR_OUT_OF_MEMORY);
    s_Ticks = 1000;
    EXPECT_EQ(qkRunCpuBenchmark(), 0);
    EXPECT_EQ(reports.Messages().size(), 1u);
    // Only the first array was handed out, so exactly one block goes back.
    EXPECT_EQ(s_Frees, 1);
    // No clock reading shows that both arrays are requested before the timing starts.
    EXPECT_EQ(s_Reads, 0);
}

TEST_F(qkCpuBenchmarkTest, PrecisionControlIsPutBack)
{
    s_Ticks = 1000;
    // Two different settings are tried, because a benchmark that always ended with one fixed
    // precision would pass with that one alone.
    for (pfFloatPrecision precision : {pfFloatPrecision::Bits53, pfFloatPrecision::Bits24})
    {
        pfSetFloatPrecision(precision);
        qkRunCpuBenchmark();
        EXPECT_EQ(pfGetFloatPrecision(), precision);
        s_Reads = 0;
    }
    // The precision outlives the test, so the last value of the loop is not left for the tests
    // that follow.
    pfSetFloatPrecision(pfFloatPrecision::Bits53);
}

TEST(qkGetCpuVendor, TwelveCharactersInOneBufferWrittenAnew)
{
    const char* first = qkGetCpuVendor();
    ASSERT_NE(first, nullptr);
#if defined(__x86_64__) || defined(__i386__)
    EXPECT_EQ(std::strlen(first), 12u);
#endif
    // Room for twelve characters and the terminating zero.
    char copy[13];
    std::memcpy(copy, first, sizeof copy);
    // Spoiling the first character proves that the second call fills the buffer again: the pointer
    // is the same, yet the text equals the copy taken before.
    const_cast<char*>(first)[0] = '#';
    const char* second = qkGetCpuVendor();
    EXPECT_EQ(second, first);
    EXPECT_STREQ(second, copy);
}
