// qgHalfFloat: the engine's own conversions between 32-bit floats and IEEE 754 half-precision floats.
#pragma once

#include <cstdint>

// A float to the nearest half, ties to even; values beyond the half range become infinities, values below
// its smallest subnormal become zeros of the same sign, and a NaN stays a (quiet) NaN.
uint16_t qgFloat32To16(float value);
// A half to the float of the same value (every half is exact as a float).
float qgFloat16To32(uint16_t half);
void qgFloat32To16Array(uint16_t* out, const float* in, uint32_t count);
void qgFloat16To32Array(float* out, const uint16_t* in, uint32_t count);
