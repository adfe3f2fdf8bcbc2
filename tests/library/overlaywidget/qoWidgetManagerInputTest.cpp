// Tests of the widget manager's input over real widgets: the pointer state, the widget under the cursor, the
// chains of highlighted and focused children, the button map, the keyboard focus, the suppression of events
// and the screen size.
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Reached;

void Note(const qoWidget* widget, const std::string& what)
{
    s_Reached.push_back(std::string(widget->GetName().c_str()) + " " + what);
}

class qoWidgetManagerInputTest : public testing::Test
{
protected:
    qoWidgetManagerInputTest() { s_Reached.clear(); }

    // A shown and enabled widget whose callbacks write down what reaches it.
    qoWidget* Add(const char* name, float x, float y, float width, float height, qoWidget* parent = nullptr)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(width, height);
        m_Manager.AddWidget(widget, parent);
        qoWidgetCallbacks* table = widget->CreateCallbackTable();
        table->m_OnMouseMove = [](qoWidget* w, const qoMouseState* s) {
            Note(w, "move " + std::to_string(s->m_DeltaX) + "," + std::to_string(s->m_DeltaY) +
                        (s->m_Wheel != 0 ? " wheel " + std::to_string(s->m_Wheel) : ""));
        };
        table->m_OnButtonDown = [](qoWidget* w, int32_t button, const qoMouseState*) {
            Note(w, "down " + std::to_string(button));
            return w->GetName() == "TAKER";
        };
        table->m_OnButtonUp = [](qoWidget* w, int32_t button, const qoMouseState*) {
            Note(w, "up " + std::to_string(button));
            return false;
        };
        table->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t) {
            char text[32];
            std::snprintf(text, sizeof text, "state %d %08x", int(kind), unsigned(value));
            Note(w, text);
        };
        table->m_OnFocus = [](qoWidget* w, bool on) { Note(w, on ? "focus" : "focus lost"); };
        table->m_OnHighlight = [](qoWidget* w, bool on) { Note(w, on ? "highlight" : "highlight lost"); };
        return widget;
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Reached);
        return taken;
    }

    qoWidgetManager m_Manager;
};

using Lines = std::vector<std::string>;

TEST_F(qoWidgetManagerInputTest, TheMouseReachesTheChainUnderTheCursorDeepestFirst)
{
    qoWidget* panel = Add("PANEL", 0, 0, 200, 200);
    qoWidget* taker = Add("TAKER", 10, 10, 50, 50, panel);
    Add("HIDDEN", 10, 10, 50, 50, panel)->SetVisibleAndEnable(false);
    Take();

    // The first place known has no movement; the chains and the hovered widget follow at the frame's Process.
    m_Manager.OnMouseMove(20, 30);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), nullptr);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetHoveredWidget(), taker);
    EXPECT_EQ(Take(), (Lines{"PANEL highlight", "PANEL focus", "TAKER highlight", "TAKER focus"}));
    m_Manager.OnMouseMove(20, 30);
    EXPECT_EQ(Take(), (Lines{"TAKER move 0,0", "PANEL move 0,0"}));
    // The child that takes the press ends the offer; a release it leaves goes on to the parent.
    m_Manager.OnButtonDown(0);
    m_Manager.OnButtonUp(0);
    EXPECT_EQ(Take(), (Lines{"TAKER down 0", "TAKER up 0", "PANEL up 0"}));

    // While a button is held the chain stays where the press began.
    m_Manager.OnButtonDown(2);
    m_Manager.OnMouseMove(150, 150);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetHoveredWidget(), panel);
    m_Manager.OnButtonUp(2);
    EXPECT_EQ(Take(), (Lines{"TAKER down 1", "TAKER move 130,120", "PANEL move 130,120", "TAKER up 1", "PANEL up 1"}));
    m_Manager.Process();
    m_Manager.OnMouseMove(150, 150);
    m_Manager.OnMouseWheel(-120);
    EXPECT_EQ(m_Manager.GetMouseState().m_Wheel, 0);
    EXPECT_EQ(Take(),
              (Lines{"TAKER highlight lost", "TAKER focus lost", "PANEL move 0,0", "PANEL move 0,0 wheel -120"}));

    // Outside every widget: the root is under the cursor and nothing is reached.
    m_Manager.OnMouseMove(500, 500);
    m_Manager.Process();
    m_Manager.OnButtonDown(0);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), m_Manager.GetRoot());
    EXPECT_EQ(Take(), (Lines{"PANEL move 350,350", "PANEL highlight lost", "PANEL focus lost"}));
    EXPECT_EQ(m_Manager.GetMouseState().m_Down[0], 1);
}

