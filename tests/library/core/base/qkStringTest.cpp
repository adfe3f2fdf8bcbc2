// Tests of qkString: buffers, assignment, comparison and ordering, editing, formatting and the free functions.
#include "qkString.h"
#include "qkDefaultHandlerCatch.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStringTestReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies by the stored length, not up to the terminator, so a length that disagrees with the
// characters shows up in the comparison. A string without buffer gives an empty std::string,
// because c_str() then returns "" and not null.
std::string Text(const qkString& s)
{
    return std::string(s.c_str(), s.GetLength());
}

TEST(qkStringBuffer, ReserveRoundsToPowersOfTwoFromSixteen)
{
    struct Case
    {
        uint32_t first; // 0xFFFFFFFF: no earlier reservation
        uint32_t second;
        uint32_t capacity;
    };
    // The capacity is the request rounded up to a power of two, at least 16: 16 stays 16, 17
    // becomes 32. In the two-step rows 100 first gives 128 and the later 10 fits, while 20 gives
    // 32 and the later 64 grows it to 64.
    const Case cases[] = {
        {0xFFFFFFFF, 0, 16},  {0xFFFFFFFF, 1, 16},  {0xFFFFFFFF, 15, 16},     {0xFFFFFFFF, 16, 16},
        {0xFFFFFFFF, 17, 32}, {0xFFFFFFFF, 33, 64}, {0xFFFFFFFF, 1000, 1024}, {100, 10, 128}, // never shrinks
        {16, 17, 32},         {20, 64, 64},
    };
    for (const Case& c : cases)
    {
        qkString s;
        if (c.first != 0xFFFFFFFF)
        {
            ASSERT_TRUE(s.Reserve(c.first));
        }
        ASSERT_TRUE(s.Reserve(c.second));
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.first << " then " << c.second;
        // Even Reserve(0) allocates, and the new buffer must already hold a terminator, otherwise
        // c_str() would run into unset bytes.
        ASSERT_NE(s.GetBuffer(), nullptr);
        EXPECT_EQ(s.GetLength(), 0u);
        EXPECT_STREQ(s.c_str(), "");
    }
}

TEST(qkStringBuffer, GrowingKeepsTheText)
{
    qkString s("hello");
    ASSERT_TRUE(s.Reserve(100));
    EXPECT_EQ(s.GetCapacity(), 128u);
    EXPECT_EQ(Text(s), "hello");
    // Free returns to the state of a default-constructed string, with no buffer and capacity 0.
    // Assign(nullptr), by contrast, empties the text and keeps the buffer.
    s.Free();
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_EQ(s.GetLength(), 0u);
}

TEST(qkStringBuffer, AssigningNullEmptiesAndKeepsTheBuffer)
{
    qkString s("abc");
    const char* buffer = s.GetBuffer();
    EXPECT_TRUE(s.Assign(nullptr));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetCapacity(), 16u);

    // Without a buffer there is nothing to empty, so assigning null succeeds without allocating.
    qkString fresh;
    EXPECT_TRUE(fresh.Assign(nullptr));
    EXPECT_EQ(fresh.GetBuffer(), nullptr);
    EXPECT_STREQ(fresh.c_str(), "");
}

TEST(qkStringBuffer, CopyAndMove)
{
    qkString a("text");
    // The two buffers must differ, since each string frees and edits its own.
    qkString b(a);
    EXPECT_NE(a.GetBuffer(), b.GetBuffer());
    EXPECT_EQ(Text(b), "text");

    qkString none;
    qkString noneCopy(none);
    EXPECT_EQ(noneCopy.GetBuffer(), nullptr);

    // The address is kept to follow one buffer through two moves, from a to c by construction and
    // from c to d by assignment. Equal pointers prove that the text was handed over and not
    // copied.
    const char* buffer = a.GetBuffer();
    qkString c(std::move(a));
    EXPECT_EQ(c.GetBuffer(), buffer);
    EXPECT_EQ(a.GetBuffer(), nullptr);
    EXPECT_EQ(a.GetLength(), 0u);

    qkString d("old");
    d = std::move(c);
    EXPECT_EQ(d.GetBuffer(), buffer);
    EXPECT_EQ(Text(d), "text");

    const qkString& same = d;
    d = same; // self-assignment keeps the text
    EXPECT_EQ(Text(d), "text");
    d = "other";
    EXPECT_EQ(Text(d), "other");
    // Assigning a string without buffer acts like Assign(nullptr): b becomes empty but keeps the
    // buffer it had.
    b = none;
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_NE(b.GetBuffer(), nullptr);

    // The vector outgrows its storage several times on the way to 50 elements and relocates the
    // earlier ones, which exercises the copy or move constructor together with the destructor.
    std::vector<qkString> list;
    for (int i = 0; i < 50; ++i)
        list.emplace_back("element");
    EXPECT_EQ(Text(list[49]), "element");
}

