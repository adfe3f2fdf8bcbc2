// Tests of the curve graph's data: last samples, ranges, colours and the advance.
#include "qoCurveSet.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(qoCurveSetTest, TheLastSampleSetsTheCurvesRange)
{
    qoCurveSet set;
    set.SetSize(2, 3);
    set.SetLastSample(0, 7);
    set.SetLastSample(0, -4);
    const qoCurve* curve = set.GetCurve(0);
    ASSERT_NE(curve, nullptr);
    // The range fits the samples now held, 0, 0 and -4. The 7 was overwritten in the same place,
    // so it leaves no trace in the maximum.
    EXPECT_EQ(curve->m_Minimum, -4);
    EXPECT_EQ(curve->m_Maximum, 0);
    EXPECT_EQ(set.GetSample(0, 2), -4);
    set.SetLastSample(5, 1); // out of range: ignored
    EXPECT_EQ(set.GetCurve(5), nullptr);
}

TEST(qoCurveSetTest, TheOverallRangeIsNeverEmpty)
{
    qoCurveSet set;
    int32_t low = 1, high = 1;
    // Without curves there is no range, and the result says so.
    EXPECT_FALSE(set.GetRange(low, high));
    set.SetSize(2, 2);
    ASSERT_TRUE(set.GetRange(low, high));
    // The samples are still all 0, so the maximum is raised to 1 to keep a height above zero.
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 1);
    set.SetLastSample(1, 9);
    set.SetLastSample(0, -2);
    ASSERT_TRUE(set.GetRange(low, high));
    // The range spans both curves: -2 comes from curve 0 and 9 from curve 1.
    EXPECT_EQ(low, -2);
    EXPECT_EQ(high, 9);
}

TEST(qoCurveSetTest, TheCurvesMoveOnOnceTheUpdateTimeIsReached)
{
    qoCurveSet set;
    set.SetSize(1, 3);
    set.SetUpdateTime(500.0f);
    set.SetLastSample(0, 5);
    EXPECT_FALSE(set.Advance(300.0f));
    EXPECT_TRUE(set.Advance(300.0f));
    // The two calls add up to 600 ms; one period of 500 is taken off and 100 is carried over.
    EXPECT_FLOAT_EQ(set.GetAccumulator(), 100.0f);
    EXPECT_EQ(set.GetSample(0, 1), 5);
    // The shift moves the 5 to index 1 and leaves it in the last place too, so a curve without a
    // new sample runs on level.
    EXPECT_EQ(set.GetSample(0, 2), 5);
    set.SetEnabled(false);
    EXPECT_FALSE(set.Advance(1000.0f));
    // Time passed while disabled is not added up.
    EXPECT_FLOAT_EQ(set.GetAccumulator(), 100.0f);
}

TEST(qoCurveSetTest, ColoursAndVisibilityAreStored)
{
    qoCurveSet set;
    set.SetSize(1, 1);
    set.SetColor(0, 0x11, 0x22, 0x33, 0x44);
    // The fourth argument goes into the top byte, above the first three in their order.
    EXPECT_EQ(set.GetColor(0), 0x44112233u);
    EXPECT_FALSE(set.IsVisible(0));
    set.SetVisible(0, true);
    EXPECT_TRUE(set.IsVisible(0));
    set.SetAutoScale(true);
    EXPECT_TRUE(set.IsAutoScale());
}

} // namespace
