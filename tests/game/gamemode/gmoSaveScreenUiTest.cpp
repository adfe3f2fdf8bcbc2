// gmoSaveScreenUiTest: the save and load screen over the sample overlay, driven by widget names from the in-game
// menu: typing a name and saving, loading a save back from its list line, the overwrite and delete questions,
// the way back to the menu, the edit-map button and the selection marker.
#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "gmoGameModeController.h"
#include "gmoInGameScreenModule.h"
#include "gmoLoadingPicture.h"
#include "gmoSaveScreen.h"
#include "gmoStartScenarioScreenModule.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qkINI.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "simMediaReportHooks.h"
#include "simPlayerManager.h"
#include "simScoringHooks.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdGameModeHooks.h"
#include "wdProgramHooks.h"
#include "wdSoundHooks.h"
#include "wdTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* s_BerlinFile = "_Berlin_004200650072006C0069006E.vhs";

// A profile "Anna" with its save folder, a world whose one module saves a payload, and the game-mode interface
// over the sample overlay in game.
class gmoSaveScreenUiTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        fs::create_directories(m_Folder / "root" / "SAVE" / "Anna");
        m_Players.SetFolders(qkString((m_Folder / "root").string().c_str()), qkString(m_Folder.string().c_str()));
        m_Players.ListProfiles();
        m_Players.SelectProfile(qkUniString(u"Anna"));
        m_Module = &m_World.Add("city").Add("block");
        m_Module->m_Payload = "first city";
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Screen = gmoSaveScreen::Get();
        ASSERT_NE(m_Screen, nullptr);
        ASSERT_NE(gmoInGameScreenModule::Get(), nullptr);
    }
    void TearDown() override
    {
        m_Ui.Stop();
        fwkFolderTest::TearDown();
    }
    std::string SaveFolder() const { return qkToNarrow(m_Screen->GetSaveFolder()).c_str(); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(SaveFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void OpenMenu()
    {
        gmoInGameScreenModule::Get()->ToggleMenu();
        m_Ui.Frames(1, 0);
    }
    // The name typed into the focused name box, character by character.
    void TypeName(const char* name)
    {
        ASSERT_TRUE(m_Ui.Click("EDIT_SAUVEGARDE"));
        for (const char* c = name; *c != '\0'; ++c)
            m_Ui.Type(static_cast<uint16_t>(*c));
    }
    // From the menu: the save screen, the name typed, Enter, and the frames of the countdown.
    void SaveFromMenu(const char* name)
    {
        OpenMenu();
        ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
        m_Screen->SetTypedName(qkUniString());
        TypeName(name);
        m_Ui.Type(13);
        m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    }
    // The list line pressed where a player would press it.
    void PressLine(int32_t line)
    {
        const qoWidget* list = m_Ui.Find("LIST_SAUVEGARDE");
        ASSERT_NE(list, nullptr);
        m_Ui.MoveTo(int32_t(list->GetX() + 20), int32_t(list->GetY() + 8 + 16 * line));
        m_Ui.GetWidgets()->OnButtonDown(0);
        m_Ui.GetWidgets()->OnButtonUp(0);
        m_Ui.Frames(1, 0);
    }
    std::string Cell(int32_t line, int32_t cell) const
    {
        const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("LIST_SAUVEGARDE"));
        const qoWidgetListBoxLine* row = list != nullptr ? list->GetLine(line) : nullptr;
        const qoWidget* widget = row != nullptr ? row->GetCell(cell) : nullptr;
        return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string();
    }

    simPlayerManager m_Players{nullptr};
    wdTestWorld m_World;
    wdTestModule* m_Module = nullptr;
    vhUiDriver m_Ui;
    gmoSaveScreen* m_Screen = nullptr;
    static inline bool s_LoadingSeen = false;
    static inline bool s_PictureSeen = false;
    static inline std::string s_Trace;
};

} // namespace

