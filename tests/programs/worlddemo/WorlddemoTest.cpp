// Tests of worlddemo: the built program runs headless on a copy of the data folder in a temporary folder laid out
// as the build lays it out (bin/ beside DATA/), with the real prototype controller and the sample scripts.
#include "WorlddemoFixture.h"
#include "qkFileZipDir.h"
#include "qkString.h"
#include "vhRunProgram.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kFromFolder = "worlddemo: 86 prototypes in the table, from the design folder ../DATA/DESIGN\n";
const char* const kCacheWritten = "worlddemo: the cache ../Data/Prototype.dat was written\n";
const char* const kFromCache = "worlddemo: 86 prototypes in the table, from the cache ../Data/Prototype.dat\n";
const char* const kCache = "DATA/Prototype.dat";
// The XML designs in the table, and the twelve INI designs besides them in the managers, each once.
const char* const kManagers = "worlddemo: the managers hold 6 trees and 97 buildings\n";
// The default terrain (24 x 24 patches) gives a grid of 12 x 12 quads, all in the sector graph.
const char* const kDoodads =
    "worlddemo: the doodad grid holds 12 x 12 quads, 144 of them in the sector graph's quad tree\n";

// The cache begins with the data version word 38 and holds more than its two empty blocks (28 bytes).
void ExpectCache(const std::string& cache)
{
    ASSERT_GT(cache.size(), 28u);
    EXPECT_EQ(static_cast<uint8_t>(cache[0]), 38u);
    EXPECT_EQ(cache.substr(1, 3), std::string(3, '\0'));
}

// The first run on a fresh copy of the data folder, without --cache, is made once: its case checks what it
// printed and wrote, and the cases that go on from it start from a copy of the data folder as it left it.
class WorlddemoPrototypes : public WorlddemoTest
{
protected:
    static void SetUpTestSuite() { s_First = RunOnce("WorlddemoFirstRun", {"--frames", "2"}); }
    static void TearDownTestSuite() { s_First.reset(); }

    // The test's data folder as the first run left it, the cache it wrote included.
    void StartAfterTheFirstRun()
    {
        ASSERT_EQ(s_First->m_Run.m_Exit, 0) << s_First->m_Run.m_Output << s_First->m_Run.m_Errors;
        fs::remove_all(m_Root / "DATA");
        fs::copy(s_First->Root() / "DATA", m_Root / "DATA", fs::copy_options::recursive);
    }

    static std::unique_ptr<SharedRun> s_First;
};

std::unique_ptr<WorlddemoTest::SharedRun> WorlddemoPrototypes::s_First;

using WorlddemoScripts = WorlddemoTest;
using WorlddemoSituation = WorlddemoTest;

} // namespace

TEST_F(WorlddemoPrototypes, AFirstRunLoadsTheSampleDesignsAndWritesTheCacheIntoTheDataFolder)
{
    // The first run's data folder was a fresh copy of the sample one, which holds no cache.
    ASSERT_FALSE(fs::exists(fs::path(VH_DATA_DIR) / "Prototype.dat"));
    const vhRunResult& run = s_First->m_Run;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, kFromFolder)) << run.m_Output;
    EXPECT_TRUE(Has(run, kCacheWritten)) << run.m_Output;
    EXPECT_TRUE(Has(run, kManagers)) << run.m_Output;
    EXPECT_TRUE(Has(run, kDoodads)) << run.m_Output;
    ExpectCache(Read(s_First->Root(), kCache));
}

