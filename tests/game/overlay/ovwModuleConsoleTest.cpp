// Tests of the in-game console over real widgets: open, toggle and close, the player's box, the widget text
// helpers, the error messages it takes and gives back, its history, the typed lines and its keys.
#include "ovwModuleConsole.h"
#include "fwkConsoleText.h"
#include "genModuleChrono.h"
#include "genModuleMacro.h"
#include "ovwWidgetText.h"
#include "pfHeadless.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qiInputDx8.h"
#include "qkClock.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "qoMouseState.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"
#include "wdGameModeHooks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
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
        for (const char* name : {"CONSOLEBORDER", "PLAYER_OUTPUT0", "PLAYER_OUTPUT0_VALID"})
            m_Widgets.push_back(Add(qkNEW(0, qoWidget), name));
        m_Edit = static_cast<qoWidgetEditText*>(Add(qkNEW(0, qoWidgetEditText), "CONSOLE"));
        m_List = static_cast<qoWidgetListBox*>(Add(qkNEW(0, qoWidgetListBox), "LISTBOX1"));
        Add(qkNEW(0, qoWidgetListBox), "LISTBOX2");
        // The engine on its null device with a font: the history measures its lines with it.
        ASSERT_TRUE(m_Temp.Make("ovwModuleConsoleTest"));
        m_Engine = qgEngineDx::Create();
        const std::string font = (m_Temp.Path() / "debug.fnt").string();
        ASSERT_TRUE(vhFontFile::TwoLetters().Write(font));
        m_Font = qgFontDx::Create(font.c_str(), 32, 1, 3);
        ASSERT_NE(m_Font, nullptr);
        m_Engine->SetDebugFont(m_Font);
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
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
        wdGetGameModeHooks().m_GetGameState = nullptr;
        qgEngineDx::Destroy();
    }
    uint32_t Width(const std::string& text) const
    {
        uint32_t extent[2] = {0, 0};
        m_Font->GetTextExtent(text.c_str(), extent, 0, 0xFFFFFFFFu);
        return extent[0];
    }
    std::string Line(int32_t index) const { return qkToNarrow(m_Console.GetHistoryLine(index)).c_str(); }

    qoWidget* Add(qoWidget* widget, const char* name)
    {
        widget->SetName(name);
        m_Manager.AddWidget(widget);
        return widget;
    }
    qoWidget* Widget(const char* name) const { return m_Manager.FindWidget(name); }
    bool Up(const char* name) const { return Widget(name)->IsVisible() && Widget(name)->IsEnabled(); }
    bool Down(const char* name) const { return !Widget(name)->IsVisible() && !Widget(name)->IsEnabled(); }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    qgFontDx* m_Font = nullptr;
    qoWidgetManager m_Manager;
    std::vector<qoWidget*> m_Widgets;
    qoWidgetEditText* m_Edit = nullptr;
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

    m_Console.Open(true);
    EXPECT_TRUE(m_Console.IsOpen());
    EXPECT_TRUE(Up("CONSOLEBORDER"));
    EXPECT_TRUE(Up("CONSOLE"));
    // Shown twice: still shown; hiding the border behind its back is not undone by the second show.
    Widget("CONSOLEBORDER")->SetVisibleAndEnable(false);
    m_Console.Open(true);
    EXPECT_TRUE(m_Console.IsOpen());
    EXPECT_TRUE(Down("CONSOLEBORDER"));

    Widget("CONSOLE")->SetText(qkToWideString(qkString("help")));
    m_Console.Open(false);
    EXPECT_FALSE(m_Console.IsOpen());
    EXPECT_TRUE(Down("CONSOLE"));
    EXPECT_TRUE(Widget("CONSOLE")->GetText().IsEmpty());

    // Hiding a hidden console changes nothing.
    Widget("CONSOLE")->SetVisibleAndEnable(true);
    m_Console.Open(false);
    EXPECT_TRUE(Up("CONSOLE"));
}

