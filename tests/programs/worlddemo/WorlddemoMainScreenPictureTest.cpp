// Tests of worlddemo's first screen on the GL device: started without a game state, it shows the main screen; the
// screenshot of frame 55, taken through EGL without a display and in a window of the test's own Xvfb, matches the
// committed picture within 2 a channel (VH_RECORD_UI_SHOTS records it again from the headless run), with the main
// screen's buttons standing out of the menu film where the overlay puts them.
#include "WorlddemoFixture.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTgaFile.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 1024;
constexpr uint32_t s_Height = 768;
// The corner where the menu film shows its frame counter, left out of the comparison.
constexpr uint32_t s_CounterRight = 160;
constexpr uint32_t s_CounterBottom = 100;

class WorlddemoMainScreenPictureTest : public WorlddemoTest
{
protected:
    // The run's screenshot compared with the committed picture; `record` writes it as the committed picture.
    void RunAndCompare(bool headless, bool record)
    {
        const vhKeptSetting render("VH_RENDER"), sanitizer("ASAN_OPTIONS");
        setenv("VH_RENDER", "gl", 1);
        // The GL runs leave the leak check to the null device's runs (Mesa's drivers keep blocks of their own).
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        std::vector<std::string> args = {(m_Root / "bin" / "worlddemo").string(),
                                         "--view",
                                         "--frames",
                                         "57",
                                         "--ui",
                                         "ui.txt",
                                         "--screenshot",
                                         "55",
                                         "shot.bmp"};
        if (headless)
            args.insert(args.begin() + 1, "--headless");
        std::ofstream(m_Root / "ui.txt") << "1 expect-visible MAINSCREEN\n1 expect-hidden INGAMESCREEN\n";
        setenv("VH_MESSAGEBOX", "headless", 1);
        const vhRunResult run = vhRunProgram(args, m_Root, m_Root);
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Output.find("worlddemo: ui frame 1: expect-visible MAINSCREEN ok"), std::string::npos)
            << run.m_Output;
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
        ASSERT_EQ(width, s_Width);
        ASSERT_EQ(height, s_Height);
        const auto at = [&shot](uint32_t x, uint32_t y) { return shot[size_t(y) * s_Width + x]; };
        // The seven main buttons, 48 pixels apart from (60, 240), blue in their middles.
        for (uint32_t i = 0; i < 7; ++i)
        {
            const uint32_t c = at(100, 258 + 48 * i);
            EXPECT_GT(c & 0xFF, ((c >> 16) & 0xFF) + 60) << "button " << i << " " << std::hex << c;
        }
        // Behind them the menu film fills the screen: its green bar beside the first button.
        const uint32_t beside = at(500, 258);
        for (const int shift : {16, 8, 0})
            EXPECT_NEAR(int((beside >> shift) & 0xFF), int((0x00BC00u >> shift) & 0xFF), 2) << std::hex << beside;
        const std::string path = std::string(VH_FIXTURES_DIR) + "/ui/worlddemo_mainscreen.tga";
        if (record)
        {
            ASSERT_TRUE(vhWriteTga24(path, s_Width, s_Height, shot));
            return;
        }
        const std::vector<uint32_t> expected = vhReadTga24(path, width, height);
        ASSERT_EQ(width, s_Width) << path;
        ASSERT_EQ(height, s_Height) << path;
        uint32_t differences = 0;
        std::string first;
        for (size_t i = 0; i < shot.size(); ++i)
        {
            // The film's frame counter (its top-left corner) shows the film's time, which the wall clock drives.
            if (i % s_Width < s_CounterRight && i / s_Width < s_CounterBottom)
                continue;
            for (int shift = 0; shift < 24; shift += 8)
            {
                const int d = int((shot[i] >> shift) & 0xFF) - int((expected[i] >> shift) & 0xFF);
                if (d > 2 || d < -2)
                {
                    if (differences++ == 0)
                        first = std::to_string(i % s_Width) + "," + std::to_string(i / s_Width);
                    break;
                }
            }
        }
        EXPECT_EQ(differences, 0u) << "first at " << first;
    }
};

} // namespace

TEST_F(WorlddemoMainScreenPictureTest, TheMainScreenHeadlessThroughEGL)
{
    const vhKeptSetting display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunAndCompare(true, std::getenv("VH_RECORD_UI_SHOTS") != nullptr);
}

TEST_F(WorlddemoMainScreenPictureTest, TheMainScreenInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const vhKeptSetting keptDisplay("DISPLAY"), window("VH_WINDOW");
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    RunAndCompare(false, false);
}
