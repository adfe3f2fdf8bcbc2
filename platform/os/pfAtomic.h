// pfAtomic: the atomic exchange under the spin locks, and sleeping the calling thread.
#pragma once

#include <cstdint>

// Stores value into *target and returns what was there before, as one atomic step with a full memory
// barrier, so that a spin lock built on it orders the accesses it guards.
long pfAtomicExchange(volatile long* target, long value);

// Suspends the calling thread for at least ms milliseconds; 0 gives the processor to another thread.
void pfSleep(uint32_t ms);
