// qkTimeStampClock: the clock on the processor's time-stamp counter, calibrated against the performance counter.
#pragma once

#include "qkClock.h"

#include <cstdint>

// A clock on the time-stamp counter, read after a serialising CPUID. Its first construction in the process
// measures the counter's ticks per millisecond against the performance counter; all time-stamp clocks
// count from the start of that measurement. The thread that reads it is expected to stay on one processor
// or to run on a processor whose counters are synchronised, as every current x86 processor's are.
class qkTimeStampClock : public qkClock
{
public:
    // Measures the ticks per millisecond over a duration; the calibration rule calls it.
    typedef uint64_t (*Calibrator)(uint32_t durationMs);
    // What Calibrate sleeps with; pfSleep unless a test has set another.
    typedef void (*SleepFunction)(uint32_t ms);
    // What the clock reads its counters with: the serialised time-stamp read (by Calibrate and GetTime) and
    // the performance counter query (by Calibrate); pfReadTimeStampSerialised and pfQueryPerformanceCounter
    // unless a test has set others. A null member stands for the system's read.
    typedef uint64_t (*StampRead)();
    typedef bool (*PerformanceQuery)(uint64_t* count);
    struct CounterReads
    {
        StampRead m_Stamp = nullptr;
        PerformanceQuery m_Performance = nullptr;
    };

    // expectedFrequency: the counter's ticks per second when known, else 0. Only the first construction
    // calibrates (by the rule of MeasureTicksPerMs), traces the ticks per millisecond and sets the
    // milliseconds per tick; later ones share that result.
    explicit qkTimeStampClock(uint64_t expectedFrequency = 0);
    ~qkTimeStampClock() override;

    uint64_t GetTime() override;

    // Measures the time-stamp ticks per millisecond over durationMs milliseconds of the performance counter,
    // and makes the counter reading at its start the start count of every time-stamp clock. 0 when no time
    // could be measured.
    static uint64_t Calibrate(uint32_t durationMs);

    // The calibration rule: with an expected frequency below 20,000 ticks per millisecond (0 included)
    // calibrate over 1,000 ms; otherwise over 100 ms, and again over 1,000 ms when that fast result lies
    // more than 20,000 ticks per millisecond away from the expected value.
    static uint64_t MeasureTicksPerMs(uint64_t expectedFrequency, Calibrator calibrate);

    // The milliseconds per tick measured by the first construction (0 before it, or when it measured nothing).
    static double GetMsPerTick();
    // The ticks per millisecond measured by the first construction.
    static uint64_t GetTicksPerMs();

    // For tests: the sleep that Calibrate waits with (null restores pfSleep); returns the previous one.
    static SleepFunction SetCalibrationSleep(SleepFunction sleep);
    // For tests: the counter reads of the calibration and of GetTime (null members restore the system's);
    // returns the previous ones, with the system's reads named by their functions.
    static CounterReads SetCounterReads(CounterReads reads);

private:
    static bool s_Initialised;
    static uint64_t s_TicksPerMs;
    static double s_MsPerTick;
    static uint64_t s_StartCount;
    static SleepFunction s_Sleep;
    static StampRead s_ReadStamp;
    static PerformanceQuery s_QueryPerformance;
};