TEST_F(gmoSaveScreenUiTest, TheMenuOpensTheSaveScreenAndTheTypedNameIsSavedAfterTheCountdown)
{
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    EXPECT_TRUE(m_Ui.IsVisible("SAUVEGARDE_ECRAN"));
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_SAVE_TXT_SAUVEGARDE"));
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_SAVE_TXT_CHARGEMENT"));
    EXPECT_TRUE(m_Ui.IsVisible("EDIT_SAUVEGARDE"));
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_EDIT")) << "the edit-map button is the editor's";
    EXPECT_TRUE(m_Screen->IsOpen());

    // A character a file name refuses is taken out again; Enter validates.
    m_Screen->SetTypedName(qkUniString());
    TypeName("Ber?lin:");
    EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Berlin");
    m_Ui.Type(13);
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_BLACK"));
    EXPECT_FALSE(m_Ui.IsVisible("EDIT_SAUVEGARDE"));
    EXPECT_EQ(m_Screen->GetSaveCountdown(), gmoSaveScreen::SAVE_DELAY_FRAMES);
    EXPECT_EQ(m_Ui.GetClock()->GetSpeedMode(), 1);
    EXPECT_TRUE(Files().empty());
    m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    EXPECT_EQ(Files(), std::vector<std::string>{s_BerlinFile});
    EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS")) << "the main interface is back after the save";
}

TEST_F(gmoSaveScreenUiTest, ASaveChosenOnItsListLineLoadsBackIntoTheGame)
{
    SaveFromMenu("Berlin");
    ASSERT_EQ(Files(), std::vector<std::string>{s_BerlinFile});
    m_Module->m_Payload = "changed city";

    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    EXPECT_TRUE(m_Ui.IsVisible("LOAD_SAVE_TXT_CHARGEMENT"));
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_SAVE_TXT_SAUVEGARDE"));
    EXPECT_FALSE(m_Ui.IsVisible("EDIT_SAUVEGARDE"));
    EXPECT_EQ(Cell(0, 0), "Berlin");
    EXPECT_EQ(Cell(0, 1).substr(0, 1), " ") << "the date starts with a blank";
    PressLine(0);
    EXPECT_EQ(m_Screen->GetSelectedLine(), 0);
    EXPECT_EQ(std::string(qkToNarrow(m_Screen->GetPendingPath()).c_str()), SaveFolder() + s_BerlinFile);
    // The marker follows the selected line while the backdrop draws.
    m_Ui.Find("SAUVEGARDE_ECRAN_BLACK")->RunDrawCallbacks();
    EXPECT_TRUE(m_Ui.IsVisible("LIST_SAUVEGARDE_SELECTION"));

    // The load's steps see the loading screen.
    s_LoadingSeen = false;
    wdGetGameModeHooks().m_ShowLoadingProgress = [](float) { s_LoadingSeen = gmoIsLoadingScreenShown(); };
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    EXPECT_EQ(m_Module->m_Payload, "first city");
    EXPECT_TRUE(s_LoadingSeen);
    EXPECT_FALSE(gmoIsLoadingScreenShown()) << "the loading screen is down after the load";
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_LOADING"));
    EXPECT_EQ(g_GameState, 13);
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_BLACK"));
    EXPECT_FALSE(m_Ui.IsVisible("LIST_SAUVEGARDE_SELECTION"));
    EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    EXPECT_EQ(m_Ui.GetClock()->GetSpeedMode(), 1);
}

