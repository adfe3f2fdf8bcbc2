// Tests of the macro module: its tables, the recorded pieces and their waits, the recording's end by its limit and
// by Reset, a pause not counted, the macro file written, escaped and compiled, and the camera sampled.
#include "genModuleMacro.h"
#include "genCameraTestWorld.h"
#include "genModuleChrono.h"
#include "qkClock.h"
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "vhTempFolder.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Hands out one millisecond time to the clocks the tests install: a test advances it and the
// module sees exactly that much time pass, with no real waiting. Script calls and error reports
// made along the way land in the two lists below, which a test reads after the step it checks.
// SetUp resets all three, since they outlive each fixture.
uint64_t s_MacroTime = 0;
std::vector<std::string> s_MacroReports;
std::vector<std::string> s_MacroExecuted;

class MacroHandClock : public qkClock
{
public:
    uint64_t GetTime() override { return s_MacroTime; }
};

bool CatchMacroReport(const qkErrorInfo& info)
{
    // Keeps the text as a std::string, so a test can still search it after the handler has
    // returned.
    s_MacroReports.emplace_back(info.m_Message);
    return true;
}

// The order of the words is kept, because the commands read them by position: "10", "20", "30"
// become the three colour arguments in that order.
qkVString MacroWords(std::initializer_list<const char*> words)
{
    qkVString list;
    for (const char* word : words)
        list.push_back(qkString(word));
    return list;
}

// A missing file gives an empty string, so a macro that was not written shows up as a failed
// comparison and not as a crash.
std::string ReadMacroFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A clock in the test's hand, the macro module ignited, its file in a fresh folder.
class genModuleMacroTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_MacroTime = 1000000;
        s_MacroReports.clear();
        s_MacroExecuted.clear();
        // The macro module is never handed a clock: it shares only the controller with this
        // chrono, so the hand clock goes in here, before Ignite and before any recording starts.
        m_Chrono.SetClock(std::make_unique<MacroHandClock>());
        ASSERT_TRUE(m_Folder.Make("genModuleMacroTest"));
        m_Path = (m_Folder.Path() / "Macro.scp").string();
        // The path is static and is set before Ignite, so the module never reads or writes a macro
        // file outside the test's own folder.
        genModuleMacro::SetMacroPath(qkString(m_Path.c_str()));
        // The previous handler comes back from the call and is kept for TearDown, since the error
        // manager outlives the fixture.
        m_Kept = qkErrorManager::Get()->SetDefaultHandler(CatchMacroReport);
        // Warnings are logged by their own handler: the test takes them too.
        qkErrorManager::Get()->GetError(qkERR_WARNING, m_KeptWarning);
        // Only the code and the handler are changed on a copy of the entry; the entry read from
        // the manager stays untouched so that TearDown can put it back whole.
        qkErrorEntry warning = m_KeptWarning;
        warning.m_Code = qkERR_WARNING;
        warning.m_Handler = CatchMacroReport;
        qkErrorManager::Get()->SetHandler(warning);
        ASSERT_TRUE(m_Macro.Ignite("genModuleMacro"));
    }
    void TearDown() override
    {
        // The module goes down first, while its path and the catching handlers are still in place.
        // What follows undoes process-wide settings that would otherwise leak into the next test.
        m_Macro.Shutdown();
        genModuleMacro::SetMacroPath(qkString());
        // A test may have set a callback that counts into its own local variable; left in place, a
        // later recording would write through a dead pointer.
        genModuleMacro::SetCloseEditor(nullptr);
        qkErrorManager::Get()->SetHandler(m_KeptWarning);
        qkErrorManager::Get()->SetDefaultHandler(m_Kept);
    }
    // The script functions a macro calls, as natives: the instructions they run are kept.
    static void DeclareMacroFunctions(qscRuntime& runtime)
    {
        // The functions go into the table of the runtime passed in, so this has to run after each
        // qscInit and before a macro that calls them is compiled.
        qscFunctionCtrl& functions = runtime.m_Functions;
        // The native finds its string argument as a pointer at P[-2] and copies the text, so the
        // list stays valid once the script's stack is gone.
        functions.SetNativeFunction(
            functions.DeclareFunction1("ExecInstruction", "s32", "qkString", 0),
            [](qscStackEntry* P) { s_MacroExecuted.emplace_back(static_cast<qkString*>(P[-2])->c_str()); });
        // The sleep does nothing, so a replayed macro runs through its waits at once.
        functions.SetNativeFunction(functions.DeclareFunction1("SleepLatentNbMilliSec", "s32", "s32", 0),
                                    [](qscStackEntry*) {});
    }

    // Declared before the two modules because both take its address; members are destroyed in
    // reverse, so it also outlives them.
    wdControllerBase m_Controller;
    genModuleChrono m_Chrono{&m_Controller};
    genModuleMacro m_Macro{&m_Controller};
    vhTempFolder m_Folder;
    std::string m_Path;
    qkErrorHandler m_Kept = nullptr;
    qkErrorEntry m_KeptWarning;
};

