// gmoMainScreenModuleTest: the current profile from curprofile.txt, new profiles and their question, the campaign
// map's start file against its reset marker, the editor launch and the exit, in a temporary program folder.
#include "gmoMainScreenModule.h"

#include "fwkTestSupport.h"
#include "gmoGameState.h"
#include "gmoSaveScreen.h"
#include "simCitizenHooks.h"
#include "simPlayerManager.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The program runs in "bin" of the test folder; the profiles lie under "../SAVE".
class gmoMainScreenModuleTest : public fwkFolderTest
{
protected:
    // The folders are made and entered first, because the player manager is then given the
    // relative folders ".." and ".", which resolve against "bin". Listing the profiles comes last,
    // when "../SAVE" exists.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "bin");
        fs::create_directories(m_Folder / "SAVE");
        fs::current_path(m_Folder / "bin");
        m_Players.SetFolders(qkString(".."), qkString("."));
        m_Players.ListProfiles();
        // Creating a profile sets the global game state to 4, so the value found here is put back
        // in TearDown and does not reach other tests.
        m_SavedState = g_GameState;
    }
    void TearDown() override
    {
        g_GameState = m_SavedState;
        // The program folder is set through a static call and would outlive this fixture; null
        // drops what the editor test set.
        gmoMainScreenModule::SetProgramFolder(nullptr);
        fwkFolderTest::TearDown();
    }
    void WriteBytes(const fs::path& path, const std::string& bytes) const
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void SetTime(const fs::path& path, std::chrono::seconds fromNow) const
    {
        fs::last_write_time(path, fs::file_time_type::clock::now() + fromNow);
    }

    simPlayerManager m_Players{nullptr};
    gmoSaveScreen m_Saves;
    gmoMainScreenModule m_Screen{nullptr};
    int32_t m_SavedState = 0;
};

TEST_F(gmoMainScreenModuleTest, TheCurrentProfileIsReadFromItsFileOnlyWhileItsFolderExists)
{
    // UTF-16 little-endian behind its byte order mark: 2 bytes for the mark and 4 letters of 2
    // bytes make 10. The length is passed because the embedded zeros would end a plain C string.
    // The literal is split after \xFE since the hex escape would otherwise swallow the "A" as
    // another digit.
    const std::string anna("\xFF\xFE"
                           "A\0n\0n\0a\0",
                           10);
    WriteBytes("curprofile.txt", anna);
    m_Screen.RefreshCurrentProfile();
    EXPECT_TRUE(m_Screen.GetCurrentProfile().IsEmpty()) << "no box without the profile's folder";
    EXPECT_FALSE(m_Screen.IsCurrentProfileBoxShown());
    fs::create_directories(m_Folder / "SAVE" / "Anna");
    // The list made in SetUp predates Anna's folder, so it is made again before the refresh.
    m_Players.ListProfiles();
    // The player manager's hook refreshes the screen.
    simGetCitizenHooks().m_RefreshProfileScreen();
    EXPECT_EQ(std::u16string(m_Screen.GetCurrentProfile().c_str()), u"Anna");
    EXPECT_TRUE(m_Screen.IsCurrentProfileBoxShown());
}

TEST_F(gmoMainScreenModuleTest, ANewProfileIsCreatedAndChosenAndANameInUseAsks)
{
    // The four results in turn: an empty name closes, a new name is created, "anna" asks because
    // it matches "Anna" without regard to case, and a name with a path separator is refused.
    EXPECT_EQ(m_Screen.ValidateNewProfile(qkUniString()), gmoMainScreenModule::NewProfile::CLOSED);
    EXPECT_EQ(m_Screen.ValidateNewProfile(qkUniString(u"Anna")), gmoMainScreenModule::NewProfile::CREATED);
    EXPECT_TRUE(fs::is_directory(m_Folder / "SAVE" / "Anna"));
    EXPECT_EQ(std::u16string(m_Screen.GetCurrentProfile().c_str()), u"Anna");
    EXPECT_EQ(g_GameState, 4);
    EXPECT_EQ(m_Screen.ValidateNewProfile(qkUniString(u"anna")), gmoMainScreenModule::NewProfile::ASKED);
    EXPECT_EQ(m_Screen.ValidateNewProfile(qkUniString(u"a/b")), gmoMainScreenModule::NewProfile::REFUSED);
}

