// Tests of the game state: the one screen each state shows, the sandbox flag, the focus and filtering of the
// overlay, a load's just-loaded flag and photo mode, and the controller's table of seventeen modules.
#include "gmoGameState.h"
#include "entBase.h"
#include "genCameraModule.h"
#include "gmoCameraScreen.h"
#include "gmoGameModeController.h"
#include "gmoInGameScreenModule.h"
#include "gmoPannelManager.h"
#include "ovw2ndViewportModule.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetEditText.h"
#include "qoWidgetManager.h"
#include "simPlayerManager.h"
#include "uniSelectionModule.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"
#include "wdWorldInstanceBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shown() walks this list, so its results come back in this order and expected lists must follow
// it. Every name needs a widget in the manager, because Shown() uses FindWidget's result without a
// null check. Widgets outside the list, such as CAMERASCREEN, never count as a shown screen.
const char* const kRoots[] = {"MAINSCREEN",
                              "PANEL_SELECTION_MISSION",
                              "INGAMESCREEN",
                              "VIDEOSCREEN",
                              "OPTIONSSCREEN_DETAIL",
                              "CREDITSSCREEN",
                              "WID_END",
                              "MAPSCREEN_DETAIL",
                              "REGIONSCREEN",
                              "REGIONSCREEN_MOUNTAIN",
                              "REGIONSCREEN_CANYON",
                              "REGIONSCREEN_TEMPERATE",
                              "REGIONSCREEN_MEDITERRANEAN",
                              "REGIONSCREEN_TROPICAL",
                              "TUTORIALSCREEN",
                              "SANDBOXSCREEN"};

// A widget manager with every screen's root shown, the controller over it, and a player manager.
class gmoGameStateTest : public testing::Test
{
protected:
    // The widgets are added before the controller's Ignite, and the roots start visible, so the
    // first test can tell that Ignite hid them. State 4 is only written here; no screen shows
    // until Render or SetGameState acts on it.
    void SetUp() override
    {
        for (const char* name : kRoots)
            Add(name);
        // These two start hidden, so a test that later finds one visible knows that something
        // opened it after the set-up.
        Add("CAMERASCREEN", false);
        Add("MENUINGAME_BLACK", false);
        // These two start visible, so the cut-scene test can see state 10 hide them.
        Add("BUT_NP_TOGGLEMAININTERFACE");
        Add("LOW_INFORMATIONS");
        m_Edit = qkNEW(0, qoWidgetEditText);
        m_Edit->SetName("EDIT_NAME");
        m_Edit->SetVisibleAndEnable(true);
        // The edit field hangs under MAINSCREEN, a screen that the in-game states hide, which
        // makes it a fitting holder of the focus that state 13 must take away.
        m_Widgets.AddWidget(m_Edit, m_Widgets.FindWidget("MAINSCREEN"));
        // The state a program starts in (other tests of this binary leave their own).
        gmoGameModeController::WriteGameState(4);
        ASSERT_TRUE(m_Controller.Ignite(""));
    }
    // The game state and the just-loaded flag are static and outlive the fixture, so both are put
    // back for the next test. Shutdown runs first, while the widget manager and the player manager
    // still exist.
    void TearDown() override
    {
        m_Controller.Shutdown();
        gmoGameModeController::WriteGameState(4);
        wdWorldInstanceBase::SetSituationJustLoaded(false);
    }
    // Passes the new widget to the manager and returns a plain pointer to it; the fixture itself
    // never deletes it.
    qoWidget* Add(const char* name, bool visible = true)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(visible);
        m_Widgets.AddWidget(widget);
        return widget;
    }
    // The screen roots that are visible.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        for (const char* name : kRoots)
            if (m_Widgets.FindWidget(name)->IsVisible())
                shown.push_back(name);
        return shown;
    }
    bool Visible(const char* name) const { return m_Widgets.FindWidget(name)->IsVisible(); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. m_Players takes the address of m_Simulation and so must follow it, and the
    // controller goes away before the widgets and players it works with.
    vhKeptHooks m_KeptHooks;
    qoWidgetManager m_Widgets;
    wdControllerBase m_Simulation;
    simPlayerManager m_Players{&m_Simulation};
    gmoGameModeController m_Controller;
    qoWidgetEditText* m_Edit = nullptr;
};

} // namespace

