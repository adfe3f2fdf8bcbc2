// Tests of the in-game screen over the sample overlay, driven by widget names: the menu and the boxes that block
// it, the speed it pauses and gives back, photo mode, the quit, the loading screen, the start-game box and the
// main panel's speed and rotation buttons.
#include "appGameCommandsManager.h"
#include "entBase.h"
#include "gmoCameraScreen.h"
#include "gmoConstructionPanel.h"
#include "gmoInGameScreenModule.h"
#include "gmoMainPanel.h"
#include "gmoPannelManager.h"
#include "gmoSaveScreen.h"
#include "gmoStartGameBox.h"
#include "netNetworkModule.h"
#include "ovw2ndViewportModule.h"
#include "ovwOverlayWidgetController.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simCityVar.h"
#include "simMapManagerModule.h"
#include "simMediaReport.h"
#include "simMediaReportManager.h"
#include "simPlayerManager.h"
#include "simSimulationController.h"
#include "uniSelectionModule.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"
#include "wdSoundHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class gmoInGameMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
        m_Screen = gmoInGameScreenModule::Get();
        ASSERT_NE(m_Screen, nullptr);
        ASSERT_NE(m_Screen->GetMainPanel(), nullptr);
    }
    void TearDown() override { gmoMainPanel::SetCameraAction(m_CameraAction); }
    int32_t Speed() const { return m_Ui.GetClock()->GetSpeedMode(); }
    // Escape, as the input binding "MenuToExit" runs it.
    void Escape()
    {
        m_Screen->ToggleMenu();
        m_Ui.Frames(1, 0);
    }

    vhUiDriver m_Ui;
    gmoInGameScreenModule* m_Screen = nullptr;
    gmoMainPanel::CameraAction m_CameraAction = gmoMainPanel::GetCameraAction();
};

} // namespace

TEST_F(gmoInGameMenuTest, TheMenuPausesTheGameAndGivesItsSpeedBack)
{
    m_Ui.GetClock()->SetSpeed(2, true);
    // The screen's back button opens it; the open menu lies over it, and Escape closes it.
    ASSERT_TRUE(m_Ui.Press("IGS_BACK_MS"));
    m_Ui.GetWidgets()->OnButtonUp(0);
    m_Ui.Frames(1, 0);
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_TRUE(m_Ui.GetClock()->IsPaused());
    EXPECT_EQ(Speed(), 0);
    EXPECT_FALSE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    EXPECT_EQ(m_Ui.ButtonState("BUT_NP_TOGGLEMAININTERFACE"), 2);
    Escape();
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_EQ(Speed(), 2);
    EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    // Continue closes it as well.
    Escape();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_CONTINUER"));
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_EQ(Speed(), 2);
}

TEST_F(gmoInGameMenuTest, EscapeIsRefusedUnderEveryBlockingBoxAndInTheCutScene)
{
    for (const char* box :
         {"OPTION_ECRAN_BLACK", "SAUVEGARDE_ECRAN_BLACK", "BOX_OBJECTIVES_BLACK", "MS_BOXYESNO_BACK",
          "BOX_USERMESSAGE_VICTORY_BLACK", "BOX_USERMESSAGE_DEFEAT_BLACK", "BOX_USERMESSAGE_PAUSE_BLACK"})
    {
        SCOPED_TRACE(box);
        m_Ui.Find(box)->SetVisibleAndEnable(true);
        m_Screen->ToggleMenu();
        EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
        EXPECT_EQ(Speed(), 1);
        m_Ui.Find(box)->SetVisibleAndEnable(false);
    }
    m_Ui.SetGameState(10);
    m_Screen->ToggleMenu();
    EXPECT_FALSE(m_Ui.Find("MENUINGAME_BLACK")->IsVisible());
    // The modal screens are what the camera commands ask about.
    EXPECT_TRUE(IsNoModalScreenVisible());
    m_Ui.Find("OPTION_ECRAN_BLACK")->SetVisibleAndEnable(true);
    EXPECT_FALSE(IsNoModalScreenVisible());
}

