// gmoMainScreenUiTest: the main screen over the sample overlay, driven by widget names in a temporary program
// folder: a profile typed and created, a name in use and its question, the profile list with its highlight and
// its delete question, the campaign and sandbox launches, the screens the buttons lead to, the quit question,
// and a whole run from a new profile to a city saved from the in-game menu and loaded back.
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "gmoInGameScreenModule.h"
#include "gmoMainScreenModule.h"
#include "gmoSaveScreen.h"
#include "qgEngineDx.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetListBox.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "simPlayerManager.h"
#include "vhKeptSetting.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The program runs in "bin" of the test folder; the profiles lie under "../SAVE". The interface starts on the
// main screen.
class gmoMainScreenUiTest : public fwkFolderTest
{
protected:
    // The player manager has its folders and the test world its modules before the interface
    // starts, and the main screen can be fetched only after that. A failed ASSERT here makes
    // googletest skip the test's body, so the tests may use m_Screen without checking it.
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "bin");
        fs::create_directories(m_Folder / "SAVE");
        fs::current_path(m_Folder / "bin");
        m_Players.SetFolders(qkString(".."), qkString("."));
        m_Players.ListProfiles();
        m_Module = &m_World.Add("city").Add("block");
        // The payload stands for the city's content: the last test saves it, changes it and
        // expects this text back after loading.
        m_Module->m_Payload = "first city";
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Screen = gmoMainScreenModule::Get();
        ASSERT_NE(m_Screen, nullptr);
        ASSERT_TRUE(m_Ui.IsVisible("MAINSCREEN"));
    }
    void TearDown() override
    {
        // The interface stops before the base class tears the folder down, in the reverse of the
        // order in SetUp.
        m_Ui.Stop();
        fwkFolderTest::TearDown();
    }
    // Opens the name box and types without confirming, so that a test can look at the field or
    // cancel. An ASSERT that fails in this helper leaves only the helper; the calling test goes
    // on.
    void TypeProfile(const char* name)
    {
        ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_CREATE_PROFIL"));
        ASSERT_TRUE(m_Ui.IsVisible("BOX_SET_PROFIL"));
        ASSERT_TRUE(m_Ui.Click("EDIT_SET_PROFIL"));
        // Characters are sent one by one, as key input would arrive, so the field's own filter
        // sees each of them. The cast widens a char as it is, which suits the ASCII names used
        // here.
        for (const char* c = name; *c != '\0'; ++c)
            m_Ui.Type(static_cast<uint16_t>(*c));
    }
    void CreateProfile(const char* name)
    {
        TypeProfile(name);
        // 13 is the Enter key's character; the frame after it lets the interface take in the
        // result before the test looks.
        m_Ui.Type(13);
        m_Ui.Frames(1);
    }
    // True only if all seven buttons are enabled, so a false result proves that at least one is
    // disabled, not that all are. The names must exist in the overlay, as the found widget is used
    // directly.
    bool MainButtonsEnabled() const
    {
        for (const char* name : {"BUT_MAINSCREEN_CREATE_PROFIL", "BUT_MAINSCREEN_LOAD_PROFILE",
                                 "BUT_MAINSCREEN_OPTIONS", "BUT_MAINSCREEN_EDITOR", "BUT_MAINSCREEN_CREDITS",
                                 "BUT_MAINSCREEN_EXIT", "BUT_MAINSCREEN_TUTORIAL_TITLE"})
            if (!m_Ui.Find(name)->IsEnabled())
                return false;
        return true;
    }
    void PressProfileLine(int32_t line)
    {
        const qoWidget* list = m_Ui.Find("LISTBOX_LOAD_PROFIL_LIST");
        ASSERT_NE(list, nullptr);
        m_Ui.MoveTo(int32_t(list->GetX() + 20), int32_t(list->GetY() + 10 + 20 * line));
        m_Ui.GetWidgets()->OnButtonDown(0);
        m_Ui.GetWidgets()->OnButtonUp(0);
        m_Ui.Frames(1, 0);
    }
    std::string Current() const { return qkToNarrow(m_Screen->GetCurrentProfile()).c_str(); }

    simPlayerManager m_Players{nullptr};
    wdTestWorld m_World;
    wdTestModule* m_Module = nullptr;
    vhUiDriver m_Ui;
    // Set from the module's static Get once the interface has started; the fixture does not own
    // it.
    gmoMainScreenModule* m_Screen = nullptr;
};

} // namespace

