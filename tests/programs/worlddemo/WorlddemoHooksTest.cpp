// Tests of the hooks tables in the fullest world the programs build: worlddemo's composition, started headless,
// leaves empty only the entries on the expected-empty list below.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

// The entries of the hooks tables that no subsystem of worlddemo fills yet, "<table>.<name>", each with the
// subsystem that will fill it. When a subsystem fills an entry, the entry leaves this list (the test says
// so); no entry may join it: a new entry is filled by its subsystem when it is made.
const struct
{
    const char* m_Entry;
    const char* m_FilledBy;
} kExpectedEmpty[] = {
    {"wdEntityHooks.ConvertOldEntities", "entities"},
    {"simTerritoryHooks.IsTerritoryWindowVisible", "world editor"},
    {"simTerritoryHooks.RefreshTerritoryWindow", "world editor"},
    {"wdTerrainHooks.IsTerrainShaderStepOn", "terrain"},
    {"wdTerrainHooks.TerrainShaderStep", "terrain"},
    {"simMapHooks.SetLandAlphaTexture", "terrain"},
    {"simCultureFormulaHooks.GetBuildingLandValue", "game script functions"},
    {"simCultureFormulaHooks.GetCellTableValue", "game script functions"},
    {"tcTerrainShaderHooks.GetFallbackTexture",
     "none: every device here has pixel shaders 1.1 or above, and no weather data names a fallback texture"},
    {"simTrafficHooks.SoundTick", "none: the traffic makes no sound"},
    {"simTrafficHooks.SoundSegment", "none: the traffic makes no sound"},
    {"simTrafficHooks.SoundCar", "none: the traffic makes no sound"},
    {"simTrafficHooks.SoundPedestrian", "none: the traffic makes no sound"},
};

using WorlddemoHooks = WorlddemoTest;

// The entries the program lists as empty once its world has started.
std::set<std::string> EmptyEntries(const std::string& output)
{
    const std::string head = "worlddemo: hook ";
    const std::string tail = " is empty";
    std::set<std::string> empty;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(head, 0) == 0 && line.size() > head.size() + tail.size() &&
            line.compare(line.size() - tail.size(), tail.size(), tail) == 0)
            empty.insert(line.substr(head.size(), line.size() - head.size() - tail.size()));
    return empty;
}

} // namespace

TEST_F(WorlddemoHooks, OnlyTheEntriesOnTheExpectedEmptyListAreEmptyOnceTheWorldStarts)
{
    const vhRunResult run = Worlddemo({"--frames", "1", "--hooks"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const std::set<std::string> empty = EmptyEntries(run.m_Output);

    std::set<std::string> expected;
    for (const auto& entry : kExpectedEmpty)
    {
        EXPECT_TRUE(expected.insert(entry.m_Entry).second) << entry.m_Entry << " is on the list twice";
        EXPECT_TRUE(empty.count(entry.m_Entry) != 0)
            << entry.m_Entry << " is filled now (by " << entry.m_FilledBy << "): take it off the expected-empty list";
    }
    for (const std::string& entry : empty)
        EXPECT_TRUE(expected.count(entry) != 0)
            << entry << " is empty and not on the expected-empty list: its subsystem must fill it at Ignite";

    // The world's start says how many entries were filled, of all the listed ones; the list of empty ones ends
    // with the same count taken when it is printed, after the data's load: the rest are the empty ones.
    ASSERT_NE(run.m_Output.find("hooks: "), std::string::npos) << run.m_Output;
    const size_t printed = run.m_Output.find("worlddemo: hooks: ");
    ASSERT_NE(printed, std::string::npos) << run.m_Output;
    const size_t at = printed + std::string("worlddemo: ").size();
    int filled = -1;
    int total = -1;
    ASSERT_EQ(std::sscanf(run.m_Output.c_str() + at, "hooks: %d of %d filled", &filled, &total), 2) << run.m_Output;
    EXPECT_GE(filled, 18); // the ten controller makers, the overlay controller's six, the demo's two
    EXPECT_EQ(size_t(total - filled), empty.size());
}
