// Tests of the lock-step rules in the simulation's sources: no draw from the C library's generator.
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Whether the text calls rand or srand of the C library (a word ending in "rand" followed by an opening
// parenthesis, spaces allowed).
bool CallsCRand(const std::string& text, size_t& at)
{
    for (size_t pos = text.find("rand"); pos != std::string::npos; pos = text.find("rand", pos + 1))
    {
        const bool wordStart =
            pos == 0 || !(std::isalnum(static_cast<unsigned char>(text[pos - 1])) || text[pos - 1] == '_') ||
            (text[pos - 1] == 's' && (pos == 1 || !std::isalnum(static_cast<unsigned char>(text[pos - 2]))));
        size_t next = pos + 4;
        while (next < text.size() && text[next] == ' ')
            ++next;
        if (wordStart && next < text.size() && text[next] == '(')
        {
            at = pos;
            return true;
        }
    }
    return false;
}

TEST(simLockStepRules, TheSimulationNeverDrawsFromTheCLibrary)
{
    const struct
    {
        const char* m_Text;
        bool m_Calls;
    } probes[] = {{"x = rand() % 4;", true},       {"srand (7);", true},   {"std::rand()", true},
                  {"qkGetRandom().Next()", false}, {"GetRandom()", false}, {"operand(3)", false}};
    for (const auto& probe : probes)
    {
        SCOPED_TRACE(probe.m_Text);
        size_t at = 0;
        EXPECT_EQ(CallsCRand(probe.m_Text, at), probe.m_Calls);
    }
    // The simulation core, the citizens' life and the city's events, with their subfolders.
    size_t files = 0;
    for (const char* name : {"simulationcontroller", "citylife", "cityevents"})
    {
        const std::filesystem::path folder = std::filesystem::path(VH_SOURCE_DIR) / "game" / name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            ++files;
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            size_t at = 0;
            EXPECT_FALSE(CallsCRand(text, at)) << entry.path().filename() << " at " << at
                                               << ": the simulation draws from simRandom, cosmetic work from fxRandom";
        }
    }
    EXPECT_GT(files, 300u);
}

} // namespace
