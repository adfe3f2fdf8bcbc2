// simrun's command line: started from its own folder it finds the data beside it, an option it cannot honour
// fails the run with exit code 1 and says why on the error output, and the cities it runs report no error.
#include "vhProgramCopy.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tiny city is built and filled by tick 332, and a run goes on from there: the runs here end at tick 334.

// An installation: bin/ with a copy of the program beside DATA/, the sample data folder.
class SimrunCommandLineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("SimrunCommandLine"));
        m_Root = m_Temp.Path();
        ASSERT_TRUE(vhCopyProgram(VH_SIMRUN, m_Root / "bin"));
        fs::create_directory_symlink(fs::absolute(VH_DATA_DIR), m_Root / "DATA");
        setenv("VH_MESSAGEBOX", "headless", 1);
    }
    // Runs "./simrun" from its own folder bin/.
    vhRunResult Simrun(std::vector<std::string> args) const
    {
        args.insert(args.begin(), "./simrun");
        return vhRunProgram(args, m_Root / "bin", m_Root);
    }
    vhTempFolder m_Temp;
    fs::path m_Root;
};

} // namespace

TEST_F(SimrunCommandLineTest, StartedFromItsOwnFolderItFindsTheDataBesideIt)
{
    const vhRunResult run = Simrun({"--city", "tiny", "--ticks", "334", "--save", "334", "../town.vhs"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Output.find("simrun: city tiny"), std::string::npos) << run.m_Output;
    EXPECT_TRUE(fs::exists(m_Root / "town.vhs"));
    // Without the data beside the program's folder there is nothing to run on, whatever bin/ holds.
    fs::remove(m_Root / "DATA");
    fs::create_directory_symlink(fs::absolute(VH_DATA_DIR), m_Root / "bin" / "DATA");
    const vhRunResult none = Simrun({"--city", "tiny", "--ticks", "334"});
    EXPECT_EQ(none.m_Exit, 1) << none.m_Output << none.m_Errors;
    EXPECT_NE(none.m_Errors.find("simrun: cannot read " + (m_Root / "DATA").string() +
                                 "/General/Script/Standard/StandardBase.scp"),
              std::string::npos)
        << none.m_Errors;
}

TEST_F(SimrunCommandLineTest, AnOptionThatCannotBeHonouredFailsTheRunAndSaysWhy)
{
    std::ofstream(m_Root / "file") << "a file, not a folder";
    struct Case
    {
        std::vector<std::string> m_Args;
        const char* m_Says;
    } cases[] = {
        {{"--ticks", "334", "--save", "340", "../late.vhs"}, "../late.vhs was not saved"},
        {{"--ticks", "334", "--save", "3", "../late.vhs"}, "the run never stood at tick 3"},
        {{"--ticks", "334", "--save", "334", "../file/town.vhs"}, "could not be saved"},
        {{"--ticks", "334", "--load", "../missing.vhs"}, "could not be loaded"},
        {{"--ticks", "334", "--data", "../nowhere"}, "cannot read"},
        {{"--ticks", "334", "--work", "../file/work"}, "could not be written"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Says);
        std::vector<std::string> args = {"--city", "tiny"};
        args.insert(args.end(), c.m_Args.begin(), c.m_Args.end());
        const vhRunResult run = Simrun(args);
        EXPECT_EQ(run.m_Exit, 1) << run.m_Output << run.m_Errors;
        EXPECT_NE(run.m_Errors.find(c.m_Says), std::string::npos) << run.m_Errors;
    }
    EXPECT_FALSE(fs::exists(m_Root / "late.vhs"));
}

// The sample map is a city of its own: its buildings have the sample data's designs and models, so that it loads
// with no error, and a save of it loaded in another process is saved again as the same file.
TEST_F(SimrunCommandLineTest, TheSampleMapLoadsWithNoErrorAndItsSaveLoadsInAnotherProcess)
{
    const vhRunResult run = Simrun({"--city", "sample", "--ticks", "120", "--hash-every", "1", "--save", "100",
                                    "../sample100.vhs", "--save", "101", "../sample101.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_NE(run.m_Output.find("simrun: city sample: 22 buildings, 4 road segments, loaded at tick 0"),
              std::string::npos)
        << run.m_Output;
    EXPECT_EQ(run.m_Errors.find("No prototype defined"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors;
    // The newcomers find the town's houses and jobs.
    auto lineOf = [](const std::string& output, int tick) {
        const size_t at = output.find("tick " + std::to_string(tick) + " ");
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    const std::string last = lineOf(run.m_Output, 120);
    ASSERT_FALSE(last.empty()) << run.m_Output;
    EXPECT_EQ(last.find(" citizens 0 "), std::string::npos) << last;

    const vhRunResult loaded = Simrun({"--city", "sample", "--load", "../sample100.vhs", "--ticks", "101",
                                       "--hash-every", "1", "--save", "101", "../again101.vhs"});
    ASSERT_EQ(loaded.m_Exit, 0) << loaded.m_Output << loaded.m_Errors;
    EXPECT_EQ(loaded.m_Errors.find("[Error"), std::string::npos) << loaded.m_Errors;
    EXPECT_EQ(lineOf(loaded.m_Output, 101), lineOf(run.m_Output, 101));
    auto bytesOf = [](const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string first = bytesOf(m_Root / "sample101.vhs");
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(first == bytesOf(m_Root / "again101.vhs"));

    const vhRunResult unknown = Simrun({"--city", "village"});
    EXPECT_NE(unknown.m_Exit, 0);
    EXPECT_NE(unknown.m_Errors.find("unknown city village (tiny, S, M, L or sample)"), std::string::npos)
        << unknown.m_Errors;
}

// A generated city's designs name models of their own, which its working data holds: its placements, the
// houses' evolutions in the fill and a load of its save report nothing, a missing model least of all.
TEST_F(SimrunCommandLineTest, AGeneratedCityAndALoadOfItsSaveReportNoMissingModel)
{
    const vhRunResult run = Simrun({"--city", "tiny", "--ticks", "334", "--save", "334", "../tiny334.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("Unable to load"), std::string::npos) << run.m_Errors.substr(0, 2000);
    EXPECT_EQ(run.m_Errors.find("[Error"), std::string::npos) << run.m_Errors.substr(0, 2000);
    const vhRunResult loaded = Simrun({"--city", "tiny", "--load", "../tiny334.vhs", "--ticks", "336"});
    ASSERT_EQ(loaded.m_Exit, 0) << loaded.m_Output << loaded.m_Errors;
    EXPECT_NE(loaded.m_Output.find("tick 336 "), std::string::npos) << loaded.m_Output;
    EXPECT_EQ(loaded.m_Errors.find("Unable to load"), std::string::npos) << loaded.m_Errors.substr(0, 2000);
    EXPECT_EQ(loaded.m_Errors.find("[Error"), std::string::npos) << loaded.m_Errors.substr(0, 2000);
}
