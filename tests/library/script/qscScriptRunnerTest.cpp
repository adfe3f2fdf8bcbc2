// Tests of the interpreter and the runner: immediate calls, processes, frames and the run-time checks.
#include "qkRandom.h"
#include "qkVString.h"
#include "qscDebugHooks.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A value type that counts how often it is built and released in a frame.
int g_RunnerBuilt = 0;
int g_RunnerReleased = 0;

// Each test owns a complete runtime, so function indices, globals and process ids start afresh.
// m_Runner refers into m_Runtime and therefore has to be declared after it.
class qscScriptRunnerTest : public testing::Test
{
protected:
    qscScriptRunnerTest()
    {
        // Counted is registered before a test compiles anything, so scripts can declare locals of
        // it. Its callbacks only count and leave the slot's 8 bytes alone. The counters live at
        // file scope and outlast the fixture, hence the reset to zero here.
        const int32_t counted = m_Runtime.m_Types.RegisterType("Counted", 0, nullptr);
        qscTypeInfo& info = m_Runtime.m_Types.GetTypeInfo(counted);
        info.m_SlotSize = 8;
        info.m_InitInPlace = [](void*) { ++g_RunnerBuilt; };
        info.m_Release = [](void*) { ++g_RunnerReleased; };
        g_RunnerBuilt = 0;
        g_RunnerReleased = 0;
    }

    void Compile(const char* text)
    {
        ASSERT_TRUE(
            m_Runtime.m_Compiler.CompileText("c:\\scripts\\run.scp", text, static_cast<uint32_t>(std::strlen(text))));
    }

    // The empty type list matches only functions without parameters; tests of functions with
    // parameters look them up with their type names.
    int32_t Function(const char* name) { return m_Runtime.m_Functions.FindFunctionByTypeNames(name, qkVString()); }

    // Reads the storage as an int32_t, so it suits s32 globals only. An unknown name records a
    // failure and gives -1 instead of passing a negative index to GetStorage.
    int32_t Global(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(index)) : -1;
    }

    // Matches part of a line, so a test depends on the words it names and not on the text around
    // them.
    bool Logged(const qscLogCatch& log, const char* text)
    {
        for (const std::string& line : log.Lines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    qscRuntime m_Runtime;
    qscScriptRunner& m_Runner = m_Runtime.m_Runner;
};

TEST_F(qscScriptRunnerTest, ImmediateCallRunsPastEveryWaitToItsLastStatement)
{
    Compile("s32 n;\nvoid f()\n{\n    n = 1;\n    WaitTrame();\n    n = 2;\n    WaitTrame();\n    n = 3;\n"
            "    WaitTrame();\n    n = 4;\n}\n");
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("n"), 4);
}

TEST_F(qscScriptRunnerTest, ImmediateCallPassesArgumentsAndResult)
{
    Compile("s32 add(s32 a, s32 b) { return a + b * 10; }\n"
            "s32 fib(s32 n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n");
    // The result address comes first, then one address for each argument in declaration order. The
    // factor 10 makes the order visible: 3 + 4 * 10 is 43, while swapped arguments would give 34.
    int32_t a = 3;
    int32_t b = 4;
    int32_t result = 0;
    qkVString types;
    types.emplace_back("s32");
    types.emplace_back("s32");
    m_Runner.ExecFunction(m_Runner.FindFunctionByTypeNames("add", types), &result, &a, &b);
    EXPECT_EQ(result, 43);
    // Dropping one entry leaves the single "s32" that fib takes. Each fib frame must keep its own
    // n across the first nested call, because the second call still needs it; fib(15) is 610.
    types.pop_back();
    int32_t n = 15;
    m_Runner.ExecFunction(m_Runner.FindFunctionByTypeNames("fib", types), &result, &n);
    EXPECT_EQ(result, 610);
}

