// Tests of the raster manager: the frame's bar, the scaling of the owners' bars and the channels' places.
#include "qgRasterManager.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgRasterBar.h"
#include "qkPerformanceClock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Drives the raster manager with a counter moved by hand and a fixed tick rate, so that bar
// lengths come out as exact numbers. The fixture puts both hooks in place and then makes the
// engine, whose draw list records what the bars draw. The tests set ticks or move the counter,
// draw, and compare bar values and draw records. The list is cleared right before the step under
// test, so that the records counted belong to that step alone.
int64_t s_Now = 0;
int64_t HandCounter()
{
    return s_Now;
}
// One million ticks a second: a tick is 0.001 ms and k = 0.008, so 10 ms (10000 ticks) make t x k = 80.
bool MegaHertz(uint64_t* frequency)
{
    *frequency = 1000000;
    return true;
}

class qgRasterManagerTest : public testing::Test
{
protected:
    // Both hooks are static and outlast a test, so their previous values are kept for TearDown.
    void SetUp() override
    {
        m_PreviousQuery = qkPerformanceClock::SetFrequencyQuery(&MegaHertz);
        m_PreviousCounter = qgRasterManager::SetCounter(&HandCounter);
        // A start other than 0 tells a stored start time from a field that was never set.
        s_Now = 1000;
        m_Engine = qgEngineDx::Create();
    }
    void TearDown() override
    {
        // The engine goes while the test's hooks still stand; they are then put back in the
        // reverse order of SetUp.
        qgEngineDx::Destroy();
        qgRasterManager::SetCounter(m_PreviousCounter);
        qkPerformanceClock::SetFrequencyQuery(m_PreviousQuery);
    }
    qkPerformanceClock::FrequencyQuery m_PreviousQuery = nullptr;
    qgRasterManager::CounterRead m_PreviousCounter = nullptr;
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(qgRasterManagerTest, ChannelsTakeTheirPlacesBelowTheFrameBar)
{
    qgRasterManager raster(P3f{10.0f, 20.0f, 0.0f});
    ASSERT_EQ(raster.GetChannelCount(), 1u);
    EXPECT_STREQ(raster.GetChannel(0).m_Name, "Total Time");
    EXPECT_EQ(raster.GetChannel(0).m_Start, 1000); // measuring from the making
    EXPECT_FLOAT_EQ(raster.GetTickFactor(), 0.008f);
    // The array has an address of its own to compare: the channel must hold this very pointer and
    // not a copy of the text, so a name has to outlive the manager.
    static const char name[] = "Render";
    EXPECT_FLOAT_EQ(raster.AddChannel(name), 1.0f);
    EXPECT_EQ(raster.GetChannel(1).m_Name, name);
    EXPECT_EQ(raster.GetBar(0).GetX(), 10);
    // The frame's bar starts 16 below the given y (20 + 16 = 36). The next bar follows one bar
    // height lower, 36 + 8 = 44, with no gap.
    EXPECT_EQ(raster.GetBar(0).GetY(), 36);
    EXPECT_EQ(raster.GetBar(1).GetY(), 44);
    EXPECT_EQ(raster.GetBar(1).GetWidth(), 800);
    EXPECT_EQ(raster.GetBar(1).GetHeight(), 8);
}

TEST_F(qgRasterManagerTest, UpdateScalesTheBarsByTheRange)
{
    struct Case
    {
        int64_t frameTicks;
        int64_t channelTicks;
        bool automatic;
        float total;
        float drawnWidth;
        float range;
        float channelValue;
    };
    // The channel's 5000 ticks make 5000 x 0.008 = 40 pixels, which the automatic range divides:
    // 40 / 5 = 8 and 40 / 6 = 6.6667. With the fixed range the 40 stays undivided.
    const Case cases[] = {
        {10000, 5000, true, 96.0f, 96.0f, 5.0f, 8.0f},       // 10 ms: a fifth more than 80, range 5, factor k / 5
        {10000, 5000, false, 80.0f, 80.0f, 6.0f, 40.0f},     // fixed range: t x k, 6 and k
        {100000, 5000, true, 960.0f, 800.0f, 6.0f, 6.6667f}, // 960 pixels pass one width: range 6 (the bar is clamped)
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frameTicks);
        s_Now = 1000;
        qgRasterManager raster(P3f{10.0f, 20.0f, 0.5f});
        raster.SetAutomaticRange(c.automatic);
        raster.AddChannel("Render");
        raster.GetBar(1).SetTicks(c.channelTicks);
        m_Engine->ClearDrawList();
        s_Now += c.frameTicks;
        raster.Update();
        EXPECT_EQ(raster.GetBar(0).GetTicks(), c.frameTicks);
        EXPECT_NEAR(raster.GetBar(0).GetValue(), c.drawnWidth, 0.01f); // the length drawn
        // The range is read from the class and not from a bar, so the bars share it, and it is not
        // tied to one manager.
        EXPECT_FLOAT_EQ(qgRasterBar::GetRange(), c.range);
        EXPECT_NEAR(raster.GetBar(1).GetValue(), c.channelValue, 0.001f);
        // The frame's channel starts again at once.
        EXPECT_EQ(raster.GetChannel(0).m_Start, s_Now);
        EXPECT_EQ(raster.GetChannel(0).m_Time, 0);
        EXPECT_EQ(raster.GetChannel(0).m_Count, 0u);
        // Two bars, each its outline and then itself in its own colours, the frame's clamped to the bar width.
        const std::vector<qgDrawRecord>& draws = m_Engine->GetDrawList();
        ASSERT_EQ(draws.size(), 4u);
        EXPECT_FLOAT_EQ(draws[0].m_X, 9.0f);
        EXPECT_FLOAT_EQ(draws[0].m_Y, 35.0f);
        // The length is cut to whole pixels before it is drawn: 6.6667 gives a bar of 6. The
        // outline lies one pixel further left and up and is one pixel wider.
        EXPECT_FLOAT_EQ(draws[0].m_Width, float(int32_t(c.drawnWidth)) + 1.0f);
        EXPECT_EQ(draws[0].m_Colour, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(draws[1].m_X, 10.0f);
        EXPECT_FLOAT_EQ(draws[1].m_Y, 36.0f);
        EXPECT_FLOAT_EQ(draws[1].m_Width, float(int32_t(c.drawnWidth)));
        EXPECT_FLOAT_EQ(draws[1].m_Height, 8.0f);
        EXPECT_EQ(draws[1].m_Colour, 0xFF7878FFu);
        EXPECT_FLOAT_EQ(draws[3].m_Y, 44.0f);
        EXPECT_FLOAT_EQ(draws[3].m_Width, float(int32_t(c.channelValue)));
    }
}

// A second Update at the same counter value measures 0 ticks and leaves the bars as they were. Bar
// 1 holds 9000 ticks by then, which would give 72 / 5 = 14.4, but its value stays at the 40 / 5 =
// 8 of the first Update.
TEST_F(qgRasterManagerTest, FrameOfNoTicksChangesNoBar)
{
    qgRasterManager raster(P3f{0.0f, 0.0f, 0.0f});
    raster.AddChannel("Render");
    raster.GetBar(1).SetTicks(5000);
    s_Now += 10000;
    raster.Update();
    const float before = raster.GetBar(1).GetValue();
    m_Engine->ClearDrawList();
    raster.GetBar(1).SetTicks(9000);
    raster.Update(); // the counter has not moved
    EXPECT_EQ(raster.GetBar(0).GetTicks(), 10000);
    EXPECT_NEAR(raster.GetBar(0).GetValue(), 96.0f, 0.01f);
    EXPECT_FLOAT_EQ(raster.GetBar(1).GetValue(), before);
    EXPECT_TRUE(m_Engine->GetDrawList().empty());
}

// The bar width of 800 is divided by the number of segments, and a part of a segment at the end is
// left out. For 2.5 a segment is 320 wide, so two are drawn, at x 10 and 330; for 0.5 it would be
// 1600 wide and nothing is drawn.
TEST_F(qgRasterManagerTest, ScaleDrawsWholeSegmentsInAlternatingColours)
{
    const uint32_t blue = 0xFF000064u, red = 0xFF640000u;
    struct Case
    {
        float segments;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {0.5f, {}},          {0.0f, {}},
        {1.0f, {blue}},      {3.0f, {blue, red, blue}},
        {2.5f, {blue, red}}, {4.0f, {blue, red, blue, red}},
    };
    qgRasterManager raster(P3f{10.0f, 20.0f, 0.0f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.segments);
        m_Engine->ClearDrawList();
        raster.DrawScale(c.segments);
        const std::vector<qgDrawRecord>& draws = m_Engine->GetDrawList();
        ASSERT_EQ(draws.size(), c.colours.size());
        const float width = 800.0f / c.segments;
        for (size_t i = 0; i < draws.size(); ++i)
        {
            EXPECT_EQ(draws[i].m_Colour, c.colours[i]);
            EXPECT_FLOAT_EQ(draws[i].m_X, 10.0f + float(i) * width);
            EXPECT_FLOAT_EQ(draws[i].m_Width, width);
            // The scale's y is both the top and the height.
            EXPECT_FLOAT_EQ(draws[i].m_Y, 28.0f);
            EXPECT_FLOAT_EQ(draws[i].m_Height, 28.0f);
        }
    }
}

TEST_F(qgRasterManagerTest, BarDrawsItsOutlineThenItselfInItsColours)
{
    qgRasterBar bar(100, 50, 800, 8);
    // A new bar is light blue (red and green 120) on a white outline.
    EXPECT_EQ(bar.GetColour(), 0xFF7878FFu);
    EXPECT_EQ(bar.GetOutlineColour(), 0xFFFFFFFFu);
    struct Case
    {
        float length;
        bool outline;
        uint32_t option;
    };
    const Case cases[] = {{0.0f, true, 3}, {42.0f, true, 0}, {42.0f, false, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        m_Engine->ClearDrawList();
        bar.Draw(c.length, c.option, c.outline);
        // Draw stores the length as the bar's width, cut to whole pixels, in place of the 800 it
        // was made with.
        EXPECT_EQ(bar.GetWidth(), int32_t(c.length));
        const std::vector<qgDrawRecord>& draws = m_Engine->GetDrawList();
        ASSERT_EQ(draws.size(), c.outline ? 2u : 1u);
        if (c.outline)
        {
            // A bar of length 0 still shows its outline, one pixel wide.
            EXPECT_FLOAT_EQ(draws[0].m_X, 99.0f);
            EXPECT_FLOAT_EQ(draws[0].m_Y, 49.0f);
            EXPECT_FLOAT_EQ(draws[0].m_Width, c.length + 1.0f);
            EXPECT_FLOAT_EQ(draws[0].m_Height, 9.0f);
            EXPECT_EQ(draws[0].m_Colour, 0xFFFFFFFFu);
            EXPECT_EQ(draws[0].m_Flags, c.option);
        }
        const qgDrawRecord& body = draws.back();
        EXPECT_FLOAT_EQ(body.m_X, 100.0f);
        EXPECT_FLOAT_EQ(body.m_Width, c.length);
        EXPECT_FLOAT_EQ(body.m_Height, 8.0f);
        EXPECT_EQ(body.m_Colour, 0xFF7878FFu);
        EXPECT_EQ(body.m_Flags, c.option);
    }
}

// The three values replace the colour bytes and leave the alpha byte: 255, 0, 255 turn 0xFF7878FF
// into 0xFFFF00FF. A channel number beyond the last is ignored, and the frame's bar keeps its
// colour.
TEST_F(qgRasterManagerTest, ChannelColourSetsThatBarAndKeepsItsAlpha)
{
    qgRasterManager raster(P3f{0.0f, 0.0f, 0.0f});
    raster.AddChannel("Render");
    raster.SetChannelColour(1, 255, 0, 255);
    raster.SetChannelColour(5, 1, 2, 3); // no such channel
    EXPECT_EQ(raster.GetBar(1).GetColour(), 0xFFFF00FFu);
    EXPECT_EQ(raster.GetBar(0).GetColour(), 0xFF7878FFu);
    raster.GetBar(1).SetTicks(5000);
    m_Engine->ClearDrawList();
    s_Now += 10000;
    raster.Update();
    ASSERT_EQ(m_Engine->GetDrawList().size(), 4u);
    // Records 0 and 1 belong to the frame's bar, 2 is the channel's outline and 3 the channel's
    // bar.
    EXPECT_EQ(m_Engine->GetDrawList()[3].m_Colour, 0xFFFF00FFu);
}
