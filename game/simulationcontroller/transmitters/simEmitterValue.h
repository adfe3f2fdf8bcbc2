// simEmitterValue: the one checked conversion that emitter values from design files and layer cells pass.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// A float that is a number and finite: NaN gives the fallback, infinities the largest finite value of their sign.
inline float simFiniteValue(float value, float fallback = 0.0f)
{
    if (std::isnan(value))
        return fallback;
    const float largest = std::numeric_limits<float>::max();
    return value > largest ? largest : (value < -largest ? -largest : value);
}

// A count read as a signed integer, kept at 0 when negative.
inline uint32_t simCountValue(int32_t value)
{
    return value < 0 ? 0u : static_cast<uint32_t>(value);
}

// A float made a 16-bit layer cell: NaN gives 0, values below 0 or above the largest cell clamp.
inline uint16_t simCellValue(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 65535.0f)
        return 65535;
    return static_cast<uint16_t>(value);
}
