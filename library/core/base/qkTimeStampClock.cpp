// qkTimeStampClock: calibration of the time-stamp counter and milliseconds read from it.
#include "qkTimeStampClock.h"

#include "pfAtomic.h"
#include "pfPerformanceCounter.h"
#include "pfTimeStamp.h"
#include "qkPerformanceClock.h"
#include "qkReportError.h"

namespace {

// Below this many expected ticks per millisecond the fast calibration is not trusted; it is also the
// distance from the expected value within which a fast result is kept.
constexpr uint64_t s_FastThreshold = 20000;
constexpr uint32_t s_LongCalibrationMs = 1000;
constexpr uint32_t s_FastCalibrationMs = 100;

} // namespace

bool qkTimeStampClock::s_Initialised = false;
uint64_t qkTimeStampClock::s_TicksPerMs = 0;
double qkTimeStampClock::s_MsPerTick = 0.0;
uint64_t qkTimeStampClock::s_StartCount = 0;
qkTimeStampClock::SleepFunction qkTimeStampClock::s_Sleep = nullptr;
qkTimeStampClock::StampRead qkTimeStampClock::s_ReadStamp = &pfReadTimeStampSerialised;
qkTimeStampClock::PerformanceQuery qkTimeStampClock::s_QueryPerformance = &pfQueryPerformanceCounter;

qkTimeStampClock::SleepFunction qkTimeStampClock::SetCalibrationSleep(SleepFunction sleep)
{
    SleepFunction previous = s_Sleep;
    s_Sleep = sleep;
    return previous;
}

qkTimeStampClock::CounterReads qkTimeStampClock::SetCounterReads(CounterReads reads)
{
    const CounterReads previous{s_ReadStamp, s_QueryPerformance};
    s_ReadStamp = reads.m_Stamp != nullptr ? reads.m_Stamp : &pfReadTimeStampSerialised;
    s_QueryPerformance = reads.m_Performance != nullptr ? reads.m_Performance : &pfQueryPerformanceCounter;
    return previous;
}

uint64_t qkTimeStampClock::Calibrate(uint32_t durationMs)
{
    const double msPerTick = qkPerformanceClock::GetMsPerTick();
    uint64_t performanceStart = 0;
    s_QueryPerformance(&performanceStart);
    const uint64_t stampStart = s_ReadStamp();
    s_StartCount = stampStart;

    if (s_Sleep != nullptr)
        s_Sleep(durationMs);
    else
        pfSleep(durationMs);

    const uint64_t stampEnd = s_ReadStamp();
    uint64_t performanceEnd = performanceStart;
    s_QueryPerformance(&performanceEnd);

    const double elapsedMs = static_cast<double>(performanceEnd - performanceStart) * msPerTick;
    // No measurable time (no performance frequency): no rate can be told.
    if (elapsedMs <= 0.0)
        return 0;
    return static_cast<uint64_t>(static_cast<double>(stampEnd - stampStart) / elapsedMs);
}

uint64_t qkTimeStampClock::MeasureTicksPerMs(uint64_t expectedFrequency, Calibrator calibrate)
{
    const uint64_t expected = static_cast<uint64_t>(static_cast<double>(expectedFrequency) * 0.001);
    if (expected < s_FastThreshold)
        return calibrate(s_LongCalibrationMs);

    const uint64_t fast = calibrate(s_FastCalibrationMs);
    qkREPORT(qkERR_TRACE, "RDTSC : frequency in ms found fast was %llu", static_cast<unsigned long long>(fast));
    if (fast < expected - s_FastThreshold || fast > expected + s_FastThreshold)
        return calibrate(s_LongCalibrationMs);
    return fast;
}

qkTimeStampClock::qkTimeStampClock(uint64_t expectedFrequency)
{
    if (s_Initialised)
        return;
    s_Initialised = true;
    s_TicksPerMs = MeasureTicksPerMs(expectedFrequency, &Calibrate);
    qkREPORT(qkERR_TRACE, "RDTSC : frequency in ms found is %llu", static_cast<unsigned long long>(s_TicksPerMs));
    // A calibration that measured nothing leaves the clock standing at 0 rather than dividing by 0.
    s_MsPerTick = s_TicksPerMs != 0 ? 1.0 / static_cast<double>(s_TicksPerMs) : 0.0;
}

qkTimeStampClock::~qkTimeStampClock() = default;

uint64_t qkTimeStampClock::GetTime()
{
    const uint64_t now = s_ReadStamp();
    m_LastCount = now;
    if (s_MsPerTick == 0.0 || now < s_StartCount)
        return 0;
    // One multiplication in double precision: a float product would lose milliseconds after a few hours.
    return static_cast<uint64_t>(static_cast<double>(now - s_StartCount) * s_MsPerTick);
}

double qkTimeStampClock::GetMsPerTick()
{
    return s_MsPerTick;
}

uint64_t qkTimeStampClock::GetTicksPerMs()
{
    return s_TicksPerMs;
}
