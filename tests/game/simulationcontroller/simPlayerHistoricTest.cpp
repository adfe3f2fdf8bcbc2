// Tests of the player's statistics history: monthly samples, the falling population, the roll-over and the block
// of every version.
#include "simPlayerHistoric.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "simPlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Checks the player's monthly history both in memory and as a stored block. The in-memory tests
// set samples or counters directly and follow the write position round a ring of 60 places. The
// block tests pass bytes through Save and Load, which wrap a history's Serialize in a stream, and
// use OldHistoricBlock to write by hand the layouts of versions 0 to 4. Its numbers differ from
// field to field, so a value read into the wrong place is noticed, and the last test damages such
// a block at computed offsets.
std::vector<uint8_t> Save(simPlayerHistoric& historic)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(historic.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

bool Load(simPlayerHistoric& historic, const std::vector<uint8_t>& bytes)
{
    qkStreamBin stream;
    if (!bytes.empty())
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    stream.SetMode(qkSTREAM_MODE_READ);
    return historic.Serialize(stream);
}

// Little-endian writing of an older block by hand.
struct Block
{
    std::vector<uint8_t> m_Bytes;
    void U32(uint32_t v)
    {
        // Lowest byte first, whatever the machine's own order: 0x12345678 is written as 78 56 34
        // 12.
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void F32(float f)
    {
        uint32_t v = 0;
        // Copies the bit pattern; a cast would convert the value, turning 1.0f into 1 instead of
        // 0x3F800000.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Text(const char* text)
    {
        // The length counts the closing zero, which is written too: "first" gives 6 and then 6
        // bytes, 10 in all. The offsets in the last test depend on this.
        const uint32_t n = uint32_t(std::strlen(text)) + 1;
        U32(n);
        m_Bytes.insert(m_Bytes.end(), text, text + n);
    }
    void Header(uint32_t version)
    {
        // Bit 31 marks a tagged block and the low bits hold the version, so version 4 starts 04 00
        // 00 80 BE BE.
        U32(version | 0x80000000u);
        m_Bytes.push_back(0xBE);
        m_Bytes.push_back(0xBE);
    }
    void End()
    {
        m_Bytes.push_back(0xED);
        m_Bytes.push_back(0xED);
    }
};

// A block of an older version: money samples 1, 2; write position 2; month 3; the words; one entry in each list.
std::vector<uint8_t> OldHistoricBlock(uint32_t version)
{
    Block b;
    b.Header(version);
    // Newer fields stand in front of the older ones, latest version first: one sample of the sixth
    // series from version 4, m_Word18 from version 3, and the second copies of counters B and C
    // from version 1.
    if (version >= 4)
    {
        b.U32(1);
        b.F32(0.0f);
    }
    if (version >= 3)
        b.U32(18);
    if (version >= 1)
    {
        b.U32(17);
        b.U32(21);
    }
    // Sample i of series s is s * 10 + i + 1, so both the series and the place can be told from
    // the value: 22 is the second sample of series 2.
    for (int s = 0; s < 5; ++s)
    {
        b.U32(2);
        b.F32(float(s * 10 + 1));
        b.F32(float(s * 10 + 2));
    }
    b.U32(2);
    b.U32(3);
    // Nine words in a row: 100 to 102 fill m_Reserved and 103 to 108 fill m_Words, so the last of
    // each reads 102 and 108.
    for (uint32_t w = 0; w < 3 + 6; ++w)
        b.U32(100 + w);
    // The money at the month's start is signed; -5 is written as its unsigned bit pattern and must
    // come back as -5.
    b.U32(uint32_t(-5));
    b.U32(7);
    for (uint32_t c = 0; c < 6; ++c)
        b.U32(200 + c);
    for (int list = 0; list < 2; ++list)
    {
        b.U32(1);
        b.Text(list == 0 ? "first" : "second");
        b.U32(40 + uint32_t(list));
        // Entries carry their three extra words from version 2 on. A reader that expected them in
        // version 1 would take the next list's count for a word.
        if (version > 1)
            for (uint32_t w = 0; w < 3; ++w)
                b.U32(50 + w);
    }
    b.U32(1);
    b.Text("tagged");
    b.U32(60);
    b.U32(61);
    b.End();
    return b.m_Bytes;
}

TEST(simPlayerHistoricTest, TwoSamplesOfOneMonthWriteOneAndThePositionRunsRoundTheRing)
{
    simPlayer player;
    player.CreateHistoric();
    simPlayerHistoric& h = *player.GetHistoric();
    // A fresh history stands in month 0: the game's first month takes no sample.
    h.Sample(0);
    // The history compares the month with the last one it saw, which is 0 at first, so Sample(0)
    // counts as a repeat.
    EXPECT_EQ(h.GetWritePosition(), 0u);
    const struct
    {
        int32_t m_Month;
        float m_Money;
        uint32_t m_Position;
    } steps[] = {{1, 10.0f, 1}, {1, 11.0f, 1}, {2, 12.0f, 2}, {2, 13.0f, 2}, {3, 14.0f, 3}};
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.m_Month);
        player.SetMoney(s.m_Money);
        h.Sample(s.m_Month);
        EXPECT_EQ(h.GetWritePosition(), s.m_Position);
    }
    // The repeated months were skipped and did not overwrite: place 0 keeps 10 and not 11, place 1
    // keeps 12 and not 13.
    EXPECT_FLOAT_EQ(h.GetValue(simPlayerHistoric::SERIES_MONEY, 0), 10.0f);
    EXPECT_FLOAT_EQ(h.GetValue(simPlayerHistoric::SERIES_MONEY, 1), 12.0f);
    EXPECT_FLOAT_EQ(h.GetValue(simPlayerHistoric::SERIES_MONEY, 2), 14.0f);
    // Five years of months: the sixty-first sample lands at 0 again, and the position runs 60, 1.
    for (int32_t m = 4; m < 4 + 57; ++m)
        h.Sample(m % 12);
    // Three samples and 57 more make 60. The position stays at 60 until the next sample, which
    // wraps to place 0 and leaves the position at 1; code that indexes with the position has to
    // reduce it first.
    EXPECT_EQ(h.GetWritePosition(), 60u);
    player.SetMoney(99.0f);
    // The loop ended with month 60 % 12 = 0, so month 5 is a new one and is sampled.
    h.Sample(5);
    EXPECT_EQ(h.GetWritePosition(), 1u);
    EXPECT_FLOAT_EQ(h.GetValue(simPlayerHistoric::SERIES_MONEY, 0), 99.0f);
    for (uint32_t s = 0; s < simPlayerHistoric::SERIES; ++s)
        EXPECT_EQ(h.GetSeries(s).size(), simPlayerHistoric::SAMPLES);
}

TEST(simPlayerHistoricTest, ThePopulationFallsOnlyWhenTheLastFourSamplesStrictlyDecrease)
{
    // The position names the place after the newest sample, so 2 and 60 test the two ends of the
    // ring. Equal neighbours, as in 10 9 9 7, do not count as falling, and neither do the zeros of
    // a fresh history.
    const struct
    {
        const char* m_Name;
        float m_Samples[4];
        uint32_t m_Position;
        bool m_Falling;
    } cases[] = {
        {"after a reset", {0, 0, 0, 0}, 0, false},  {"10 9 8 7", {10, 9, 8, 7}, 4, true},
        {"10 9 9 7", {10, 9, 9, 7}, 4, false},      {"rising", {7, 8, 9, 10}, 4, false},
        {"round the ring", {10, 9, 8, 7}, 2, true}, {"at the end of the ring", {10, 9, 8, 7}, 60, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simPlayerHistoric h;
        // The 60 is added before the 4 is taken away to keep the unsigned sum from going below
        // zero. Position 2 gives places 58, 59, 0 and 1; position 60 gives 56 to 59.
        for (uint32_t k = 0; k < 4 && c.m_Position > 0; ++k)
            h.SetValue(simPlayerHistoric::SERIES_POPULATION, (c.m_Position + 60 - 4 + k) % 60, c.m_Samples[k]);
        h.SetWritePosition(c.m_Position);
        EXPECT_EQ(h.IsPopulationFalling(), c.m_Falling);
    }
}

TEST(simPlayerHistoricTest, TheRollOverMovesThisMonthsValuesToLastMonthAndClearsTheLists)
{
    simPlayerHistoric h;
    h.m_CounterA = 3;
    h.m_CounterB = 4;
    h.m_CounterC = 5;
    h.m_Entries1.emplace_back();
    h.m_Entries2.emplace_back();
    h.m_TaggedEntries.emplace_back();
    h.RollMoney(1000);
    // The second roll pushes the first value back: 1000 becomes last month's start and -20 this
    // month's. A single roll would not show that shift.
    h.RollMoney(-20);
    h.RollCounterA();
    h.RollCounterB();
    h.RollCounterC();
    h.ClearEntryLists();
    // The tagged list has its own clearing; ClearEntryLists empties the other two and must leave
    // it alone.
    EXPECT_FALSE(h.m_TaggedEntries.empty());
    h.ClearTaggedList();
    EXPECT_EQ(h.GetMoneyAtMonthStart(), -20);
    EXPECT_EQ(h.GetMoneyAtLastMonthStart(), 1000);
    EXPECT_EQ(h.m_CounterALast, 3u);
    EXPECT_EQ(h.m_CounterBLast, 4u);
    EXPECT_EQ(h.m_CounterBLastCopy, 4u);
    EXPECT_EQ(h.m_CounterCLast, 5u);
    EXPECT_EQ(h.m_CounterCLastCopy, 5u);
    // Rolling a counter also sets it back to zero for the new month.
    EXPECT_EQ(h.m_CounterA + h.m_CounterB + h.m_CounterC, 0u);
    EXPECT_TRUE(h.m_Entries1.empty() && h.m_Entries2.empty() && h.m_TaggedEntries.empty());
}

TEST(simPlayerHistoricTest, ABlockIsWrittenAsVersionFourAndReadBackWhole)
{
    simPlayerHistoric h;
    h.SetValue(simPlayerHistoric::SERIES_MONEY, 7, 1234.5f);
    h.SetValue(simPlayerHistoric::SERIES_CITY_COUNT, 59, 3.0f);
    h.SetWritePosition(8);
    // Sampling works without a player. It writes at place 8 and moves the position to 9, so the
    // values set at 7 and 59 above survive.
    h.Sample(6);
    h.m_Reserved[1] = 11;
    h.m_Words[5] = 12;
    h.RollMoney(77);
    h.m_CounterC = 9;
    h.RollCounterC();
    h.m_Word18 = 18;
    simPlayerHistoricEntry& entry = h.m_Entries2.emplace_back();
    entry.m_Text.Assign("news");
    entry.m_Value = -3;
    entry.m_Words[2] = 44;
    simPlayerHistoricTaggedEntry& tagged = h.m_TaggedEntries.emplace_back();
    tagged.m_First = 1;
    tagged.m_Text.Assign("tag");
    tagged.m_Second = 2;
    const std::vector<uint8_t> bytes = Save(h);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[3], 0x80);
    simPlayerHistoric back;
    ASSERT_TRUE(Load(back, bytes));
    // Saving the copy again and comparing the bytes covers every stored field at once; the checks
    // below then show that the values also reached the right members.
    EXPECT_EQ(Save(back), bytes);
    EXPECT_FLOAT_EQ(back.GetValue(simPlayerHistoric::SERIES_MONEY, 7), 1234.5f);
    EXPECT_EQ(back.GetWritePosition(), 9u);
    EXPECT_EQ(back.GetLastMonth(), 6);
    EXPECT_EQ(back.m_Reserved[1], 11u);
    EXPECT_EQ(back.GetMoneyAtMonthStart(), 77);
    EXPECT_EQ(back.m_CounterCLastCopy, 9u);
    ASSERT_EQ(back.m_Entries2.size(), 1u);
    EXPECT_STREQ(back.m_Entries2.front().m_Text.c_str(), "news");
    EXPECT_EQ(back.m_Entries2.front().m_Words[2], 44u);
    ASSERT_EQ(back.m_TaggedEntries.size(), 1u);
    EXPECT_EQ(back.m_TaggedEntries.front().m_Second, 2);
}

TEST(simPlayerHistoricTest, OlderVersionsLeaveWhatTheyLackAtZero)
{
    const struct
    {
        uint32_t m_Version;
        uint32_t m_Word18;
        uint32_t m_SecondCopies;
        uint32_t m_EntryWord;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 17, 0}, {2, 0, 17, 50}, {3, 18, 17, 50}, {4, 18, 17, 50}};
    // For version 0 both second copies stay 0, even though the block holds the last counts
    // themselves; the reader does not fill the copies from them.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Version);
        simPlayerHistoric h;
        ASSERT_TRUE(Load(h, OldHistoricBlock(c.m_Version)));
        EXPECT_EQ(h.m_Word18, c.m_Word18);
        EXPECT_EQ(h.m_CounterBLastCopy, c.m_SecondCopies);
        EXPECT_EQ(h.m_CounterCLastCopy, c.m_SecondCopies == 0 ? 0u : 21u);
        for (uint32_t s = 0; s < simPlayerHistoric::SERIES; ++s)
            EXPECT_EQ(h.GetSeries(s).size(), simPlayerHistoric::SAMPLES) << "a short series keeps its 60 places";
        // The stored series is just two samples long, yet it is read into the front of the 60
        // places.
        EXPECT_FLOAT_EQ(h.GetValue(simPlayerHistoric::SERIES_EMPLOYED, 1), 22.0f);
        EXPECT_EQ(h.GetWritePosition(), 2u);
        EXPECT_EQ(h.GetLastMonth(), 3);
        EXPECT_EQ(h.m_Reserved[2], 102u);
        EXPECT_EQ(h.m_Words[5], 108u);
        EXPECT_EQ(h.GetMoneyAtMonthStart(), -5);
        EXPECT_EQ(h.m_CounterCLast, 205u);
        ASSERT_EQ(h.m_Entries1.size(), 1u);
        EXPECT_EQ(h.m_Entries1.front().m_Value, 40);
        EXPECT_EQ(h.m_Entries1.front().m_Words[0], c.m_EntryWord);
        ASSERT_EQ(h.m_TaggedEntries.size(), 1u);
        EXPECT_STREQ(h.m_TaggedEntries.front().m_Text.c_str(), "tagged");
        // A sample after the load writes in place.
        h.Sample(4);
        // Month 4 follows the stored month 3, so a sample is taken at place 2, beyond the two
        // stored ones; had the load shrunk the series, this write would have no place.
        EXPECT_EQ(h.GetWritePosition(), 3u);
    }
}