TEST_F(ovwModuleConsoleTest, ToggleAndClose)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    m_Console.Toggle();
    EXPECT_TRUE(m_Console.IsOpen());
    m_Console.Toggle();
    EXPECT_FALSE(m_Console.IsOpen());

    m_Console.Open(true);
    m_List->SetVisibleAndEnable(true);
    Widget("CONSOLE")->SetText(qkToWideString(qkString("quit")));
    m_Console.CloseByKey();
    EXPECT_FALSE(m_Console.IsOpen());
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

    m_Console.Open(true);
    EXPECT_TRUE(edit->IsEditMode());
    EXPECT_FALSE(other->IsEditMode());
    EXPECT_TRUE(m_Manager.IsFocusActive());
    EXPECT_EQ(m_Manager.GetFocusedWidget(), edit);
    m_Manager.OnChar('h');
    m_Manager.OnKeyDown(13);
    // A second show does not activate it again.
    m_Console.Open(true);
    // The mouse moving elsewhere does not take the keyboard from a line that types.
    m_Manager.OnMouseMove(5, 5);
    m_Manager.Process();
    EXPECT_EQ(m_Manager.GetFocusedWidget(), edit);
    // Showing the line is a change of its visible and enabled states.
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"PLAYER_OUTPUT0 focus", "CONSOLE state 1 1", "CONSOLE state 0 1",
                                                   "PLAYER_OUTPUT0 focus lost", "CONSOLE focus", "CONSOLE state 10 104",
                                                   "CONSOLE state 10 -65523"}));
    s_Reached.clear();

    m_Console.Open(false);
    EXPECT_FALSE(edit->IsEditMode());
    EXPECT_FALSE(m_Manager.IsFocusActive());
    EXPECT_EQ(m_Manager.GetFocusedWidget(), m_Manager.GetRoot());
    m_Manager.OnChar('h');
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"CONSOLE state 1 0", "CONSOLE state 0 0", "CONSOLE focus lost"}));
}

// The instruction the typed lines run, with the words it was given.
std::vector<std::string> s_Ran;

void Ran(const qkVString& words)
{
    std::string line;
    for (const qkString& word : words)
        line += std::string(line.empty() ? "" : " ") + word.c_str();
    s_Ran.push_back(line);
}

TEST_F(ovwModuleConsoleTest, CloseGivesTheEditLineEnterWithTheEnterSuppressed)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    ovwModuleConsole::RegisterInstruction("consoleclosetest", Ran);
    s_Ran.clear();
    m_Console.Open(true);
    m_List->SetVisibleAndEnable(true);
    m_Edit->SetText(qkToWideString(qkString("consoleclosetest")));
    m_Console.CloseByKey();
    // The line was emptied before the Enter, and the console's own handler runs nothing while the flag is set.
    EXPECT_TRUE(s_Ran.empty());
    EXPECT_FALSE(ovwModuleConsole::IsEnterSuppressed());
    EXPECT_FALSE(m_Manager.AreEventsSuppressed());
    EXPECT_FALSE(m_Edit->IsFocused());
    EXPECT_FALSE(m_Edit->IsHighlighted());
    EXPECT_FALSE(m_Edit->IsEditMode());
    EXPECT_FALSE(m_Manager.IsFocusActive());
    EXPECT_TRUE(Down("LISTBOX1"));

    // What reaches the edit line: the two Enter states, each while the flag is set.
    s_Reached.clear();
    qoWidgetCallbacks* table = m_Edit->CreateCallbackTable();
    table->m_OnStateChange = [](qoWidget* w, int32_t kind, intptr_t value, intptr_t, intptr_t, intptr_t) {
        if (kind >= qoWidget::State_KeyDown)
            s_Reached.push_back(std::string(w->GetName().c_str()) + " state " + std::to_string(kind) + " " +
                                std::to_string(value) + (ovwModuleConsole::IsEnterSuppressed() ? " held" : ""));
    };
    m_Console.Open(true);
    m_Console.CloseByKey();
    EXPECT_EQ(s_Reached, (std::vector<std::string>{"CONSOLE state 10 13 held", "CONSOLE state 11 13 held"}));
    // The keys typed after the close do not reach the hidden line.
    s_Reached.clear();
    m_Manager.OnChar('x');
    EXPECT_TRUE(s_Reached.empty());
}

