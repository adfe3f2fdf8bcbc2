// Tests of the progress bar: the clamping, the PB_ keys, the colour steps and the fill rectangles.
#include "qoWidgetProgressBar.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

// A 100 by 40 bar at (10, 20) keeps the expected numbers readable, as one percent of the range is
// one unit of width. The vertical bar fills from its bottom edge: 50 of 0..100 covers 20 of the 40
// units, so y is 20 + 40 - 20 = 40.
TEST(qoWidgetProgressBar, ColourStepsAndFillRectangles)
{
    const struct
    {
        const char* m_Case;
        float m_Min, m_Max, m_Current;
        bool m_Vertical, m_Zero;
        bool m_Fills;
        float m_X, m_Y, m_W, m_H;
        // With zero centring the fill starts at the middle, x = 60: -25 of -50..50 reaches 25 to
        // the left (35 to 60), while 0 still draws a sliver 1 wide. The colour follows the share
        // of the whole range, so -25 counts as 25 percent and is red.
        uint32_t m_Color;
    } cases[] = {
        {"25 of 0..200", 0, 200, 50, false, false, true, 10, 20, 25, 40, 0xFFFF0000u},
        {"60 of 0..100", 0, 100, 60, false, false, true, 10, 20, 60, 40, 0xFFFFFF00u},
        {"vertical 50 of 0..100", 0, 100, 50, true, false, true, 10, 40, 100, 20, 0xFFFF7F00u},
        {"0 of -50..50", -50, 50, 0, false, true, true, 60, 20, 1, 40, 0xFFFF7F00u},
        {"-25 of -50..50", -50, 50, -25, false, true, true, 35, 20, 25, 40, 0xFFFF0000u},
        {"25 of -50..50", -50, 50, 25, false, true, true, 60, 20, 25, 40, 0xFFFFFF00u},
        {"vertical -25 of -50..50", -50, 50, -25, true, true, true, 10, 30, 100, 10, 0xFFFF0000u},
        {"an empty range", 5, 5, 5, false, false, false, 0, 0, 0, 0, 0xFFFF0000u},
        {"an inverted range", 5, 1, 1, false, false, false, 0, 0, 0, 0, 0xFFFF0000u},
    };
    for (const auto& c : cases)
    {
        qoWidgetProgressBar bar;
        bar.SetPositionAndUpdate(10, 20);
        bar.SetSizeAndUpdate(100, 40);
        // The current value comes first, before the minimum and maximum.
        bar.SetMinMax(c.m_Current, c.m_Min, c.m_Max);
        bar.SetVertical(c.m_Vertical);
        bar.SetZeroCenter(c.m_Zero);
        float x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(bar.GetFillRect(x, y, w, h), c.m_Fills) << c.m_Case;
        EXPECT_EQ(bar.GetFillColor(), c.m_Color) << c.m_Case;
        // An empty range such as 5..5 has a width of zero, and dividing by it would give NaN or
        // infinity.
        EXPECT_TRUE(std::isfinite(bar.GetPercentage())) << c.m_Case;
        if (!c.m_Fills)
            continue;
        EXPECT_FLOAT_EQ(x, c.m_X) << c.m_Case;
        EXPECT_FLOAT_EQ(y, c.m_Y) << c.m_Case;
        EXPECT_FLOAT_EQ(w, c.m_W) << c.m_Case;
        EXPECT_FLOAT_EQ(h, c.m_H) << c.m_Case;
    }
    // Above every threshold (a value typed past the maximum) the last step's colour.
    qoWidgetProgressBar bar;
    bar.SetMinimum(0);
    bar.SetMaximum(100);
    bar.SetMinMax(50, 0, 100);
    bar.SetMaximum(20);
    EXPECT_EQ(bar.GetFillColor(), 0xFF00FF00u);
}

TEST(qoWidgetProgressBar, ClampingAndKeys)
{
    qoWidgetProgressBar bar;
    EXPECT_EQ(bar.GetMaximum(), 0.0f);
    bar.SetMinMax(150, 0, 100);
    EXPECT_EQ(bar.GetCurrent(), 100.0f);
    // NaN compares false with both limits, so a clamp built on comparisons alone would let it
    // through.
    bar.SetValue(NAN);
    EXPECT_EQ(bar.GetCurrent(), 0.0f);

    qoRegisterWidgetCreators();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qoWidgetProgressBar"));
    const std::string path = (temp.Path() / "p.ini").string();
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // manager reads it. For the switches 3 reads as on but 2 as off, so non-zero is not enough.
    std::ofstream(path) << "[P]\nTYPE = PROGRESS\nPARENT = ROOT\nPB_MAX_PROGRESS = 100\nPB_CURRENT_PROGRESS = 150\n"
                           "PB_VERTICAL = 3\nPB_ZERO_CENTER = 2\nPB_MIN_PROGRESS = nan\n";
    qoWidgetManager manager;
    ASSERT_TRUE(manager.LoadDefinitionFile(path.c_str()));
    auto* read = dynamic_cast<qoWidgetProgressBar*>(manager.FindWidget("P"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCurrent(), 100.0f);
    EXPECT_EQ(read->GetMinimum(), 0.0f);
    EXPECT_TRUE(read->IsVertical());
    EXPECT_FALSE(read->IsZeroCentered());
    qoDefinitionLineWriter writer;
    read->SaveDefinition(writer);
    // rfind from position 0 can match only at the start, which makes this a prefix test; whatever
    // follows ENABLE is left open.
    EXPECT_EQ(std::string(writer.GetText().c_str())
                  .rfind("PB_MIN_PROGRESS = 0\nPB_MAX_PROGRESS = 100\nPB_CURRENT_PROGRESS = 100\nPB_VERTICAL = 1\n"
                         "PB_ZERO_CENTER = 0\nENABLE = 0\n",
                         0),
              0u)
        << writer.GetText().c_str();
}