TEST(qkStringBuffer, AppendingItsOwnText)
{
    qkString s("0123456789");
    // Ten characters fit the first capacity of 16, twenty do not, so the source sits in the very
    // buffer being replaced. Its characters must be read before that buffer is given up.
    s.Append(s);
    EXPECT_EQ(Text(s), "01234567890123456789");
    // The appended text lies in the buffer that the growth moves.
    s.Append(s.GetBuffer() + 10);
    EXPECT_EQ(Text(s), "012345678901234567890123456789");
    // The source is the tail of the destination, ten characters from offset 20. Emptying or
    // freeing the buffer before reading them would lose the text.
    s.Assign(s.GetBuffer() + 20);
    EXPECT_EQ(Text(s), "0123456789");

    // Appending a string without buffer or a null pointer changes nothing, while appending text to
    // a string without buffer allocates one.
    qkString none;
    s.Append(none);
    s.Append(static_cast<const char*>(nullptr));
    EXPECT_EQ(Text(s), "0123456789");
    none.Append("x");
    EXPECT_EQ(Text(none), "x");
}

// Texts longer than the parcels that long copies go in, copied within and between buffers.
TEST(qkStringBuffer, LongTextsCopyWhole)
{
    // The letters repeat every 26 characters, so a block copied to a wrong offset shows as a
    // shifted alphabet unless the error is a multiple of 26.
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += static_cast<char>('a' + i % 26);
    qkString s(text.c_str());
    s.Append(s);
    EXPECT_EQ(Text(s), text + text);
    // A move toward the start of the same buffer, over several parcels.
    s.Assign(s.GetBuffer() + 100);
    // Source and destination overlap here: 9900 of the 10000 characters move down by 100. A copy
    // that wrote ahead of its reading position would repeat characters.
    EXPECT_EQ(Text(s), text.substr(100) + text);
    qkString copy;
    copy = s;
    EXPECT_EQ(Text(copy), Text(s));
    copy.Append(s.GetBuffer() + 7);
    EXPECT_EQ(Text(copy), Text(s) + Text(s).substr(7));
}

TEST(qkStringCompare, IsEqualIsCaseInsensitiveAndTreatsNullAsEmpty)
{
    struct Case
    {
        const char* s; // null: a string without buffer
        const char* text;
        bool equal;
    };
    // Only ASCII letters fold: "Abc" equals "aBC", but the bytes 0xC9 and 0xE9 stay different. A
    // null on either side counts as empty text, so null equals both null and "".
    const Case cases[] = {
        {nullptr, "", true},  {nullptr, nullptr, true},  {"", nullptr, true},   {"Abc", "aBC", true},
        {"", "a", false},     {"a", "", false},          {nullptr, "a", false}, {"abc", "abd", false},
        {"abc", "ab", false}, {"a\xC9", "a\xE9", false}, {"Z[", "z[", true},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        EXPECT_EQ(s.IsEqual(c.text), c.equal) << (c.s ? c.s : "(none)") << " / " << (c.text ? c.text : "(null)");
        EXPECT_EQ(s.IsDifferent(c.text), !c.equal);
        EXPECT_EQ(s == c.text, c.equal);
    }
}

