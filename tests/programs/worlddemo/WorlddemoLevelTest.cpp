// Tests of worlddemo's --level option: the sample campaign levels are the levels it lays over the terrain map,
// byte for byte; a level that cannot be read fails the run and saves nothing.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using WorlddemoLevel = WorlddemoTest;

struct Level
{
    const char* m_Source;
    const char* m_File;
    const char* m_Said;
};

const Level s_Levels[] = {
    {"TEM_ROCK_LAKE.ini", "_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs",
     "worlddemo: laid the level TEM_ROCK_LAKE.ini: money 30000, 4 border points, title "
     "WID_TEM_ROCK_LAKE_TITLE, mission 1 0\n"},
    {"TEM_Estuary.ini", "_TEM_Estuary_00540045004D005F0045007300740075006100720079.vhs",
     "worlddemo: laid the level TEM_Estuary.ini: money 20000, 5 border points, title "
     "WID_TEM_ESTUARY_TITLE, mission 2 0\n"},
};

} // namespace

TEST_F(WorlddemoLevel, TheSampleLevelsAreTheLevelsLaidOnTheTerrainMap)
{
    for (const Level& level : s_Levels)
    {
        const std::string source = std::string("DATA/Levels/src/") + level.m_Source;
        const vhRunResult run = Worlddemo(
            {"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--level", source, "--save", "level.vhs"});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_TRUE(Has(run, level.m_Said)) << run.m_Output;
        const std::string made = Read("level.vhs");
        ASSERT_FALSE(made.empty());
        EXPECT_TRUE(made == Read(std::string("DATA/Levels/") + level.m_File))
            << "data/Levels/" << level.m_File << " is made by the command in data/Levels/src/" << level.m_Source;
    }
}

TEST_F(WorlddemoLevel, ALevelThatCannotBeReadFailsTheRunAndSavesNothing)
{
    std::ofstream(m_Root / "bad.ini") << "[BORDER]\nPoint0 = 1 2\n";
    const vhRunResult run =
        Worlddemo({"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--level", "bad.ini", "--save", "x.vhs"});
    EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("worlddemo: the level bad.ini cannot be read"), std::string::npos) << run.m_Errors;
    EXPECT_TRUE(Read("x.vhs").empty());
}

// A mission that is not two whole numbers is refused: the run fails and saves nothing.
TEST_F(WorlddemoLevel, AMissionThatIsNotTwoNumbersFailsTheRun)
{
    for (const char* mission : {"1", "1 x", "1 0 7"})
    {
        std::ofstream(m_Root / "bad.ini") << "[LEVEL]\nMission = " << mission << "\n";
        const vhRunResult run = Worlddemo(
            {"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--level", "bad.ini", "--save", "x.vhs"});
        EXPECT_EQ(run.m_Exit, 1) << mission << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(std::string("worlddemo: the level's mission \"") + mission + "\" is not"),
                  std::string::npos)
            << run.m_Errors;
        EXPECT_TRUE(Read("x.vhs").empty()) << mission;
    }
}

// A scenario's starting value without its s32 number is refused: the run fails and saves nothing.
TEST_F(WorlddemoLevel, AScriptGlobalWithoutItsValueFailsTheRun)
{
    std::ofstream(m_Root / "bad.ini") << "[LEVEL]\nScripts = Sample.spj\nScriptGlobals = g_StartBox 1 g_Other\n";
    const vhRunResult run =
        Worlddemo({"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--level", "bad.ini", "--save", "x.vhs"});
    EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Errors.find("worlddemo: the level's script global g_Other has no s32 value"), std::string::npos)
        << run.m_Errors;
    EXPECT_TRUE(Read("x.vhs").empty());
}
