// The determinism checks on the tiny city: two runs alike, any frame pacing, across save and load, and a save
// made again right after a load; and with a view on, so that the traffic and the street scenes run every frame.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tiny city fills by about tick 990 (its newcomers without work leave, others take their places); the commands
// come after, the saves at 1190, 1200 (the house placed at 1196 still a construction site) and 1215.
const char* const kCommands = "# the commands of every run\n"
                              "1185 loan 5000\n"
                              "1188 event SimrunEvent 2\n"
                              "1192 demolish 3\n"
                              "1196 place simgen_house1_SUITS 30000 30000\n";
const char* const kTicks = "1215";

class SimrunDeterminismTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Temp = new vhTempFolder();
        ASSERT_TRUE(s_Temp->Make("SimrunDeterminism"));
        std::ofstream(s_Temp->Path() / "commands.txt") << kCommands;
        // The first run of check 1; the others compare with it.
        s_First = new vhRunResult(Simrun(
            "first", {"--save", "1190", "A1190.vhs", "--save", "1200", "A1200.vhs", "--save", kTicks, "A1215.vhs"}));
    }
    static void TearDownTestSuite()
    {
        delete s_First;
        s_First = nullptr;
        s_Temp->Remove();
        delete s_Temp;
        s_Temp = nullptr;
    }

    // A run of the tiny city with the command script, a hash line every tick, in a working folder of its own.
    static vhRunResult Simrun(const std::string& name, std::vector<std::string> extra)
    {
        const std::filesystem::path root = s_Temp->Path();
        std::vector<std::string> args = {VH_SIMRUN,
                                         "--city",
                                         "tiny",
                                         "--ticks",
                                         kTicks,
                                         "--hash-every",
                                         "1",
                                         "--commands",
                                         (root / "commands.txt").string(),
                                         "--data",
                                         VH_DATA_DIR,
                                         "--work",
                                         (root / ("work-" + name)).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        setenv("VH_MESSAGEBOX", "headless", 1);
        return vhRunProgram(args, root, root);
    }
    // The hash lines of a run's output after a tick ("tick N date ... hash H").
    static std::vector<std::string> HashLines(const std::string& output, int after = 0)
    {
        std::vector<std::string> lines;
        std::istringstream in(output);
        for (std::string line; std::getline(in, line);)
        {
            int tick = 0;
            if (std::sscanf(line.c_str(), "tick %d ", &tick) == 1 && tick > after)
                lines.push_back(line);
        }
        return lines;
    }
    static std::string Read(const std::string& name)
    {
        std::ifstream file(s_Temp->Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static vhTempFolder* s_Temp;
    static vhRunResult* s_First;
};

vhTempFolder* SimrunDeterminismTest::s_Temp = nullptr;
vhRunResult* SimrunDeterminismTest::s_First = nullptr;

// The runs with a view take about as long as the other checks together, so they are a suite of their own, with
// its own first run to compare with.
class SimrunViewDeterminismTest : public SimrunDeterminismTest
{
};

TEST_F(SimrunDeterminismTest, TwoRunsOfOneSeedAndScriptAgreeAtEveryTickAndSaveTheSameBytes)
{
    ASSERT_EQ(s_First->m_Exit, 0) << s_First->m_Output;
    const std::vector<std::string> first = HashLines(s_First->m_Output);
    ASSERT_GE(first.size(), 30u) << s_First->m_Output;
    EXPECT_EQ(s_First->m_Output.find("refused"), std::string::npos) << "every command ran: " << s_First->m_Output;
    const vhRunResult second = Simrun("second", {"--save", kTicks, "B1215.vhs"});
    ASSERT_EQ(second.m_Exit, 0) << second.m_Output;
    EXPECT_EQ(HashLines(second.m_Output), first);
    const std::string saved = Read("A1215.vhs");
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == Read("B1215.vhs")) << "the two saves differ";
}

// Each command run from its encoding, as a network game runs it, gives the direct run's hashes: the script of
// these checks, and the sample script that issues every command and edit kind a script names.
TEST_F(SimrunDeterminismTest, CommandsRunFromTheirEncodingPrintTheDirectRunsHashes)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const vhRunResult stream = Simrun("stream", {"--via-stream"});
    ASSERT_EQ(stream.m_Exit, 0) << stream.m_Output;
    EXPECT_EQ(HashLines(stream.m_Output), HashLines(s_First->m_Output));

    const std::filesystem::path root = s_Temp->Path();
    const std::string script = (std::filesystem::path(VH_DATA_DIR) / "Simrun" / "EveryCommand.txt").string();
    std::vector<vhRunResult> runs;
    for (const char* mode : {"direct", "via-stream"})
    {
        std::vector<std::string> args = {VH_SIMRUN,
                                         "--city",
                                         "tiny",
                                         "--ticks",
                                         "1260",
                                         "--hash-every",
                                         "5",
                                         "--commands",
                                         script,
                                         "--data",
                                         VH_DATA_DIR,
                                         "--work",
                                         (root / (std::string("work-every-") + mode)).string()};
        if (std::string(mode) == "via-stream")
            args.push_back("--via-stream");
        runs.push_back(vhRunProgram(args, root, root));
        ASSERT_EQ(runs.back().m_Exit, 0) << runs.back().m_Output;
        EXPECT_EQ(runs.back().m_Output.find("refused"), std::string::npos) << mode << ": " << runs.back().m_Output;
    }
    const std::vector<std::string> direct = HashLines(runs[0].m_Output);
    EXPECT_GE(direct.size(), 150u);
    EXPECT_EQ(HashLines(runs[1].m_Output), direct);
}