TEST_F(gmoGameStateTest, TheFirstRenderShowsTheMainScreenAndEachStateItsOneScreen)
{
    EXPECT_TRUE(Shown().empty()) << "a screen's Ignite leaves it hidden";
    EXPECT_EQ(g_GameState, 4);
    // The state is already 4 but nothing is shown yet. Render carries out the waiting change,
    // shows the screen and clears g_GameStateChanged.
    m_Controller.Render();
    EXPECT_EQ(Shown(), std::vector<std::string>{"MAINSCREEN"});
    EXPECT_FALSE(g_GameStateChanged);

    const struct
    {
        // The rows cover states 0 to 24 without a gap. States 10, 11 and 13 share one root, so a
        // root alone does not tell which state is set.
        int32_t m_State;
        const char* m_Root; // null: no screen
    } cases[] = {
        {0, nullptr},
        {1, nullptr},
        // The video and start-scenario screens' Show does nothing.
        {2, nullptr},
        {3, nullptr},
        {4, "MAINSCREEN"},
        {5, nullptr},
        {6, nullptr},
        {7, "WID_END"},
        {8, "CREDITSSCREEN"},
        {9, "OPTIONSSCREEN_DETAIL"},
        {10, "INGAMESCREEN"},
        {11, "INGAMESCREEN"},
        {12, nullptr},
        {13, "INGAMESCREEN"},
        {14, nullptr},
        {15, "MAPSCREEN_DETAIL"},
        {16, "REGIONSCREEN"},
        {17, "REGIONSCREEN_MOUNTAIN"},
        {18, "REGIONSCREEN_CANYON"},
        {19, "REGIONSCREEN_TEMPERATE"},
        {20, "REGIONSCREEN_MEDITERRANEAN"},
        {21, "REGIONSCREEN_TROPICAL"},
        {22, "TUTORIALSCREEN"},
        {23, "SANDBOXSCREEN"},
        {24, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_State);
        // From the main screen each time, so that a state without a screen is seen hiding the one before.
        SetGameState(4);
        // The switch is complete when SetGameState returns, with no Render in between. For state
        // 2, MAINSCREEN shows first and the list must then be empty; the row for state 4 sets the
        // same state twice and must still end with MAINSCREEN shown.
        SetGameState(c.m_State);
        EXPECT_EQ(g_GameState, c.m_State);
        EXPECT_FALSE(g_GameStateChanged);
        const std::vector<std::string> expected =
            c.m_Root != nullptr ? std::vector<std::string>{c.m_Root} : std::vector<std::string>{};
        EXPECT_EQ(Shown(), expected);
    }
}

TEST_F(gmoGameStateTest, RegionAndSandboxSetTheSandboxFlagBeforeTheScreenShows)
{
    // The flag starts true so that state 16 is seen clearing it. State 23 then sets it again,
    // which gives state 4 a true value to leave untouched.
    m_Players.m_Sandbox = true;
    SetGameState(16);
    EXPECT_FALSE(m_Players.m_Sandbox);
    SetGameState(23);
    EXPECT_TRUE(m_Players.m_Sandbox);
    SetGameState(4);
    EXPECT_TRUE(m_Players.m_Sandbox) << "other states leave the flag alone";
}

TEST_F(gmoGameStateTest, InGameTakesTheEditFocusAndTheCutsceneHidesTheToggle)
{
    m_Widgets.SetFocus(m_Edit, true);
    ASSERT_EQ(m_Widgets.GetFocusedWidget(), m_Edit);
    SetGameState(13);
    EXPECT_NE(m_Widgets.GetFocusedWidget(), m_Edit);
    EXPECT_TRUE(Visible("INGAMESCREEN"));

    SetGameState(10);
    EXPECT_TRUE(Visible("INGAMESCREEN"));
    EXPECT_FALSE(Visible("LOW_INFORMATIONS"));
    EXPECT_FALSE(Visible("BUT_NP_TOGGLEMAININTERFACE"));
}

// Entering the game gives the second view the selected object's place before it shows; without a selection it
// keeps the target it had.
TEST_F(gmoGameStateTest, InGameTheSecondViewLooksAtTheSelectedObject)
{
    // Neither module is handed to the controller; it is enough that both are alive when the state
    // changes.
    ovw2ndViewportModule second(nullptr);
    uniSelectionModule selection(nullptr);
    SetGameState(13);
    EXPECT_FLOAT_EQ(second.GetTarget()[0], 76800.0f);
    EXPECT_FLOAT_EQ(second.GetTarget()[2], -79800.0f);
    EXPECT_FALSE(second.IsHidden());

    entBase* building = qkNEW(0, entBase);
    building->SetPosition(1200.0f, 3400.0f, 56.0f);
    selection.Select(building);
    // State 10 comes first with the building already selected: the target stays at 76800 and the
    // view hides. Only the following switch to 13 moves the target to 1200, 3400, 56.
    SetGameState(10);
    EXPECT_TRUE(second.IsHidden());
    EXPECT_FLOAT_EQ(second.GetTarget()[0], 76800.0f) << "a cut-scene gives no target";
    SetGameState(13);
    EXPECT_FLOAT_EQ(second.GetTarget()[0], 1200.0f);
    EXPECT_FLOAT_EQ(second.GetTarget()[1], 3400.0f);
    EXPECT_FLOAT_EQ(second.GetTarget()[2], 56.0f);
    // The selection outlives the building in this scope, so it is emptied before the building is
    // deleted and is not left pointing at freed memory.
    selection.Select(nullptr);
    qkDELETE(building);
}