TEST_F(qoWidgetManagerInputTest, TheButtonMapTurnsPhysicalButtonsIntoLogicalOnes)
{
    EXPECT_EQ(m_Manager.GetButtonMapping(0), 0);
    EXPECT_EQ(m_Manager.GetButtonMapping(1), 0);
    EXPECT_EQ(m_Manager.GetButtonMapping(2), 1);
    EXPECT_EQ(m_Manager.GetButtonMapping(8), -1);
    m_Manager.SetButtonMapping(1, 2);
    m_Manager.SetButtonMapping(2, 1);
    m_Manager.SetButtonMapping(9, 5);
    Add("PANEL", 0, 0, 100, 100);
    m_Manager.OnMouseMove(1, 1);
    m_Manager.Process();
    Take();
    struct Case
    {
        int32_t m_Physical;
        const char* m_Down;
    };
    for (const Case& c : {Case{0, "PANEL down 0"}, Case{1, "PANEL down 2"}, Case{2, "PANEL down 1"}})
    {
        m_Manager.OnButtonDown(c.m_Physical);
        EXPECT_EQ(m_Manager.GetMouseState().m_Down[c.m_Physical], 1);
        m_Manager.OnButtonUp(c.m_Physical);
        EXPECT_EQ(Take().front(), c.m_Down) << c.m_Physical;
    }
    // A double click is a press with its flag; buttons outside the eight are ignored.
    m_Manager.OnDoubleClick(2);
    EXPECT_EQ(m_Manager.GetMouseState().m_DoubleClick[2], 1);
    m_Manager.OnButtonUp(2);
    EXPECT_EQ(m_Manager.GetMouseState().m_DoubleClick[2], 0);
    m_Manager.OnButtonDown(8);
    m_Manager.OnDoubleClick(-1);
    EXPECT_EQ(Take(), (Lines{"PANEL down 1", "PANEL up 1"}));
}

TEST_F(qoWidgetManagerInputTest, KeysGoToTheFocusedWidgetAndTheFocusMovesWithSetFocus)
{
    qoWidget* first = Add("FIRST", 0, 0, 10, 10);
    qoWidget* second = Add("SECOND", 0, 20, 10, 10, first);
    // Without a focused widget a key reaches nobody.
    m_Manager.OnKeyDown(65);
    EXPECT_TRUE(Take().empty());

    first->SetFocus(true);
    EXPECT_TRUE(first->IsEditMode());
    m_Manager.OnChar(u'\u00e9');
    m_Manager.OnKeyDown(0x12345);
    m_Manager.OnKeyUp(65);
    EXPECT_EQ(Take(),
              (Lines{"FIRST focus", "FIRST state 10 000000e9", "FIRST state 10 ffff2345", "FIRST state 11 ffff0041"}));

    // The focus moves: the first loses it and its activation, the second (a child, but the root's focused child
    // at once) takes it.
    second->SetFocus(true);
    EXPECT_FALSE(first->IsEditMode());
    EXPECT_TRUE(second->IsEditMode());
    EXPECT_EQ(m_Manager.GetRoot()->GetFocusedChild(), second);
    EXPECT_EQ(m_Manager.GetFocusedWidget(), second);
    m_Manager.OnChar('a');
    EXPECT_EQ(Take(), (Lines{"FIRST focus lost", "SECOND focus", "SECOND state 10 00000061"}));

    // Giving it again releases it and takes it once more; taking it frees the keyboard.
    second->SetFocus(true);
    EXPECT_TRUE(second->IsEditMode());
    EXPECT_EQ(Take(), (Lines{"SECOND focus lost", "SECOND focus"}));
    second->SetFocus(false);
    EXPECT_FALSE(m_Manager.IsFocusActive());
    EXPECT_FALSE(second->IsEditMode());
    m_Manager.OnChar('a');
    EXPECT_EQ(Take(), (Lines{"SECOND focus lost"}));

    // A widget deleted with the keyboard leaves it free.
    first->SetFocus(true);
    m_Manager.DeleteWidget(first);
    EXPECT_FALSE(m_Manager.IsFocusActive());
    EXPECT_EQ(m_Manager.GetFocusedWidget(), m_Manager.GetRoot());
    m_Manager.OnChar('a');
}

