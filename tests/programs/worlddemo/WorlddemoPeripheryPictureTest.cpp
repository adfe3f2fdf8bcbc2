// Tests of the pictures of photo mode, the options screen and a tutorial topic on the GL device, in a window of the
// test's own Xvfb: worlddemo opens each through --ui on the sample town and takes a screenshot; the picture, cut
// into blocks of 16 x 16 pixels (their mean colours, so that the trees' sway does not count), matches its committed
// picture within 12 per channel (VH_RECORD_PERIPHERY=1 writes them again).
#include "vhBmpFile.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reduces a frame to one rounded mean colour per 16 x 16 block and compares it with a stored
// picture that has one pixel per block. The fixture copies the program and its data into a
// temporary folder and records the environment before StartWindow changes it, so TearDown can put
// the recorded variables back. Each case then writes its command file, runs worlddemo in that
// folder, reads the screenshot and either records its blocks or compares them. The frame must be
// 1024 x 768, which gives the 64 x 48 blocks that the indexing relies on.
std::vector<uint32_t> PeripheryBlocks(const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height)
{
    std::vector<uint32_t> blocks;
    for (uint32_t by = 0; by + 16 <= height; by += 16)
        for (uint32_t bx = 0; bx + 16 <= width; bx += 16)
        {
            uint32_t sum[3] = {0, 0, 0};
            for (uint32_t y = by; y < by + 16; ++y)
                for (uint32_t x = bx; x < bx + 16; ++x)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += (pixels[size_t(y) * width + x] >> (16 - 8 * c)) & 0xFF;
            blocks.push_back((sum[0] + 128) / 256 << 16 | (sum[1] + 128) / 256 << 8 | (sum[2] + 128) / 256);
        }
    return blocks;
}

// Returns the largest difference in a single channel, not a sum over channels. The strict
// comparison keeps the first block that reaches it, and where is left untouched when nothing
// differs, so the caller sets it beforehand. Blocks beyond the shorter list are ignored, so the
// sizes have to be checked by the caller.
int PeripheryDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& where)
{
    int largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
        {
            // The casts to int come before the subtraction because unsigned values would wrap:
            // 0x10 against 0x20 gives -16, hence 16.
            const int d = std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF));
            if (d > largest)
            {
                largest = d;
                where = i;
            }
        }
    return largest;
}

class WorlddemoPeripheryPictureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("WorlddemoPeripheryPicture"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_WORLDDEMO, m_Root / "bin"));
        fs::copy(VH_DATA_DIR, m_Root / "DATA", fs::copy_options::recursive);
        for (const char* name : {"VH_RENDER", "VH_WINDOW", "DISPLAY", "WAYLAND_DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            // Whether the variable existed is kept apart from its value, since an unset variable
            // and an empty one are put back differently.
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    void TearDown() override
    {
        for (const Kept& k : m_Kept)
        {
            if (k.m_Set)
                setenv(k.m_Name.c_str(), k.m_Value.c_str(), 1);
            else
                unsetenv(k.m_Name.c_str());
        }
        m_Temp.Remove();
    }
    bool StartWindow()
    {
        if (!vhXvfb::IsInstalled())
            return false;
        const std::string display = m_Server.Start();
        if (display.empty())
            return false;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
        setenv("VH_RENDER", "gl", 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        // The option is appended, so options already set stay in force, and a later detect_leaks
        // overrides an earlier one.
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        return true;
    }

    struct Kept
    {
        std::string m_Name;
        bool m_Set;
        std::string m_Value;
    };
    vhTempFolder m_Temp;
    fs::path m_Root;
    std::vector<Kept> m_Kept;
    // A member rather than a local of StartWindow, so the server object lasts through all the runs
    // of the test.
    vhXvfb m_Server;
};

TEST_F(WorlddemoPeripheryPictureTest, PhotoModeTheOptionsAndATutorialTopicMatchTheirPictures)
{
    if (!StartWindow())
        GTEST_SKIP() << "Xvfb is not installed or did not start (tools/install-deps installs the package xvfb)";
    struct Case
    {
        const char* m_Name;
        const char* m_Ui;
    };
    // Each command starts with its frame number; the last is at frame 4, ahead of the screenshot
    // at frame 6.
    const Case cases[] = {
        {"photo", "2 click BUT_NP_VUE_INTERNE\n3 expect-visible CAMERASCREEN\n"},
        {"options", "2 state 9\n3 expect-visible OPTIONSSCREEN_DETAIL_VALID\n"},
        {"tutorial", "2 state 22\n3 click BUT_TUTORIALSCREEN_10\n4 expect-visible WID_TUTORIALSCREEN_10_FOND\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // worlddemo starts.
        std::ofstream(m_Root / "ui.txt") << c.m_Ui;
        const std::string shot = std::string(c.m_Name) + ".bmp";
        const vhRunResult run = vhRunProgram(
            {(m_Root / "bin" / "worlddemo").string(), "--frames", "8", "--map", "DATA/maps/sample.vhs", "--game-state",
             "13", "--hide", "MEDIAREPORT_BACK", "--view", "--ui", "ui.txt", "--screenshot", "6", shot},
            m_Root, m_Root);
        // Checked before the exit code, so a machine without OpenGL skips instead of failing; the
        // skip leaves the whole test, not just this case.
        if (run.m_Output.find("drawn on the null device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Errors;
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
        uint32_t width = 0, height = 0;
        const std::vector<uint32_t> pixels = vhReadBmp24((m_Root / shot).string(), width, height);
        ASSERT_EQ(width, 1024u);
        ASSERT_EQ(height, 768u);
        const std::vector<uint32_t> blocks = PeripheryBlocks(pixels, width, height);
        const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/overlay/periphery_" + c.m_Name + ".bmp";
        // Only the variable's presence counts, so even an empty value records.
        if (std::getenv("VH_RECORD_PERIPHERY") != nullptr)
        {
            ASSERT_TRUE(vhWriteBytes(
                expectedPath, vhMakeBmp24(64, 48, [&](uint32_t x, uint32_t y) { return blocks[size_t(y) * 64 + x]; })));
            continue;
        }
        uint32_t w = 0, h = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(expectedPath, w, h);
        ASSERT_EQ(w, 64u) << expectedPath;
        ASSERT_EQ(h, 48u) << expectedPath;
        size_t where = 0;
        // Index 130, for example, is reported as block (2, 2).
        EXPECT_LE(PeripheryDifference(blocks, expected, where), 12)
            << "block (" << where % 64 << ", " << where / 64 << ") of " << expectedPath;
    }
}

} // namespace
