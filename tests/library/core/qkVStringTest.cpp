// Tests of the string list: its stream form and its readers of separators, lines and words.
#include "qkVString.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkStreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the strings through c_str() into standard strings, so that gtest can compare a whole list
// in one EXPECT_EQ and print both sides when they differ.
std::vector<std::string> Texts(const qkVString& list)
{
    std::vector<std::string> texts;
    for (const qkString& s : list)
        texts.emplace_back(s.c_str());
    return texts;
}

qkVString List(const std::vector<std::string>& texts)
{
    qkVString list;
    for (const std::string& text : texts)
        list.push_back(qkString(text.c_str()));
    return list;
}

// The list is not const because Serialize is one method for both directions and the mode of the
// stream decides which. A refused write fails the calling test but still returns the bytes written
// so far.
std::string Written(qkVString& list, int32_t mode = qkSTREAM_MODE_WRITE)
{
    qkStreamBin stream;
    stream.SetMode(mode);
    EXPECT_TRUE(list.Serialize(stream));
    // The length has to be passed along: the stream form is full of zero bytes, and a string built
    // from the pointer alone would end at the first of them.
    return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetLength());
}

// Hands the result of Serialize back instead of expecting success, since the tests of short and
// damaged streams need the false and then look at what is left in the list.
bool ReadInto(qkVString& list, const std::string& bytes)
{
    qkStreamBin stream;
    stream.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return list.Serialize(stream);
}

struct ReaderCase
{
    const char* m_Text;
    uint32_t m_Start;
    std::vector<std::string> m_Expected;
};

} // namespace

// A separator ends a piece rather than standing between two: "a;" gives one piece and ";" gives
// one empty piece. A start at or behind the end gives an empty list and still counts as success.
TEST(qkVString, SplitGivesThePiecesBetweenSeparators)
{
    // The start is a zero-based offset into the text: in "skip;a;b" offset 5 is the 'a' behind the
    // first separator. "a;b" has length 3, so 3 is exactly the end and 99 lies far behind it.
    const ReaderCase cases[] = {
        {"a;b", 0, {"a", "b"}},          {"a;", 0, {"a"}}, {";a", 0, {"", "a"}},
        {"a;;b", 0, {"a", "", "b"}},     {"", 0, {}},      {";", 0, {""}},
        {"skip;a;b", 5, {"a", "b"}},     {"a;b", 3, {}},   {"a;b", 99, {}},
        {"one piece", 0, {"one piece"}},
    };
    for (const ReaderCase& c : cases)
    {
        qkVString list;
        // The old entry shows that Split replaces the content. The rows that expect an empty list
        // would fail if the pieces were only appended.
        list.emplace_back("old");
        EXPECT_TRUE(list.Split(qkString(c.m_Text), c.m_Start, ';'));
        EXPECT_EQ(Texts(list), c.m_Expected) << '"' << c.m_Text << "\" from " << c.m_Start;
    }
}

TEST(qkVString, SplitOfAStringWithoutBufferGivesAnEmptyList)
{
    qkVString list{qkString("x")};
    EXPECT_TRUE(list.Split(qkString(), 0, ';'));
    EXPECT_TRUE(list.empty());
}

// Only the line feed ends a line. A carriage return before it stays in the string, so "a\r\n" is
// read as "a\r".
TEST(qkVString, ReadLinesCountsALastLineWithoutLineFeedAndNoEmptyLineAfterAFinalOne)
{
    const ReaderCase cases[] = {
        {"a\nb", 0, {"a", "b"}},           {"a\nb\n", 0, {"a", "b"}}, {"a\n\nb", 0, {"a", "", "b"}},
        {"a\r\nb\r\n", 0, {"a\r", "b\r"}}, {"\n", 0, {""}},           {"", 0, {}},
        {"head\nx\ny", 5, {"x", "y"}},
    };
    for (const ReaderCase& c : cases)
    {
        qkVString list;
        EXPECT_TRUE(list.ReadLines(qkString(c.m_Text), c.m_Start));
        EXPECT_EQ(Texts(list), c.m_Expected) << '"' << c.m_Text << '"';
    }
}

// A run of blanks, tabs and line ends counts as one separator, and blanks at either end give no
// empty words. Quotes do not group: "two words" in quotes comes back as two tokens, each with its
// own quote character.
TEST(qkVString, ParseTokensReadsTheWordsSeparatedByBlanks)
{
    const ReaderCase cases[] = {
        {"qkDataLibPath ../data", 0, {"qkDataLibPath", "../data"}},
        {"  one\ttwo\r\nthree  ", 0, {"one", "two", "three"}},
        {"say \"two words\"", 0, {"say", "\"two", "words\""}},
        {" \t\r\n ", 0, {}},
        {"", 0, {}},
        {"skip these words", 5, {"these", "words"}},
        {"x", 1, {}},
    };
    for (const ReaderCase& c : cases)
    {
        qkVString list{qkString("old"), qkString("older")};
        EXPECT_TRUE(list.ParseTokens(qkString(c.m_Text), c.m_Start));
        EXPECT_EQ(Texts(list), c.m_Expected) << '"' << c.m_Text << '"';
    }
}