TEST(qkStringCompare, OrderingPutsEmptyFirstThenIgnoresCase)
{
    std::vector<qkString> list = {"b", "", "A", qkString(), "a_", "B"};
    // The sort has to be stable for a fixed result, because "b" and "B" compare as equivalent and
    // keep their order in the list, as do the two empty strings. "A" precedes "a_" because it is
    // its prefix.
    std::stable_sort(list.begin(), list.end());
    std::vector<std::string> texts;
    for (const qkString& s : list)
        texts.push_back(Text(s));
    const std::vector<std::string> expected = {"", "", "A", "a_", "b", "B"};
    EXPECT_EQ(texts, expected);

    // Neither is less than the other, so a string without buffer and an empty one are equivalent.
    // If both comparisons were true, sorting and ordered containers would lose their strict
    // ordering.
    EXPECT_FALSE(qkString() < qkString(""));
    EXPECT_FALSE(qkString("") < qkString());

    // The three spellings of "name" are equivalent under qkStringLess, so the set rejects the
    // second and third and holds two elements.
    std::set<qkString, qkStringLess> set = {"Name", "NAME", "name", "other"};
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(Text(*set.begin()), "Name"); // the spelling inserted first
}

TEST(qkStringEdit, FindIsExact)
{
    struct Case
    {
        const char* s;
        const char* search;
        uint32_t index;
    };
    // 0xFFFFFFFF means not found, and an empty search text is found at 0. In "aab" the match begun
    // at index 0 fails on its second character, so the search has to resume at index 1 and not
    // behind the failed part. Unlike IsEqual, case matters: "L" is not in "hello".
    const Case cases[] = {
        {"hello", "lo", 3}, {"hello", "x", 0xFFFFFFFF}, {"hello", "L", 0xFFFFFFFF}, {"hello", "hello", 0},
        {"hello", "", 0},   {nullptr, "a", 0xFFFFFFFF}, {"aab", "ab", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qkString(c.s).Find(c.search), c.index) << (c.s ? c.s : "(none)") << " / " << c.search;
}

TEST(qkStringEdit, RemoveInsertAssignRange)
{
    struct RemoveCase
    {
        const char* s;
        uint32_t position, count;
        const char* result;
    };
    // The count is cut to what follows the position, and a position at or past the end removes
    // nothing. In the row with 2 and 0xFFFFFFFF the 32-bit sum of position and count would wrap to
    // 1, so the limit cannot be checked by that sum; the result is "he".
    const RemoveCase removes[] = {
        {"hello", 1, 10, "h"},          {"hello", 5, 1, "hello"}, {"hello", 0, 2, "llo"},    {"hello", 1, 3, "ho"},
        {"hello", 2, 0xFFFFFFFF, "he"}, {"hello", 0, 5, ""},      {"hello", 99, 1, "hello"},
    };
    for (const RemoveCase& c : removes)
    {
        qkString s(c.s);
        s.Remove(c.position, c.count);
        EXPECT_EQ(Text(s), c.result) << c.s << " " << c.position << " " << c.count;
    }
    qkString none;
    none.Remove(0, 1);
    EXPECT_EQ(none.GetBuffer(), nullptr);

    struct InsertCase
    {
        const char* s;
        const char* inserted; // null: a string without buffer
        uint32_t position;
        const char* result;
    };
    // A position past the end is treated as the end, so "XY" at 99 is appended to "ab". Otherwise
    // the tail moves up to make room: inserting two characters at 8 shifts "89abcdef" to index 10.
    const InsertCase inserts[] = {
        {"ab", "XY", 99, "abXY"}, {"ab", "XY", 0, "XYab"}, {"ab", "XY", 1, "aXYb"},
        {"ab", nullptr, 1, "ab"}, {"", "XY", 5, "XY"},     {"0123456789abcdef", "ZZ", 8, "01234567ZZ89abcdef"},
    };
    for (const InsertCase& c : inserts)
    {
        qkString s(c.s);
        s.Insert(qkString(c.inserted), c.position);
        EXPECT_EQ(Text(s), c.result) << c.s << " " << c.position;
    }
    // The inserted string is the edited one. Shifting the tail "bc" changes the source text, so
    // the original "abc" must still be available to give "a" + "abc" + "bc".
    qkString self("abc");
    self.Insert(self, 1);
    EXPECT_EQ(Text(self), "aabcbc");

    struct RangeCase
    {
        const char* source;
        uint32_t first, end;
        const char* result;
    };
    // The end is exclusive and is cut to the length: 1 to 3 gives "el", 2 to 99 gives "llo". An
    // end at or before the start gives an empty text, which also replaces the previous content.
    const RangeCase ranges[] = {
        {"hello", 1, 3, "el"}, {"hello", 2, 99, "llo"}, {"hello", 3, 3, ""}, {"hello", 4, 2, ""}, {nullptr, 0, 3, ""},
    };
    for (const RangeCase& c : ranges)
    {
        qkString s("previous");
        s.AssignRange(qkString(c.source), c.first, c.end);
        EXPECT_EQ(Text(s), c.result) << c.first << " " << c.end;
    }
    qkString range("hello world");
    range.AssignRange(range, 6, 11);
    EXPECT_EQ(Text(range), "world");

    // A zero character is ignored. Storing it would make the length 3 while C functions saw the
    // text end after "a".
    qkString chars;
    chars.AppendChar('a');
    chars.AppendChar(0);
    chars.AppendChar('b');
    EXPECT_EQ(Text(chars), "ab");
}

TEST(qkStringEdit, CaseConversionChangesAsciiLettersOnly)
{
    // The bytes 0xE9 and 0xC9 are an upper and lower case pair in Latin-1, so a conversion that
    // went beyond ASCII would change one of them in each direction.
    qkString s("aZ09_\xE9\xC9-mixed");
    s.MakeUpper();
    EXPECT_EQ(Text(s), "AZ09_\xE9\xC9-MIXED");
    s.MakeLower();
    EXPECT_EQ(Text(s), "az09_\xE9\xC9-mixed");
}

TEST(qkStringEdit, TrimsQuotesAndSlashes)
{
    struct Case
    {
        void (qkString::*operation)();
        const char* s;
        const char* result;
    };
    // TrimLeft and TrimRight strip spaces and tabs but stop at a line break; TrimRightWhitespace
    // strips carriage returns and line feeds too. Unquote looks at the first character: if it is a
    // quote, that one and the last character go, whatever the last is, so "\"open" becomes "ope"
    // and a lone quote becomes empty. EnsureTrailingSlash accepts a backslash as already ending
    // the path and turns an empty path into "./", since "/" alone would name the root.
    const Case cases[] = {
        {&qkString::TrimLeft, " \t a b \t", "a b \t"},
        {&qkString::TrimLeft, " \t \t", ""},
        {&qkString::TrimLeft, "\na", "\na"},
        {&qkString::TrimRight, " a b \t ", " a b"},
        {&qkString::TrimRight, "a\n ", "a\n"},
        {&qkString::TrimRight, "  ", ""},
        {&qkString::TrimRightWhitespace, "a \t\r\n \n", "a"},
        {&qkString::TrimRightWhitespace, "\r\n", ""},
        {&qkString::Unquote, "\"quoted text\"", "quoted text"},
        {&qkString::Unquote, "\"", ""},
        {&qkString::Unquote, "\"\"", ""},
        {&qkString::Unquote, "\"open", "ope"},
        {&qkString::Unquote, "plain\"", "plain\""},
        {&qkString::EnsureTrailingSlash, "", "./"},
        {&qkString::EnsureTrailingSlash, "dir", "dir/"},
        {&qkString::EnsureTrailingSlash, "dir\\", "dir\\"},
        {&qkString::EnsureTrailingSlash, "dir/", "dir/"},
    };
    for (const Case& c : cases)
    {
        qkString s(c.s);
        (s.*c.operation)();
        EXPECT_EQ(Text(s), c.result) << '[' << c.s << ']';
        // An edit that shortened the text without moving both the terminator and the stored length
        // would fail here.
        EXPECT_EQ(std::strlen(s.c_str()), s.GetLength());
    }
    // EnsureTrailingSlash has to allocate for a string without buffer, whereas the trims and
    // Unquote have nothing to do and leave it without one.
    qkString none;
    none.EnsureTrailingSlash();
    EXPECT_EQ(Text(none), "./");
    qkString noneTrim;
    noneTrim.TrimLeft();
    noneTrim.TrimRight();
    noneTrim.Unquote();
    EXPECT_EQ(noneTrim.GetBuffer(), nullptr);
}

TEST(qkStringEdit, RemoveCommentsAndEmptyLines)
{
    struct Case
    {
        const char* marker; // null: the default marker
        const char* s;
        const char* result;
    };
    // The marker "//" cuts the comment on each line and pays no regard to quotes. The other
    // markers stop after the first line, so "b ; y" on the second line stays. For ";" a marker
    // between quotes is text, and an open quote protects the rest: "k = \"a;b" is unchanged. Line
    // breaks survive a cut, including "\r\n", blanks before the marker stay, and an empty marker
    // removes nothing. In "end /" a single slash at the very end is no comment.
    const Case cases[] = {
        {";", "a = 1 ; x\nb ; y", "a = 1 \nb ; y"},
        {nullptr, "a = 1 ; x\nb ; y", "a = 1 \nb ; y"},
        {";", "k = \"a;b\" ; c", "k = \"a;b\" "},
        {";", "k = \"a;b", "k = \"a;b"},
        {";", "no comment\n; second", "no comment\n; second"},
        {";", "a;b\r\nc", "a\r\nc"},
        {";", ";all", ""},
        {"#", "x # c\ny # d", "x \ny # d"},
        {"--", "x -- c", "x "},
        {"", "x ; c", "x ; c"},
        {"//", "x // c\ny // d", "x \ny "},
        {"//", "\"q // in quotes\"", "\"q "},
        {"//", "a/b/ // c\n//\n", "a/b/ \n\n"},
        {"//", "end /", "end /"},
    };
    for (const Case& c : cases)
    {
        qkString s(c.s);
        const uint32_t length = s.RemoveComments(c.marker);
        EXPECT_EQ(Text(s), c.result) << (c.marker ? c.marker : "(default)") << " [" << c.s << ']';
        EXPECT_EQ(length, s.GetLength());
        EXPECT_EQ(std::strlen(s.c_str()), s.GetLength());
    }

    // The marker is unused in this table. A line of spaces and tabs goes together with its line
    // feed, and an unfinished blank last line goes too, so "a\n \t " becomes "a\n". A carriage
    // return does not count as blank, which keeps " \r\nx" whole.
    const Case lines[] = {
        {nullptr, "a\n  \n\t\nb", "a\nb"},
        {nullptr, "a\n\n\nb\n", "a\nb\n"},
        {nullptr, " \r\nx", " \r\nx"},
        {nullptr, "a\n \t ", "a\n"},
        {nullptr, "   ", ""},
        {nullptr, "\n\n", ""},
        {nullptr, " x \n", " x \n"},
    };
    for (const Case& c : lines)
    {
        qkString s(c.s);
        s.RemoveEmptyLines();
        EXPECT_EQ(Text(s), c.result) << '[' << c.s << ']';
    }
}

TEST(qkStringEdit, ScrambledTextRoundTrips)
{
    qkString plain("[SECTION]\r\nKey = \"value ~\" ; \xC3\xA9\xC3\x80\n");
    qkString s(plain);
    ASSERT_TRUE(s.Scramble());
    // The high bit of the first byte tells scrambled from plain text. The length stays the same,
    // and no byte may become zero, as that would end the text early.
    EXPECT_NE(static_cast<unsigned char>(s[0]) & 0x80, 0);
    EXPECT_EQ(s.GetLength(), plain.GetLength());
    for (uint32_t i = 0; i < s.GetLength(); ++i)
        EXPECT_NE(s[i], 0) << i;
    s.Unscramble(false);
    EXPECT_EQ(Text(s), Text(plain));

    // A plain text is left as it is unless forced.
    s.Unscramble(false);
    EXPECT_EQ(Text(s), Text(plain));
    qkString forced("ab");
    forced.Unscramble(true);
    // Forcing subtracts the shift even from plain text, and the result wraps to one byte.
    EXPECT_EQ(static_cast<unsigned char>(forced[0]), static_cast<unsigned char>('a' - qkSTRING_SCRAMBLE_SHIFT));

    // Every printable ASCII character scrambles to a byte with its high bit set.
    for (int c = 1; c < 0x7F; ++c)
        EXPECT_GE(static_cast<unsigned>((c + qkSTRING_SCRAMBLE_SHIFT) & 0xFF), 0x80u) << c;

    // Scrambling adds the shift to each byte. The byte 0x7F would become zero, so Scramble refuses
    // the whole text and leaves it as it was, including the "a" before that byte.
    qkString del("a\x7F");
    EXPECT_FALSE(del.Scramble());
    EXPECT_EQ(Text(del), "a\x7F");

    // A byte that unscrambles to zero ends the text there.
    qkString cut("\xE2\x81\xE3");
    cut.Unscramble(false);
    // The first byte survives, the second becomes zero, and the third is dropped although it would
    // give a valid character. The stored length must follow the new terminator.
    EXPECT_EQ(cut.GetLength(), 1u);
    EXPECT_EQ(std::strlen(cut.c_str()), 1u);
}

TEST(qkStringFormat, SprintfFormatsTheWholeResult)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    qkString s("old");
    EXPECT_EQ(s.Sprintf("%d-%s-%.2f", 42, "x", 1.5), 9u);
    EXPECT_EQ(Text(s), "42-x-1.50");

    // The lengths run from exactly 1024 characters to 1026, 5001 and 70001. A long result has to
    // be stored whole, and no attempt along the way may be reported as a failure. The returned
    // length leaves out the terminator.
    const std::string exact(1024, 'a');
    EXPECT_EQ(s.Sprintf("%s", exact.c_str()), 1024u);
    EXPECT_EQ(Text(s), exact);

    for (size_t size : {size_t(1025), size_t(5000), size_t(70000)})
    {
        const std::string longer(size, 'b');
        EXPECT_EQ(s.Sprintf("%s!", longer.c_str()), size + 1);
        EXPECT_EQ(Text(s), longer + "!");
    }
    EXPECT_TRUE(reports.Messages().empty());

    // The arguments may be the string's own text.
    s = "abc";
    // Both arguments point into the buffer of s, so formatting must be finished before that buffer
    // is overwritten.
    s.Sprintf("%s-%s", s.c_str(), s.c_str());
    EXPECT_EQ(Text(s), "abc-abc");
    const std::string tail(2000, 'c');
    // The result of 2007 characters also outgrows the buffer, so the old one must stay alive until
    // the arguments have been read.
    s.Sprintf("%s%s", s.c_str(), tail.c_str());
    EXPECT_EQ(Text(s), "abc-abc" + tail);
}

