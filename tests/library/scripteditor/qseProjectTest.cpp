// Tests of script projects (read, written and read again, the sample project of the data folder) and of
// the deferred compile requests.
#include "qseEditorTestSupport.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

// Compiles small script projects in a temporary editor and checks the file list, output rows,
// saved project text and script globals that result. A compile command sent to the editor is held
// as a request, and Nudge, which passes a message to the text control, is what carries it out.
// While wait mode is on and processes are suspended, the runner must first make a pass that
// destroys them. Tests therefore follow the order command, runner pass, Nudge, and read the output
// rows last. The numbers beside the script text below are its line numbers, which the breakpoint
// test relies on.
const char* const kLoop = "s32 g_Runs;\n"                  // 1
                          "void Loop()\n"                  // 2
                          "{\n"                            // 3
                          "    while (1)\n"                // 4
                          "    {\n"                        // 5
                          "        g_Runs = g_Runs + 1;\n" // 6
                          "        WaitTrame();\n"         // 7
                          "    }\n"                        // 8
                          "}\n"                            // 9
                          "void Once()\n"                  // 10
                          "{\n"                            // 11
                          "    g_Runs = 100;\n"            // 12
                          "}\n";                           // 13

class qseProjectTest : public qseEditorTest
{
protected:
    // Opens loop.scp and compiles it as a project.
    std::string OpenLoop()
    {
        // The file is opened in the editor as well as compiled through the project, so tests can
        // set a breakpoint on one of its lines with a key.
        const std::string path = Write("loop.scp", kLoop);
        EXPECT_TRUE(m_Editor->LoadFile(path.c_str()));
        Write("loop.spj", "loop.scp\n");
        qseMain::OpenProject("loop.spj");
        // Drops the rows of this first compile, so that a test expecting one row afterwards counts
        // just the recompile it asked for.
        m_Editor->ClearOutput();
        return path;
    }
};

