// Tests of the interpreter and the runner: immediate calls, processes, frames and the run-time checks.
#include "qkRandom.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A value type that counts how often it is built and released in a frame.
int g_Built = 0;
int g_Released = 0;

class qscScriptRunnerTest : public testing::Test
{
protected:
    qscScriptRunnerTest()
    {
        const int32_t counted = m_Runtime.m_Types.RegisterType("Counted", 0, nullptr);
        qscTypeInfo& info = m_Runtime.m_Types.GetTypeInfo(counted);
        info.m_SlotSize = 8;
        info.m_InitInPlace = [](void*) { ++g_Built; };
        info.m_Release = [](void*) { ++g_Released; };
        g_Built = 0;
        g_Released = 0;
    }

    void Compile(const char* text)
    {
        ASSERT_TRUE(
            m_Runtime.m_Compiler.CompileText("c:\\scripts\\run.scp", text, static_cast<uint32_t>(std::strlen(text))));
    }

    int32_t Function(const char* name) { return m_Runtime.m_Functions.FindFunctionByTypeNames(name, qkVString()); }

    int32_t Global(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(index)) : -1;
    }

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
    int32_t a = 3;
    int32_t b = 4;
    int32_t result = 0;
    qkVString types;
    types.emplace_back("s32");
    types.emplace_back("s32");
    m_Runner.ExecFunction(m_Runner.FindFunctionByTypeNames("add", types), &result, &a, &b);
    EXPECT_EQ(result, 43);
    types.pop_back();
    int32_t n = 15;
    m_Runner.ExecFunction(m_Runner.FindFunctionByTypeNames("fib", types), &result, &n);
    EXPECT_EQ(result, 610);
}

TEST_F(qscScriptRunnerTest, ProcessesRunNewestFirstWithIdsFromOne)
{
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
    for (int32_t frame = 1; frame <= 5; ++frame)
        m_Runner.RunLatents(frame * 40);
    EXPECT_EQ(Global("frames"), 5);
    EXPECT_EQ(Global("seen"), 200);
    EXPECT_TRUE(m_Runner.IsLatentRunning(id));
    m_Runner.StopLatent(id);
    EXPECT_FALSE(m_Runner.IsLatentRunning(id));
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
}

TEST_F(qscScriptRunnerTest, ProcessStartedFromAProcessRunsOneCallLater)
{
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
    Compile("s32 after;\nvoid p()\n{\n    StopLatent(1);\n    WaitTrame();\n    after = 1;\n}\n");
    EXPECT_EQ(m_Runner.AddLatent(Function("p")), 1);
    m_Runner.RunLatents(1);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    m_Runner.RunLatents(2);
    EXPECT_EQ(Global("after"), 0);
}

TEST_F(qscScriptRunnerTest, ProcessWithResultButNoStorageWritesAScratchValue)
{
    Compile("qkString name() { return \"valeur\"; }\ns32 number() { return 5; }\n");
    EXPECT_GT(m_Runner.AddLatent(Function("name")), 0);
    EXPECT_GT(m_Runner.AddLatent(Function("number")), 0);
    m_Runner.RunLatents(1);
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    m_Runner.ExecFunction(Function("name"));
}

TEST_F(qscScriptRunnerTest, BuiltinAddLatentRefusesNativesAndUnknownNames)
{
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
    const uint32_t saved = qkGetRandom().GetState();
    qkGetRandom().Seed(12345);
    qkRandom expected(12345);
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("a"), expected.Next() % 1000);
    EXPECT_EQ(Global("b"), expected.Next() % 7);
    EXPECT_EQ(qkGetRandom().GetState(), expected.GetState());
    qkGetRandom().Seed(saved);
}

TEST_F(qscScriptRunnerTest, FrameObjectIsReleasedOnceAtReturn)
{
    Compile("void inner() { Counted c; }\nvoid outer() { inner(); inner(); }\n"
            "qkString text() { qkString s = \"abc\"; s = s + \"def\"; return s; }\n");
    m_Runner.ExecFunction(Function("outer"));
    EXPECT_EQ(g_Built, 2);
    EXPECT_EQ(g_Released, 2);
    qkString result;
    m_Runner.ExecFunction(Function("text"), &result);
    EXPECT_STREQ(result.c_str(), "abcdef");
}