TEST_F(gmoInGameMenuTest, ANetworkGameIsNotPausedByTheMenu)
{
    appGameCommandsManager commands;
    static uint32_t s_Sent = 0;
    s_Sent = 0;
    commands.SetSendCallback([](qkStreamBin&) { ++s_Sent; });
    commands.SetRecording(true);
    Escape();
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_EQ(Speed(), 1);
    EXPECT_EQ(s_Sent, 0u);
    // Closing sends the speed once, as a game command: the main interface applies it again.
    Escape();
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_EQ(s_Sent, 1u);
    // The speed buttons send their mode as a command; the mode already current sends nothing.
    m_Screen->GetMainPanel()->PressSpeed(1);
    EXPECT_EQ(s_Sent, 1u);
    m_Screen->GetMainPanel()->PressSpeed(2);
    EXPECT_EQ(s_Sent, 2u);
    // Outside the game proper (a cut-scene's state 11 form) the menu's close sends no pause.
    m_Ui.SetGameState(11);
    const uint32_t sent = s_Sent;
    m_Screen->ToggleMenu();
    ASSERT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    m_Screen->ToggleMenu();
    EXPECT_EQ(s_Sent, sent);
    commands.SetRecording(false);
}

TEST_F(gmoInGameMenuTest, OverPhotoModeTheMenuOnlyHidesAndBringsItBack)
{
    gmoCameraScreen* photo = m_Screen->GetCameraScreen();
    ASSERT_NE(photo, nullptr);
    photo->Open();
    ASSERT_TRUE(photo->IsOpen());
    ASSERT_FALSE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
    m_Screen->ToggleMenu();
    EXPECT_FALSE(photo->IsOpen());
    EXPECT_TRUE(photo->IsHiddenByMenu());
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    // Photo mode is only hidden: the main interface's toggle does not come back under the menu.
    EXPECT_FALSE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
    m_Screen->ToggleMenu();
    EXPECT_TRUE(photo->IsOpen());
    EXPECT_FALSE(photo->IsHiddenByMenu());
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_FALSE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
}

TEST_F(gmoInGameMenuTest, BeforeTheStartSavingIsLockedAndTheStartGameBoxComesBack)
{
    gmoStartGameBox* box = m_Screen->GetMainPanel()->GetStartGameBox();
    ASSERT_NE(box, nullptr);
    box->Open();
    EXPECT_TRUE(m_Screen->IsSaveLocked());
    m_Screen->ToggleMenu();
    const qoWidget* save = m_Ui.Find("MENUINGAME_SAUVEGARDER");
    EXPECT_FALSE(save->IsEnabled());
    EXPECT_EQ(qkToNarrow(save->GetHint()), qkString("The game cannot be saved before it has started"));
    m_Screen->ToggleMenu();
    EXPECT_TRUE(m_Ui.IsVisible("BOX_START_GAME"));
    box->Start();
    m_Screen->ToggleMenu();
    EXPECT_TRUE(save->IsEnabled());
    m_Screen->ToggleMenu();
    EXPECT_FALSE(m_Ui.IsVisible("BOX_START_GAME"));
}

TEST_F(gmoInGameMenuTest, QuitLeavesForTheSandboxOrTheRegionScreen)
{
    wdControllerBase owner;
    simPlayerManager players(&owner);
    for (const bool sandbox : {true, false})
    {
        SCOPED_TRACE(sandbox);
        m_Ui.SetGameState(13);
        players.m_Sandbox = sandbox;
        m_Screen->ToggleMenu();
        ASSERT_TRUE(m_Ui.Click("MENUINGAME_ABANDONNER"));
        EXPECT_TRUE(m_Ui.IsVisible("MS_BOXYESNO_BACK"));
        EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
        ASSERT_TRUE(m_Ui.Click("MS_BOXYESNO_BUTTON_YES"));
        EXPECT_EQ(g_GameState, sandbox ? 23 : 16);
        EXPECT_FALSE(m_Ui.IsVisible("MS_BOXYESNO_BACK"));
    }
    // A tutorial step's locked interface and the widgets scripts showed do not outlive the game.
    ovwOverlayWidgetController overlay;
    qoWidget* shown = m_Ui.Find("BUT_NP_TOGGLEMAININTERFACE");
    ASSERT_NE(shown, nullptr);
    m_Ui.SetGameState(13);
    shown->SetVisibleAndEnable(true);
    overlay.AddHideOnLoadWidget(shown);
    overlay.GetModalWidgets().push_back(shown);
    m_Screen->ToggleMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_ABANDONNER"));
    ASSERT_TRUE(m_Ui.Click("MS_BOXYESNO_BUTTON_YES"));
    EXPECT_TRUE(overlay.GetModalWidgets().empty());
    EXPECT_TRUE(overlay.GetHideOnLoadWidgets().empty());
    EXPECT_FALSE(shown->IsVisible());
    // No gives the menu back.
    m_Ui.SetGameState(13);
    m_Screen->ToggleMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_ABANDONNER"));
    ASSERT_TRUE(m_Ui.Click("MS_BOXYESNO_BUTTON_NO"));
    EXPECT_EQ(g_GameState, 13);
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
}

