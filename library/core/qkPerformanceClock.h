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
    // The first construction in the process computes the milliseconds per tick, traces the ticks per
    // millisecond and reads the start count.
    qkPerformanceClock();
    ~qkPerformanceClock() override;

    uint64_t GetTime() override;

    // The milliseconds per tick in double precision (0 while the frequency cannot be read).
    static double GetMsPerTick();

    // Whole milliseconds in ticks of a counter running at frequency ticks per second, computed exactly
    // (truncated toward zero) over the whole 64-bit range; 0 for a frequency of 0.
    static uint64_t TicksToMs(uint64_t ticks, uint64_t frequency);

private:
    // Reads the frequency when it is not known yet; false (after reporting) when it cannot be read.
    static bool EnsureFrequency();

    static bool s_Initialised;
    static uint64_t s_Frequency;
    static double s_MsPerTick;
    static uint64_t s_StartCount;
};
