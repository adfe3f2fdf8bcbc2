// Tests of the profiler: channels numbered after "Total Time", the frame report written once by its countdown,
// the frame-rate block with and without primitives and with 64-bit triangle rates, the loading report, the
// statistics text and the debug menu's display switches.
#include "genModuleProfiler.h"
#include "coDebugMenu.h"
#include "qgRasterBar.h"
#include "qgRasterManager.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads in binary mode so that line ends arrive as they stand in the file and can be compared with
// "\n" exactly. A file that cannot be opened gives an empty string, so a missing report shows up
// as a failed comparison.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The counts the profiler sees. SetUp registers a lambda without captures that returns this
// variable, so a test changes its fields and the next report picks them up.
genModuleProfiler::DisplayCounts s_Counts;

class genModuleProfilerTest : public testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body but still run TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("genModuleProfiler"));
        m_Profiler.Ignite("");
        // Reports go to the temporary folder, where Report() looks for them.
        m_Profiler.SetReportFolder(qkString(m_Temp.Path().string().c_str()));
        s_Counts = genModuleProfiler::DisplayCounts();
        genModuleProfiler::SetDisplayCounter([] { return s_Counts; });
    }
    // The counter and the figures are set through the class, not the object, so they would outlast
    // the test. The figures are also passed by address and the tests point them at local
    // variables, so the pointer has to be cleared before another test builds a report.
    void TearDown() override
    {
        genModuleProfiler::SetDisplayCounter(nullptr);
        genModuleProfiler::SetFrameFigures(nullptr);
        m_Profiler.Shutdown();
    }
    std::filesystem::path Report(const char* name) const { return m_Temp.Path() / name; }

    // Declared before the profiler, so the folder is destroyed after it.
    vhTempFolder m_Temp;
    genModuleProfiler m_Profiler{nullptr};
};

// The first added channel gets 1 because index 0 is taken already; the later ones count up in the
// order of the calls.
TEST_F(genModuleProfilerTest, ChannelsAreNumberedAfterTheManagersOwnAndKeepTheirNamesAndColours)
{
    EXPECT_EQ(genModuleProfiler::GetInstance(), &m_Profiler);
    std::string name = "Tous : Process";
    EXPECT_EQ(m_Profiler.AddChannel("Tous : PrepareRender", 0xFF0000FFu), 1);
    EXPECT_EQ(m_Profiler.AddChannel(name.c_str(), 0xFFFF0000u), 2);
    EXPECT_EQ(m_Profiler.AddChannel("Tous : Render", 0xFFFF00FFu), 3);
    // The caller's text may go: the channel keeps its own copy.
    name = "something else entirely";
    EXPECT_STREQ(m_Profiler.GetFrameRaster()->GetChannel(2).m_Name, "Tous : Process");
    // The mask drops the top byte, so 0xFFFF0000 is compared as 0x00FF0000 and the test says
    // nothing about that byte.
    EXPECT_EQ(m_Profiler.GetFrameRaster()->GetBar(2).GetColour() & 0x00FFFFFFu, 0x00FF0000u);
    // A null name adds no channel and gives 0, an index that no added channel gets.
    EXPECT_EQ(m_Profiler.AddChannel(nullptr, 0), 0);
}

TEST_F(genModuleProfilerTest, ACountdownOfThreeWritesTheFrameReportOnTheThirdRenderOnce)
{
    m_Profiler.AddChannel("Tous : Process", 0);
    s_Counts.m_Trees = 10;
    s_Counts.m_TreesShown = 4;
    m_Profiler.SetReportCountdown(3);
    for (int frame = 1; frame <= 5; ++frame)
    {
        m_Profiler.Render();
        EXPECT_EQ(std::filesystem::exists(Report("Raster.txt")), frame == 3) << frame;
        // Removing the file makes a second write visible: if frame 4 or 5 wrote again, the file
        // would be back.
        if (frame == 3)
            std::filesystem::remove(Report("Raster.txt"));
    }
    EXPECT_FALSE(std::filesystem::exists(Report("Raster.txt")));
    m_Profiler.SetReportCountdown(1);
    m_Profiler.Render();
    const std::string text = ReadText(Report("Raster.txt"));
    // rfind with position 0 looks at the start of the text alone, so this is a "starts with"
    // check.
    EXPECT_EQ(text.rfind("Tous : Process : 0.000000 ms\n", 0), 0u) << text;
    EXPECT_NE(text.find("\n//    Frame Rate info"), std::string::npos);
    EXPECT_NE(text.find("\n\nNb displayed trees : 4 \nNb trees : 10 \nNb displayed buildings : 0 \n"),
              std::string::npos)
        << text;
    // The printed info holds the same lines as the report, without the trailing space and line
    // end.
    ASSERT_EQ(m_Profiler.GetPrintedInfo().size(), 6u);
    EXPECT_STREQ(m_Profiler.GetPrintedInfo()[0].c_str(), "Nb displayed trees : 4");
    EXPECT_STREQ(m_Profiler.GetPrintedInfo()[1].c_str(), "Nb trees : 10");
}

