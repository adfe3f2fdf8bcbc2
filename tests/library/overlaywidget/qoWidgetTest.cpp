// Tests of the widget base: its fresh state, visibility in editor mode, geometry with clamping, the tree
// operations, and the events, chains and hit test that the widget manager drives every frame.
#include "qoWidget.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qoMouseState.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetManager.h"
#include "qscRuntime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives widgets through a manager, as a frame would, and compares what their callbacks wrote down
// with the expected lines. Add builds a placed, visible and enabled widget, Listen or a callback
// table makes it log through Seen, and Take hands the log over and empties it. The log is a static
// because the logging lambdas capture nothing. Mouse tests first call OnMouseMove, then Process,
// which picks the hovered and highlighted widgets, and after that press buttons. Static callbacks
// and handlers outlive a test, so the tests that set them put them back.
std::vector<std::string> s_Seen;

void Seen(const qoWidget* widget, const std::string& what)
{
    s_Seen.push_back(std::string(widget->GetName().c_str()) + " " + what);
}

class qoWidgetTest : public testing::Test
{
protected:
    // The static log survives from one test to the next. The manager is built before this body
    // runs, so anything logged during its construction is dropped too.
    qoWidgetTest() { s_Seen.clear(); }

    // Position and size are set while the widget has no parent yet, so a parent's bounds play no
    // part in them. The tree holds the widget from AddWidget on, and tests take it out through
    // DeleteWidget.
    qoWidget* Add(const char* name, float x, float y, float width, float height, qoWidget* parent = nullptr)
    {
        qoWidget* widget = qkNEW(0, qoWidget);
        widget->SetName(name);
        widget->SetVisibleAndEnable(true);
        widget->SetPositionAndUpdate(x, y);
        widget->SetSizeAndUpdate(width, height);
        m_Manager.AddWidget(widget, parent);
        return widget;
    }
    // Every event of the widget writes its name down.
    static void Listen(qoWidget* widget)
    {
        // One lambda serves all the events: it takes the name from the message, not from the loop
        // variable.
        for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
            widget->SetEventFunction(event, [](qoWidget* w, const qoWidgetEventMessage& message) {
                Seen(w, qoWidgetEventRecord::GetEventName(message.m_Event));
            });
    }
    // Swapping empties the log, so an expectation sees just the lines written since the previous
    // Take.
    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(s_Seen);
        return taken;
    }

    qoWidgetManager m_Manager;
};

using Lines = std::vector<std::string>;

TEST_F(qoWidgetTest, AFreshWidgetIsHiddenDisabledAndUnplacedWithAllFourPictures)
{
    for (const bool editor : {false, true})
    {
        m_Manager.SetEditorMode(editor);
        // The widget is not handed the manager, yet its flags follow the editor mode set just
        // before, so the mode must be set before construction.
        qoWidget widget;
        EXPECT_EQ(widget.GetStateFlags(), editor ? uint32_t(qoWidget::Flag_VisibleInEditor) : 0u) << editor;
        EXPECT_EQ(widget.GetZPriority(), 0.0f);
        EXPECT_EQ(widget.GetX(), -1.0f);
        EXPECT_EQ(widget.GetHeight(), -1.0f);
        EXPECT_EQ(widget.GetId(), -1);
        EXPECT_EQ(widget.GetUserId(), -1);
        for (int32_t state = 0; state < 4; ++state)
            EXPECT_NE(widget.GetTextureState(state), nullptr) << state;
        // Any other state number gives the normal picture.
        EXPECT_EQ(widget.GetTextureState(7), widget.GetTextureState(0));
    }
    m_Manager.SetEditorMode(false);
}