TEST(qkStringFormat, SprintfFailureReportsAndKeepsTheText)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    qkString s("kept");
    // A wide character that the "C" locale cannot write makes the C formatter fail.
    EXPECT_EQ(s.Sprintf("%lc", static_cast<wint_t>(0x20AC)), 0u);
    // A failed format returns 0, and the earlier text is not replaced by a partial result.
    EXPECT_EQ(Text(s), "kept");
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "Sprintf overflow");
}

TEST(qkStringFormat, NumbersIgnoreTheProcessLocale)
{
    const char* previous = setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = previous ? previous : "C";
    if (setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr && setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    qkString s;
    // Under a comma locale the plain C functions would write "1,5" and would stop reading "2.5" at
    // the point, giving 2.
    s.Sprintf("%.1f", 1.5);
    qkString number("2.5");
    float value = 0;
    uint32_t position = 0;
    const bool read = number.ReadF32(value, position);
    // The locale is restored before the checks, so they and the tests that follow run under the
    // saved one.
    setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(Text(s), "1.5");
    EXPECT_TRUE(read);
    EXPECT_EQ(value, 2.5f);
}

TEST(qkStringFormat, MakeIntelByteOrderIsNotDefinedForBytes)
{
    qkStringTestReports reports(qkERR_FAILED);
    qkString s("ab");
    // For one-byte characters there is nothing to swap; the call reports an error and leaves the
    // text alone.
    s.MakeIntelByteOrder();
    EXPECT_EQ(Text(s), "ab");
    ASSERT_EQ(reports.Messages().size(), 1u);
    EXPECT_EQ(reports.Messages()[0], "MakeIntelByteOrder not defined");
}

TEST(qkStringFree, ConcatenationAndNumbers)
{
    const qkString a("ab");
    EXPECT_EQ(Text(a + qkString("cd")), "abcd");
    EXPECT_EQ(Text(a + "cd"), "abcd");
    EXPECT_EQ(Text(qkString() + qkString()), "");
    EXPECT_EQ(Text(a + static_cast<const char*>(nullptr)), "ab");
    EXPECT_EQ(Text(qkAppendUInt(a, 0)), "ab0");
    EXPECT_EQ(Text(qkAppendUInt(a, 4294967295u)), "ab4294967295");
    EXPECT_EQ(Text(a), "ab");

    char buffer[16];
    // The literal is split because a hexadecimal escape takes every hex digit that follows:
    // "\xE9d1" in one piece would be a single escape and not the byte 0xE9 followed by "d1".
    qkToUpperCopy("mIx\xE9"
                  "d1",
                  buffer);
    EXPECT_STREQ(buffer, "MIX\xE9"
                         "D1");
    qkToUpperCopy(nullptr, buffer);
    EXPECT_STREQ(buffer, "");

    // qkStrEqual differs from IsEqual in two ways: case matters, and a null pointer equals
    // nothing, not even another null.
    EXPECT_TRUE(qkStrEqual("a", "a"));
    EXPECT_FALSE(qkStrEqual("a", "A"));
    EXPECT_FALSE(qkStrEqual(nullptr, nullptr));
    EXPECT_FALSE(qkStrEqual("", nullptr));
}

TEST(qkStringFree, CharacterAndNumberClasses)
{
    for (uint32_t code : {0u, 10u, 31u, uint32_t(':'), uint32_t('"'), uint32_t('*'), uint32_t('/'), uint32_t('<'),
                          uint32_t('>'), uint32_t('?'), uint32_t('\\'), uint32_t('|')})
        EXPECT_FALSE(qkIsFileNameChar(code)) << code;
    for (uint32_t code : {32u, uint32_t('}'), uint32_t('a'), uint32_t('.'), 0xE9u, 0x141u, 0xFFFFu})
        EXPECT_TRUE(qkIsFileNameChar(code)) << code;

    struct Case
    {
        const char* s;
        bool hex, integer, number;
    };
    // The integer and number checks look at which characters occur, not at their arrangement. So
    // "-12+" passes, and so does a text without characters. A point is allowed for numbers but an
    // exponent is not. A hex number needs the prefix and at least one digit, which "0x" lacks.
    const Case cases[] = {
        {"0x1F", true, false, false},  {"0XabCD", true, false, false}, {"0x", false, false, false},
        {"0x1G", false, false, false}, {"1x12", false, false, false},  {"0012", false, true, true},
        {"", false, true, true},       {nullptr, false, true, true},   {"-12+", false, true, true},
        {"1.5", false, false, true},   {"1e5", false, false, false},   {" 1", false, false, false},
    };
    for (const Case& c : cases)
    {
        const qkString s(c.s);
        const char* name = c.s ? c.s : "(none)";
        EXPECT_EQ(qkIsHexNumber(s), c.hex) << name;
        EXPECT_EQ(qkIsInteger(s), c.integer) << name;
        EXPECT_EQ(qkIsNumber(s), c.number) << name;
    }
}

TEST(qkStringFree, ReplaceAllContinuesBehindTheReplacement)
{
    struct Case
    {
        const char* s;
        const char* search;
        const char* replacement;
        const char* result;
    };
    // The search resumes behind the inserted text. Otherwise replacing "a" by "aa" or "%1" by
    // "%10" would find its own output again and not end. Matches do not overlap: "aaaa" holds "aa"
    // twice. An empty search text changes nothing, and a null replacement deletes the matches.
    const Case cases[] = {
        {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "a", "aa", "aaaaaa"}, {"aaaa", "aa", "b", "bb"},
        {"abc", "x", "y", "abc"},        {"abc", "", "y", "abc"},      {"abc", "abc", "", ""},
        {"xax", "a", nullptr, "xx"},     {nullptr, "a", "b", ""},      {"%1 and %1", "%1", "%10", "%10 and %10"},
    };
    for (const Case& c : cases)
    {
        qkString s(c.s);
        qkReplaceAll(s, qkString(c.search), qkString(c.replacement));
        EXPECT_EQ(Text(s), c.result) << (c.s ? c.s : "(none)") << " / " << c.search;
    }
    qkString self("ab");
    qkReplaceAll(self, self, self);
    EXPECT_EQ(Text(self), "ab");
    qkString twice("abab");
    const qkString search("ab");
    // The replacement is the string being edited, so its original value must be kept. Two matches
    // each become "abab", giving 8 characters; reading the already grown string for the second
    // match would give more.
    qkReplaceAll(twice, search, twice);
    EXPECT_EQ(Text(twice), "abababab");
}

} // namespace