TEST_F(gmoGameStateTest, RightAfterALoadTheMenuStaysOpenAndPhotoModeIsLeftAlone)
{
    genCameraModule cameras(&m_Simulation);
    // This camera type is one that opens photo mode, so CAMERASCREEN staying hidden after the
    // first switch shows that the load held it back, not the camera.
    cameras.SetCurrentCameraType(GCM_CAMERA_SEVEN_DOLLAR);
    m_Widgets.FindWidget("MENUINGAME_BLACK")->SetVisibleAndEnable(true);
    wdWorldInstanceBase::SetSituationJustLoaded(true);
    // This switch uses up the just-loaded flag, so the exception holds for one switch only and the
    // next identical call behaves normally.
    SetGameState(13);
    EXPECT_FALSE(wdWorldInstanceBase::IsSituationJustLoaded());
    EXPECT_TRUE(Visible("MENUINGAME_BLACK"));
    EXPECT_FALSE(Visible("CAMERASCREEN"));

    // Any later switch to the game closes the menu and lets photo mode follow the camera.
    SetGameState(13);
    EXPECT_FALSE(Visible("MENUINGAME_BLACK"));
    EXPECT_TRUE(Visible("CAMERASCREEN"));
}

TEST_F(gmoGameStateTest, AfterALoadPhotoModeFollowsTheCameraTypeAtTheNextFrame)
{
    genCameraModule cameras(&m_Simulation);
    gmoCameraScreen* photo = gmoCameraScreen::Get();
    ASSERT_NE(photo, nullptr);
    const struct
    {
        E_GCM_CameraParam m_Type;
        bool m_Open;
    } cases[] = {
        {GCM_CAMERA_SEVEN_DOLLAR, true}, {GCM_CAMERA_GAME, false},        {GCM_CAMERA_POSTAL_CARD, true},
        {GCM_CAMERA_STREET, false},      {GCM_CAMERA_THIRD_PERSON, true}, {GCM_CAMERA_FPS, false},
    };
    // The expected values alternate between open and closed, so from the second row on Process
    // must really change the screen. The pending flag is raised again for each row because Process
    // clears it, whether photo mode opens or closes.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.m_Type));
        cameras.SetCurrentCameraType(c.m_Type);
        photo->m_RefreshPending = true;
        m_Controller.Process();
        EXPECT_EQ(photo->IsOpen(), c.m_Open);
        EXPECT_FALSE(photo->m_RefreshPending);
    }
}

TEST_F(gmoGameStateTest, TheTableHoldsTheSeventeenModulesInOrder)
{
    // The position in this list is the module's index in the controller, the same index that
    // GetModuleMaker and SetModuleMaker take; index 9 is gmoChoiceRegionModule. The loop below
    // reads one name per module, so the list must keep pace with MODULE_COUNT.
    const char* const names[] = {"gmoMainScreenModule",
                                 "gmoStartScenarioScreenModule",
                                 "gmoInGameScreenModule",
                                 "gmoVideoScreen",
                                 "gmoOptionsScreen",
                                 "gmoCreditsScreen",
                                 "GAMEKEYSHORTCUT_MODULE",
                                 "gmoVictoryEndModule",
                                 "gmoIntroBriefScreen",
                                 "gmoChoiceRegionModule",
                                 "gmoChoiceMapMontainModule",
                                 "gmoChoiceMapCanyonModule",
                                 "gmoChoiceMapTemperateModule",
                                 "gmoChoiceMapMediterraneanModule",
                                 "gmoChoiceMapTropicalModule",
                                 "gmoTutorial",
                                 "gmoSandboxModule"};
    for (uint32_t i = 0; i < gmoGameModeController::MODULE_COUNT; ++i)
    {
        ASSERT_NE(m_Controller.GetModule(i), nullptr) << i;
        EXPECT_STREQ(m_Controller.GetModule(i)->GetName(), names[i]);
        EXPECT_TRUE(m_Controller.GetModule(i)->IsRegistered());
    }
    EXPECT_EQ(m_Controller.GetModules().size(), gmoGameModeController::MODULE_COUNT);
    EXPECT_NE(gmoPannelManager::Get(), nullptr) << "the in-game screen owns the panel manager";
}

TEST(gmoGameModeControllerCreate, AModuleThatCannotBeMadeFailsIgnite)
{
    vhKeptHooks kept;
    // The makers are static and shared by every controller in this binary. The real one is kept
    // here and put back at the end, otherwise Ignite would go on failing in later tests.
    const gmoGameModeController::ModuleMaker maker = gmoGameModeController::GetModuleMaker(9);
    gmoGameModeController::SetModuleMaker(9, [](wdControllerBase*) -> wdModuleBase* { return nullptr; });
    {
        gmoGameModeController controller;
        EXPECT_FALSE(controller.Ignite(""));
        // Entries below index 9 must be null as well, the in-game screen at index 2 among them: a
        // failed Ignite leaves no half-filled table.
        for (uint32_t i = 0; i < gmoGameModeController::MODULE_COUNT; ++i)
            EXPECT_EQ(controller.GetModule(i), nullptr) << i;
        EXPECT_EQ(gmoInGameScreenModule::Get(), nullptr);
        // Shutdown is called even though Ignite failed, so it has to cope with a table that holds
        // only null entries.
        controller.Shutdown();
    }
    gmoGameModeController::SetModuleMaker(9, maker);
}
