// Tests of worlddemo's --ui option: the interface commands of a file played by widget name at their frames, over
// the bundled overlay: the main screen first, the lower interface in game, and a refused command file.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

using WorlddemoUi = WorlddemoTest;

// Looks for the text anywhere in the run's standard output, so a match need not be a whole line
// and says nothing about order. The callers therefore pass the frame number, the command and its
// closing word: a check that did not hold prints "failed" where a good one prints "ok", and
// leaving that word out would let both match. Messages on the error stream are not seen here; the
// bad-line test searches m_Errors itself.
bool UiSaid(const vhRunResult& run, const std::string& text)
{
    return run.m_Output.find(text) != std::string::npos;
}

} // namespace

// Plays one script through a whole round trip: main screen, in game, main screen again. The state
// commands stand on frames of their own (2 and 4) and their effect is checked one frame later (3
// and 5). Each side is checked both ways, the screen that must show and the one that must be gone,
// so two screens left open together would fail too.
TEST_F(WorlddemoUi, TheCommandsSeeTheMainScreenThenTheLowerInterfaceInGame)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the run opens the file; a named stream would have to be closed first. Each line is a frame
    // number, a command and its arguments, and a line opening with a semicolon is a remark. State
    // 13 brings up the lower interface and state 4 the main screen.
    std::ofstream(m_Root / "ui.txt") << "; the main screen first\n"
                                        "1 expect-visible MAINSCREEN\n"
                                        "1 expect-hidden INGAMESCREEN\n"
                                        "2 state 13\n"
                                        "3 expect-visible LOW_INFORMATIONS\n"
                                        "3 expect-hidden MAINSCREEN\n"
                                        "3 click LOW_BUTTON_CITY\n"
                                        "4 state 4\n"
                                        "5 expect-visible MAINSCREEN\n"
                                        "5 expect-hidden LOW_INFORMATIONS\n";
    // The frame count is one more than the last frame the script names, here 6 for a last command
    // at frame 5. The other tests keep the same relation, so a script that grows needs its count
    // raised with it.
    const vhRunResult run = Worlddemo({"--frames", "6", "--ui", "ui.txt"});
    // One failed expectation makes the exit code nonzero, so this also covers the script lines not
    // listed below, such as MAINSCREEN being hidden at frame 3.
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    // The exit code alone would not show that the commands were played; finding their lines in the
    // output does. A state command reports the state it set, without an "ok".
    for (const char* line :
         {"worlddemo: ui frame 1: expect-visible MAINSCREEN ok", "worlddemo: ui frame 1: expect-hidden INGAMESCREEN ok",
          "worlddemo: ui frame 2: game state 13", "worlddemo: ui frame 3: expect-visible LOW_INFORMATIONS ok",
          "worlddemo: ui frame 3: click LOW_BUTTON_CITY ok", "worlddemo: ui frame 5: expect-visible MAINSCREEN ok",
          "worlddemo: ui frame 5: expect-hidden LOW_INFORMATIONS ok"})
        EXPECT_TRUE(UiSaid(run, line)) << line << "\n" << run.m_Output;
}

// In game Escape opens the game menu over the view and closes it again, through the input bindings of the
// headless window.
TEST_F(WorlddemoUi, EscapeOpensAndClosesTheGameMenu)
{
    // The check at frame 1 shares its frame with the first Escape and still expects the menu
    // hidden. Each press is given two frames to take effect: pressed at 1 and checked at 3,
    // pressed at 4 and checked at 6. The lower interface is the counterpart, hidden while the menu
    // is open and back once it closes.
    std::ofstream(m_Root / "ui.txt") << "1 expect-hidden MENUINGAME_BLACK\n"
                                        "3 expect-visible MENUINGAME_BLACK\n"
                                        "3 expect-hidden LOW_INFORMATIONS\n"
                                        "6 expect-hidden MENUINGAME_BLACK\n"
                                        "6 expect-visible LOW_INFORMATIONS\n";
    // The run starts in game through --game-state, so the script needs no state command. Each
    // --key takes a frame and a key name, and the option may be repeated.
    const vhRunResult run = Worlddemo(
        {"--frames", "7", "--game-state", "13", "--key", "1", "ESCAPE", "--key", "4", "ESCAPE", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 1: expect-hidden MENUINGAME_BLACK ok",
                             "worlddemo: ui frame 3: expect-visible MENUINGAME_BLACK ok",
                             "worlddemo: ui frame 3: expect-hidden LOW_INFORMATIONS ok",
                             "worlddemo: ui frame 6: expect-hidden MENUINGAME_BLACK ok",
                             "worlddemo: ui frame 6: expect-visible LOW_INFORMATIONS ok"})
        EXPECT_TRUE(UiSaid(run, line)) << line << "\n" << run.m_Output;
}