TEST_F(gmoSaveScreenUiTest, TheOverwriteAndDeleteQuestionsShowAndAnswerOnTheirButtons)
{
    SaveFromMenu("Berlin");
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    m_Screen->SetTypedName(qkUniString(u"berlin"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    EXPECT_TRUE(m_Ui.IsVisible("DELETE2_SCREEN_PAUSE_BLACK")) << "the same shown name in another case asks";
    ASSERT_TRUE(m_Ui.Click("DELETE2_BOX_SCREEN_PAUSE_NO_BUTTON"));
    EXPECT_FALSE(m_Ui.IsVisible("DELETE2_SCREEN_PAUSE_BLACK"));
    EXPECT_TRUE(m_Ui.IsVisible("SAUVEGARDE_ECRAN"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    ASSERT_TRUE(m_Ui.Click("DELETE2_BOX_SCREEN_PAUSE_YES_BUTTON"));
    m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    EXPECT_EQ(Files(), std::vector<std::string>{"_berlin_006200650072006C0069006E.vhs"})
        << "the old save went once the new one was written";

    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    PressLine(0);
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_DELETE"));
    EXPECT_TRUE(m_Ui.IsVisible("DELETE_SCREEN_PAUSE_BLACK"));
    ASSERT_TRUE(m_Ui.Click("DELETE_BOX_SCREEN_PAUSE_YES_BUTTON"));
    EXPECT_FALSE(m_Ui.IsVisible("DELETE_SCREEN_PAUSE_BLACK"));
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Cell(0, 0), "") << "the list is filled again";
}

// The name the screen proposes (the title of the situation played, a list line's name) is replaced by a name
// typed over it, not lengthened ("BerlinParis"); a Backspace or a cursor key first keeps it for editing.
TEST_F(gmoSaveScreenUiTest, ANameTypedOverTheProposedNameReplacesItAndAnEditingKeyKeepsIt)
{
    SaveFromMenu("Berlin");
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    PressLine(0);
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    ASSERT_EQ(g_GameState, 13);

    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Berlin") << "the loaded game's name is proposed";
    EXPECT_TRUE(m_Screen->IsNameProposed());
    TypeName("Paris");
    EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Paris");
    EXPECT_FALSE(m_Screen->IsNameProposed());
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));

    const struct
    {
        const char* m_Case;
        int32_t m_Key; // typed before the name, 0 for none; below 0 a key pressed (a cursor key)
        const char* m_Typed;
        const char* m_Shown;
    } cases[] = {
        {"typed over", 0, "Rome", "Rome"},
        {"after a Backspace", 8, "n2", "Berlin2"},
        {"after End", -int32_t(qoWidgetEditText::Key_End), "3", "Berlin3"},
        {"a refused character first", '?', "Oslo", "Oslo"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
        ASSERT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Berlin");
        ASSERT_TRUE(m_Ui.Click("EDIT_SAUVEGARDE"));
        if (c.m_Key < 0)
            m_Ui.Key(-c.m_Key);
        else if (c.m_Key != 0)
            m_Ui.Type(uint16_t(c.m_Key));
        TypeName(c.m_Typed);
        EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), c.m_Shown);
        ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));
    }

    // A list line's name is proposed in its turn.
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    ASSERT_TRUE(m_Ui.Click("EDIT_SAUVEGARDE"));
    m_Ui.Type(8);
    PressLine(0);
    EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Berlin");
    TypeName("Wien");
    EXPECT_EQ(m_Ui.Text("EDIT_SAUVEGARDE"), "Wien");
}

TEST_F(gmoSaveScreenUiTest, ExitGoesBackToTheMenuAndTheEditorOffersTheEditMapButton)
{
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_BLACK"));
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_FALSE(m_Screen->IsOpen());

    wdGetProgramHooks().m_IsWorldEditor = [] { return true; };
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    EXPECT_TRUE(m_Ui.IsVisible("SAUVEGARDE_EDIT"));
    m_Screen->SetTypedName(qkUniString(u"Mont"));
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EDIT"));
    EXPECT_TRUE(m_Screen->IsEditMap());
    EXPECT_TRUE(wdGetProgramHooks().m_IsEditMap());
    m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    EXPECT_EQ(Files(), std::vector<std::string>{"_Mont_004D006F006E0074.vhs"});
}