TEST_F(qscScriptRunnerTest, ProcessesRunNewestFirstWithIdsFromOne)
{
    // Each process appends a digit, so the number records the order: b makes 2, then a makes 2 *
    // 10 + 1 = 21. Oldest first would give 12.
    Compile("s32 order;\nvoid a() { order = order * 10 + 1; }\nvoid b() { order = order * 10 + 2; }\n");
    EXPECT_EQ(m_Runner.AddLatent(Function("a")), 1);
    EXPECT_EQ(m_Runner.AddLatent(Function("b")), 2);
    EXPECT_EQ(m_Runner.GetLatentCount(), 2);
    EXPECT_EQ(Global("order"), 0); // nothing runs before RunLatents
    m_Runner.RunLatents(100);
    EXPECT_EQ(Global("order"), 21);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
}

TEST_F(qscScriptRunnerTest, LoopingProcessStaysUntilStopped)
{
    Compile("s32 frames;\ns32 seen;\nvoid p()\n{\n    while (1 == 1)\n    {\n        frames = frames + 1;\n"
            "        seen = GetAppliTime();\n        WaitTrame();\n    }\n}\n");
    const int32_t id = m_Runner.AddLatent(Function("p"));
    // Each run carries the process through one pass of its loop to the next WaitTrame. Five runs
    // give five frames, and the last time passed in is 5 * 40 = 200, which the script reads
    // through GetAppliTime.
    for (int32_t frame = 1; frame <= 5; ++frame)
        m_Runner.RunLatents(frame * 40);
    EXPECT_EQ(Global("frames"), 5);
    EXPECT_EQ(Global("seen"), 200);
    EXPECT_TRUE(m_Runner.IsLatentRunning(id));
    m_Runner.StopLatent(id);
    EXPECT_FALSE(m_Runner.IsLatentRunning(id));
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
}

// A native's wait stops a process right after the native's call, at any depth, and the process runs on at the
// first run at least that many milliseconds later; an immediate call runs past it.
TEST_F(qscScriptRunnerTest, ANativesWaitSleepsTheProcessUntilItsTime)
{
    qkVString argument;
    argument.emplace_back("s32");
    // Nap has to be declared before the script that calls it is compiled.
    const int32_t nap = m_Runtime.m_Functions.DeclareFunction("Nap", "s32", argument, 0, -1);
    ASSERT_GE(nap, 0);
    // Static, so that the lambda can write it without a capture. It keeps the answer of the latest
    // Nap, including through runs in which the process only sleeps.
    static bool s_Slept = true;
    m_Runtime.m_Functions.SetNativeFunction(nap, [](qscStackEntry* P) {
        // P[-2] holds the address of the native's s32 argument, not the value itself.
        s_Slept = qscScriptRunner::Get()->SleepCurrentLatent(*static_cast<const int32_t*>(P[-2]));
    });
    Compile("s32 step;\nvoid deep() { Nap(0); step = 3; }\n"
            "void p()\n{\n    step = 1;\n    Nap(100);\n    step = 2;\n    deep();\n    Nap(-5);\n    step = 4;\n}\n");
    const int32_t id = m_Runner.AddLatent(Function("p"));
    // Nap(100) at 1000 holds step at 1 through 1099 and lets go at exactly 1100. That run sets
    // step 2 and stops again inside deep() at Nap(0). The run at 1101 sets 3 and stops at Nap(-5),
    // and a second run at the same 1101 sets 4. A zero or negative wait thus still ends the
    // current run, but the next one resumes even if the time has not moved.
    const struct
    {
        int32_t m_Time;
        int32_t m_Step;
    } runs[] = {{1000, 1}, {1050, 1}, {1099, 1}, {1100, 2}, {1101, 3}, {1101, 4}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.m_Time);
        m_Runner.RunLatents(run.m_Time);
        EXPECT_TRUE(s_Slept);
        EXPECT_EQ(Global("step"), run.m_Step);
    }
    EXPECT_FALSE(m_Runner.IsLatentRunning(id));
    // An immediate call does not wait.
    m_Runner.ExecFunction(Function("p"));
    // Outside a process SleepCurrentLatent answers false, and the call goes straight on to step 4.
    EXPECT_FALSE(s_Slept);
    EXPECT_EQ(Global("step"), 4);
}

