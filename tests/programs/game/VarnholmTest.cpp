// Tests of the built game program: help, the autodesign batch, a missing data folder, the sample map in game,
// and its picture through EGL and on Xvfb, each run in a program folder of the test's own.
#include "vhBmpFile.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// bin/ holds a copy of the program (so that its own path names that folder) beside DATA/, a copy of a data
// folder; the test settings of the runs are put back afterwards.
class VarnholmTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("VarnholmTest"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_VARNHOLM, m_Root / "bin"));
        for (const char* name : {"VH_WINDOW", "VH_MESSAGEBOX", "VH_QUIT_AFTER", "VH_SCREENSHOT", "VH_RENDER", "DISPLAY",
                                 "WAYLAND_DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_WINDOW", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        unsetenv("VH_QUIT_AFTER");
        unsetenv("VH_SCREENSHOT");
    }
    void TearDown() override
    {
        for (const Kept& kept : m_Kept)
        {
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
        }
        m_Temp.Remove();
    }
    void CopyData(const fs::path& data) const { fs::copy(data, m_Root / "DATA", fs::copy_options::recursive); }
    vhRunResult Varnholm(std::vector<std::string> args) const
    {
        args.insert(args.begin(), (m_Root / "bin" / "Varnholm").string());
        return vhRunProgram(args, m_Root, m_Root);
    }
    std::string Read(const fs::path& path) const
    {
        std::ifstream file(m_Root / path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
};

class VarnholmProcess : public VarnholmTest
{
};

TEST_F(VarnholmProcess, HelpAlonePrintsTheUsage)
{
    const vhRunResult run = Varnholm({"--help"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "usage: Varnholm [-width N]")) << run.m_Output;
}

TEST_F(VarnholmProcess, AutodesignRewritesTheDesignsWithoutAWindow)
{
    CopyData(fs::path(VH_FIXTURES_DIR) / "autodesign");
    const vhRunResult run = Varnholm({"-novit", "-autodesign", "-width", "800"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output, "[STATIC IGNITE]")) << run.m_Output;
    EXPECT_TRUE(Has(Read("DATA/design/buildings/schools/EDUCATION_SCHOOL_0.INI"), "= B_ed_nom1_T1.sg"));
    EXPECT_TRUE(Has(Read("DATA/design/buildings/SHOPPING_SUITS_2.INI"), "= B_sh_sui_T3.sg"));
    EXPECT_TRUE(Has(Read("DATA/design/houses/HOUSE_BOBOS_1.INI"), "= H_bob01_T2.sg"));
    EXPECT_TRUE(fs::exists(m_Root / "DATA/design/houses/HOUSE_BOBOS_1.INI.bak"));
    EXPECT_FALSE(fs::exists(m_Root / "DATA/design/buildings/TOWER_PLAIN.INI.bak"));
}

TEST_F(VarnholmProcess, WithoutItsDataFolderTheProgramEndsWithMinusOne)
{
    const vhRunResult run = Varnholm({"-ingame"});
    EXPECT_EQ(run.m_Exit, 255) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Errors, "the data folder ../DATA beside the program folder is missing")) << run.m_Errors;
    EXPECT_FALSE(Has(run.m_Output, "[STATIC IGNITE]"));
}

// The sample map in game, headless, closed by the quit setting: the city steps, the run ends with 0 (and,
// under the leak checker, leaks nothing), and the command line's unknown option is only logged.
class VarnholmInGame : public VarnholmTest
{
};

TEST_F(VarnholmInGame, TheSampleMapInGameStepsTheCityAndEnds)
{
    CopyData(VH_DATA_DIR);
    setenv("VH_QUIT_AFTER", "300", 1);
    const vhRunResult run = Varnholm({"-situation", "../DATA/maps/sample.vhs", "-ingame", "-xyz"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run.m_Output, "[fvEditorFrameWnd] situation ../DATA/maps/sample.vhs loaded")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "Varnholm: the world ended after 300 frames, the city after ")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output, "the city after 0 steps")) << run.m_Output;
    EXPECT_TRUE(Has(run.m_Output, "optval=0, optarg=\"xyz\"")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "cannot open zip")) << run.m_Output;
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "could not be loaded")) << run.m_Output;
    // The bundled construction panel definitions hold every widget the panel makes: nothing to write.
    EXPECT_FALSE(Has(run.m_Output + run.m_Errors, "[gmoConstructionPanel]")) << run.m_Output;
    EXPECT_FALSE(fs::exists(m_Root / "DATA/interface/ConstructionPanel.ini.bak"));
}