// The two readers stop differently. ParseToken leaves the position on the blank that ended the
// word, here 7, and skips blanks at its next call. ExtractUntil steps over the separator: the ';'
// is at 12 and the position becomes 13.
TEST(qkVString, TheStringReadersMoveThePositionBehindWhatTheyRead)
{
    const qkString text("  alpha beta;gamma");
    qkString token("old");
    uint32_t position = 0;
    EXPECT_TRUE(token.ParseToken(text, position));
    EXPECT_STREQ(token.c_str(), "alpha");
    EXPECT_EQ(position, 7u);
    EXPECT_TRUE(token.ParseToken(text, position));
    EXPECT_STREQ(token.c_str(), "beta;gamma");
    EXPECT_EQ(position, text.GetLength());
    // With nothing left, ParseToken returns false and also empties the token, so the previous word
    // cannot be mistaken for a new one.
    EXPECT_FALSE(token.ParseToken(text, position));
    EXPECT_EQ(token.GetLength(), 0u);

    qkString piece;
    position = 2;
    piece.ExtractUntil(text, position, ';');
    EXPECT_STREQ(piece.c_str(), "alpha beta");
    EXPECT_EQ(position, 13u);
    piece.ExtractUntil(text, position, ';');
    EXPECT_STREQ(piece.c_str(), "gamma");
    EXPECT_EQ(position, text.GetLength());
    piece.ExtractUntil(text, position, ';');
    EXPECT_EQ(piece.GetLength(), 0u);
    EXPECT_EQ(position, text.GetLength());
}

TEST(qkVString, TheListReleasesItsStringsAndBuffer)
{
    qkMem* mem = qkMem::Get();
    // Both counters are compared with their values at the start, not with zero, because other live
    // objects may already be counted in them.
    const uint64_t strings = mem->GetCategoryBytes(16);
    const uint64_t stl = mem->GetCategoryBytes(20);
    {
        // The inner block ends the lives of the text and the list before the counters are read
        // again.
        const qkString text("alpha;beta;gamma");
        const uint64_t withText = mem->GetCategoryBytes(16);
        qkVString list;
        list.Split(text, 0, ';');
        EXPECT_GT(mem->GetCategoryBytes(16), withText);
        // An exact figure: the buffer has room for the three pieces and no spare capacity. Growing
        // it by doubling, 1, 2, 4, would end at four elements and fail here.
        EXPECT_EQ(mem->GetCategoryBytes(20), stl + 3 * sizeof(qkString));
        list.ReadLines(qkString("one line"), 0);
        EXPECT_EQ(Texts(list), std::vector<std::string>{"one line"});
    }
    EXPECT_EQ(mem->GetCategoryBytes(16), strings);
    EXPECT_EQ(mem->GetCategoryBytes(20), stl);
}

// Each string is stored as a four-byte length that counts its final zero, then its characters and
// that zero. "ab" has length 3 and takes 7 bytes, the empty string 5 and "c" 6; with the 4 bytes
// of the count that makes 22.
TEST(qkVString, TheStreamFormIsTheCountThenEachString)
{
    qkVString list = List({"ab", "", "c"});
    const std::string bytes = Written(list);
    EXPECT_EQ(bytes, std::string("\x03\0\0\0"
                                 "\x03\0\0\0ab\0"
                                 "\x01\0\0\0\0"
                                 "\x02\0\0\0c\0",
                                 22));
    // Reading replaces the list, dropping strings beyond the stored count.
    qkVString back = List({"1", "2", "3", "4", "5"});
    EXPECT_TRUE(ReadInto(back, bytes));
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"ab", "", "c"}));

    qkVString empty;
    EXPECT_EQ(Written(empty), std::string(4, '\0'));
    qkVString emptied = List({"x"});
    EXPECT_TRUE(ReadInto(emptied, std::string(4, '\0')));
    EXPECT_TRUE(emptied.empty());

    // Any other mode transfers the count only.
    EXPECT_EQ(Written(list, qkSTREAM_MODE_3), std::string("\x03\0\0\0", 4));
}

// The list takes its stored length before the strings are read. Strings the stream does not reach
// keep what was there: a new list gets an empty third string, while the list of four loses "w" and
// keeps "z".
TEST(qkVString, AStreamEndingInsideTheListLeavesTheStoredLengthAndTheLaterStrings)
{
    const std::string twoOfThree("\x03\0\0\0"
                                 "\x03\0\0\0ab\0"
                                 "\x02\0\0\0c\0",
                                 17);
    qkVString fresh;
    EXPECT_FALSE(ReadInto(fresh, twoOfThree));
    EXPECT_EQ(Texts(fresh), (std::vector<std::string>{"ab", "c", ""}));
    qkVString earlier = List({"x", "y", "z", "w"});
    EXPECT_FALSE(ReadInto(earlier, twoOfThree));
    EXPECT_EQ(Texts(earlier), (std::vector<std::string>{"ab", "c", "z"}));

    struct Case
    {
        const char* m_What;
        std::string m_Bytes;
        size_t m_Reports;
    };
    // A stream too short for the count fails without a report. A count that cannot be true is
    // reported once and refused before the list is touched: the last row announces 6 strings with
    // 5 bytes left.
    const Case cases[] = {
        {"empty stream", std::string(), 0},
        {"cut count", std::string("\x01\0", 2), 0},
        {"count of all ones", std::string("\xFF\xFF\xFF\xFF", 4), 1},
        {"count above the bytes left", std::string("\x06\0\0\0\x01\0\0\0\0", 9), 1},
    };
    for (const Case& c : cases)
    {
        qkStreamReports reports({qkERR_CORRUPT_DATA});
        qkVString kept = List({"kept"});
        EXPECT_FALSE(ReadInto(kept, c.m_Bytes)) << c.m_What;
        EXPECT_EQ(Texts(kept), std::vector<std::string>{"kept"}) << c.m_What;
        EXPECT_EQ(reports.Count(), c.m_Reports) << c.m_What;
    }
}
