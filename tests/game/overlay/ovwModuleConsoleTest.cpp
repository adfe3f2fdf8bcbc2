// Tests of the in-game console over real widgets: show, hide, toggle and close, the output panel, the
// widget text helpers, and the error messages it takes and gives back.
#include "ovwModuleConsole.h"
#include "fwkConsoleText.h"
#include "ovwWidgetText.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Before;

bool HandlerBefore(const qkErrorInfo& info)
{
    s_Before.push_back(info.m_Message);
    return true;
}

class ovwModuleConsoleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Before.clear();
        for (const char* name : {"CONSOLEBORDER", "CONSOLE", "PLAYER_OUTPUT0"})
            m_Widgets.push_back(Add(qkNEW(0, qoWidget), name));
        m_List = static_cast<qoWidgetListBox*>(Add(qkNEW(0, qoWidgetListBox), "LISTBOX1"));
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(HandlerBefore);
        qkErrorEntry warning;
        qkErrorManager::Get()->GetError(0x10000004, warning);
        m_PreviousWarning = warning;
        warning.m_Code = 0x10000004;
        warning.m_Name = "b$W";
        warning.m_Handler = HandlerBefore;
        qkErrorManager::Get()->SetHandler(warning);
    }
    void TearDown() override
    {
        m_Console.Shutdown();
        qkErrorManager::Get()->SetHandler(m_PreviousWarning);
        qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
    }

    qoWidget* Add(qoWidget* widget, const char* name)
    {
        widget->SetName(name);
        m_Manager.AddWidget(widget);
        return widget;
    }
    qoWidget* Widget(const char* name) const { return m_Manager.FindWidget(name); }
    bool Up(const char* name) const { return Widget(name)->IsVisible() && Widget(name)->IsEnabled(); }
    bool Down(const char* name) const { return !Widget(name)->IsVisible() && !Widget(name)->IsEnabled(); }

    qoWidgetManager m_Manager;
    std::vector<qoWidget*> m_Widgets;
    qoWidgetListBox* m_List = nullptr;
    wdControllerBase m_Controller;
    ovwModuleConsole m_Console{&m_Controller};
    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorEntry m_PreviousWarning;
};

TEST_F(ovwModuleConsoleTest, ShowAndHideChangeOnlyWhatTheyMust)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    EXPECT_EQ(m_Console.GetEditWidget(), Widget("CONSOLE"));
    EXPECT_EQ(m_Console.GetListWidget(), m_List);

    m_Console.ShowConsole(true);
    EXPECT_TRUE(m_Console.IsShown());
    EXPECT_TRUE(Up("CONSOLEBORDER"));
    EXPECT_TRUE(Up("CONSOLE"));
    // Shown twice: still shown; hiding the border behind its back is not undone by the second show.
    Widget("CONSOLEBORDER")->SetVisibleAndEnable(false);
    m_Console.ShowConsole(true);
    EXPECT_TRUE(m_Console.IsShown());
    EXPECT_TRUE(Down("CONSOLEBORDER"));

    Widget("CONSOLE")->SetText(qkToWideString(qkString("help")));
    m_Console.ShowConsole(false);
    EXPECT_FALSE(m_Console.IsShown());
    EXPECT_TRUE(Down("CONSOLE"));
    EXPECT_TRUE(Widget("CONSOLE")->GetText().IsEmpty());

    // Hiding a hidden console changes nothing.
    Widget("CONSOLE")->SetVisibleAndEnable(true);
    m_Console.ShowConsole(false);
    EXPECT_TRUE(Up("CONSOLE"));
}

TEST_F(ovwModuleConsoleTest, ToggleAndClose)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    m_Console.ToggleConsole();
    EXPECT_TRUE(m_Console.IsShown());
    m_Console.ToggleConsole();
    EXPECT_FALSE(m_Console.IsShown());

    m_Console.ShowConsole(true);
    m_List->SetVisibleAndEnable(true);
    Widget("CONSOLE")->SetText(qkToWideString(qkString("quit")));
    m_Console.CloseConsole();
    EXPECT_FALSE(m_Console.IsShown());
    EXPECT_TRUE(Down("CONSOLEBORDER"));
    EXPECT_TRUE(Down("CONSOLE"));
    EXPECT_TRUE(Down("LISTBOX1"));
    EXPECT_TRUE(Widget("CONSOLE")->GetText().IsEmpty());
}