TEST_F(genModuleMacroTest, IgniteRegistersTwoCategoriesAndFiveCommandsOnlyTheCameraPeriodic)
{
    EXPECT_EQ(genModuleMacro::GetInstance(), &m_Macro);
    EXPECT_STREQ(m_Macro.GetName(), "genModuleMacro");
    EXPECT_TRUE(m_Macro.IsIdle());
    EXPECT_TRUE(m_Macro.IsCategoryEnabled("standard"));
    EXPECT_TRUE(m_Macro.IsCategoryEnabled("instance"));
    EXPECT_FALSE(m_Macro.IsCategoryEnabled("never registered"));
    // One row for each registered command. The last has no callback, which is why RunCommand
    // further down returns false for it although FindCommand finds it.
    const struct
    {
        const char* m_Name;
        bool m_Periodic;
        bool m_HasCallback;
    } rows[] = {
        {"Camera's Interpolated Directions", true, true},
        {"Message to player", false, true},
        {"Play a sound", false, true},
        {"Change background Color", false, true},
        {"Make instance way point", false, false},
    };
    // The exact count catches a command added without a row here, which the loop alone would miss.
    EXPECT_EQ(m_Macro.GetCommandCount(), 5u);
    for (const auto& row : rows)
    {
        const genMacroCommand* command = m_Macro.FindCommand(row.m_Name);
        ASSERT_NE(command, nullptr) << row.m_Name;
        EXPECT_EQ(command->m_Periodic, row.m_Periodic) << row.m_Name;
        EXPECT_EQ(command->m_Callback != nullptr, row.m_HasCallback) << row.m_Name;
        EXPECT_EQ(command->m_Period, 4000u);
        EXPECT_EQ(command->m_User, &m_Macro);
    }
    // A second registration of a name changes nothing.
    m_Macro.AddCommand("Play a sound", nullptr, nullptr, 10, true);
    // Switched off first, so that adding the category again would show if it reset the flag to
    // enabled.
    m_Macro.EnableCategory("instance", false);
    m_Macro.AddCategory("instance");
    EXPECT_EQ(m_Macro.GetCommandCount(), 5u);
    EXPECT_FALSE(m_Macro.FindCommand("Play a sound")->m_Periodic);
    EXPECT_FALSE(m_Macro.IsCategoryEnabled("instance"));
    EXPECT_FALSE(m_Macro.RunCommand("Make instance way point", qkVString()));
    // An unknown name gives the same false as a command without a callback.
    EXPECT_FALSE(m_Macro.RunCommand("No such command", qkVString()));
    // Serialize writes no block.
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_FALSE(m_Macro.Serialize(stream));
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_TRUE(m_Macro.HasNoSituationData());
}

