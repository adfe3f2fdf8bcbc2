// Tests of the overlay widget controller with the editor frame and real widgets: the modal widgets' click
// decision, the stored mouse position and the cursor object that follows the mouse.
#include "ovwOverlayWidgetController.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "ovwCursor.h"
#include "ovwOverlayWidgetManager.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetButton.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "qvMovieBackbuffer.h"
#include "qvVideoEngine.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"

#include "genModuleChrono.h"
#include "qkClock.h"
#include "qkFileZipDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Clicks;
int s_GameState = 13;

// The controller's manager loads an overlay folder of its own: an empty widget file.
std::unique_ptr<ovwOverlayWidgetController> Start(vhTempFolder& folder)
{
    EXPECT_TRUE(folder.Make("ovwController"));
    // The pause box and the black screen, hidden, away from the widgets the tests click.
    std::ofstream(folder.Path() / "overlay.ini")
        << "[BOX_PAUSE]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 900 700 10 10\n"
           "[SAUVEGARDE_ECRAN_BLACK]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 900 720 10 10\n";
    ovwOverlayWidgetController::SetOverlayFolder((folder.Path().string() + "/").c_str());
    auto controller = std::make_unique<ovwOverlayWidgetController>();
    controller->Ignite("");
    return controller;
}

class ovwOverlayWidgetControllerTest : public vhHooksTest
{
protected:
    ovwOverlayWidgetControllerTest() : m_Controller(Start(m_Folder)), m_Widgets(*m_Controller->GetManager())
    {
        s_Clicks.clear();
        s_GameState = 13;
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        m_Widgets.SetButtonMapping(1, 2);
        m_Widgets.SetButtonMapping(2, 1);
    }
    ~ovwOverlayWidgetControllerTest() override
    {
        if (m_Controller != nullptr)
            m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
    }

    // A shown widget that writes down the presses and releases that reach it.
    qoWidget* Add(const char* name, float x, float y)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(50, 50);
        m_Widgets.AddWidget(widget);
        qoWidgetCallbacks* table = widget->CreateCallbackTable();
        table->m_OnButtonDown = [](qoWidget* w, int32_t button, const qoMouseState*) {
            s_Clicks.push_back(std::string(w->GetName().c_str()) + " down " + std::to_string(button));
            return true;
        };
        table->m_OnButtonUp = [](qoWidget* w, int32_t button, const qoMouseState*) {
            s_Clicks.push_back(std::string(w->GetName().c_str()) + " up " + std::to_string(button));
            return true;
        };
        return widget;
    }
    void Click(int x, int y)
    {
        // The frame's Process of the widgets finds the widget under the cursor before the click.
        m_Frame.OnMouseMove(x, y);
        m_Widgets.Process();
        m_Frame.OnMouseButton(0, true);
        m_Frame.OnMouseButton(0, false);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Clicks);
        return taken;
    }

    vhTempFolder m_Folder;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    qoWidgetManager& m_Widgets;
    fvEditorFrameWnd m_Frame;
};

using Lines = std::vector<std::string>;

TEST_F(ovwOverlayWidgetControllerTest, AClickOutsideTheModalWidgetsIsRefusedInGame)
{
    qoWidget* box = Add("BOX", 0, 0);
    Add("BEHIND", 100, 100);
    EXPECT_EQ(ovwOverlayWidgetController::Get(), m_Controller.get());

    // Without modal widgets every click goes through.
    Click(110, 110);
    EXPECT_EQ(Take(), (Lines{"BEHIND down 0", "BEHIND up 0"}));
    EXPECT_EQ(m_Controller->GetMouseX(), 110);
    EXPECT_EQ(m_Controller->GetMouseY(), 110);

    m_Controller->GetModalWidgets().push_back(box);
    Click(110, 110);
    m_Frame.OnDoubleClick(0);
    EXPECT_TRUE(Take().empty());
    qoWidget* picked = box;
    EXPECT_FALSE(m_Controller->PickModalWidget(picked));
    EXPECT_EQ(picked, nullptr);

    Click(10, 10);
    EXPECT_EQ(Take(), (Lines{"BOX down 0", "BOX up 0"}));
    ASSERT_TRUE(m_Controller->PickModalWidget(picked));
    EXPECT_EQ(picked, box);
    // A hidden modal widget takes no click either.
    box->SetVisibleAndEnable(false);
    Click(10, 10);
    EXPECT_TRUE(Take().empty());
    box->SetVisibleAndEnable(true);

    // Outside the game, or over the in-game screen, the modal widgets hold nothing back.
    s_GameState = 4;
    Click(110, 110);
    EXPECT_EQ(Take(), (Lines{"BEHIND down 0", "BEHIND up 0"}));
    s_GameState = 13;
    m_Widgets.FindWidget("BEHIND")->SetName("ingameScreen");
    Click(110, 110);
    EXPECT_EQ(Take(), (Lines{"ingameScreen down 0", "ingameScreen up 0"}));
}