// What reaches the console's widgets: their key states and focus changes.
std::vector<std::string> s_Reached;

void Listen(qoWidget* widget)
{
    qoWidgetCallbacks* table = widget->CreateCallbackTable();
    table->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t) {
        s_Reached.push_back(std::string(w->GetName().c_str()) + " state " + std::to_string(kind) + " " +
                            std::to_string(value));
    };
    table->m_OnFocus = [](qoWidget* w, bool on) {
        s_Reached.push_back(std::string(w->GetName().c_str()) + (on ? " focus" : " focus lost"));
    };
}

TEST_F(ovwModuleConsoleTest, ShowingGivesTheEditLineTheKeyboardAndHidingTakesItBack)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    s_Reached.clear();
    qoWidget* edit = Widget("CONSOLE");
    qoWidget* other = Widget("PLAYER_OUTPUT0");
    Listen(edit);
    Listen(other);
    // Another widget holds the keyboard first; the console takes it over.
    other->SetFocus(true);
    EXPECT_EQ(m_Manager.GetFocusedWidget(), other);

    m_Console.ShowConsole(true);
    EXPECT_TRUE(edit->IsEditMode());
    EXPECT_FALSE(other->IsEditMode());
    EXPECT_TRUE(m_Manager.IsFocusActive());
    EXPECT_EQ(m_Manager.GetFocusedWidget(), edit);
    m_Manager.OnChar('h');
    m_Manager.OnKeyDown(13);
    // A second show does not activate it again.
    m_Console.ShowConsole(true);
    // The mouse moving elsewhere does not take the keyboard from a line that types.
    m_Manager.OnMouseMove(5, 5);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetFocusedWidget(), edit);
    // Showing the line is a change of its visible and enabled states.
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"PLAYER_OUTPUT0 focus", "CONSOLE state 1 1", "CONSOLE state 0 1",
                                                   "PLAYER_OUTPUT0 focus lost", "CONSOLE focus", "CONSOLE state 10 104",
                                                   "CONSOLE state 10 -65523"}));
    s_Reached.clear();

    m_Console.ShowConsole(false);
    EXPECT_FALSE(edit->IsEditMode());
    EXPECT_FALSE(m_Manager.IsFocusActive());
    EXPECT_EQ(m_Manager.GetFocusedWidget(), m_Manager.GetRoot());
    m_Manager.OnChar('h');
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"CONSOLE state 1 0", "CONSOLE state 0 0", "CONSOLE focus lost"}));
}

TEST_F(ovwModuleConsoleTest, CloseGivesTheEditLineEnterWithTheEventsSuppressed)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    s_Reached.clear();
    qoWidget* edit = Widget("CONSOLE");
    Listen(edit);
    // The edit line's key states would reach its callback, and the console's own handler would run the line.
    edit->SetState(qoWidget::State_KeyDown, ovwModuleConsole::s_CloseState);
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"CONSOLE state 10 13"}));
    s_Reached.clear();

    m_Console.ShowConsole(true);
    s_Reached.clear();
    m_Console.CloseConsole();
    // Nothing of the close reached the widget: neither the two Enter states nor the loss of the focus.
    EXPECT_TRUE(s_Reached.empty());
    EXPECT_FALSE(m_Manager.AreEventsSuppressed());
    EXPECT_FALSE(edit->IsFocused());
    EXPECT_FALSE(edit->IsHighlighted());
    EXPECT_FALSE(edit->IsEditMode());
    EXPECT_FALSE(m_Manager.IsFocusActive());
    // The keys typed after the close do not reach the hidden line, and a show activates it again.
    m_Manager.OnChar('x');
    EXPECT_TRUE(s_Reached.empty());
    m_Console.ShowConsole(true);
    m_Manager.OnChar('x');
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"CONSOLE state 1 1", "CONSOLE state 0 1", "CONSOLE focus",
                                                   "CONSOLE state 10 120"}));

    // A suppression that a caller had set stays set after the close.
    m_Manager.SetEventsSuppressed(true);
    m_Console.CloseConsole();
    EXPECT_TRUE(m_Manager.AreEventsSuppressed());
    m_Manager.SetEventsSuppressed(false);
}