TEST_F(genModuleMacroTest, PiecesAreRecordedAfterTheirScaledWaitsOnlyWhileRecordingTheStandardCategory)
{
    // Nothing is recorded before a recording starts.
    m_Macro.AppendWait();
    // The result is not checked here: what matters is that the body stays empty before
    // BeginRecording.
    m_Macro.RunCommand("Message to player", MacroWords({"hello"}));
    EXPECT_TRUE(m_Macro.GetBody().IsEmpty());

    m_Macro.BeginRecording("Tour");
    EXPECT_FALSE(m_Macro.IsIdle());
    // Waits are recorded at the speed factor 0.2: 1000 ms become 200, the 2500 ms below become 500
    // and the 50 ms become 10.
    s_MacroTime += 1000;
    // Each word is followed by a space, the last one too, hence the blank before the closing quote
    // in the expected text. The quotes around town are escaped, or they would end the script's
    // string early.
    EXPECT_TRUE(m_Macro.RunCommand("Message to player", MacroWords({"Welcome", "to", "\"town\""})));
    s_MacroTime += 2500;
    m_Macro.RunCommand("Play a sound", MacroWords({"LIGHTMESSAGE"}));
    s_MacroTime += 50;
    // Two words are too few for a colour and leave no call in the body. The next call has four and
    // uses the first three, so the pair adds one wait and one colour line.
    m_Macro.RunCommand("Change background Color", MacroWords({"10", "20"}));
    m_Macro.RunCommand("Change background Color", MacroWords({"10", "20", "30", "40"}));
    EXPECT_STREQ(m_Macro.GetBody().c_str(), "\n    SleepLatentNbMilliSec(200);"
                                            "\n    MsgPlayer(\"Welcome to \\\"town\\\" \");"
                                            "\n    SleepLatentNbMilliSec(500);"
                                            "\n    PlaySound(\"LIGHTMESSAGE\");"
                                            "\n    SleepLatentNbMilliSec(10);"
                                            "\n    sgSetBackgroundColor(10, 20, 30);");

    // With the standard category off nothing more is recorded.
    const std::string before = m_Macro.GetBody().c_str();
    // The switch holds for all three ways into the body: a wait, an instruction and a command.
    m_Macro.EnableCategory("standard", false);
    m_Macro.AppendWait();
    m_Macro.AppendInstruction("Fps");
    m_Macro.RunCommand("Play a sound", MacroWords({"CLICK"}));
    EXPECT_EQ(before, m_Macro.GetBody().c_str());
}

TEST_F(genModuleMacroTest, ARecordingReachingItsLimitEndsByItselfAndWritesTheMacro)
{
    int closed = 0;
    // The callback has no captures, so it reaches the counter through a static pointer, which is
    // set anew on each run of the test.
    static int* s_Closed = nullptr;
    s_Closed = &closed;
    genModuleMacro::SetCloseEditor([] { ++*s_Closed; });
    m_Macro.BeginRecording("Tour");
    // At the factor 0.2 these 5000 ms are written as a wait of 1000.
    s_MacroTime += 5000;
    m_Macro.AppendWait();
    m_Macro.AppendInstruction("Fps");
    m_Macro.MarkAction();
    // 5000 + 94999 = 99999 ms, one below the limit of 100000, so this Process must leave the
    // recording running.
    s_MacroTime += 94999;
    m_Macro.Process();
    EXPECT_TRUE(m_Macro.IsRecording());
    EXPECT_EQ(m_Macro.GetElapsed(), 99999u);
    // The last millisecond reaches the limit exactly, which is enough to end the recording. The
    // end is noticed in Process, not when the clock moves.
    s_MacroTime += 1;
    m_Macro.Process();
    EXPECT_FALSE(m_Macro.IsRecording());
    EXPECT_TRUE(m_Macro.IsIdle());
    EXPECT_EQ(m_Macro.GetElapsed(), 100000u);
    EXPECT_EQ(closed, 1);
    // The body is set into a function without parameters named after the recording. The
    // instruction already ends in a semicolon and the frame adds its own, so two in a row are
    // expected.
    EXPECT_EQ(ReadMacroFile(m_Path), "\n\ns32 Tour()\n{\n    \n    SleepLatentNbMilliSec(1000);"
                                     "\n    ExecInstruction(\"Fps\");;\n}\n");
    // Without a script runtime nothing compiles, and nothing is reported for it.
    EXPECT_TRUE(s_MacroReports.empty());
}