// The sample main screen has its film widget over the whole screen, behind its buttons: shown with the screen,
// it plays the bundled menu film, looping, and the screen's hiding closes it.
TEST_F(gmoMainScreenUiTest, TheMainScreenPlaysTheMenuFilmBehindItsButtons)
{
    // The cast gives null both for a missing widget and for one of another type, so the one check
    // below covers both.
    auto* film = dynamic_cast<qoWidgetAnimation*>(m_Ui.Find("ANIMATION_VIDEOMENU"));
    ASSERT_NE(film, nullptr);
    ASSERT_NE(film->GetParent(), nullptr);
    EXPECT_STREQ(film->GetParent()->GetName().c_str(), "MAINSCREEN");
    EXPECT_EQ(film->GetWidth(), 1024.0f);
    EXPECT_EQ(film->GetHeight(), 768.0f);
    EXPECT_TRUE(film->IsVisible());
    // A greater priority number lies further back, so the film must have the greater one.
    EXPECT_GT(film->GetZPriority(), m_Ui.Find("BUT_MAINSCREEN_CREATE_PROFIL")->GetZPriority()) << "behind the buttons";

    // With the video engine, on the bundled film where the program folder's "DATA/VIDEO" finds it.
    const vhKeptSetting render("VH_RENDER");
    const vhKeptSetting window("VH_WINDOW");
    setenv("VH_RENDER", "null", 1);
    setenv("VH_WINDOW", "headless", 1);
    qgEngineDx* engine = qgEngineDx::Create();
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    fs::create_directories(m_Folder / "DATA" / "VIDEO");
    // The copy takes the upper-case extension that the widget's path "DATA/VIDEO/menu.BIK" has,
    // which matters on a file system that tells case apart.
    fs::copy_file(fs::path(VH_DATA_DIR) / "video" / "menu.bik", m_Folder / "DATA" / "VIDEO" / "menu.BIK");
    {
        // The block ends the video engine's life before the render engine is destroyed below.
        qvVideoEngine video;
        // The screen was already shown in SetUp, before there was a video engine or a film file.
        // Hiding and showing it runs the opening again, now with both in place.
        m_Screen->Hide();
        EXPECT_FALSE(film->IsVisible());
        m_Screen->Show();
        const qvMovieTexture* movie = film->GetMovie();
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->m_Open, 1) << movie->GetFile().c_str();
        EXPECT_EQ(movie->m_Paused, 0);
        EXPECT_EQ(movie->m_Loop, 1);
        EXPECT_EQ(movie->m_Visible, 1);
        EXPECT_STREQ(film->GetVideoFile().c_str(), "DATA/VIDEO/menu.BIK");
        m_Screen->Hide();
        // Hiding must do more than pause: the widget lets go of its movie and the video engine
        // counts none.
        EXPECT_EQ(film->GetMovie(), nullptr);
        EXPECT_EQ(video.GetMovieCount(), 0u);
        m_Screen->Show();
        // The screen is left shown, as the test found it, but its film is closed by hand: the
        // widget lives on until TearDown, while the video engine ends with this block.
        film->CloseVideo();
    }
    qgEngineDx::Destroy();
}

TEST_F(gmoMainScreenUiTest, ATypedProfileIsCreatedOnEnterAndShownAsTheCurrentOne)
{
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_CURRENT_PROFIL")) << "no profile yet";
    EXPECT_EQ(m_Ui.Text("MAINSCREEN_VERSION"), "");
    // The colon and the asterisk are dropped while typing, which leaves "Anna" in the field before
    // Enter is pressed.
    TypeProfile("An:n*a");
    EXPECT_EQ(m_Ui.Text("EDIT_SET_PROFIL"), "Anna") << "the characters a file name refuses are taken out";
    m_Ui.Type(13);
    m_Ui.Frames(1);
    EXPECT_TRUE(fs::is_directory(m_Folder / "SAVE" / "Anna"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_PROFIL"));
    EXPECT_EQ(m_Ui.Text("EDIT_SET_PROFIL"), "");
    EXPECT_TRUE(m_Ui.IsVisible("BOX_SET_CURRENT_PROFIL"));
    EXPECT_EQ(m_Ui.Text("WID_MAINSCREENCREEN_PROFIL_EN_COURS"), "Anna");
    EXPECT_EQ(g_GameState, 4);

    // An empty name closes the box; the cancel button too.
    CreateProfile("");
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_PROFIL"));
    // This name is typed but not confirmed, so cancelling must leave no folder and keep Anna as
    // the current profile.
    TypeProfile("Bob");
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_PROFIL_EXIT"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_PROFIL"));
    EXPECT_FALSE(fs::exists(m_Folder / "SAVE" / "Bob"));
    EXPECT_EQ(Current(), "Anna");
}