// Covers two ways to fail: an expectation that does not hold is reported on standard output with
// its frame, while a line that cannot be understood is reported on the error stream. Both must
// give a nonzero exit, as the other tests rely on exit code 0 to mean that every expectation held.
TEST_F(WorlddemoUi, AFailedExpectationOrABadLineFailsTheRun)
{
    std::ofstream(m_Root / "ui.txt") << "1 expect-visible NO_SUCH_WIDGET\n";
    const vhRunResult failed = Worlddemo({"--frames", "2", "--ui", "ui.txt"});
    EXPECT_NE(failed.m_Exit, 0);
    EXPECT_TRUE(UiSaid(failed, "worlddemo: ui frame 1: expect-visible NO_SUCH_WIDGET failed")) << failed.m_Output;

    // The frame number and the widget name are good ones, used by the first test, so only the
    // unknown command word can be the reason for the refusal.
    std::ofstream(m_Root / "bad.txt") << "1 explode MAINSCREEN\n";
    const vhRunResult bad = Worlddemo({"--frames", "2", "--ui", "bad.txt"});
    EXPECT_NE(bad.m_Exit, 0);
    EXPECT_NE(bad.m_Errors.find("is no interface command"), std::string::npos) << bad.m_Errors;
}

// A profile's campaign from the main screen: the region screen, the temperate maps, ROCK_LAKE's briefing and the
// sample level in game, which its scenario opens on the start box: its Start button gives the controls back.
TEST_F(WorlddemoUi, AProfileGoesFromTheMainScreenThroughRockLakesBriefingIntoTheGame)
{
    // The folder, the text in curprofile.txt and the text expected at frame 1 all carry the same
    // profile name; change them together.
    std::filesystem::create_directories(m_Root / "SAVE" / "Anna");
    // The name in UTF-16 little endian after its byte order mark: 2 bytes and 4 letters of 2 bytes
    // make 10. The length must be given, since without it the string would end at the first zero
    // byte, after 3 bytes. The literal is split after \xFE because the A that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const std::string profile("\xFF\xFE"
                              "A\0n\0n\0a\0",
                              10);
    // The empty folder name leaves the path at the root itself, so the file is written there and
    // in bin. Opening a stream creates no folder, so bin must already exist.
    for (const char* folder : {"", "bin"})
        std::ofstream(m_Root / folder / "curprofile.txt", std::ios::binary) << profile;
    // Each click opens the screen that a later frame checks. The briefing's OK is clicked at 5 and
    // the level is looked at only at 7, where the start box shows and the lower interface is still
    // hidden; the Start click at 8 brings it back by 9. The text to expect may hold spaces, as
    // "Rock Lake" does.
    std::ofstream(m_Root / "ui.txt") << "1 expect-visible MAINSCREEN\n"
                                        "1 expect-text WID_MAINSCREENCREEN_PROFIL_EN_COURS Anna\n"
                                        "2 click BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL\n"
                                        "3 expect-visible REGIONSCREEN\n"
                                        "3 expect-hidden WID_REGIONSCREEN_TEMPERATE_LOCK\n"
                                        "3 click BUT_REGIONSCREEN_TEMPERATE\n"
                                        "4 expect-visible REGIONSCREEN_TEMPERATE\n"
                                        "4 click BUT_REGIONSCREEN_TEM_ROCK_LAKE\n"
                                        "5 expect-visible MAPSCREEN_DETAIL\n"
                                        "5 expect-text MAPSCREEN_DETAIL_TITLE Rock Lake\n"
                                        "5 click BUT_MAPSCREEN_DETAIL_OK\n"
                                        "7 expect-hidden MAPSCREEN_DETAIL\n"
                                        "7 expect-visible BOX_START_GAME\n"
                                        "7 expect-hidden LOW_INFORMATIONS\n"
                                        "8 click BOX_START_GAME_START_BUTTON\n"
                                        "9 expect-visible LOW_INFORMATIONS\n";
    const vhRunResult run = Worlddemo({"--frames", "10", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    // An expect-text line is reported with the widget's name but without the expected text.
    for (const char* line : {"worlddemo: ui frame 1: expect-text WID_MAINSCREENCREEN_PROFIL_EN_COURS ok",
                             "worlddemo: ui frame 3: expect-visible REGIONSCREEN ok",
                             "worlddemo: ui frame 4: click BUT_REGIONSCREEN_TEM_ROCK_LAKE ok",
                             "worlddemo: ui frame 5: expect-text MAPSCREEN_DETAIL_TITLE ok",
                             "worlddemo: ui frame 7: expect-visible BOX_START_GAME ok",
                             "worlddemo: ui frame 7: expect-hidden LOW_INFORMATIONS ok",
                             "worlddemo: ui frame 8: click BOX_START_GAME_START_BUTTON ok",
                             "worlddemo: ui frame 9: expect-visible LOW_INFORMATIONS ok"})
        EXPECT_TRUE(UiSaid(run, line)) << line << "\n" << run.m_Output;
}

// Restarting the mission from the game menu loads the level being played again through the frame window's world
// and keeps the map being played: the level starts over on its start box under the menu, which the load leaves
// open, and the menu's objectives open ROCK_LAKE's briefing.
TEST_F(WorlddemoUi, RestartingTheMissionLoadsTheLevelAgainAndKeepsItsMap)
{
    // The script's first click launches the current profile, so this test needs the same profile
    // files as the campaign test above.
    std::filesystem::create_directories(m_Root / "SAVE" / "Anna");
    const std::string profile("\xFF\xFE"
                              "A\0n\0n\0a\0",
                              10);
    for (const char* folder : {"", "bin"})
        std::ofstream(m_Root / folder / "curprofile.txt", std::ios::binary) << profile;
    // The start box is checked hidden at 11, after Start was clicked, so finding it again at 17
    // shows that the level really started over. Escape at 12 opens the menu checked at 14, the
    // confirmation is answered at 15, and by 17 the loading screens must be gone. The briefing
    // title at 18 shows that the map being played was kept.
    std::ofstream(m_Root / "ui.txt") << "2 click BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL\n"
                                        "3 click BUT_REGIONSCREEN_TEMPERATE\n"
                                        "4 click BUT_REGIONSCREEN_TEM_ROCK_LAKE\n"
                                        "5 click BUT_MAPSCREEN_DETAIL_OK\n"
                                        "8 click BOX_START_GAME_START_BUTTON\n"
                                        "9 expect-visible BOX_USERMESSAGE_PAUSE_BLACK\n"
                                        "10 click BOX_USERMESSAGE_PAUSE_CLOSE_BUTTON\n"
                                        "11 expect-hidden BOX_START_GAME\n"
                                        "11 move-at 400 300\n"
                                        "14 expect-visible MENUINGAME_BLACK\n"
                                        "14 click MENUINGAME_RECOMMENCER_MISSION\n"
                                        "15 expect-visible MS_BOXYESNO_BUTTON_YES\n"
                                        "15 click MS_BOXYESNO_BUTTON_YES\n"
                                        "17 expect-hidden SAUVEGARDE_ECRAN_LOADING\n"
                                        "17 expect-hidden SAUVEGARDE_ECRAN_BLACK\n"
                                        "17 expect-visible MENUINGAME_BLACK\n"
                                        "17 expect-visible BOX_START_GAME\n"
                                        "17 click MENUINGAME_OBJECTIVES\n"
                                        "18 expect-visible MAPSCREEN_DETAIL\n"
                                        "18 expect-text MAPSCREEN_DETAIL_TITLE Rock Lake\n";
    // The Escape comes from the command line and not from the script, so its frame, 12, must stay
    // between the script's steps at 11 and 14.
    const vhRunResult run = Worlddemo({"--frames", "19", "--key", "12", "ESCAPE", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    for (const char* line : {"worlddemo: ui frame 14: click MENUINGAME_RECOMMENCER_MISSION ok",
                             "worlddemo: ui frame 15: click MS_BOXYESNO_BUTTON_YES ok",
                             "worlddemo: ui frame 17: expect-visible BOX_START_GAME ok",
                             "worlddemo: ui frame 18: expect-visible MAPSCREEN_DETAIL ok",
                             "worlddemo: ui frame 18: expect-text MAPSCREEN_DETAIL_TITLE ok"})
        EXPECT_TRUE(UiSaid(run, line)) << line << "\n" << run.m_Output;
}

// In game Ctrl+Alt+C, held on the keyboard as a person holds it, opens the console; a typed instruction line and
// Enter run it (the money it gives, and the line in the history), and Ctrl+Alt+C closes the console again.
TEST_F(WorlddemoUi, ControlAltCOpensTheConsoleWhichRunsATypedLine)
{
    // The virtual keys: left control 162, left alt 164, C 67; Enter 13 to the edit line.
    std::ofstream(m_Root / "ui.txt") << "1 expect-hidden CONSOLE\n"
                                        "1 expect-count money 50000\n"
                                        "2 key-down 162\n"
                                        "2 key-down 164\n"
                                        "2 key-down 67\n"
                                        "4 key-up 67\n"
                                        "4 key-up 164\n"
                                        "4 key-up 162\n"
                                        "5 expect-visible CONSOLE\n"
                                        "5 type tovaleng\n"
                                        "6 expect-text CONSOLE tovaleng\n"
                                        "6 key-down 13\n"
                                        "6 key-up 13\n"
                                        "7 expect-count money 150000\n"
                                        "8 key-down 162\n"
                                        "8 key-down 164\n"
                                        "8 key-down 67\n"
                                        "10 key-up 67\n"
                                        "10 key-up 164\n"
                                        "10 key-up 162\n"
                                        "11 expect-hidden CONSOLE\n";
    // The keys of the shortcut are held over frames 2 and 3 and released at 4, and again from 8 to
    // 10, each time checked one frame after the release.
    const vhRunResult run = Worlddemo({"--frames", "12", "--game-state", "13", "--ui", "ui.txt"});
    EXPECT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    // An expect-count line also prints the value it found, after the colon. The typed instruction
    // adds 100000 to the 50000 checked at frame 1, which gives 150000.
    for (const char* line :
         {"worlddemo: ui frame 5: expect-visible CONSOLE ok", "worlddemo: ui frame 6: expect-text CONSOLE ok",
          "worlddemo: ui frame 7: expect-count money 150000: 150000 ok",
          "worlddemo: ui frame 11: expect-hidden CONSOLE ok"})
        EXPECT_TRUE(UiSaid(run, line)) << line << "\n" << run.m_Output;
}
