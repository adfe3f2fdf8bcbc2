// pfPerformanceCounter: the monotonic counter, its frequency and the millisecond timer on CLOCK_MONOTONIC.
#include "pfPerformanceCounter.h"

#include <time.h>

namespace {

constexpr uint64_t s_NanosecondsPerSecond = 1000000000ull;

bool ReadMonotonic(uint64_t* nanoseconds)
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    *nanoseconds = static_cast<uint64_t>(now.tv_sec) * s_NanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
    return true;
}

} // namespace

bool pfQueryPerformanceCounter(uint64_t* count)
{
    if (count == nullptr)
        return false;
    return ReadMonotonic(count);
}

bool pfQueryPerformanceFrequency(uint64_t* frequency)
{
    if (frequency == nullptr)
        return false;
    timespec resolution;
    if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0)
        return false;
    *frequency = s_NanosecondsPerSecond;
    return true;
}

uint32_t pfMonotonicMs()
{
    uint64_t nanoseconds = 0;
    ReadMonotonic(&nanoseconds);
    // Keeping only the low 32 bits gives the multimedia timer's wrap; callers subtract readings.
    return static_cast<uint32_t>(nanoseconds / 1000000ull);
}