TEST_F(WorlddemoPrototypes, ASecondRunWithCacheStartsFromTheCacheAloneAndLeavesItAsItWas)
{
    StartAfterTheFirstRun();
    const std::string cache = Read(kCache);
    ExpectCache(cache);
    // Without the design folder only the cache can give the prototypes.
    fs::remove_all(m_Root / "DATA" / "DESIGN");
    const vhRunResult second = Worlddemo({"--frames", "2", "--cache"});
    ASSERT_EQ(second.m_Exit, 0) << second.m_Output << second.m_Errors;
    EXPECT_TRUE(Has(second, kFromCache)) << second.m_Output;
    EXPECT_FALSE(Has(second, kCacheWritten)) << second.m_Output;
    // The INI design folders are still there: their prototypes take their cached records, not a second place.
    EXPECT_TRUE(Has(second, kManagers)) << second.m_Output;
    EXPECT_EQ(Read(kCache), cache);

    // Without --cache the data folder's setting holds: the empty design folder gives no prototype, the run
    // fails, and the good cache is not overwritten with an empty one.
    const vhRunResult third = Worlddemo({"--frames", "2"});
    EXPECT_NE(third.m_Exit, 0) << third.m_Output;
    EXPECT_TRUE(Has(third, "worlddemo: no prototype was loaded\n")) << third.m_Output;
    EXPECT_EQ(Read(kCache), cache);
}

// The start of the quick start's second run: the whole data folder and the cache the first run wrote.
TEST_F(WorlddemoPrototypes, AStartFromTheCacheHoldsWhatAStartFromTheDesignFoldersHolds)
{
    StartAfterTheFirstRun();
    ASSERT_TRUE(Has(s_First->m_Run, kManagers)) << s_First->m_Run.m_Output;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        const vhRunResult cached = Worlddemo({"--frames", "2", "--cache"});
        ASSERT_EQ(cached.m_Exit, 0) << cached.m_Output << cached.m_Errors;
        EXPECT_TRUE(Has(cached, kFromCache)) << cached.m_Output;
        EXPECT_TRUE(Has(cached, kManagers)) << cached.m_Output;
    }
}

TEST_F(WorlddemoPrototypes, WithCacheButNoCacheFileTheDesignFolderIsReadAndTheCacheWritten)
{
    const vhRunResult run = Worlddemo({"--frames", "2", "--cache"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, kFromFolder)) << run.m_Output;
    EXPECT_TRUE(Has(run, kCacheWritten)) << run.m_Output;
    ExpectCache(Read(kCache));
}

// The base scripts compile at the start, and InitCultures runs once: the script's when script.ini turns the
// code-pure switch off, the program's own (which prints nothing) as the sample data has it.
TEST_F(WorlddemoScripts, TheBaseScriptsCompileAndInitCulturesRunsOnceOnTheSideTheSwitchChooses)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Setting;
        size_t m_Lines;
    };
    const Case cases[] = {{"as the sample data has it", nullptr, 0}, {"code-pure off", "[INIT]\nCodePure = 0\n", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        if (c.m_Setting != nullptr)
            std::ofstream(m_Root / "DATA" / "General" / "Script" / "script.ini", std::ios::trunc) << c.m_Setting;
        const vhRunResult run = Worlddemo({"--frames", "3"});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_TRUE(Has(run, "worlddemo: the base scripts compiled 5 files\n")) << run.m_Output;
        size_t lines = 0;
        for (size_t at = run.m_Output.find("cultures: 6\n"); at != std::string::npos;
             at = run.m_Output.find("cultures: 6\n", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.m_Lines) << run.m_Output;
        // The scenario's InitGame waits for a situation that names its project.
        EXPECT_EQ(run.m_Output.find("maisons: "), std::string::npos) << run.m_Output;
    }
}

// The sample map and the campaign level ROCK_LAKE name the sample scenario's project: the frame after the load
// compiles the base scripts again and Sample.spj, runs InitGame and InitObjectifs once, and the process InitGame
// starts takes a step a frame.
TEST_F(WorlddemoScripts, ASituationNamingTheSampleProjectCompilesItTheFrameAfterItsLoadAndRunsInitGameOnce)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Map;
        const char* m_Money;
    };
    const Case cases[] = {
        {"the sample map", "DATA/maps/sample.vhs", "50000"},
        {"ROCK_LAKE", "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "30000"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const vhRunResult run = Worlddemo({"--frames", "8", "--map", c.m_Map});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        const std::string compiled = "worlddemo: the base scripts compiled 5 files\n";
        const size_t first = run.m_Output.find(compiled);
        ASSERT_NE(first, std::string::npos) << run.m_Output;
        const size_t again = run.m_Output.find(compiled, first + 1);
        ASSERT_NE(again, std::string::npos) << run.m_Output;
        const std::string init = "maisons: 5\nobjectifs: population 20, argent 3000\n";
        const size_t at = run.m_Output.find(init);
        ASSERT_NE(at, std::string::npos) << run.m_Output;
        EXPECT_GT(at, again);
        EXPECT_EQ(run.m_Output.find(init, at + 1), std::string::npos) << run.m_Output;
        EXPECT_TRUE(Has(run, "annee 5: population 55\n")) << run.m_Output;
        EXPECT_EQ(run.m_Output.find("annee 6"), std::string::npos) << run.m_Output;
        // InitObjectifs reads the player's money through the player's properties: the level's starting money.
        EXPECT_TRUE(Has(run, "objectifs: population 20, argent 3000\ntresor: " + std::string(c.m_Money) + "\n"))
            << run.m_Output;
        // Compiling the same functions again is no fault to tell.
        EXPECT_EQ(run.m_Output.find("deja declaree"), std::string::npos) << run.m_Output;
        EXPECT_EQ(run.m_Errors.find("did not compile"), std::string::npos) << run.m_Errors;
    }
}

