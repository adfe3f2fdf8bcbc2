// Tests of the editor frame's input: forwarding to the widget manager, the 3-D view's callbacks into the
// input-event module, and the debug menu's part of the commands.
#include "coDebugMenu.h"
#include "fvEditorFrameWnd.h"
#include "fvWorldInstance.h"
#include "fwkTestSupport.h"
#include "qgEngineDx.h"
#include "qkMem.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"
#include "wdWorldHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Input;
bool s_Modal = false;
bool s_GoesThrough = true;
const void* s_Under = nullptr;

void Note(const std::string& text)
{
    s_Input.push_back(text);
}

std::string Down(bool down)
{
    return down ? " down" : " up";
}

class fvEditorFrameInputTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        m_Saved = wdGetWorldHooks();
        s_Input.clear();
        s_Modal = false;
        s_GoesThrough = true;
        s_Under = nullptr;
        wdWorldHooks& hooks = wdGetWorldHooks();
        hooks.m_WidgetChar = [](uint16_t code) { Note("char " + std::to_string(code)); };
        hooks.m_WidgetKey = [](int code, bool down) { Note("key " + std::to_string(code) + Down(down)); };
        hooks.m_WidgetMouseMove = [](int x, int y) { Note("move " + std::to_string(x) + "," + std::to_string(y)); };
        hooks.m_WidgetButton = [](int button, bool down) { Note("button " + std::to_string(button) + Down(down)); };
        hooks.m_WidgetDoubleClick = [](int button) { Note("double " + std::to_string(button)); };
        hooks.m_WidgetWheel = [](int delta) { Note("wheel " + std::to_string(delta)); };
        hooks.m_HasModalWidgets = [] { return s_Modal; };
        hooks.m_ModalClickGoesThrough = [](const void*& under) {
            under = s_Under;
            return s_GoesThrough;
        };
        hooks.m_ShowSystemCursor = [](bool show) { Note(show ? "cursor shown" : "cursor hidden"); };
        hooks.m_EventButton = [](int button, bool down) {
            Note("event button " + std::to_string(button) + Down(down));
        };
        hooks.m_EventDoubleClick = [](int button) { Note("event double " + std::to_string(button)); };
        hooks.m_EventKey = [](uint16_t code, bool down) { Note("event key " + std::to_string(code) + Down(down)); };
        hooks.m_EventKeyUp = [](int code) { Note("event key-up " + std::to_string(code)); };
        hooks.m_EventMousePosition = [](int x, int y) {
            Note("event position " + std::to_string(x) + "," + std::to_string(y));
        };
        hooks.m_EventWheel = [](int delta) { Note("event wheel " + std::to_string(delta)); };
        hooks.m_EventCursorUpdate = [] { Note("event cursor"); };
        hooks.m_EventFocus = [](bool focus) { Note(focus ? "event focus" : "event focus lost"); };
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        wdGetWorldHooks() = m_Saved;
        fwkFolderTest::TearDown();
    }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Input);
        return taken;
    }

    wdWorldHooks m_Saved;
    fvEditorFrameWnd m_Frame;
};

using Lines = std::vector<std::string>;

TEST_F(fvEditorFrameInputTest, WindowInputGoesToTheWidgetManager)
{
    m_Frame.OnMouseMove(10, -4);
    m_Frame.OnMouseButton(2, true);
    m_Frame.OnMouseButton(2, false);
    m_Frame.OnDoubleClick(0);
    m_Frame.OnWheel(-120);
    EXPECT_EQ(Take(), (Lines{"move 10,-4", "button 2 down", "button 2 up", "double 0", "wheel -120"}));
}

