// gmoFormatThousands: sums of money and counts written as text with a blank between groups of three digits.
#pragma once

#include "qkUniString.h"

#include <cstdint>

// The one conversion of a figure to a whole number: truncated toward zero and held to the 32-bit range (a
// larger sum shows as the largest one, not wrapped round to a negative one); not-a-number gives 0.
int32_t gmoSaturateToInt(double value);

// The figure with "%d", then a blank before every group of three digits counted from the right, never right
// after the minus sign: -1234 is "-1 234", -123 stays "-123".
qkUniString gmoFormatThousands(int32_t value);
qkUniString gmoFormatThousands(double value);
