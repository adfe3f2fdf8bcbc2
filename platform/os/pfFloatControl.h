// pfFloatControl: the precision control of the x87 floating-point unit.
#pragma once

#include <cstdint>

// The precisions the x87 unit can round its results to: 24, 53 or 64 bits of mantissa. SSE arithmetic,
// which the compiler uses for float and double on x86-64, has its own fixed precision; the setting rounds
// what still goes through the x87 unit (long double and code written for it).
enum class pfFloatPrecision : uint32_t
{
    Bits24 = 24,
    Bits53 = 53,
    Bits64 = 64,
};

// Sets the precision field of the calling thread's x87 control word, keeping every other field (rounding,
// exception masks). Nothing happens on a processor without an x87 unit.
void pfSetFloatPrecision(pfFloatPrecision precision);

// The precision the calling thread's x87 unit rounds to; Bits53 on a processor without one, whose double
// arithmetic has that precision anyway.
pfFloatPrecision pfGetFloatPrecision();
