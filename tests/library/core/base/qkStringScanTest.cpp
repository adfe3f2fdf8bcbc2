// Tests of the qkString text scanners: blanks, words, parts and lines, and the number readers.
#include "qkString.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace {

// The readers skip leading blanks and move the position to just behind the number. On failure the
// output variable keeps its value, but blanks already skipped stay skipped: "  x" ends at 2.
TEST(qkStringScan, NumberReaders)
{
    enum Reader
    {
        Int,
        S8,
        F32
    };
    struct Case
    {
        Reader reader;
        const char* s;
        uint32_t start;
        bool found;
        // A double holds every int32_t exactly, so one field serves all three readers.
        double value; // expected value when found
        uint32_t end; // position after the call
    };
    // Some results differ from the usual C functions: a lone "-" is found as 0, "+5" is refused,
    // and S8 keeps only the low eight bits, so 300 gives 300 - 256 = 44 and 128 gives -128. An
    // exponent letter without digits stays outside the number, so "2e" ends at 1.
    const Case cases[] = {
        {Int, "  -12x", 0, true, -12, 5},
        {Int, "  x", 0, false, 0, 2},
        {Int, "", 0, false, 0, 0},
        {Int, "7", 1, false, 0, 1},
        {Int, "\t\r\n 42 43", 0, true, 42, 6},
        {Int, "42 43", 2, true, 43, 5},
        {Int, "-", 0, true, 0, 1},
        {Int, "+5", 0, false, 0, 0},
        {Int, "12.5", 0, true, 12, 2},
        {Int, "2147483647", 0, true, 2147483647.0, 10},
        {Int, "-2147483648", 0, true, -2147483648.0, 11},
        {Int, "4294967297", 0, true, 1, 10}, // digits accumulate modulo 2^32
        {Int, "99999999999999999999", 0, true, 1661992959, 20},
        {S8, "300", 0, true, 44, 3},
        {S8, "-1", 0, true, -1, 2},
        {S8, "128", 0, true, -128, 3},
        {S8, " 12,", 0, true, 12, 3},
        {F32, "1.5e3", 0, true, 1500, 5},
        {F32, "2e", 0, true, 2, 1},
        {F32, "2ex", 0, true, 2, 1},
        {F32, "1e-2", 0, true, 0.01f, 4},
        {F32, "1e+2,", 0, true, 100, 4},
        {F32, "3E2", 0, true, 3, 1},  // only a lower-case exponent belongs to the number
        {F32, "0x10", 0, true, 0, 1}, // the token is "0": the hexadecimal tail is not read
        {F32, " -.5;", 0, true, -0.5, 4},
        {F32, "7.", 0, true, 7, 2},
        {F32, ".", 0, true, 0, 1},
        {F32, "abc", 0, false, 0, 0},
        {F32, "1e99", 0, true, HUGE_VAL, 4},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        uint32_t position = c.start;
        bool found = false;
        double value = 0;
        // No case expects 99, so finding it afterwards means that the reader left its output
        // alone.
        const int sentinel = 99;
        if (c.reader == Int)
        {
            int32_t v = sentinel;
            found = s.qkParseNextInt(v, position);
            value = v;
        }
        else if (c.reader == S8)
        {
            int8_t v = sentinel;
            found = s.ReadS8(v, position);
            value = v;
        }
        else
        {
            float v = sentinel;
            found = s.ReadF32(v, position);
            value = v;
        }
        EXPECT_EQ(found, c.found) << c.s;
        EXPECT_EQ(position, c.end) << c.s;
        // Both sides are narrowed to float so that they are compared at the reader's precision;
        // the HUGE_VAL of "1e99" becomes float infinity.
        if (c.reader == F32)
            EXPECT_EQ(static_cast<float>(value), static_cast<float>(c.found ? c.value : sentinel)) << c.s;
        else
            EXPECT_EQ(value, c.found ? c.value : sentinel) << c.s;
    }
}