TEST_F(genModuleProfilerTest, TheFrameRateBlockLeavesOutTheAverageWithoutPrimitives)
{
    // The figures are frame rate, frame time, triangles, primitives and texture bytes. The first
    // row gives 50 * 1000 = 50000 triangles a second; the second 1000 / 10 = 100 triangles a
    // primitive; the third 60 * 100000000 = 6000000000, above the 32-bit limit of 4294967295; the
    // last 5 << 20 bytes, shown as 5.
    const struct
    {
        genModuleProfiler::FrameFigures m_Figures;
        const char* m_Present;
        const char* m_Absent;
    } cases[] = {
        {{50.0f, 20.0f, 1000, 0, 3u << 20}, "Nb Tri/sec : 50000\n", "Avg Tri/Prim"},
        {{50.0f, 20.0f, 1000, 10, 3u << 20}, "Avg Tri/Prim :   100\n", nullptr},
        // Sixty frames of a hundred million triangles: beyond 32 bits.
        {{60.0f, 16.0f, 100000000, 1, 0}, "Nb Tri/sec : 6000000000\n", nullptr},
        {{0.0f, 0.0f, 0, 0, 5u << 20}, "UsedTextMem :   5\n", "Avg"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Present);
        genModuleProfiler::SetFrameFigures(&c.m_Figures);
        s_Counts.m_Buildings = 7;
        s_Counts.m_BuildingsShown = 2;
        // The text starts filled to show that the block is appended and not written over it.
        qkString text("head");
        m_Profiler.BuildFrameRateInfo(text);
        const std::string block = text.c_str();
        EXPECT_EQ(block.rfind("head\n-----------------------FrameRate Info---------------------\n\nFps : ", 0), 0u);
        EXPECT_NE(block.find(c.m_Present), std::string::npos) << block;
        if (c.m_Absent != nullptr)
        {
            EXPECT_EQ(block.find(c.m_Absent), std::string::npos) << block;
        }
        EXPECT_NE(block.find("Displayed buildings : 2/7\n"), std::string::npos) << block;
    }
}

TEST_F(genModuleProfilerTest, TheLoadingReportHoldsTheTotalLineAlone)
{
    m_Profiler.WriteLoadingReport();
    EXPECT_EQ(ReadText(Report("RasterLoading.txt")), "\nTotal: 0.000000 ms 0.000000 s\n");
    // A folder that cannot be written is skipped quietly.
    m_Profiler.SetReportFolder(qkString((m_Temp.Path() / "missing" / "deeper").string().c_str()));
    m_Profiler.WriteLoadingReport();
    m_Profiler.WriteRasterReport();
    // Neither report creates the missing folders on its way.
    EXPECT_FALSE(std::filesystem::exists(m_Temp.Path() / "missing"));
}

} // namespace

TEST_F(genModuleProfilerTest, TheStatisticsTextListsTheFiguresThenThePrintedInfoTenUnitsApart)
{
    const genModuleProfiler::FrameFigures figures{25.0f, 40.0f, 1234, 56, 0};
    genModuleProfiler::SetFrameFigures(&figures);
    s_Counts.m_Puppets = 3;
    // Frame time comes first in the text although it is the second field of the figures.
    const struct
    {
        float m_Y;
        const char* m_Text;
    } before[] = {{30.0f, "Frame time: 40.000000 ms\n"},
                  {40.0f, "Frame rate: 25.000000 \n"},
                  {50.0f, "Nb tri: 1234\n"},
                  {60.0f, "Nb prim: 56\n"},
                  {70.0f, "Last printed info :"}};
    auto lines = m_Profiler.BuildStatisticsText();
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].m_Y, before[i].m_Y) << i;
        EXPECT_EQ(lines[i].m_Text, before[i].m_Text) << i;
    }
    // A frame report fills the printed info: six lines from y 80 down.
    m_Profiler.WriteRasterReport();
    lines = m_Profiler.BuildStatisticsText();
    ASSERT_EQ(lines.size(), 11u);
    // Six lines ten units apart: 80 for index 5, up to 130 for index 10.
    EXPECT_EQ(lines[5].m_Y, 80.0f);
    EXPECT_EQ(lines[5].m_Text, "Nb displayed trees : 0");
    EXPECT_EQ(lines[10].m_Y, 130.0f);
    EXPECT_EQ(lines[10].m_Text, "Nb puppets : 3");
}

TEST(genModuleProfilerMenuTest, TheDebugMenuSwitchesTheDisplaysAndAsksForTheReport)
{
    coDebugMenu menu(nullptr, nullptr);
    genModuleProfiler profiler(nullptr);
    profiler.Ignite("");
    EXPECT_FALSE(profiler.IsShowingRasterBars());
    EXPECT_FALSE(profiler.IsShowingText());
    ASSERT_EQ(menu.GetToggleCount(), 2u);
    ASSERT_EQ(menu.GetCommandCount(), 1u);
    // A second ignite with the same menu adds nothing.
    profiler.Ignite("");
    EXPECT_EQ(menu.GetToggleCount(), 2u);
    // The rows build on each other: every row gives the state after its command and those before
    // it. The third row switches the bars off again, and the countdown set by the fourth is still
    // 1 in the fifth because no Render runs in between.
    const struct
    {
        uint32_t m_Command;
        bool m_Bars, m_Text;
        int32_t m_Countdown;
    } steps[] = {{coDEBUG_FIRST_TOGGLE_ID, true, false, 0},
                 {coDEBUG_FIRST_TOGGLE_ID + 1, true, true, 0},
                 {coDEBUG_FIRST_TOGGLE_ID, false, true, 0},
                 {coDEBUG_FIRST_COMMAND_ID, false, true, 1},
                 {coDEBUG_FIRST_TOGGLE_ID + 1, false, false, 1}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Command);
        EXPECT_TRUE(menu.OnCommand(step.m_Command));
        EXPECT_EQ(profiler.IsShowingRasterBars(), step.m_Bars);
        EXPECT_EQ(profiler.IsShowingText(), step.m_Text);
        EXPECT_EQ(profiler.GetReportCountdown(), step.m_Countdown);
    }
    profiler.Shutdown();
}
