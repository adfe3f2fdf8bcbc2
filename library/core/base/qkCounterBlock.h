// qkCounterBlock: the size of the counter block of a shared reference, for sizing the counter-block pool.
#pragma once

#include <cstdint>

// Bytes of the counter block that Boost's shared pointer builds for a counted reference of the core (its
// virtual table pointer, both counts, the object pointer, the deleter and the allocator). The memory manager
// sizes the nodes of its counter-block pool with it; qkBoost.h computes it from the real block type, so the
// pool follows the library instead of a figure written down for 32-bit pointers. Needs no start-up.
uint32_t qkCounterBlockSize();