TEST_F(gmoMainScreenModuleTest, ASaveOlderThanItsResetMarkerStartsTheLevel)
{
    ASSERT_EQ(m_Screen.ValidateNewProfile(qkUniString(u"Anna")), gmoMainScreenModule::NewProfile::CREATED);
    // The hex tail spells the name in UTF-16 units: 004D 006F 006E 0074 is "Mont".
    const qkString level("Mont_004D006F006E0074.vhs");
    qkString start;
    // The result tells a save from a level: false puts the level's own path into start, true the
    // path of the profile's save.
    EXPECT_FALSE(m_Screen.GetMapStartFile(level, start));
    EXPECT_STREQ(start.c_str(), "..//DATA//LEVELS//Mont_004D006F006E0074.vhs");
    EXPECT_TRUE(m_Screen.IsFreshStart(level));

    // The save has the level's file name with an underscore in front, in the current profile's
    // folder.
    const fs::path save = m_Folder / "SAVE" / "Anna" / "_Mont_004D006F006E0074.vhs";
    WriteBytes(save, "x");
    // File times are set outright so that the comparison does not hang on how fast the test runs.
    // At 100 seconds ago the save is older than a marker made now.
    SetTime(save, std::chrono::seconds(-100));
    m_Players.ListSaves();
    EXPECT_TRUE(m_Screen.GetMapStartFile(level, start));
    EXPECT_EQ(fs::path(start.c_str()).filename(), save.filename());
    EXPECT_FALSE(m_Screen.IsFreshStart(level));

    // The marker made now is newer than the save: the level again.
    ASSERT_TRUE(m_Screen.ResetMap(level));
    qkString marker;
    ASSERT_TRUE(gmoGetResetMarkerPath(level, marker));
    EXPECT_STREQ(marker.c_str(), "../SAVE/Anna/Mont_004D006F006E0074.reset");
    EXPECT_TRUE(fs::exists(marker.c_str()));
    EXPECT_TRUE(m_Screen.IsFreshStart(level));
    // A save written after the marker is used again; the marker touched again (even read-only) wins again.
    SetTime(save, std::chrono::seconds(100));
    EXPECT_FALSE(m_Screen.IsFreshStart(level));
    ::chmod(marker.c_str(), 0444);
    // Marker at -200 and save at -150: the save is newer by 50 seconds and is used. ResetMap then
    // brings the marker to the present, past the save, although its mode is 0444.
    SetTime(marker.c_str(), std::chrono::seconds(-200));
    SetTime(save, std::chrono::seconds(-150));
    EXPECT_FALSE(m_Screen.IsFreshStart(level));
    ASSERT_TRUE(m_Screen.ResetMap(level));
    EXPECT_TRUE(m_Screen.IsFreshStart(level));
    // Touching fails on a file that does not exist, and so does not stand in for creating it.
    EXPECT_FALSE(gmoTouchFile(qkString("missing.reset")));
}

TEST_F(gmoMainScreenModuleTest, TheEditorStartsFromBesideTheGameOrTellsItDidNot)
{
    gmoMainScreenModule::SetProgramFolder((m_Folder / "bin").string().c_str());
    fs::create_directories(m_Folder / "Data");
    WriteBytes(m_Folder / "Data" / "DefaultGlobal.INI", "[LAUNCH_EDITOR]\nCommandLine=../elsewhere/Editor.exe -x\n");
    // No "Editor" lies in the program folder yet, so the start fails and leaves its message key.
    EXPECT_FALSE(m_Screen.LaunchEditor());
    EXPECT_STREQ(m_Screen.GetMessage().c_str(), "EDITOR_NOT_STARTED");
    // The program beside the game's, its folder and ".exe" dropped from the setting.
    WriteBytes(m_Folder / "bin" / "Editor", "#!/bin/sh\ntouch started\n");
    // The script needs its execute permission before it can be started as a program.
    fs::permissions(m_Folder / "bin" / "Editor", fs::perms::owner_all);
    EXPECT_TRUE(m_Screen.LaunchEditor());
    EXPECT_TRUE(m_Screen.GetMessage().IsEmpty());
    // Nothing inside the editor program.
    wdGetProgramHooks().m_IsWorldEditor = [] { return true; };
    EXPECT_FALSE(m_Screen.LaunchEditor());
    // The hook table is shared by the whole process, so the hook is cleared for the tests that
    // follow.
    wdGetProgramHooks().m_IsWorldEditor = nullptr;
}

TEST_F(gmoMainScreenModuleTest, ExitQuitsInAWindowAndAsksInFullScreen)
{
    // The argument tells whether the game is in full screen; the result is true when the question
    // was put up instead of quitting.
    EXPECT_FALSE(m_Screen.Exit(false));
    EXPECT_FALSE(m_Screen.IsQuitQuestionShown());
    EXPECT_TRUE(m_Screen.Exit(true));
    EXPECT_TRUE(m_Screen.IsQuitQuestionShown());
}

} // namespace
