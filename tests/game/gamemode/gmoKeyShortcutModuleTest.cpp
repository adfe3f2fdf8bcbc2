// Tests of the key shortcuts over the sample overlay and the game-mode controller: the seven actions declared, the
// speed steps held at their ends, the pause refused under a pausing box, the objectives pressed twice, the
// activity stopped and restarted through the entity's orders; and the credits film starting again from its first
// frame each time the credits screen shows.
#include "gmoKeyShortcutModule.h"
#include "entBase.h"
#include "genModuleEvent.h"
#include "gmoCreditsScreen.h"
#include "gmoGameState.h"
#include "gmoIntroBriefScreen.h"
#include "gmoIsUserMessageBoxVisible.h"
#include "gmoMainPanel.h"
#include "qgEngineDx.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetManager.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhUiDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The shortcuts are called directly as static functions, without simulated keys, while the
// interface runs in state 13, the one in which they act. Results are read from the driver's clock,
// buttons and widgets.
class gmoKeyShortcutModuleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Ui.Start(std::string(VH_DATA_DIR) + "/overlay"));
        m_Ui.SetGameState(13);
        m_Ui.Frames(1);
    }
    int32_t Speed() const { return m_Ui.GetClock()->GetSpeedMode(); }
    // The widget is switched directly, without going through the screen that owns it, so a test
    // can set up a box being open. A failed assertion leaves only this helper, not the calling
    // test.
    void Show(const char* name, bool on)
    {
        qoWidget* widget = m_Ui.Find(name);
        ASSERT_NE(widget, nullptr) << name;
        widget->SetVisibleAndEnable(on);
    }

    // Declared before the driver, so the event module exists when the interface starts and is
    // destroyed after it.
    genModuleEvent m_Events{nullptr};
    vhUiDriver m_Ui;
};

TEST_F(gmoKeyShortcutModuleTest, TheSevenActionsAreDeclared)
{
    for (const char* action : {"TogglePause", "IncreasePlaySpeed", "DecreasePlaySpeed", "ToggleObjectives",
                               "DeleteEntity", "RepairEntity", "StopActivityEntity"})
        EXPECT_GE(m_Events.FindAction(action), 0) << action;
}

TEST_F(gmoKeyShortcutModuleTest, SpeedStepsStopAtTheirEndsAndPressTheButton)
{
    // Indexed by speed mode: 0 is the pause and 1 to 3 are the playing speeds.
    const char* buttons[] = {"BUT_TIME_PAUSE", "BUT_TIME_PLAY", "BUT_TIME_PLAY_2", "BUT_TIME_PLAY_3"};
    struct Case
    {
        int32_t m_From;
        bool m_Up;
        int32_t m_To;
    };
    // The first two cases push against the ends, 3 and 0, and stay there; the others move by one
    // step, including out of the pause from 0 to 1.
    const Case cases[] = {{3, true, 3}, {0, false, 0}, {1, true, 2}, {2, false, 1}, {0, true, 1}};
    for (const Case& c : cases)
    {
        m_Ui.GetClock()->SetSpeed(c.m_From, true);
        // With the buttons released first, a pushed one can only come from the call below. This
        // matters at the ends, where the speed stays at 3 but its button must still be pressed.
        gmoMainPanel::Get()->ReleaseSpeedButtons();
        gmoKeyShortcutModule::ChangePlaySpeed(c.m_Up);
        EXPECT_EQ(Speed(), c.m_To) << c.m_From;
        EXPECT_EQ(m_Ui.ButtonState(buttons[c.m_To]), 2) << c.m_From;
    }
}

