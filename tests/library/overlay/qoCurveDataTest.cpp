// Tests of the curve data shared by the tool graphs and the curve widget: values and ranges, the shift and its
// clock, the automatic scale, the series and sample counts, colours and the copy.
#include "qoCurveData.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

qoCurveData Sized(uint32_t series, int32_t samples)
{
    qoCurveData data;
    data.AddSeries(series);
    data.SetSampleCount(samples);
    return data;
}

TEST(qoCurveDataTest, TheNewestValueSetsTheSeriesRange)
{
    qoCurveData data = Sized(2, 3);
    data.SetValue(0, 7);
    data.SetValue(0, -4);
    const qoCurveSeries* series = data.GetSeries(0);
    ASSERT_NE(series, nullptr);
    EXPECT_EQ(series->m_Minimum, -4);
    EXPECT_EQ(series->m_Maximum, 0);
    EXPECT_EQ(data.GetSample(0, 2), -4);
    data.SetValue(5, 1); // out of range: ignored
    EXPECT_EQ(data.GetSeries(5), nullptr);
    EXPECT_EQ(data.GetSample(5, 0), 0);
    // A new series starts with the widest empty range.
    qoCurveData empty;
    empty.AddSeries(1);
    EXPECT_EQ(empty.GetSeries(0)->m_Minimum, INT32_MAX);
    EXPECT_EQ(empty.GetSeries(0)->m_Maximum, INT32_MIN);
}

TEST(qoCurveDataTest, SeriesAndSampleCountsInEitherOrder)
{
    for (const bool seriesFirst : {true, false})
    {
        qoCurveData data;
        if (seriesFirst)
        {
            data.AddSeries(2);
            data.SetSampleCount(50);
        }
        else
        {
            data.SetSampleCount(50);
            data.AddSeries(2);
        }
        ASSERT_EQ(data.GetSeriesCount(), 2u) << seriesFirst;
        for (uint32_t s = 0; s < 2; ++s)
        {
            ASSERT_EQ(data.GetSeries(s)->GetSampleCount(), 50u) << seriesFirst;
            for (uint32_t i = 0; i < 50; ++i)
                EXPECT_EQ(data.GetSample(s, i), 0);
        }
    }
    // Series are added to those there; a negative count is none.
    qoCurveData data = Sized(10, -5);
    data.AddSeries(10);
    EXPECT_EQ(data.GetSeriesCount(), 20u);
    EXPECT_EQ(data.GetSampleCount(), 0);
    data.ClearSeries();
    EXPECT_EQ(data.GetSeriesCount(), 0u);
}

TEST(qoCurveDataTest, TheFirstAdvanceShiftsAtOnceThenOncePerPeriod)
{
    qoCurveData data = Sized(1, 3);
    data.SetValue(0, 5);
    EXPECT_TRUE(data.Advance(16.0f)) << "the accumulator starts full";
    EXPECT_EQ(data.GetSample(0, 1), 5);
    EXPECT_EQ(data.GetSample(0, 2), 5);
    EXPECT_FALSE(data.Advance(900.0f));
    EXPECT_TRUE(data.Advance(100.0f));
    // A frame longer than two periods still shifts once.
    EXPECT_TRUE(data.Advance(2500.0f));
    EXPECT_FLOAT_EQ(data.GetAccumulator(), 16.0f + 2500.0f - 1000.0f);
    data.SetRunning(false);
    EXPECT_FALSE(data.Advance(1000.0f));
    // The tool graphs' own period of 500 ms: the full accumulator is worked off one shift a call.
    qoCurveData half = Sized(1, 3);
    half.SetPeriod(500.0f);
    EXPECT_TRUE(half.Advance(500.0f));
    EXPECT_TRUE(half.Advance(300.0f));
    EXPECT_TRUE(half.Advance(300.0f));
    EXPECT_TRUE(half.Advance(0.0f));
    EXPECT_FALSE(half.Advance(300.0f));
    EXPECT_FLOAT_EQ(half.GetAccumulator(), 400.0f);
}

TEST(qoCurveDataTest, TheScaleFollowsTheDataWhenAutomatic)
{
    qoCurveData data = Sized(2, 4);
    data.SetAutoScale(true);
    for (int i = 0; i < 4; ++i)
    {
        data.SetValue(0, 7);
        data.SetValue(1, 7);
        data.Shift();
    }
    EXPECT_EQ(data.GetDataMinimum(), 7);
    EXPECT_EQ(data.GetDataMaximum(), 8);
    EXPECT_EQ(data.GetScaleMinimum(), 7);
    EXPECT_EQ(data.GetScaleMaximum(), 8);
    data.SetValue(1, -3);
    data.Shift();
    EXPECT_EQ(data.GetScaleMinimum(), -3);
    // A fixed scale stays.
    qoCurveData fixed = Sized(1, 4);
    fixed.SetScale(-10, 10);
    fixed.SetValue(0, 50);
    fixed.Shift();
    EXPECT_EQ(fixed.GetScaleMaximum(), 10);
    EXPECT_EQ(fixed.GetDataMaximum(), 50);
}

TEST(qoCurveDataTest, ColoursVisibilityAndTheCopy)
{
    qoCurveData data = Sized(2, 3);
    data.SetColor(0, 0x11, 0x22, 0x33, 0x44);
    EXPECT_EQ(data.GetSeries(0)->GetColor(), 0x44112233u);
    EXPECT_FALSE(data.GetSeries(0)->m_Visible);
    data.SetVisible(0, true);
    data.SetValue(0, 9);
    data.SetScale(1, 2);
    data.SetPeriod(250.0f);
    data.SetAutoScale(true);
    const qoCurveData copy(data);
    EXPECT_EQ(copy.GetSeriesCount(), 2u);
    EXPECT_EQ(copy.GetSeries(0)->GetSampleCount(), 3u);
    EXPECT_EQ(copy.GetSample(0, 2), 0) << "sample values are not copied";
    EXPECT_TRUE(copy.GetSeries(0)->m_Visible);
    EXPECT_EQ(copy.GetSeries(0)->GetColor(), 0x44112233u);
    EXPECT_EQ(copy.GetScaleMaximum(), 2);
    EXPECT_FLOAT_EQ(copy.GetPeriod(), 250.0f);
    EXPECT_TRUE(copy.IsAutoScale());
}

} // namespace
