// qkClock: the interface of every clock of the system, which measures time in whole milliseconds.
#pragma once

#include <cstdint>

// A clock that tells the milliseconds since its kind's starting instant. Frame timing, the library
// globals' application clock and the profiler hold clocks through this interface; each clock keeps the
// raw counter value it read last.
class qkClock
{
public:
    qkClock() = default;
    virtual ~qkClock();

    // Milliseconds since the clock kind's start count, truncated to whole milliseconds.
    virtual uint64_t GetTime() = 0;

    // The raw counter value that the last GetTime read (0 before the first).
    uint64_t GetLastCount() const { return m_LastCount; }

protected:
    uint64_t m_LastCount = 0;
};