TEST(qseProjectLineTest, EntriesAreWrittenRelativeToTheCurrentFolder)
{
    struct Case
    {
        const char* m_Folder;
        const char* m_Entry;
        const char* m_Line;
    };
    const Case cases[] = {
        {"c:\\a\\b", "c:\\a\\x\\y.scp", "..\\x\\y.scp"},
        {"c:\\a\\b", "c:\\a\\b\\c\\z.scp", "c\\z.scp"},
        {"c:\\a\\b", "c:\\a\\b\\w.scp", "w.scp"},
        {"c:\\a\\b", "d:\\other\\v.scp", "d:\\other\\v.scp"},
        {"C:/A/B", "C:/A/X/Y.SCP", "..\\x\\y.scp"},
        {"c:\\a\\b\\c", "c:\\a\\y.scp", "..\\..\\y.scp"},
        {"\\work\\data", "\\work\\data\\scripts\\game.scp", "scripts\\game.scp"},
        // A folder name that merely begins like the current folder's is another folder.
        {"c:\\a\\bc", "c:\\a\\bd\\y.scp", "..\\bd\\y.scp"},
        {"c:\\a\\b", "c:\\a\\bc\\y.scp", "..\\bc\\y.scp"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(qseMain::MakeProjectLine(c.m_Folder, c.m_Entry).c_str(), c.m_Line) << c.m_Entry;
}

TEST_F(qseProjectTest, AProjectWrittenBySaveProjectCompilesTheSameFilesInTheSameOrder)
{
    ASSERT_TRUE(pfCreateFolder((Dir() + "/sub").c_str()));
    Write("sub/two.scp", "s32 g_Two;\nvoid Two()\n{\n    g_Two = 2;\n}\n");
    Write("one.scp", "s32 g_One;\nvoid One()\n{\n    g_One = 1;\n}\n");
    // The list mixes carriage returns, an empty line and a file that does not exist. None of these
    // may stop the files after them from compiling, so one.scp must still be reached.
    Write("first.spj", "sub/two.scp\r\nnone.scp\r\n\r\none.scp\r\n");
    qseMain::OpenProject("first.spj");
    const std::vector<std::string> files = Rows(qseLIST_FILES);
    // Two rows remain from four lines, in the order of the project and not of the alphabet. ASSERT
    // is used because the later checks compare against this list.
    ASSERT_EQ(files, (std::vector<std::string>{Normalized("sub\\two.scp"), Normalized("one.scp")}));
    EXPECT_GE(Function("Two"), 0);

    // The answer is queued before the command, since the command asks for the file name while it
    // runs.
    m_Host.QueueDialogAnswer((Dir() + "/saved.spj").c_str());
    m_Editor->OnCommand(qseCMD_SAVE_PROJECT);
    // The saved list is written with backslashes and plain newlines, and none.scp is gone from it.
    EXPECT_EQ(Read(Dir() + "/saved.spj"), "sub\\two.scp\none.scp\n");

    // Emptying the editor first proves that the rows seen after reopening come from the saved
    // project and not from the first compile.
    m_Editor->OnCommand(qseCMD_RESET_ALL);
    EXPECT_TRUE(Rows(qseLIST_FILES).empty());
    m_Host.QueueDialogAnswer("saved.spj");
    m_Editor->OnCommand(qseCMD_OPEN_PROJECT);
    EXPECT_EQ(Rows(qseLIST_FILES), files);
    // An unreadable project does nothing.
    m_Editor->ClearOutput();
    qseMain::OpenProject("nothing.spj");
    EXPECT_TRUE(Rows(qseLIST_OUTPUT).empty());
}

TEST_F(qseProjectTest, TheSampleProjectOfTheScriptFolderCompilesOnTheBaseScriptsAndRunsInitGame)
{
    // The base scripts and Sample.spj below are given by relative paths, so the current folder has
    // to be set before they are compiled.
    ASSERT_TRUE(pfSetCurrentFolder((std::string(VH_DATA_DIR) + "/General/Script").c_str()));
    // The objectives' and the cultures' scripts call the city's natives, which the game registers; here they do
    // nothing.
    const struct
    {
        // The table gives name, arguments, result, while DeclareFunction takes the result before
        // the arguments.
        const char* m_Name;
        qkVString m_Arguments;
        const char* m_Result;
    } natives[] = {{"RecordObjectif", {"s32", "s32", "s32", "qkString", "qkString"}, "s32"},
                   {"CallObjectifVictory", {"f32", "qkString"}, "s32"},
                   {"AddEventByDay1", {"qkString", "s32", "f32"}, "s32"},
                   {"AddEventByDate0", {"qkString", "s32", "s32", "s32"}, "s32"},
                   {"GetCultureAttractiveness", {"s32"}, "f32"},
                   {"GetCitizenSatisfaction", {}, "f32"},
                   {"GetCultureImmigrationRate", {"s32"}, "f32"},
                   {"GetWorkerImmigrationRate", {}, "f32"},
                   {"GetHouseholdImmigrationRate", {}, "f32"},
                   {"GetCultureSnifferInfo", {"s32"}, "f32"},
                   {"AddDebugSimHint", {"qkString", "f32"}, "s32"},
                   {"PrintConsole", {"qkString"}, "s32"},
                   {"SetKeyTitle", {"qkString"}, "s32"},
                   {"MessageUserPause", {"qkString"}, "s32"},
                   {"LightMessage", {"qkString", "qkString", "s32", "s32"}, "s32"},
                   {"SetObjective", {"s32", "qkString"}, "s32"},
                   {"ExecEverySec", {"qkString", "s32"}, "s32"},
                   {"GetObjectifResult", {"s32", "s32"}, "f32"},
                   {"SetObjectiveSucceed", {"s32"}, "s32"},
                   {"StopFunction", {"qkString"}, "s32"},
                   {"ShowStartGame", {"qkString"}, "s32"},
                   {"ShowWidget", {"qkString"}, "s32"},
                   {"HideWidget", {"qkString"}, "s32"},
                   {"AddForbiddenProto", {"qkString"}, "s32"},
                   {"GetPropertyPlayerF32", {"qkString", "s32"}, "f32"},
                   {"SetTreasure", {"s32"}, "s32"},
                   {"SetMissionID", {"s32", "s32"}, "s32"},
                   {"ForceCityHallConstruction", {"s32"}, "s32"},
                   {"ExecInFewSec", {"qkString", "s32"}, "s32"},
                   {"SetCutsceneMode", {"s32"}, "s32"},
                   {"SetCutsceneBlackBorders", {"s32"}, "s32"},
                   {"SetCutsceneBlackFade", {"s32"}, "s32"},
                   {"SetCutsceneScreenText", {"qkString", "f32"}, "s32"},
                   {"SetPosWidgetTarget", {"qkString", "qkString", "s32"}, "s32"},
                   {"BlocAllInterfaceExceptWidget", {"qkString"}, "s32"},
                   {"StopBlocAllInterface", {}, "s32"},
                   {"GetPopulation", {}, "s32"},
                   {"PlayerVictory", {"qkString", "s32"}, "s32"}};
    for (const auto& native : natives)
    {
        // A negative index means the declaration failed. The test stops there with the native's
        // name, before that index is used to attach a body.
        const int32_t index =
            m_Runtime.m_Functions.DeclareFunction(native.m_Name, native.m_Result, native.m_Arguments, 0, -1);
        ASSERT_GE(index, 0) << native.m_Name;
        m_Runtime.m_Functions.SetNativeFunction(index, [](qscStackEntry*) {});
    }
    // The scenario's scripts call the standard ones, which the game compiles first.
    for (const char* base : {"Standard/StandardBase.scp", "Standard/Standard.scp", "../CodePure/cultures.cpp",
                             "../CodePure/simfunctions.cpp", "../../interface/OverlayEditor.scp"})
        ASSERT_TRUE(m_Runtime.m_Compiler.Compile(base)) << base;
    // Opened last, because the project's scripts need both the natives and the base scripts to be
    // known already.
    qseMain::OpenProject("Sample.spj");
    const std::vector<std::string> files = Rows(qseLIST_FILES);
    // The files of the compiled code: the four base scripts that hold code and the scenario's.
    ASSERT_EQ(files.size(), 5u);
    size_t scenario = 0;
    // Each row is copied, so lowering its case leaves the list itself as it was.
    for (std::string row : files)
    {
        // The cast to unsigned char matters: tolower is undefined for a negative char, which a
        // byte above 127 can be.
        std::transform(row.begin(), row.end(), row.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // Counting instead of stopping at the first match also catches a scenario listed twice.
        scenario += row.find("sample.scp") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(scenario, 1u);
    // An error or warning row lacks this text, so it fails the test and is printed in full.
    for (const std::string& row : Rows(qseLIST_OUTPUT))
        EXPECT_NE(row.find(" Compiled Dir: "), std::string::npos) << row;
    EXPECT_TRUE(m_Runtime.m_BreakPoints.GetFailedFiles().empty());
    // InitGame is run directly and returns with g_Houses at 5 and one suspended process left
    // behind in the runner.
    m_Runtime.m_Runner.ExecFunction(Function("InitGame"));
    EXPECT_EQ(Global("g_Houses"), 5);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
}

TEST_F(qseProjectTest, ARecompileInWaitModeWaitsForTheRunnerToStopItsProcesses)
{
    OpenLoop();
    // Static, so that the callback below can count without capturing anything.
    static int s_After = 0;
    qseMain::s_AfterRecompileAll = [] { ++s_After; };
    m_Runtime.m_Runner.AddLatent(Function("Loop"));
    // One pass runs Loop from its start to WaitTrame, where it suspends with g_Runs at 1.
    m_Runtime.m_Runner.RunLatents(0);
    EXPECT_EQ(Global("g_Runs"), 1);

    // In wait mode the key does two things at once: it records the compile request and asks the
    // runner to stop its processes.
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_F7, qseMessageTarget::Main));
    EXPECT_TRUE(m_Editor->IsCompileRequested());
    EXPECT_TRUE(m_Runtime.m_Runner.IsStopRequested());
    // This message comes before the runner's pass, so the request must survive it and the callback
    // must not have run yet.
    Nudge();
    EXPECT_TRUE(m_Editor->IsCompileRequested());
    EXPECT_EQ(s_After, 0);
    // The runner's next pass destroys the processes; then the next message to the text control compiles.
    m_Runtime.m_Runner.RunLatents(40);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 0);
    Nudge();
    EXPECT_FALSE(m_Editor->IsCompileRequested());
    EXPECT_EQ(s_After, 1);
    // The project has one file and OpenLoop cleared the output, so a single row shows that one
    // compile took place.
    EXPECT_EQ(Rows(qseLIST_OUTPUT).size(), 1u);
    // The callback is static and outlives the test, so it is cleared to keep later recompiles from
    // calling it.
    qseMain::s_AfterRecompileAll = nullptr;
}

// The code store's words never move, so a compile leaves the suspended processes to go on with their code.
TEST_F(qseProjectTest, ACompileWithoutWaitModeLeavesSuspendedProcessesRunning)
{
    OpenLoop();
    // The command toggles. The test above gets wait mode without sending it, so here it switches
    // the mode off.
    m_Editor->OnCommand(qseCMD_WAIT_MODE);
    m_Runtime.m_Runner.AddLatent(Function("Loop"));
    m_Runtime.m_Runner.RunLatents(0);
    ASSERT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
    // Control is pressed and released by messages of its own around F7, so the release keeps it
    // from counting as held for later keys.
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_CONTROL, qseMessageTarget::Main));
    m_Editor->HandleMessage(qseMessage::Key(qseKEY_F7, qseMessageTarget::TextControl));
    m_Editor->HandleMessage(qseMessage::KeyUp(qseKEY_CONTROL, qseMessageTarget::Main));
    // Only a message that reaches the text control performs it.
    EXPECT_TRUE(m_Editor->IsCompileRequested());
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
    Nudge();
    EXPECT_FALSE(m_Editor->IsCompileRequested());
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
    EXPECT_EQ(Rows(qseLIST_OUTPUT).size(), 1u);
    // The process resumes after its WaitTrame, goes round the loop and adds one. The result 2
    // shows that the compile kept both its place in the code and the value 1 of g_Runs.
    m_Runtime.m_Runner.RunLatents(40);
    EXPECT_EQ(Global("g_Runs"), 2);
    EXPECT_EQ(m_Runtime.m_Runner.GetLatentCount(), 1);
}