TEST_F(qoWidgetManagerInputTest, SuppressedEventsReachNoWidget)
{
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    m_Manager.OnMouseMove(5, 5);
    m_Manager.Process();
    panel->SetFocus(true);
    Take();

    m_Manager.SetEventsSuppressed(true);
    m_Manager.OnChar('a');
    m_Manager.OnKeyDown(13);
    m_Manager.OnKeyUp(13);
    m_Manager.OnMouseMove(7, 9);
    m_Manager.OnButtonDown(0);
    m_Manager.OnButtonUp(0);
    m_Manager.OnDoubleClick(0);
    m_Manager.OnButtonUp(0);
    m_Manager.OnMouseWheel(120);
    panel->SetState(qoWidget::State_KeyDown, 13);
    panel->SetFocus(false);
    EXPECT_TRUE(Take().empty());
    // The pointer state is still kept, and the state changes themselves still happen.
    EXPECT_EQ(m_Manager.GetMouseState().m_X, 7);
    EXPECT_EQ(m_Manager.GetMouseState().m_Y, 9);
    EXPECT_FALSE(panel->IsFocused());
    panel->SetState(qoWidget::State_Visible, 0);
    EXPECT_FALSE(panel->IsVisible());

    m_Manager.SetEventsSuppressed(false);
    panel->SetState(qoWidget::State_Visible, 1);
    m_Manager.OnMouseMove(8, 9);
    m_Manager.Process();
    EXPECT_EQ(Take(), (Lines{"PANEL state 1 00000001", "PANEL move 1,0", "PANEL focus"}));
}

TEST_F(qoWidgetManagerInputTest, TheScreenSizeResizesTheRootAndTheFullScreenWidgets)
{
    qoWidget* full = Add("FULL", 0, 0, 0, 0);
    qoWidget* small = Add("SMALL", 10, 10, 20, 20);
    m_Manager.SetScreenSize(800, 600, true);
    EXPECT_FLOAT_EQ(m_Manager.GetScreenWidth(), 800.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetWidth(), 800.0f);
    EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetHeight(), 600.0f);
    full->SetSizeAndUpdate(800, 600);

    m_Manager.SetScreenSize(1024, 768, false);
    EXPECT_FLOAT_EQ(m_Manager.GetScreenHeight(), 768.0f);
    EXPECT_FLOAT_EQ(full->GetWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(full->GetHeight(), 768.0f);
    EXPECT_FLOAT_EQ(small->GetWidth(), 20.0f);

    // The same size again without apply changes nothing; with apply the layout is done again.
    m_Manager.GetRoot()->SetSizeAndUpdate(1, 1);
    m_Manager.SetScreenSize(1024, 768, false);
    EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetWidth(), 1.0f);
    m_Manager.SetScreenSize(1024, 768, true);
    EXPECT_FLOAT_EQ(m_Manager.GetRoot()->GetWidth(), 1024.0f);
}

TEST_F(qoWidgetManagerInputTest, TheDrawCallbacksRunWithTheUserData)
{
    qoWidget* view = Add("VIEW", 0, 0, 10, 10);
    qoWidget* bare = qkNEW(0, qoWidget);
    m_Manager.AddWidget(bare);
    bare->RunDrawCallbacks();
    EXPECT_EQ(bare->GetCallbackTable(), nullptr);
    qoWidgetCallbacks* table = view->CreateCallbackTable();
    EXPECT_EQ(view->CreateCallbackTable(), table);
    table->m_OnDraw = [](qoWidget* w) { Note(w, "draw"); };
    view->RunDrawCallbacks();
    table->m_OnUserDraw = [](qoWidget* w, intptr_t data) { Note(w, "user draw " + std::to_string(data)); };
    table->m_UserData = 42;
    view->RunDrawCallbacks();
    EXPECT_EQ(Take(), (Lines{"VIEW draw", "VIEW draw", "VIEW user draw 42"}));
}

} // namespace
