// The player's path as worlddemo plays it from tests/fixtures/ui/play.ui, headless on the null device: the main
// screen, a new profile, the campaign's temperate region, ROCK_LAKE's briefing with its medals, the game with
// its scoring panel, the first district built on and saved from the in-game menu, the town grown to bronze and the
// end screen; every expect line is checked, and two runs say the same. On the GL device, through EGL and in a window on
// Xvfb, the briefing's medals, the in-game panel's medal and the end screen are drawn.
#include "WorlddemoFixture.h"
#include "vhBmpFile.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The frames the play runs today: into the game, past its welcome message and the media report put away, the
// first district bought, a road of each type laid, a house and a sawmill placed, the save "Paris" made from the
// in-game menu, the game left for the region screen and ROCK_LAKE opened again from the save, saved over and
// opened again.
constexpr int PLAYED_FRAMES = 125;
// The frames of the whole play: the town grown to bronze, the end screen and the main screen after it.
constexpr int ALL_FRAMES = 330;

class WorlddemoPlay : public WorlddemoTest
{
protected:
    // The play's frames run from a fresh profile folder, on the null device unless a display or EGL is asked
    // for; the variables are put back after the run.
    // A run that is not fresh keeps the profiles and saves of the runs before it.
    vhRunResult Play(int frames, std::vector<std::string> extra = {}, const char* display = nullptr,
                     bool fresh = true) const
    {
        std::filesystem::copy_file(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "play.ui", m_Root / "play.ui",
                                   std::filesystem::copy_options::overwrite_existing);
        if (fresh)
        {
            std::filesystem::remove_all(m_Root / "SAVE");
            for (const char* folder : {"", "bin"})
                std::filesystem::remove(m_Root / folder / "curprofile.txt");
        }
        std::filesystem::create_directories(m_Root / "SAVE");
        const Kept render("VH_RENDER"), window("DISPLAY"), asan("ASAN_OPTIONS"), win("VH_WINDOW");
        std::vector<std::string> args = {"--frames", std::to_string(frames), "--ui", "play.ui"};
        args.insert(args.end(), extra.begin(), extra.end());
        if (extra.empty())
        {
            setenv("VH_RENDER", "null", 1);
            return Worlddemo(args);
        }
        setenv("VH_RENDER", "gl", 1);
        setenv("ASAN_OPTIONS", (asan.m_Value + ":detect_leaks=0").c_str(), 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        if (display == nullptr)
            return Worlddemo(args);
        setenv("DISPLAY", display, 1);
        unsetenv("VH_WINDOW");
        args.insert(args.begin(), (m_Root / "bin" / "worlddemo").string());
        return vhRunProgram(args, m_Root, m_Root);
    }
    // A variable's value kept and put back when the record goes.
    struct Kept
    {
        explicit Kept(const char* name) : m_Name(name)
        {
            const char* value = std::getenv(name);
            m_Set = value != nullptr;
            m_Value = m_Set ? value : "";
        }
        ~Kept()
        {
            if (m_Set)
                setenv(m_Name, m_Value.c_str(), 1);
            else
                unsetenv(m_Name);
        }
        const char* m_Name;
        bool m_Set = false;
        std::string m_Value;
    };
    // One run of the play on the GL device takes its pictures ("screenshot" lines added to the play): the main
    // screen with the profile box (over the menu film's green bar) at frame 1, the briefing's three medals at frame 7,
    // the in-game panel's bronze medal at frame 12 (under the welcome message's half-black veil), the open construction
    // panel's house and sawmill buttons at frame 60 and the loaded town's column at frame 96, no veil over it; each
    // within 2 a channel of the colours texmake and the widget files give them. Then the end screen of game state 7:
    // its backdrop and its quit button.
    void CheckShots(const char* display)
    {
        const struct Shot
        {
            int m_Frame;
            uint32_t m_X, m_Y, m_Colour;
        } shots[] = {{1, 100, 306, 0x2346C8u}, {1, 560, 215, 0x476362u}, {7, 704, 406, 0xBE6E32u},
                     {7, 820, 406, 0xC8C8C8u}, {7, 936, 406, 0xEBBE28u}, {12, 634, 18, 0x5F3719u},
                     {12, 20, 145, 0x643C14u}, {60, 70, 232, 0xE6AA32u}, {60, 70, 135, 0x8C6428u},
                     {96, 20, 145, 0xC87828u}, {96, 20, 186, 0x2878AAu}, {3, 100, 650, 0x141E32u},
                     {3, 900, 700, 0x2346C8u}};
        const int frames[] = {1, 7, 12, 60, 96};
        {
            std::ifstream play(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "play.ui");
            std::ofstream ui(m_Root / "shots.ui");
            ui << play.rdbuf();
            for (int frame : frames)
                ui << frame << " screenshot " << (m_Root / ("shot" + std::to_string(frame) + ".bmp")).string() << "\n";
        }
        std::ofstream(m_Root / "end.ui") << "1 state 7\n2 expect-visible WID_END\n2 expect-visible BUT_END_QUIT\n";
        for (const char* ui : {"shots.ui", "end.ui"})
        {
            const bool end = std::string(ui) == "end.ui";
            std::vector<std::string> extra = {"--view", "--ui", ui};
            if (end)
                extra.insert(extra.end(), {"--screenshot", "3", "shot3.bmp"});
            const vhRunResult run = Play(end ? 4 : 97, extra, display);
            if (run.m_Output.find("drawn on the null device") != std::string::npos)
                GTEST_SKIP() << "no OpenGL context can be made here:\n" << run.m_Output << run.m_Errors;
            ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
            EXPECT_EQ(run.m_Output.find("failed"), std::string::npos) << run.m_Output;
            for (int frame : end ? std::vector<int>{3} : std::vector<int>(std::begin(frames), std::end(frames)))
            {
                const std::string file = "shot" + std::to_string(frame) + ".bmp";
                uint32_t width = 0, height = 0;
                const std::vector<uint32_t> shot = vhReadBmp24((m_Root / file).string(), width, height);
                ASSERT_EQ(width, 1024u) << file;
                ASSERT_EQ(height, 768u) << file;
                for (const Shot& s : shots)
                {
                    if (s.m_Frame != frame)
                        continue;
                    const uint32_t c = shot[size_t(s.m_Y) * width + s.m_X];
                    for (int shift : {16, 8, 0})
                        EXPECT_LE(std::abs(int((c >> shift) & 0xFF) - int((s.m_Colour >> shift) & 0xFF)), 2)
                            << file << " " << s.m_X << "," << s.m_Y << " " << std::hex << c;
                }
            }
        }
    }
    // The city's block printed by the play's "city block" lines, by frame: "N bytes, checksum C, day D".
    static std::map<int, std::string> CityBlocks(const vhRunResult& run)
    {
        std::map<int, std::string> blocks;
        for (const std::string& line : UiLines(run))
        {
            const size_t at = line.find(": city block of ");
            if (at != std::string::npos)
                blocks[std::atoi(line.c_str() + std::strlen("worlddemo: ui frame "))] = line.substr(at + 16);
        }
        return blocks;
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
    for (const char* line :
         {"worlddemo: ui frame 4: expect-text WID_MAINSCREENCREEN_PROFIL_EN_COURS ok",
          "worlddemo: ui frame 7: expect-visible SCORING_BRIEFING ok",
          "worlddemo: ui frame 10: expect-count state 13: 13 ok",
          "worlddemo: ui frame 12: expect-visible SCORING_INGAME ok",
          "worlddemo: ui frame 12: expect-text SCORING_INGAME_TEXT ok",
          "worlddemo: ui frame 13: click BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON ok",
          "worlddemo: ui frame 14: expect-hidden BOX_USERMESSAGE_PAUSE_BLACK ok",
          "worlddemo: ui frame 16: expect-hidden MEDIAREPORT_BACK ok",
          "worlddemo: ui frame 20: expect-count districts 1: 1 ok",
          "worlddemo: ui frame 40: expect-count roads 1: 1 ok", "worlddemo: ui frame 57: expect-count roads 4: 4 ok",
          "worlddemo: ui frame 68: expect-count entities 2: 2 ok",
          "worlddemo: ui frame 71: click MENUINGAME_SAUVEGARDER ok\n",
          "worlddemo: ui frame 91: click MENUINGAME_ABANDONNER ok\n",
          "worlddemo: ui frame 93: expect-visible REGIONSCREEN ok",
          "worlddemo: ui frame 96: expect-count state 13: 13 ok",
          "worlddemo: ui frame 96: expect-count entities 2: 2 ok"})
        EXPECT_NE(run.m_Output.find(line), std::string::npos) << line << "\n" << run.m_Output;
    // The profile was made on disk, and the save "Paris" in it, named after the level and the save's name.
    EXPECT_TRUE(Exists("SAVE/Anna")) << run.m_Output;
    bool paris = false;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root / "SAVE" / "Anna"))
    {
        const std::string name = entry.path().filename().string();
        paris = paris || (name.find("Paris") != std::string::npos && entry.path().extension() == ".vhs");
    }
    EXPECT_TRUE(paris) << run.m_Output;
}

