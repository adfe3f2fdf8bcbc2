// Tests of photo mode over the sample overlay and the game-mode controller: the screenshot with the profile in
// skipssmsg.txt (the controls hidden for a second) or not (the message first), the message confirmed twice
// writing one line, a file with carriage returns still matching, the skip list written whole or not at all, the
// folder text joined only from a profile's name, the pushed day button giving the day cycle back, the speed
// buttons through the clock, and leaving the Mappy camera for SevenDollar.
#include "gmoCameraScreen.h"
#include "envWeatherModule.h"
#include "fwkTestSupport.h"
#include "genCameraModule.h"
#include "gmoGraphicsOptionsHooks.h"
#include "gmoInterfacePanel.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "simPlayerManager.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int64_t s_Now = 0;
int s_Shots = 0;

// The program runs in "bin" of the test folder with the profile "Anna"; the game is on in photo mode.
class gmoCameraScreenTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "bin");
        fs::create_directories(m_Folder / "SAVE");
        fs::current_path(m_Folder / "bin");
        m_Players.SetFolders(qkString(".."), qkString("."));
        ASSERT_TRUE(m_Players.CreateProfile(qkUniString(u"Anna")));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        s_Now = 5000;
        s_Shots = 0;
        gmoCameraScreen::SetClock([] { return s_Now; });
        gmoGetGraphicsOptionsHooks().m_RequestScreenshot = [] { ++s_Shots; };
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Photo = gmoCameraScreen::Get();
        ASSERT_NE(m_Photo, nullptr);
    }
    void TearDown() override
    {
        m_Ui.Stop();
        gmoGetGraphicsOptionsHooks().m_RequestScreenshot = nullptr;
        gmoCameraScreen::SetClock(nullptr);
        fwkFolderTest::TearDown();
    }
    void Skip(const std::u16string& text)
    {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text)
            bytes += char(c & 0xFF), bytes += char(c >> 8);
        std::ofstream(m_Folder / "bin" / "skipssmsg.txt", std::ios::binary) << bytes;
    }
    std::vector<qkUniString> Listed() { return gmoCameraScreen::ReadSkipList("skipssmsg.txt"); }
    void Click(const char* name)
    {
        qoWidget* widget = m_Ui.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->GetCallbackTable(), nullptr) << name;
        widget->GetCallbackTable()->m_OnButtonUp(widget, 0, nullptr);
    }
    qoWidget* Root() { return m_Ui.Find("CAMERASCREEN"); }

    simPlayerManager m_Players{nullptr};
    vhUiDriver m_Ui;
    gmoCameraScreen* m_Photo = nullptr;
};

TEST_F(gmoCameraScreenTest, AListedProfileHidesTheControlsForASecondElseTheMessageComesFirst)
{
    struct Case
    {
        std::u16string m_File;
        bool m_Skipped;
    };
    const Case cases[] = {{u"Bob\nanna\n", true}, {u"Bob\r\nANNA\r\n", true}, {u"Bob\nAnnabel", false}, {u"", false}};
    for (const Case& c : cases)
    {
        Skip(c.m_File);
        m_Photo->Open();
        ASSERT_TRUE(m_Photo->IsOpen());
        EXPECT_EQ(m_Photo->IsMessageSkipped(), c.m_Skipped);
        EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_ONOFF"), c.m_Skipped ? 2 : 1);
        s_Shots = 0;
        Click("BUT_CAMERASCREEN_TAKE_SCREENSHOT");
        EXPECT_EQ(s_Shots, c.m_Skipped ? 1 : 0);
        EXPECT_EQ(Root()->IsVisible(), !c.m_Skipped);
        EXPECT_TRUE(Root()->IsEnabled());
        EXPECT_EQ(m_Ui.IsVisible("CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE"), !c.m_Skipped);
        s_Now += 1000;
        m_Ui.Frames(1);
        EXPECT_EQ(Root()->IsVisible(), !c.m_Skipped) << "not before a second";
        s_Now += 1;
        m_Ui.Frames(1);
        EXPECT_TRUE(Root()->IsVisible());
        m_Ui.Find("CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE")->SetVisibleAndEnable(false);
        m_Photo->Close();
    }
}

TEST_F(gmoCameraScreenTest, ConfirmingTwiceWritesOneLineAndAReleasedSwitchWritesNothing)
{
    m_Photo->Open();
    Click("BUT_CAMERASCREEN_TAKE_SCREENSHOT");
    Click("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_VALID");
    EXPECT_FALSE(fs::exists(m_Folder / "bin" / "skipssmsg.txt"));
    EXPECT_EQ(s_Shots, 1);
    gmoInterfacePanel::SetButtonState(m_Ui.Find("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_ONOFF"), 2);
    Click("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_ONOFF");
    for (int i = 0; i < 2; ++i)
        Click("BUT_CAMERASCREEN_SAVEFOLDER_ON_HDD_MESSAGE_VALID");
    const std::vector<qkUniString> lines = Listed();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(qkToNarrow(lines[0]), qkString("Anna"));
    EXPECT_EQ(s_Shots, 3);
    EXPECT_FALSE(fs::exists(m_Folder / "bin" / "skipssmsg.txt.tmp"));
    // The next opening skips the message.
    m_Photo->Close();
    m_Photo->Open();
    EXPECT_TRUE(m_Photo->IsMessageSkipped());
}