TEST_F(qscScriptRunnerTest, ProcessStartedFromAProcessRunsOneCallLater)
{
    // The child gets id 2 because p already took 1. It is added while RunLatents is working
    // through the processes and must not run within that same call, so child is still 0 after the
    // first run.
    Compile("s32 child;\ns32 id;\nvoid c() { child = child + 1; }\nvoid p() { id = AddLatent(\"c\"); }\n");
    m_Runner.AddLatent(Function("p"));
    m_Runner.RunLatents(1);
    EXPECT_EQ(Global("id"), 2);
    EXPECT_EQ(Global("child"), 0);
    m_Runner.RunLatents(2);
    EXPECT_EQ(Global("child"), 1);
}

TEST_F(qscScriptRunnerTest, ProcessStoppingItselfIsDestroyedAfterItsStep)
{
    // The script names itself by the literal id 1, which holds because it is the first process of
    // a new runtime; the check on AddLatent below guards that assumption. The process is gone once
    // the run returns, so the statement after WaitTrame is never reached.
    Compile("s32 after;\nvoid p()\n{\n    StopLatent(1);\n    WaitTrame();\n    after = 1;\n}\n");
    EXPECT_EQ(m_Runner.AddLatent(Function("p")), 1);
    m_Runner.RunLatents(1);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    m_Runner.RunLatents(2);
    EXPECT_EQ(Global("after"), 0);
}

TEST_F(qscScriptRunnerTest, ProcessWithResultButNoStorageWritesAScratchValue)
{
    // Neither start gives an address for the result. The string case matters most, since its
    // return writes to an object and not just to a plain number. The immediate call at the end
    // leaves out the result address as well.
    Compile("qkString name() { return \"valeur\"; }\ns32 number() { return 5; }\n");
    EXPECT_GT(m_Runner.AddLatent(Function("name")), 0);
    EXPECT_GT(m_Runner.AddLatent(Function("number")), 0);
    m_Runner.RunLatents(1);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    m_Runner.ExecFunction(Function("name"));
}

TEST_F(qscScriptRunnerTest, BuiltinAddLatentRefusesNativesAndUnknownNames)
{
    // Ids start at 1, so 0 can stand for a refused start. Random is refused because it is a
    // native, the other name because nothing declares it. The last statement covers limits of zero
    // and below, for which Random gives 0.
    Compile("s32 a;\ns32 b;\ns32 r;\nvoid idle() { }\n"
            "void f() { a = AddLatent(\"Random\"); b = AddLatent(\"nothing\"); r = Random(0) + Random(-3); }\n");
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("a"), 0);
    EXPECT_EQ(Global("b"), 0);
    EXPECT_EQ(Global("r"), 0);
}

// Random draws from the project's stream, so that a seed given at start (or by a test) decides the script's draws.
TEST_F(qscScriptRunnerTest, RandomDrawsFromTheProjectsStream)
{
    Compile("s32 a;\ns32 b;\nvoid f() { a = Random(1000); b = Random(7); }\n");
    // The stream is shared by the whole program, so its state is kept here and handed back to Seed
    // at the end.
    const uint32_t saved = qkGetRandom().GetState();
    qkGetRandom().Seed(12345);
    // A second generator with the same seed predicts both draws: the first modulo 1000, the second
    // modulo 7. The states are compared only after both expected draws were taken; equality then
    // shows that the script consumed no further numbers.
    qkRandom expected(12345);
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("a"), expected.Next() % 1000);
    EXPECT_EQ(Global("b"), expected.Next() % 7);
    EXPECT_EQ(qkGetRandom().GetState(), expected.GetState());
    qkGetRandom().Seed(saved);
}

TEST_F(qscScriptRunnerTest, FrameObjectIsReleasedOnceAtReturn)
{
    // outer enters inner twice, so two builds and two releases are due; a missed or doubled
    // release would change the second count. text returns a local string, so its value has to
    // reach the result before the frame releases s.
    Compile("void inner() { Counted c; }\nvoid outer() { inner(); inner(); }\n"
            "qkString text() { qkString s = \"abc\"; s = s + \"def\"; return s; }\n");
    m_Runner.ExecFunction(Function("outer"));
    EXPECT_EQ(g_RunnerBuilt, 2);
    EXPECT_EQ(g_RunnerReleased, 2);
    qkString result;
    m_Runner.ExecFunction(Function("text"), &result);
    EXPECT_STREQ(result.c_str(), "abcdef");
}

