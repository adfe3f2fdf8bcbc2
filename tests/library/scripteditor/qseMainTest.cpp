// Tests of the script editor's model: files, F9 and the margin, the break loop, the views and the menus.
#include "qseEditorTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

const char* const kRunScript = "s32 g_Total;\n"          // 1
                               "s32 Add(s32 a, s32 b)\n" // 2
                               "{\n"                     // 3
                               "    s32 sum = a + b;\n"  // 4
                               "    return sum;\n"       // 5
                               "}\n"                     // 6
                               "void Run()\n"            // 7
                               "{\n"                     // 8
                               "    s32 n = 1;\n"        // 9
                               "    n = Add(n, 2);\n"    // 10
                               "    g_Total = n;\n"      // 11
                               "}\n";                    // 12

// Takes the editor from a script text to compiled code by its own commands, so the tests start
// from the state a person at the menus would reach.
class qseMainTest : public qseEditorTest
{
protected:
    // Writes the script, opens it in the editor and compiles it as the menu's compile command does.
    std::string OpenAndCompile(const char* name, const char* text)
    {
        const std::string path = Write(name, text);
        // This is an EXPECT because the ASSERT macros return without a value and don't compile in
        // a function that returns a string.
        EXPECT_TRUE(m_Editor->LoadFile(path.c_str()));
        // The command is a toggle and a new editor starts with wait mode on, so one call turns it
        // off. A second call of this helper in the same test would turn it on again.
        m_Editor->OnCommand(qseCMD_WAIT_MODE); // immediate runs, so that no process is waited for
        m_Editor->OnCommand(qseCMD_COMPILE_FILE);
        // The compile command leaves just a request behind; this message makes the editor carry it
        // out, and without it the check below would fail.
        Nudge();
        EXPECT_FALSE(m_Editor->IsCompileRequested());
        return path;
    }
    // Finds the row by its shown signature, so that tests don't depend on the order in which the
    // compiler lists the functions. Run Selected then acts on this selection.
    void SelectFunctionRow(const char* signature)
    {
        const std::vector<std::string> rows = Rows(qseLIST_FUNCTIONS);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == signature)
                m_Editor->GetList(qseLIST_FUNCTIONS).Select(static_cast<int32_t>(i));
        ASSERT_GE(m_Editor->GetList(qseLIST_FUNCTIONS).GetSelection(), 0) << signature;
    }
};

// Pins the state before any file is open. Other tests build on it: the compile helper needs wait
// mode on at the start, and the status bar test needs the 640 pixel width.
TEST_F(qseMainTest, TheEditorStartsHiddenWithItsMenusListsAndOptions)
{
    EXPECT_FALSE(m_Editor->IsVisible());
    EXPECT_TRUE(m_Editor->IsActive());
    EXPECT_TRUE(m_Editor->IsWaitMode());
    EXPECT_FALSE(m_Editor->IsDebugMenuEnabled());
    // The step commands make sense just while a script is stopped, so they start disabled, while
    // Reset All can be used at once.
    for (int32_t id : {qseCMD_CONTINUE, qseCMD_NEXT_LINE, qseCMD_NEXT_INSTRUCTION})
        EXPECT_FALSE(m_Editor->IsItemEnabled(id)) << id;
    EXPECT_TRUE(m_Editor->IsItemEnabled(qseCMD_RESET_ALL));
    EXPECT_TRUE(m_Editor->IsItemChecked(qseCMD_WAIT_MODE));
    EXPECT_EQ(m_Editor->GetWindowRect().m_Width, 640);
    EXPECT_EQ(m_Editor->GetWindowRect().m_Height, 480);
    const std::vector<std::pair<qseList, std::vector<std::string>>> columns = {
        {qseLIST_LOCALS, {"Local variables", "Value"}},
        {qseLIST_GLOBALS, {"Global variables", "Value"}},
        {qseLIST_FUNCTIONS, {"Compiled functions"}},
        {qseLIST_FILES, {"Compiled files"}},
        {qseLIST_BREAKPOINTS, {"Break point line", "File"}},
        {qseLIST_PROCESSES, {"Functions in process"}},
        {qseLIST_HISTORIC, {"Historic"}},
        {qseLIST_OUTPUT, {"OutPut"}},
    };
    for (const auto& [list, names] : columns)
    {
        const auto& actual = m_Editor->GetList(list).GetColumns();
        // The sizes must match before the loop below indexes the actual columns by the expected
        // count.
        ASSERT_EQ(actual.size(), names.size()) << list;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_STREQ(actual[i].m_Name.c_str(), names[i].c_str());
        // This leans on the order of the enumerators: lists numbered below qseLIST_HISTORIC have
        // grid lines, that one and those after it have none.
        EXPECT_EQ(m_Editor->GetList(list).HasGridLines(), list < qseLIST_HISTORIC) << list;
    }
    // The menu bar in its order, with each command once.
    std::vector<std::string> menus;
    int count = 0;
    // The table ends at the entry whose m_Menu is null. Neighbouring items of one menu add its
    // title once, so a menu whose items were split over two places would show up twice and fail
    // the comparison.
    for (const qseMenuItem* item = qseMain::GetMenuItems(); item->m_Menu != nullptr; ++item, ++count)
        if (menus.empty() || menus.back() != item->m_Menu)
            menus.emplace_back(item->m_Menu);
    EXPECT_EQ(menus,
              (std::vector<std::string>{"File", "Edit", "View", "Project", "Build", "Debug", "Settings", "Window"}));
    // A command added to the table or taken from it has to change this number too.
    EXPECT_EQ(count, 33);
}