TEST_F(qoWidgetTest, EditorModeHasAVisibilityOfItsOwn)
{
    qoWidget* widget = Add("W", 0, 0, 10, 10);
    m_Manager.SetEditorMode(true);
    EXPECT_FALSE(widget->IsVisible()); // bit 2 was not set when it was made
    // SetVisible changes the flag of the current mode alone. Add ran outside editor mode and set
    // Flag_Visible, which the two calls here leave as it is, so the widget shows again once editor
    // mode ends.
    widget->SetVisible(true);
    EXPECT_TRUE(widget->IsVisible());
    widget->SetVisible(false);
    EXPECT_FALSE(widget->HasFlag(qoWidget::Flag_VisibleInEditor));
    EXPECT_TRUE(widget->HasFlag(qoWidget::Flag_Visible));
    m_Manager.SetEditorMode(false);
    EXPECT_TRUE(widget->IsVisible());
}

TEST_F(qoWidgetTest, HitTestTakesTheLeftAndTopEdgesAndNotTheRightAndBottom)
{
    qoWidget* widget = Add("W", 10, 20, 30, 40);
    // The widget covers 10 <= x < 40 and 20 <= y < 60. Each outside case breaks a single bound,
    // for example (40, 30) just the right one.
    const struct
    {
        float m_X, m_Y;
        bool m_Inside;
    } cases[] = {{10, 20, true},  {39.99f, 59.99f, true}, {40, 30, false},
                 {20, 60, false}, {9.99f, 30, false},     {20, 19.99f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(widget->HitTest(c.m_X, c.m_Y), c.m_Inside) << c.m_X << "," << c.m_Y;
    // Unlike a point, a rectangle may touch the far edges: 10 + 30 = 40 is still inside, while 10
    // + 31 = 41 is not.
    EXPECT_TRUE(widget->ContainsRect(10, 20, 30, 40));
    EXPECT_FALSE(widget->ContainsRect(10, 20, 31, 40));
    // A rectangle under one pixel contains not even itself.
    EXPECT_FALSE(widget->ContainsRect(10, 20, 0.5f, 40));
}

TEST_F(qoWidgetTest, ClampKeepsAWidgetInsideItsParentAndMovesChildrenByTheClampedDelta)
{
    qoWidget* parent = Add("PARENT", 100, 100, 50, 50);
    // The parent spans 100 to 150 on both axes. A 10 wide widget can go no further right than 150
    // - 10 = 140. One 80 wide cannot satisfy both sides, and the right edge wins: 150 - 80 = 70,
    // left of the parent.
    const struct
    {
        float m_Width, m_Height, m_ToX, m_ToY, m_X, m_Y;
    } cases[] = {
        {10, 10, 90, 95, 100, 100},   // left and top of the parent
        {10, 10, 145, 142, 140, 140}, // right and bottom edges
        {80, 70, 90, 90, 70, 80},     // larger than the parent: its right and bottom edges on the parent's
        {10, 10, 120, 130, 120, 130}, // inside: unchanged
    };
    for (const auto& c : cases)
    {
        qoWidget* widget = Add("W", 110, 110, c.m_Width, c.m_Height, parent);
        qoWidget* grandchild = Add("G", 112, 113, 2, 2, widget);
        widget->SetPosition(c.m_ToX, c.m_ToY, true, true);
        EXPECT_FLOAT_EQ(widget->GetX(), c.m_X) << c.m_ToX;
        EXPECT_FLOAT_EQ(widget->GetY(), c.m_Y) << c.m_ToY;
        // The grandchild moves by the clamped delta (and is clamped into its own parent).
        EXPECT_FLOAT_EQ(grandchild->GetX(), 112 + (c.m_X - 110)) << c.m_ToX;
        // In the first row the widget is sent 15 up but clamped to 10, so the grandchild ends at
        // 113 - 10 = 103 and not at 98.
        EXPECT_FLOAT_EQ(grandchild->GetY(), 113 + (c.m_Y - 110)) << c.m_ToY;
        // Takes the pair out of the tree, so the next row starts with a parent that has no
        // children.
        m_Manager.DeleteWidget(widget);
    }
    // Without clamp, or hidden, a widget goes where it is sent.
    qoWidget* free = Add("F", 110, 110, 10, 10, parent);
    free->SetPosition(0, 0, false, true);
    EXPECT_FLOAT_EQ(free->GetX(), 0.0f);
    free->SetVisible(false);
    free->SetPosition(500, 500, true, true);
    EXPECT_FLOAT_EQ(free->GetX(), 500.0f);
}

TEST_F(qoWidgetTest, ANotSavedWidgetOfAPixelMovesAndOneUnderAPixelStays)
{
    qoWidget* normal = Add("N", 0, 0, 1, 1);
    // One side under a pixel is enough to hold the widget: its height of 5 does not help. The move
    // callback stays silent as well.
    qoWidget* flat = Add("F", 0, 0, 0, 5);
    for (qoWidget* widget : {normal, flat})
    {
        widget->SetNotSaved(true);
        widget->CreateCallbackTable()->m_OnMove = [](qoWidget* w, float, float) { Seen(w, "moved"); };
        widget->SetPosition(20, 30, false, true);
    }
    EXPECT_EQ(Take(), (Lines{"N moved"}));
    EXPECT_FLOAT_EQ(normal->GetX(), 20.0f);
}

TEST_F(qoWidgetTest, ResetKeepsTheNamesAndSoundsAndDropsTheRest)
{
    qoWidget widget;
    widget.SetName("KEEP");
    widget.SetSoundName(qoWidget::Sound_Focus, "click");
    widget.SetTemplateName("TPL");
    widget.SetUserId(5);
    widget.SetText(u"text");
    widget.SetEventScripts(qoEVENT_UPDATE, "a b");
    widget.CreateCallbackTable();
    widget.SetFlag(qoWidget::Flag_Draggable, true);
    widget.ResetState();
    EXPECT_EQ(widget.GetName(), "KEEP");
    EXPECT_EQ(widget.GetSoundName(qoWidget::Sound_Focus), "click");
    EXPECT_EQ(widget.GetTemplateName(), "TPL");
    EXPECT_EQ(widget.GetUserId(), -1);
    EXPECT_TRUE(widget.GetText().IsEmpty());
    // The event record itself survives the reset; its scripts are what goes.
    EXPECT_TRUE(widget.GetEventRecord(qoEVENT_UPDATE)->m_Scripts.empty());
    EXPECT_EQ(widget.GetCallbackTable(), nullptr);
    EXPECT_EQ(widget.GetStateFlags(), 0u);
    // A reset is not a return to the fresh state: a new widget has a picture here, a reset one has
    // none.
    EXPECT_EQ(widget.GetTextureState(1), nullptr);
    // The user id holds a pointer as well as a number.
    int value = 0;
    widget.SetUserPointer(&value);
    EXPECT_EQ(widget.GetUserPointer<int>(), &value);
}

TEST_F(qoWidgetTest, ChildrenAreFoundIgnoringCaseReplacedInPlaceAndCollectedDepthFirst)
{
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    qoWidget* first = Add("First", 0, 0, 1, 1, panel);
    qoWidget* unnamed = Add("", 0, 0, 1, 1, panel);
    qoWidget* deep = Add("Deep", 0, 0, 1, 1, first);
    EXPECT_EQ(panel->FindChild("FIRST"), first);
    // An empty name is looked up like any other and finds the unnamed child.
    EXPECT_EQ(panel->FindChild(""), unnamed);
    EXPECT_EQ(panel->FindChild("deep"), nullptr); // children only

    qkVector<int32_t> ids;
    panel->CollectIds(ids, true);
    // A widget comes before its children, and a child's whole subtree before the next sibling, so
    // Deep stands between First and the unnamed one.
    EXPECT_EQ(ids, (qkVector<int32_t>{panel->GetId(), first->GetId(), deep->GetId(), unnamed->GetId()}));

    qoWidget* other = Add("Other", 0, 0, 1, 1, panel);
    // Other is already the panel's third child. It moves into First's place instead of being
    // listed twice, which leaves two children, not three.
    panel->ReplaceChild(first, other);
    ASSERT_EQ(panel->GetChildren().size(), 2u);
    EXPECT_EQ(panel->GetChildren()[0], other);
    EXPECT_EQ(first->GetParent(), nullptr);
    // First has left the tree with Deep below it, so deleting the panel would no longer reach
    // them.
    m_Manager.DeleteWidget(first);

    ids.clear();
    // With false the call also empties the panel's list of children, which is why the test deletes
    // the two former children itself.
    panel->CollectIds(ids, false);
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_TRUE(panel->GetChildren().empty());
    m_Manager.DeleteWidget(other);
    m_Manager.DeleteWidget(unnamed);
}

TEST_F(qoWidgetTest, TheDefinitionFileIsInheritedUpToTheRoot)
{
    qoWidget* panel = Add("PANEL", 0, 0, 1, 1);
    qoWidget* child = Add("CHILD", 0, 0, 1, 1, panel);
    EXPECT_TRUE(child->GetDefinitionFile().IsEmpty());
    // The name is looked up on reading: the child's answer changes although nothing was set on the
    // child. The nearest widget with a name of its own wins, first the root, then the panel, then
    // the child itself.
    m_Manager.GetRoot()->SetDefinitionFile("overlay.ini");
    EXPECT_EQ(child->GetDefinitionFile(), "overlay.ini");
    panel->SetDefinitionFile("panels\\main.ini");
    EXPECT_EQ(child->GetDefinitionFile(), "panels\\main.ini");
    child->SetDefinitionFile("own.ini");
    EXPECT_EQ(child->GetDefinitionFile(), "own.ini");
}

TEST_F(qoWidgetTest, EventNamesAreTheDefinitionKeys)
{
    EXPECT_STREQ(qoWidgetEventRecord::GetEventName(0), "LBUTTONDOWN");
    EXPECT_STREQ(qoWidgetEventRecord::GetEventName(8), "MBUTTONDBLCLK");
    EXPECT_STREQ(qoWidgetEventRecord::GetEventName(17), "UPDATE");
    // 18 is the first number past the names. Both ends of the range give a printable text instead
    // of a null pointer.
    EXPECT_STREQ(qoWidgetEventRecord::GetEventName(18), "UNKNOWN");
    EXPECT_STREQ(qoWidgetEventRecord::GetEventName(-1), "UNKNOWN");
}

TEST_F(qoWidgetTest, AWidgetBehindZOneIsHoveredButNeverHighlighted)
{
    qoWidget* back = Add("BACK", 0, 0, 50, 50);
    back->SetZPriority(1.5f);
    m_Manager.OnMouseMove(10, 10);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetRoot()->GetHighlightedChild(), nullptr);
    // The root's z is 1.0: a widget behind it is not picked over the root either.
    EXPECT_EQ(m_Manager.GetHoveredWidget(), m_Manager.GetRoot());
    // The limit includes 1.0 itself: a widget level with the root is picked over it. The mouse has
    // not moved since, so Process alone picks again from the last position.
    back->SetZPriority(1.0f);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetRoot()->GetHighlightedChild(), back);
    EXPECT_EQ(m_Manager.GetHoveredWidget(), back);
}

