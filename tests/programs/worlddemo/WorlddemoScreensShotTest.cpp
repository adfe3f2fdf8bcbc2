// The screens before the game drawn on the GL device in a window of the test's own Xvfb, as worlddemo plays
// tests/fixtures/ui/screens.ui: the main screen with a new profile, the region screen, the save screen opened
// from it in load mode (drawn over its opaque backdrop, not under the loading picture), the temperate region's
// map choice with its locked map and hint, and ROCK_LAKE's briefing with its medals. Each picture is checked at
// points of its widgets within 2 a channel of the colours the sample overlay gives them.
#include "WorlddemoFixture.h"
#include "vhBmpFile.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ShotPoint
{
    const char* m_Shot;
    int m_Frame;
    uint32_t m_X, m_Y, m_Colour;
    const char* m_What;
};

// The sample overlay's colours: buttons 0x2346C8, panels 0x475162, the save screen's backdrop black, the locks
// 0x0D194B, a locked map's picture 0x4A5876 (the plain grey frame of the button strip), and texmake's medal
// pictures.
const ShotPoint s_Points[] = {
    {"main", 4, 250, 350, 0x2346C8u, "a main menu button"},
    {"main", 4, 840, 600, 0x475162u, "the profile box"},
    {"main", 4, 720, 650, 0x2346C8u, "the profile box's button"},
    {"main", 4, 500, 700, 0x3E0076u, "the menu film behind the screen (its bottom strip)"},
    {"region", 6, 360, 150, 0x2346C8u, "the first region's button"},
    {"region", 6, 275, 150, 0x0D194Bu, "the first region's lock"},
    {"region", 6, 600, 150, 0x000000u, "beside the region buttons"},
    {"region", 6, 820, 700, 0x2346C8u, "the bottom row's last button, left of its text"},
    {"save", 8, 100, 400, 0x000000u, "the opaque backdrop"},
    {"save", 8, 400, 400, 0x475162u, "the save screen's panel"},
    {"save", 8, 540, 250, 0x475162u, "the save list, left of its scroll bar"},
    {"save", 8, 620, 547, 0x2346C8u, "the screen's button"},
    {"mapchoice", 11, 80, 300, 0x2346C8u, "the first map's picture"},
    {"mapchoice", 11, 510, 240, 0x4A5876u, "the locked map"},
    {"mapchoice", 11, 960, 250, 0x2346C8u, "the last map's picture"},
    {"brief", 13, 704, 406, 0xBE6E32u, "the bronze medal"},
    {"brief", 13, 820, 406, 0xC8C8C8u, "the silver medal"},
    {"brief", 13, 936, 406, 0xEBBE28u, "the gold medal"},
    {"brief", 13, 280, 250, 0x475162u, "the briefing's map panel"},
};

class WorlddemoScreensShot : public WorlddemoTest
{
protected:
    // One run of the screens from a fresh profile folder on the GL device in the display's window, every frame
    // of the table shot.
    vhRunResult Run(const std::string& display) const
    {
        std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "screens.ui", m_Root / "screens.ui",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(m_Root / "SAVE");
        std::vector<std::string> args = {
            (m_Root / "bin" / "worlddemo").string(), "--frames", "14", "--view", "--ui", "screens.ui"};
        int lastFrame = -1;
        for (const ShotPoint& point : s_Points)
            if (point.m_Frame != lastFrame)
            {
                lastFrame = point.m_Frame;
                args.insert(args.end(),
                            {"--screenshot", std::to_string(point.m_Frame), std::string(point.m_Shot) + ".bmp"});
            }
        const Kept render("VH_RENDER"), window("DISPLAY"), asan("ASAN_OPTIONS"), win("VH_WINDOW");
        setenv("VH_RENDER", "gl", 1);
        setenv("ASAN_OPTIONS", (asan.m_Value + ":detect_leaks=0").c_str(), 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
        return vhRunProgram(args, m_Root, m_Root);
    }
    // A variable's value kept and put back when the record goes.
    struct Kept
    {
        explicit Kept(const char* name) : m_Name(name)
        {
            const char* value = std::getenv(name);
            m_Set = value != nullptr;
            m_Value = m_Set ? value : "";
        }
        ~Kept()
        {
            if (m_Set)
                setenv(m_Name, m_Value.c_str(), 1);
            else
                unsetenv(m_Name);
        }
        const char* m_Name;
        bool m_Set = false;
        std::string m_Value;
    };
};

} // namespace

TEST_F(WorlddemoScreensShot, TheMainRegionSaveMapChoiceAndBriefingScreensInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const vhRunResult run = Run(display);
    if (run.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
    std::string read;
    std::vector<uint32_t> shot;
    uint32_t width = 0, height = 0;
    for (const ShotPoint& point : s_Points)
    {
        if (read != point.m_Shot)
        {
            read = point.m_Shot;
            shot = vhReadBmp24((m_Root / (read + ".bmp")).string(), width, height);
            ASSERT_EQ(width, 1024u) << read;
            ASSERT_EQ(height, 768u) << read;
        }
        const uint32_t c = shot[size_t(point.m_Y) * width + point.m_X];
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(int((c >> shift) & 0xFF) - int((point.m_Colour >> shift) & 0xFF)), 2)
                << point.m_Shot << " " << point.m_What << " at " << point.m_X << "," << point.m_Y << ": " << std::hex
                << c;
    }
}