TEST(qkStringFormat, SprintfFailureIsAnUnregisteredErrorForTheDefaultHandler)
{
    {
        // The inner scope ends the catching of reports, so the second failure below can reach the
        // default handler.
        qkStringTestReports reports(qkERR_STRING_FORMAT);
        qkString s;
        s.Sprintf("%lc", static_cast<wint_t>(0x20AC));
        EXPECT_EQ(reports.Messages().size(), 1u);
    }
    qkErrorManager* errors = qkErrorManager::Get();
    EXPECT_FALSE(errors->IsRegistered(qkERR_STRING_FORMAT)) << "catching the reports must not register the code";

    qkDefaultHandlerCatch caught;
    qkString s("kept");
    s.Sprintf("%lc", static_cast<wint_t>(0x20AC));
    caught.Stop();
    // The size is asserted because the following lines index the first entry of each list.
    ASSERT_EQ(caught.Names().size(), 1u);
    EXPECT_EQ(caught.Names()[0], "Unregistered error");
    EXPECT_EQ(caught.Files()[0], "qkString.cpp");
    EXPECT_EQ(caught.Messages()[0], "Sprintf overflow");
    EXPECT_EQ(Text(s), "kept");
}

TEST(qkStringFailure, WithoutMemoryEveryEditLeavesTheStringAsItWas)
{
    qkStringTestReports reports(qkERR_STRING_FORMAT);
    // This string is created before memory runs short, as it must own a buffer to serve as the
    // source of the insert and the copy below.
    qkString held("held");
    {
        qkStarvedMemCategory starved(qkMEM_CAT_STRINGS, 64, 2048, 16);
        qkString fresh;
        EXPECT_FALSE(fresh.Reserve(1));
        EXPECT_FALSE(fresh.Assign("text"));
        // Append, AppendChar and Insert return nothing here to check, so the unchanged null
        // buffer, length 0 and capacity 0 are the evidence that they gave up cleanly.
        fresh.Append("text");
        fresh.AppendChar('x');
        fresh.Insert(held, 0);
        EXPECT_EQ(fresh.GetBuffer(), nullptr);
        EXPECT_EQ(fresh.GetLength(), 0u);
        EXPECT_EQ(fresh.GetCapacity(), 0u);

        // Sprintf formats, cannot store the result, reports it and still returns the formatted length.
        const size_t before = reports.Messages().size();
        EXPECT_EQ(fresh.Sprintf("%d", 12345), 5u);
        EXPECT_EQ(fresh.GetBuffer(), nullptr);
        // Messages from before the Sprintf call are skipped, and only this text is counted, so
        // other reports under the same code do not disturb the result.
        size_t cantCreate = 0;
        for (size_t i = before; i < reports.Messages().size(); ++i)
            cantCreate += reports.Messages()[i] == "can't create string on sprintf";
        EXPECT_EQ(cantCreate, 1u);

        // A copy that cannot get a buffer is empty; the original keeps its text.
        const qkString copy(held);
        EXPECT_TRUE(copy.IsEmpty());
        EXPECT_EQ(Text(held), "held");
    }
    // The shortage ends with the scope of starved, after which strings can allocate again.
    qkString after("after");
    EXPECT_EQ(Text(after), "after");
}