// The played town saved from the in-game menu is the town loaded: the file holds the city's block of the frame
// it is written in (worlddemo's own load of it prints the same block), and ROCK_LAKE opened again from the region
// screen gives back that city one step on, the step the running game took after the save; saved over and opened
// again, the same.
TEST_F(WorlddemoPlay, TheSaveFromTheMenuHoldsThePlayedTownAndRockLakeOpensItAgain)
{
    const vhRunResult run = Play(PLAYED_FRAMES);
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const std::map<int, std::string> blocks = CityBlocks(run);
    for (int frame : {88, 89, 96, 116, 118, 124})
        ASSERT_EQ(blocks.count(frame), 1u) << frame << "\n" << run.m_Output;
    EXPECT_EQ(blocks.at(96), blocks.at(89)) << run.m_Output;
    EXPECT_EQ(blocks.at(124), blocks.at(118)) << run.m_Output;
    // The game moved between the two saves: the second holds another town.
    EXPECT_NE(blocks.at(116), blocks.at(88)) << run.m_Output;
    std::string save;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root / "SAVE" / "Anna"))
        if (entry.path().extension() == ".vhs")
            save = (std::filesystem::path("SAVE") / "Anna" / entry.path().filename()).string();
    ASSERT_FALSE(save.empty()) << run.m_Output;
    const vhRunResult loaded = Worlddemo({"--frames", "1", "--load", save});
    ASSERT_EQ(loaded.m_Exit, 0) << loaded.m_Output << loaded.m_Errors;
    EXPECT_NE(loaded.m_Output.find("worlddemo: the city when loaded: block of " + blocks.at(116) + ", "),
              std::string::npos)
        << blocks.at(116) << "\n"
        << loaded.m_Output;
}