// The loading screen stands while a load runs and while the save screen's opaque backdrop is up.
TEST_F(gmoSaveScreenUiTest, TheLoadingScreenStandsWhileALoadRunsOrTheBackdropIsUp)
{
    EXPECT_FALSE(gmoIsLoadingScreenShown());
    OpenMenu();
    EXPECT_FALSE(gmoIsLoadingScreenShown()) << "the menu lets the city show through";
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    EXPECT_TRUE(gmoIsLoadingScreenShown());
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));
    EXPECT_FALSE(gmoIsLoadingScreenShown());
    gmoInGameScreenModule::Get()->SetLoading(true);
    EXPECT_TRUE(gmoIsLoadingScreenShown());
    gmoInGameScreenModule::Get()->SetLoading(false);
    EXPECT_FALSE(gmoIsLoadingScreenShown());
}

// While the save screen is up the media reports are silenced with the scoring's medal check, and only then.
TEST_F(gmoSaveScreenUiTest, TheSaveScreenSilencesTheMediaReportsWhileItIsUp)
{
    ASSERT_TRUE(simGetMediaReportHooks().m_IsSuppressed);
    EXPECT_FALSE(simGetMediaReportHooks().m_IsSuppressed());
    OpenMenu();
    EXPECT_FALSE(simGetMediaReportHooks().m_IsSuppressed()) << "the menu alone silences nothing";
    for (const char* button : {"MENUINGAME_CHARGER_JEU", "MENUINGAME_SAUVEGARDER"})
    {
        ASSERT_TRUE(m_Ui.Click(button)) << button;
        EXPECT_TRUE(simGetMediaReportHooks().m_IsSuppressed()) << button;
        EXPECT_EQ(simGetMediaReportHooks().m_IsSuppressed(), simGetScoringHooks().m_IsSaveScreenShown()) << button;
        ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));
        EXPECT_FALSE(simGetMediaReportHooks().m_IsSuppressed()) << button;
    }
}