TEST_F(gmoInGameMenuTest, TheLoadingScreenCentresItsWidgetsAndHoldsTheBarTo100)
{
    struct Case
    {
        float m_Width, m_Height;
        float m_Dx, m_Dy;
    } cases[] = {{1024, 768, 0, 0}, {1280, 1024, 128, 128}, {800, 600, -112, -84}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Width << " x " << c.m_Height);
        m_Ui.GetWidgets()->SetScreenSize(c.m_Width, c.m_Height, true);
        m_Screen->ShowLoadingScreen();
        const char* names[] = {"LOAD_SAVE_PROGRESSBAR", "WID_LOADING_INPROGRESS_TITLE", "WID_LOADING_3POINTS_ANIM",
                               "ANI_LOADING_3POINTS"};
        for (int32_t i = 0; i < gmoInGameScreenModule::LOADING_WIDGETS; ++i)
        {
            float x = 0.0f, y = 0.0f;
            m_Screen->GetDesignPosition(i, x, y);
            EXPECT_FLOAT_EQ(m_Ui.Find(names[i])->GetX(), x + c.m_Dx) << names[i];
            EXPECT_FLOAT_EQ(m_Ui.Find(names[i])->GetY(), y + c.m_Dy) << names[i];
        }
    }
    EXPECT_TRUE(m_Ui.IsVisible("SAUVEGARDE_ECRAN_LOADING"));
    const struct
    {
        float m_Value, m_Shown;
    } values[] = {{0.0f, 0.0f}, {42.5f, 42.5f}, {100.0f, 100.0f}, {150.0f, 100.0f}};
    for (const auto& v : values)
    {
        m_Screen->SetLoadProgress(v.m_Value);
        EXPECT_FLOAT_EQ(m_Screen->GetLoadProgress(), v.m_Shown) << v.m_Value;
    }
}

// The menu puts the second view away with the main interface; closing it brings the view back looking at the
// object selected meanwhile.
TEST_F(gmoInGameMenuTest, TheMenuSuspendsTheSecondViewAndItComesBackOnTheSelection)
{
    ovw2ndViewportModule view(nullptr);
    ovw2ndViewportModule* second = &view;
    std::unique_ptr<uniSelectionModule> made;
    if (uniSelectionModule::Get() == nullptr)
        made = std::make_unique<uniSelectionModule>(nullptr);
    uniSelectionModule* selection = uniSelectionModule::Get();
    ASSERT_NE(selection, nullptr);
    m_Screen->ShowMainInterface();
    EXPECT_FALSE(second->IsHidden()) << "the game shows it";
    Escape();
    ASSERT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_TRUE(second->IsHidden());
    entBase* building = qkNEW(0, entBase);
    building->SetPosition(1200.0f, 3400.0f, 56.0f);
    selection->Select(building);
    Escape();
    EXPECT_FALSE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_FALSE(second->IsHidden());
    EXPECT_FLOAT_EQ(second->GetTarget()[0], 1200.0f);
    EXPECT_FLOAT_EQ(second->GetTarget()[1], 3400.0f);
    EXPECT_FLOAT_EQ(second->GetTarget()[2], 56.0f);
    selection->Select(nullptr);
    qkDELETE(building);
}

