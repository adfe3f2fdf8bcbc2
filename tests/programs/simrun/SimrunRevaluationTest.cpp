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

// Kept as text because it goes straight into the argument lists. Other places spell out the same
// length: the "tick 1000 " searched for in CulturesAtEnd, the plain run's --hash-every 1000 and
// the 500 lines expected after the reload, so they must change together.
const char* const kRevaluationTicks = "1000";

// The edited data folder and the first run are made once and shared: one test reads the run's
// culture counts, the other its hashes and both its saves. Neither test changes them, so the order
// of the tests does not matter.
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
        // Every match in the file is replaced, and the optional minus sign lets negative times
        // match too.
        text = std::regex_replace(text, std::regex("TimeDownCulture=-?[0-9]+"), "TimeDownCulture=0");
        text = std::regex_replace(text, std::regex("TimeUpgradeCulture=-?[0-9]+"), "TimeUpgradeCulture=0");
        // The unnamed stream is flushed and closed at the end of this statement, so the program
        // started next reads the whole edited file.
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

    // Extra options come after the defaults, so a caller can give --hash-every or --data again, as
    // the plain run does; its comparison rests on the later value counting. The name gives each
    // run its own work folder, while relative save names land in the shared root.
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
    // Keeps the whole line, hash included, for ticks strictly above the given one: with 500, tick
    // 500 is dropped and tick 501 is the first kept.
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
        // Binary mode keeps the bytes exact for comparing saves. A missing file reads as an empty
        // string, so callers check for emptiness first.
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    static vhTempFolder* s_Temp;
    static vhRunResult* s_First;
};

vhTempFolder* SimrunRevaluationTest::s_Temp = nullptr;
vhRunResult* SimrunRevaluationTest::s_First = nullptr;

// The citizens of each culture at the last tick, from the --cultures lines.
std::vector<unsigned> CulturesAtEnd(const std::string& output)
{
    std::vector<unsigned> counts;
    // The trailing space keeps a longer number such as 10000 from matching. Without a match the
    // list stays empty and the caller's size check fails.
    const size_t last = output.rfind("tick 1000 ");
    if (last == std::string::npos)
        return counts;
    std::istringstream in(output.substr(last));
    for (std::string line; std::getline(in, line) && counts.size() < 6;)
    {
        char name[32] = {};
        unsigned count = 0;
        if (std::sscanf(line.c_str(), " culture %31s citizens %u", name, &count) == 2)
            counts.push_back(count);
    }
    return counts;
}

// The same city on the sample data's own times: what differs between the two towns is the revaluations' doing.
TEST_F(SimrunRevaluationTest, TheCulturesChangeAtWorkAndAtHome)
{
    ASSERT_EQ(s_First->m_Exit, 0) << s_First->m_Output << s_First->m_Errors.substr(0, 2000);
    std::vector<std::string> args = {"--cultures", "--hash-every", "1000", "--data", VH_DATA_DIR};
    const vhRunResult plain = Simrun("plain", args);
    ASSERT_EQ(plain.m_Exit, 0) << plain.m_Output;
    const std::vector<unsigned> changed = CulturesAtEnd(s_First->m_Output);
    const std::vector<unsigned> kept = CulturesAtEnd(plain.m_Output);
    ASSERT_EQ(changed.size(), 6u) << s_First->m_Output.substr(0, 2000);
    ASSERT_EQ(kept.size(), 6u) << plain.m_Output.substr(0, 2000);
    unsigned moved = 0;
    // The larger count comes first because an unsigned difference below zero would wrap. A citizen
    // who changes culture counts twice: from 50 and 30 to 40 and 40 gives 10 + 10 = 20.
    for (size_t c = 0; c < 6; ++c)
        moved += changed[c] > kept[c] ? changed[c] - kept[c] : kept[c] - changed[c];
    EXPECT_GE(moved, 20u) << "the cultures of the two towns hardly differ";
}

TEST_F(SimrunRevaluationTest, AReloadAcrossCultureChangesGoesOnToTheSameHashesAndSave)
{
    ASSERT_EQ(s_First->m_Exit, 0);
    // Only this run gets a seed and first ticks, so the two processes do not start alike and equal
    // hashes have to come from what the save restores.
    const vhRunResult run =
        Simrun("reload", {"--seed", "77", "--first-ticks", "20", "--load", (s_Temp->Path() / "R500.vhs").string(),
                          "--save", kRevaluationTicks, "L1000.vhs"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors.substr(0, 2000);
    const std::vector<std::string> reloaded = HashLines(run.m_Output, 500);
    // Ticks 501 to 1000 give 500 lines; checking the count first keeps two empty lists from
    // passing as equal.
    ASSERT_EQ(reloaded.size(), 500u);
    EXPECT_EQ(reloaded, HashLines(s_First->m_Output, 500));
    const std::string saved = Read(s_Temp->Path() / "R1000.vhs");
    ASSERT_FALSE(saved.empty());
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(saved == Read(s_Temp->Path() / "L1000.vhs")) << "the save after the reload differs";
}

} // namespace
