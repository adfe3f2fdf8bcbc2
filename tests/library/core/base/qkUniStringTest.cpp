// Tests of qkUniString: byte capacities, shared operations, byte order, wide formatting and the conversions.
#include "qkUniString.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::u16string Text(const qkUniString& s)
{
    return std::u16string(s.c_str(), s.GetLength());
}

TEST(qkUniStringBuffer, CapacityIsRecordedInBytes)
{
    struct Case
    {
        uint32_t reserve;
        uint32_t bytes;
    };
    // Reserve takes characters, but the capacity counts bytes at two per character. So 17 rounds
    // up to 32 characters and gives 64 bytes, and 100 gives 128 characters and 256 bytes.
    const Case cases[] = {{0, 32}, {5, 32}, {16, 32}, {17, 64}, {100, 256}};
    for (const Case& c : cases)
    {
        qkUniString s;
        ASSERT_TRUE(s.Reserve(c.reserve));
        EXPECT_EQ(s.GetCapacity(), c.bytes) << c.reserve;
        EXPECT_TRUE(s.IsEmpty());
    }
    // 2^31 characters would need 2^32 bytes: refused, the string unchanged.
    qkUniString s(u"keep");
    // A byte count computed in 32 bits would wrap to 0 here and pass for a tiny request.
    EXPECT_FALSE(s.Reserve(0x80000000u));
    EXPECT_FALSE(s.Reserve(0xFFFFFFFFu));
    EXPECT_EQ(Text(s), u"keep");
    EXPECT_EQ(s.GetCapacity(), 32u);
}

TEST(qkUniStringBuffer, AssignAppendCompare)
{
    qkUniString s(u"Abc");
    s.Append(u"\u00E9\u0141");
    EXPECT_EQ(Text(s), u"Abc\u00E9\u0141");
    // The ten characters still fit the buffer, so the copy overwrites the terminator of its own
    // source. The length must be fixed beforehand, or the copy would find no end.
    s.Append(s);
    EXPECT_EQ(s.GetLength(), 10u);
    const char16_t* buffer = s.GetBuffer();
    s.Assign(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetBuffer(), buffer);

    struct Case
    {
        const char16_t* s;
        const char16_t* text;
        bool equal;
    };
    // As with narrow strings, folding covers ASCII letters alone: U+00C9 and U+00E9 differ, while
    // "x" and "X" match in front of the same U+0141.
    const Case cases[] = {
        {nullptr, u"", true}, {u"", nullptr, true},          {u"Abc", u"aBC", true},
        {u"", u"a", false},   {u"\u00C9", u"\u00E9", false}, {u"x\u0141", u"X\u0141", true},
    };
    for (const Case& c : cases)
    {
        const qkUniString a(c.s);
        EXPECT_EQ(a.IsEqual(c.text), c.equal);
        EXPECT_EQ(a == c.text, c.equal);
    }

    qkUniString upper(u"mix\u00E9d");
    upper.MakeUpper();
    EXPECT_EQ(Text(upper), u"MIX\u00E9D");

    qkUniString moved(std::move(upper));
    EXPECT_EQ(upper.GetBuffer(), nullptr);
    EXPECT_EQ(Text(moved), u"MIX\u00E9D");
}

TEST(qkUniStringBuffer, MakeIntelByteOrderSwapsEveryCharacter)
{
    // The two bytes of each character trade places: 0x0141 becomes 0x4101, 'A' (0x0041) becomes
    // 0x4100 and 0xFF00 becomes 0x00FF. A second call therefore restores the text.
    qkUniString s(u"\u0141A\uFF00");
    s.MakeIntelByteOrder();
    EXPECT_EQ(Text(s), u"\u4101\u4100\u00FF");
    s.MakeIntelByteOrder();
    EXPECT_EQ(Text(s), u"\u0141A\uFF00");
    qkUniString none;
    none.MakeIntelByteOrder();
    EXPECT_EQ(none.GetBuffer(), nullptr);
}

TEST(qkUniStringScan, WordsSpacesAndLines)
{
    // The opening quote is at index 2, the space inside the quotes at 6, "four" at 14 to 17 and
    // the line feed at 18, which makes the length 19.
    const qkUniString s(u"  \"two three\"\tfour\n");
    uint32_t position = 0;
    EXPECT_TRUE(s.SkipSpaces(position));
    EXPECT_EQ(position, 2u);
    EXPECT_TRUE(s.SkipWord(position)); // no quote rule: stops at the first space
    EXPECT_EQ(position, 6u);
    position = 14;
    EXPECT_TRUE(s.SkipWord(position));
    EXPECT_EQ(position, 18u);
    position = 19;
    EXPECT_FALSE(s.SkipWord(position));
    EXPECT_FALSE(s.SkipSpaces(position));
    const qkUniString last(u"end");
    position = 0;
    // The result tells whether text remains at the new position, not whether a word was passed:
    // the position moves to 3, the end, and the call returns false.
    EXPECT_FALSE(last.SkipWord(position));
    EXPECT_EQ(position, 3u);

    // A line feed at the end closes the last line without starting another, whereas the empty part
    // between two separators does count.
    EXPECT_EQ(qkUniString(u"a\nb").CountLines(0), 2u);
    EXPECT_EQ(qkUniString(u"a\nb\n").CountLines(0), 2u);
    EXPECT_EQ(qkUniString().CountLines(0), 0u);
    EXPECT_EQ(qkUniString(u"a;;b").CountParts(0, u';'), 3u);
}