TEST_F(qscScriptRunnerTest, LocalsStartAtZeroOnEveryRun)
{
    // dirty leaves 77 and 2.5 behind in its frame, and clean then reads a local it never assigned.
    // Without clearing at entry, x could show what the earlier call left on the stack.
    Compile("s32 out;\nvoid dirty() { s32 y = 77; f32 z = 2.5; }\nvoid clean() { s32 x; out = x; }\n");
    m_Runner.ExecFunction(Function("dirty"));
    m_Runner.ExecFunction(Function("clean"));
    EXPECT_EQ(Global("out"), 0);
}

TEST_F(qscScriptRunnerTest, UnknownCodeWordReportsAndEnds)
{
    Compile("s32 n;\nvoid f() { n = 1; }\n");
    const int32_t function = Function("f");
    int32_t at = m_Runtime.m_Functions.GetCodeIndex(function);
    // The first instruction of the body becomes an unknown word.
    m_Runtime.m_Code.SetWord(at, 5000);
    qscLogCatch log;
    // The run ends at the replaced word, before the assignment, so n keeps its starting 0.
    m_Runner.ExecFunction(function);
    EXPECT_TRUE(Logged(log, "ByteCode inconnu = 5000,"));
    EXPECT_EQ(Global("n"), 0);
}

TEST_F(qscScriptRunnerTest, RunawayRecursionIsStoppedWithAReport)
{
    Compile("s32 depth;\nvoid r() { depth = depth + 1; r(); }\ns32 after;\nvoid f() { after = 1; }\n");
    qscLogCatch log;
    m_Runner.ExecFunction(Function("r"));
    // Runaway recursion can meet either of two limits, the full stack or the call depth, and the
    // test accepts both reports. The depth check below makes sure that the calls really nested
    // before one of them was hit.
    EXPECT_TRUE(Logged(log, "pile pleine") || Logged(log, "appels imbriqués trop profonds"));
    EXPECT_GT(Global("depth"), 10);
    // The runner is still usable.
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("after"), 1);
}

TEST_F(qscScriptRunnerTest, ArrayIndexOutsideItsDimensionsEndsTheRun)
{
    // Each function sets out only after its last array access, so out tells whether the run got
    // past it. In local, index 5 is beyond t[3]. In global, g[2] is accepted and g[-1] ends the
    // run before out = 2. In good, index 2 is the highest that t[3] allows.
    Compile("s32 out;\ns32 g[4];\nvoid local() { s32 t[3]; s32 i = 5; t[i] = 7; out = 1; }\n"
            "void global() { s32 i = 2; g[i] = 9; i = -1; g[i] = 3; out = 2; }\n"
            "void good() { s32 t[3]; s32 i = 2; t[i] = 7; out = t[i]; }\n");
    qscLogCatch log;
    m_Runner.ExecFunction(Function("local"));
    EXPECT_EQ(Global("out"), 0);
    m_Runner.ExecFunction(Function("global"));
    EXPECT_EQ(Global("out"), 0);
    // The report gives a pair of indices; for these arrays of one dimension the second is 0.
    EXPECT_TRUE(Logged(log, "indice de tableau hors limites (5, 0)"));
    EXPECT_TRUE(Logged(log, "indice de tableau hors limites (-1, 0)"));
    m_Runner.ExecFunction(Function("good"));
    EXPECT_EQ(Global("out"), 7);
}

TEST_F(qscScriptRunnerTest, ResetStopsProcessesAndEmptiesTheCode)
{
    Compile("void p() { while (1 == 1) WaitTrame(); }\n");
    m_Runner.AddLatent(Function("p"));
    m_Runner.RunLatents(1);
    m_Runner.Reset();
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    EXPECT_EQ(m_Runtime.m_Code.Size(), 0);
    // Whatever the lookup by name answers after the reset, it must not be a function with script
    // code, and starting it must give 0.
    EXPECT_FALSE(m_Runtime.m_Functions.IsScriptFunction(Function("p")));
    EXPECT_EQ(m_Runner.AddLatent(Function("p")), 0);
}