TEST_F(qoWidgetTest, AHiddenEnabledWidgetTakesNoClicks)
{
    qoWidget* button = Add("BUTTON", 0, 0, 50, 50);
    button->CreateCallbackTable()->m_OnButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
        Seen(w, "down");
        return true;
    };
    // Hiding leaves the enabled flag set, so a press has to be held back by visibility and not by
    // that flag.
    button->SetVisible(false);
    EXPECT_TRUE(button->IsEnabled());
    m_Manager.OnMouseMove(10, 10);
    m_Manager.Process();
    m_Manager.OnButtonDown(0);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(m_Manager.GetRoot()->GetHighlightedChild(), nullptr);
}

TEST_F(qoWidgetTest, HiddenAndVideoSubtreesGetNoUpdateAndCannotBeHovered)
{
    qoWidget* shown = Add("SHOWN", 0, 0, 100, 100);
    qoWidget* hidden = Add("HIDDEN", 0, 0, 100, 100);
    qoWidget* underHidden = Add("UNDERHIDDEN", 0, 0, 100, 100, hidden);
    // A widget of the video widget's type stands for one.
    qoWidget* video = Add("VIDEO", 0, 0, 100, 100);
    video->SetTypeId(qoWidget::Type_Animation);
    qoWidget* underVideo = Add("UNDERVIDEO", 0, 0, 100, 100, video);
    // In front of all the others at this point, so it would win the hover if the search entered
    // the video widget.
    underVideo->SetZPriority(0.5f);
    for (qoWidget* widget : {shown, hidden, underHidden, video, underVideo})
        Listen(widget);
    // The HIDE event comes at once, without a Process, and goes to the hidden widget alone:
    // UNDERHIDDEN logs nothing.
    hidden->SetVisible(false);
    EXPECT_EQ(Take(), (Lines{"HIDDEN HIDE"}));
    m_Manager.OnMouseMove(10, 10);
    m_Manager.Process();
    // The video widget gets no UPDATE either, so the rule covers the widget itself and not just
    // those below it.
    EXPECT_EQ(Take(), (Lines{"SHOWN UPDATE"}));
    EXPECT_EQ(m_Manager.GetHoveredWidget(), shown);
}