// ROCK_LAKE's scenario, headless in game: InitGame opens the start box with the scenario's goal; the Start button
// runs StartGame, whose welcome then pauses the game in the pausing box, and InitObjectifs filled the objectives
// box's first line. The sample map, which carries the same scenario without the level's starting values, opens no
// start box.
TEST_F(WorlddemoScripts, RockLakeOpensOnItsStartBoxThenPausesOnItsWelcome)
{
    std::ofstream(m_Root / "rocklake.txt") << "1 expect-visible BOX_START_GAME\n"
                                              "1 expect-text BOX_START_GAME_OBJECTIF "
                                              "Grow the sample town to 20 inhabitants.\n"
                                              "1 expect-hidden BOX_USERMESSAGE_PAUSE_BLACK\n"
                                              "3 click BOX_START_GAME_START_BUTTON\n"
                                              "4 expect-hidden BOX_START_GAME\n"
                                              "5 expect-visible BOX_USERMESSAGE_PAUSE_BLACK\n"
                                              "5 expect-text BOX_OBJECTIVES_TEXT_IMPACT1 Reach 20 inhabitants\n";
    const vhRunResult run =
        Worlddemo({"--frames", "7", "--game-state", "13", "--map",
                   "DATA/Levels/_TEM_ROCK_LAKE_00540045004D005F0052006F0063006B005F004C0061006B0065.vhs", "--ui",
                   "rocklake.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 1: expect-visible BOX_START_GAME ok",
                             "worlddemo: ui frame 1: expect-text BOX_START_GAME_OBJECTIF ok",
                             "worlddemo: ui frame 1: expect-hidden BOX_USERMESSAGE_PAUSE_BLACK ok",
                             "worlddemo: ui frame 3: click BOX_START_GAME_START_BUTTON ok",
                             "worlddemo: ui frame 4: expect-hidden BOX_START_GAME ok",
                             "worlddemo: ui frame 5: expect-visible BOX_USERMESSAGE_PAUSE_BLACK ok",
                             "worlddemo: ui frame 5: expect-text BOX_OBJECTIVES_TEXT_IMPACT1 ok"})
        EXPECT_TRUE(Has(run, line)) << line << "\n" << run.m_Output;

    std::ofstream(m_Root / "sample.txt") << "2 expect-hidden BOX_START_GAME\n"
                                            "2 expect-hidden BUT_TIME_PLAY_3\n"
                                            "2 expect-text BOX_OBJECTIVES_TEXT_IMPACT1 Reach 20 inhabitants\n";
    const vhRunResult sample =
        Worlddemo({"--frames", "3", "--game-state", "13", "--map", "DATA/maps/sample.vhs", "--ui", "sample.txt"});
    EXPECT_EQ(sample.m_Exit, 0) << sample.m_Output << sample.m_Errors;
    EXPECT_TRUE(Has(sample, "worlddemo: ui frame 2: expect-hidden BOX_START_GAME ok")) << sample.m_Output;
    EXPECT_TRUE(Has(sample, "worlddemo: ui frame 2: expect-hidden BUT_TIME_PLAY_3 ok")) << sample.m_Output;
    EXPECT_TRUE(Has(sample, "worlddemo: ui frame 2: expect-text BOX_OBJECTIVES_TEXT_IMPACT1 ok")) << sample.m_Output;
}

