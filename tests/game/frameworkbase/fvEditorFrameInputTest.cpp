// Tests of the editor frame's input: over real widgets through the widget manager (the modal list, the
// button map, the focus), the 3-D views' callbacks into the input-event module, the cursor's hand-over, the
// shutdown of the delayed script calls and the debug menu's part of the commands.
#include "coDebugMenu.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "fwkTestSupport.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qoDelayedScriptCalls.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "vhKeptHooks.h"
#include "wdEnvironmentHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Input;
bool s_Modal = false;
const qoWidget* s_ModalWidget = nullptr;

void Note(const std::string& text)
{
    s_Input.push_back(text);
}

std::string Down(bool down)
{
    return down ? " down" : " up";
}

std::string Name(const qoWidget* widget)
{
    return widget->GetName().c_str();
}

// A widget whose callbacks write down what reaches it, in the widgets' own numbering.
void Record(qoWidget* widget)
{
    qoWidgetCallbacks* table = widget->CreateCallbackTable();
    table->m_OnMouseMove = [](qoWidget* w, const qoMouseState* state) {
        Note(Name(w) + " move " + std::to_string(state->m_X) + "," + std::to_string(state->m_Y) +
             (state->m_Wheel != 0 ? " wheel " + std::to_string(state->m_Wheel) : ""));
    };
    table->m_OnButtonDown = [](qoWidget* w, int32_t button, const qoMouseState* state) {
        const bool twice = state->m_DoubleClick[0] || state->m_DoubleClick[1] || state->m_DoubleClick[2];
        Note(Name(w) + " button " + std::to_string(button) + (twice ? " double" : " down"));
        return true;
    };
    table->m_OnButtonUp = [](qoWidget* w, int32_t button, const qoMouseState*) {
        Note(Name(w) + " button " + std::to_string(button) + " up");
        return true;
    };
    table->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t) {
        char code[16];
        std::snprintf(code, sizeof code, "%08x", unsigned(value));
        Note(Name(w) + " state " + std::to_string(kind) + " " + code);
    };
}

class fvEditorFrameInputTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        s_Input.clear();
        s_Modal = false;
        s_ModalWidget = nullptr;
        // The overlay controller's modal list: one widget that lets only clicks over itself through.
        wdGetOverlayHooks().m_HasModalWidgets = [] { return s_Modal; };
        wdGetOverlayHooks().m_ModalClickGoesThrough = [](const void*& under) {
            const qoWidget* hovered = qoWidgetManager::Get()->GetHoveredWidget();
            under = hovered;
            return hovered == s_ModalWidget;
        };
        wdGetOverlayHooks().m_StoreMousePosition = [](int x, int y) {
            Note("stored " + std::to_string(x) + "," + std::to_string(y));
        };
        wdGetGeneralHooks().m_ShowSystemCursor = [](bool show) { Note(show ? "cursor shown" : "cursor hidden"); };
        wdGetGeneralHooks().m_EventButton = [](int button, bool down) {
            Note("event button " + std::to_string(button) + Down(down));
        };
        wdGetGeneralHooks().m_EventDoubleClick = [](int button) { Note("event double " + std::to_string(button)); };
        wdGetGeneralHooks().m_EventKey = [](uint16_t code, bool down) {
            Note("event key " + std::to_string(code) + Down(down));
        };
        wdGetGeneralHooks().m_EventKeyUp = [](int code) { Note("event key-up " + std::to_string(code)); };
        wdGetGeneralHooks().m_EventMousePosition = [](int x, int y) {
            Note("event position " + std::to_string(x) + "," + std::to_string(y));
        };
        wdGetGeneralHooks().m_EventWheel = [](int delta) { Note("event wheel " + std::to_string(delta)); };
        wdGetGeneralHooks().m_EventCursorUpdate = [] { Note("event cursor"); };
        wdGetGeneralHooks().m_EventFocus = [](bool focus) { Note(focus ? "event focus" : "event focus lost"); };
    }
    void TearDown() override
    {
        qoDelayedScriptCalls::Destroy();
        qgEngineDx::Destroy();
        fwkFolderTest::TearDown();
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Input);
        return taken;
    }

    qoWidget* Add(const char* name, float x, float y, float width, float height)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(width, height);
        m_Widgets.AddWidget(widget);
        return widget;
    }
    // A mouse move, then the frame's Process of the widgets, which finds the widget under the cursor and moves
    // the chains of highlighted and focused widgets to it.
    void MoveAndProcess(int x, int y)
    {
        m_Frame.OnMouseMove(x, y);
        m_Widgets.Process();
    }
    // The button map that the frame's Create gives the manager.
    void MapButtons()
    {
        m_Widgets.SetButtonMapping(0, 0);
        m_Widgets.SetButtonMapping(1, 2);
        m_Widgets.SetButtonMapping(2, 1);
    }

    vhKeptHooks m_KeptHooks;
    qoWidgetManager m_Widgets;
    fvEditorFrameWnd m_Frame;
};