TEST_F(qoWidgetTest, AButtonPressIsOfferedDeepestFirstAndAFalseAnswerReachesTheParent)
{
    qoWidget* panel = Add("PANEL", 0, 0, 100, 100);
    qoWidget* child = Add("CHILD", 0, 0, 50, 50, panel);
    for (qoWidget* widget : {panel, child})
    {
        qoWidgetCallbacks* table = widget->CreateCallbackTable();
        table->m_OnButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
            Seen(w, "down");
            // The user id serves as a switch for the answer: a new widget has -1 and declines the
            // press, and the test sets 1 to accept it.
            return w->GetUserId() == 1;
        };
        table->m_OnButtonDownAction = [](qoWidget* w, int32_t button, const qoMouseState*) {
            Seen(w, "action " + std::to_string(button));
        };
    }
    // The static table is asked for widgets without a table of their own too, here the root. It
    // runs from the root down, before the first widget is offered the press.
    qoWidgetCallbacks::GetStatic().m_OnBeforeButtonDown = [](qoWidget* w, int32_t, const qoMouseState*) {
        Seen(w, "before");
    };
    m_Manager.OnMouseMove(10, 10);
    m_Manager.Process();
    m_Manager.OnButtonDown(0);
    EXPECT_EQ(Take(), (Lines{"ROOT before", "PANEL before", "CHILD before", "CHILD down", "PANEL down"}));
    // The child now accepts, so the offer ends there and PANEL's own callback is not reached. The
    // calls from the static table still cover the whole chain.
    child->SetUserId(1);
    m_Manager.OnButtonDown(0);
    EXPECT_EQ(Take(), (Lines{"ROOT before", "PANEL before", "CHILD before", "CHILD down"}));
    // The ready-made entry runs the action and takes the click.
    child->GetCallbackTable()->m_OnButtonDown = qoWidgetCallbacks::ForwardButtonDown;
    // Back to the declining id, so the click is taken by the ready-made entry and not by the
    // lambda's answer. The press of button 2 reaches the action as 1.
    child->SetUserId(-1);
    m_Manager.OnButtonDown(2);
    EXPECT_EQ(Take(), (Lines{"ROOT before", "PANEL before", "CHILD before", "CHILD action 1"}));
    // The static table is shared by all widgets, so its callback would go on logging in later
    // tests.
    qoWidgetCallbacks::GetStatic() = qoWidgetCallbacks();
}

