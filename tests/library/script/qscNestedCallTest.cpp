// Tests of immediate calls made by natives while a script runs: each gets a context of its own.
#include "qkVString.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The script function the native calls back, and how many calls are active inside the native.
int32_t g_Target = -1;
int32_t g_Depth = 0;
int32_t g_MaxDepth = 0;

// s32 CallBack(s32 n): the immediate call target(n), its result returned.
void CallBack(qscStackEntry* P)
{
    int32_t argument = *static_cast<int32_t*>(P[-2]);
    int32_t result = -1;
    ++g_Depth;
    g_MaxDepth = std::max(g_MaxDepth, g_Depth);
    qscScriptRunner::Get()->ExecFunction(g_Target, &result, &argument);
    --g_Depth;
    *static_cast<int32_t*>(P[-1]) = result;
}

// void Probe(): what the debugger's locals view would list at this moment, names and s32 values, one list a
// call of Probe.
std::vector<std::vector<std::string>> g_Listed;
void Probe(qscStackEntry*)
{
    qkVector<void*> values;
    qkVString names;
    qkVector<int32_t> types;
    qscScriptRunner::Get()->ListLocals(values, names, types);
    std::vector<std::string>& listed = g_Listed.emplace_back();
    for (size_t i = 0; i < names.size(); ++i)
        listed.push_back(std::string(names[i].c_str()) + "=" + std::to_string(*static_cast<int32_t*>(values[i])));
}

class qscNestedCallTest : public testing::Test
{
protected:
    qscNestedCallTest()
    {
        qkVString arguments;
        arguments.emplace_back("s32");
        const int32_t index = m_Runtime.m_Functions.DeclareFunction("CallBack", "s32", arguments, 0, -1);
        m_Runtime.m_Functions.SetNativeFunction(index, CallBack);
        const int32_t probe = m_Runtime.m_Functions.DeclareFunction("Probe", "void", qkVString(), 0, -1);
        m_Runtime.m_Functions.SetNativeFunction(probe, Probe);
        g_Listed.clear();
        g_Depth = 0;
        g_MaxDepth = 0;
    }

    void Compile(const char* text)
    {
        ASSERT_TRUE(m_Runtime.m_Compiler.CompileText("c:\\scripts\\nested.scp", text,
                                                     static_cast<uint32_t>(std::strlen(text))));
    }

    int32_t Function(const char* name, std::initializer_list<const char*> types = {})
    {
        return m_Runtime.m_Functions.FindFunctionByTypeNames(name, qscNames(types));
    }

    int32_t Global(const char* name)
    {
        return *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(m_Runtime.m_Globals.FindGlobal(name)));
    }

    qscRuntime m_Runtime;
};

} // namespace

TEST_F(qscNestedCallTest, CallFromANativeLeavesTheOuterFrameIntact)
{
    // The inner function waits, builds a string and returns; the outer one keeps locals and temporaries on
    // both sides of each call.
    Compile("s32 inner(s32 n)\n{\n    qkString s = \"x\";\n    s32 local = n * 3;\n    WaitTrame();\n"
            "    s = s + local;\n    return local + StrLength(s);\n}\n"
            "s32 outer(s32 a)\n{\n    s32 keep = a + 100;\n    qkString t = \"abc\";\n    s32 got = CallBack(a);\n"
            "    s32 again = CallBack(got) + keep;\n    return keep * 10000 + got * 100 + again + StrLength(t);\n}\n");
    g_Target = Function("inner", {"s32"});
    int32_t a = 4;
    int32_t result = 0;
    m_Runtime.m_Runner.ExecFunction(Function("outer", {"s32"}), &result, &a);
    // inner(4) = 12 + 3 = 15; inner(15) = 45 + 3 = 48; again = 48 + 104.
    EXPECT_EQ(result, 104 * 10000 + 15 * 100 + 152 + 3);
    EXPECT_EQ(g_MaxDepth, 1);
}

TEST_F(qscNestedCallTest, NativeCallsNestSeveralDeep)
{
    Compile("s32 deep(s32 n)\n{\n    s32 mine = n;\n    if (n == 0)\n        return 0;\n"
            "    s32 below = CallBack(n - 1);\n    return below + mine;\n}\n");
    g_Target = Function("deep", {"s32"});
    int32_t n = 6;
    int32_t result = -1;
    m_Runtime.m_Runner.ExecFunction(g_Target, &result, &n);
    EXPECT_EQ(result, 6 + 5 + 4 + 3 + 2 + 1);
    EXPECT_EQ(g_MaxDepth, 6);
}

TEST_F(qscNestedCallTest, CallFromAProcessLeavesTheProcessToGoOn)
{
    Compile("s32 total;\ns32 steps;\ns32 twice(s32 n) { return n * 2; }\n"
            "void p()\n{\n    s32 sum = 0;\n    while (steps < 3)\n    {\n        sum = sum + CallBack(steps + 1);\n"
            "        steps = steps + 1;\n        WaitTrame();\n    }\n    total = sum;\n}\n");
    g_Target = Function("twice", {"s32"});
    const int32_t id = m_Runtime.m_Runner.AddLatent(Function("p"));
    for (int32_t frame = 1; frame <= 3; ++frame)
    {
        m_Runtime.m_Runner.RunLatents(frame);
        EXPECT_EQ(Global("steps"), frame);
        EXPECT_TRUE(m_Runtime.m_Runner.IsLatentRunning(id));
    }
    m_Runtime.m_Runner.RunLatents(4);
    EXPECT_EQ(Global("total"), 2 + 4 + 6);
    EXPECT_FALSE(m_Runtime.m_Runner.IsLatentRunning(id));
}

// Stopped inside a call that a native made, the locals view shows that call's locals, not the outer call's.
TEST_F(qscNestedCallTest, LocalsListedInsideANestedCallAreThatCallsOwn)
{
    Compile("s32 inner(s32 n)\n{\n    s32 innerLocal = n + 1;\n    Probe();\n    return innerLocal;\n}\n"
            "s32 outer(s32 a)\n{\n    s32 outerLocal = a * 2;\n    s32 got = CallBack(a);\n    Probe();\n"
            "    return got + outerLocal;\n}\n");
    g_Target = Function("inner", {"s32"});
    int32_t a = 4;
    int32_t result = 0;
    // Probe in inner runs first, inside the native's call, then Probe in outer once inner has returned.
    m_Runtime.m_Runner.ExecFunction(Function("outer", {"s32"}), &result, &a);
    EXPECT_EQ(result, 5 + 8);
    using Lists = std::vector<std::vector<std::string>>;
    EXPECT_EQ(g_Listed, (Lists{{"innerLocal=5"}, {"outerLocal=8", "got=5"}}));
}