using Lines = std::vector<std::string>;

TEST_F(fvEditorFrameInputTest, WindowInputReachesTheWidgetUnderTheMouse)
{
    MapButtons();
    Record(Add("PANEL", 0, 0, 100, 100));
    MoveAndProcess(10, 20);
    m_Frame.OnMouseButton(2, true);
    m_Frame.OnMouseButton(2, false);
    m_Frame.OnMouseButton(1, true);
    m_Frame.OnMouseButton(1, false);
    m_Frame.OnDoubleClick(0);
    m_Frame.OnMouseButton(0, false);
    m_Frame.OnWheel(-120);
    // A move reaches the chain that the frame before found under the cursor: none on the first move.
    EXPECT_EQ(Take(), (Lines{"stored 10,20", "PANEL button 1 down", "PANEL button 1 up", "PANEL button 2 down",
                             "PANEL button 2 up", "PANEL button 0 double", "PANEL button 0 up",
                             "PANEL move 10,20 wheel -120"}));
    // The panel has the focus now (it follows the mouse), so the keys and characters reach it.
    m_Frame.OnKey(65, true);
    m_Frame.OnChar(97);
    m_Frame.OnKey(65, false);
    EXPECT_EQ(Take(), (Lines{"PANEL state 10 ffff0041", "PANEL state 10 00000061", "PANEL state 11 ffff0041",
                             "event key-up 65"}));
    // Outside every widget nothing is reached, and the panel has lost the focus with the mouse.
    MoveAndProcess(300, 300);
    m_Frame.OnMouseButton(0, true);
    m_Frame.OnChar(97);
    EXPECT_EQ(Take(), (Lines{"PANEL move 300,300", "stored 300,300"}));
}

TEST_F(fvEditorFrameInputTest, ACharacterKeepsTheSameKeyFromTheInputEventModule)
{
    m_Frame.OnChar(65);
    EXPECT_TRUE(m_Frame.IsCharPending());
    fvEditorFrameWnd::ViewportKey(nullptr, 10, 65, 0, 0, 0);
    EXPECT_TRUE(Take().empty());

    m_Frame.OnKey(65, false);
    EXPECT_FALSE(m_Frame.IsCharPending());
    EXPECT_EQ(Take(), (Lines{"event key-up 65"}));
    m_Frame.OnKey(17, true);
    fvEditorFrameWnd::ViewportKey(nullptr, 10, 17, 0, 0, 0);
    fvEditorFrameWnd::ViewportKey(nullptr, 11, 17, 0, 0, 0);
    fvEditorFrameWnd::ViewportKey(nullptr, 12, 17, 0, 0, 0);
    EXPECT_EQ(Take(), (Lines{"event key 17 down", "event key 17 up"}));
}

TEST_F(fvEditorFrameInputTest, AClickOutsideTheModalListIsRefused)
{
    MapButtons();
    qoWidget* box = Add("BOX", 0, 0, 50, 50);
    qoWidget* other = Add("OTHER", 100, 100, 50, 50);
    qoWidget* third = Add("THIRD", 200, 200, 50, 50);
    Record(box);
    Record(other);
    Record(third);
    s_Modal = true;
    s_ModalWidget = box;

    MoveAndProcess(10, 10);
    m_Frame.OnMouseButton(0, true);
    m_Frame.OnMouseButton(0, false);
    MoveAndProcess(120, 120);
    m_Frame.OnMouseButton(0, true);
    MoveAndProcess(220, 220);
    m_Frame.OnMouseButton(0, false);
    m_Frame.OnDoubleClick(0);
    EXPECT_EQ(Take(), (Lines{"stored 10,10", "BOX button 0 down", "BOX button 0 up", "BOX move 120,120",
                             "stored 120,120", "OTHER move 220,220", "stored 220,220"}));

    // A press taken over the box is always released, even when the release comes over another widget.
    MoveAndProcess(10, 10);
    m_Frame.OnMouseButton(2, true);
    s_ModalWidget = nullptr;
    m_Frame.OnMouseButton(2, false);
    EXPECT_EQ(Take(), (Lines{"THIRD move 10,10", "stored 10,10", "BOX button 1 down", "BOX button 1 up"}));

    s_Modal = false;
    MoveAndProcess(120, 120);
    m_Frame.OnMouseButton(0, true);
    m_Frame.OnDoubleClick(0);
    EXPECT_EQ(Take(), (Lines{"BOX move 120,120", "stored 120,120", "OTHER button 0 down", "OTHER button 0 double"}));
}

