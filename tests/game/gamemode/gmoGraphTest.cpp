// Tests of the information panels' graphs: the scale maximum, the last samples of a ring, the polyline's points,
// the value labels and the durations written in years and months.
#include "gmoGraph.h"
#include "gmoFormatYearsMonths.h"
#include "qkMem.h"
#include "qoWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies the narrowed text into a std::string before the temporary ends, so that EXPECT_EQ
// compares and prints characters, not pointers.
std::string GraphText(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

TEST(gmoGraphTest, TheScaleMaximumRoundsUpToAStepAndStartsAtOneStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        std::vector<float> samples;
        float step;
        float expected;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 500.0f, 500.0f},       // all zeros: one step
        {{}, 100.0f, 100.0f},                       // empty: one step
        {{120.0f, 499.0f}, 500.0f, 500.0f},         // below a step
        {{500.0f}, 500.0f, 500.0f},                 // on a step stays
        {{501.0f, 20.0f}, 500.0f, 1000.0f},         // past a step
        {{-250.0f, -10.0f}, 100.0f, 100.0f},        // all below 0: the plot starts at 0
        {{nan, 250.0f, inf, -inf}, 100.0f, 300.0f}, // not-a-number and infinities count 0
        {{50.0f}, 0.0f, 50.0f},                     // a step of 0 counts 1
    };
    // The sample count and step go into the message because the loop runs all cases under one
    // line; they tell which one failed.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gmoGraphRoundedMax(c.samples, c.step), c.expected) << c.samples.size() << " " << c.step;
}

TEST(gmoGraphTest, TenSamplesOfSixtyRecordedMonthsAreTheLastTen)
{
    // Months 1 to 60 recorded in a ring of 60: the next slot (the oldest) is where month 1 sits again.
    for (uint32_t next : {0u, 7u, 59u})
    {
        std::vector<float> ring(60);
        // Month 1 goes to slot next and the others follow, wrapping at 60. With next = 7, month 54
        // wraps to slot 0 and month 60 lands in slot 6, just before the oldest.
        for (uint32_t month = 1; month <= 60; ++month)
            ring[(next + month - 1) % 60] = float(month);
        const std::vector<float> last = gmoGraphLastSamples(ring, next, 10);
        ASSERT_EQ(last.size(), 10u);
        // The result must be ordered oldest first: months 51 to 60, wherever the ring wraps.
        for (uint32_t i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ(last[i], float(51 + i)) << next;
        // Asking for exactly the ring's size is the upper limit and still gives the whole ring in
        // recorded order.
        const std::vector<float> all = gmoGraphLastSamples(ring, next, 60);
        ASSERT_EQ(all.size(), 60u);
        EXPECT_FLOAT_EQ(all.front(), 1.0f);
        EXPECT_FLOAT_EQ(all.back(), 60.0f);
    }
    // More samples than the ring holds gives an empty result, not a shortened one, and so does a
    // count of 0.
    EXPECT_TRUE(gmoGraphLastSamples(std::vector<float>(5), 0, 10).empty());
    EXPECT_TRUE(gmoGraphLastSamples(std::vector<float>(5), 0, 0).empty());
}

TEST(gmoGraphTest, ThePointsSpanThePlotAndClampToItsHeight)
{
    // The plot begins 40 right of and 30 below the panel's corner, reaches the panel's right edge
    // (50 + 160 = 10 + 200) and ends 10 above its bottom, so the axis lies at 50 + 60 = 110.
    const gmoGraphFrame frame = gmoGraphFrame::Of(10.0f, 20.0f, 200.0f, 100.0f, 0.5f);
    EXPECT_FLOAT_EQ(frame.m_Origin.x, 50.0f);
    EXPECT_FLOAT_EQ(frame.m_Origin.y, 50.0f);
    EXPECT_FLOAT_EQ(frame.m_PlotWidth, 160.0f);
    EXPECT_FLOAT_EQ(frame.m_PlotHeight, 60.0f);
    const std::vector<float> ring = {0.0f, 50.0f, 100.0f, 250.0f, -5.0f};
    // Five samples over a width of 100 stand 20 apart, so the last is at 130 and not at 150. The
    // height is 110 - 60 * value / 100: 50 gives 80, while 250 is held at the top (50) and -5 on
    // the axis (110).
    const std::vector<P2f> points = gmoGraphSeriesPoints(frame, 100.0f, 100.0f, ring, 0, 5);
    ASSERT_EQ(points.size(), 5u);
    const float xs[5] = {50.0f, 70.0f, 90.0f, 110.0f, 130.0f};
    const float ys[5] = {110.0f, 80.0f, 50.0f, 50.0f, 110.0f};
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_FLOAT_EQ(points[i].x, xs[i]) << i;
        EXPECT_FLOAT_EQ(points[i].y, ys[i]) << i;
    }
    // A series of zeros on its own scale lies on the axis.
    const std::vector<float> zeros(4, 0.0f);
    // The rounded maximum of zeros is one step, 100, so the points are scaled by 100 and not by 0.
    for (const P2f& p : gmoGraphSeriesPoints(frame, 100.0f, gmoGraphRoundedMax(zeros, 100.0f), zeros, 0, 4))
        EXPECT_FLOAT_EQ(p.y, 110.0f);
    // Six points from a ring of five give no line at all, as with the last samples.
    EXPECT_TRUE(gmoGraphSeriesPoints(frame, 100.0f, 100.0f, ring, 0, 6).empty());
}

