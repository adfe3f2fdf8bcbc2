// Tests of the heap-free text builder of the crash reporter: number forms as printf writes them, and cutting.
#include "qkSignalSafeText.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

// The expected text comes from snprintf, so the second argument of AppendDecimal must behave as
// printf's zero-padded minimum width: the sign counts towards it (-5 gives "-5" at width 2 and
// "-05" at width 3), and longer numbers such as 100 keep all digits. INT64_MIN is included because
// its magnitude does not fit in an int64_t.
TEST(qkSignalSafeText, NumbersMatchTheirPrintfForms)
{
    struct Case
    {
        int64_t m_Value;
        uint32_t m_Digits;
        const char* m_Format;
    };
    const Case decimals[] = {
        {0, 2, "%02" PRId64},  {7, 2, "%02" PRId64},       {100, 2, "%02" PRId64},     {-5, 2, "%02" PRId64},
        {-5, 3, "%03" PRId64}, {INT64_MIN, 1, "%" PRId64}, {INT64_MAX, 1, "%" PRId64},
    };
    for (const Case& c : decimals)
    {
        char buffer[64];
        qkSignalSafeText text(buffer, sizeof(buffer));
        text.AppendDecimal(c.m_Value, c.m_Digits);
        char expected[64];
        std::snprintf(expected, sizeof(expected), c.m_Format, c.m_Value);
        EXPECT_STREQ(text.GetText(), expected) << c.m_Value;
    }

    char buffer[128];
    qkSignalSafeText text(buffer, sizeof(buffer));
    // The digit count is a minimum here too: 0x7FFC12345678 needs twelve digits and keeps them all
    // although eight are asked for.
    text.AppendHex(0, 8);
    text.AppendChar(' ');
    text.AppendHex(0x1A2B, 8);
    text.AppendChar(' ');
    text.AppendHex(0x7FFC12345678ull, 8);
    text.AppendChar(' ');
    text.AppendHex(0xFFFFFFFFFFFFFFFFull, 16);
    text.AppendChar(' ');
    text.AppendHex(0xAB, 2);
    EXPECT_STREQ(text.GetText(), "00000000 00001A2B 7FFC12345678 FFFFFFFFFFFFFFFF AB");

    // "%8x": lower case, padded with spaces.
    text.Clear();
    text.AppendHexLowerPadded(0xE06D7363, 8);
    text.AppendChar('|');
    text.AppendHexLowerPadded(0x1F, 8);
    EXPECT_STREQ(text.GetText(), "e06d7363|      1f");
}

TEST(qkSignalSafeText, WhatDoesNotFitIsCutAndTheTextStaysTerminated)
{
    // The buffer starts without a terminator, so the empty text read below proves that the
    // constructor writes one.
    char buffer[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    qkSignalSafeText text(buffer, sizeof(buffer));
    EXPECT_STREQ(text.GetText(), "");
    text.Append("abc");
    EXPECT_FALSE(text.HasOverflowed());
    // Six bytes hold five characters and the terminator: after "abc" only the leading "12" of the
    // number fits.
    text.AppendDecimal(123456);
    EXPECT_TRUE(text.HasOverflowed());
    EXPECT_STREQ(text.GetText(), "abc12");
    EXPECT_EQ(text.GetLength(), 5u);
    text.Clear();
    EXPECT_FALSE(text.HasOverflowed());
    // A null pointer counts as empty text.
    text.Append(nullptr);
    EXPECT_EQ(text.GetLength(), 0u);

    // A buffer without room takes nothing and writes nothing.
    char untouched = 'u';
    qkSignalSafeText none(&untouched, 0);
    none.Append("a");
    EXPECT_TRUE(none.HasOverflowed());
    EXPECT_EQ(untouched, 'u');
}