TEST_F(fvEditorFrameInputTest, TheViewSwapsMiddleAndRightForTheInputEventModule)
{
    struct Case
    {
        int m_Widget;
        const char* m_Down;
        const char* m_Up;
    };
    const Case cases[] = {{0, "event button 0 down", "event button 0 up"},
                          {1, "event button 2 down", "event button 2 up"},
                          {2, "event button 1 down", "event button 1 up"}};
    for (const Case& c : cases)
    {
        EXPECT_FALSE(fvEditorFrameWnd::ViewportButtonDown(nullptr, c.m_Widget, nullptr));
        EXPECT_FALSE(fvEditorFrameWnd::ViewportButtonUp(nullptr, c.m_Widget, nullptr));
        EXPECT_EQ(Take(), (Lines{c.m_Down, c.m_Up})) << c.m_Widget;
    }
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 3, nullptr);
    fvEditorFrameWnd::ViewportButtonUp(nullptr, -1, nullptr);
    EXPECT_TRUE(Take().empty());

    qoMouseState state;
    state.m_DoubleClick[0] = 1;
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 0, &state);
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 1, &state);
    EXPECT_EQ(Take(), (Lines{"event double 0", "event button 2 down"}));
}

TEST_F(fvEditorFrameInputTest, TheViewPassesPositionWheelAndFocus)
{
    qoMouseState state;
    state.m_X = 300;
    state.m_Y = 200;
    fvEditorFrameWnd::ViewportMouseMove(nullptr, &state);
    state.m_Wheel = 240;
    fvEditorFrameWnd::ViewportMouseMove(nullptr, &state);
    fvEditorFrameWnd::ViewportFocus(nullptr, true);
    fvEditorFrameWnd::ViewportFocus(nullptr, false);
    EXPECT_EQ(Take(), (Lines{"event position 300,200", "event position 300,200", "event wheel 240", "event focus",
                             "event focus lost"}));
}

TEST_F(fvEditorFrameInputTest, TheSystemCursorHidesInsideOnlyInFullScreen)
{
    qgEngineDx* engine = qgEngineDx::Create();
    m_Frame.OnMouseEnter();
    m_Frame.OnMouseLeave();
    EXPECT_EQ(Take(), (Lines{"event cursor", "event cursor"}));
    engine->SetWindowed(false);
    m_Frame.OnMouseEnter();
    m_Frame.OnMouseLeave();
    EXPECT_EQ(Take(), (Lines{"cursor hidden", "event cursor", "cursor shown", "event cursor"}));
}

TEST_F(fvEditorFrameInputTest, CreateBindsTheViewsAndHandsTheScreenAndButtonsToTheManager)
{
    qoWidget* viewport = Add("VIEWPORT", 0, 0, 640, 480);
    qoWidget* camera = Add("CAMERASCREEN", 700, 0, 100, 100);
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    wdGetGameModeHooks().m_StartGameModeInterface = [] { Note("game mode start"); };
    wdGetEnvironmentHooks().m_PrepareSky = [] { Note("sky"); };
    m_Frame.Create(0);
    fvWorldInstance::SetWorldNotReady(false);
    const std::vector<std::string> created = Take();
    EXPECT_EQ(std::count(created.begin(), created.end(), "game mode start"), 1);

    EXPECT_FLOAT_EQ(m_Widgets.GetScreenWidth(), float(fwkFrameWnd::GetScreenWidth()));
    EXPECT_FLOAT_EQ(m_Widgets.GetScreenHeight(), float(fwkFrameWnd::GetScreenHeight()));
    EXPECT_GT(m_Widgets.GetScreenWidth(), 0.0f);
    EXPECT_FLOAT_EQ(viewport->GetWidth(), float(fwkFrameWnd::GetScreenWidth()));
    EXPECT_FLOAT_EQ(viewport->GetHeight(), float(fwkFrameWnd::GetScreenHeight()));
    EXPECT_EQ(m_Widgets.GetButtonMapping(0), 0);
    EXPECT_EQ(m_Widgets.GetButtonMapping(1), 2);
    EXPECT_EQ(m_Widgets.GetButtonMapping(2), 1);

    // Both views carry the input callbacks; only VIEWPORT draws, and its drawing renders the world's scene.
    ASSERT_NE(viewport->GetCallbackTable(), nullptr);
    ASSERT_NE(camera->GetCallbackTable(), nullptr);
    EXPECT_EQ(viewport->GetCallbackTable()->m_OnDraw, &fvEditorFrameWnd::RenderViewport);
    EXPECT_EQ(camera->GetCallbackTable()->m_OnDraw, nullptr);
    EXPECT_EQ(camera->GetCallbackTable()->m_OnButtonDown, &fvEditorFrameWnd::ViewportButtonDown);
    // The view draws the world only while the program shows it.
    viewport->RunDrawCallbacks();
    EXPECT_TRUE(Take().empty());
    fvEditorFrameWnd::SetDrawsViewItself(true);
    viewport->RunDrawCallbacks();
    camera->RunDrawCallbacks();
    EXPECT_EQ(Take(), (Lines{"sky"}));
    // Then the frame leaves the drawing to the view: its Update draws no second view of its own.
    fvEditorFrameWnd::SetDrawsViewItself(false);

    // The frame's input, through the manager, reaches the input-event module by the view's callbacks: the
    // view takes the focus as the mouse comes over it, a move over the focused view says again that it is the
    // active one, and the right button stays the module's right button.
    MoveAndProcess(30, 40);
    m_Frame.OnMouseButton(2, true);
    m_Frame.OnMouseButton(2, false);
    m_Frame.OnKey(17, true);
    m_Frame.OnChar(17);
    m_Frame.OnKey(17, false);
    m_Frame.OnDoubleClick(0);
    m_Frame.OnMouseButton(0, false);
    MoveAndProcess(750, 50);
    EXPECT_EQ(Take(),
              (Lines{"stored 30,40", "event focus", "event button 2 down", "event button 2 up", "event key 17 down",
                     "event key 17 up", "event key-up 17", "event double 0", "event button 0 up", "event focus",
                     "event position 750,50", "stored 750,50", "event focus lost", "event focus"}));
    m_Frame.Shutdown();
    fwkFrameWnd::SetCurrentMode(640, 480, 32, false);
}