TEST_F(genModuleMacroTest, APauseOfAnyLengthAddsNothingToTheElapsedTime)
{
    m_Macro.BeginRecording("Tour");
    s_MacroTime += 10000;
    // Brings the elapsed time to 10000 ms before the pause starts.
    m_Macro.Process();
    m_Macro.Pause(true);
    EXPECT_TRUE(m_Macro.IsSuspended());
    EXPECT_FALSE(m_Macro.IsRecording());
    // Five times the recording's limit: if paused time counted, the Process below would end the
    // recording.
    s_MacroTime += 500000;
    m_Macro.Process();
    m_Macro.Pause(false);
    EXPECT_TRUE(m_Macro.IsRecording());
    EXPECT_FALSE(m_Macro.IsSuspended());
    s_MacroTime += 10000;
    m_Macro.Process();
    // 10000 ms before the pause and 10000 after it; the 500000 between them are left out.
    EXPECT_EQ(m_Macro.GetElapsed(), 20000u);
    // A pause with no recording suspends nothing.
    m_Macro.Reset();
    m_Macro.Pause(true);
    EXPECT_FALSE(m_Macro.IsSuspended());
}

TEST_F(genModuleMacroTest, ResetEndsARecordingAndRestartLeavesTheModuleIdle)
{
    // The third row has no body and expects no file: an empty recording is dropped instead of
    // written as an empty function.
    const struct
    {
        bool m_Restart;
        bool m_WithBody;
        bool m_Written;
    } rows[] = {{false, true, true}, {true, true, true}, {false, false, false}};
    for (const auto& row : rows)
    {
        // Removes the file of the row before, so that its presence at the end tells only about
        // this row.
        std::remove(m_Path.c_str());
        m_Macro.BeginRecording("Tour");
        if (row.m_WithBody)
            m_Macro.AppendInstruction("Fps");
        if (row.m_Restart)
            m_Macro.Restart();
        else
            m_Macro.Reset();
        EXPECT_FALSE(m_Macro.IsRecording());
        // After Reset the module has stopped recording but is not idle yet; only Restart leaves it
        // idle.
        EXPECT_EQ(m_Macro.IsIdle(), row.m_Restart);
        EXPECT_TRUE(m_Macro.GetBody().IsEmpty());
        EXPECT_TRUE(m_Macro.GetMacroName().IsEmpty());
        // The limit and the speed factor are back at their defaults, and -1 stands for no pending
        // call.
        EXPECT_EQ(m_Macro.GetLimit(), 100000u);
        EXPECT_FLOAT_EQ(m_Macro.GetSpeedFactor(), 0.2f);
        EXPECT_EQ(m_Macro.GetPendingCall(), -1);
        EXPECT_EQ(std::ifstream(m_Path).good(), row.m_Written) << row.m_Restart << row.m_WithBody;
    }
}

TEST_F(genModuleMacroTest, AQuotedLineIsRecordedEscapedAndTheMacroCompilesAndReplaysIt)
{
    // The script runtime has to exist, with both functions declared, before WriteMacro, which
    // compiles what it writes.
    qscRuntime& runtime = qscInit();
    DeclareMacroFunctions(runtime);
    m_Macro.BeginRecording("QuotedTour");
    s_MacroTime += 500;
    // 500 ms at the factor 0.2 give the recorded wait of 100.
    m_Macro.AppendWait();
    m_Macro.AppendInstruction("Say \"hello\" there");
    m_Macro.MarkAction();
    const qkString body = m_Macro.GetBody();
    EXPECT_STREQ(body.c_str(), "\n    SleepLatentNbMilliSec(100);\n    ExecInstruction(\"Say \\\"hello\\\" there\");");
    EXPECT_TRUE(m_Macro.WriteMacro("QuotedTour", body));
    EXPECT_TRUE(s_MacroReports.empty());
    // The empty list of type names asks for the function without parameters. A result of zero or
    // more is a usable index, so it is asserted before the function is run.
    const int32_t function = runtime.m_Functions.FindFunctionByTypeNames("QuotedTour", qkVString());
    ASSERT_GE(function, 0);
    runtime.m_Runner.ExecFunction(function);
    ASSERT_EQ(s_MacroExecuted.size(), 1u);
    // The text has gone through escaping, the file, the compiler and the call, and comes out with
    // its plain quotes as it went in.
    EXPECT_EQ(s_MacroExecuted[0], "Say \"hello\" there");
    // The file left by this run compiles again at the next start.
    m_Macro.Reset();
    // Dropping the runtime also drops the compiled function, so the compile below has only the
    // file to work from. The new runtime needs its natives declared again first.
    qscShutdown();
    DeclareMacroFunctions(qscInit());
    EXPECT_TRUE(m_Macro.CompileMacroScript());
    qscShutdown();
}