TEST_F(qscScriptRunnerTest, StepBudgetEndsAnEndlessImmediateCall)
{
    Compile("void f() { while (1 == 1) { } }\n");
    // The loop has no wait and its condition stays true, so running out of these 10000 steps is
    // what ends the call.
    m_Runner.SetStepBudget(10000);
    qscLogCatch log;
    m_Runner.ExecFunction(Function("f"));
    EXPECT_TRUE(Logged(log, "nombre d'instructions"));
}

} // namespace

namespace {

// The code store keeps its words where they are: a process started before another file compiles goes on,
// with its constants, to its end, and the new file's functions run beside it.
TEST_F(qscScriptRunnerTest, AProcessStartedBeforeASecondFileCompilesGoesOnToItsEnd)
{
    // Each of the three passes adds 1.5 to sum and 7 to frames, then waits. The final 1000 is
    // added only when the loop is left normally, which makes 3 * 7 + 1000 = 1021 the proof of a
    // complete run.
    Compile("s32 frames;\nf32 sum;\n"
            "void p() { s32 i = 0; while (i < 3) { sum = sum + 1.5; frames = frames + 7; i = i + 1; WaitTrame(); }"
            " frames = frames + 1000; }\n");
    const int32_t id = m_Runner.AddLatent(Function("p"));
    m_Runner.RunLatents(1);
    EXPECT_EQ(Global("frames"), 7);
    // Enough code to fill several chunks of the store, as a reallocating vector would have moved them.
    std::string more = "s32 other;\n";
    for (int i = 0; i < 600; ++i)
        more += "void more" + std::to_string(i) + "() { other = other + " + std::to_string(i) + "; }\n";
    ASSERT_TRUE(
        m_Runtime.m_Compiler.CompileText("c:\\scripts\\more.scp", more.c_str(), static_cast<uint32_t>(more.size())));
    // Guards the premise of the test: with less code than two chunks, nothing would show that the
    // store can grow under a waiting process.
    ASSERT_GT(m_Runtime.m_Code.Size(), static_cast<int32_t>(2 * qscByteCode::kChunkWords));
    EXPECT_TRUE(m_Runner.IsLatentRunning(id));
    // The bound of 10 makes a process that never ends fail the next check instead of hanging the
    // test.
    for (int32_t frame = 2; frame < 10 && m_Runner.IsLatentRunning(id); ++frame)
        m_Runner.RunLatents(frame);
    EXPECT_FALSE(m_Runner.IsLatentRunning(id));
    EXPECT_EQ(Global("frames"), 3 * 7 + 1000);
    const int32_t sum = m_Runtime.m_Globals.FindGlobal("sum");
    // An exact comparison is fine here, since 1.5, 3 and 4.5 have exact binary forms. Global() is
    // not used because the storage holds a float.
    EXPECT_EQ(*static_cast<float*>(m_Runtime.m_Globals.GetStorage(sum)), 4.5f);
    m_Runner.ExecFunction(Function("more399"));
    EXPECT_EQ(Global("other"), 399);
    EXPECT_EQ(m_Runner.GetFailedRunCount(), 0u);
}

} // namespace

