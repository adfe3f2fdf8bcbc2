// Tests of the rolling period counter: periods, skipped periods, the total and the record.
#include "simPeriodCounter.h"

#include "qkStreamBin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(simPeriodCounter, AdvancesStoreTheEndedPeriodAndSumTheYear)
{
    simPeriodCounter counter(12);
    EXPECT_TRUE(counter.Advance(0.01f)) << "the first advance starts the counter";
    EXPECT_EQ(counter.GetTotal(), 0);
    counter.Add(3);
    EXPECT_FALSE(counter.Advance(0.05f)) << "still period 0";
    EXPECT_TRUE(counter.Advance(0.09f)) << "period 1";
    EXPECT_EQ(counter.GetPeriods()[0], 3);
    EXPECT_EQ(counter.GetTotal(), 3);
    EXPECT_EQ(counter.GetRunningCount(), 0);

    // Periods 2 to 4 are skipped over: they are cleared, period 5 keeps last year's count.
    simPeriodCounter skipping(12);
    skipping.Advance(0.09f);
    skipping.Add(2);
    skipping.Advance(0.20f);
    skipping.Add(7);
    skipping.Advance(0.45f); // period 5, after 2 (from 0.20)
    skipping.Add(4);
    skipping.Advance(1.09f); // next year, period 1: 5 .. 0 cleared
    skipping.Add(1);
    skipping.Advance(1.42f); // period 5 again: 2, 3, 4 cleared, 5 kept
    EXPECT_EQ(skipping.GetPeriods()[1], 1);
    EXPECT_EQ(skipping.GetPeriods()[2], 0);
    EXPECT_EQ(skipping.GetPeriods()[3], 0);
    EXPECT_EQ(skipping.GetPeriods()[4], 0);
    EXPECT_EQ(skipping.GetPeriods()[5], 4) << "period 5 keeps the count of the same period a year before";
    EXPECT_EQ(skipping.GetTotal(), 5);

    // A whole cycle or more into the same period is no change.
    simPeriodCounter cycle(12);
    cycle.Advance(0.01f);
    cycle.Add(5);
    EXPECT_FALSE(cycle.Advance(1.02f));
    EXPECT_EQ(cycle.GetPeriods()[0], 0);
    EXPECT_EQ(cycle.GetRunningCount(), 5);

    EXPECT_FALSE(cycle.Advance(-0.5f));
    EXPECT_FLOAT_EQ(cycle.GetLastTime(), 1.02f);
    EXPECT_EQ(cycle.Reset(), 12u);
    EXPECT_FLOAT_EQ(cycle.GetLastTime(), -1.0f);
    EXPECT_EQ(cycle.GetRunningCount(), 0);
}

TEST(simPeriodCounter, TheRecordIsReadBackAndKeepsItsPeriods)
{
    simPeriodCounter counter(12);
    counter.Advance(0.01f);
    counter.Add(3);
    counter.Advance(0.2f);
    counter.Add(2);
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(counter.Serialize(stream));
    // Header (4) and start tag (2), then 4 + 4 + (4 + 48) + 4, then the end tag (2).
    EXPECT_EQ(stream.GetLength(), 6u + 64u + 2u);
    std::vector<uint8_t> bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());

    simPeriodCounter read(12);
    stream.Seek(0, 0);
    stream.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(read.Serialize(stream));
    EXPECT_FLOAT_EQ(read.GetLastTime(), 0.2f);
    EXPECT_EQ(read.GetRunningCount(), 2);
    EXPECT_EQ(read.GetPeriods()[0], 3);
    EXPECT_EQ(read.GetTotal(), 3);

    // Fourteen stored periods: twelve are kept, the last two dropped.
    std::vector<uint8_t> more(bytes.begin(), bytes.begin() + 18);
    const uint32_t fourteen = 14;
    std::memcpy(more.data() + 14, &fourteen, 4);
    for (int32_t i = 0; i < 14; ++i)
        more.insert(more.end(), {uint8_t(i + 1), 0, 0, 0});
    more.insert(more.end(), {9, 0, 0, 0, 0xED, 0xED});
    qkStreamBin large;
    large.CreateCopy(more.data(), uint32_t(more.size()), uint32_t(more.size()));
    large.SetMode(qkSTREAM_MODE_READ);
    simPeriodCounter dropped(12);
    EXPECT_TRUE(dropped.Serialize(large));
    EXPECT_EQ(dropped.GetPeriods().size(), 12u);
    EXPECT_EQ(dropped.GetPeriods()[11], 12);
    EXPECT_EQ(dropped.GetTotal(), 9);

    // A count beyond the data stops at its end and keeps the counter as it was.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 30);
    const uint32_t huge = 0x40000000u;
    std::memcpy(cut.data() + 14, &huge, 4);
    qkStreamBin shortStream;
    shortStream.CreateCopy(cut.data(), uint32_t(cut.size()), uint32_t(cut.size()));
    shortStream.SetMode(qkSTREAM_MODE_READ);
    simPeriodCounter kept(12);
    kept.Add(6);
    EXPECT_FALSE(kept.Serialize(shortStream));
    EXPECT_EQ(kept.GetRunningCount(), 6);
    EXPECT_FLOAT_EQ(kept.GetLastTime(), -1.0f);
}

TEST(simPeriodCounter, ARecordOfAnotherVersionLeavesTheCounter)
{
    // Version 1, tagged: header with bit 31, start tag, then only the end tag.
    const uint8_t bytes[] = {1, 0, 0, 0x80, 0xBE, 0xBE, 0xED, 0xED};
    qkStreamBin stream;
    stream.CreateCopy(bytes, sizeof bytes, sizeof bytes);
    stream.SetMode(qkSTREAM_MODE_READ);
    simPeriodCounter counter(12);
    counter.Add(4);
    counter.Serialize(stream);
    EXPECT_EQ(counter.GetRunningCount(), 4);
}

} // namespace