TEST(qkStringScan, SkipNumbers)
{
    struct Case
    {
        // A member pointer lets the three skippers share one table and one loop.
        void (qkString::*skip)(uint32_t&) const;
        const char* s;
        uint32_t start, end;
    };
    // SkipInt takes at most one minus sign, SkipFloat at most one point, and SkipNumber adds a
    // lower-case exponent. A sign after the 'e' is taken even without digits ("1e-" ends at 3),
    // while a bare 'e' at the end is not ("1e" ends at 1). A start beyond the text leaves the
    // position unchanged.
    const Case cases[] = {
        {&qkString::SkipInt, "-123.4", 0, 4},     {&qkString::SkipInt, "--1", 0, 1},
        {&qkString::SkipInt, "a1", 0, 0},         {&qkString::SkipInt, "12", 5, 5},
        {&qkString::SkipFloat, "-1.25e3", 0, 5},  {&qkString::SkipFloat, "1..2", 0, 2},
        {&qkString::SkipNumber, "-1.25e3", 0, 7}, {&qkString::SkipNumber, "1e", 0, 1},
        {&qkString::SkipNumber, "1e-", 0, 3},     {&qkString::SkipNumber, "1.e+05x", 0, 6},
        {&qkString::SkipNumber, "1E5", 0, 1},     {&qkString::SkipNumber, "e5", 0, 2},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        uint32_t position = c.start;
        (s.*c.skip)(position);
        EXPECT_EQ(position, c.end) << c.s;
    }
}

// The result mostly tells whether text remains at the position reached: false means that the scan
// hit the terminator. For the quote scans, a line break before the closing quote also gives false,
// with the position left on the break.
TEST(qkStringScan, SpacesWordsAndQuotes)
{
    enum Scanner
    {
        Spaces,
        Word,
        PlainWord,
        ToQuote
    };
    struct Case
    {
        Scanner scanner;
        const char* s;
        uint32_t start;
        bool result;
        uint32_t end;
    };
    // Only a quote at the start of a word opens a quoted part: in "a"b c" d" the word ends at the
    // blank at 3. After a closing quote the word runs on to the next blank, so the x in "two
    // three"x belongs to it and the end is 12.
    const Case cases[] = {
        {Spaces, " \t\r\nx", 0, true, 4},
        {Spaces, "   ", 0, false, 3},
        {Spaces, "x", 1, false, 1},
        {Spaces, "", 0, false, 0},
        {Word, "one two", 0, true, 3},
        {Word, "one", 0, false, 3},
        {Word, "\"two three\" four", 0, true, 11},
        {Word, "\"two three\"x y", 0, true, 12},
        {Word, "\"open", 0, false, 5},
        {Word, "\"", 0, false, 1},
        {Word, "\"a\nb\" c", 0, false, 2},
        {Word, "a\"b c\" d", 0, true, 3},
        {Word, "x\ty", 0, true, 1},
        {Word, "ab", 2, false, 2},
        {PlainWord, "\"two three\"", 0, true, 4},
        {PlainWord, "word\r\n", 0, true, 4},
        {PlainWord, "word", 0, false, 4},
        {ToQuote, "ab\"c", 0, true, 2},
        {ToQuote, "\"", 0, true, 0},
        {ToQuote, "ab\rc\"", 0, false, 2},
        {ToQuote, "abc", 0, false, 3},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        uint32_t position = c.start;
        bool result = false;
        switch (c.scanner)
        {
        case Spaces:
            result = s.SkipSpaces(position);
            break;
        case Word:
            result = s.SkipWord(position);
            break;
        case PlainWord:
            result = s.SkipPlainWord(position);
            break;
        case ToQuote:
            result = s.SkipToQuote(position);
            break;
        }
        EXPECT_EQ(result, c.result) << c.scanner << " [" << c.s << "] " << c.start;
        EXPECT_EQ(position, c.end) << c.scanner << " [" << c.s << "] " << c.start;
    }
}