TEST_F(ovwOverlayWidgetControllerTest, TheInGameMainWindowTakesItsClicksOverTheModalWidgets)
{
    qoWidget* box = Add("BOX", 0, 0);
    qoWidget* window = Add("WID_NAVIGATION", 100, 100);
    m_Controller->GetModalWidgets().push_back(box);
    static qoWidget* s_Window = nullptr;
    s_Window = window;
    wdGetGameModeHooks().m_GetInGameMainWindow = [] { return s_Window; };

    // Over the main window the click goes through and names it; beside it the modal list decides.
    qoWidget* picked = nullptr;
    Click(110, 110);
    EXPECT_EQ(Take(), (Lines{"WID_NAVIGATION down 0", "WID_NAVIGATION up 0"}));
    ASSERT_TRUE(m_Controller->PickModalWidget(picked));
    EXPECT_EQ(picked, window);
    Click(160, 160);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(m_Controller->PickModalWidget(picked));
    EXPECT_EQ(picked, nullptr);
    Click(10, 10);
    EXPECT_EQ(Take(), (Lines{"BOX down 0", "BOX up 0"}));

    // A hidden main window passes nothing; nor does a missing one.
    window->SetVisibleAndEnable(false);
    Click(110, 110);
    EXPECT_TRUE(Take().empty());
    window->SetVisibleAndEnable(true);
    s_Window = nullptr;
    Click(110, 110);
    EXPECT_TRUE(Take().empty());
}

TEST_F(ovwOverlayWidgetControllerTest, APressThatWentThroughIsAlwaysReleased)
{
    qoWidget* box = Add("BOX", 0, 0);
    m_Controller->GetModalWidgets().push_back(box);
    m_Frame.OnMouseMove(10, 10);
    m_Widgets.Process();
    m_Frame.OnMouseButton(2, true);
    // The box moves away under the held button; the release still ends the click it took.
    box->SetPositionAndUpdate(300, 300);
    m_Frame.OnMouseButton(2, false);
    EXPECT_EQ(Take(), (Lines{"BOX down 1", "BOX up 1"}));
    EXPECT_FALSE(m_Widgets.GetMouseState().IsAnyButtonDown());
    // A refused press gives no release either, and the box takes the next click again.
    m_Frame.OnMouseButton(2, true);
    m_Frame.OnMouseButton(2, false);
    EXPECT_TRUE(Take().empty());
    box->SetPositionAndUpdate(0, 0);
    m_Frame.OnMouseButton(2, true);
    m_Frame.OnMouseButton(2, false);
    EXPECT_EQ(Take(), (Lines{"BOX down 1", "BOX up 1"}));
}

TEST_F(ovwOverlayWidgetControllerTest, TheCursorFollowsTheMouseEachFrame)
{
    ovwCursor cursor;
    m_Controller->SetCursor(&cursor);
    EXPECT_FALSE(cursor.OnSetCursor());
    m_Frame.Create(0);
    fvWorldInstance::SetWorldNotReady(false);
    m_Frame.OnMouseMove(33, 44);
    // The cursor moves with the frame, not with each mouse message.
    EXPECT_FLOAT_EQ(cursor.GetX(), 0.0f);
    m_Frame.Update();
    EXPECT_FLOAT_EQ(cursor.GetX(), 33.0f);
    EXPECT_FLOAT_EQ(cursor.GetY(), 44.0f);
    m_Frame.OnMouseMove(-3, 700);
    m_Frame.Update();
    EXPECT_FLOAT_EQ(cursor.GetX(), -3.0f);
    EXPECT_FLOAT_EQ(cursor.GetY(), 700.0f);
    m_Frame.Shutdown();

    // A controller gone takes its calls out of the frame's hook table.
    m_Controller.reset();
    EXPECT_FALSE(wdGetOverlayHooks().m_SetCursorPosition);
    EXPECT_FALSE(wdGetOverlayHooks().m_HideCursor);
    EXPECT_FALSE(wdGetOverlayHooks().m_HasModalWidgets);
}

// A cursor that counts how often it was hidden.
class ovwCountingCursor : public ovwCursor
{
public:
    void Hide() override { ++m_Hidden; }
    int m_Hidden = 0;
};