// The fill's indexed best-house search gives the plain search's answers: the same hashes at every tick and the
// same save, the houses' room tests included.
TEST_F(SimrunDeterminismTest, TheIndexedFillGivesWhatThePlainSearchGives)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const vhRunResult plain = Simrun("scan", {"--scan-fill", "--save", kTicks, "E1215.vhs"});
    ASSERT_EQ(plain.m_Exit, 0) << plain.m_Output;
    EXPECT_EQ(HashLines(plain.m_Output), HashLines(s_First->m_Output));
    EXPECT_TRUE(Read("A1215.vhs") == Read("E1215.vhs")) << "the save of the plain fill differs";
}

// The housing walk's kept refusals are the plain walk's answers: with each of them tested anyway the run has the
// same hashes at every tick and the same save, and no test answered otherwise.
TEST_F(SimrunDeterminismTest, TheHousingWalksKeptRefusalsAreThePlainWalksAnswers)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const vhRunResult plain = Simrun("scan-moves", {"--scan-moves", "--save", kTicks, "F1215.vhs"});
    ASSERT_EQ(plain.m_Exit, 0) << plain.m_Output;
    EXPECT_EQ(HashLines(plain.m_Output), HashLines(s_First->m_Output));
    EXPECT_TRUE(Read("A1215.vhs") == Read("F1215.vhs")) << "the save of the plain walk differs";
    const size_t at = plain.m_Output.find("simrun: housing walk: ");
    ASSERT_NE(at, std::string::npos) << plain.m_Output;
    unsigned long long kept = 0;
    unsigned long long differ = 0;
    ASSERT_EQ(
        std::sscanf(plain.m_Output.c_str() + at, "simrun: housing walk: %llu kept refusals, %llu", &kept, &differ), 2);
    EXPECT_GT(kept, 0u) << "the walk kept no refusal to check";
    EXPECT_EQ(differ, 0u);
}

// The work previews' spreads kept in the flood's copy of the graph (and those taken again from another culture's
// equal spread, which the small city has none of: the roads' tests take some) give the records' spreads: with
// each made on the records too the run has the same hashes at every tick and the same save, and no point of any
// kept spread differs from the records' spread.
TEST_F(SimrunDeterminismTest, ThePreviewSpreadsKeptInTheFloodsCopyAreTheRecordsSpreads)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const vhRunResult both = Simrun("scan-reads", {"--scan-reads", "--save", kTicks, "G1215.vhs"});
    ASSERT_EQ(both.m_Exit, 0) << both.m_Output;
    EXPECT_EQ(HashLines(both.m_Output), HashLines(s_First->m_Output));
    EXPECT_TRUE(Read("A1215.vhs") == Read("G1215.vhs")) << "the save with the records' spreads differs";
    const size_t at = both.m_Output.find("simrun: preview spreads: ");
    ASSERT_NE(at, std::string::npos) << both.m_Output;
    unsigned long long kept = 0;
    unsigned long long again = 0;
    unsigned long long compared = 0;
    unsigned long long differ = 0;
    ASSERT_EQ(std::sscanf(both.m_Output.c_str() + at,
                          "simrun: preview spreads: %llu kept, %llu taken again, %llu points compared, %llu", &kept,
                          &again, &compared, &differ),
              4);
    EXPECT_GT(kept, 0u) << "no spread was kept to check";
    EXPECT_GT(compared, kept);
    EXPECT_EQ(differ, 0u);
}

TEST_F(SimrunDeterminismTest, FramesOf16Or33MsOrRaggedGiveTheSameHashAtEveryTick)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const std::vector<std::string> first = HashLines(s_First->m_Output);
    for (const char* frames : {"33", "16,33,7,50,120,3"})
    {
        SCOPED_TRACE(frames);
        const vhRunResult run = Simrun(std::string("frames-") + frames[0], {"--frames", frames});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output;
        EXPECT_EQ(HashLines(run.m_Output), first);
    }
}