TEST_F(qseMainTest, OpeningAFileLoadsAndColoursItAndAnUnreadableOneKeepsTheText)
{
    const std::string path = Write("a.scp", kRunScript);
    ASSERT_TRUE(m_Editor->LoadFile(path.c_str()));
    EXPECT_EQ(m_Editor->GetText().GetText(), kRunScript);
    // Offset 0 is the start of "s32", so the type colour shows that loading colours the text
    // without a key press or a paint.
    EXPECT_EQ(m_Editor->GetText().GetColour(0), qseCOLOUR_TYPE);
    // The editor keeps the path with backslashes, so the expected name is converted before the
    // comparison.
    std::string expected = path;
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    EXPECT_STREQ(m_Editor->GetCurrentFile().c_str(), expected.c_str());
    // The edit makes a half-done load visible: if the failed call below touched the text, the name
    // or the modified flag, one of the checks after it would fail.
    m_Editor->GetText().Insert(0, "// edited\n");
    EXPECT_FALSE(m_Editor->LoadFile((Dir() + "/missing.scp").c_str()));
    EXPECT_STREQ(m_Editor->GetCurrentFile().c_str(), expected.c_str());
    EXPECT_TRUE(m_Editor->GetText().IsModified());
    EXPECT_EQ(m_Editor->GetText().GetText().rfind("// edited\n", 0), 0u);
}

TEST_F(qseMainTest, SavingWritesTheTextAndAReadOnlyFileIsReported)
{
    const std::string path = Write("a.scp", "void f()\n{\n}\n");
    ASSERT_TRUE(m_Editor->LoadFile(path.c_str()));
    // The line ends in a lone carriage return here, and the file must come out with a newline in
    // its place.
    m_Editor->GetText().Insert(0, "s32 g;\r");
    m_Editor->OnCommand(qseCMD_SAVE);
    EXPECT_FALSE(m_Editor->GetText().IsModified());
    EXPECT_EQ(Read(path), "s32 g;\nvoid f()\n{\n}\n");

    // A folder that cannot be written keeps the old file and the modified flag.
    ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
    // With folder and file both write-protected, neither writing in place nor putting a new file
    // in its place can succeed.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    m_Editor->GetText().Insert(0, "s32 h;\n");
    // The superuser is not held back by permission bits, so the save would succeed there and the
    // checks would not apply.
    if (getuid() != 0)
    {
        EXPECT_FALSE(m_Editor->Save());
        EXPECT_TRUE(m_Editor->GetText().IsModified());
        ASSERT_FALSE(m_Host.m_Boxes.empty());
        EXPECT_EQ(m_Host.m_Boxes.back(), "Script editor|File is READ-ONLY");
        EXPECT_EQ(Read(path), "s32 g;\nvoid f()\n{\n}\n");
    }
    // Files can be deleted just from a folder that is writable, so the permission is given back
    // before the test ends.
    chmod(Dir().c_str(), 0755);
}