TEST_F(ovwOverlayWidgetControllerTest, TheControllersProcessRunsTheWidgetFrame)
{
    qoWidget* box = Add("BOX", 0, 0);
    m_Widgets.OnMouseMove(10, 10);
    m_Controller->Process();
    EXPECT_EQ(m_Widgets.GetHoveredWidget(), box);
    m_Widgets.DeleteWidget(box);
    m_Controller->Process();
    EXPECT_EQ(m_Widgets.FindWidget("BOX"), nullptr);
}

// The films of the video engine advance with the controller's frame, on the engine's clock.
TEST_F(ovwOverlayWidgetControllerTest, TheControllersProcessAdvancesTheOpenFilms)
{
    class StepClock : public qkClock
    {
    public:
        uint64_t GetTime() override { return m_Now; }
        uint64_t m_Now = 1000;
    } clock;
    qvVideoEngine video;
    video.Init(false, nullptr);
    video.SetClock(&clock);
    qvMovieBackbuffer* film = video.OpenMovie(qkString((std::string(VH_DATA_DIR) + "/video/menu.bik").c_str()));
    ASSERT_NE(film, nullptr);
    film->m_Paused = 0;
    m_Controller->Process();
    const uint32_t first = film->GetFrame();
    for (int frame = 0; frame < 10; ++frame)
    {
        clock.m_Now += 40;
        m_Controller->Process();
    }
    EXPECT_GE(film->GetFrame(), first + 9);
    video.CloseAll();
}

TEST_F(ovwOverlayWidgetControllerTest, TheControllerAnswersFromItsIgniteToItsShutdown)
{
    EXPECT_TRUE(wdGetOverlayHooks().m_HasModalWidgets);
    m_Controller->Shutdown();
    EXPECT_FALSE(wdGetOverlayHooks().m_HasModalWidgets);
    EXPECT_FALSE(wdGetOverlayHooks().m_StoreMousePosition);
    EXPECT_FALSE(wdGetOverlayHooks().m_CursorOnSetCursor);
    m_Controller->Ignite("");
    EXPECT_TRUE(wdGetOverlayHooks().m_HideCursor);

    // The program's maker is the controller's own: the world creates the real overlay controller.
    wdGetProgramHooks().m_CreateController[wdCTRL_OVERLAY_WIDGET] = nullptr;
    ovwOverlayWidgetController::Register();
    EXPECT_EQ(wdGetProgramHooks().m_CreateController[wdCTRL_OVERLAY_WIDGET].Get(), &ovwOverlayWidgetController::Create);
}

TEST_F(ovwOverlayWidgetControllerTest, TheLoadingScreenHidesTheCursorObject)
{
    ASSERT_TRUE(wdGetOverlayHooks().m_HideCursor);
    // Without a cursor object there is nothing to hide.
    wdGetOverlayHooks().m_HideCursor();
    ovwCountingCursor cursor;
    m_Controller->SetCursor(&cursor);
    wdGetOverlayHooks().m_HideCursor();
    EXPECT_EQ(cursor.m_Hidden, 1);
    m_Controller->SetCursor(nullptr);
}

TEST_F(ovwOverlayWidgetControllerTest, ClickListenersOfOneNameAreKeptApartAndMarkedTogether)
{
    qoWidget* ok = Add("Ok", 200, 200);
    m_Controller->AddClickListener("OK");
    m_Controller->AddClickListener("ok");
    m_Controller->AddClickListener("");
    EXPECT_EQ(m_Controller->GetClickListenerCount(), 3u);
    EXPECT_FALSE(m_Controller->WasClicked("OK"));
    // A release of the widget marks every listener of its name, whatever the letter case.
    EXPECT_FALSE(ovwOverlayWidgetController::OnStaticButtonUp(ok, 0, nullptr));
    EXPECT_TRUE(m_Controller->WasClicked("Ok"));
    EXPECT_FALSE(m_Controller->WasClicked(""));
    m_Controller->RemoveClickListener("OK");
    EXPECT_EQ(m_Controller->GetClickListenerCount(), 2u);
    // The second entry of the name was marked too.
    EXPECT_TRUE(m_Controller->WasClicked("OK"));
    m_Controller->RemoveClickListener("OK");
    EXPECT_FALSE(m_Controller->WasClicked("OK"));
    m_Controller->RemoveClickListener("absent");
    EXPECT_EQ(m_Controller->GetClickListenerCount(), 1u);
    // An empty name is only the empty name's.
    qoWidget* unnamed = Add("", 300, 300);
    ovwOverlayWidgetController::OnStaticButtonUp(unnamed, 0, nullptr);
    EXPECT_TRUE(m_Controller->WasClicked(""));

    // Every press and release also runs the script bound to the widget's name, through the static record.
    static std::vector<std::string> checked;
    checked.clear();
    wdGetOverlayHooks().m_CheckWidgetScript = [](const char* name) { checked.push_back(name); };
    EXPECT_EQ(qoWidgetCallbacks::GetStatic().m_OnButtonDown, &ovwOverlayWidgetController::OnStaticButtonDown);
    EXPECT_EQ(qoWidgetCallbacks::GetStatic().m_OnButtonUp, &ovwOverlayWidgetController::OnStaticButtonUp);
    EXPECT_FALSE(ovwOverlayWidgetController::OnStaticButtonDown(ok, 0, nullptr));
    ovwOverlayWidgetController::OnStaticButtonUp(ok, 0, nullptr);
    EXPECT_EQ(checked, (std::vector<std::string>{"Ok", "Ok"}));
    m_Controller->Shutdown();
    EXPECT_EQ(qoWidgetCallbacks::GetStatic().m_OnButtonUp, nullptr);
}

