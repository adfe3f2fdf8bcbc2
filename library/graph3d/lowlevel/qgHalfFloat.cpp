// qgHalfFloat: float to half with rounding to nearest even, half to float exactly.
#include "qgHalfFloat.h"

#include <cstring>

uint16_t qgFloat32To16(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    const uint16_t sign = uint16_t((bits >> 16) & 0x8000u);
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFFu)
        return uint16_t(sign | 0x7C00u | (mantissa != 0 ? 0x200u | (mantissa >> 13) : 0u));
    // The exponent rebased for the half: 15 - 127.
    const int32_t halfExponent = int32_t(exponent) - 112;
    if (halfExponent >= 31)
        return uint16_t(sign | 0x7C00u);
    if (halfExponent <= 0)
    {
        // Subnormal halves: the implicit bit joins the mantissa, which is shifted into place and rounded.
        if (halfExponent < -10)
            return sign;
        mantissa |= 0x800000u;
        const uint32_t shift = uint32_t(14 - halfExponent);
        const uint32_t rest = mantissa & ((1u << shift) - 1u);
        const uint32_t halfway = 1u << (shift - 1);
        uint32_t result = mantissa >> shift;
        if (rest > halfway || (rest == halfway && (result & 1u) != 0))
            ++result;
        return uint16_t(sign | result);
    }
    uint32_t result = (uint32_t(halfExponent) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    // A carry out of the mantissa raises the exponent, up to the infinity, as it should.
    if (rest > 0x1000u || (rest == 0x1000u && (result & 1u) != 0))
        ++result;
    return uint16_t(sign | result);
}

float qgFloat16To32(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits = 0;
    if (exponent == 0x1Fu)
        bits = sign | 0x7F800000u | (mantissa << 13);
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // A subnormal half is a normal float: shift the mantissa up to its leading bit.
        exponent = 113;
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            --exponent;
        }
        bits = sign | (exponent << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

void qgFloat32To16Array(uint16_t* out, const float* in, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        out[i] = qgFloat32To16(in[i]);
}

void qgFloat16To32Array(float* out, const uint16_t* in, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        out[i] = qgFloat16To32(in[i]);
}