TEST_F(ovwModuleConsoleTest, ThePlayersBoxShowsItsMessageAndItsButtonHidesIt)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    m_Console.ShowPlayerMessage("%d citizens %s", 50, "arrived");
    EXPECT_TRUE(Up("PLAYER_OUTPUT0"));
    auto* box = static_cast<qoWidgetListBox*>(Widget("LISTBOX2"));
    ASSERT_GE(box->GetNbLines(), 1);
    ASSERT_NE(box->GetLine(0)->GetCell(0), nullptr);
    EXPECT_STREQ(qkToNarrow(box->GetLine(0)->GetCell(0)->GetText()).c_str(), "50 citizens arrived");
    // A second message takes the place of the first.
    m_Console.ShowPlayerMessage("%s", "again");
    EXPECT_STREQ(qkToNarrow(box->GetLine(0)->GetCell(0)->GetText()).c_str(), "again");

    // The button's release closes the box and takes the click.
    qoWidgetCallbacks* table = Widget("PLAYER_OUTPUT0_VALID")->CreateCallbackTable();
    ASSERT_NE(table->m_OnButtonUp, nullptr);
    EXPECT_TRUE(table->m_OnButtonUp(Widget("PLAYER_OUTPUT0_VALID"), 0, nullptr));
    EXPECT_TRUE(Down("PLAYER_OUTPUT0"));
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
    EXPECT_EQ(m_List->GetNbLines(), ovwModuleConsole::HistoryLines);
    EXPECT_EQ(m_Console.GetLineCount(), 1u);
    EXPECT_EQ(Line(0), " b$W: seen in the console");
    // The log keeps what the console shows: the handler of before still gets the message.
    ASSERT_EQ(s_Before.size(), 1u);
    EXPECT_EQ(s_Before[0], "seen in the console");
    s_Before.clear();

    m_Console.Shutdown();
    // After the shutdown a warning reaches the handler it had before the console was ignited.
    qkREPORT(0x10000004, "after the console");
    ASSERT_EQ(s_Before.size(), 1u);
    EXPECT_EQ(s_Before[0], "after the console");
    EXPECT_EQ(m_Console.GetLineCount(), 1u);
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
        console.Open(true);
        console.CloseByKey();
        qkREPORT(0x10000004, "no list to show it");
        console.Shutdown();
    }
    // Without a list to show it the message is not lost: the log has it.
    EXPECT_EQ(s_Before, (std::vector<std::string>{"no list to show it"}));
}

// The history: 100 lines, the oldest going first; line feeds as blanks; long lines cut to 580 pixels.
TEST_F(ovwModuleConsoleTest, TheHistoryKeepsTheLastHundredLines)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    for (int i = 1; i <= 100; ++i)
        m_Console.Print("line %d", i);
    EXPECT_EQ(m_Console.GetLineCount(), 100u);
    EXPECT_EQ(Line(0), " line 1");
    EXPECT_EQ(Line(99), " line 100");
    // The 101st scrolls: the first goes, the new one is the last, the count stays.
    m_Console.Print("line %d", 101);
    EXPECT_EQ(m_Console.GetLineCount(), 100u);
    EXPECT_EQ(Line(0), " line 2");
    EXPECT_EQ(Line(98), " line 100");
    EXPECT_EQ(Line(99), " line 101");
    EXPECT_EQ(m_List->GetNbLines(), 100);
    // An empty text or a null format prints nothing.
    m_Console.Print("%s", "");
    m_Console.Print(nullptr);
    EXPECT_EQ(Line(99), " line 101");
    EXPECT_EQ(Line(0), " line 2");
}

TEST_F(ovwModuleConsoleTest, PrintedLinesAreCleanedAndCut)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    struct Case
    {
        std::string text;
        bool cut;
    };
    // With the test font an "A" is several pixels wide and the other characters add nothing.
    const std::string wide(200, 'A');
    const Case cases[] = {{"two\nlines\n", false}, {std::string(40, 'A'), false}, {wide, true}, {"B" + wide, true}};
    for (const Case& c : cases)
    {
        m_Console.Print("%s", c.text.c_str());
        const std::string line = Line(int32_t(m_Console.GetLineCount()) - 1);
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.text;
        EXPECT_LE(Width(line), ovwModuleConsole::MaxLinePixels) << c.text;
        if (!c.cut)
        {
            std::string expected = " " + c.text;
            for (char& ch : expected)
                if (ch == '\n')
                    ch = ' ';
            EXPECT_EQ(line, expected);
            continue;
        }
        // Cut where one more character would pass the width, then "...".
        ASSERT_GE(line.size(), 4u) << c.text;
        EXPECT_EQ(line.substr(line.size() - 3), "...") << c.text;
        const std::string kept = line.substr(0, line.size() - 3);
        EXPECT_EQ((" " + c.text).substr(0, kept.size()), kept) << c.text;
        EXPECT_GT(Width((" " + c.text).substr(0, kept.size() + 1)), ovwModuleConsole::MaxLinePixels) << c.text;
    }
    // Without the engine's font nothing is printed.
    const uint32_t count = m_Console.GetLineCount();
    m_Engine->SetDebugFont(nullptr);
    m_Font = nullptr;
    m_Console.Print("%s", "unseen");
    EXPECT_EQ(m_Console.GetLineCount(), count);
}