TEST_F(qseMainTest, SaveAsAsksForThePathAndCtrlSListsTheChangedFile)
{
    m_Editor->GetText().SetText("void g()\n{\n}\n");
    // Makes the text count as unsaved, whatever state SetText left the flag in.
    m_Editor->GetText().SetModified(true);
    // The answer must be queued before the key arrives, because the save asks for a path while the
    // message is being handled: the text has no file yet.
    m_Host.QueueDialogAnswer((Dir() + "/new.scp").c_str());
    // Sent as a keyboard does it: Control goes down, then comes character 19, the control code of
    // S, the 19th letter.
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_CONTROL, qseMessageTarget::Main));
    m_Editor->HandleMessage({qseMessageKind::Char, 19, qseMessageTarget::Main});
    EXPECT_EQ(Read(Dir() + "/new.scp"), "void g()\n{\n}\n");
    EXPECT_FALSE(m_Editor->GetText().IsModified());
    // A second Ctrl+S with a change lists the file once.
    m_Editor->GetText().Insert(0, "\n");
    // No further dialog answer is queued, since the text now has the path chosen at the first
    // save.
    m_Editor->HandleMessage({qseMessageKind::Char, 19, qseMessageTarget::Main});
    m_Editor->GetText().Insert(0, "\n");
    m_Editor->HandleMessage({qseMessageKind::Char, 19, qseMessageTarget::Main});
    // ASSERT or not, the point is the count: three saves of one path leave a single entry.
    ASSERT_EQ(m_Editor->GetChangedFiles().size(), 1u);
}

TEST_F(qseMainTest, NoEditIsLostWhenAnotherFileOpensOrTheEditorCloses)
{
    const std::string a = Write("a.scp", "void a()\n{\n}\n");
    const std::string b = Write("b.scp", "void b()\n{\n}\n");
    ASSERT_TRUE(m_Editor->LoadFile(a.c_str()));
    m_Editor->GetText().Insert(0, "s32 kept;\n");
    // Answered No: the edited text stays.
    m_Host.m_Answer = pfMessageBoxAnswer::No;
    EXPECT_FALSE(m_Editor->OpenOther(b.c_str()));
    EXPECT_EQ(m_Editor->GetText().GetLine(0), "s32 kept;\n");
    EXPECT_EQ(m_Host.m_Boxes.back(), "Script editor|Current file is not saved. \n\tContinue?");
    // The same file named another way is no other file: nothing is asked and nothing is read.
    const size_t boxes = m_Host.m_Boxes.size();
    // Spells the path of the open file with backslashes, which must still be taken for the same
    // file.
    std::string other = a;
    for (char& c : other)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(m_Editor->OpenOther(other.c_str()));
    // An unchanged count proves that no question was put, which the text of the last box alone
    // could not show.
    EXPECT_EQ(m_Host.m_Boxes.size(), boxes);
    EXPECT_EQ(m_Editor->GetText().GetLine(0), "s32 kept;\n");

    // Open (command 2) asks at the next timer tick.
    m_Editor->OnCommand(qseCMD_OPEN);
    qseMain::Show(true);
    m_Editor->OnTimer(0);
    EXPECT_EQ(m_Host.m_Boxes.size(), boxes + 1);
    EXPECT_EQ(m_Editor->GetText().GetLine(0), "s32 kept;\n");

    // Closing asks too; No keeps the editor.
    EXPECT_FALSE(m_Editor->OnClose());
    // Whether the editor stays is read after the tick, because OnClose returns false here for No
    // and, further down, for Yes as well.
    m_Editor->OnTimer(0);
    EXPECT_TRUE(m_Editor->IsActive());
    // Yes closes it; the next Show makes a new editor.
    m_Host.m_Answer = pfMessageBoxAnswer::Yes;
    EXPECT_FALSE(m_Editor->OnClose());
    m_Editor->OnTimer(0);
    EXPECT_FALSE(m_Editor->IsActive());
    qseMain::Show(true);
    ASSERT_NE(qseMain::Get(), nullptr);
    EXPECT_TRUE(qseMain::Get()->IsActive());
    // The fixture's pointer belongs to the closed editor, so it is fetched again before the next
    // use.
    m_Editor = qseMain::Get();
    EXPECT_TRUE(m_Editor->GetText().GetText().empty());
}