// The loading screen's picture named by the settings is read and handed to the engine's loading frames while a
// load runs, and freed after it; a missing file leaves the screen without picture.
TEST_F(gmoSaveScreenUiTest, TheLoadingPictureIsReadForTheLoadAndFreedAfterIt)
{
    const fs::path picture = m_Folder / "loading.bmp";
    {
        // A 4 x 2 picture, 24 bits, black.
        std::string bytes(54 + 2 * 12, '\0');
        auto put = [&bytes](size_t at, uint32_t value) {
            for (int i = 0; i < 4; ++i)
                bytes[at + size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put(2, uint32_t(bytes.size()));
        put(10, 54);
        put(14, 40);
        put(18, 4);
        put(22, 2);
        bytes[26] = 1;
        bytes[28] = 24;
        std::ofstream(picture, std::ios::binary) << bytes;
    }
    qkINI* kept = fwkGetGlobalSettings();
    qkINI settings;
    settings.Parse(qkString(("[SCREEN]\nPictureCount=1\nPicture0=" + picture.string() + "\n").c_str()), false);
    fwkSetGlobalSettings(&settings);
    SaveFromMenu("Berlin");
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    PressLine(0);
    s_PictureSeen = false;
    wdGetGameModeHooks().m_ShowLoadingProgress = [](float) { s_PictureSeen = gmoLoadingPicture::Get() != nullptr; };
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    EXPECT_EQ(g_GameState, 13);
    EXPECT_TRUE(s_PictureSeen);
    EXPECT_EQ(gmoLoadingPicture::Get(), nullptr) << "freed after the load";

    EXPECT_EQ(std::string(gmoInGameScreenModule::Get()->GetPicture().c_str()), picture.string());
    EXPECT_FALSE(gmoLoadingPicture::Show(qkString((m_Folder / "missing.bmp").string().c_str())));
    EXPECT_EQ(gmoLoadingPicture::Get(), nullptr);
    fwkSetGlobalSettings(kept);
}

// A load leaves the game for the region screen (the sandbox screen in sandbox mode) while it runs, ramps the
// channels back up and stops the game's sounds, and stops the scripts' timed calls before the loading screen.
TEST_F(gmoSaveScreenUiTest, ALoadRunsOutsideTheGameWithTheSoundsAndTimedCallsStopped)
{
    vhKeptHooks kept;
    struct Case
    {
        bool m_Sandbox;
        int32_t m_Outside;
    };
    for (const Case& row : {Case{false, 16}, Case{true, 23}})
    {
        SCOPED_TRACE(row.m_Sandbox ? "sandbox" : "campaign");
        m_Players.m_Sandbox = row.m_Sandbox;
        // Each mode has its own save folder (the sandbox screen makes the profile's).
        fs::create_directories(m_Folder / "root" / "Sandbox" / "Anna");
        SaveFromMenu("Berlin");
        s_Trace.clear();
        wdGetSoundHooks().m_FadeAllSounds = [](int percent, float seconds, bool stop) {
            s_Trace +=
                "fade " + std::to_string(percent) + " " + std::to_string(int(seconds * 1000)) + (stop ? " stop;" : ";");
        };
        wdGetSoundHooks().m_StopAllSounds = [] { s_Trace += "stop sounds;"; };
        gmoSaveScreen::s_StopTimedCalls = [] {
            s_Trace += "timed calls " + std::string(gmoInGameScreenModule::Get()->IsLoading() ? "late;" : "stopped;");
        };
        wdGetGameModeHooks().m_ShowLoadingProgress = [](float) {
            if (s_Trace.find("state") == std::string::npos)
                s_Trace += "state " + std::to_string(g_GameState) + ";";
        };
        OpenMenu();
        ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
        PressLine(0);
        ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
        EXPECT_EQ(s_Trace,
                  "fade 100 1000;stop sounds;timed calls stopped;state " + std::to_string(row.m_Outside) + ";");
        EXPECT_EQ(g_GameState, 13);
        EXPECT_EQ(m_Players.m_Sandbox, row.m_Sandbox) << "the outside state keeps the mode";
    }
    gmoSaveScreen::s_StopTimedCalls = nullptr;
}

// After a load the objectives box shows the campaign mission being played when the scripts set an objective;
// without one it stays empty.
TEST_F(gmoSaveScreenUiTest, TheObjectivesBoxShowsTheCurrentMissionWhenTheScriptsHoldAnObjective)
{
    gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->ReadCampaign(qkString((std::string(VH_DATA_DIR) + "/Levels/campaign.ini").c_str())));
    ASSERT_TRUE(board->ClickArea(1));
    SaveFromMenu("Berlin");
    auto textOf = [this](const char* name) {
        const qoWidget* widget = m_Ui.Find(name);
        return widget != nullptr ? std::string(qkToNarrow(widget->GetText()).c_str()) : std::string("<none>");
    };
    auto loadBack = [this] {
        OpenMenu();
        ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
        PressLine(0);
        ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_VALID"));
    };
    const std::string title = qkToNarrow(m_Ui.GetWidgets()->GetTextTable().GetText("WID_TEM_ROCK_LAKE_TITLE")).c_str();
    const std::string story =
        qkToNarrow(m_Ui.GetWidgets()->GetTextTable().GetText("CAMPAIGN_ROCK_LAKE_HISTORY")).c_str();
    ASSERT_FALSE(title.empty());

    gmoSaveScreen::s_HasObjectiveText = [] { return true; };
    loadBack();
    EXPECT_EQ(textOf("BOX_OBJECTIVES_TEXT_NAME"), title);
    const qoWidgetListBox* list = dynamic_cast<const qoWidgetListBox*>(m_Ui.Find("OBJECTIVES_LISTBOX1"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->GetLine(0), nullptr);
    EXPECT_EQ(std::string(qkToNarrow(list->GetLine(0)->GetCell(0)->GetText()).c_str()), story);
    EXPECT_EQ(list->GetLine(1), nullptr);
    EXPECT_FALSE(m_Ui.IsVisible("WID_LOADING_INPROGRESS_TITLE"));

    gmoSaveScreen::s_HasObjectiveText = [] { return false; };
    loadBack();
    EXPECT_EQ(textOf("BOX_OBJECTIVES_TEXT_NAME"), "");
    EXPECT_EQ(list->GetLine(0), nullptr);
    gmoSaveScreen::s_HasObjectiveText = nullptr;
}

// The frame enters the game once a network game's load is synchronised: the save screen ends the load.
TEST_F(gmoSaveScreenUiTest, ANetworkLoadEndsWhenTheFrameEntersTheGame)
{
    SaveFromMenu("Berlin");
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    PressLine(0);
    ASSERT_FALSE(m_Screen->GetPendingPath().IsEmpty());
    gmoInGameScreenModule::Get()->SetLoading(true);
    m_Ui.GetClock()->SetSpeed(0, true);
    m_Ui.SetGameState(2);
    wdGetGameModeHooks().m_EnterGame();
    EXPECT_EQ(g_GameState, 13);
    EXPECT_EQ(m_Ui.GetClock()->GetSpeedMode(), 1);
    EXPECT_TRUE(m_Screen->GetPendingPath().IsEmpty());
    EXPECT_FALSE(m_Screen->IsOpen());
    EXPECT_FALSE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_BLACK"));
    EXPECT_FALSE(m_Ui.IsVisible("LIST_SAUVEGARDE_SELECTION"));
    EXPECT_FALSE(m_Ui.IsVisible("LOAD_SAVE_PROGRESSBAR"));
    EXPECT_FALSE(m_Ui.IsVisible("EDIT_SAUVEGARDE"));
    EXPECT_FALSE(gmoIsLoadingScreenShown());
    EXPECT_EQ(gmoLoadingPicture::Get(), nullptr);
    EXPECT_TRUE(m_Screen->GetPreview().IsEmpty());
}

// The campaign board's mission picture leaves the texture manager when the save screen lists its saves, closes
// or writes a save.
TEST_F(gmoSaveScreenUiTest, TheBoardsMissionPictureIsReleasedWhenTheScreenListsClosesOrSaves)
{
    gmoStartScenarioScreenModule* board = gmoStartScenarioScreenModule::Get();
    ASSERT_NE(board, nullptr);
    const bool made = qgEngineDx::Get() == nullptr;
    if (made)
        qgEngineDx::Create();
    qgTextureCtrl& textures = qgEngineDx::Get()->GetTextureCtrl();
    auto give = [&](const char* name) {
        const boost::shared_ptr<qgTextureDx> picture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, name);
        textures.SetTexture(qkString(name), picture);
        board->SetPicture(picture);
        ASSERT_TRUE(board->HasPicture());
    };
    auto released = [&](const char* name) { return !board->HasPicture() && textures.Find(qkString(name)) == nullptr; };

    give("mission_list");
    OpenMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CHARGER_JEU"));
    EXPECT_TRUE(released("mission_list")) << "the list was filled";
    give("mission_exit");
    ASSERT_TRUE(m_Ui.Click("SAUVEGARDE_EXIT"));
    EXPECT_TRUE(released("mission_exit"));
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_SAUVEGARDER"));
    give("mission_save");
    m_Screen->SetTypedName(qkUniString());
    TypeName("Berlin");
    m_Ui.Type(13);
    m_Ui.Frames(gmoSaveScreen::SAVE_DELAY_FRAMES);
    ASSERT_EQ(Files(), std::vector<std::string>{s_BerlinFile});
    EXPECT_TRUE(released("mission_save"));
    if (made)
        qgEngineDx::Destroy();
}
