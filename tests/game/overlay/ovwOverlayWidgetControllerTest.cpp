// Tests of the overlay widget controller with the editor frame and real widgets: the modal widgets' click
// decision, the stored mouse position and the cursor object that follows the mouse.
#include "ovwOverlayWidgetController.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "ovwCursor.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Clicks;
int s_GameState = 13;

class ovwOverlayWidgetControllerTest : public vhHooksTest
{
protected:
    ovwOverlayWidgetControllerTest()
    {
        s_Clicks.clear();
        s_GameState = 13;
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Widgets.SetButtonMapping(1, 2);
        m_Widgets.SetButtonMapping(2, 1);
    }
    ~ovwOverlayWidgetControllerTest() override
    {
        m_Controller.reset();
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

    qoWidgetManager m_Widgets;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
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

} // namespace