// The picture of pass 200 of the sample map in game at 800 x 600 on the GL device, compared with the expected
// one in blocks of 8 x 8 pixels: each block's mean within 2 per channel (the expected picture keeps only the
// means, 100 x 75 pixels).
class VarnholmPicture : public VarnholmTest
{
protected:
    void RunAndCompare()
    {
        CopyData(VH_DATA_DIR);
        setenv("VH_QUIT_AFTER", "201", 1);
        setenv("VH_SCREENSHOT", ("200," + (m_Root / "shot.bmp").string()).c_str(), 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        const vhRunResult run =
            Varnholm({"-width", "800", "-height", "600", "-situation", "../DATA/maps/sample.vhs", "-ingame"});
        if (Has(run.m_Output, "(null device)"))
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
        ASSERT_EQ(width, 800u);
        ASSERT_EQ(height, 600u);
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(
            (fs::path(VH_FIXTURES_DIR) / "game" / "sample_ingame_200.bmp").string(), expectedWidth, expectedHeight);
        ASSERT_EQ(expectedWidth, 100u);
        ASSERT_EQ(expectedHeight, 75u);
        uint32_t differing = 0;
        std::string first;
        for (uint32_t by = 0; by < 75; ++by)
            for (uint32_t bx = 0; bx < 100; ++bx)
            {
                const uint32_t mean = BlockMean(shot, width, bx, by);
                const uint32_t want = expected[size_t(by) * 100 + bx];
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(int((mean >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 2)
                    {
                        if (differing++ == 0)
                            first = "block " + std::to_string(bx) + "," + std::to_string(by);
                        break;
                    }
            }
        EXPECT_EQ(differing, 0u) << first;
    }
    // The rounded mean of one 8 x 8 block, 0xRRGGBB.
    static uint32_t BlockMean(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t bx, uint32_t by)
    {
        uint32_t sum[3] = {0, 0, 0};
        for (uint32_t y = by * 8; y < by * 8 + 8; ++y)
            for (uint32_t x = bx * 8; x < bx * 8 + 8; ++x)
                for (int c = 0; c < 3; ++c)
                    sum[c] += (pixels[size_t(y) * width + x] >> (16 - 8 * c)) & 0xFF;
        return ((sum[0] + 32) / 64) << 16 | ((sum[1] + 32) / 64) << 8 | ((sum[2] + 32) / 64);
    }
};

TEST_F(VarnholmPicture, TheSampleMapInGameHeadlessThroughEGL)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    RunAndCompare();
}

// The main screen after the intro on the GL device, headless: the menu film (the bundled colour bars) fills the
// screen behind the main buttons, where the screen had been black.
TEST_F(VarnholmPicture, TheMainScreenShowsTheMenuFilmBehindItsButtons)
{
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    CopyData(VH_DATA_DIR);
    setenv("VH_QUIT_AFTER", "25", 1);
    setenv("VH_SCREENSHOT", ("20," + (m_Root / "menu.bmp").string()).c_str(), 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
    const vhRunResult run = Varnholm({});
    if (Has(run.m_Output, "(null device)"))
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "menu.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    const auto at = [&](uint32_t x, uint32_t y) { return shot[size_t(y) * width + x]; };
    const auto level = [](uint32_t c, int shift) { return int((c >> shift) & 0xFF); };
    // The film's bars right of the buttons: yellow, cyan, green, magenta and red, each far from black.
    for (const uint32_t x : {220u, 370u, 520u, 660u, 800u})
    {
        const uint32_t c = at(x, 150);
        EXPECT_GT(level(c, 16) + level(c, 8) + level(c, 0), 150) << x << " " << std::hex << c;
    }
    // The first main button stays in front: blue in its middle.
    const uint32_t button = at(100, 258);
    EXPECT_GT(level(button, 0), level(button, 16) + 60) << std::hex << button;
}

TEST_F(VarnholmPicture, TheSampleMapInGameInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    // The game runs full screen: the server's one screen is the size the game asks for.
    vhXvfb server;
    const std::string display = server.Start("800x600x24");
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    RunAndCompare();
}

} // namespace