TEST_F(gmoCameraScreenTest, TheSkipListIsWrittenWholeOrNotAtAll)
{
    Skip(u"Bob\nCid");
    // A folder where the temporary file would go: nothing is written, the list stays as it was.
    fs::create_directory(m_Folder / "bin" / "skipssmsg.txt.tmp");
    EXPECT_FALSE(gmoCameraScreen::WriteSkipList("skipssmsg.txt", {qkUniString(u"Anna")}));
    EXPECT_EQ(Listed().size(), 2u);
    fs::remove(m_Folder / "bin" / "skipssmsg.txt.tmp");
    EXPECT_TRUE(gmoCameraScreen::WriteSkipList("skipssmsg.txt", {qkUniString(u""), qkUniString(u"Bob")}));
    EXPECT_EQ(Listed().size(), 2u);
    EXPECT_TRUE(gmoCameraScreen::IsListed(Listed(), qkUniString(u"")));
    EXPECT_FALSE(gmoCameraScreen::IsListed(Listed(), qkUniString(u"Bo")));
}

TEST(gmoCameraScreenFolder, TheFolderIsJoinedOnlyFromAProfilesName)
{
    struct Case
    {
        const char16_t* m_Profile;
        const char16_t* m_Text;
    };
    const Case cases[] = {{u"Anna", u"/ game/ SCREENSHOT/ Anna"},
                          {u"../../etc", u"/ game/ SCREENSHOT"},
                          {u"", u"/ game/ SCREENSHOT"},
                          {u"a/b", u"/ game/ SCREENSHOT"}};
    for (const Case& c : cases)
        EXPECT_EQ(qkToNarrow(gmoCameraScreen::FolderText(qkUniString(u"/game/bin"), qkUniString(c.m_Profile))),
                  qkToNarrow(qkUniString(c.m_Text)));
}

TEST_F(gmoCameraScreenTest, ThePushedDayButtonGivesTheDayCycleBackAndSpeedsFollowTheClock)
{
    envWeatherModule weather(nullptr);
    m_Photo->Open();
    qoWidget* dusk = m_Ui.Find("BUT_CAMERASCREEN_CREPUSCULE");
    ASSERT_NE(dusk, nullptr);
    // The click has pushed the released button: the phase is forced.
    gmoInterfacePanel::SetButtonState(dusk, 2);
    Click("BUT_CAMERASCREEN_CREPUSCULE");
    EXPECT_EQ(weather.GetForcedDayEffect(), 2);
    EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_CREPUSCULE"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_AUBE"), 1);
    // The click has released the pushed button: the cycle runs again.
    gmoInterfacePanel::SetButtonState(dusk, 1);
    Click("BUT_CAMERASCREEN_CREPUSCULE");
    EXPECT_EQ(weather.GetForcedDayEffect(), -1);
    for (const char* name :
         {"BUT_CAMERASCREEN_AUBE", "BUT_CAMERASCREEN_JOUR", "BUT_CAMERASCREEN_CREPUSCULE", "BUT_CAMERASCREEN_NUIT"})
        EXPECT_EQ(m_Ui.ButtonState(name), 1) << name;

    Click("BUT_CAMERASCREEN_TIME_PLAY_3");
    EXPECT_EQ(m_Ui.GetClock()->GetSpeedMode(), 3);
    EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_TIME_PLAY_3"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BUT_TIME_PLAY_3"), 2);
    m_Ui.GetClock()->SetSpeed(0, true);
    m_Ui.Frames(1);
    EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_TIME_PAUSE"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BUT_CAMERASCREEN_TIME_PLAY_3"), 1);
}

TEST_F(gmoCameraScreenTest, LeavingTheMappyCameraGoesToSevenDollar)
{
    genCameraModule cameras(nullptr);
    cameras.Ignite("genCameraModule");
    cameras.SetCameraType(GCM_CAMERA_MAPPY, true);
    ASSERT_EQ(int32_t(cameras.GetCurrentCameraType()), 3);
    m_Photo->Open();
    Click("BUT_CAMERASCREEN_CHOOSE_FOLDER");
    EXPECT_EQ(int32_t(cameras.GetCurrentCameraType()), 5);
    EXPECT_FALSE(m_Photo->IsOpen());
    EXPECT_TRUE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
    cameras.Shutdown();
}

} // namespace