// The campaign level ESTUARY names no scenario project: its load keeps the code of the start, compiled once.
TEST_F(WorlddemoScripts, ASituationNamingNoProjectKeepsTheCodeOfTheStart)
{
    const vhRunResult run = Worlddemo(
        {"--frames", "8", "--map", "DATA/Levels/_TEM_Estuary_00540045004D005F0045007300740075006100720079.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const std::string compiled = "worlddemo: the base scripts compiled 5 files\n";
    const size_t first = run.m_Output.find(compiled);
    ASSERT_NE(first, std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find(compiled, first + 1), std::string::npos) << run.m_Output;
    EXPECT_EQ(run.m_Output.find("maisons: "), std::string::npos) << run.m_Output;
}

TEST_F(WorlddemoScripts, AScriptThatDoesNotCompileFailsTheRun)
{
    std::ofstream(m_Root / "DATA" / "General" / "Script" / "Standard" / "Standard.scp", std::ios::app)
        << "void Broken(\n";
    const vhRunResult run = Worlddemo({"--frames", "2"});
    EXPECT_NE(run.m_Exit, 0) << run.m_Output;
    EXPECT_NE(run.m_Errors.find("did not compile"), std::string::npos) << run.m_Errors;
}

// The overlay's click functions are there when the base scripts compile: a standard script may call them.
TEST_F(WorlddemoScripts, AStandardScriptCallingTheOverlaysClickFunctionsCompiles)
{
    std::ofstream(m_Root / "DATA" / "General" / "Script" / "Standard" / "Standard.scp", std::ios::app)
        << "\ns32 WaitForDone()\n{\n    ovw_ListenWidgetEventClic(\"WID_DONE\");\n"
           "    return ovw_IsWidgetClicked(\"WID_DONE\");\n}\n";
    const vhRunResult run = Worlddemo({"--frames", "2"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_TRUE(Has(run, "worlddemo: the base scripts compiled 5 files\n")) << run.m_Output;
    EXPECT_EQ(run.m_Errors.find("did not compile"), std::string::npos) << run.m_Errors;
}

// A script run that ends on a fault of the interpreter, in InitCultures (the script's, with the code-pure switch
// off) or in the console's process, is told on the error output and fails the run.
TEST_F(WorlddemoScripts, AScriptRunThatEndsOnAnErrorFailsTheRun)
{
    const fs::path cultures = m_Root / "DATA" / "General" / "CodePure" / "cultures.cpp";
    const fs::path standard = m_Root / "DATA" / "General" / "Script" / "Standard" / "Standard.scp";
    std::ifstream in(cultures, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string head = "f32 InitCultures()\n{\n";
    ASSERT_NE(original.find(head), std::string::npos);
    std::string faulty = original;
    faulty.replace(faulty.find(head), head.size(), head + "    s32 t[2];\n    s32 i = 5;\n    t[i] = 1;\n");
    std::ofstream(m_Root / "DATA" / "General" / "Script" / "script.ini", std::ios::trunc) << "[INIT]\nCodePure = 0\n";
    struct Case
    {
        const char* m_Name;
        const char* m_Function;
    };
    const Case cases[] = {{"immediate", "InitCultures"}, {"process", "ConsoleLines"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const bool immediate = std::string(c.m_Name) == "immediate";
        std::ofstream(cultures, std::ios::trunc | std::ios::binary) << (immediate ? faulty : original);
        if (!immediate)
            std::ofstream(standard, std::ios::trunc)
                << "void ConsoleLines() { WaitTrame(); s32 t[2]; s32 i = -1; t[i] = 1; }\n"
                   "void FirstYears() { }\n";
        const vhRunResult run = Worlddemo({"--frames", "3"});
        EXPECT_NE(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(std::string("worlddemo: a script run ended on an error: ") + c.m_Function +
                                    ": Script : indice de tableau hors limites"),
                  std::string::npos)
            << run.m_Errors;
    }
}

TEST_F(WorlddemoSituation, ASavedSituationLoadsBackWithTheRealPrototypeController)
{
    const vhRunResult run = Worlddemo({"--frames", "200", "--save", "a.vhs", "--load", "a.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const std::string saved = "worlddemo: saved " + (m_Root / "a.vhs").string() + " after 200 frames\n";
    EXPECT_TRUE(Has(run, saved)) << run.m_Output;
    EXPECT_TRUE(Has(run, "worlddemo: loaded " + (m_Root / "a.vhs").string() + ": OK\n")) << run.m_Output;
    const std::set<std::string> entries = Entries("a.vhs");
    // The general slot is the real general controller: the clock's block, no demo module.
    EXPECT_EQ(entries.count("generaldemo.situation.auto"), 0u);
    EXPECT_EQ(entries.count("genmodulechrono.situation.auto"), 1u) << entries.size();
    EXPECT_EQ(entries.count("environmentdemo.situation.auto"), 1u) << entries.size();
    // The entity slot is the real entity controller: its file and its modules' blocks.
    EXPECT_EQ(entries.count("entitydemo.situation.auto"), 0u);
    EXPECT_EQ(entries.count("entcontroller.situation"), 1u) << entries.size();
    EXPECT_EQ(entries.count("entresourcemodule.situation.auto"), 1u) << entries.size();
    EXPECT_EQ(entries.count("entcityhallmodule.situation.auto"), 1u) << entries.size();
    // The prototype slot has no demo module any more.
    EXPECT_EQ(entries.count("prototypedemo.situation.auto"), 0u);
}

TEST_F(WorlddemoSituation, ALoadOfAMissingSituationFails)
{
    const vhRunResult run = Worlddemo({"--frames", "2", "--load", "missing.vhs"});
    EXPECT_NE(run.m_Exit, 0) << run.m_Output;
    EXPECT_FALSE(Has(run, ": OK\n")) << run.m_Output;
}

// A wrong command line is told on the error output, with the option and the usage; nothing else runs.
TEST_F(WorlddemoSituation, AnUnknownOptionPrintsTheUsageOnTheErrorOutput)
{
    const vhRunResult run = Worlddemo({"--frobnicate"});
    EXPECT_EQ(run.m_Exit, 2);
    EXPECT_EQ(run.m_Errors.rfind("worlddemo: unknown or incomplete option --frobnicate\nusage: worlddemo ", 0), 0u)
        << run.m_Errors;
    EXPECT_TRUE(run.m_Output.empty()) << run.m_Output;
}

TEST(WorlddemoBuild, TheBuildsDataFolderIsACopyOfTheSourcesNeverALinkToThem)
{
    // The program writes into ../DATA (the prototype cache): a link would let a run change the sources.
    const fs::path built = VH_BUILD_DATA;
    ASSERT_TRUE(fs::is_directory(built));
    EXPECT_FALSE(fs::is_symlink(built));
    EXPECT_FALSE(fs::equivalent(built, VH_DATA_DIR));
    std::ifstream source(fs::path(VH_DATA_DIR) / "General" / "Script" / "Sample.spj", std::ios::binary);
    std::ifstream copy(built / "General" / "Script" / "Sample.spj", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>()),
              std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()));
}

TEST_F(WorlddemoSituation, TheSampleMapLoadsAnswersSavesAndReloadsAlike)
{
    const vhRunResult run =
        Worlddemo({"--frames", "3", "--map", "DATA/maps/sample.vhs", "--save", "m.vhs", "--load", "m.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    auto line = [&](const std::string& when) {
        const std::string head = "worlddemo: terrain " + when + ": ";
        const size_t at = run.m_Output.find(head);
        if (at == std::string::npos)
            return std::string();
        const size_t end = run.m_Output.find('\n', at);
        return run.m_Output.substr(at + head.size(), end - at - head.size());
    };
    const std::string start = line("at the start");
    EXPECT_NE(start.find("192 x 192 samples"), std::string::npos) << run.m_Output;
    // The coast lies under the water: not all of the map is land.
    EXPECT_NE(start.find("land 0.8"), std::string::npos) << start;
    EXPECT_NE(start.find("ray hits"), std::string::npos) << start;
    EXPECT_EQ(line("when saved"), start);
    EXPECT_EQ(line("when loaded"), start);
    const std::set<std::string> entries = Entries("m.vhs");
    EXPECT_EQ(entries.count("terraincontroller.situation"), 1u);
    EXPECT_EQ(entries.count("tcterrainmodule.situation.auto"), 1u);
    EXPECT_EQ(entries.count("gamefrontiersmodule.situation.auto"), 1u);
}

// One run in game, saved and loaded again after its frames, serves both cases: the city's steps are counted
// before the save.
class WorlddemoSimulation : public WorlddemoTest
{
protected:
    static void SetUpTestSuite()
    {
        s_InGame = RunOnce("WorlddemoInGame",
                           {"--frames", "50", "--game-state", "13", "--save", "city.vhs", "--load", "city.vhs"});
    }
    static void TearDownTestSuite() { s_InGame.reset(); }

    static std::unique_ptr<SharedRun> s_InGame;
};

std::unique_ptr<WorlddemoTest::SharedRun> WorlddemoSimulation::s_InGame;

TEST_F(WorlddemoSimulation, InGameTheCityIsMadeAndTheModulesRunEveryFrame)
{
    const struct
    {
        const char* m_State;
        const char* m_Line;
    } cases[] = {
        // 50 frames of 40 ms are 2 seconds of play time: a step of 200 ms at every fifth frame.
        {"13", "worlddemo: in game state 13 the simulation ran its modules in 50 frames, the city 10 steps\n"},
        {"10", "worlddemo: in game state 10 the simulation ran its modules in 0 frames, the city 0 steps\n"},
        {"15", "worlddemo: in game state 15 the simulation ran its modules in 0 frames, the city 0 steps\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_State);
        const bool inGame = std::string(c.m_State) == "13";
        const vhRunResult run = inGame ? s_InGame->m_Run : Worlddemo({"--frames", "50", "--game-state", c.m_State});
        EXPECT_EQ(run.m_Exit, 0) << run.m_Output;
        EXPECT_TRUE(Has(run, "worlddemo: the city was made; the simulation holds 19 modules\n")) << run.m_Output;
        EXPECT_TRUE(Has(run, c.m_Line)) << run.m_Output;
    }
}

TEST_F(WorlddemoSimulation, ASavedGameCarriesTheCultureEntryAndTheSimulationBlocks)
{
    const vhRunResult& run = s_InGame->m_Run;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output;
    const std::set<std::string> entries = Entries(s_InGame->Root(), "city.vhs");
    EXPECT_EQ(entries.count("simculturemanager.situation.auto"), 1u);
    EXPECT_EQ(entries.count("gmoingamescreenmodule.situation.auto"), 1u);
    EXPECT_TRUE(Has(run, "worlddemo: loaded " + (s_InGame->Root() / "city.vhs").string() + ": OK\n")) << run.m_Output;
}

// The draws of the census frame on the null device: all of them, the terrain's and the roads'.
struct Census
{
    int m_All = -1, m_Terrain = -1, m_Roads = -1;
};

// The census is taken on the null device, which records every call; the variable is put back after.
class NullDevice
{
public:
    NullDevice()
    {
        const char* kept = std::getenv("VH_RENDER");
        m_Had = kept != nullptr;
        m_Kept = kept != nullptr ? kept : "";
        setenv("VH_RENDER", "null", 1);
    }
    ~NullDevice()
    {
        if (m_Had)
            setenv("VH_RENDER", m_Kept.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;

private:
    bool m_Had = false;
    std::string m_Kept;
};

Census ReadCensus(const std::string& output, int frame)
{
    Census census;
    const std::string head = "worlddemo: frame " + std::to_string(frame) + " drew ";
    const size_t at = output.find(head);
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at + head.size(), "%d times: %d of the terrain, %d of the roads", &census.m_All,
                    &census.m_Terrain, &census.m_Roads);
    return census;
}

// The sample map's terrain without its town, so that the roads laid and drawn are the run's own.
const char* const kBareMap = "DATA/maps/sample_terrain.vhs";

// The run that lays the roads on the sample map without the view is made once: the census case checks that
// it drew nothing of the world, and the load case draws the roads it saved.
class WorlddemoView : public WorlddemoTest
{
protected:
    static void SetUpTestSuite()
    {
        const NullDevice device;
        s_Roads = RunOnce("WorlddemoRoads", {"--frames", "6", "--map", kBareMap, "--game-state", "13", "--census", "4",
                                             "--roads", "--save", "roads.vhs"});
    }
    static void TearDownTestSuite() { s_Roads.reset(); }

    static std::unique_ptr<SharedRun> s_Roads;
};

std::unique_ptr<WorlddemoTest::SharedRun> WorlddemoView::s_Roads;

TEST_F(WorlddemoView, TheThreeDViewDrawsTheSampleMapsGroundAndItsRoadsOnTheNullDevice)
{
    const NullDevice device;
    const struct
    {
        std::vector<std::string> m_Options;
        bool m_Ground;
        bool m_Roads;
    } cases[] = {
        // Without the view the loading screen stands over every frame: nothing of the world is drawn.
        {{"--roads"}, false, false},
        {{"--view"}, true, false},
        {{"--view", "--roads"}, true, true},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> args = {"--frames", "6", "--map", kBareMap, "--game-state", "13", "--census", "4"};
        args.insert(args.end(), c.m_Options.begin(), c.m_Options.end());
        SCOPED_TRACE(args.back());
        // The run with the roads and without the view is the suite's own.
        const bool shared = c.m_Options == std::vector<std::string>{"--roads"};
        const vhRunResult run = shared ? s_Roads->m_Run : Worlddemo(args);
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
        EXPECT_TRUE(Has(run, "drawn on the null device")) << run.m_Output;
        if (c.m_Roads)
        {
            EXPECT_TRUE(Has(run, "worlddemo: laid 7 road segments between 8 road points\n")) << run.m_Output;
        }
        const Census census = ReadCensus(run.m_Output, 4);
        ASSERT_GE(census.m_All, 0) << run.m_Output;
        // The ground: one draw per visible patch and layer at least; the roads: a batch per layer of the cell.
        if (c.m_Ground)
        {
            EXPECT_GT(census.m_Terrain, 0) << run.m_Output;
        }
        else
        {
            EXPECT_EQ(census.m_Terrain, 0) << run.m_Output;
        }
        if (c.m_Roads)
        {
            EXPECT_GE(census.m_Roads, 3) << run.m_Output;
        }
        else
        {
            EXPECT_EQ(census.m_Roads, 0) << run.m_Output;
        }
        EXPECT_GE(census.m_All, census.m_Terrain + census.m_Roads);
    }
}

TEST_F(WorlddemoView, ALoadedSituationKeepsItsRoadsAndTheViewDrawsThem)
{
    // The roads laid on the sample map are saved with it; a load of that save draws them again.
    const NullDevice device;
    const vhRunResult& run = s_Roads->m_Run;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    fs::copy_file(s_Roads->Root() / "roads.vhs", m_Root / "roads.vhs");
    const vhRunResult again =
        Worlddemo({"--frames", "6", "--map", "roads.vhs", "--game-state", "13", "--view", "--census", "4"});
    ASSERT_EQ(again.m_Exit, 0) << again.m_Output << again.m_Errors;
    const Census census = ReadCensus(again.m_Output, 4);
    EXPECT_GT(census.m_Terrain, 0) << again.m_Output;
    EXPECT_GE(census.m_Roads, 3) << again.m_Output;
}