TEST_F(ovwOverlayWidgetControllerTest, ThePauseBoxShowsWhilePausedWithoutAMessage)
{
    genModuleChrono clock(nullptr);
    static int64_t stamp = -1;
    stamp = -1;
    wdGetGameModeHooks().m_GetUserMessageStamp = [] { return stamp; };
    qoWidget* box = ovwOverlayWidgetController::GetPauseBox();
    qoWidget* black = ovwOverlayWidgetController::GetBlackScreen();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(black, nullptr);
    ASSERT_EQ(clock.GetSpeedMode(), 0);
    const struct
    {
        const char* m_Trace;
        int32_t m_Speed;
        bool m_Black;
        int64_t m_Stamp;
        bool m_Shown;
    } steps[] = {
        {"paused, no message pending: shown", 0, false, -1, true},
        {"a message stamped: hidden", 0, false, 5, false},
        {"stamp 0 keeps it as it is", 0, false, 0, false},
        {"no message again: shown", 0, false, -1, true},
        {"the game runs: hidden", 1, false, -1, false},
        {"paused again: shown", 0, false, -1, true},
        {"under the black screen: hidden", 0, true, -1, false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Trace);
        clock.SetSpeed(step.m_Speed, true);
        black->SetVisibleAndEnable(step.m_Black);
        stamp = step.m_Stamp;
        m_Controller->Process();
        EXPECT_EQ(box->IsVisible(), step.m_Shown);
    }
}

TEST_F(ovwOverlayWidgetControllerTest, TheListsDropDestroyedWidgetsAndALoadHidesTheScriptWidgets)
{
    qoWidget* first = Add("FIRST", 0, 0);
    qoWidget* second = Add("SECOND", 100, 0);
    m_Controller->GetModalWidgets().push_back(first);
    m_Controller->GetModalWidgets().push_back(second);
    m_Controller->AddHideOnLoadWidget(first);
    m_Controller->AddHideOnLoadWidget(second);
    m_Widgets.DeleteWidget(first);
    m_Widgets.ProcessDeletions();
    EXPECT_EQ(m_Controller->GetModalWidgets().size(), 1u);
    EXPECT_EQ(m_Controller->GetModalWidgets()[0], second);
    ASSERT_EQ(m_Controller->GetHideOnLoadWidgets().size(), 1u);

    // A situation's load empties the modal list and hides the widgets the scripts showed.
    qkFileZipDir archive;
    EXPECT_TRUE(m_Controller->m_bLoadSituation(archive));
    EXPECT_TRUE(m_Controller->GetModalWidgets().empty());
    EXPECT_TRUE(m_Controller->GetHideOnLoadWidgets().empty());
    EXPECT_FALSE(second->IsVisible());
}

TEST_F(ovwOverlayWidgetControllerTest, TheWorldsStepsBuildThePagesAndGiveTheButtonsTheirPresses)
{
    qoWidget* button = qkNEW(0, qoWidgetButton);
    m_Widgets.AddWidget(button);
    ASSERT_EQ(button->GetType(), qoWidget::Type_Button);
    button->CreateCallbackTable()->m_OnButtonUp = [](qoWidget*, int32_t, const qoMouseState*) { return true; };
    ASSERT_TRUE(wdGetOverlayHooks().m_GiveWidgetsDefaultHandlers);
    wdGetOverlayHooks().m_GiveWidgetsDefaultHandlers();
    ASSERT_NE(button->GetCallbackTable()->m_OnButtonDown, nullptr);
    EXPECT_TRUE(button->GetCallbackTable()->m_OnButtonDown(button, 0, nullptr));

    // The page step writes its definition file beside the overlay's widget files.
    ASSERT_TRUE(wdGetOverlayHooks().m_SetUpTexturePages);
    wdGetOverlayHooks().m_SetUpTexturePages("../Data/Overlay/OverlayTexturePage.dat", 1024, 512, 40000);
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "OverlayTexturePage.dat"));
}

} // namespace