TEST_F(qseProjectTest, CompileOfTheOpenedFileWithoutOneOnlyClearsTheRequest)
{
    // With wait mode off the request needs no runner pass, and Nudge alone decides its outcome.
    m_Editor->OnCommand(qseCMD_WAIT_MODE);
    m_Editor->OnCommand(qseCMD_COMPILE_FILE);
    // No file was loaded, so the request is taken and dropped without adding an output row.
    Nudge();
    EXPECT_FALSE(m_Editor->IsCompileRequested());
    EXPECT_TRUE(Rows(qseLIST_OUTPUT).empty());
}

TEST_F(qseProjectTest, F7WhileStoppedEndsTheRunAndTheRecompileFollowsOutsideIt)
{
    OpenLoop();
    m_Editor->OnCommand(qseCMD_WAIT_MODE);
    KeyOnLine(12, qseKEY_F9);
    int stops = 0;
    bool compiledInside = true;
    // Called while the run is held at the breakpoint. It posts messages instead of compiling,
    // since the script's code is still in use on the stack at that moment.
    m_Host.m_OnWait = [&](qseMain& editor) {
        ++stops;
        editor.PostMessage(qseMessage::Key(qseKEY_F7, qseMessageTarget::TextControl));
        // Messages after the request are not handled: the loop has ended the run.
        editor.PostMessage(qseMessage::Key(qseKEY_F5, qseMessageTarget::TextControl));
    };
    // Emptied just before the run, so that a row found right after ExecFunction could have come
    // from nothing but a compile inside it.
    m_Editor->ClearOutput();
    m_Runtime.m_Runner.ExecFunction(Function("Once"));
    compiledInside = !Rows(qseLIST_OUTPUT).empty();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(compiledInside);
    EXPECT_EQ(Global("g_Runs"), 0);
    EXPECT_TRUE(m_Editor->IsCompileRequested());
    Nudge();
    EXPECT_FALSE(m_Editor->IsCompileRequested());
    EXPECT_EQ(Rows(qseLIST_OUTPUT).size(), 1u);
    // The breakpoint is set on the new code again, and the run now stops there once more.
    m_Host.m_OnWait = [&](qseMain& editor) {
        // The new callback adds to the same counter, so one stop in each run gives 2. It posts F5
        // alone, which lets Once finish and set 100.
        ++stops;
        editor.PostMessage(qseMessage::Key(qseKEY_F5, qseMessageTarget::TextControl));
    };
    m_Runtime.m_Runner.ExecFunction(Function("Once"));
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(Global("g_Runs"), 100);
}

} // namespace