// The media report in progress ends when the player hides its window and when the lower interface goes.
TEST_F(gmoInGameMenuTest, HidingTheMediaWindowOrTheLowerInterfaceEndsTheReportInProgress)
{
    simMediaReportManager reports(nullptr);
    qkINI kinds;
    kinds.Parse("[FIVE]\nPriority=5\n", true);
    ASSERT_TRUE(reports.LoadKinds(kinds));
    const auto show = [&reports] {
        simMediaReport report;
        report.m_Kind = reports.FindKind("FIVE");
        reports.AddRequest(report);
        reports.Process();
    };
    show();
    ASSERT_NE(reports.GetCurrent(), nullptr);
    ASSERT_TRUE(m_Ui.IsVisible("BUT_CACHE_MEDIA"));
    // The sample lower interface stacks its small buttons in a corner: this one is clicked where it lies alone.
    m_Ui.Find("BUT_CACHE_MEDIA")->SetPositionAndUpdate(1000.0f, 700.0f);
    ASSERT_TRUE(m_Ui.Click("BUT_CACHE_MEDIA"));
    EXPECT_FALSE(m_Ui.IsVisible("MEDIAREPORT_BACK"));
    EXPECT_EQ(reports.GetCurrent(), nullptr) << "the window hidden";
    ASSERT_TRUE(m_Ui.Click("BUT_CACHE_MEDIA"));
    EXPECT_TRUE(m_Ui.IsVisible("MEDIAREPORT_BACK"));
    show();
    ASSERT_NE(reports.GetCurrent(), nullptr);
    m_Screen->GetPannelManager()->HideLowInterface();
    EXPECT_EQ(reports.GetCurrent(), nullptr) << "the lower interface hidden";
}

// The network players' names on the loading screen: the first four players in their colours, the other name
// widgets hidden; outside a network game and once the load ends, none.
TEST_F(gmoInGameMenuTest, TheLoadingScreenShowsTheFirstFourNetworkPlayersInTheirColours)
{
    const auto names = [this] {
        std::vector<std::string> shown;
        for (int32_t i = 1; i <= gmoInGameScreenModule::NETWORK_NAMES; ++i)
        {
            const std::string name = "LOADING_NAME" + std::to_string(i);
            if (m_Ui.IsVisible(name.c_str()))
                shown.push_back(qkToNarrow(m_Ui.Find(name.c_str())->GetText()).c_str());
        }
        return shown;
    };
    m_Screen->ShowLoadingScreen();
    EXPECT_TRUE(names().empty()) << "no network game";
    const uint32_t ready = netNetworkModule::READY_COLOUR, waiting = netNetworkModule::NOT_READY_COLOUR;
    const struct
    {
        std::vector<netNetworkModule::PlayerLine> m_Players;
        std::vector<std::string> m_Shown;
    } cases[] = {
        {{}, {}},
        {{{"Ada", ready}, {"Bo", waiting}}, {"Ada", "Bo"}},
        {{{"A", ready}, {"B", ready}, {"C", waiting}, {"D", ready}, {"E", ready}, {"F", waiting}},
         {"A", "B", "C", "D"}},
    };
    for (const auto& c : cases)
    {
        m_Screen->ShowNetworkNames(c.m_Players);
        EXPECT_EQ(names(), c.m_Shown);
        for (size_t i = 0; i < c.m_Shown.size(); ++i)
        {
            const std::string name = "LOADING_NAME" + std::to_string(i + 1);
            EXPECT_EQ(m_Ui.Find(name.c_str())->GetTextureState(0)->GetTextColor(), c.m_Players[i].m_Colour) << name;
        }
    }
    m_Screen->RefreshNetworkNames();
    EXPECT_TRUE(names().empty()) << "the refresh outside a network game hides them";
    m_Screen->ShowNetworkNames(cases[1].m_Players);
    m_Screen->SetLoading(false);
    EXPECT_TRUE(names().empty()) << "the load ended";
}