TEST_F(SimrunDeterminismTest, AProcessThatRanAnotherCityLoadsTheSaveAndGoesOnAlike)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    // Another seed, and twenty ticks of its own city, before the load of tick 1190.
    const vhRunResult run = Simrun("reload", {"--seed", "77", "--first-ticks", "20", "--load",
                                              (s_Temp->Path() / "A1190.vhs").string(), "--save", kTicks, "C1215.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors.substr(0, 2000);
    const std::vector<std::string> reloaded = HashLines(run.m_Output, 1190);
    ASSERT_FALSE(reloaded.empty());
    EXPECT_EQ(reloaded, HashLines(s_First->m_Output, 1190));
    EXPECT_TRUE(Read("A1215.vhs") == Read("C1215.vhs")) << "the save after the reload differs";
}

TEST_F(SimrunDeterminismTest, ASaveMadeAgainRightAfterItsLoadIsTheSameFile)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    // Tick 1190: after the loan and the event; tick 1200: a placed house is still being built. Each load is saved
    // again before any tick runs.
    for (const char* tick : {"1190", "1200"})
    {
        SCOPED_TRACE(tick);
        const std::string original = std::string("A") + tick + ".vhs";
        const std::string again = std::string("D") + tick + ".vhs";
        const vhRunResult run =
            Simrun(std::string("resave") + tick,
                   {"--ticks", tick, "--load", (s_Temp->Path() / original).string(), "--save", tick, again});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output;
        const std::string saved = Read(original);
        ASSERT_FALSE(saved.empty());
        EXPECT_TRUE(saved == Read(again)) << "the save made again differs";
    }
}

// The view's closing line: "view K: F frames, at most B buildings and S road segments in view, C cars and P
// pedestrians; N street scenes started; S citizens followed".
struct ViewTotals
{
    bool m_Found = false;
    unsigned m_Frames = 0, m_Buildings = 0, m_Segments = 0, m_Cars = 0, m_Pedestrians = 0, m_Scenes = 0;
    unsigned m_Followed = 0;
};

ViewTotals ReadViewTotals(const std::string& output)
{
    ViewTotals totals;
    const size_t at = output.find("simrun: view ");
    if (at == std::string::npos)
        return totals;
    char kind[16] = {};
    totals.m_Found =
        std::sscanf(output.c_str() + at,
                    "simrun: view %15[a-z]: %u frames, at most %u buildings and %u road segments in view, %u cars and "
                    "%u pedestrians; %u street scenes started; %u citizens followed",
                    kind, &totals.m_Frames, &totals.m_Buildings, &totals.m_Segments, &totals.m_Cars,
                    &totals.m_Pedestrians, &totals.m_Scenes, &totals.m_Followed) == 8;
    return totals;
}

// The view also selects a building at each of its stops and follows one of its residents, as a player would:
// a selection is display work that changes no hash.
TEST_F(SimrunViewDeterminismTest, WithAViewTheTrafficAndScenesRunAndChangeNoHashNorSave)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const std::vector<std::string> first = HashLines(s_First->m_Output);
    const std::string saved = Read("A1215.vhs");
    ASSERT_FALSE(saved.empty());
    // The street camera under two pacings, the game camera under the third.
    struct Case
    {
        const char* m_View;
        const char* m_Frames;
        const char* m_Save;
    };
    for (const Case& c : {Case{"street", "16", "V16.vhs"}, Case{"game", "33", "V33.vhs"},
                          Case{"street", "16,33,7,50,120,3", "Vrag.vhs"}})
    {
        SCOPED_TRACE(std::string(c.m_View) + " " + c.m_Frames);
        const vhRunResult run = Simrun(std::string("view-") + c.m_Save,
                                       {"--view", c.m_View, "--frames", c.m_Frames, "--save", kTicks, c.m_Save});
        ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors.substr(0, 2000);
        EXPECT_EQ(HashLines(run.m_Output), first);
        EXPECT_TRUE(saved == Read(c.m_Save)) << "the save with the view on differs";
        // The traffic and the scenes did run: the checks above are not met by a view that shows nothing.
        const ViewTotals totals = ReadViewTotals(run.m_Output);
        ASSERT_TRUE(totals.m_Found) << run.m_Output;
        EXPECT_GT(totals.m_Frames, 1215u);
        EXPECT_GT(totals.m_Segments, 0u);
        EXPECT_GT(totals.m_Cars + totals.m_Pedestrians, 0u);
        // At each stop the house nearest the target is selected and a resident followed.
        EXPECT_GT(totals.m_Followed, 0u);
        if (std::string(c.m_View) == "street")
        {
            EXPECT_GT(totals.m_Buildings, 0u);
            EXPECT_GT(totals.m_Scenes, 0u);
        }
    }
}

} // namespace