TEST_F(fvEditorFrameInputTest, TheOverlayCursorFollowsTheMouseOnceAFrame)
{
    wdGetOverlayHooks().m_SetCursorPosition = [](float x, float y) {
        Note("cursor " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    };
    m_Frame.Create(0);
    fvWorldInstance::SetWorldNotReady(false);
    Take();
    MoveAndProcess(33, 44);
    m_Frame.Update();
    m_Frame.OnMouseMove(-5, 600);
    EXPECT_EQ(Take(), (Lines{"stored 33,44", "cursor 33,44", "stored -5,600"}));
    m_Frame.Update();
    EXPECT_EQ(Take(), (Lines{"cursor -5,600"}));
    m_Frame.Shutdown();
}

TEST_F(fvEditorFrameInputTest, TheShutdownDestroysTheDelayedScriptCalls)
{
    qoDelayedScriptCalls::Create()->Add("later", 2.0f);
    m_Frame.Create(0);
    ASSERT_NE(qoDelayedScriptCalls::Get(), nullptr);
    m_Frame.Shutdown();
    EXPECT_EQ(qoDelayedScriptCalls::Get(), nullptr);
    EXPECT_EQ(fvEditorFrameWnd::GetWorld(), nullptr);
}

TEST_F(fvEditorFrameInputTest, TheViewsDrawCallbackRendersTheWorldsScene)
{
    wdGetEnvironmentHooks().m_PrepareSky = [] { Note("sky"); };
    fvEditorFrameWnd::RenderViewport(nullptr);
    EXPECT_TRUE(Take().empty()); // no world yet
    m_Frame.Create(0);
    fvWorldInstance::SetWorldNotReady(false);
    Take();
    fvEditorFrameWnd::RenderViewport(nullptr);
    EXPECT_EQ(Take(), (Lines{"sky"}));
    m_Frame.Shutdown();
}

bool s_Toggle = false;
int s_Commands = 0;

TEST_F(fvEditorFrameInputTest, TheFrameOwnsTheDebugMenuAndHandsItTheOtherCommands)
{
    coDebugMenu* menu = m_Frame.GetDebugMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(coDebugMenu::Get(), menu);
    s_Toggle = false;
    s_Commands = 0;
    menu->AddSketchToggle("Views", "Wire frame", &s_Toggle, nullptr);
    menu->AddCategory("World");
    menu->AddCommand("World", "Count", [] { ++s_Commands; });

    m_Frame.OnCommand(coDEBUG_FIRST_TOGGLE_ID, false);
    EXPECT_TRUE(s_Toggle);
    m_Frame.OnCommand(coDEBUG_FIRST_COMMAND_ID, true);
    EXPECT_EQ(s_Commands, 1);
    m_Frame.OnCommand(coDEBUG_FIRST_TOGGLE_ID, false);
    EXPECT_FALSE(s_Toggle);
    EXPECT_EQ(m_Reports.CountContaining("handle menu command"), 0u);

    m_Frame.OnCommand(coDEBUG_FIRST_COMMAND_ID + 1, true);
    EXPECT_EQ(m_Reports.CountContaining("[fvEditorFrameWnd] handle menu command (7401) -accelerator-"), 1u);

    {
        fvEditorFrameWnd other;
        EXPECT_EQ(coDebugMenu::Get(), other.GetDebugMenu());
    }
    // The registry of a destroyed frame is gone with it.
    EXPECT_EQ(coDebugMenu::Get(), nullptr);
}

} // namespace