TEST_F(gmoMainScreenUiTest, ANameInUseAsksWithTheMainButtonsDisabledAndYesChoosesIt)
{
    CreateProfile("Anna");
    CreateProfile("Bob");
    // Creating a profile makes it the current one. With Bob current, the later answer "yes" to
    // "anna" brings a change that can be seen.
    ASSERT_EQ(Current(), "Bob");
    CreateProfile("anna");
    EXPECT_TRUE(m_Ui.IsVisible("BOX_ATTENTION_PROFIL_ALREADY_THERE"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_PROFIL"));
    EXPECT_FALSE(MainButtonsEnabled());
    ASSERT_TRUE(m_Ui.Click("BUT_ATTENTION_PROFIL_ALREADY_THERE_EXIT"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_SET_PROFIL")) << "no: the name box again, empty";
    EXPECT_EQ(m_Ui.Text("EDIT_SET_PROFIL"), "");
    EXPECT_TRUE(MainButtonsEnabled());
    // The name box is closed again because CreateProfile starts from the main screen's button.
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_PROFIL_EXIT"));

    CreateProfile("anna");
    ASSERT_TRUE(m_Ui.Click("BUT_ATTENTION_PROFIL_ALREADY_THERE_VALID"));
    m_Ui.Frames(1);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_ATTENTION_PROFIL_ALREADY_THERE"));
    EXPECT_TRUE(MainButtonsEnabled());
    // The profile keeps the spelling it was created with, not the one typed just now.
    EXPECT_EQ(Current(), "Anna");
    // Where file names ignore case, "anna" exists as another name of Anna's folder, and that is
    // accepted. Where case counts, it must not exist. The existence check comes first because
    // equivalent throws if a path is missing.
    EXPECT_FALSE(fs::exists(m_Folder / "SAVE" / "anna") &&
                 !fs::equivalent(m_Folder / "SAVE" / "anna", m_Folder / "SAVE" / "Anna"));
}

TEST_F(gmoMainScreenUiTest, TheProfileListChoosesAndDeletesItsHighlightedLine)
{
    CreateProfile("Anna");
    CreateProfile("Bob");
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_LOAD_PROFILE"));
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_SET_CURRENT_PROFIL")) << "the boxes close first";
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("LISTBOX_LOAD_PROFIL_LIST"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetNbLines(), 2);
    EXPECT_FALSE(m_Ui.IsVisible("WID_LOAD_PROFIL_LIST_SELECTION")) << "no line selected";
    // Choosing without a line does nothing.
    ASSERT_TRUE(m_Ui.Click("BUT_LOAD_PROFIL_VALID"));
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));

    PressProfileLine(0);
    EXPECT_TRUE(m_Ui.IsVisible("WID_LOAD_PROFIL_LIST_SELECTION"));
    // The name is read from the selection, so the test does not depend on the order in which the
    // list shows the two profiles.
    const std::string first = qkToNarrow(m_Screen->GetSelectedListProfile()).c_str();
    // With an empty name the paths below would mean the SAVE folder itself and not a profile's.
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(m_Ui.Click("BUT_LOAD_PROFIL_DELETE"));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_ATTENTION_ERASE_PROFIL"));
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_ATTENTION_ERASE_PROFIL_EXIT"));
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));
    EXPECT_TRUE(fs::is_directory(m_Folder / "SAVE" / first));
    // The delete button is pressed without choosing a line again: the refused question has left
    // the selection as it was.
    ASSERT_TRUE(m_Ui.Click("BUT_LOAD_PROFIL_DELETE"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_ATTENTION_ERASE_PROFIL_VALID"));
    EXPECT_FALSE(fs::exists(m_Folder / "SAVE" / first));
    EXPECT_EQ(list->GetNbLines(), 1);
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));

    PressProfileLine(0);
    const std::string left = qkToNarrow(m_Screen->GetSelectedListProfile()).c_str();
    ASSERT_TRUE(m_Ui.Click("BUT_LOAD_PROFIL_VALID"));
    m_Ui.Frames(1);
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_PROFIL_LIST"));
    EXPECT_EQ(Current(), left);
    EXPECT_EQ(m_Ui.Text("WID_MAINSCREENCREEN_PROFIL_EN_COURS"), left);
}

