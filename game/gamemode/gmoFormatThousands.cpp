// gmoFormatThousands: sums of money and counts written as text with a blank between groups of three digits.
#include "gmoFormatThousands.h"

#include <cmath>
#include <cstdio>
#include <limits>

// Figures become text in two steps: a double is first held to the 32-bit range, then its decimal
// digits are copied with blanks put in between.
int32_t gmoSaturateToInt(double value)
{
    // Not-a-number compares false with both limits, so it must be caught before the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(std::trunc(value));
}

qkUniString gmoFormatThousands(int32_t value)
{
    char digits[16];
    const int length = std::snprintf(digits, sizeof(digits), "%d", value);
    const int sign = value < 0 ? 1 : 0;
    char16_t out[24];
    int at = 0;
    for (int i = 0; i < length; ++i)
    {
        const int left = length - i;
        // For -123456 the length is 7: i = 1 has 6 left but equals sign, i = 4 has 3 left and gets
        // the blank, giving "-123 456".
        if (i > sign && left % 3 == 0)
            out[at++] = u' ';
        out[at++] = char16_t(digits[i]);
    }
    out[at] = 0;
    return qkUniString(out);
}

qkUniString gmoFormatThousands(double value)
{
    return gmoFormatThousands(gmoSaturateToInt(value));
}