TEST_F(fvEditorFrameInputTest, ACharacterKeepsTheSameKeyFromTheInputEventModule)
{
    m_Frame.OnChar(65);
    EXPECT_TRUE(m_Frame.IsCharPending());
    fvEditorFrameWnd::ViewportKey(nullptr, 10, 65);
    EXPECT_EQ(Take(), (Lines{"char 65"}));

    m_Frame.OnKey(65, false);
    EXPECT_FALSE(m_Frame.IsCharPending());
    EXPECT_EQ(Take(), (Lines{"key 65 up", "event key-up 65"}));
    m_Frame.OnKey(17, true);
    fvEditorFrameWnd::ViewportKey(nullptr, 10, 17);
    fvEditorFrameWnd::ViewportKey(nullptr, 11, 17);
    fvEditorFrameWnd::ViewportKey(nullptr, 12, 17);
    EXPECT_EQ(Take(), (Lines{"key 17 down", "event key 17 down", "event key 17 up"}));
}

TEST_F(fvEditorFrameInputTest, ModalWidgetsDecideWhichClicksGoThrough)
{
    int first = 0, second = 0;
    s_Modal = true;
    s_GoesThrough = true;
    s_Under = &first;
    m_Frame.OnMouseButton(0, true);
    // The modal widgets refuse, but a release over the widget of the press always ends the click.
    s_GoesThrough = false;
    m_Frame.OnMouseButton(0, false);
    // Refused over another widget: neither press nor release goes through.
    s_Under = &second;
    m_Frame.OnMouseButton(0, true);
    s_Under = &first;
    m_Frame.OnMouseButton(0, false);
    m_Frame.OnDoubleClick(0);
    EXPECT_EQ(Take(), (Lines{"button 0 down", "button 0 up"}));

    s_Modal = false;
    m_Frame.OnMouseButton(1, true);
    EXPECT_EQ(Take(), (Lines{"button 1 down"}));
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
        fvEditorFrameWnd::ViewportButtonDown(nullptr, c.m_Widget, nullptr);
        fvEditorFrameWnd::ViewportButtonUp(nullptr, c.m_Widget);
        EXPECT_EQ(Take(), (Lines{c.m_Down, c.m_Up})) << c.m_Widget;
    }
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 3, nullptr);
    fvEditorFrameWnd::ViewportButtonUp(nullptr, -1);
    EXPECT_TRUE(Take().empty());

    fvViewportMouseRecord record;
    record.m_DoubleClick = true;
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 0, &record);
    fvEditorFrameWnd::ViewportButtonDown(nullptr, 1, &record);
    EXPECT_EQ(Take(), (Lines{"event double 0", "event button 2 down"}));
}

TEST_F(fvEditorFrameInputTest, TheViewPassesPositionWheelAndFocus)
{
    fvViewportMouseRecord record;
    record.m_X = 300;
    record.m_Y = 200;
    fvEditorFrameWnd::ViewportMouseMove(nullptr, &record);
    record.m_Wheel = 240;
    fvEditorFrameWnd::ViewportMouseMove(nullptr, &record);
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

TEST_F(fvEditorFrameInputTest, CreateSizesTheViewToTheScreen)
{
    qoWidgetManager widgets;
    qoWidget* viewport = qkNEW(0, qoWidget);
    viewport->SetName("VIEWPORT");
    widgets.AddWidget(viewport);
    fwkFrameWnd::SetCurrentMode(1024, 768, 32, false);
    m_Frame.Create(0);
    EXPECT_FLOAT_EQ(viewport->GetWidth(), float(fwkFrameWnd::GetScreenWidth()));
    EXPECT_FLOAT_EQ(viewport->GetHeight(), float(fwkFrameWnd::GetScreenHeight()));
    EXPECT_GT(viewport->GetWidth(), 0.0f);
    m_Frame.Shutdown();
    fwkFrameWnd::SetCurrentMode(640, 480, 32, false);
}

TEST_F(fvEditorFrameInputTest, TheViewsDrawCallbackRendersTheWorldsScene)
{
    wdGetWorldHooks().m_PrepareSky = [] { Note("sky"); };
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
