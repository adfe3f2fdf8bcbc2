// Tests of worlddemo's --level option: the sample campaign levels are the levels it lays over the terrain map,
// byte for byte; a level that cannot be read fails the run and saves nothing.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

namespace {

const char* const s_RockLake = "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs";

// Where a run first printed the text given (npos: never).
size_t Where(const vhRunResult& run, const std::string& text)
{
    return run.m_Output.find(text);
}

} // namespace

// ROCK_LAKE's scenario from its start box to the won game: InitGame and InitObjectifs run once the level's
// situation is loaded, the start box's button starts the game, the welcome is put away, and the town laid on
// the level grows until "CheckGoals" finds the goal's population, marks the objective and calls PlayerVictory,
// which shows the end screen (game state 7).
TEST_F(WorlddemoLevel, RockLakesScenarioRunsFromInitGameToPlayerVictoryOnATownThatReachesItsPopulation)
{
    std::ofstream(m_Root / "won.ui") << "3 click BOX_START_GAME_START_BUTTON\n"
                                        "5 click BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON\n"
                                        "6 click BUT_TIME_PLAY_2\n"
                                        "7 expect-count state 13\n"
                                        "450 expect-count state 7\n"
                                        "450 expect-visible WID_END\n";
    const vhRunResult run =
        Worlddemo({"--frames", "452", "--map", s_RockLake, "--town", "--game-state", "13", "--ui", "won.ui"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
    const size_t init = Where(run, "maisons: 5\n"), goals = Where(run, "objectifs: population 20, argent 3000\n");
    const size_t won = Where(run, "victoire: population ");
    ASSERT_NE(init, std::string::npos) << run.m_Output;
    ASSERT_NE(goals, std::string::npos) << run.m_Output;
    ASSERT_NE(won, std::string::npos) << run.m_Output;
    EXPECT_LT(init, goals);
    EXPECT_LT(goals, won);
    // The population that won is the goal's or above, and the victory comes once.
    EXPECT_GE(std::atoi(run.m_Output.c_str() + won + std::strlen("victoire: population ")), 20) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("victoire: ", won + 1), std::string::npos) << run.m_Output;
}

// What a level asks of the sample scenario through its saved globals: the treasury set, the mission stored, the
// city hall forced (its placement is the construction panel's, tested with the script functions), a cut-scene after the
// start box (game state 10, back to 13 by its own timed calls), the welcome after it, and a tutorial step a second
// after the welcome that ends ten seconds later.
TEST_F(WorlddemoLevel, TheScenariosLevelGlobalsSetTheTreasuryTheMissionTheCityHallACutsceneAndATutorialStep)
{
    {
        std::ifstream in(m_Root / "DATA" / "Levels" / "src" / "TEM_ROCK_LAKE.ini");
        std::ofstream out(m_Root / "asks.ini");
        for (std::string line; std::getline(in, line);)
            out << (line.rfind("ScriptGlobals", 0) == 0
                        ? "ScriptGlobals = g_StartBox 1 g_Treasury 12000 g_MissionID 3 g_SubMissionID 1 g_CityHall 1 "
                          "g_Cutscene 1 g_Tutorial 1"
                        : line)
                << "\n";
    }
    const vhRunResult made = Worlddemo(
        {"--frames", "0", "--map", "DATA/maps/sample_terrain.vhs", "--level", "asks.ini", "--save", "asks.vhs"});
    ASSERT_EQ(made.m_Exit, 0) << made.m_Output << made.m_Errors;
    std::ofstream(m_Root / "asks.ui") << "2 expect-count money 12000\n"
                                         "3 click BOX_START_GAME_START_BUTTON\n"
                                         "4 expect-count state 10\n"
                                         "120 expect-count state 10\n"
                                         "140 expect-count state 13\n"
                                         "140 expect-visible BOX_USERMESSAGE_PAUSE_BLACK\n"
                                         "141 click BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON\n"
                                         "142 expect-hidden BOX_USERMESSAGE_PAUSE_BLACK\n";
    const vhRunResult run =
        Worlddemo({"--frames", "480", "--map", "asks.vhs", "--town", "--game-state", "13", "--ui", "asks.ui"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
    size_t at = 0;
    for (const char* line : {"mission: 3 1\n", "cinematique\n", "worlddemo: ui frame 120: expect-count state 10",
                             "fin de la cinematique\n", "worlddemo: ui frame 141: click", "tutoriel: LOW_BUTTON_CITY\n",
                             "fin du tutoriel\n"})
    {
        const size_t next = run.m_Output.find(line, at);
        ASSERT_NE(next, std::string::npos) << line << " after " << at << ":\n" << run.m_Output;
        at = next;
    }
}