// The play is deterministic: a second headless run says the same at every command, the city's state hash
// printed after each frame's checks included; the game's first frames change the hash.
TEST_F(WorlddemoPlay, TwoHeadlessRunsSayTheSame)
{
    const vhRunResult first = Play(PLAYED_FRAMES);
    ASSERT_EQ(first.m_Exit, 0) << first.m_Output << first.m_Errors;
    const vhRunResult second = Play(PLAYED_FRAMES);
    ASSERT_EQ(second.m_Exit, 0) << second.m_Output << second.m_Errors;
    EXPECT_EQ(UiLines(first), UiLines(second));
    std::vector<std::string> hashes;
    for (const std::string& line : UiLines(first))
        if (line.find(": state hash ") != std::string::npos)
            hashes.push_back(line.substr(line.find(": state hash ") + 13));
    EXPECT_EQ(hashes.size(), 31u) << first.m_Output;
    EXPECT_FALSE(hashes.empty() || hashes.front() == hashes.back()) << first.m_Output;
}

// On the GL device through EGL: the main screen, the briefing's medals, the in-game panel's medal, the open
// construction panel, the loaded town and the end screen.
TEST_F(WorlddemoPlay, TheBriefingTheInGameMedalAndTheEndScreenHeadlessThroughEGL)
{
    CheckShots(nullptr);
}

