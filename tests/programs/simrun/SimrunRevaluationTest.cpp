// The determinism check across culture changes: the tiny city on a copy of the sample data whose cultures change
// at every revaluation (TimeDownCulture and TimeUpgradeCulture 0), saved, loaded by another process and run on
// to the same hashes and the same save.
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kRevaluationTicks = "1000";

class SimrunRevaluationTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Temp = new vhTempFolder();
        ASSERT_TRUE(s_Temp->Make("SimrunRevaluation"));
        // The copy of the data: every culture changes as soon as the revaluation reaches its citizens.
        const std::filesystem::path data = s_Temp->Path() / "data";
        std::filesystem::copy(VH_DATA_DIR, data, std::filesystem::copy_options::recursive);
        const std::filesystem::path cultures = data / "system" / "cultures.ini";
        std::string text = Read(cultures);
        ASSERT_FALSE(text.empty());
        text = std::regex_replace(text, std::regex("TimeDownCulture=-?[0-9]+"), "TimeDownCulture=0");
        text = std::regex_replace(text, std::regex("TimeUpgradeCulture=-?[0-9]+"), "TimeUpgradeCulture=0");
        std::ofstream(cultures, std::ios::binary) << text;
        s_First = new vhRunResult(
            Simrun("first", {"--cultures", "--save", "500", "R500.vhs", "--save", kRevaluationTicks, "R1000.vhs"}));
    }
    static void TearDownTestSuite()
    {
        delete s_First;
        s_First = nullptr;
        s_Temp->Remove();
        delete s_Temp;
        s_Temp = nullptr;
    }

    static vhRunResult Simrun(const std::string& name, std::vector<std::string> extra)
    {
        const std::filesystem::path root = s_Temp->Path();
        std::vector<std::string> args = {VH_SIMRUN,
                                         "--city",
                                         "tiny",
                                         "--ticks",
                                         kRevaluationTicks,
                                         "--hash-every",
                                         "1",
                                         "--data",
                                         (root / "data").string(),
                                         "--work",
                                         (root / ("work-" + name)).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        setenv("VH_MESSAGEBOX", "headless", 1);
        return vhRunProgram(args, root, root);
    }
    static std::vector<std::string> HashLines(const std::string& output, int after)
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
    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static vhTempFolder* s_Temp;
    static vhRunResult* s_First;
};

vhTempFolder* SimrunRevaluationTest::s_Temp = nullptr;
vhRunResult* SimrunRevaluationTest::s_First = nullptr;

TEST_F(SimrunRevaluationTest, TheCulturesChangeAtWorkAndAtHome)
{
    ASSERT_EQ(s_First->m_Exit, 0) << s_First->m_Output << s_First->m_Errors.substr(0, 2000);
    // The workers climb the ladder at work towards the Preppy: by the last tick they are more than a quarter of
    // the town (the sample data's own cultures keep them near a tenth).
    const size_t last = s_First->m_Output.rfind("tick 1000 ");
    ASSERT_NE(last, std::string::npos);
    unsigned citizens = 0;
    ASSERT_EQ(std::sscanf(s_First->m_Output.c_str() + last, "tick 1000 date %*s citizens %u", &citizens), 1);
    const size_t preppy = s_First->m_Output.find("culture eCulture_PREPPY citizens ", last);
    ASSERT_NE(preppy, std::string::npos);
    unsigned preppies = 0;
    ASSERT_EQ(std::sscanf(s_First->m_Output.c_str() + preppy, "culture eCulture_PREPPY citizens %u", &preppies), 1);
    EXPECT_GT(4 * preppies, citizens);
}

TEST_F(SimrunRevaluationTest, AReloadAcrossCultureChangesGoesOnToTheSameHashesAndSave)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    const vhRunResult run =
        Simrun("reload", {"--seed", "77", "--first-ticks", "20", "--load", (s_Temp->Path() / "R500.vhs").string(),
                          "--save", kRevaluationTicks, "L1000.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors.substr(0, 2000);
    const std::vector<std::string> reloaded = HashLines(run.m_Output, 500);
    ASSERT_EQ(reloaded.size(), 500u);
    EXPECT_EQ(reloaded, HashLines(s_First->m_Output, 500));
    const std::string saved = Read(s_Temp->Path() / "R1000.vhs");
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(saved == Read(s_Temp->Path() / "L1000.vhs")) << "the save after the reload differs";
}

} // namespace
