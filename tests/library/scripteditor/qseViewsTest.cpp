// Tests of the editor's views, output rows, row clicks and report files, over what the runtime holds.
#include "qseEditorTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Compiles a project of two small scripts before each test and checks what the editor's lists,
// output and report files show of it. Commands and runner calls change the state, and the tests
// then read the list rows back as text. Some views are brought up to date by a command or
// RefreshViews, while the process view and row clicks are handled by OnTimer. A click is imitated
// by selecting a row, setting its list's clicked flag and then calling OnTimer. Since b.scp is
// compiled before a.scp, unsorted rows appear in that order.
class qseViewsTest : public qseEditorTest
{
protected:
    void SetUp() override
    {
        qseEditorTest::SetUp();
        // This file must come first in the project: Init in a.scp assigns g_Count without
        // declaring it, so the global has to exist by then.
        Write("b.scp", "s32 g_Count;\n"
                       "void Tick()\n{\n    g_Count = g_Count + 1;\n}\n"
                       "s32 Add(s32 a, s32 b)\n{\n    return a + b;\n}\n");
        Write("a.scp", "f32 g_Speed;\n"
                       "void Loop()\n{\n    while (1)\n    {\n        WaitTrame();\n    }\n}\n"
                       "void Init()\n{\n    g_Count = 7;\n}\n");
        // The missing file in the middle checks that the project carries on to a.scp and that no
        // row appears for it.
        Write("views.spj", "b.scp\nmissing.scp\na.scp\n");
        qseMain::OpenProject("views.spj");
    }
    // Takes the path by value and returns the changed copy, for comparison with output rows, which
    // show folders with backslashes.
    std::string Windows(std::string path)
    {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
};

TEST_F(qseViewsTest, TheFunctionAndFileViewsListWhatWasCompiled)
{
    EXPECT_EQ(Rows(qseLIST_FILES),
              (std::vector<std::string>{Normalized(Dir() + "/b.scp"), Normalized(Dir() + "/a.scp")}));
    EXPECT_EQ(Rows(qseLIST_FUNCTIONS),
              (std::vector<std::string>{"void Tick()", "s32 Add(s32,s32)", "void Loop()", "void Init()"}));
    // Sorted byte-wise on the whole signature, so by return type first.
    m_Editor->OnCommand(qseCMD_SORT_FUNCTIONS);
    // All of s32 sorts before void, and within void the names decide: Init, Loop, Tick.
    EXPECT_EQ(Rows(qseLIST_FUNCTIONS),
              (std::vector<std::string>{"s32 Add(s32,s32)", "void Init()", "void Loop()", "void Tick()"}));
    // Per file: the first file row when none is selected, then the selected one.
    m_Editor->OnCommand(qseCMD_FUNCTIONS_PER_FILE);
    // The sort is still on, so Add precedes Tick although b.scp declares them the other way round.
    EXPECT_EQ(Rows(qseLIST_FUNCTIONS), (std::vector<std::string>{"s32 Add(s32,s32)", "void Tick()"}));
    m_Editor->GetList(qseLIST_FILES).Select(1);
    // The selection changed without a command, so the function view is asked to rebuild for the
    // newly selected file.
    m_Editor->OnCommand(qseCMD_UPDATE_FUNCTIONS);
    EXPECT_EQ(Rows(qseLIST_FUNCTIONS), (std::vector<std::string>{"void Init()", "void Loop()"}));
    EXPECT_TRUE(m_Editor->IsItemChecked(qseCMD_FUNCTIONS_PER_FILE));
}

TEST_F(qseViewsTest, TheGlobalsViewShowsTypesNamesAndValues)
{
    // Running Init gives g_Count a known value, 7, to look for in the value column.
    m_Runtime.m_Runner.ExecFunction(Function("Init"));
    m_Editor->RefreshViews(false);
    const std::vector<std::string> names = Rows(qseLIST_GLOBALS);
    const std::vector<std::string> values = Rows(qseLIST_GLOBALS, 1);
    // Checked with ASSERT because the rows are indexed below.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "s32 g_Count");
    EXPECT_EQ(values[0], "7");
    EXPECT_EQ(names[1], "f32 g_Speed");
}

TEST_F(qseViewsTest, TheProcessViewFollowsTheRunningProcesses)
{
    qseMain::Show(true);
    // Just one of the seven views is switched on, so the timer has the process view to refresh.
    qseMain::SetViews(false, false, false, false, false, true, false);
    m_Runtime.m_Runner.AddLatent(Function("Loop"));
    m_Editor->OnTimer(0);
    EXPECT_EQ(Rows(qseLIST_PROCESSES), std::vector<std::string>{"void Loop()"});
    // The handle is kept to stop this one process later and leave Loop in place.
    const int32_t tick = m_Runtime.m_Runner.AddLatent(Function("Tick"));
    m_Editor->OnTimer(0);
    // The newest process is listed first, the reverse of the order in which they were added.
    EXPECT_EQ(Rows(qseLIST_PROCESSES), (std::vector<std::string>{"void Tick()", "void Loop()"}));
    m_Runtime.m_Runner.StopLatent(tick);
    // The stopped process leaves the view at the next timer call, with no runner pass in between.
    m_Editor->OnTimer(0);
    EXPECT_EQ(Rows(qseLIST_PROCESSES), std::vector<std::string>{"void Loop()"});
}

TEST_F(qseViewsTest, TheHistoricRecordsCallsOnlyWhileShownAndIsWrittenWhole)
{
    // Run while the view is hidden, so this call must leave no trace, not even once the view is
    // shown.
    m_Runtime.m_Runner.ExecFunction(Function("Init"));
    EXPECT_TRUE(m_Editor->GetHistoric().empty());
    m_Editor->OnCommand(qseCMD_VIEW_HISTORIC);
    m_Runtime.m_Runner.ExecFunction(Function("Init"));
    // The process is recorded when it is added, before the runner has made a pass over it.
    m_Runtime.m_Runner.AddLatent(Function("Tick"));
    EXPECT_EQ(Rows(qseLIST_HISTORIC), (std::vector<std::string>{" __14h:05mn:09s__ void Init() called",
                                                                " __14h:05mn:09s__ void Tick() called as latent "
                                                                "function"}));
    m_Editor->OnCommand(qseCMD_WRITE_HISTORIC);
    // The file is compared whole: a three-line banner, three blank lines, then the same rows as
    // the view, each ended by a newline.
    EXPECT_EQ(Read(Dir() + "/ScriptExecHistoric.txt"), "***************************************************\n"
                                                       "**       Functions called during log mode        **\n"
                                                       "***************************************************\n\n\n\n"
                                                       " __14h:05mn:09s__ void Init() called\n"
                                                       " __14h:05mn:09s__ void Tick() called as latent function\n");
    // Hiding it stops the record and empties it.
    m_Editor->OnCommand(qseCMD_VIEW_HISTORIC);
    // A further call after hiding shows that recording has stopped and not merely that the old
    // rows were removed.
    m_Runtime.m_Runner.ExecFunction(Function("Init"));
    EXPECT_TRUE(m_Editor->GetHistoric().empty());
}

TEST_F(qseViewsTest, OutputRowsGiveFileLineMessageAndFolder)
{
    const std::string folder = Windows(Dir());
    // The project compiled b.scp and a.scp, each with its "Compiled" row; the missing file gave nothing. The
    // project's paths were made absolute by the compiler's rule, which lower-cases them.
    std::string lowered = folder;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Rows(qseLIST_OUTPUT),
              (std::vector<std::string>{"b.scp Line:1 __14h:05mn:09s__ Compiled Dir: " + lowered,
                                        "a.scp Line:1 __14h:05mn:09s__ Compiled Dir: " + lowered}));
    Write("bad.scp", "void Bad()\n{\n    x = ;\n}\n");
    // Opened by its full path and not through a project, so the rows below expect the folder with
    // its case kept.
    m_Editor->LoadFile((Dir() + "/bad.scp").c_str());
    m_Editor->OnCommand(qseCMD_COMPILE_FILE);
    m_Runtime.m_Runner.RunLatents(0); // the wait mode's stop request is carried out
    Nudge();
    const std::vector<std::string> rows = Rows(qseLIST_OUTPUT);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "bad.scp Line:1 __14h:05mn:09s__ Compiled Dir: " + folder);
    // The text after "Error: " is left open. Searching backwards from position 0 can match at the
    // start alone, so this is a prefix test.
    EXPECT_EQ(rows[1].rfind("bad.scp Line:3 Error: ", 0), 0u) << rows[1];
    // The 6 is the length of " Dir: ", so the substring is exactly the end of the row from that
    // mark on.
    EXPECT_EQ(rows[1].substr(rows[1].size() - folder.size() - 6), " Dir: " + folder);
    // A click on the error row goes to the line before the row's line.
    m_Editor->GetList(qseLIST_OUTPUT).Select(1);
    m_Editor->GetList(qseLIST_OUTPUT).m_Clicked = true;
    // The caret is put at the start first, so that its later position can be due to nothing but
    // the click.
    m_Editor->GetText().SetSelection(0, 0);
    qseMain::Show(true);
    m_Editor->OnTimer(0);
    EXPECT_EQ(m_Editor->GetText().GetCaretLine(), 1u);
}

