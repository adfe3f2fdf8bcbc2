// The player's path as worlddemo plays it from tests/fixtures/ui/play.ui, headless on the null device: the main
// screen, a new profile, the campaign's temperate region, ROCK_LAKE's briefing with its medals and the game with
// its scoring panel; every expect line of the steps played is checked, and two runs say the same.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The frames the play runs today: up to the first district, which waits for the district purchase.
constexpr int PLAYED_FRAMES = 13;

class WorlddemoPlay : public WorlddemoTest
{
protected:
    vhRunResult Play(int frames) const
    {
        std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "play.ui", m_Root / "play.ui",
                                   std::filesystem::copy_options::overwrite_existing);
        setenv("VH_RENDER", "null", 1);
        return Worlddemo({"--frames", std::to_string(frames), "--ui", "play.ui"});
    }
    // The lines of the play's commands in a run's output.
    static std::vector<std::string> UiLines(const vhRunResult& run)
    {
        std::vector<std::string> lines;
        std::istringstream in(run.m_Output);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("worlddemo: ui frame ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The expect lines of the file for the frames below the limit.
    static int ExpectLines(int frames)
    {
        std::ifstream in(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "play.ui");
        int count = 0;
        for (std::string line; std::getline(in, line);)
        {
            std::istringstream words(line);
            int frame = 0;
            std::string verb;
            if (!line.empty() && line[0] != ';' && (words >> frame >> verb) && frame < frames &&
                verb.rfind("expect-", 0) == 0)
                ++count;
        }
        return count;
    }
};

} // namespace

// Headless on the null device, every expect line of the steps up to the game passes.
TEST_F(WorlddemoPlay, TheMainScreenLeadsThroughANewProfileAndRockLakesBriefingIntoTheGame)
{
    const vhRunResult run = Play(PLAYED_FRAMES);
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    int passed = 0;
    for (const std::string& line : UiLines(run))
    {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        if (line.find(": expect-") != std::string::npos && line.size() > 3 && line.substr(line.size() - 3) == " ok")
            ++passed;
    }
    EXPECT_EQ(passed, ExpectLines(PLAYED_FRAMES)) << run.m_Output;
    for (const char* line : {"worlddemo: ui frame 4: expect-text WID_MAINSCREENCREEN_PROFIL_EN_COURS ok",
                             "worlddemo: ui frame 7: expect-visible SCORING_BRIEFING ok",
                             "worlddemo: ui frame 10: expect-count state 13: 13 ok",
                             "worlddemo: ui frame 12: expect-visible SCORING_INGAME ok",
                             "worlddemo: ui frame 12: expect-text SCORING_INGAME_TEXT ok"})
        EXPECT_NE(run.m_Output.find(line), std::string::npos) << line << "\n" << run.m_Output;
    // The profile was made on disk.
    EXPECT_TRUE(Exists("SAVE/Anna")) << run.m_Output;
}

// The play is deterministic: a second headless run says the same at every command.
TEST_F(WorlddemoPlay, TwoHeadlessRunsSayTheSame)
{
    const vhRunResult first = Play(PLAYED_FRAMES);
    ASSERT_EQ(first.m_Exit, 0) << first.m_Output << first.m_Errors;
    std::filesystem::remove_all(m_Root / "SAVE");
    std::filesystem::create_directories(m_Root / "SAVE");
    for (const char* folder : {"", "bin"})
        std::filesystem::remove(m_Root / folder / "curprofile.txt");
    const vhRunResult second = Play(PLAYED_FRAMES);
    ASSERT_EQ(second.m_Exit, 0) << second.m_Output << second.m_Errors;
    EXPECT_EQ(UiLines(first), UiLines(second));
    EXPECT_FALSE(UiLines(first).empty());
}

// The rest of the play: the first district, building, the save "Paris" loaded again, growth to bronze, the end
// screen and TEM_ESTUARY open. Disabled: no district can be bought yet (the district purchase and the selection
// panels come with their own issue), so every placement is refused with "POSINGERROR_DISTRICTBUYFIRST".
TEST_F(WorlddemoPlay, DISABLED_TheWholePlayBuildsSavesLoadsAndWinsBronze)
{
    const vhRunResult run = Play(905);
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const std::string& line : UiLines(run))
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
    EXPECT_EQ(int(UiLines(run).size()) > 0, true);
}
