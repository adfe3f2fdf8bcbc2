// Tests of the C-string function set, above all the 16-bit formatter against the C library's own output.
#include "qkCString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

// Each byte becomes one 16-bit unit of the same value, with no decoding: the byte 0xE9 turns into
// U+00E9. The tests rely on this to compare 8-bit results with 16-bit ones.
std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    // Going through unsigned char matters where plain char is signed: 0xE9 would otherwise be
    // sign-extended to 0xFFE9.
    for (unsigned char c : text)
        wide.push_back(c);
    return wide;
}

// The attribute lets the compiler check the arguments from the second on against the format. Wide
// has no such check, since printf checking reads char formats, so its arguments must be matched to
// the format by hand.
std::string Narrow(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Narrow(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    // The longest outputs here fit in 512 bytes: "%300d" gives 300 characters, and "%.200f" of
    // 1e20 gives 21 digits, a point and 200 decimals, 222 in all.
    const int n = qkVSprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    return n < 0 ? std::string("<invalid>") : std::string(buffer);
}

int NarrowInto(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
int NarrowInto(char* buffer, size_t count, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = qkVSprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

// Formats with a buffer of the given size and returns the result value and the buffer's text.
int WideInto(char16_t* buffer, size_t count, const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = qkVSwprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

// A negative result becomes the text "<invalid>", so rejected formats can stand in the same tables
// as ordinary output.
std::u16string Wide(const char16_t* format, ...)
{
    char16_t buffer[512];
    va_list args;
    va_start(args, format);
    const int n = qkVSwprintf(buffer, sizeof(buffer) / sizeof(buffer[0]), format, args);
    va_end(args);
    if (n < 0)
        return u"<invalid>";
    // Ties the returned count to the text stored. It also catches truncation: a count of 512 or
    // more cannot equal the length of a text that holds at most 511 units and a terminator.
    EXPECT_EQ(static_cast<size_t>(n), std::char_traits<char16_t>::length(buffer));
    return buffer;
}

TEST(qkCString, LengthCopyFind)
{
    EXPECT_EQ(qkStrLen("abc"), 3u);
    EXPECT_EQ(qkStrLen(nullptr), 0u);
    EXPECT_EQ(qkWcsLen(u"ab\u0141"), 3u);
    EXPECT_EQ(qkWcsLen(nullptr), 0u);

    char narrow[8];
    EXPECT_EQ(qkStrCpy(narrow, "hey"), narrow);
    EXPECT_STREQ(narrow, "hey");
    char16_t wide[8];
    EXPECT_EQ(qkWcsCpy(wide, u"h\u0141y"), wide);
    EXPECT_EQ(std::u16string(wide), u"h\u0141y");

    char16_t padded[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    qkWcsNCpy(padded, u"ab", 5);
    // The length is given explicitly so that the comparison runs past the zeros. Two units are
    // copied, three zeros fill up to the count of 5, and the last x shows that nothing is written
    // beyond it.
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"ab\0\0\0x", 6));
    qkWcsNCpy(padded, u"abcdefg", 3); // no terminator when the source is as long as count
    // The zeros at indexes 3 and 4 are left over from the previous call, so these two copies must
    // stay in this order.
    EXPECT_EQ(std::u16string(padded, 6), std::u16string(u"abc\0\0x", 6));
    char npadded[4] = {'x', 'x', 'x', 'x'};
    qkStrNCpy(npadded, "a", 3);
    EXPECT_EQ(std::string(npadded, 4), std::string("a\0\0x", 4));

    const char* text = "a/b/c";
    EXPECT_EQ(qkStrChr(text, '/'), text + 1);
    EXPECT_EQ(qkStrChr(text, 'x'), nullptr);
    // Searching for 0 finds the terminator itself, at index 5, rather than failing.
    EXPECT_EQ(qkStrChr(text, 0), text + 5);
    const char16_t* wtext = u"a/b\u0141c";
    EXPECT_EQ(qkWcsChr(wtext, u'\u0141'), wtext + 3);
    EXPECT_EQ(qkWcsChr(wtext, u'x'), nullptr);
    EXPECT_EQ(qkWcsChr(wtext, 0), wtext + 5);
    EXPECT_EQ(qkStrStr(text, "b/"), text + 2);
    EXPECT_EQ(qkStrStr(text, "B"), nullptr);
    EXPECT_EQ(qkStrStr(text, ""), text);
    EXPECT_EQ(qkWcsStr(wtext, u"\u0141c"), wtext + 3);
    EXPECT_EQ(qkWcsStr(wtext, u"cc"), nullptr);
    EXPECT_EQ(qkWcsStr(wtext, u""), wtext);
    const char16_t* aab = u"aab";
    // A match begun at index 0 fails on the second unit, and the search must then resume at index
    // 1, not after the units already compared.
    EXPECT_EQ(qkWcsStr(aab, u"ab"), aab + 1);
}

TEST(qkCString, CaseInsensitiveCompareFoldsAsciiOnly)
{
    struct Case
    {
        const char* a;
        const char* b;
        int sign;
    };
    // Null compares equal to the empty string. "_" (0x5F) before "a" (0x61) and "Z" after "["
    // (0x5B) hold only if letters fold to lower case; folding to upper case would reverse both.
    // The rows with 0xE9 and 0xFF require bytes to compare as unsigned and to stay unfolded
    // outside ASCII.
    const Case cases[] = {
        {"abc", "ABC", 0},   {"abc", "abd", -1}, {"b", "A", 1},         {"", "a", -1},
        {nullptr, "", 0},    {"a", nullptr, 1},  {"ab", "a", 1},        {"_", "a", -1},
        {"\xE9", "\xC9", 1}, {"Z", "[", 1},      {"a\xFF", "A\x01", 1},
    };
    // Only the sign of a comparison is checked, so its magnitude may change freely.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& c : cases)
    {
        EXPECT_EQ(sign(qkStrICmp(c.a, c.b)), c.sign) << (c.a ? c.a : "(null)") << " / " << (c.b ? c.b : "(null)");
        const std::u16string wa = c.a ? Widen(c.a) : u"";
        const std::u16string wb = c.b ? Widen(c.b) : u"";
        EXPECT_EQ(sign(qkWcsICmp(c.a ? wa.c_str() : nullptr, c.b ? wb.c_str() : nullptr)), c.sign);
    }
    EXPECT_NE(qkWcsICmp(u"\u0141", u"\u0142"), 0);
    // Whole 16-bit units must be compared: by low byte alone, 0x7A would come after the 0x00 of
    // U+0100.
    EXPECT_LT(qkWcsICmp(u"z", u"\u0100"), 0);
}

TEST(qkCString, NarrowFormatterMeasuresAndTruncates)
{
    char buffer[4];
    // The return value is the full length, 6, even though only three characters and the terminator
    // fit.
    EXPECT_EQ(NarrowInto(buffer, sizeof(buffer), "%d", 123456), 6);
    EXPECT_STREQ(buffer, "123");
    EXPECT_EQ(NarrowInto(nullptr, 0, "%s", "measure"), 7);
    // 2.25 is exact in binary, so this is a true tie, rounded to the even digit: 2.2.
    EXPECT_EQ(NarrowInto(buffer, sizeof(buffer), "%.1f", 2.25), 3);
    EXPECT_STREQ(buffer, "2.2");
}

// The length modifiers narrow an int argument, as the C library does; the compiler's format check is told so.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
TEST(qkCString, WideFormatterMatchesTheCLibrary)
{
    // The address is only printed, never dereferenced.
    int* pointer = reinterpret_cast<int*>(0x1234abcd);
    struct Case
    {
        std::u16string wide;
        std::string narrow;
    };
    // Both columns of a row must receive the same arguments. Among the edge cases, 70000 through
    // %hd wraps to 4464 and 300 through %hhd to 44, a width of -4 taken from an argument means
    // left-justified in 4, and "%.0d" of 0 prints no digits.
    const Case cases[] = {
        {Wide(u"%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42),
         Narrow("%d|%5d|%-5d|%05d|%+d|% d", 42, 42, 42, 42, 42, 42)},
        {Wide(u"%i %i", -7, 2147483647), Narrow("%i %i", -7, 2147483647)},
        {Wide(u"%u %u", 0u, 4294967295u), Narrow("%u %u", 0u, 4294967295u)},
        {Wide(u"%x %X %#x %08X %o %#o", 255u, 255u, 255u, 0xABCu, 8u, 8u),
         Narrow("%x %X %#x %08X %o %#o", 255u, 255u, 255u, 0xABCu, 8u, 8u)},
        {Wide(u"%lld %llu %llx", -9000000000LL, 18000000000000000000ULL, 0x123456789ULL),
         Narrow("%lld %llu %llx", -9000000000LL, 18000000000000000000ULL, 0x123456789ULL)},
        {Wide(u"%ld %lu", -5L, 5UL), Narrow("%ld %lu", -5L, 5UL)},
        {Wide(u"%zu %zd %zx", size_t(1) << 40, ptrdiff_t(-3), size_t(255)),
         Narrow("%zu %zd %zx", size_t(1) << 40, ptrdiff_t(-3), size_t(255))},
        {Wide(u"%hd %hu %hhd %hhu", 70000, 70000, 300, 300), Narrow("%hd %hu %hhd %hhu", 70000, 70000, 300, 300)},
        {Wide(u"%jd %td", intmax_t(-1), ptrdiff_t(9)), Narrow("%jd %td", intmax_t(-1), ptrdiff_t(9))},
        {Wide(u"%f %.3f %10.2f|%-10.2f|%+.0f", 1.5, 3.14159, -2.5, 2.5, 0.5),
         Narrow("%f %.3f %10.2f|%-10.2f|%+.0f", 1.5, 3.14159, -2.5, 2.5, 0.5)},
        {Wide(u"%e %E %g %G %g %lf", 12345.678, 0.00012, 0.0001, 1e20, 100.0, 0.25),
         Narrow("%e %E %g %G %g %lf", 12345.678, 0.00012, 0.0001, 1e20, 100.0, 0.25)},
        {Wide(u"%a %Lf", 1.0, 2.5L), Narrow("%a %Lf", 1.0, 2.5L)},
        {Wide(u"%p", static_cast<void*>(pointer)), Narrow("%p", static_cast<void*>(pointer))},
        {Wide(u"100%% %c%c", 'o', 'k'), Narrow("100%% %c%c", 'o', 'k')},
        {Wide(u"%*d|%-*d|%.*f|%*d", 6, 1, 4, 2, 2, 3.14159, -4, 5),
         Narrow("%*d|%-*d|%.*f|%*d", 6, 1, 4, 2, 2, 3.14159, -4, 5)},
        {Wide(u"%.3d %.0d|", 7, 0), Narrow("%.3d %.0d|", 7, 0)},
        {Wide(u"%300d", 1), Narrow("%300d", 1)},
        {Wide(u"%.200f", 1e20), Narrow("%.200f", 1e20)},
        {Wide(u"%f %f", HUGE_VAL, -HUGE_VAL), Narrow("%f %f", HUGE_VAL, -HUGE_VAL)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.wide, Widen(c.narrow)) << c.narrow;
}
#pragma GCC diagnostic pop

TEST(qkCString, WideFormatterTextArguments)
{
    struct Case
    {
        std::u16string result;
        std::u16string expected;
    };
    // Here %s takes 16-bit text while %hs and %S take bytes, so the expected text is written out.
    // Precision cuts before width pads: "%5.1s" of "xyz" gives four spaces and x. %hc keeps the
    // low byte, 0x1E9 becoming U+00E9. One rejected conversion invalidates the whole result, so
    // "end %" does not yield "end ".
    const Case cases[] = {
        {Wide(u"[%s]", u"\u0141\u00E9"), u"[\u0141\u00E9]"},
        {Wide(u"[%ls]", u"\u0416"), u"[\u0416]"},
        {Wide(u"[%5s][%-5s][%.2s][%5.1s]", u"ab", u"ab", u"abcd", u"xyz"), u"[   ab][ab   ][ab][    x]"},
        {Wide(u"[%hs][%S][%4hs]", "n\xE9", "S", "x"), u"[n\u00E9][S][   x]"},
        {Wide(u"[%s][%hs]", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
         u"[(null)][(null)]"},
        {Wide(u"[%c][%lc][%3c][%-3c][%hc][%C]", u'\u0141', u'\u00E9', u'a', u'b', 0x1E9, 0xE9),
         u"[\u0141][\u00E9][  a][b  ][\u00E9][\u00E9]"},
        {Wide(u"\u0416 %d \u0416", 5), u"\u0416 5 \u0416"},
        {Wide(u""), u""},
        {Wide(u"%n", static_cast<int*>(nullptr)), u"<invalid>"},
        {Wide(u"%y"), u"<invalid>"},
        {Wide(u"end %"), u"<invalid>"},
        {Wide(u"%Ld", 1), u"<invalid>"},
        {Wide(u"%hf", 1.0), u"<invalid>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected);
}

TEST(qkCString, WideFormatterMeasuresAndTruncates)
{
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    // Two digits and three letters measure 5, while the buffer keeps three units and a terminator.
    EXPECT_EQ(WideInto(buffer, 4, u"%d%s", 12, u"\u0141\u0141\u0141"), 5);
    EXPECT_EQ(std::u16string(buffer), u"12\u0141");
    EXPECT_EQ(WideInto(nullptr, 0, u"%s-%d", u"abc", 1234), 8);
    // With room for one unit only the terminator is stored, replacing the 1 left by the earlier
    // call; the measured length is still 3.
    EXPECT_EQ(WideInto(buffer, 1, u"abc"), 3);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(WideInto(buffer, 4, nullptr), -1);
    EXPECT_EQ(buffer[0], 0);
}

} // namespace