TEST(gmoGraphTest, TheFormsShareThePlotWidthByTheirOwnRule)
{
    // With 60 samples a width of 160 becomes about 157.4 by the first rule and about 133.3 by the
    // second, so the two can't be exchanged.
    EXPECT_FLOAT_EQ(gmoGraphTreasuryWidth(160.0f, 60), 160.0f * 60.0f / 61.0f);
    EXPECT_FLOAT_EQ(gmoGraphListWidth(160.0f, 60), 160.0f * 5.0f / 6.0f);
}

TEST(gmoGraphTest, TheLabelsShowTheMaximumAndItsQuarters)
{
    // The third label is null to check that a panel lacking one label still gets its others
    // written.
    qoWidget* labels[4] = {qkNEW(0, qoWidget), qkNEW(0, qoWidget), nullptr, qkNEW(0, qoWidget)};
    gmoGraphWriteLabels(labels, 1000.0f);
    EXPECT_EQ(GraphText(labels[0]->GetText()), "250");
    EXPECT_EQ(GraphText(labels[1]->GetText()), "500");
    EXPECT_EQ(GraphText(labels[3]->GetText()), "1000");
    // A quarter of 10 is 2.5 and its label reads 2: the labels carry no decimals.
    gmoGraphWriteLabels(labels, 10.0f);
    EXPECT_EQ(GraphText(labels[0]->GetText()), "2");
    EXPECT_EQ(GraphText(labels[1]->GetText()), "5");
    // No widget manager holds these labels, so the test frees them itself.
    for (qoWidget* label : labels)
        qkDELETE(label);
}

TEST(gmoGraphTest, DurationsAreWrittenInYearsAndMonths)
{
    const qkUniString year = qkToWideString(qkString("years"));
    const qkUniString month = qkToWideString(qkString("months"));
    struct Case
    {
        float years;
        const char* expected;
    } cases[] = {
        {5.0f, "5 years 0 months"},
        {0.5f, "0 years 6 months"},
        {2.25f, "2 years 3 months"},
        {0.0f, "0 years 0 months"},
        {std::numeric_limits<float>::quiet_NaN(), "0 years 0 months"},
        {std::numeric_limits<float>::infinity(), "0 years 0 months"},
    };
    // The part after the whole years is counted in twelfths: 2.25 gives 2 years and 0.25 * 12 = 3
    // months. Not-a-number and infinity are written as a duration of 0.
    for (const Case& c : cases)
        EXPECT_EQ(GraphText(gmoFormatYearsMonths(c.years, year, month)), c.expected) << c.years;
}

} // namespace
