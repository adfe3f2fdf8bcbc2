// One set of formulas per run: the tiny and the small city run with the formulas' native forms and with their
// scripts give the same hashes at every tick, and the small city, at thirty times the speed, stays housed at 80 %
// of its places or more over ten game years, newcomers and births making up for those who leave. The four runs go
// two at a time.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tiny city runs 2000 ticks at the game's speed; the small one at thirty times the speed, so that its 1250
// ticks are ten game years after its fill (a tick is 6 game seconds, a year 720), which the run at the game's
// speed would take 36,000 ticks to reach.
const char* const kFormulaTicks[2] = {"2000", "1320"};

class SimrunFormulaTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Temp = new vhTempFolder();
        ASSERT_TRUE(s_Temp->Make("SimrunFormula"));
        setenv("VH_MESSAGEBOX", "headless", 1);
        // The native and the script run of each city side by side: two processes at a time.
        for (size_t city = 0; city < 2; ++city)
        {
            std::future<vhRunResult> script = std::async(std::launch::async, [city] { return Simrun(city, false); });
            s_Runs[city][0] = Simrun(city, true);
            s_Runs[city][1] = script.get();
        }
    }
    static void TearDownTestSuite()
    {
        s_Temp->Remove();
        delete s_Temp;
        s_Temp = nullptr;
    }

    static vhRunResult Simrun(size_t city, bool native)
    {
        const std::filesystem::path root = s_Temp->Path();
        const std::string name = std::string(city == 0 ? "tiny" : "S") + (native ? "-native" : "-script");
        std::vector<std::string> args = {VH_SIMRUN,
                                         "--city",
                                         city == 0 ? "tiny" : "S",
                                         "--speed",
                                         city == 0 ? "1" : "30",
                                         "--ticks",
                                         kFormulaTicks[city],
                                         "--hash-every",
                                         "1",
                                         native ? "--native" : "--script",
                                         "--data",
                                         VH_DATA_DIR,
                                         "--work",
                                         (root / ("work-" + name)).string()};
        const std::filesystem::path capture = root / name;
        std::filesystem::create_directories(capture);
        return vhRunProgram(args, root, capture);
    }

    struct Line
    {
        int m_Tick = 0;
        unsigned m_Housed = 0;
        std::string m_Text;
    };
    static std::vector<Line> Lines(const std::string& output)
    {
        std::vector<Line> lines;
        std::istringstream in(output);
        for (std::string text; std::getline(in, text);)
        {
            Line line;
            if (std::sscanf(text.c_str(), "tick %d ", &line.m_Tick) != 1)
                continue;
            const size_t housed = text.find(" housed ");
            if (housed != std::string::npos)
                std::sscanf(text.c_str() + housed, " housed %u", &line.m_Housed);
            line.m_Text = text;
            lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> Texts(const std::vector<Line>& lines)
    {
        std::vector<std::string> texts;
        for (const Line& line : lines)
            texts.push_back(line.m_Text);
        return texts;
    }

    static vhTempFolder* s_Temp;
    static vhRunResult s_Runs[2][2];
};

vhTempFolder* SimrunFormulaTest::s_Temp = nullptr;
vhRunResult SimrunFormulaTest::s_Runs[2][2];

TEST_F(SimrunFormulaTest, TheNativeAndTheScriptFormulasGiveTheSameHashesAtEveryTick)
{
    for (size_t city = 0; city < 2; ++city)
    {
        SCOPED_TRACE(city == 0 ? "tiny" : "S");
        const vhRunResult& native = s_Runs[city][0];
        const vhRunResult& script = s_Runs[city][1];
        ASSERT_EQ(native.m_Exit, 0) << native.m_Output << native.m_Errors.substr(0, 2000);
        ASSERT_EQ(script.m_Exit, 0) << script.m_Output << script.m_Errors.substr(0, 2000);
        const std::vector<Line> lines = Lines(native.m_Output);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().m_Tick, std::atoi(kFormulaTicks[city]));
        EXPECT_EQ(Texts(Lines(script.m_Output)), Texts(lines));
    }
}

TEST_F(SimrunFormulaTest, TheSmallCityStaysHousedOverTenGameYears)
{
    const vhRunResult& run = s_Runs[1][0];
    ASSERT_EQ(run.m_Exit, 0);
    const std::vector<Line> lines = Lines(run.m_Output);
    ASSERT_FALSE(lines.empty());
    // At thirty times the speed a tick is 6 game seconds: ten years of 720 seconds are 1200 ticks after the fill.
    const int end = lines.front().m_Tick + 1200;
    ASSERT_GE(lines.back().m_Tick, end);
    unsigned arrivals = 0;
    unsigned births = 0;
    for (const Line& line : lines)
    {
        if (line.m_Tick > end)
            break;
        ASSERT_GE(line.m_Housed, 800u) << line.m_Text;
        unsigned came = 0;
        unsigned born = 0;
        const size_t at = line.m_Text.find(" arrivals ");
        ASSERT_NE(at, std::string::npos) << line.m_Text;
        ASSERT_EQ(std::sscanf(line.m_Text.c_str() + at, " arrivals %u departures %*u births %u", &came, &born), 2);
        arrivals += came;
        births += born;
    }
    EXPECT_GT(arrivals, 1000u) << "the town lives on newcomers";
    EXPECT_GT(births, 0u);
}

} // namespace