TEST_F(gmoKeyShortcutModuleTest, PauseIsRefusedUnderAPausingBoxAndInTheCutScene)
{
    // Speed 2 leaves room both ways: a pause that got through would give 0 and a step up would
    // give 3.
    m_Ui.GetClock()->SetSpeed(2, true);
    Show("BOX_USERMESSAGE_PAUSE_BLACK", true);
    EXPECT_TRUE(gmoIsUserMessageBoxVisible());
    gmoKeyShortcutModule::TogglePause();
    gmoKeyShortcutModule::ChangePlaySpeed(true);
    EXPECT_EQ(Speed(), 2);
    Show("BOX_USERMESSAGE_PAUSE_BLACK", false);
    EXPECT_FALSE(gmoIsUserMessageBoxVisible());
    gmoKeyShortcutModule::TogglePause();
    EXPECT_EQ(Speed(), 0);
    // Leaving the pause gives speed 1, not the 2 that was running before it.
    gmoKeyShortcutModule::TogglePause();
    EXPECT_EQ(Speed(), 1);
    // The clock runs at 1 here, so a toggle that was not refused would show as 0. The state goes
    // back to 13 before the fixture is torn down.
    g_GameState = 10;
    gmoKeyShortcutModule::TogglePause();
    EXPECT_EQ(Speed(), 1);
    g_GameState = 13;
}

TEST_F(gmoKeyShortcutModuleTest, ObjectivesCloseTheBoxToTheMenuThenOpenTheBriefing)
{
    // The starting point is an open objectives box over a hidden menu. The first press only swaps
    // the two and stays in state 13; the second finds the box closed and moves to state 15, with
    // the briefing marked as opened from the game.
    Show("MENUINGAME_BLACK", false);
    Show("BOX_OBJECTIVES_BLACK", true);
    gmoKeyShortcutModule::ToggleObjectives();
    EXPECT_FALSE(m_Ui.IsVisible("BOX_OBJECTIVES_BLACK"));
    EXPECT_TRUE(m_Ui.IsVisible("MENUINGAME_BLACK"));
    EXPECT_EQ(g_GameState, 13);
    gmoKeyShortcutModule::ToggleObjectives();
    EXPECT_EQ(g_GameState, 15);
    ASSERT_NE(gmoIntroBriefScreen::Get(), nullptr);
    EXPECT_TRUE(gmoIntroBriefScreen::Get()->IsFromGame());
    // Outside the game the shortcut does nothing.
    gmoKeyShortcutModule::ToggleObjectives();
    EXPECT_EQ(g_GameState, 15);
}

// A building whose orders are always shown and allowed; an order sent is run at once.
class OrderedBuilding : public entBase
{
public:
    bool IsOrderShown(int32_t) const override { return true; }
    bool IsOrderEnabled(int32_t) const override { return true; }
    bool IssueOrder(int32_t order) override
    {
        // Orders are recorded as they arrive, so the test can check their sequence as well as
        // their effect. Running them at once lets the next OrderEntity call see the changed state.
        m_Orders.push_back(order);
        if (order == entORDER_CLOSE)
            Close();
        else if (order == entORDER_OPEN)
            Open();
        return true;
    }
    std::vector<int32_t> m_Orders;
};

TEST(gmoKeyShortcutOrders, StopActivityStopsThenRestartsAndRepairRepairs)
{
    OrderedBuilding building;
    ASSERT_TRUE(building.IsOpened());
    // The flag chooses repair when true and the activity when false. For the activity the
    // building's state picks the order: an open one gets close, a closed one gets open, so two
    // equal calls bring it back to where it began.
    EXPECT_TRUE(gmoKeyShortcutModule::OrderEntity(&building, false));
    EXPECT_FALSE(building.IsOpened());
    EXPECT_TRUE(gmoKeyShortcutModule::OrderEntity(&building, false));
    EXPECT_TRUE(building.IsOpened());
    EXPECT_TRUE(gmoKeyShortcutModule::OrderEntity(&building, true));
    EXPECT_EQ(building.m_Orders, (std::vector<int32_t>{entORDER_CLOSE, entORDER_OPEN, entORDER_REPAIR}));
    // A building on its way out takes no order; no selection, nothing.
    building.MarkRemoving();
    EXPECT_FALSE(gmoKeyShortcutModule::OrderEntity(&building, true));
    EXPECT_FALSE(gmoKeyShortcutModule::OrderEntity(nullptr, true));
    // The count is still three: the refused repair did not reach IssueOrder.
    EXPECT_EQ(building.m_Orders.size(), 3u);
}

