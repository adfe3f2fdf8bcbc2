// qkPerformanceClock: the clock on the system's monotonic performance counter, and its milliseconds per tick.
#pragma once

#include "qkClock.h"

#include <cstdint>

// Reported when the performance counter's frequency cannot be read.
constexpr uint32_t qkERR_PERFORMANCE_FREQUENCY = 0x80000010u;

// The performance counter's milliseconds per tick (1000 / frequency), computed once and kept; 0, after
// reporting "Query Performance frequency failed", while the frequency cannot be read (asked again at the
// next call). Computed in double precision and given as float, the form its callers use.
float qkGetMsPerTick();

// A clock on the monotonic performance counter. All performance clocks count from one instant, the first
// construction in the process, so a clock made later reads the time since then at once.
class qkPerformanceClock : public qkClock
{
public:
    // Reads the counter's ticks per second into *frequency; false when it cannot.
    typedef bool (*FrequencyQuery)(uint64_t* frequency);

    // The first construction in the process computes the milliseconds per tick, traces the ticks per
    // millisecond and reads the start count.
    qkPerformanceClock();
    ~qkPerformanceClock() override;

    uint64_t GetTime() override;

    // The milliseconds per tick in double precision (0, after the report, while the frequency cannot be read).
    static double GetMsPerTick();

    // Whole milliseconds in a count of ticks: the ticks times the milliseconds per tick, both in double
    // precision, truncated. Double keeps every millisecond for centuries of nanosecond ticks, where a float
    // product would be off by whole milliseconds after a few hours.
    static uint64_t TicksToMs(uint64_t ticks, double msPerTick);

    // The counter reading at the first construction, from which every performance clock counts.
    static uint64_t GetStartCount() { return s_StartCount; }

    // For tests: the query that gives the frequency (null restores the system's); the frequency known so
    // far is forgotten and asked again at the next request. Returns the previous query.
    static FrequencyQuery SetFrequencyQuery(FrequencyQuery query);

private:
    static bool s_Initialised;
    static double s_MsPerTick;
    static uint64_t s_StartCount;
    static FrequencyQuery s_Query;
};