TEST(qkUniStringFormat, SprintfFormatsTheWholeResult)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    qkUniString s(u"old");
    // In this format %s takes 16-bit text and %hs takes narrow text. The result has 2 + 1 + 4 + 1
    // + 2 + 1 + 6 = 17 characters.
    EXPECT_EQ(s.Sprintf(u"%02d/%04d %s %hs", 7, 42, u"\u0141\u00E9", "narrow"), 17u);
    EXPECT_EQ(Text(s), u"07/0042 \u0141\u00E9 narrow");

    const std::u16string exact(1024, u'\u0416');
    EXPECT_EQ(s.Sprintf(u"%s", exact.c_str()), 1024u);
    EXPECT_EQ(Text(s), exact);
    const std::u16string longer(3000, u'w');
    EXPECT_EQ(s.Sprintf(u"%s%d", longer.c_str(), 5), 3001u);
    EXPECT_EQ(Text(s), longer + u"5");
    EXPECT_TRUE(reports.Messages().empty());

    s = u"self";
    s.Sprintf(u"%s+%s", s.c_str(), s.c_str());
    EXPECT_EQ(Text(s), u"self+self");
}

TEST(qkUniStringFormat, SprintfFailureReportsAndKeepsTheText)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    qkUniString s(u"kept");
    // An unknown conversion fails the whole call, although %d before it could be written.
    EXPECT_EQ(s.Sprintf(u"%d %y", 1), 0u);
    EXPECT_EQ(Text(s), u"kept");
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Sprintf overflow");
}

TEST(qkUniStringConvert, NarrowAndWide)
{
    // Narrowing keeps the low byte of each character, so U+0141 becomes 0x41, the letter 'A'.
    const qkString narrow = qkToNarrow(qkUniString(u"\u0141b\u00E9"));
    ASSERT_EQ(narrow.GetLength(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(narrow[0]), 0x41);
    EXPECT_EQ(static_cast<unsigned char>(narrow[2]), 0xE9);
    EXPECT_EQ(qkToNarrow(qkUniString()).GetBuffer(), nullptr);
    // A character whose low byte is zero ends the narrow text.
    EXPECT_EQ(qkToNarrow(qkUniString(u"a\u0100b")).GetLength(), 1u);

    // Bytes widen without sign: 0xE9 must give U+00E9, while sign extension would give 0xFFE9.
    const qkUniString wide = qkToWideString(qkString("a\xE9\xFF"));
    EXPECT_EQ(Text(wide), u"a\u00E9\u00FF");
    EXPECT_EQ(qkToWideString(qkString()).GetBuffer(), nullptr);

    // The target's buffer is large enough for the shorter text and is reused; an empty source
    // empties the target without freeing it.
    qkUniString out(u"a much longer previous text");
    const char16_t* buffer = out.GetBuffer();
    qkToWide(qkString("short"), out);
    EXPECT_EQ(Text(out), u"short");
    EXPECT_EQ(out.GetBuffer(), buffer);
    qkToWide(qkString(), out);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(out.GetBuffer(), buffer);
}

TEST(qkUniStringFailure, WithoutMemoryEveryEditLeavesTheStringAsItWas)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    {
        qkStarvedMemCategory starved(qkMEM_CAT_UNISTRINGS, 64, 64, 48);
        qkUniString fresh;
        EXPECT_FALSE(fresh.Reserve(1));
        EXPECT_FALSE(fresh.Assign(u"text"));
        fresh.Append(u"text");
        EXPECT_EQ(fresh.GetBuffer(), nullptr);
        EXPECT_EQ(fresh.GetCapacity(), 0u);

        const size_t before = reports.Messages().size();
        // The text is formatted before storage is requested, so the length 5 is returned even
        // though nothing could be stored.
        EXPECT_EQ(fresh.Sprintf(u"%d", 12345), 5u);
        EXPECT_EQ(fresh.GetBuffer(), nullptr);
        size_t cantCreate = 0;
        for (size_t i = before; i < reports.Messages().size(); ++i)
            cantCreate += reports.Messages()[i] == "can't create string on sprintf";
        EXPECT_EQ(cantCreate, 1u);
    }
    qkUniString after(u"after");
    EXPECT_EQ(Text(after), u"after");
}

} // namespace