// Enter runs the typed line: an accepted one is emptied and printed, a refused one is given back next frame.
TEST_F(ovwModuleConsoleTest, EnterRunsTheTypedLine)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    ovwModuleConsole::RegisterInstruction("consoletest", Ran);
    s_Ran.clear();
    m_Console.Open(true);
    m_Edit->SetText(qkToWideString(qkString("consoletest one two")));
    m_Edit->SetState(qoWidget::State_KeyDown, ovwModuleConsole::s_CloseState);
    EXPECT_EQ(s_Ran, (std::vector<std::string>{"consoletest one two"}));
    EXPECT_TRUE(m_Edit->GetText().IsEmpty());
    EXPECT_EQ(Line(int32_t(m_Console.GetLineCount()) - 1), " consoletest one two");
    m_Console.Process();
    EXPECT_TRUE(m_Console.IsOpen());
    EXPECT_TRUE(m_Edit->GetText().IsEmpty());
    EXPECT_TRUE(m_Console.GetPendingInput().IsEmpty());

    // A refused line: the interpreter's own report reaches the history, and the text is back after Process.
    m_Edit->SetText(qkToWideString(qkString("nosuchconsoleword 1")));
    m_Edit->SetState(qoWidget::State_KeyDown, ovwModuleConsole::s_CloseState);
    EXPECT_EQ(s_Ran.size(), 1u);
    m_Console.Process();
    EXPECT_TRUE(m_Console.IsOpen());
    EXPECT_EQ(qkToNarrow(m_Edit->GetText()), qkString("nosuchconsoleword 1"));
    EXPECT_EQ(m_Edit->GetCaret(), 0);
}

uint64_t s_ConsoleMacroNow = 0;

class ConsoleMacroClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_ConsoleMacroNow; }
};

// While the macro records, each accepted line follows its wait: "x" lines as script statements, the others as
// quoted instructions; a refused line and the lines typed with the standard category off are not recorded.
TEST_F(ovwModuleConsoleTest, AcceptedLinesGoIntoTheMacroAfterTheirWaits)
{
    genModuleChrono chrono(&m_Controller);
    chrono.SetClock(std::make_unique<ConsoleMacroClock>());
    genModuleMacro macro(&m_Controller);
    macro.Ignite("genModuleMacro");
    genModuleMacro::SetMacroPath(qkString((m_Temp.Path() / "Macro.scp").string().c_str()));
    ASSERT_TRUE(m_Console.Ignite(""));
    ovwModuleConsole::RegisterInstruction("consoletest", Ran);
    ovwModuleConsole::RegisterInstruction("x", Ran);
    s_ConsoleMacroNow = 50000;
    macro.BeginRecording("Typed");
    m_Console.Open(true);
    const struct
    {
        uint64_t m_After;
        const char* m_Typed;
    } lines[] = {
        {1000, "consoletest \"quoted\" a\\b"},
        {2000, "  x SetSpeed(3)"},
        {500, "nosuchconsoleword"},
        {500, "\tX  Go()"},
        {5, "x"},
    };
    for (const auto& line : lines)
    {
        s_ConsoleMacroNow += line.m_After;
        m_Edit->SetText(qkToWideString(qkString(line.m_Typed)));
        m_Edit->SetState(qoWidget::State_KeyDown, ovwModuleConsole::s_CloseState);
        m_Console.Process();
    }
    EXPECT_STREQ(macro.GetBody().c_str(), "\n    SleepLatentNbMilliSec(200);"
                                          "\n    ExecInstruction(\"consoletest \\\"quoted\\\" a\\\\b\");"
                                          "\n    SleepLatentNbMilliSec(400);"
                                          "\n    SetSpeed(3);"
                                          "\n    SleepLatentNbMilliSec(200);"
                                          "\n     Go();"
                                          "\n    SleepLatentNbMilliSec(1);"
                                          "\n    ;");
    macro.EnableCategory("standard", false);
    const std::string before = macro.GetBody().c_str();
    m_Edit->SetText(qkToWideString(qkString("consoletest off")));
    m_Edit->SetState(qoWidget::State_KeyDown, ovwModuleConsole::s_CloseState);
    EXPECT_EQ(before, macro.GetBody().c_str());
    macro.Reset();
    genModuleMacro::SetMacroPath(qkString());
}

