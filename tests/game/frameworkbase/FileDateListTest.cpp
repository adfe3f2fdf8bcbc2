// Tests of the save listing by date, the file date, date patterns, word splitting and string lists.
#include "FileDateList.h"
#include "fwkTestSupport.h"
#include "pfFile.h"
#include "pfFileTime.h"
#include "qkStreamBin.h"
#include "qkVString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The result is copied into a std::string within the return expression, so nothing points into the
// converted text afterwards.
std::string Narrow(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

// Gives the file time of the given UTC hour on 5 March 2006. The tests differ only in the hour, so
// At(11) lies exactly one hour after At(10).
int64_t At(int hour)
{
    pfCalendarTime time;
    time.m_Year = 2006;
    time.m_Month = 3;
    time.m_Day = 5;
    time.m_Hour = hour;
    return pfUtcToFileTime(time);
}

class FileDateListTest : public fwkFolderTest
{
};

TEST_F(FileDateListTest, TheListingIsSortedNewestFirstOverMatchingFiles)
{
    // The files are written as Ten, Eleven, Nine, and by name they would sort as Eleven, Nine,
    // Ten. Neither order is the expected Eleven, Ten, Nine, so only sorting by time passes.
    // notes.txt gets the newest time of all and would come first if the pattern let it through.
    Write("Save/P1/Ten.vhs", "a");
    Write("Save/P1/Eleven.vhs", "b");
    Write("Save/P1/Nine.vhs", "c");
    Write("Save/P1/notes.txt", "d");
    ASSERT_TRUE(pfSetLastWrite("Save/P1/Ten.vhs", At(10)));
    ASSERT_TRUE(pfSetLastWrite("Save/P1/Eleven.vhs", At(11)));
    ASSERT_TRUE(pfSetLastWrite("Save/P1/Nine.vhs", At(9)));
    ASSERT_TRUE(pfSetLastWrite("Save/P1/notes.txt", At(12)));

    FileDateList list;
    ListFilesByDate(list, qkToWideString(qkString("Save/P1")), qkToWideString(qkString("*.vhs")));
    ASSERT_EQ(list.m_Entries.size(), 3u);
    // The folder part comes back in lower case with backslashes, while the file's own name keeps
    // its case.
    EXPECT_EQ(Narrow(list.m_Entries[0].m_Path), "save\\p1\\Eleven.vhs");
    EXPECT_EQ(Narrow(list.m_Entries[1].m_Path), "save\\p1\\Ten.vhs");
    EXPECT_EQ(Narrow(list.m_Entries[2].m_Path), "save\\p1\\Nine.vhs");
    // One hour in file-time units.
    EXPECT_EQ(list.m_Entries[0].GetFileTime() - list.m_Entries[1].GetFileTime(), 36000000000ULL);

    // GetFileDate answers in local time. The expected value is converted from the same UTC hour,
    // so the check holds in any time zone.
    const qkDateTime date = GetFileDate(list.m_Entries[1]);
    pfCalendarTime local;
    ASSERT_TRUE(pfFileTimeToLocal(At(10), &local));
    EXPECT_EQ(date.m_Year, uint32_t(local.m_Year));
    EXPECT_EQ(date.m_Hour, uint32_t(local.m_Hour));
}

TEST_F(FileDateListTest, AMissingFolderOrEmptyPatternLeavesTheListButSortsIt)
{
    FileDateList list;
    // The older entry goes in first, so the list starts in the wrong order and has to be swapped
    // even though neither call adds a file.
    FileDateEntry older, newer;
    older.m_Path = qkToWideString(qkString("old"));
    older.m_LowDateTime = 1;
    newer.m_Path = qkToWideString(qkString("new"));
    newer.m_LowDateTime = 2;
    list.m_Entries.push_back(older);
    list.m_Entries.push_back(newer);
    ListFilesByDate(list, qkToWideString(qkString("NoSuchFolder")), qkToWideString(qkString("*.vhs")));
    // This folder exists and holds a file, so the empty pattern alone is the reason that nothing
    // is added.
    Write("Here/a.vhs", "a");
    ListFilesByDate(list, qkToWideString(qkString("Here")), qkUniString());
    ASSERT_EQ(list.m_Entries.size(), 2u);
    EXPECT_EQ(Narrow(list.m_Entries[0].m_Path), "new");

    FileDateEntry missing;
    missing.m_Path = qkToWideString(qkString("nothing.vhs"));
    // The fields are unsigned, so one sum of 0 checks year, month, day and hour together.
    const qkDateTime zero = GetFileDate(missing);
    EXPECT_EQ(zero.m_Year + zero.m_Month + zero.m_Day + zero.m_Hour, 0u);
    EXPECT_EQ(GetFileDate(FileDateEntry()).m_Year, 0u);
}

TEST(FileDatePattern, TokensAreFilledOnceEach)
{
    const struct
    {
        const char* m_Pattern;
        const char* m_Result;
    } cases[] = {{"DD/MM/YYYY", "05/03/2006"},
                 {"YYYY-MM-DD", "2006-03-05"},
                 {"MM/DD", "03/05"},
                 {"DD DD", "05 DD"},
                 {"none", "none"}};
    for (const auto& c : cases)
    {
        qkUniString out;
        // The numbers go in as day, month, year. 5 fills DD as "05" and 3 fills MM as "03"; a
        // second DD in the pattern stays as text.
        FormatDatePattern(out, qkToWideString(qkString(c.m_Pattern)), 5, 3, 2006);
        EXPECT_EQ(Narrow(out), c.m_Result) << c.m_Pattern;
    }
}

TEST(FileDateWords, TextsSplitIntoCountWordsWords)
{
    const struct
    {
        // A run of blanks, tabs or line ends separates words once, and outer blanks give no empty
        // words. A quoted part stays one word and keeps its quotes.
        const char* m_Text;
        std::vector<std::string> m_Words;
    } cases[] = {{"one two\tthree\r\nfour", {"one", "two", "three", "four"}},
                 {"  lead trail  ", {"lead", "trail"}},
                 {"\"a b\" c", {"\"a b\"", "c"}},
                 {"", {}}};
    for (const auto& c : cases)
    {
        qkVString words;
        // A word left from before must be gone afterwards, since SplitWords replaces the list and
        // does not append to it.
        words.push_back(qkString("stale"));
        SplitWords(words, qkString(c.m_Text));
        // Stops here on a wrong count, because the loop below indexes the expected words by the
        // same i.
        ASSERT_EQ(words.size(), c.m_Words.size()) << c.m_Text;
        EXPECT_EQ(words.size(), qkString(c.m_Text).CountWords(0));
        for (size_t i = 0; i < words.size(); ++i)
            EXPECT_STREQ(words[i].c_str(), c.m_Words[i].c_str());
    }
}

TEST(FileDateWords, StringListsWriteCountThenStrings)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    qkVString empty;
    SerializeStringList(empty, stream);
    // An empty list is its 4-byte count and nothing more.
    ASSERT_EQ(stream.GetLength(), 4u);
    EXPECT_EQ(std::memcmp(stream.GetBuffer(), "\0\0\0\0", 4), 0);

    qkStreamBin two;
    two.SetMode(qkSTREAM_MODE_WRITE);
    qkVString list;
    list.push_back(qkString("ab"));
    list.push_back(qkString("c"));
    SerializeStringList(list, two);
    // Count 2, then each string as its length with the terminator included, followed by its bytes:
    // 3 and "ab\0", 2 and "c\0". That makes 4 + 4 + 3 + 4 + 2 = 17 bytes; the "- 1" below drops
    // the terminator that the literal adds itself.
    const char expected[] = "\x02\0\0\0\x03\0\0\0ab\0\x02\0\0\0c\0";
    ASSERT_EQ(two.GetLength(), sizeof expected - 1);
    EXPECT_EQ(std::memcmp(two.GetBuffer(), expected, sizeof expected - 1), 0);

    two.Seek(0, 0);
    two.SetMode(qkSTREAM_MODE_READ);
    qkVString back;
    // Reading must replace this entry; if it appended, the size would be 3.
    back.push_back(qkString("x"));
    SerializeStringList(back, two);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[1].c_str(), "c");
}

} // namespace