TEST_F(qseViewsTest, ADuplicateDeclarationIsShownOnlyWhenItComesTwiceInOneCompileCommand)
{
    m_Editor->ClearOutput();
    // The first message is held back but remembered. The identical second one is shown, giving one
    // row for two calls.
    m_Editor->AddOutputRow(false, "c:\\s\\a.scp", 4, "Fonction Tick deja declaree");
    EXPECT_TRUE(Rows(qseLIST_OUTPUT).empty());
    m_Editor->AddOutputRow(false, "c:\\s\\a.scp", 4, "Fonction Tick deja declaree");
    // An ordinary message appears at its first arrival. Its forward slashes are turned, so both
    // rows name the folder c:\s.
    m_Editor->AddOutputRow(false, "c:/s/a.scp", 5, "note");
    EXPECT_EQ(Rows(qseLIST_OUTPUT),
              (std::vector<std::string>{"a.scp Line:4 Warning: Fonction Tick deja declaree Dir: c:\\s",
                                        "a.scp Line:5 Warning: note Dir: c:\\s"}));
    // The stored paths run parallel to the rows: index 1 belongs to the note and holds its path
    // with backslashes.
    EXPECT_STREQ(m_Editor->GetOutputPaths()[1].c_str(), "c:\\s\\a.scp");
    // A recompile of everything empties the output and the seen messages first.
    m_Editor->OnCommand(qseCMD_RECOMPILE_ALL);
    // Wait mode is on here, so the runner's pass has to come before Nudge for the recompile to
    // happen.
    m_Runtime.m_Runner.RunLatents(0);
    Nudge();
    for (const std::string& row : Rows(qseLIST_OUTPUT))
        EXPECT_EQ(row.find("deja declaree"), std::string::npos) << row;
}

