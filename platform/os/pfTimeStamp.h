// pfTimeStamp: the processor's time-stamp counter and the CPUID instruction, with a fallback counter.
#pragma once

#include <cstdint>

// Runs CPUID for a leaf and writes EAX, EBX, ECX and EDX into registers. False, writing zeros, when the
// processor has no CPUID instruction (not an x86 processor) or does not know the leaf.
bool pfCpuid(uint32_t leaf, uint32_t registers[4]);

// Whether the readings below come from the processor's time-stamp counter. When the processor has none
// (not an x86 processor, or CPUID says the counter is missing), they come from the monotonic counter of
// pfPerformanceCounter.h in nanoseconds, so callers still get a steadily rising count.
bool pfHasTimeStampCounter();

// Reads the time-stamp counter at once (RDTSC). Cheap: meant for code timed many times per frame.
uint64_t pfReadTimeStamp();

// Runs CPUID leaf 0 first, which keeps the processor from reading the counter before earlier
// instructions have finished, then reads the time-stamp counter.
uint64_t pfReadTimeStampSerialised();