TEST_F(ovwModuleConsoleTest, TheOutputPanelButtonHidesThePanelAndClearsTheState)
{
    Widget("PLAYER_OUTPUT0")->SetVisibleAndEnable(true);
    for (uint32_t i = 0; i < 3; ++i)
        ovwModuleConsole::SetStateValue(i, int32_t(i) + 5);
    EXPECT_TRUE(ovwModuleConsole::HideOutputPanel(nullptr, 0, nullptr));
    EXPECT_TRUE(Down("PLAYER_OUTPUT0"));
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(ovwModuleConsole::GetStateValue(i), 0) << i;
}

TEST_F(ovwModuleConsoleTest, WidgetTextHelpers)
{
    qoWidget* target = Widget("CONSOLE");
    qoWidget* source = Widget("PLAYER_OUTPUT0");
    source->SetText(qkToWideString(qkString("copied")));
    CopyWidgetText(target, source);
    EXPECT_EQ(target->GetText().GetLength(), 6u);
    source->SetText(qkUniString());
    CopyWidgetText(target, source);
    EXPECT_TRUE(target->GetText().IsEmpty());
    target->SetText(qkToWideString(qkString("x")));
    CopyWidgetText(target, nullptr);
    EXPECT_TRUE(target->GetText().IsEmpty());
    ClearWidgetText(nullptr);
    CopyWidgetText(nullptr, source);
}

TEST_F(ovwModuleConsoleTest, MessagesGoToTheListWhileItRunsAndBackAfterItsShutdown)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    qkREPORT(0x10000004, "seen in the console");
    EXPECT_EQ(m_List->GetNbLines(), 1);
    // The log keeps what the console shows: the handler of before still gets the message.
    ASSERT_EQ(s_Before.size(), 1u);
    EXPECT_EQ(s_Before[0], "seen in the console");
    s_Before.clear();

    ovwModuleConsole::SetStateValue(0, 3);
    ovwModuleConsole::SetStateValue(1, 4);
    ovwModuleConsole::SetStateValue(2, 5);
    m_Console.Shutdown();
    EXPECT_EQ(ovwModuleConsole::GetStateValue(0), 0);
    EXPECT_EQ(ovwModuleConsole::GetStateValue(1), 0);
    EXPECT_EQ(ovwModuleConsole::GetStateValue(2), 5);
    // After the shutdown a warning reaches the handler it had before the console was ignited.
    qkREPORT(0x10000004, "after the console");
    ASSERT_EQ(s_Before.size(), 1u);
    EXPECT_EQ(s_Before[0], "after the console");
    EXPECT_EQ(m_List->GetNbLines(), 1);
}

TEST_F(ovwModuleConsoleTest, WithoutItsWidgetsTheConsoleDoesNothing)
{
    wdControllerBase controller;
    {
        ovwModuleConsole console(&controller);
        m_Manager.DeleteWidget(Widget("CONSOLE"));
        m_Manager.DeleteWidget(m_List);
        m_Manager.Process();
        ASSERT_TRUE(console.Ignite(""));
        EXPECT_EQ(console.GetEditWidget(), nullptr);
        console.ShowConsole(true);
        console.CloseConsole();
        qkREPORT(0x10000004, "no list to show it");
        console.Shutdown();
    }
    // Without a list to show it the message is not lost: the log has it.
    EXPECT_EQ(s_Before, (std::vector<std::string>{"no list to show it"}));
}

} // namespace