TEST_F(gmoMainScreenUiTest, TheButtonsLeadToTheirScreensAndTheLaunchesSetTheSandboxFlag)
{
    // Each row holds a button, the game state its click leads to and the sandbox flag expected
    // afterwards. The flag is compared only for the two launches, states 16 and 23.
    const struct
    {
        const char* m_Button;
        int32_t m_State;
        bool m_Sandbox;
    } cases[] = {
        {"BUT_MAINSCREEN_OPTIONS", 9, false},         {"BUT_MAINSCREEN_CREDITS", 8, false},
        {"BUT_MAINSCREEN_TUTORIAL_TITLE", 22, false}, {"BUT_MAINSCREEN_LAUNCH_CURRENT_PROFIL", 16, false},
        {"BUT_MAINSCREEN_LAUNCH_SANDBOX", 23, true},
    };
    CreateProfile("Anna");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Button);
        // The case before has left the main screen, so state 4 brings it back before the next
        // click.
        m_Ui.SetGameState(4);
        m_Ui.Frames(1);
        // The flag starts as the opposite of what is expected, so the check proves that the launch
        // wrote it: the sandbox launch has to turn false into true, the campaign launch true into
        // false.
        m_Players.m_Sandbox = !c.m_Sandbox;
        ASSERT_TRUE(m_Ui.Click(c.m_Button));
        m_Ui.Frames(1);
        EXPECT_EQ(g_GameState, c.m_State);
        EXPECT_FALSE(m_Ui.IsVisible("MAINSCREEN"));
        if (c.m_State == 16 || c.m_State == 23)
        {
            EXPECT_EQ(m_Players.m_Sandbox, c.m_Sandbox);
        }
    }
}

TEST_F(gmoMainScreenUiTest, TheQuitQuestionDisablesTheButtonsAndNoGivesThemBack)
{
    // The test runs in a window, where the exit button asks nothing. The question is therefore
    // reached by calling Exit as if in full screen.
    ASSERT_FALSE(fwkFrameWnd::IsFullScreen());
    EXPECT_TRUE(m_Screen->Exit(true));
    EXPECT_TRUE(m_Ui.IsVisible("BOX_ATTENTION_QUIT_GAME"));
    EXPECT_FALSE(MainButtonsEnabled());
    ASSERT_TRUE(m_Ui.Click("BUT_ATTENTION_QUIT_GAME_EXIT"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_ATTENTION_QUIT_GAME"));
    EXPECT_FALSE(m_Screen->IsQuitQuestionShown());
    EXPECT_TRUE(MainButtonsEnabled());
    // In a window the button quits without asking.
    ASSERT_TRUE(m_Ui.Click("BUT_MAINSCREEN_EXIT"));
    EXPECT_FALSE(m_Ui.IsVisible("BOX_ATTENTION_QUIT_GAME"));
}

// A new player's whole run: "Anna" created on the main screen, the city saved from the in-game menu and loaded
// back equal.
TEST_F(gmoMainScreenUiTest, AnnaIsCreatedAndHerCitySavedFromTheMenuLoadsBackEqual)
{
    CreateProfile("Anna");
    ASSERT_EQ(Current(), "Anna");
    // State 13 is the running game, where the in-game menu can be opened.
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    gmoSaveScreen* saves = gmoSaveScreen::Get();
    ASSERT_NE(saves, nullptr);
    gmoInGameScreenModule::Get()->ToggleMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    saves->SetTypedName(qkUniString(u"Home"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    // Confirming only schedules the save; the file is looked for after the frames of the delay
    // have run.
    m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    // The name is an underscore, the typed name and its letters in UTF-16 hex: 0048 is "H", 006F
    // is "o".
    EXPECT_TRUE(fs::exists(m_Folder / "SAVE" / "Anna" / "_Home_0048006F006D0065.vhs"));

    // The live city is changed after saving, so "first city" can come back only from the file.
    m_Module->m_Payload = "another city";
    gmoInGameScreenModule::Get()->ToggleMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    ASSERT_EQ(saves->GetLines().size(), 1u);
    const qoWidget* list = m_Ui.Find("LIST_SAUVEGARDE");
    ASSERT_NE(list, nullptr);
    // Eight units below the list's top lies its first line, the only save there is. The same
    // confirming button that saved before now loads it.
    m_Ui.MoveTo(int32_t(list->GetX() + 20), int32_t(list->GetY() + 8));
    m_Ui.GetWidgets()->OnButtonDown(0);
    m_Ui.GetWidgets()->OnButtonUp(0);
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    EXPECT_EQ(m_Module->m_Payload, "first city");
    EXPECT_EQ(g_GameState, 13);
}