TEST_F(ovwModuleConsoleTest, TypingStopsAtTheWidthOfALine)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    const std::string narrow(10, 'A');
    m_Edit->SetText(qkToWideString(qkString(narrow.c_str())));
    m_Edit->SetState(qoWidget::State_KeyDown, 'A');
    EXPECT_EQ(m_Edit->GetMaxLength(), 11);
    const std::string wide(200, 'A');
    m_Edit->SetText(qkToWideString(qkString(wide.c_str())));
    m_Edit->SetState(qoWidget::State_KeyUp, 'A');
    EXPECT_EQ(m_Edit->GetMaxLength(), 200);
}

// The release of the key under Escape closes an open console, emptying a line that ends with its character.
TEST_F(ovwModuleConsoleTest, TheCloseKeyClosesTheConsole)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    struct Case
    {
        std::u16string text;
        bool open;
        bool emptied;
    };
    const Case cases[] = {{u"help\u00B2", true, true}, {u"help", true, true}, {u"help\u00B2", false, false}};
    for (const Case& c : cases)
    {
        m_Console.Open(c.open);
        m_Edit->SetText(qkUniString(c.text.c_str()));
        ovwModuleConsole::OnKey(m_Edit, qoWidget::State_KeyUp, ovwModuleConsole::CloseKeyUp, 0, 0, 0);
        EXPECT_FALSE(m_Console.IsOpen());
        EXPECT_EQ(m_Edit->GetText().IsEmpty(), c.emptied);
        m_Edit->SetText(qkUniString());
    }
}

// Control + Alt + C toggles the console on the frame the C goes down.
TEST_F(ovwModuleConsoleTest, ControlAltCTogglesTheConsole)
{
    const char* old = std::getenv("VH_WINDOW");
    const std::string oldSetting = old != nullptr ? old : "";
    setenv("VH_WINDOW", "headless", 1);
    pfWindowShutdown();
    ASSERT_TRUE(m_Console.Ignite(""));
    uint8_t now[qiInputDx8::KeyCount] = {};
    uint8_t before[qiInputDx8::KeyCount] = {};
    uint8_t* savedNow = qiInputDx8::s_CurrentKeys;
    uint8_t* savedBefore = qiInputDx8::s_PreviousKeys;
    qiInputDx8::s_CurrentKeys = now;
    qiInputDx8::s_PreviousKeys = before;
    // The keys by their SDL scancodes: left control and left alt.
    constexpr int32_t LeftControl = 224;
    constexpr int32_t LeftAlt = 226;

    now[ovwModuleConsole::ScanCodeC] = 1;
    m_Console.Process();
    EXPECT_FALSE(m_Console.IsOpen()); // C alone
    pfHeadlessKey(LeftControl, true);
    pfHeadlessKey(LeftAlt, true);
    m_Console.Process();
    EXPECT_TRUE(m_Console.IsOpen());
    EXPECT_TRUE(Up("CONSOLE"));
    // Held: no second toggle.
    before[ovwModuleConsole::ScanCodeC] = 1;
    m_Console.Process();
    EXPECT_TRUE(m_Console.IsOpen());
    // Released and pressed again: closed, in any game state.
    before[ovwModuleConsole::ScanCodeC] = 0;
    wdGetGameModeHooks().m_GetGameState = [] { return 4; };
    m_Console.Process();
    EXPECT_FALSE(m_Console.IsOpen());

    pfHeadlessKey(LeftControl, false);
    pfHeadlessKey(LeftAlt, false);
    qiInputDx8::s_CurrentKeys = savedNow;
    qiInputDx8::s_PreviousKeys = savedBefore;
    pfWindowShutdown();
    if (old != nullptr)
        setenv("VH_WINDOW", oldSetting.c_str(), 1);
    else
        unsetenv("VH_WINDOW");
}

// An error of another thread waits for the main thread's next Process, and is printed then in game only.
TEST_F(ovwModuleConsoleTest, ErrorsOfOtherThreadsWaitForTheNextProcess)
{
    ASSERT_TRUE(m_Console.Ignite(""));
    std::thread other([] { qkREPORT(0x10000004, "from a worker"); });
    other.join();
    EXPECT_EQ(m_Console.GetLineCount(), 0u);
    // The log has it at once.
    EXPECT_EQ(s_Before, (std::vector<std::string>{"from a worker"}));
    wdGetGameModeHooks().m_GetGameState = [] { return 4; };
    m_Console.Process();
    EXPECT_EQ(m_Console.GetLineCount(), 0u);
    wdGetGameModeHooks().m_GetGameState = [] { return 13; };
    m_Console.Process();
    EXPECT_EQ(m_Console.GetLineCount(), 1u);
    EXPECT_EQ(Line(0), " b$W: from a worker");
}

} // namespace