// Follows one key press into three places that must agree: the runtime's breakpoints, the list row
// and the mark in the margin. The second press must clear all three.
TEST_F(qseMainTest, F9TogglesABreakpointInTheControllerTheViewAndTheMargin)
{
    const std::string path = OpenAndCompile("run.scp", kRunScript);
    const std::string file = m_Editor->GetCurrentFile().c_str();
    KeyOnLine(10, qseKEY_F9);
    EXPECT_TRUE(m_Runtime.m_BreakPoints.HasBreakPoint(file.c_str(), 10));
    // The same breakpoint is found under the editor's spelling of the path and under the
    // debugger's normalized one.
    EXPECT_TRUE(m_Runtime.m_BreakPoints.HasBreakPoint(Normalized(path).c_str(), 10));
    ASSERT_EQ(Rows(qseLIST_BREAKPOINTS), std::vector<std::string>{"10"});
    std::string folder = Dir();
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    // The second column holds the file name, a space and then the folder with backslashes.
    EXPECT_EQ(Rows(qseLIST_BREAKPOINTS, 1)[0], "run.scp " + folder);
    qkVector<qseMarginMark> marks = m_Editor->GetMarginMarks();
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_FALSE(marks[0].m_Stopped);
    EXPECT_EQ(marks[0].m_Line, 9u);
    // No view shown: the margin is at the window's left edge; the tenth line is the ninth below the first.
    EXPECT_EQ(marks[0].m_Rect.m_X, 4);
    // Lines are 16 pixels high and the dot sits 4 pixels in, so it lies at 4 + 144 = 148.
    EXPECT_EQ(marks[0].m_Rect.m_Y, 4 + 16 * 9);
    EXPECT_EQ(m_Editor->GetTextRect().m_X, 20);

    KeyOnLine(10, qseKEY_F9);
    EXPECT_FALSE(m_Runtime.m_BreakPoints.HasBreakPoint(file.c_str(), 10));
    EXPECT_TRUE(Rows(qseLIST_BREAKPOINTS).empty());
    EXPECT_TRUE(m_Editor->GetMarginMarks().empty());

    // Without a current file F9 does nothing.
    m_Editor->OnCommand(qseCMD_NEW);
    KeyOnLine(1, qseKEY_F9);
    EXPECT_TRUE(Rows(qseLIST_BREAKPOINTS).empty());
}

TEST_F(qseMainTest, TheBreakLoopStepsAndGoesOnWithTheLocalsOfTheStoppedFunction)
{
    OpenAndCompile("run.scp", kRunScript);
    KeyOnLine(9, qseKEY_F9);
    // Holds copies of what the editor shows at a stop, since the views have moved on by the time
    // the run is over and the checks begin.
    struct Stop
    {
        uint32_t m_Line;
        bool m_Debug;
        std::vector<std::string> m_Locals;
        std::vector<std::string> m_Values;
        qkVector<qseMarginMark> m_Marks;
    };
    std::vector<Stop> stops;
    // The injected command queue: step by line at the first stop, by instruction at the second, then go on.
    const std::vector<qseMessage> commands = {{qseMessageKind::SysKeyDown, qseKEY_F10, qseMessageTarget::Main},
                                              qseMessage::Command(qseCMD_NEXT_INSTRUCTION),
                                              qseMessage::Key(qseKEY_F5, qseMessageTarget::List)};
    m_Host.m_OnWait = [&](qseMain& editor) {
        std::vector<std::string> values;
        // The stop is recorded before its command is chosen, so at the first stop the size is 1
        // and commands[0], the F10, is posted.
        stops.push_back({editor.GetStoppedLine(), editor.IsDebugMenuEnabled(), Rows(qseLIST_LOCALS),
                         Rows(qseLIST_LOCALS, 1), editor.GetMarginMarks()});
        // A message that is not a step command is handled and the loop waits on.
        editor.PostMessage(qseMessage::Command(qseCMD_VIEW_LOCALS));
        // Keeps the index inside the command list should the script stop more often than planned.
        if (stops.size() <= commands.size())
            editor.PostMessage(commands[stops.size() - 1]);
    };
    SelectFunctionRow("void Run()");
    m_Editor->OnCommand(qseCMD_RUN_SELECTED);

    // The checks below index three stops, so a different count has to end the test here.
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].m_Line, 9u);
    EXPECT_EQ(stops[1].m_Line, 10u);
    EXPECT_TRUE(stops[0].m_Debug);
    // The instruction step from the call's line goes into the callee, whose local replaces the caller's.
    EXPECT_EQ(stops[2].m_Line, 4u);
    EXPECT_EQ(stops[1].m_Locals, std::vector<std::string>{"s32 n"});
    EXPECT_EQ(stops[1].m_Values, std::vector<std::string>{"1"});
    EXPECT_EQ(stops[2].m_Locals, std::vector<std::string>{"s32 sum"});
    // The stopped line's marker stands beside line 10 with the breakpoint's dot on line 9.
    bool marker = false;
    for (const qseMarginMark& mark : stops[1].m_Marks)
        marker = marker || (mark.m_Stopped && mark.m_Line == 9);
    EXPECT_TRUE(marker);
    // The final 3 shows that the script ran to its end after the last command.
    EXPECT_EQ(Global("g_Total"), 3);
    EXPECT_FALSE(m_Editor->IsDebugMenuEnabled());
    EXPECT_TRUE(m_Editor->IsItemEnabled(qseCMD_RESET_ALL));
    EXPECT_EQ(m_Editor->GetStoppedLine(), 0u);
    EXPECT_FALSE(m_Editor->IsInBreakLoop());
    // Once nothing runs, the locals' rows are emptied, not deleted.
    m_Editor->RefreshViews(true);
    EXPECT_EQ(Rows(qseLIST_LOCALS), std::vector<std::string>{""});
}