TEST_F(genModuleMacroTest, NoMacroFileCompilesNothingAndABrokenOneIsReportedOnce)
{
    qscInit();
    EXPECT_FALSE(m_Macro.CompileMacroScript());
    EXPECT_TRUE(s_MacroReports.empty());
    // The temporary stream is closed at the end of this statement, so the whole text is on disk
    // before the compile. Neither the parameter list nor the body is closed.
    std::ofstream(m_Path) << "s32 Broken(\n{\n";
    s_MacroReports.clear();
    EXPECT_FALSE(m_Macro.CompileMacroScript());
    // Only the module's own message is counted, because other reports may arrive for the same
    // broken script.
    int warnings = 0;
    for (const std::string& report : s_MacroReports)
        warnings += report.find("does not compile") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Emptied so that the loop below sees the second attempt alone: it fails again but does not
    // repeat the message.
    s_MacroReports.clear();
    EXPECT_FALSE(m_Macro.CompileMacroScript());
    for (const std::string& report : s_MacroReports)
        EXPECT_EQ(report.find("does not compile"), std::string::npos);
    qscShutdown();
}

TEST_F(genModuleMacroTest, ThePendingCallEndsWhenTheRunnerNoLongerRunsIt)
{
    m_Macro.Reset();
    // The number is arbitrary: this test starts no script runtime and executes nothing, so no
    // runner can be busy with the call.
    m_Macro.SetPendingCall(7);
    EXPECT_FALSE(m_Macro.IsIdle());
    m_Macro.Process();
    EXPECT_EQ(m_Macro.GetPendingCall(), -1);
    EXPECT_TRUE(m_Macro.IsIdle());
}

// The periodic camera command samples the current camera of an ignited camera module.
class genModuleMacroCameraTest : public genCameraModuleFixture
{
};

TEST_F(genModuleMacroCameraTest, TheCameraIsSampledEveryFourSecondsOfARecording)
{
    wdControllerBase controller;
    genModuleChrono chrono(&controller);
    chrono.SetClock(std::make_unique<MacroHandClock>());
    genModuleMacro macro(&controller);
    macro.Ignite("genModuleMacro");
    // The recording's time counts from BeginRecording, so the starting value does not matter as
    // long as it is set before that call.
    s_MacroTime = 20000;
    // Fractions and negative values show the rounding: coordinates are cut towards zero and
    // written with ".0", so -30.2 becomes -30.0.
    m_Camera->SetPosition(P3f(1000.75f, -2000.5f, 3000.0f), true);
    m_Camera->SetTarget(P3f(10.0f, 20.9f, -30.2f), true);
    macro.BeginRecording("Cam");
    // One millisecond short of the 4000 ms period, so no sample is due yet.
    s_MacroTime += 3999;
    macro.Process();
    EXPECT_TRUE(macro.GetBody().IsEmpty());
    s_MacroTime += 1;
    macro.Process();
    // The expected numbers come from the camera itself and not from the values set above, so the
    // test holds even if the camera adjusts them.
    const P3f& eye = m_Camera->GetPosition();
    const P3f& target = m_Camera->GetTarget();
    qkString expected;
    // 800 is the 4000 ms period at the factor 0.2, so the replayed camera moves on the same scale
    // as the recorded waits.
    expected.Sprintf("\n    SetCurCameraDirectionNbMilliSec(800, %d.0, %d.0, %d.0, %d.0, %d.0, %d.0);", int(eye.x),
                     int(eye.y), int(eye.z), int(target.x), int(target.y), int(target.z));
    EXPECT_STREQ(macro.GetBody().c_str(), expected.c_str());
    s_MacroTime += 4000;
    macro.Process();
    const std::string body = macro.GetBody().c_str();
    // The search starts behind the first call's closing bracket, so only a second sample can
    // satisfy it.
    EXPECT_EQ(body.find("SetCurCameraDirectionNbMilliSec(800", body.find(")") + 1) != std::string::npos, true);
    macro.Shutdown();
}

} // namespace