// A quoted word that closes at the very end of the text stops at the terminator, as an unquoted one does.
TEST(qkStringScan, AQuotedWordClosingAtTheEndStopsAtTheTerminator)
{
    const qkString s("\"two three\"");
    uint32_t position = 0;
    EXPECT_FALSE(s.SkipWord(position));
    EXPECT_EQ(position, 11u);
    // SkipWord returned false for this word although it is complete, so a count cannot rest on
    // that result alone.
    EXPECT_EQ(s.CountWords(0), 1u);
    EXPECT_EQ(qkString("x \"two three\"").CountWords(0), 2u);
}

TEST(qkStringScan, StringWithoutBufferScansNothing)
{
    const qkString none;
    // One position passes through all the calls below, so the single check at the end shows that
    // none of them moved it.
    uint32_t position = 0;
    int32_t i = 5;
    int8_t b = 5;
    float f = 5;
    EXPECT_FALSE(none.SkipSpaces(position));
    EXPECT_FALSE(none.SkipWord(position));
    EXPECT_FALSE(none.SkipPlainWord(position));
    EXPECT_FALSE(none.SkipToQuote(position));
    none.SkipInt(position);
    none.SkipFloat(position);
    none.SkipNumber(position);
    EXPECT_FALSE(none.qkParseNextInt(i, position));
    EXPECT_FALSE(none.ReadS8(b, position));
    EXPECT_FALSE(none.ReadF32(f, position));
    EXPECT_EQ(position, 0u);
    // The outputs still hold the 5 they started with, since a failed read must not write to them.
    EXPECT_EQ(i, 5);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(f, 5.0f);
    EXPECT_EQ(none.CountLines(0), 0u);
    EXPECT_EQ(none.CountParts(0, ';'), 0u);
    EXPECT_EQ(none.CountWords(0), 0u);
    EXPECT_EQ(none.CountPlainWords(0), 0u);
}

// A separator closes a part rather than announcing another: "a;" has one part, while ";a" has two
// because the empty part before the separator counts. A start at or behind the end gives 0.
TEST(qkStringScan, CountPartsAndLines)
{
    struct Case
    {
        const char* s;
        uint32_t start;
        char separator;
        uint32_t count;
    };
    const Case cases[] = {
        {"a\nb", 0, '\n', 2},   {"a\nb\n", 0, '\n', 2}, {"", 0, '\n', 0},     {"\n", 0, '\n', 1}, {"a", 0, '\n', 1},
        {"a\n\nb", 0, '\n', 3}, {"a\nb", 2, '\n', 1},   {"a\nb", 3, '\n', 0}, {"a;b", 0, ';', 2}, {"a;", 0, ';', 1},
        {";a", 0, ';', 2},      {"a;;b", 0, ';', 3},    {"a;b", 9, ';', 0},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        EXPECT_EQ(s.CountParts(c.start, c.separator), c.count) << '[' << c.s << "] " << c.start;
        if (c.separator == '\n')
        {
            // Lines are parts separated by '\n', so both counters must agree.
            EXPECT_EQ(s.CountLines(c.start), c.count) << '[' << c.s << "] " << c.start;
        }
    }
}

// CountWords takes a quoted phrase as one word, CountPlainWords splits it at blanks: "two three"
// counts as one or two. An unclosed quote takes the rest of the text as one word, and an empty
// pair of quotes is a word too. A start on a blank skips to the next word, so "one two" from 3
// gives 1.
TEST(qkStringScan, CountWords)
{
    struct Case
    {
        const char* s;
        uint32_t start;
        uint32_t words, plainWords;
    };
    const Case cases[] = {
        {"one \"two three\" four", 0, 3, 4},
        {"  one\t\ttwo\r\n", 0, 2, 2},
        {"", 0, 0, 0},
        {" \t\n", 0, 0, 0},
        {"one \"open quote", 0, 2, 3},
        {"one two", 4, 1, 1},
        {"one two", 3, 1, 1},
        {"one two", 7, 0, 0},
        {"\"\" x", 0, 2, 2},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        EXPECT_EQ(s.CountWords(c.start), c.words) << '[' << c.s << "] " << c.start;
        EXPECT_EQ(s.CountPlainWords(c.start), c.plainWords) << '[' << c.s << "] " << c.start;
    }
}

} // namespace
