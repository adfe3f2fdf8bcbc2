// The construction hint in a game on the campaign level ROCK_LAKE, played through worlddemo's --ui: headless with
// the frame clock (40 ms of real time a frame), the pointer resting on the house button grows the hint level by
// level, the identity at 2 s, the income detail at 4 s and the domain with the residence icon at 10 s; in a
// window on Xvfb, a right click shows the whole hint at once, its columns drawn over the ground, the hint's part of
// the shot matching the committed picture of its block means (VH_RECORD_UI_SHOTS records it again).
#include "WorlddemoFixture.h"
#include "vhBmpFile.h"
#include "vhStoredPicture.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using WorlddemoHint = WorlddemoTest;

// The variables of a window on the GL device of an Xvfb display, set for one test and put back after it.
class HintWindowEnvironment
{
public:
    explicit HintWindowEnvironment(const std::string& display)
    {
        for (const char* name : {"VH_RENDER", "VH_WINDOW", "DISPLAY", "ASAN_OPTIONS"})
        {
            const char* value = std::getenv(name);
            m_Kept.push_back({name, value != nullptr, value != nullptr ? value : ""});
        }
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan != nullptr ? asan : "") + ":detect_leaks=0").c_str(), 1);
        setenv("VH_RENDER", "gl", 1);
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_WINDOW");
    }
    ~HintWindowEnvironment()
    {
        for (const Kept& kept : m_Kept)
            if (kept.m_Set)
                setenv(kept.m_Name, kept.m_Value.c_str(), 1);
            else
                unsetenv(kept.m_Name);
    }
    HintWindowEnvironment(const HintWindowEnvironment&) = delete;
    HintWindowEnvironment& operator=(const HintWindowEnvironment&) = delete;

private:
    struct Kept
    {
        const char* m_Name;
        bool m_Set;
        std::string m_Value;
    };
    std::vector<Kept> m_Kept;
};

// The hint's blocks are a dark blue (24 32 56, nearly opaque) whatever lies under them.
bool IsHintBlue(uint32_t c)
{
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r < 70 && g < 80 && b >= 45 && b < 110 && b > r + 15;
}

} // namespace

TEST_F(WorlddemoHint, RestingOnTheHouseButtonGrowsTheHintToLevelFour)
{
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "3 hover CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "40 expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n"
                                        "60 expect-visible BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n"
                                        "60 expect-hidden BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL\n"
                                        "110 expect-visible BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL\n"
                                        "110 expect-hidden BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5\n"
                                        "260 expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5\n"
                                        "260 expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_RESIDENCES_ICON\n"
                                        "261 hover LOW_BUTTON_CITY\n"
                                        "262 expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL\n";
    const vhRunResult run =
        Worlddemo({"--frames", "263", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs",
                   "--game-state", "13", "--hide", "MEDIAREPORT_BACK", "--frame-clock", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 60: expect-visible BOX_CONST_BLOC_ID_LVL1_HINTDETAIL ok",
                             "worlddemo: ui frame 110: expect-visible BOX_CONST_BLOC_GAIN_RESIDENCE_LVL2_HINTDETAIL ok",
                             "worlddemo: ui frame 260: expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5 ok",
                             "worlddemo: ui frame 262: expect-hidden BOX_CONST_BLOC_ID_LVL1_HINTDETAIL ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;
    // Every block's widget is in the bundled overlay: none is reported missing.
    EXPECT_EQ(run.m_Errors.find("gmoHintConstructionPanel"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("gmoHintConstructionPanel"), std::string::npos) << run.m_Output;
}

TEST_F(WorlddemoHint, ARightClickShowsTheWholeHintInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const HintWindowEnvironment environment(display);
    std::ofstream(m_Root / "ui.txt") << "2 click CONSTRUCTION_BUTTON_HOUSING_WIDGET\n"
                                        "3 hover CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "4 right-click CONSTRUCTION_BUTTON_HOUSE0\n"
                                        "5 expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_RESIDENCES_ICON\n";
    const vhRunResult run = vhRunProgram(
        {(m_Root / "bin" / "worlddemo").string(), "--frames", "7", "--map",
         "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--game-state", "13",
         "--view", "--hide", "MEDIAREPORT_BACK", "--frame-clock", "--ui", "ui.txt", "--screenshot", "6", "shot.bmp"},
        m_Root, m_Root);
    if (run.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Output << run.m_Errors;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(
        Has(run, "worlddemo: ui frame 5: expect-visible BOX_CONST_BLOC_DESCRIPTIF_DOMAINE_LVL5_RESIDENCES_ICON ok"))
        << run.m_Output;
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "shot.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    auto at = [&](uint32_t x, uint32_t y) { return shot[size_t(y) * width + x]; };
    // Column 0 (identity, rents and their details) beside the category, column 2 (the domain) right of it; the
    // residence icon's house picture in its middle; the ground left of the column as it was.
    for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{290, 90}, {290, 200}, {300, 240}, {520, 160}})
        EXPECT_TRUE(IsHintBlue(at(x, y))) << x << " " << y << " " << std::hex << at(x, y);
    const uint32_t icon = at(410, 140);
    EXPECT_GT((icon >> 16) & 0xFF, 180u) << std::hex << icon;
    EXPECT_LT(icon & 0xFF, 110u) << std::hex << icon;
    EXPECT_FALSE(IsHintBlue(at(150, 300))) << std::hex << at(150, 300);
    // The hint's columns (category, identity, rents, details, domain), block by block, as committed; the frame
    // clock keeps the ground under them the same from run to run.
    EXPECT_EQ(vhCompareWithStoredPicture(shot, width, 112, 72, 416, 176,
                                         std::string(VH_FIXTURES_DIR) + "/ui/worlddemo_hint.tga", 4,
                                         vhRecordingStoredPictures()),
              "");
}