TEST_F(gmoInGameMenuTest, TheStartGameBoxHidesTheControlsAndStartsTheGameOnce)
{
    qscRuntime& runtime = qscInit();
    const char* script = "s32 g_Starts;\nf32 StartGame()\n{\n    g_Starts = g_Starts + 1;\n    return 0.0;\n}\n";
    ASSERT_TRUE(runtime.m_Compiler.CompileText("c:\\scripts\\start.scp", script, uint32_t(std::strlen(script))));
    gmoStartGameBox* box = m_Screen->GetMainPanel()->GetStartGameBox();
    box->Open();
    EXPECT_EQ(Speed(), 0);
    for (const char* name :
         {"LOW_INFORMATIONS", "IGS_BACK_MS", "BUT_NP_TOGGLEMAININTERFACE", "GRO_TIME_FREQUENCE", "BUT_TIME_PAUSE",
          "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3", "LOW_LIST_ADVISERS"})
        EXPECT_FALSE(m_Ui.IsVisible(name)) << name;
    // The territory comes first; the map buttons are exclusive.
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_TERRITORY"), 2);
    ASSERT_TRUE(m_Ui.Click("BOX_START_GAME_MAP_WATER"));
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_WATER"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_TERRITORY"), 1);
    ASSERT_TRUE(m_Ui.Click("BOX_START_GAME_MAP_FAITH"));
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_FAITH"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_WATER"), 1);
    ASSERT_TRUE(m_Ui.Click("BOX_START_GAME_MAP_FAITH"));
    EXPECT_EQ(m_Ui.ButtonState("BOX_START_GAME_MAP_FAITH"), 1);

    m_Ui.GetClock()->SetGameTime(5000);
    ASSERT_TRUE(m_Ui.Click("BOX_START_GAME_START_BUTTON"));
    EXPECT_EQ(Speed(), 1);
    EXPECT_FALSE(m_Ui.IsVisible("BOX_START_GAME"));
    EXPECT_TRUE(m_Ui.IsVisible("BUT_TIME_PLAY"));
    EXPECT_FALSE(m_Screen->IsSaveLocked());
    EXPECT_EQ(m_Ui.GetClock()->GetStartTime(), 5000);
    const int32_t global = runtime.m_Globals.FindGlobal("g_Starts");
    ASSERT_GE(global, 0);
    EXPECT_EQ(*static_cast<int32_t*>(runtime.m_Globals.GetStorage(global)), 1);
    if (const simCityVar* variation = simCity::Get()->GetCityVar())
    {
        EXPECT_EQ(variation->m_GraceEnd, 5000 + simCityVar::GRACE_PERIOD);
    }
    qscShutdown();
}

// Releasing the territory's button hides the map of identifier 1 only, the food's the map display 4 only (a shown
// simulation map is display 0); the other buttons hide any map shown.
TEST_F(gmoInGameMenuTest, TheStartGameBoxsTerritoryAndFoodButtonsHideOnlyTheirOwnMap)
{
    simMapManagerModule maps(nullptr);
    qkINI ini;
    ini.Parse(qkString("[MAP_DEFAULT]\n[TERRITORY]\nID=1\n[POLLUTION]\nID=3\n"), true);
    maps.LoadMaps(ini, "RUDSimMap.ini");
    gmoStartGameBox* box = m_Screen->GetMainPanel()->GetStartGameBox();
    const struct
    {
        const char* m_Button;
        int32_t m_Shown;
        bool m_Hidden;
    } cases[] = {
        {"BOX_START_GAME_MAP_TERRITORY", 1, true}, {"BOX_START_GAME_MAP_TERRITORY", 3, false},
        {"BOX_START_GAME_MAP_FOOD", 3, false},     {"BOX_START_GAME_MAP_FOOD", 1, false},
        {"BOX_START_GAME_MAP_WATER", 3, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Button) + " " + std::to_string(c.m_Shown));
        box->Open();
        // Pushed first (its own map, or none), then the map is shown and the button released.
        if (m_Ui.ButtonState(c.m_Button) != 2)
        {
            ASSERT_TRUE(m_Ui.Click(c.m_Button));
        }
        ASSERT_EQ(m_Ui.ButtonState(c.m_Button), 2);
        maps.HideMap();
        maps.ShowMapById(c.m_Shown);
        ASSERT_TRUE(maps.IsDisplayOn());
        ASSERT_TRUE(m_Ui.Click(c.m_Button));
        EXPECT_EQ(m_Ui.ButtonState(c.m_Button), 1);
        EXPECT_EQ(maps.IsDisplayOn(), !c.m_Hidden);
    }
    maps.HideMap();
}