TEST_F(qoWidgetTest, AHeldButtonKeepsTheChainWhereThePressBegan)
{
    qoWidget* left = Add("LEFT", 0, 0, 50, 50);
    Add("RIGHT", 60, 0, 50, 50);
    m_Manager.OnMouseMove(10, 10);
    m_Manager.Process();
    m_Manager.OnButtonDown(0);
    // (70, 10) lies inside RIGHT, which spans 60 to 110, but the highlight stays on LEFT while the
    // button is down.
    m_Manager.OnMouseMove(70, 10);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetRoot()->GetHighlightedChild(), left);
    // The release ends the hold, and the next Process picks again from the last mouse position.
    m_Manager.OnButtonUp(0);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetRoot()->GetHighlightedChild()->GetName(), "RIGHT");
}

TEST_F(qoWidgetTest, SetStateNotifiesEvenWithoutAChangeAndTheEnableHookAlwaysRuns)
{
    qoWidget* widget = Add("W", 0, 0, 10, 10);
    qoWidgetCallbacks* table = widget->CreateCallbackTable();
    table->m_OnNotify = [](qoWidget* w, int32_t kind, int32_t argument) {
        Seen(w, "notify " + std::to_string(kind) + " " + std::to_string(argument));
    };
    table->m_OnEnableChange = [](qoWidget* w) { Seen(w, "enable change"); };
    qoWidgetCallbacks::s_EnableHook = [](qoWidget* w) { Seen(w, "hook"); };
    // Add has already enabled the widget, so this sets the value it has. SetState notifies all the
    // same, while SetEnable(true) below skips both callbacks and runs just the hook. A real change
    // through SetEnable gives all three, with the hook last.
    widget->SetState(qoWidget::State_Enable, 1);
    EXPECT_EQ(Take(), (Lines{"W enable change", "W notify 14 0"}));
    widget->SetEnable(true);
    EXPECT_EQ(Take(), (Lines{"W hook"}));
    widget->SetEnable(false);
    EXPECT_EQ(Take(), (Lines{"W enable change", "W notify 14 0", "W hook"}));
    qoWidgetCallbacks::s_EnableHook = nullptr;
}