// The stop is in run.scp while other.scp is open with an unsaved edit, so showing the stopped line
// would replace that text. The answer No must keep the text and still let the script be continued.
TEST_F(qseMainTest, AStopInAnotherFileAsksBeforeItReplacesUnsavedText)
{
    OpenAndCompile("run.scp", kRunScript);
    KeyOnLine(9, qseKEY_F9);
    const std::string other = Write("other.scp", "void Other()\n{\n}\n");
    m_Host.m_Answer = pfMessageBoxAnswer::No;
    // The file is loaded first and edited afterwards, so the unsaved text is that of other.scp
    // when the stop comes.
    ASSERT_TRUE(m_Editor->LoadFile(other.c_str()));
    m_Editor->GetText().Insert(0, "s32 unsaved;\n");
    std::vector<uint32_t> lines;
    m_Host.m_OnWait = [&](qseMain& editor) {
        lines.push_back(editor.GetStoppedLine());
        editor.PostMessage(qseMessage::Command(qseCMD_CONTINUE));
    };
    // Starts the function through the runtime and not by an editor command; the breakpoint still
    // brings up the editor's break loop.
    m_Runtime.m_Runner.ExecFunction(Function("Run"));
    EXPECT_EQ(lines, std::vector<uint32_t>{9});
    EXPECT_EQ(m_Editor->GetText().GetLine(0), "s32 unsaved;\n");
    EXPECT_EQ(m_Host.m_Boxes.back(), "Script editor|Current file is not saved. \n\tContinue?");
    EXPECT_EQ(Global("g_Total"), 3);
}

TEST_F(qseMainTest, AStopInTheOpenFileNamedInLowerCaseKeepsItsUnsavedText)
{
    OpenAndCompile("run.scp", kRunScript);
    KeyOnLine(9, qseKEY_F9);
    // The folder of the test has capitals; the debugger names the file in lower case.
    ASSERT_NE(std::string(m_Editor->GetCurrentFile().c_str()), Normalized(m_Editor->GetCurrentFile().c_str()));
    m_Editor->GetText().Insert(m_Editor->GetText().GetLength(), "// unsaved\n");
    std::vector<uint32_t> lines;
    m_Host.m_OnWait = [&](qseMain& editor) {
        lines.push_back(editor.GetStoppedLine());
        editor.PostMessage(qseMessage::Command(qseCMD_CONTINUE));
    };
    m_Runtime.m_Runner.ExecFunction(Function("Run"));
    EXPECT_EQ(lines, std::vector<uint32_t>{9});
    // No question may appear: the stopped file is the open one although the two names differ in
    // case, so nothing has to be loaded over the edit.
    EXPECT_TRUE(m_Host.m_Boxes.empty());
    EXPECT_TRUE(m_Editor->GetText().IsModified());
    EXPECT_NE(m_Editor->GetText().GetText().find("// unsaved"), std::string::npos);
}

