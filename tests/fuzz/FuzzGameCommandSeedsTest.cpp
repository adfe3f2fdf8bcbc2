// Test of the game-command fuzz target's seeds: each seed, replayed through the target, runs what its name says.
#include "fuzz_gamecommand.cpp"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// What a seed's name says it runs: "edit_<edit>..." an edit, "command3..." a placement record, "stream..." a
// stream; null for a seed named after what it found.
std::string Expected(const std::string& name)
{
    for (const char* edit : s_Edits)
        if (name == std::string("edit_") + edit || name.rfind(std::string("edit_") + edit + "_", 0) == 0)
            return edit;
    if (name.rfind("command", 0) == 0)
        return "placement";
    if (name.rfind("stream", 0) == 0)
        return "stream";
    return "";
}

size_t CitizenCount()
{
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    return citizens != nullptr ? citizens->GetCitizenList().size() : 0u;
}

TEST(FuzzGameCommandSeedsTest, EverySeedRunsWhatItsNameSaysAndEveryEditHasOne)
{
    const std::filesystem::path folder = std::filesystem::path(VH_CORPUS_DIR) / "gamecommand";
    // A stream of one filler makes the target's world.
    const uint8_t filler[] = {64, 0, 0, 0, 0};
    ASSERT_EQ(LLVMFuzzerTestOneInput(filler, sizeof filler), 0);
    std::set<std::string> edits;
    size_t checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(name);
        ASSERT_FALSE(bytes.empty());
        g_FuzzGameCommandRan = nullptr;
        const size_t citizens = CitizenCount();
        EXPECT_EQ(LLVMFuzzerTestOneInput(bytes.data(), bytes.size()), 0);
        ASSERT_NE(g_FuzzGameCommandRan, nullptr);
        // Commands 1 and 11 run in the target's world: the clock takes the speed, the citizen arrives.
        if (name == "stream_speed")
        {
            ASSERT_NE(genModuleChrono::Get(), nullptr);
            EXPECT_EQ(genModuleChrono::Get()->GetSpeedMode(), 2) << "speed 2, then 9 dropped";
        }
        if (name == "stream_citizen" || name == "stream_citizen_full_house")
        {
            EXPECT_EQ(CitizenCount(), citizens + 1u) << "a new citizen moved in";
        }
        const std::string expected = Expected(name);
        // Only the edits whose seed is named exactly after them count as that edit's seed; a variant seed of
        // an edit is named edit_<edit>_<what>.
        if (name.rfind("edit_", 0) == 0)
        {
            EXPECT_FALSE(expected.empty()) << "a seed of an edit is named edit_<edit> or edit_<edit>_<what>";
        }
        if (expected.empty())
            continue;
        EXPECT_EQ(g_FuzzGameCommandRan, expected);
        ++checked;
        if (name.rfind("edit_", 0) == 0)
            edits.insert(g_FuzzGameCommandRan);
    }
    EXPECT_GT(checked, 0u);
    for (const char* edit : s_Edits)
        EXPECT_EQ(edits.count(edit), 1u) << "no seed for the edit " << edit;
}

} // namespace
