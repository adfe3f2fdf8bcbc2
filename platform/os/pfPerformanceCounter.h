// pfPerformanceCounter: the monotonic high-resolution counter, its frequency, and a millisecond timer.
#pragma once

#include <cstdint>

// Reads the monotonic counter in nanoseconds since an arbitrary instant (the system's start); it never
// goes back and does not jump when the wall clock is set. False, leaving the count untouched, when the
// counter cannot be read.
bool pfQueryPerformanceCounter(uint64_t* count);

// The counter's ticks per second: always 1,000,000,000. False when the monotonic clock is not available.
bool pfQueryPerformanceFrequency(uint64_t* frequency);

// Milliseconds of the monotonic clock as a 32-bit value that wraps after about 49.7 days, like the
// multimedia timer that it stands in for; differences of two readings stay right across the wrap.
uint32_t pfMonotonicMs();