TEST_F(qseMainTest, ClosingTheEditorWhileStoppedRemovesTheBreakpointsAndTheScriptRunsOn)
{
    OpenAndCompile("run.scp", kRunScript);
    KeyOnLine(9, qseKEY_F9);
    KeyOnLine(11, qseKEY_F9);
    int waits = 0;
    m_Host.m_OnWait = [&](qseMain& editor) {
        ++waits;
        // While stopped, OnClose returns true, unlike the idle editor, where it returns false.
        EXPECT_TRUE(editor.OnClose());
        // Space is no step command; it just gives the waiting loop a message to return with, so
        // that the run can go on.
        editor.PostMessage(qseMessage::Key(qseKEY_SPACE));
    };
    m_Runtime.m_Runner.ExecFunction(Function("Run"));
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(Global("g_Total"), 3);
    EXPECT_FALSE(m_Runtime.m_BreakPoints.HasBreakPoint(m_Editor->GetCurrentFile().c_str(), 11));
}

TEST_F(qseMainTest, AQuitWhileStoppedEndsTheRun)
{
    OpenAndCompile("run.scp", kRunScript);
    KeyOnLine(11, qseKEY_F9);
    m_Host.m_OnWait = [&](qseMain& editor) { editor.PostMessage({qseMessageKind::Quit, 0, qseMessageTarget::Other}); };
    m_Runtime.m_Runner.ExecFunction(Function("Run"));
    EXPECT_EQ(Global("g_Total"), 0);
    EXPECT_FALSE(m_Editor->IsDebugMenuEnabled());
}

TEST_F(qseMainTest, RunSelectedRunsOnlyFunctionsWithoutArguments)
{
    OpenAndCompile("run.scp", kRunScript);
    SelectFunctionRow("s32 Add(s32,s32)");
    m_Editor->OnCommand(qseCMD_RUN_SELECTED);
    // A function with arguments is passed over without a run, and the empty box list checked below
    // shows that this happens silently.
    EXPECT_EQ(Global("g_Total"), 0);
    SelectFunctionRow("void Run()");
    // Ctrl+F5 in the list does the same as the menu command, with Control held by its own key
    // message first.
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_CONTROL, qseMessageTarget::List));
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_F5, qseMessageTarget::List));
    EXPECT_EQ(Global("g_Total"), 3);
    EXPECT_TRUE(m_Host.m_Boxes.empty());
    // A text changed since its compile is warned about, and the run still happens.
    m_Editor->GetText().Insert(0, "\n");
    m_Editor->OnCommand(qseCMD_RUN_SELECTED);
    ASSERT_EQ(m_Host.m_Boxes.size(), 1u);
    EXPECT_EQ(m_Host.m_Boxes[0], "Script editor|Warning: A function was changed but was not recompiled!");
    // In wait mode the function becomes a process.
    m_Editor->OnCommand(qseCMD_WAIT_MODE);
    // The compile helper had turned wait mode off, so the toggle above turned it on, and the run
    // is now counted as latent.
    m_Editor->OnCommand(qseCMD_RUN_SELECTED);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
    // The host's override takes the index instead.
    static int32_t s_Overridden = -1;
    // The lambda captures nothing and reaches its result through a static variable, which needs no
    // capture.
    qseMain::s_RunOverride = [](int32_t function) { s_Overridden = function; };
    m_Editor->OnCommand(qseCMD_RUN_SELECTED);
    EXPECT_EQ(s_Overridden, Function("Run"));
}

// The first compile makes Run known to the runtime. The second, with a broken body, must block it,
// so that running it reports an error and not the old code's result.
TEST_F(qseMainTest, ABlockedFunctionIsReportedWithItsSignature)
{
    OpenAndCompile("run.scp", kRunScript);
    Write("run.scp", "void Run()\n{\n    s32 x = ;\n}\n");
    // The editor still holds the old text, so the rewritten file is read again. The compile helper
    // is not used twice because it would switch wait mode back on.
    m_Editor->LoadFile((Dir() + "/run.scp").c_str());
    m_Editor->OnCommand(qseCMD_COMPILE_FILE);
    Nudge();
    m_Runtime.m_Runner.ExecFunction(Function("Run"));
    ASSERT_FALSE(m_Host.m_Boxes.empty());
    EXPECT_EQ(m_Host.m_Boxes.back(),
              "Script editor|Function void Run() can not be executed, errors in its script file");
}