namespace {

// The base scripts of the data folder and its sample scenario project: they compile in order, and InitGame and
// InitObjectifs start the game.
TEST_F(qscScriptRunnerTest, SampleProjectCompilesAndStartsTheGame)
{
    // The data folder is found from the fixtures folder: two levels up, then down into data.
    const std::string folder =
        (std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data").string() + "/";
    std::ifstream project(folder + "General/Script/Sample.spj", std::ios::binary);
    ASSERT_TRUE(project);
    // The objectives' and the cultures' scripts call the city's natives, which the game registers; here they do
    // nothing.
    const struct
    {
        // The name, the argument types and the result type together declare one native. A script
        // that calls a native with other argument types needs its own entry here.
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
        // Declared before the first script compiles, so that the calls in the scripts find them.
        const int32_t index =
            m_Runtime.m_Functions.DeclareFunction(native.m_Name, native.m_Result, native.m_Arguments, 0, -1);
        ASSERT_GE(index, 0) << native.m_Name;
        m_Runtime.m_Functions.SetNativeFunction(index, [](qscStackEntry*) {});
    }
    int files = 0;
    // These five come first because the project's own script builds on them. With the count of 6
    // below, the project must list exactly one file.
    for (const char* base :
         {"General/Script/Standard/StandardBase.scp", "General/Script/Standard/Standard.scp",
          "General/CodePure/cultures.cpp", "General/CodePure/simfunctions.cpp", "interface/OverlayEditor.scp"})
    {
        EXPECT_TRUE(m_Runtime.m_Compiler.Compile((folder + base).c_str())) << base;
        ++files;
    }
    std::string line;
    while (std::getline(project, line))
    {
        // The project was opened in binary mode, so getline leaves the '\r' of a Windows line end
        // in place. It is removed before the test for an empty line, as a lone '\r' would
        // otherwise be taken for a file name.
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Backslashes become slashes so that the path also opens on systems where '\\' is an
        // ordinary character.
        for (char& c : line)
            if (c == '\\')
                c = '/';
        if (line.empty())
            continue;
        EXPECT_TRUE(m_Runtime.m_Compiler.Compile((folder + "General/Script/" + line).c_str())) << line;
        ++files;
    }
    EXPECT_EQ(files, 6);
    // The scripts print while they run, so the capture spans the start and all frames; the text is
    // fetched before the last checks look at it.
    testing::internal::CaptureStdout();
    m_Runner.ExecFunction(Function("InitGame"));
    m_Runner.ExecFunction(Function("InitObjectifs"));
    EXPECT_EQ(Global("g_Houses"), 5);
    EXPECT_EQ(Global("g_GoalMoney"), 3000);
    // The two start functions leave one process behind. Ten runs are enough for it to reach year 5
    // and end by itself, which brings the count back to 0.
    EXPECT_EQ(m_Runner.GetLatentCount(), 1);
    for (int frame = 0; frame < 10; ++frame)
        m_Runner.RunLatents(frame * 40);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Global("g_Year"), 5);
    EXPECT_EQ(Global("g_Population"), 55);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    EXPECT_NE(output.find("annee 5: population 55"), std::string::npos);
}

} // namespace