TEST_F(qseViewsTest, FunctionAndBreakpointRowClicksOpenTheFileAtTheLine)
{
    qseMain::Show(true);
    // The function row goes to its declaration line and finds its name there.
    const std::vector<std::string> rows = Rows(qseLIST_FUNCTIONS);
    // The list is unsorted, so index 3 is the fourth function compiled, after Tick, Add and Loop.
    m_Editor->GetList(qseLIST_FUNCTIONS).Select(3); // void Init()
    m_Editor->GetList(qseLIST_FUNCTIONS).m_Clicked = true;
    m_Editor->OnTimer(0);
    EXPECT_TRUE(qseMain::SamePath(m_Editor->GetCurrentFile().c_str(), (Dir() + "/a.scp").c_str()));
    // The selection starts at the name and not at the start of the line, so it lies behind "void
    // ".
    EXPECT_EQ(m_Editor->GetText().GetSelectionStart(), m_Editor->GetText().GetText().find("Init("));
    // A breakpoint row of the other file opens it at its line.
    m_Editor->AddBreakPointRow((Dir() + "/b.scp").c_str(), 4);
    m_Editor->GetList(qseLIST_BREAKPOINTS).Select(0);
    m_Editor->GetList(qseLIST_BREAKPOINTS).m_Clicked = true;
    m_Editor->OnTimer(0);
    EXPECT_TRUE(qseMain::SamePath(m_Editor->GetCurrentFile().c_str(), (Dir() + "/b.scp").c_str()));
    EXPECT_EQ(m_Editor->GetText().GetCaretLine(), 3u);
    // A click beyond the stored rows does nothing.
    m_Editor->GetList(qseLIST_OUTPUT).Select(5);
    m_Editor->GetList(qseLIST_OUTPUT).m_Clicked = true;
    m_Editor->OnTimer(0);
    EXPECT_TRUE(qseMain::SamePath(m_Editor->GetCurrentFile().c_str(), (Dir() + "/b.scp").c_str()));
}