TEST_F(qseMainTest, KeysRecolourTheLinesAroundTheCaret)
{
    m_Editor->GetText().SetText("x\ny\nz\n");
    qseTextModel& text = m_Editor->GetText();
    // A person types a declaration on line 1 and presses Enter: the line before the caret's and the caret's.
    text.Insert(text.LineIndex(1), "s32 a;\n");
    // The inserted line pushed "y" down to index 2, where the caret would be after Enter; the new
    // declaration is the line before it.
    text.SetSelection(text.LineIndex(2), text.LineIndex(2));
    m_Editor->HandleMessage(qseMessage::KeyUp(qseKEY_RETURN));
    EXPECT_EQ(text.GetColour(text.LineIndex(1)), qseCOLOUR_TYPE);
    // Space colours the caret line and the next, but not while Shift is held.
    text.Insert(text.LineIndex(3), "void ");
    // The caret is on "y" and the new "void " is on the line below, so just the rule about the
    // next line can colour it.
    text.SetSelection(text.LineIndex(2), text.LineIndex(2));
    // The editor learns that Shift is held from this key down and that it is released from the key
    // up further on.
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_SHIFT));
    m_Editor->HandleMessage(qseMessage::KeyUp(qseKEY_SPACE));
    EXPECT_EQ(text.GetColour(text.LineIndex(3)), qseCOLOUR_PLAIN);
    m_Editor->HandleMessage(qseMessage::KeyUp(qseKEY_SHIFT));
    m_Editor->HandleMessage(qseMessage::KeyUp(qseKEY_SPACE));
    EXPECT_EQ(text.GetColour(text.LineIndex(3)), qseCOLOUR_TYPE);
    // The wheel scrolls three lines and a paint colours the visible lines.
    m_Editor->HandleMessage({qseMessageKind::MouseWheel, -120, qseMessageTarget::TextControl});
    EXPECT_EQ(text.GetFirstVisibleLine(), 3u);
}

TEST_F(qseMainTest, GoToLineAndTheStatusBar)
{
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "s32 v" + std::to_string(i) + ";\n";
    const std::string path = Write("long.scp", text);
    ASSERT_TRUE(m_Editor->LoadFile(path.c_str()));
    m_Editor->GoToLine(50);
    EXPECT_EQ(m_Editor->GetText().GetCaretLine(), 49u);
    EXPECT_GT(m_Editor->GetText().GetFirstVisibleLine(), 0u);
    m_Editor->GetText().Insert(0, " ");
    // The status texts are read after a paint, which brings them up to date with the edit.
    m_Editor->PaintStatusAndMargin();
    std::string expected = path + "*";
    for (char& c : expected)
        if (c == '/')
            c = '\\';
    EXPECT_STREQ(m_Editor->GetStatusText(0).c_str(), expected.c_str());
    EXPECT_STREQ(m_Editor->GetStatusText(1).c_str(), "Ln 50");
    // The second part is 100 pixels wide at the right of the 640 pixel window, so the first ends
    // at 540.
    EXPECT_EQ(m_Editor->GetStatusEdge(0), 540);
    EXPECT_EQ(m_Editor->GetStatusEdge(1), 640);
}