// Time stands still until a test adds to m_Now, so the film advances by known steps and not with
// the speed of the machine.
class StepClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 1000;
};

// The credits screen over widgets of its own, with the bundled credits film where the screen opens it.
class gmoCreditsScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The null renderer and headless window are chosen before the engine is created, so the
        // film can have its texture without a display.
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        ASSERT_TRUE(m_Temp.Make("gmoCreditsScreen"));
        std::filesystem::create_directories(m_Temp.Path() / "Data" / "Video");
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        // The bundled film, where the program's folder layout puts it.
        std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "video" / "credits.bik",
                                   m_Temp.Path() / "Data" / "Video" / "credits.bik");
        // The working folder belongs to the whole process, so the old one is kept for TearDown.
        // Running from bin puts the copied film within reach of a relative path.
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        // The root comes first in the list because the animation looks it up by name to become its
        // child.
        for (const char* name : {"CREDITSSCREEN", "ANIMATION_CREDITS"})
        {
            qoWidget* widget = std::string(name) == "CREDITSSCREEN" ? qkNEW(0, qoWidget) : qkNEW(0, qoWidgetAnimation);
            widget->SetName(name);
            widget->SetSizeAndUpdate(64, 32);
            m_Widgets.AddWidget(widget,
                                std::string(name) == "CREDITSSCREEN" ? nullptr : m_Widgets.FindWidget("CREDITSSCREEN"));
        }
        m_Video.SetClock(&m_Clock);
        ASSERT_TRUE(m_Screen.Ignite(""));
    }
    void TearDown() override
    {
        // Films are closed while the engine still exists, since the video member itself is
        // destroyed only after TearDown.
        m_Video.CloseAll();
        std::filesystem::current_path(m_Previous);
        qgEngineDx::Destroy();
        unsetenv("VH_RENDER");
    }
    qvMovieTexture* Film() { return m_Screen.GetFilmWidget()->GetMovie(); }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    std::filesystem::path m_Previous;
    StepClock m_Clock;
    qvVideoEngine m_Video;
    qoWidgetManager m_Widgets;
    gmoCreditsScreen m_Screen{nullptr};
};

TEST_F(gmoCreditsScreenTest, TheFilmLoopsFromItsFirstFrameEachTimeTheScreenShows)
{
    EXPECT_FALSE(m_Screen.IsVisible());
    EXPECT_EQ(Film(), nullptr);
    // The second pass is the real check: a film that resumed where it had stopped would already be
    // at frame 2 or later and fail the limit of 1 below.
    for (int pass = 0; pass < 2; ++pass)
    {
        m_Screen.Show();
        ASSERT_NE(Film(), nullptr) << pass;
        EXPECT_EQ(Film()->m_Open, 1) << pass;
        EXPECT_EQ(Film()->m_Loop, 1) << pass;
        EXPECT_EQ(Film()->m_Paused, 0) << pass;
        EXPECT_LE(Film()->GetFrame(), 1u) << pass;
        EXPECT_TRUE(m_Screen.GetFilmWidget()->IsVisible());
        for (int frame = 0; frame < 2; ++frame)
        {
            // The clock is not set back between passes: it goes from 1000 to 1080, then on to
            // 1160. The film must therefore count from the moment it is shown, not from the
            // clock's own start.
            m_Clock.m_Now += 40;
            m_Video.UpdateAll();
        }
        EXPECT_GE(Film()->GetFrame(), 2u) << pass;
        // Hiding closes the film instead of pausing it: the widget lets go of it and the video
        // engine holds none, so repeated visits do not pile up open films.
        m_Screen.Hide();
        EXPECT_EQ(Film(), nullptr) << pass;
        EXPECT_EQ(m_Video.GetMovieCount(), 0u) << pass;
        EXPECT_FALSE(m_Screen.GetFilmWidget()->IsVisible());
    }
}

} // namespace