TEST_F(qseViewsTest, InfoScriptCompileListsTypesNativesFilesGlobalsAndScriptFunctions)
{
    m_Editor->OnCommand(qseCMD_WRITE_COMPILE_INFO);
    const std::string text = Read(Dir() + "/InfoScriptCompile.txt");
    // The written file must equal the text built in memory, so the checks below on one hold for
    // both.
    ASSERT_EQ(text, std::string(m_Editor->BuildCompileInfo().c_str()));
    const std::string stars = "*************************\n";
    ASSERT_EQ(text.rfind(stars + "** Types :\n" + stars + "\n", 0), 0u);
    // Each offset points at the blank lines before a heading, so cutting the text from one offset
    // to the next gives exactly one section. The headings are matched letter for letter.
    const size_t wraps = text.find("\n\n\n" + stars + "** Wrap Functions :\n" + stars + "\n");
    const size_t files = text.find("\n\n\n" + stars + "** Scipt files :\n" + stars + "\n");
    const size_t globals = text.find("\n\n\n" + stars + "** Globals :\n" + stars + "\n");
    const size_t functions = text.find("\n\n\n" + stars + "** Script Functions :\n" + stars + "\n");
    // If a heading were missing its offset would be npos, the largest value. The chain of checks
    // stops the test before such an offset is used to cut the text.
    ASSERT_NE(wraps, std::string::npos);
    ASSERT_LT(wraps, files);
    ASSERT_LT(files, globals);
    ASSERT_LT(globals, functions);
    const std::string types = text.substr(0, wraps);
    // The newline on both sides makes this match a whole line, not part of a longer type name.
    EXPECT_NE(types.find("\nvoid\n"), std::string::npos);
    EXPECT_NE(types.find("\ns32\n"), std::string::npos);
    // Natives are searched for one known entry, while the files, globals and script functions
    // below are compared in full because the fixture fixes their contents.
    EXPECT_NE(text.substr(wraps, files - wraps).find("\ns32 Random(s32)\n"), std::string::npos);
    EXPECT_EQ(text.substr(files, globals - files), "\n\n\n" + stars + "** Scipt files :\n" + stars + "\n" +
                                                       Normalized(Dir() + "/b.scp") + "\n" +
                                                       Normalized(Dir() + "/a.scp") + "\n");
    EXPECT_EQ(text.substr(globals, functions - globals),
              "\n\n\n" + stars + "** Globals :\n" + stars + "\ns32 g_Count\nf32 g_Speed\n");
    EXPECT_EQ(text.substr(functions), "\n\n\n" + stars + "** Script Functions :\n" + stars +
                                          "\nvoid Tick()\ns32 Add(s32,s32)\nvoid Loop()\nvoid Init()\n");
}

TEST_F(qseViewsTest, AReportThatCannotBeWrittenLeavesTheOldFile)
{
    Write("InfoScriptCompile.txt", "old report\n");
    // Mode 0555 takes write permission from the folder, so nothing can be created or replaced in
    // it, while the old report stays readable.
    ASSERT_EQ(chmod(Dir().c_str(), 0555), 0);
    // Root is not bound by permission bits, so the failing write can be tested for other users
    // only.
    if (getuid() != 0)
    {
        EXPECT_FALSE(m_Editor->WriteCompileInfo());
        EXPECT_EQ(Read(Dir() + "/InfoScriptCompile.txt"), "old report\n");
    }
    // Write permission is given back before the second attempt, which shows that the earlier
    // failure does not keep a later report from being written.
    chmod(Dir().c_str(), 0755);
    EXPECT_TRUE(m_Editor->WriteCompileInfo());
    EXPECT_NE(Read(Dir() + "/InfoScriptCompile.txt"), "old report\n");
}

} // namespace