TEST_F(qseMainTest, TheLayoutFollowsTheWindowSizeAndTheViewsShown)
{
    // Too low snaps back to 400; a height that is no multiple of 16 is cut down to one.
    EXPECT_FALSE(m_Editor->OnSize(640, 390));
    // The refused size returned false, and the window is left at the smallest height, not at the
    // 390 asked for.
    EXPECT_EQ(m_Editor->GetWindowRect().m_Height, 400);
    EXPECT_TRUE(m_Editor->OnSize(800, 500));
    // 500 holds 31 whole lines of 16 pixels, which gives 496; the layout numbers below start from
    // this height.
    EXPECT_EQ(m_Editor->GetWindowRect().m_Height, 496);

    qseMain::SetViews(false, true, false, false, false, false, false);
    const qseRect locals = m_Editor->GetList(qseLIST_LOCALS).GetRect();
    EXPECT_EQ(locals.m_X, 0);
    // Integer division gives 266, less 3 makes 263, the width that the column and output checks
    // below use again.
    EXPECT_EQ(locals.m_Width, 800 / 3 - 3);
    EXPECT_EQ(locals.m_Height, 496 - 67);
    EXPECT_TRUE(m_Editor->IsItemChecked(qseCMD_VIEW_LOCALS));
    EXPECT_FALSE(m_Editor->GetList(qseLIST_GLOBALS).IsVisible());
    // 0.42 of 263 is 110.46, which the cast cuts to 110.
    EXPECT_EQ(m_Editor->GetList(qseLIST_LOCALS).GetColumns()[0].m_Width, static_cast<int32_t>(0.42f * 263));

    qseMain::SetViews(true, true, true, false, false, false, false);
    // The usable height is 496 - 67 = 429, so the stacked views are 143 pixels high and start at
    // 0, 143 and 286.
    const int32_t third = (496 - 67) / 3;
    EXPECT_EQ(m_Editor->GetList(qseLIST_LOCALS).GetRect().m_Height, third);
    EXPECT_EQ(m_Editor->GetList(qseLIST_GLOBALS).GetRect().m_Y, third);
    EXPECT_EQ(m_Editor->GetList(qseLIST_FUNCTIONS).GetRect().m_Y, 2 * third);
    const qseRect output = m_Editor->GetList(qseLIST_OUTPUT).GetRect();
    EXPECT_EQ(output.m_X, 263);
    // The output view starts at 347, which is 347.2 cut down, and is 148 - 67 = 81 high.
    EXPECT_EQ(output.m_Y, static_cast<int32_t>(0.7f * 496));
    EXPECT_EQ(output.m_Width, 800 - 263 - 9);
    EXPECT_EQ(output.m_Height, static_cast<int32_t>(0.3f * 496) - 67);
    // The text starts at 266 + 17 = 283, which is 20 pixels right of the margin's left edge at
    // 263, the same margin width as with no view shown.
    EXPECT_EQ(m_Editor->GetTextRect().m_X, 800 / 3 + 17);
    EXPECT_EQ(m_Editor->GetMarginLeft(), 263);
    // View commands toggle and check.
    m_Editor->OnCommand(qseCMD_VIEW_GLOBALS);
    EXPECT_FALSE(m_Editor->IsViewShown(qseLIST_GLOBALS));
    EXPECT_FALSE(m_Editor->IsItemChecked(qseCMD_VIEW_GLOBALS));
}

TEST_F(qseMainTest, ResetAllEmptiesTheCodeAndTheViews)
{
    OpenAndCompile("run.scp", kRunScript);
    // Shows that there was something to empty; without it the checks after the reset could pass on
    // lists that were never filled.
    EXPECT_FALSE(Rows(qseLIST_FUNCTIONS).empty());
    m_Editor->OnCommand(qseCMD_RESET_ALL);
    EXPECT_TRUE(Rows(qseLIST_FUNCTIONS).empty());
    EXPECT_TRUE(Rows(qseLIST_FILES).empty());
    // FindGlobal gives -1 for an unknown name, so the reset reached the runtime's code and not
    // just the lists.
    EXPECT_EQ(m_Runtime.m_Globals.FindGlobal("g_Total"), -1);
}

TEST_F(qseMainTest, TheFocusHooksAreCalledAndClearHooksKeepsTheFocusLostOne)
{
    // The hooks are lambdas without captures, so the counters are static.
    static int s_Gained = 0;
    static int s_Lost = 0;
    qseMain::s_FocusGained = [] { ++s_Gained; };
    qseMain::s_FocusLost = [] { ++s_Lost; };
    m_Editor->OnFocus(true);
    m_Editor->OnFocus(false);
    qseMain::ClearHooks();
    m_Editor->OnFocus(true);
    m_Editor->OnFocus(false);
    EXPECT_EQ(s_Gained, 1);
    // The loss hook ran before and after ClearHooks, the gain hook just before it, hence 2 against
    // 1.
    EXPECT_EQ(s_Lost, 2);
    // ClearHooks in the fixture's TearDown leaves this hook set, so it is cleared by hand or it
    // would still be called in later tests.
    qseMain::s_FocusLost = nullptr;
}

} // namespace