namespace {

// A global that one file of a project declares extern and a later one defines is no fault: only what the
// whole project leaves undefined is named, once, when the project has compiled; the recompile of every
// file does the same.
TEST_F(qseProjectTest, UndefinedExternsAreNamedOnceAtTheEndOfTheProject)
{
    // The global shared is declared here and defined by the last file, so it must not be reported.
    // The global lonely is declared in two files and defined in none, so it must be reported once
    // and not twice.
    Write("uses.scp", "extern s32 shared;\nextern s32 lonely;\nvoid Use() { shared = 1; }\n");
    Write("more.scp", "extern s32 lonely;\nvoid More() { }\n");
    Write("defines.scp", "s32 shared;\n");
    Write("externs.spj", "uses.scp\nmore.scp\ndefines.scp\n");
    // Reads the output afresh at each call, so the same check serves after the open and after the
    // recompile.
    auto undefined = [this] {
        std::vector<std::string> rows;
        for (const std::string& row : Rows(qseLIST_OUTPUT))
            if (row.find("never defined") != std::string::npos)
            {
                // Keeps the text from "extern global" up to " Dir:", which removes the file, line
                // and folder so the comparison does not depend on where the test runs.
                const size_t from = row.find("extern global");
                rows.push_back(row.substr(from, row.find(" Dir:") - from));
            }
        return rows;
    };
    qseMain::OpenProject("externs.spj");
    EXPECT_EQ(undefined(), (std::vector<std::string>{"extern global lonely is never defined"}))
        << testing::PrintToString(Rows(qseLIST_OUTPUT));
    // Wait mode is switched off so that Nudge can perform the recompile without a runner pass.
    m_Editor->OnCommand(qseCMD_WAIT_MODE);
    m_Editor->OnCommand(qseCMD_RECOMPILE_ALL);
    Nudge();
    // One row, not two: the recompile starts from an empty output, so the row of the first compile
    // is not counted again.
    EXPECT_EQ(undefined().size(), 1u) << testing::PrintToString(Rows(qseLIST_OUTPUT));
}

} // namespace