TEST_F(qscScriptRunnerTest, LocalsStartAtZeroOnEveryRun)
{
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
    m_Runner.ExecFunction(function);
    EXPECT_TRUE(Logged(log, "ByteCode inconnu = 5000,"));
    EXPECT_EQ(Global("n"), 0);
}

TEST_F(qscScriptRunnerTest, RunawayRecursionIsStoppedWithAReport)
{
    Compile("s32 depth;\nvoid r() { depth = depth + 1; r(); }\ns32 after;\nvoid f() { after = 1; }\n");
    qscLogCatch log;
    m_Runner.ExecFunction(Function("r"));
    EXPECT_TRUE(Logged(log, "pile pleine") || Logged(log, "appels imbriqués trop profonds"));
    EXPECT_GT(Global("depth"), 10);
    // The runner is still usable.
    m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global("after"), 1);
}

TEST_F(qscScriptRunnerTest, ArrayIndexOutsideItsDimensionsEndsTheRun)
{
    Compile("s32 out;\ns32 g[4];\nvoid local() { s32 t[3]; s32 i = 5; t[i] = 7; out = 1; }\n"
            "void global() { s32 i = 2; g[i] = 9; i = -1; g[i] = 3; out = 2; }\n"
            "void good() { s32 t[3]; s32 i = 2; t[i] = 7; out = t[i]; }\n");
    qscLogCatch log;
    m_Runner.ExecFunction(Function("local"));
    EXPECT_EQ(Global("out"), 0);
    m_Runner.ExecFunction(Function("global"));
    EXPECT_EQ(Global("out"), 0);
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
    EXPECT_FALSE(m_Runtime.m_Functions.IsScriptFunction(Function("p")));
    EXPECT_EQ(m_Runner.AddLatent(Function("p")), 0);
}

TEST_F(qscScriptRunnerTest, StepBudgetEndsAnEndlessImmediateCall)
{
    Compile("void f() { while (1 == 1) { } }\n");
    m_Runner.SetStepBudget(10000);
    qscLogCatch log;
    m_Runner.ExecFunction(Function("f"));
    EXPECT_TRUE(Logged(log, "nombre d'instructions"));
}

} // namespace

namespace {

TEST_F(qscScriptRunnerTest, CompilingMoreCodeStopsSuspendedProcessesFirst)
{
    Compile("s32 frames;\nvoid p() { while (1 == 1) { frames = frames + 1; WaitTrame(); } }\n");
    m_Runner.AddLatent(Function("p"));
    m_Runner.RunLatents(1);
    EXPECT_EQ(m_Runner.GetLatentCount(), 1);
    Compile("void more() { }\n");
    EXPECT_EQ(m_Runner.GetLatentCount(), 0);
    m_Runner.RunLatents(2);
    EXPECT_EQ(Global("frames"), 1);
}

} // namespace

namespace {

// The sample project of the data folder: its files compile in project order and InitGame starts the game.
TEST_F(qscScriptRunnerTest, SampleProjectCompilesAndStartsTheGame)
{
    const std::string folder =
        (std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data").string() + "/";
    std::ifstream project(folder + "scripts/game.spj", std::ios::binary);
    ASSERT_TRUE(project);
    std::string line;
    int files = 0;
    while (std::getline(project, line))
    {
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (char& c : line)
            if (c == '\\')
                c = '/';
        if (line.empty())
            continue;
        EXPECT_TRUE(m_Runtime.m_Compiler.Compile((folder + line).c_str())) << line;
        ++files;
    }
    EXPECT_EQ(files, 6);
    testing::internal::CaptureStdout();
    m_Runner.ExecFunction(Function("InitGame"));
    EXPECT_EQ(Global("g_Houses"), 5);
    EXPECT_EQ(Global("g_GoalMoney"), 3000);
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
