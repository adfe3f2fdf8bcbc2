// Picture tests of the mesh viewer: the sample meshes, and the morphing grid at half its target, drawn headless
// through EGL and in a window on an Xvfb of the test's own, each within 2 of its expected picture per channel.
#include "vhBmpFile.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Picture
{
    const char* m_Expected;
    std::vector<std::string> m_Arguments;
};

const Picture s_Pictures[] = {
    {"samples.bmp", {"box_red.tmsh", "grid_green.tmsh", "figure.tmsh", "box_blue.tmsh"}},
    {"morph50.bmp", {"--morph", "50", "wave.tmsh"}},
};

class MeshviewPictureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Temp.Make("MeshviewPictureTest")); }
    // Draws each picture with the options given and compares it with the expected one.
    void DrawAndCompare(const std::vector<std::string>& options)
    {
        for (const Picture& picture : s_Pictures)
        {
            SCOPED_TRACE(picture.m_Expected);
            const std::string shot = (m_Temp.Path() / picture.m_Expected).string();
            std::vector<std::string> args = {VH_MESHVIEW, "--size", "256",          "192",
                                             "--frames",  "1",      "--screenshot", shot};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), picture.m_Arguments.begin(), picture.m_Arguments.end());
            const vhRunResult run = vhRunProgram(args, fs::path(VH_DATA_DIR) / "Mesh" / "Samples", m_Temp.Path());
            ASSERT_EQ(run.m_Exit, 0) << run.m_Errors;
            uint32_t width = 0, height = 0, expectedWidth = 0, expectedHeight = 0;
            const std::vector<uint32_t> drawn = vhReadBmp24(shot, width, height);
            const std::vector<uint32_t> expected =
                vhReadBmp24((fs::path(VH_FIXTURES_DIR) / "mesh" / "pictures" / picture.m_Expected).string(),
                            expectedWidth, expectedHeight);
            ASSERT_EQ(width, 256u);
            ASSERT_EQ(height, 192u);
            ASSERT_EQ(expectedWidth, width);
            ASSERT_EQ(expectedHeight, height);
            uint32_t worst = 0;
            for (size_t i = 0; i < drawn.size(); ++i)
                for (uint32_t shift : {0u, 8u, 16u})
                {
                    const int a = int((drawn[i] >> shift) & 0xFF), b = int((expected[i] >> shift) & 0xFF);
                    worst = std::max(worst, uint32_t(std::abs(a - b)));
                }
            EXPECT_LE(worst, 2u);
        }
    }
    vhTempFolder m_Temp;
};

} // namespace

TEST_F(MeshviewPictureTest, TheSamplesHeadlessThroughEGL)
{
    DrawAndCompare({"--headless"});
}

TEST_F(MeshviewPictureTest, TheSamplesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const char* kept = std::getenv("DISPLAY");
    const std::string keptDisplay = kept != nullptr ? kept : "";
    // X's and Mesa's libraries keep blocks of their own at exit: the windowed run is not checked for leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string keptSanitizer = sanitizer != nullptr ? sanitizer : "";
    setenv("ASAN_OPTIONS", (keptSanitizer + ":detect_leaks=0").c_str(), 1);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    DrawAndCompare({});
    if (kept != nullptr)
        setenv("DISPLAY", keptDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (sanitizer != nullptr)
        setenv("ASAN_OPTIONS", keptSanitizer.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
}