// The end screen of the real victory on the GL device through EGL: the play, headless, saved from the in-game menu
// as "Win" a few citizens short of bronze (frame 299); then, from the main screen on EGL, ROCK_LAKE opens that
// save, the game runs at x 30 (the scripts' SetGameSpeed) until the medal is won and "CheckGoals" calls
// PlayerVictory. The shot shows the end screen's backdrop, the bronze medal either side of the title, the tab
// buttons and the quit button, each within 2 a channel of the colours texmake and the widget files give them.
TEST_F(WorlddemoPlay, TheEndScreenOfTheRealVictoryThroughEGL)
{
    {
        std::ifstream play(std::filesystem::path(VH_FIXTURES_DIR) / "ui" / "play.ui");
        std::ofstream near(m_Root / "near.ui");
        for (std::string line; std::getline(play, line);)
            if (!line.empty() && line[0] != ';' && std::atoi(line.c_str()) <= 270)
                near << line << "\n";
        near << "280 key 27\n281 expect-visible MENUINGAME_PANEL\n281 click MENUINGAME_SAUVEGARDER\n"
                "282 expect-visible EDIT_SAUVEGARDE\n282 click EDIT_SAUVEGARDE\n283 type Win\n"
                "283 click SAUVEGARDE_VALID\n284 expect-hidden EDIT_SAUVEGARDE\n300 expect-count state 13\n";
    }
    // The building clicks land where the null device's view puts them: the save is made there.
    std::filesystem::create_directories(m_Root / "SAVE");
    vhRunResult near;
    {
        const Kept render("VH_RENDER");
        setenv("VH_RENDER", "null", 1);
        near = Worlddemo({"--frames", "301", "--ui", "near.ui"});
    }
    ASSERT_EQ(near.m_Exit, 0) << near.m_Output << near.m_Errors;
    EXPECT_EQ(near.m_Output.find("failed"), std::string::npos) << near.m_Output;
    ASSERT_TRUE(Exists("SAVE/Anna/_TEM_Rock_Lake_Win_00570069006E.vhs")) << near.m_Output;
    std::ofstream(m_Root / "won.ui") << "1 expect-count state 4\n1 click BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL\n"
                                        "2 click BUT_REGIONSCREEN_TEMPERATE\n3 click BUT_REGIONSCREEN_TEM_ROCK_LAKE\n"
                                        "5 expect-count state 13\n5 expect-count entities 8\n"
                                        "6 script SetGameSpeed 30\n7 expect-count speed 30\n"
                                        "55 expect-count state 7\n55 expect-count medal 1\n"
                                        "55 expect-count population 20\n55 expect-visible WID_END\n"
                                        "55 expect-visible WID_END_MEDAILLE_TITLE_GAUCHE\n"
                                        "55 expect-visible WID_END_MEDAILLE_TITLE_DROITE\n"
                                        "55 expect-hidden MEDIAREPORT_BACK\n";
    const vhRunResult won = Play(56, {"--view", "--ui", "won.ui", "--screenshot", "55", "won.bmp"}, nullptr, false);
    if (won.m_Output.find("drawn on the null device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL context can be made here:\n" << won.m_Output << won.m_Errors;
    ASSERT_EQ(won.m_Exit, 0) << won.m_Output << won.m_Errors;
    EXPECT_EQ(won.m_Output.find("failed"), std::string::npos) << won.m_Output;
    EXPECT_NE(won.m_Output.find("victoire: population "), std::string::npos) << won.m_Output;
    uint32_t width = 0, height = 0;
    const std::vector<uint32_t> shot = vhReadBmp24((m_Root / "won.bmp").string(), width, height);
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    const struct
    {
        uint32_t m_X, m_Y, m_Colour;
    } pixels[] = {{600, 400, 0x141E32u}, {900, 300, 0x141E32u}, {264, 70, 0xBE6E32u},  {760, 70, 0xBE6E32u},
                  {260, 125, 0x2346C8u}, {510, 125, 0x2346C8u}, {760, 125, 0x2346C8u}, {900, 700, 0x2346C8u}};
    for (const auto& p : pixels)
    {
        const uint32_t c = shot[size_t(p.m_Y) * width + p.m_X];
        for (int shift : {16, 8, 0})
            EXPECT_LE(std::abs(int((c >> shift) & 0xFF) - int((p.m_Colour >> shift) & 0xFF)), 2)
                << p.m_X << "," << p.m_Y << " " << std::hex << c;
    }
}

// The same in a window on the test's own Xvfb.
TEST_F(WorlddemoPlay, TheBriefingTheInGameMedalAndTheEndScreenInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    CheckShots(display.c_str());
}

// The whole play: after the load the town grows (two low-life industries give the jobs the sawmill does not,
// five houses the places) to bronze's twenty at x 30 (the scripts' SetGameSpeed, the game command 1); the medal
// is won first, then "CheckGoals" calls PlayerVictory, the end
// screen shows the medal and the eighteen building counts by culture, its quit leads to the main screen, the
// profile holds bronze and TEM_ESTUARY is open. Every expect line of the file passes, and a second run says the
// same.
TEST_F(WorlddemoPlay, TheWholePlayBuildsSavesLoadsAndWinsBronze)
{
    const vhRunResult run = Play(ALL_FRAMES);
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    int passed = 0;
    for (const std::string& line : UiLines(run))
    {
        EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        if (line.find(": expect-") != std::string::npos && line.size() > 3 && line.substr(line.size() - 3) == " ok")
            ++passed;
    }
    EXPECT_EQ(passed, ExpectLines(ALL_FRAMES)) << run.m_Output;
    for (const char* line :
         {"worlddemo: ui frame 160: expect-count entities 8: 8 ok", "worlddemo: ui frame 161: script SetGameSpeed ok",
          "worlddemo: ui frame 162: expect-count speed 30: 30 ok",
          "worlddemo: ui frame 325: expect-count population 20: 20 ok",
          "worlddemo: ui frame 325: expect-count medal 1: 1 ok", "worlddemo: ui frame 325: expect-count state 7: 7 ok",
          "worlddemo: ui frame 325: expect-text WID_END_INFO_BATIMENT_RESIDENCE_NB_LOWLIFE ok",
          "worlddemo: ui frame 325: expect-text WID_END_INFO_BATIMENT_TRAVAIL_NB_LOWLIFE ok",
          "worlddemo: ui frame 327: expect-count state 4: 4 ok",
          "worlddemo: ui frame 329: expect-hidden WID_REGIONSCREEN_TEM_ESTUARY_LOCK ok"})
        EXPECT_NE(run.m_Output.find(line), std::string::npos) << line << "\n" << run.m_Output;
    // player.profile: a tagged section (a 4-byte header, a 2-byte mark) holding the best medal as one s32, 0
    // for bronze, and the section's 2-byte end.
    const std::string profile = Read("SAVE/Anna/player.profile");
    ASSERT_EQ(profile.size(), 12u) << run.m_Output;
    int32_t medal = -1;
    std::memcpy(&medal, profile.data() + 6, sizeof medal);
    EXPECT_EQ(medal, 0);
    // The grown town is deterministic too: a second run says the same at every command, hashes included.
    const vhRunResult second = Play(ALL_FRAMES);
    ASSERT_EQ(second.m_Exit, 0) << second.m_Output << second.m_Errors;
    EXPECT_EQ(UiLines(run), UiLines(second));
}