TEST(simPlayerHistoricTest, NewerCutOrOverlongBlocksAreRefusedAndLeaveAResetHistory)
{
    fwkReportCatch reports;
    std::vector<uint8_t> newer = OldHistoricBlock(4);
    // Byte 0 is the low byte of the version, which becomes 5, one above the newest that is read.
    newer[0] = 5;
    const std::vector<uint8_t> good = OldHistoricBlock(4);
    // Twelve bytes less removes the end tag, the two numbers and the last two bytes of the text,
    // so the data ends inside "tagged".
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() - 12));
    // The tagged list's count claims more records than the bytes left.
    std::vector<uint8_t> many = good;
    // Counted back from the end: the end tag (2), the two numbers (4 + 4), the text with its
    // length (4 + 7 = 11) and the count itself (4).
    const size_t taggedCount = good.size() - 2 - 4 - 4 - 11 - 4;
    const uint32_t big = 1000000;
    std::memcpy(&many[taggedCount], &big, 4);
    // The sixth series claims more samples than there are bytes.
    std::vector<uint8_t> series = good;
    // In version 4 the sixth series comes directly after the header and tag, so its count is at
    // byte 6.
    std::memcpy(&series[6], &big, 4);
    const struct
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {{"newer", newer}, {"cut", cut}, {"many tagged", many}, {"long series", series}, {"empty", {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simPlayerHistoric h;
        // The history is filled first, so that the checks tell a reset from a load that merely
        // stopped: after a refusal the position is 0 and the lists are empty, not what they were
        // before.
        h.SetWritePosition(5);
        h.m_Entries1.emplace_back();
        EXPECT_FALSE(Load(h, c.m_Bytes));
        EXPECT_EQ(h.GetWritePosition(), 0u);
        EXPECT_TRUE(h.m_Entries1.empty() && h.m_TaggedEntries.empty());
        for (uint32_t s = 0; s < simPlayerHistoric::SERIES; ++s)
            EXPECT_EQ(h.GetSeries(s).size(), simPlayerHistoric::SAMPLES);
    }
}

} // namespace