namespace {

// Hooks that take no stops and record the refused calls.
class BlockedRecorder : public qscDebugHooks
{
public:
    bool HandlesStops() const override { return false; }
    bool OnBreak(const char*, uint32_t) override { return true; }
    void OnCall(int32_t, bool) override {}
    void OnBlockedFunction(int32_t function, const char*, int32_t) override { m_Blocked.push_back(function); }
    std::vector<int32_t> m_Blocked;
};

// A function declared extern and never given a body is refused as a blocked one: the handler hears of each
// immediate call and each process start, and nothing runs.
TEST_F(qscScriptRunnerTest, ADeclaredFunctionWithoutABodyGoesToTheBlockedFunctionHandler)
{
    Compile("extern void Later();\nextern s32 Counted2(s32 n);\ns32 ran;\nvoid f() { ran = 1; }\n");
    BlockedRecorder hooks;
    // The hooks object is local while the runtime belongs to the fixture and outlives it, so the
    // pointer has to be cleared again before the test ends.
    m_Runtime.m_BreakPoints.SetHooks(&hooks);
    const int32_t later = Function("Later");
    const int32_t counted = m_Runtime.m_Functions.FindFunctionByTypeNames("Counted2", qscNames({"s32"}));
    ASSERT_GE(later, 0);
    ASSERT_GE(counted, 0);
    int32_t n = 3;
    int32_t result = 0;
    m_Runner.ExecFunction(later);
    m_Runner.ExecFunction(counted, &result, &n);
    EXPECT_EQ(m_Runner.AddLatent(later), 0);
    // An index outside the table names nothing to show; a function with a body runs.
    m_Runner.ExecFunction(m_Runtime.m_Functions.GetFunctionCount());
    m_Runner.ExecFunction(Function("f"));
    m_Runtime.m_BreakPoints.SetHooks(nullptr);
    // The order is that of the refusals: the immediate call of Later, that of Counted2, then the
    // process start of Later. The call with an index past the table adds no entry.
    EXPECT_EQ(hooks.m_Blocked, (std::vector<int32_t>{later, counted, later}));
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    EXPECT_EQ(Global("ran"), 1);
}

// The reset a native asks for while its call runs is refused: the call's frames hold addresses of code words.
bool g_ResetAnswer = true;
// The native is declared with a void result, so the answer travels through the global. That starts
// as true, so the test also fails if the script never gets here.
void TryReset(qscStackEntry*)
{
    g_ResetAnswer = qscScriptRunner::Get()->Reset();
}

TEST_F(qscScriptRunnerTest, AResetWhileAScriptRunsIsRefusedAndTheRunGoesOn)
{
    const int32_t native = m_Runtime.m_Functions.DeclareFunction("TryReset", "void", qkVString(), 0, -1);
    m_Runtime.m_Functions.SetNativeFunction(native, TryReset);
    // k is set before the refused reset and read after it. Only a frame and code that stayed
    // intact give 41 + 1 = 42.
    Compile("s32 after;\nvoid f() { s32 k = 41; TryReset(); after = k + 1; }\n");
    const int32_t size = m_Runtime.m_Code.Size();
    qscLogCatch log;
    m_Runner.ExecFunction(Function("f"));
    EXPECT_FALSE(g_ResetAnswer);
    EXPECT_TRUE(Logged(log, "reset refused while a script runs"));
    EXPECT_EQ(Global("after"), 42);
    EXPECT_EQ(m_Runtime.m_Code.Size(), size);
    // The same request is granted once the call has returned, and the code store is then empty.
    EXPECT_TRUE(m_Runner.Reset());
    EXPECT_EQ(m_Runtime.m_Code.Size(), 0);
}

} // namespace

namespace {

// void CompileMore(): compiles a file of several chunks' worth of code while the script that called it runs.
qscCompilator* g_Compiler = nullptr;
// A native receives only the stack pointer, so the compiler is reached through the global, which
// must be set before a script calls this.
void CompileMore(qscStackEntry*)
{
    std::string more = "s32 other;\n";
    for (int i = 0; i < 600; ++i)
        more += "void extra" + std::to_string(i) + "() { other = other + " + std::to_string(i) + "; }\n";
    g_Compiler->CompileText("c:\\scripts\\extra.scp", more.c_str(), static_cast<uint32_t>(more.size()));
}

// An immediate call goes on after a native compiled more code: its constant slots still name their words.
TEST_F(qscScriptRunnerTest, AnImmediateCallGoesOnAfterANativeCompiledMoreCode)
{
    g_Compiler = &m_Runtime.m_Compiler;
    const int32_t native = m_Runtime.m_Functions.DeclareFunction("CompileMore", "void", qkVString(), 0, -1);
    m_Runtime.m_Functions.SetNativeFunction(native, CompileMore);
    // The last statement needs k from the frame and the constants 37 and 1000 from the first
    // file's code, all after the store has grown: 5 + 37 * 1000 = 37005.
    Compile("s32 out;\nvoid f() { s32 k = 5; CompileMore(); out = k + 37 * 1000; }\n");
    m_Runner.ExecFunction(Function("f"));
    // Confirms that the native really added more than two chunks of code; otherwise the result
    // above would prove nothing about growth.
    EXPECT_GT(m_Runtime.m_Code.Size(), static_cast<int32_t>(2 * qscByteCode::kChunkWords));
    EXPECT_EQ(Global("out"), 37005);
    EXPECT_EQ(m_Runner.GetFailedRunCount(), 0u);
    // extra599 is the last function generated, so running it shows that the code added during the
    // call is complete up to its end.
    m_Runner.ExecFunction(Function("extra599"));
    EXPECT_EQ(Global("other"), 599);
}

} // namespace