TEST_F(qoWidgetTest, AMissingScriptIsReportedAndTheNextOneStillRuns)
{
    qscRuntime runtime;
    const char* text = "s32 ran;\nvoid second() { ran = ran + 1; }\n";
    ASSERT_TRUE(runtime.m_Compiler.CompileText("c:\\scripts\\events.scp", text, uint32_t(std::strlen(text))));
    std::vector<std::string> reports;
    // The handler lambda captures nothing, so it reaches the local vector through this static
    // pointer.
    static std::vector<std::string>* s_Reports = nullptr;
    s_Reports = &reports;
    const qkErrorHandler before = qkErrorManager::Get()->SetHandler({qkERR_TRACE, "Trace", [](const qkErrorInfo& info) {
                                                                         s_Reports->push_back(info.m_Message);
                                                                         return true;
                                                                     }});
    qoWidget* widget = Add("W", 0, 0, 10, 10);
    widget->SetEventScripts(qoEVENT_MOUSEMOVE, "first second");
    EXPECT_EQ(widget->GetEventRecord(qoEVENT_MOUSEMOVE)->m_RawText, "first second");
    m_Manager.FireEvent(qoEVENT_MOUSEMOVE, 0, widget);
    EXPECT_EQ(reports, (std::vector<std::string>{"Script function 'first' not found"}));
    // The function has already run inside FireEvent, with no RunLatents as a delayed call needs.
    EXPECT_EQ(*static_cast<int32_t*>(runtime.m_Globals.GetStorage(runtime.m_Globals.FindGlobal("ran"))), 1);
    EXPECT_EQ(CurrentEventWidget, widget);
    // With scripts off, only the native function runs.
    m_Manager.SetScriptsOff(true);
    m_Manager.FireEvent(qoEVENT_MOUSEMOVE, 0, widget);
    EXPECT_EQ(reports.size(), 1u);
    m_Manager.SetScriptsOff(false);
    // The handler must go before the test returns, since it writes into the local vector.
    qkErrorManager::Get()->SetHandler({qkERR_TRACE, "Trace", before});
}

} // namespace