TEST_F(gmoInGameMenuTest, TheSpeedButtonsFollowTheClockAndALinkShowsTheRestoredSpeed)
{
    gmoMainPanel* panel = m_Screen->GetMainPanel();
    const char* buttons[] = {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"};
    for (int32_t mode = 0; mode < gmoMainPanel::SPEED_COUNT; ++mode)
    {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(m_Ui.Click(buttons[mode]));
        EXPECT_EQ(Speed(), mode);
        for (int32_t other = 0; other < gmoMainPanel::SPEED_COUNT; ++other)
            EXPECT_EQ(m_Ui.ButtonState(buttons[other]), other == mode ? 2 : 1) << buttons[other];
    }
    // A situation saved at speed 3 comes back with its button pushed once linked.
    m_Ui.GetClock()->SetSpeed(3, true);
    panel->ReleaseSpeedButtons();
    EXPECT_TRUE(m_Screen->m_bLinkSituation());
    EXPECT_EQ(m_Ui.ButtonState("BUT_TIME_PLAY_3"), 2);
    EXPECT_EQ(m_Ui.ButtonState("BUT_TIME_PLAY"), 1);
}

TEST_F(gmoInGameMenuTest, AHeldRotationButtonTurnsTheCameraEachFrame)
{
    static uint32_t s_Left = 0, s_Right = 0, s_ZoomIn = 0;
    s_Left = s_Right = s_ZoomIn = 0;
    gmoMainPanel::SetCameraAction([](const char* name) {
        const std::string action(name);
        s_Left += action == "CameraRotateLeft" ? 1 : 0;
        s_Right += action == "CameraRotateRight" ? 1 : 0;
        s_ZoomIn += action == "CameraZoomIn" ? 1 : 0;
        return 1;
    });
    ASSERT_TRUE(m_Ui.Hold("BUT_NP_CAMERALEFT"));
    const uint32_t afterPress = s_Left;
    m_Ui.Frames(5);
    EXPECT_EQ(s_Left - afterPress, 5u);
    m_Ui.Release();
    const uint32_t released = s_Left;
    m_Ui.Frames(5);
    EXPECT_EQ(s_Left, released);
    EXPECT_EQ(s_Right, 0u);
    ASSERT_TRUE(m_Ui.Click("BUT_NP_ZOOMIN"));
    EXPECT_EQ(s_ZoomIn, 1u);
}

// A pausing message shown when the player quits or restarts: the question hides it and brings it back as it closes.
// Yes to quitting puts it away for good (hidden, the clock's pausing count back to 0) and stops what leaving the
// game stops; no, or yes to a restart without a situation to load again, leaves it shown and pausing, once.
TEST_F(gmoInGameMenuTest, QuittingPutsAwayThePausingMessageAndItsPause)
{
    wdControllerBase owner;
    simPlayerManager players(&owner);
    static int32_t s_Left = 0;
    s_Left = 0;
    void (*const previous)() = gmoInGameScreenModule::s_GameLeft;
    gmoInGameScreenModule::s_GameLeft = [] { ++s_Left; };
    struct Case
    {
        const char* m_Name;
        bool m_Restart;
        const char* m_Answer;
        bool m_PutAway;
    };
    const Case cases[] = {
        {"quit, yes", false, "MS_BOXYESNO_BUTTON_YES", true},
        {"quit, no", false, "MS_BOXYESNO_BUTTON_NO", false},
        {"restart without a situation, yes", true, "MS_BOXYESNO_BUTTON_YES", false},
        {"restart, no", true, "MS_BOXYESNO_BUTTON_NO", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Ui.SetGameState(13);
        m_Ui.GetClock()->SetSpeed(2, true);
        m_Ui.GetClock()->OpenPausingBox();
        m_Ui.Find("BOX_USERMESSAGE_PAUSE_BLACK")->SetVisibleAndEnable(true);
        m_Ui.Frames(1, 0);
        const int32_t left = s_Left;
        if (c.m_Restart)
            m_Screen->RestartMission();
        else
            m_Screen->Quit();
        EXPECT_FALSE(m_Ui.IsVisible("BOX_USERMESSAGE_PAUSE_BLACK"));
        ASSERT_TRUE(m_Ui.Click(c.m_Answer));
        m_Ui.Frames(1, 0);
        EXPECT_EQ(m_Ui.IsVisible("BOX_USERMESSAGE_PAUSE_BLACK"), !c.m_PutAway);
        EXPECT_EQ(m_Ui.GetClock()->GetPausingBoxCount(), c.m_PutAway ? 0 : 1);
        EXPECT_EQ(Speed(), c.m_PutAway ? 2 : 0);
        EXPECT_EQ(s_Left - left, c.m_PutAway ? 1 : 0);
        while (m_Ui.GetClock()->GetPausingBoxCount() > 0)
            m_Ui.GetClock()->ClosePausingBox();
        m_Ui.Find("BOX_USERMESSAGE_PAUSE_BLACK")->SetVisibleAndEnable(false);
        m_Ui.Find("MENUINGAME_BLACK")->SetVisibleAndEnable(false);
    }
    gmoInGameScreenModule::s_GameLeft = previous;
}

// The construction toggle closes the panel's open categories when pushed and shows the panel again when released; a
// pushed toggle keeps them closed when the lower interface comes back. A cut-scene takes the panel and the lower
// interface away, and the game gives them back with "LOW_INFORMATIONS".
TEST_F(gmoInGameMenuTest, TheConstructionToggleAndTheCutSceneHideAndShowTheConstructionPanel)
{
    gmoConstructionPanel* construction = gmoConstructionPanel::Get();
    ASSERT_NE(construction, nullptr);
    // The driver's world has no file table: the sample tree is read here, as the panel's load reads it.
    qkINI tree;
    ASSERT_TRUE(tree.Load(qkString((std::string(VH_DATA_DIR) + "/interface/tree_root.ini").c_str()), true, true));
    construction->LoadTree(tree, nullptr);
    construction->Show();
    const qoWidget* column = construction->GetColumn();
    ASSERT_NE(column, nullptr);
    const auto columnShown = [column] { return column->IsVisibleInTree(); };
    EXPECT_TRUE(columnShown()) << "the game shows the panel";
    // The sample lower interface stacks its small buttons in a corner: this one is clicked where it lies alone.
    m_Ui.Find("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR")->SetPositionAndUpdate(1000.0f, 700.0f);
    ASSERT_TRUE(m_Ui.Click("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"));
    ASSERT_EQ(m_Ui.ButtonState("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"), 2);
    EXPECT_FALSE(columnShown()) << "pushed";
    ASSERT_TRUE(m_Ui.Click("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"));
    ASSERT_EQ(m_Ui.ButtonState("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"), 1);
    EXPECT_TRUE(columnShown()) << "released";

    ASSERT_TRUE(m_Ui.Click("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"));
    m_Screen->GetPannelManager()->HideLowInterface();
    construction->Show();
    m_Screen->GetPannelManager()->ShowLowInterface();
    EXPECT_FALSE(columnShown()) << "the lower interface back with the toggle pushed";
    ASSERT_TRUE(m_Ui.Click("BUT_NAVIGATION_AFFICHER_CACHER_CONSTR"));
    EXPECT_TRUE(columnShown());

    m_Ui.SetGameState(10);
    m_Ui.Frames(1);
    EXPECT_FALSE(columnShown()) << "cut-scene";
    for (const char* name : {"WID_NAVIGATION", "LOW_INFORMATIONS", "BUT_NP_TOGGLEMAININTERFACE", "BUT_CACHE_MEDIA"})
        EXPECT_FALSE(m_Ui.IsVisible(name)) << "cut-scene: " << name;
    EXPECT_TRUE(m_Ui.IsVisible("INGAMESCREEN"));
    m_Ui.SetGameState(13);
    m_Ui.Frames(1);
    EXPECT_TRUE(columnShown()) << "back in game";
    for (const char* name : {"WID_NAVIGATION", "LOW_INFORMATIONS", "BUT_NP_TOGGLEMAININTERFACE", "BUT_CACHE_MEDIA"})
        EXPECT_TRUE(m_Ui.IsVisible(name)) << "back in game: " << name;
    EXPECT_EQ(m_Ui.ButtonState("BUT_NP_TOGGLEMAININTERFACE"), 1);
}

// A snapshot of the view hides the game's interface and shows it again with the speed it had; the interface
// shown again by the game mode itself clears the interface-hidden flag too.
TEST_F(gmoInGameMenuTest, TheSnapshotsHideAndShowTheGameInterfaceAndTheFlagFollows)
{
    m_Ui.GetClock()->SetSpeed(2, true);
    ASSERT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    simSimulationController::HideGameInterface();
    EXPECT_TRUE(simSimulationController::IsGameInterfaceHidden());
    EXPECT_FALSE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    EXPECT_TRUE(m_Screen->GetMainPanel()->IsLowerInterfaceHidden());
    simSimulationController::ShowGameInterface();
    EXPECT_FALSE(simSimulationController::IsGameInterfaceHidden());
    EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    EXPECT_FALSE(m_Screen->GetMainPanel()->IsLowerInterfaceHidden());
    EXPECT_EQ(Speed(), 2);
    simSimulationController::HideGameInterface();
    m_Screen->ShowMainInterface();
    EXPECT_FALSE(simSimulationController::IsGameInterfaceHidden());
    EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
}

// The interface's toggle button leaves the snapshot with the rest of the interface and comes back after it.
TEST_F(gmoInGameMenuTest, TheSnapshotsTakeTheInterfaceToggleAwayAndGiveItBack)
{
    for (int32_t round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        ASSERT_TRUE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
        simSimulationController::HideGameInterface();
        EXPECT_FALSE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
        EXPECT_FALSE(m_Ui.IsVisible("LOW_INFORMATIONS"));
        simSimulationController::ShowGameInterface();
        EXPECT_TRUE(m_Ui.IsVisible("BUT_NP_TOGGLEMAININTERFACE"));
        EXPECT_TRUE(m_Ui.IsVisible("LOW_INFORMATIONS"));
    }
}

// Leaving the game stops its timed script calls and its sounds, starts the menu's music at full volume, stops the
// game's sounds again and frees its 3-D sources, clears to black and empties the render engine's banks.
TEST_F(gmoInGameMenuTest, QuitStopsTheGamesSoundsAndTimedCallsAndStartsTheMenuMusic)
{
    vhKeptHooks kept;
    std::vector<std::string> calls;
    static std::vector<std::string>* s_Calls = nullptr;
    s_Calls = &calls;
    wdSoundHooks& sound = wdGetSoundHooks();
    sound.m_StopAllSounds = [] { s_Calls->push_back("stop"); };
    sound.m_Release3DSounds = [] { s_Calls->push_back("release 3-D"); };
    sound.m_SelectSoundTrack = [](int track) { s_Calls->push_back("track " + std::to_string(track)); };
    sound.m_FadeAllSounds = [](int percent, float seconds, bool stop) {
        s_Calls->push_back("fade " + std::to_string(percent) + " " + std::to_string(int(seconds * 1000.0f)) +
                           (stop ? " stop" : ""));
    };
    void (*const stopTimed)() = gmoSaveScreen::s_StopTimedCalls;
    gmoSaveScreen::s_StopTimedCalls = [] { s_Calls->push_back("timed calls"); };
    const bool made = qgEngineDx::Get() == nullptr;
    qgEngineDx* engine = made ? qgEngineDx::Create() : qgEngineDx::Get();
    ASSERT_NE(engine, nullptr);
    engine->SetBackgroundColor(0xFF336699u);
    const uint32_t flushes = engine->GetBankFlushCount();
    m_Screen->ToggleMenu();
    ASSERT_TRUE(m_Ui.Click("MENUINGAME_ABANDONNER"));
    ASSERT_TRUE(m_Ui.Click("MS_BOXYESNO_BUTTON_YES"));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"timed calls", "stop", "track 1001", "fade 100 1000", "stop", "release 3-D"}));
    EXPECT_EQ(engine->GetBackgroundColor(), 0xFF000000u);
    EXPECT_EQ(engine->GetBankFlushCount(), flushes + 1);
    gmoSaveScreen::s_StopTimedCalls = stopTimed;
    s_Calls = nullptr;
    if (made)
        qgEngineDx::Destroy();
}
