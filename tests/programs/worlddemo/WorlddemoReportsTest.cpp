// The whole world on the bundled data reports nothing: worlddemo run as `make run` runs it, twice, and simrun on
// the tiny city; every report through the error registry fails the test unless the list below holds it.
#include "WorlddemoFixture.h"
#include "vhProgramCopy.h"
#include "vhRunProgram.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reports that the bundled data cannot avoid yet, each with its source file, the start of its message and
// the reason. When a report no longer appears, its entry leaves this list (the test says so); none may join it
// without a reason that the data set cannot mend.
struct Unavoidable
{
    const char* m_Program;
    const char* m_Source;
    const char* m_Message;
    const char* m_Reason;
};
const std::vector<Unavoidable> kUnavoidable = {};

// One report as the headless message box prints it: "[Error <name>]", "<source>(<line>):", the message lines,
// then the answer "-> ..."; or a world message line "$$ error: ..." or "$$ warning: ...".
struct Report
{
    std::string m_Program;
    std::string m_Source;
    std::string m_Message;
};

void ReadReports(const std::string& program, const vhRunResult& run, std::vector<Report>& reports)
{
    std::istringstream errors(run.m_Errors);
    for (std::string line; std::getline(errors, line);)
    {
        if (line.rfind("[Error ", 0) != 0)
            continue;
        Report report{program, "", ""};
        std::string where;
        std::getline(errors, where);
        report.m_Source = where.substr(0, where.find('('));
        for (std::string text; std::getline(errors, text) && text.rfind("-> ", 0) != 0;)
            if (text != "Press Retry for Debug" && !text.empty())
                report.m_Message += (report.m_Message.empty() ? "" : "\n") + text;
        reports.push_back(report);
    }
    std::istringstream output(run.m_Output);
    for (std::string line; std::getline(output, line);)
        if (line.rfind("$$ error: ", 0) == 0 || line.rfind("$$ warning: ", 0) == 0)
            reports.push_back({program, "", line});
}

bool Matches(const Report& report, size_t entry)
{
    return report.m_Program == kUnavoidable[entry].m_Program && report.m_Source == kUnavoidable[entry].m_Source &&
           report.m_Message.rfind(kUnavoidable[entry].m_Message, 0) == 0;
}

class WorlddemoReports : public WorlddemoTest
{
protected:
    static void SetUpTestSuite()
    {
        s_Runs = std::make_unique<Runs>();
        ASSERT_TRUE(s_Runs->m_Temp.Make("WorlddemoReports"));
        const std::filesystem::path& root = s_Runs->m_Temp.Path();
        LayOut(root, VH_DATA_DIR);
        // make run's two runs, from the source folder with the paths it gives.
        s_Runs->m_First = Worlddemo(root, {"--frames", "500", "--map", "DATA/maps/sample.vhs", "--game-state", "13",
                                           "--save", "worlddemo.vhs", "--load", "worlddemo.vhs"});
        s_Runs->m_Second = Worlddemo(root, {"--frames", "10", "--cache"});
        ASSERT_TRUE(vhCopyProgram(VH_SIMRUN, root / "bin"));
        setenv("VH_MESSAGEBOX", "headless", 1);
        s_Runs->m_Simrun = vhRunProgram({"./simrun", "--city", "tiny", "--ticks", "60"}, root / "bin", root);
    }
    static void TearDownTestSuite() { s_Runs.reset(); }

    struct Runs
    {
        vhTempFolder m_Temp;
        vhRunResult m_First, m_Second, m_Simrun;
    };
    static std::unique_ptr<Runs> s_Runs;
};

std::unique_ptr<WorlddemoReports::Runs> WorlddemoReports::s_Runs;

} // namespace

TEST_F(WorlddemoReports, TheBundledDataRunsWithNoReportButTheListedOnes)
{
    ASSERT_EQ(s_Runs->m_First.m_Exit, 0) << s_Runs->m_First.m_Output << s_Runs->m_First.m_Errors;
    ASSERT_EQ(s_Runs->m_Second.m_Exit, 0) << s_Runs->m_Second.m_Output << s_Runs->m_Second.m_Errors;
    ASSERT_EQ(s_Runs->m_Simrun.m_Exit, 0) << s_Runs->m_Simrun.m_Output << s_Runs->m_Simrun.m_Errors;
    std::vector<Report> reports;
    ReadReports("worlddemo", s_Runs->m_First, reports);
    ReadReports("worlddemo", s_Runs->m_Second, reports);
    ReadReports("simrun", s_Runs->m_Simrun, reports);
    const size_t kEntries = kUnavoidable.size();
    std::vector<bool> seen(kEntries, false);
    for (const Report& report : reports)
    {
        bool listed = false;
        for (size_t entry = 0; entry < kEntries; ++entry)
            if (Matches(report, entry))
                listed = seen[entry] = true;
        EXPECT_TRUE(listed) << report.m_Program << " reported, from " << report.m_Source << ":\n" << report.m_Message;
    }
    for (size_t entry = 0; entry < kEntries; ++entry)
        EXPECT_TRUE(seen[entry]) << kUnavoidable[entry].m_Program << " no longer reports \""
                                 << kUnavoidable[entry].m_Message << "\": the entry leaves the list";
}

namespace {

// The number of citizens of the first line of the run that starts with `head`, or -1 without one.
int CitizensOn(const vhRunResult& run, const std::string& head, std::string* line = nullptr)
{
    const size_t at = run.m_Output.find(head);
    if (at == std::string::npos)
        return -1;
    const std::string rest = run.m_Output.substr(at, run.m_Output.find('\n', at) - at);
    if (line != nullptr)
        *line = rest;
    const size_t count = rest.find(" citizens");
    if (count == std::string::npos)
        return -1;
    const size_t start = rest.rfind(' ', count - 1);
    return std::atoi(rest.c_str() + (start == std::string::npos ? 0 : start + 1));
}

} // namespace

// make run's town lives: in its 500 frames citizens arrive in the sample map's town, the saved city holds them
// and the load gives the same city back.
TEST_F(WorlddemoReports, TheTownOfMakeRunGetsCitizensThatTheSaveAndTheLoadKeep)
{
    const vhRunResult& run = s_Runs->m_First;
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    std::string saved, loaded;
    EXPECT_GT(CitizensOn(run, "worlddemo: the city when saved: ", &saved), 0) << run.m_Output;
    EXPECT_GT(CitizensOn(run, "worlddemo: the city when loaded: ", &loaded), 0) << run.m_Output;
    EXPECT_EQ(loaded.substr(loaded.find(": block")), saved.substr(saved.find(": block")))
        << "the same block, day and counts";
    const int atTheEnd = CitizensOn(run, "worlddemo: the town at the end: ");
    EXPECT_EQ(atTheEnd, CitizensOn(run, "worlddemo: the city when loaded: ")) << run.m_Output;
}
