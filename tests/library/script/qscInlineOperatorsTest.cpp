// Tests of the operators the interpreter performs in place and of its decoded instructions: the same results,
// reports, step counts and stops as the natives and the word-by-word reading.
#include "qscInlineOperators.h"
#include "qkVString.h"
#include "qscDebugHooks.h"
#include "qscOpCode.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// One built-in operator declaration, its operand types read from P[-1] down.
struct OperatorCase
{
    const char* m_Name;
    const char* m_Return;
    const char* m_Arg0;
    const char* m_Arg1; // null for a unary operator
};

const OperatorCase s_Operators[] = {
    {"OpAdd", "s32", "s32", "s32"},
    {"OpSub", "s32", "s32", "s32"},
    {"OpMul", "s32", "s32", "s32"},
    {"OpDiv", "s32", "s32", "s32"},
    {"OpAssign", "s32", "s32", "s32"},
    {"OpAssign", "s32", "s32", "f32"},
    {"OpAddAssign", "s32", "s32", "s32"},
    {"OpSubAssign", "s32", "s32", "s32"},
    {"OpMulAssign", "s32", "s32", "s32"},
    {"OpDivAssign", "s32", "s32", "s32"},
    {"TestEqual", "qkBool", "s32", "s32"},
    {"TestNotEqual", "qkBool", "s32", "s32"},
    {"TestInfStrict", "qkBool", "s32", "s32"},
    {"TestInfEqual", "qkBool", "s32", "s32"},
    {"TestSupStrict", "qkBool", "s32", "s32"},
    {"TestSupEqual", "qkBool", "s32", "s32"},
    {"OpSubUnary", "s32", "s32", nullptr},
    {"OpAdd", "f32", "f32", "f32"},
    {"OpSub", "f32", "f32", "f32"},
    {"OpMul", "f32", "f32", "f32"},
    {"OpDiv", "f32", "f32", "f32"},
    {"OpAssign", "f32", "f32", "f32"},
    {"OpAssign", "f32", "f32", "s32"},
    {"OpAddAssign", "f32", "f32", "f32"},
    {"OpSubAssign", "f32", "f32", "f32"},
    {"OpMulAssign", "f32", "f32", "f32"},
    {"OpDivAssign", "f32", "f32", "f32"},
    {"TestEqual", "qkBool", "f32", "f32"},
    {"TestNotEqual", "qkBool", "f32", "f32"},
    {"TestInfStrict", "qkBool", "f32", "f32"},
    {"TestInfEqual", "qkBool", "f32", "f32"},
    {"TestSupStrict", "qkBool", "f32", "f32"},
    {"TestSupEqual", "qkBool", "f32", "f32"},
    {"OpSubUnary", "f32", "f32", nullptr},
    {"OpAnd", "qkBool", "qkBool", "qkBool"},
    {"OpOr", "qkBool", "qkBool", "qkBool"},
    {"OpAssign", "qkBool", "qkBool", "qkBool"},
    {"OpAssign", "s32", "qkBool", "s32"},
    {"TestEqual", "qkBool", "qkBool", "qkBool"},
    {"TestNotEqual", "qkBool", "qkBool", "qkBool"},
};

// The edge values of each type as the four bytes of a frame slot.
std::vector<uint32_t> EdgeValues(const std::string& type)
{
    std::vector<uint32_t> values;
    if (type == "s32")
    {
        for (int32_t v : {0, 1, -1, 2, -2, 5, 7, -7, 16777217, std::numeric_limits<int32_t>::max(),
                          std::numeric_limits<int32_t>::min()})
            values.push_back(static_cast<uint32_t>(v));
    }
    else if (type == "f32")
    {
        const float inf = std::numeric_limits<float>::infinity();
        for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1.5f, -2.7f, 16777217.0f, 3.0e38f, -3.0e38f, 2147483648.0f,
                        -2147483904.0f, 1.0e-45f, inf, -inf, std::numeric_limits<float>::quiet_NaN()})
        {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof(bits));
            values.push_back(bits);
        }
    }
    else
    {
        values = {0u, 1u};
    }
    return values;
}

class qscInlineOperatorsTest : public qscTablesTest
{
protected:
    qscInlineOperators m_Inline;
};

TEST_F(qscInlineOperatorsTest, EveryBuiltinOperatorGivesTheNativesResultOnEdgeValues)
{
    for (const OperatorCase& op : s_Operators)
    {
        SCOPED_TRACE(std::string(op.m_Name) + " " + op.m_Return + " " + op.m_Arg0);
        const qscNativeFunction native =
            op.m_Arg1 != nullptr ? Native(op.m_Name, {op.m_Arg0, op.m_Arg1}) : Native(op.m_Name, {op.m_Arg0});
        ASSERT_NE(native, nullptr);
        const qscInlineOp inlined = m_Inline.Classify(m_Functions, m_Types, native);
        ASSERT_NE(inlined, qscInlineOp::None);
        const int32_t arity = qscInlineOperators::Arity(inlined);
        const bool assignment = std::string(op.m_Name).find("Assign") != std::string::npos;
        EXPECT_EQ(arity, assignment || op.m_Arg1 == nullptr ? 2 : 3);
        // Slot types from P[-1] down: the result (or the variable assigned) and the arguments that follow.
        std::vector<std::string> types;
        if (assignment)
            types = {op.m_Arg0, op.m_Arg1};
        else if (op.m_Arg1 == nullptr)
            types = {op.m_Return, op.m_Arg0};
        else
            types = {op.m_Return, op.m_Arg0, op.m_Arg1};
        const std::vector<uint32_t> first = EdgeValues(types[0]);
        const std::vector<uint32_t> second = EdgeValues(types[1]);
        const std::vector<uint32_t> third = types.size() > 2 ? EdgeValues(types[2]) : std::vector<uint32_t>{0};
        for (uint32_t a : first)
            for (uint32_t b : second)
                for (uint32_t c : third)
                {
                    uint32_t byNative[3] = {a, b, c};
                    uint32_t byInline[3] = {a, b, c};
                    // The interpreter's push order: the last slot first, P[-1] last.
                    qscStackEntry nativeStack[3] = {};
                    qscStackEntry inlineStack[3] = {};
                    for (int32_t i = 0; i < arity; ++i)
                    {
                        nativeStack[arity - 1 - i] = &byNative[i];
                        inlineStack[arity - 1 - i] = &byInline[i];
                    }
                    native(nativeStack + arity);
                    qscInlineOperators::Execute(inlined, inlineStack + arity);
                    ASSERT_EQ(std::memcmp(byNative, byInline, sizeof(byNative)), 0)
                        << std::hex << a << " " << b << " " << c << ": " << byNative[0] << " / " << byInline[0];
                }
    }
}

TEST_F(qscInlineOperatorsTest, OtherNativesAndNullAreNotOperators)
{
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, nullptr), qscInlineOp::None);
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, Native("StrLength", {"qkString"})), qscInlineOp::None);
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, Native("OpAdd", {"qkString", "qkString"})), qscInlineOp::None);
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, Native("Sqrt", {"f32"})), qscInlineOp::None);
    // A declaration rebound to another native: that native is no operator, the built-in one still is.
    const qscNativeFunction add = Native("OpAdd", {"s32", "s32"});
    const qscNativeFunction other = [](qscStackEntry*) {};
    m_Functions.SetNativeFunction(m_Functions.FindFunctionByTypeNames("OpAdd", qscNames({"s32", "s32"})), other);
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, other), qscInlineOp::None);
    EXPECT_EQ(m_Inline.Classify(m_Functions, m_Types, add), qscInlineOp::S32Add);
}

// Installed hooks that take no stops: the interpreter then reads every word one by one, as with a debugger.
class QuietHooks : public qscDebugHooks
{
public:
    bool HandlesStops() const override { return false; }
    bool OnBreak(const char*, uint32_t) override { return true; }
    void OnCall(int32_t, bool) override {}
    void OnBlockedFunction(int32_t, const char*, int32_t) override {}
};

// Records each stop's line and goes on.
class LineHooks : public qscDebugHooks
{
public:
    explicit LineHooks(qscBreakPointsCtrl& controller) : m_Controller(controller) {}
    bool HandlesStops() const override { return true; }
    bool OnBreak(const char*, uint32_t line) override
    {
        m_Lines.push_back(line);
        m_Controller.Continue();
        return true;
    }
    void OnCall(int32_t, bool) override {}
    void OnBlockedFunction(int32_t, const char*, int32_t) override {}

    qscBreakPointsCtrl& m_Controller;
    std::vector<uint32_t> m_Lines;
};

qscDebugHooks* g_Attach = nullptr;

class qscDecodedRunTest : public testing::Test
{
protected:
    qscDecodedRunTest()
    {
        const int32_t index = m_Runtime.m_Functions.DeclareFunction("Attach", "void", qkVString(), 0, -1);
        m_Runtime.m_Functions.SetNativeFunction(
            index, [](qscStackEntry*) { qscGetRuntime()->m_BreakPoints.SetHooks(g_Attach); });
    }
    ~qscDecodedRunTest() override
    {
        m_Runtime.m_BreakPoints.SetHooks(nullptr);
        qscShutdown();
    }

    void Compile(const char* text)
    {
        ASSERT_TRUE(m_Runtime.m_Compiler.CompileText(s_File, text, static_cast<uint32_t>(std::strlen(text))));
    }
    int32_t Function(const char* name) { return m_Runtime.m_Functions.FindFunctionByTypeNames(name, qkVString()); }
    template <class T> T Global(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        T value{};
        if (index >= 0)
            std::memcpy(&value, m_Runtime.m_Globals.GetStorage(index), sizeof(T));
        return value;
    }
    // Runs f once and returns what reached the log, with the s32 global n.
    std::string RunLogged(const char* name)
    {
        qscLogCatch log;
        m_Runtime.m_Runner.ExecFunction(Function(name));
        std::string lines;
        for (const std::string& line : log.Lines())
            lines += line + "\n";
        return lines + "n=" + std::to_string(Global<int32_t>("n"));
    }

    // Runs f once and returns what reached the log, with the four bytes of each global named, in hex.
    std::string RunState(const char* name, std::initializer_list<const char*> globals)
    {
        qscLogCatch log;
        m_Runtime.m_Runner.ExecFunction(Function(name));
        std::string lines;
        for (const std::string& line : log.Lines())
            lines += line + "\n";
        for (const char* global : globals)
        {
            char bits[16];
            std::snprintf(bits, sizeof(bits), "%08x", static_cast<unsigned>(Global<uint32_t>(global)));
            lines += std::string(global) + "=" + bits + "\n";
        }
        return lines;
    }
    // Runs f at every step budget from 1 to last, decoded and word by word, which must end alike.
    void ExpectEveryBudgetAsWordByWord(const char* name, std::initializer_list<const char*> globals, int64_t last)
    {
        for (int64_t budget = 1; budget <= last; ++budget)
        {
            SCOPED_TRACE(budget);
            m_Runtime.m_BreakPoints.SetHooks(nullptr);
            m_Runtime.m_Runner.SetStepBudget(budget);
            const std::string decoded = RunState(name, globals);
            m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
            ASSERT_EQ(decoded, RunState(name, globals));
        }
        m_Runtime.m_BreakPoints.SetHooks(nullptr);
        m_Runtime.m_Runner.SetStepBudget(-1);
    }

    static constexpr const char* s_File = "c:\\scripts\\decoded.scp";
    qscRuntime& m_Runtime = qscInit();
    QuietHooks m_Quiet;
};

TEST_F(qscDecodedRunTest, CompiledOperatorsKeepTheNativesRules)
{
    Compile("s32 wrap; s32 neg; s32 q1; s32 q2; s32 q3; s32 q4; s32 q5; s32 trunc; f32 fdiv; f32 fdivAssign;\n"
            "f32 negZero; qkBool nanLess; qkBool nanEqual; qkBool nanNotEqual; f32 big; qkBool fromInt;\n"
            "void f() {\n"
            "  s32 a = 2147483647; s32 b = a + 1; wrap = b; s32 c = -b; neg = c;\n"
            "  s32 x = 7; s32 y = -2; s32 r = x / y; q1 = r; x = -7; y = 2; r = x / y; q2 = r;\n"
            "  x = 5; y = 0; r = x / y; q3 = r; x /= y; q4 = x; x = b; y = -1; r = x / y; q5 = r;\n"
            "  f32 m = -2.7; s32 t = m; trunc = t;\n"
            "  f32 one = 1.0; f32 zero = 0.0; f32 d = one / zero; fdiv = d; one /= zero; fdivAssign = one;\n"
            "  f32 z = -zero; negZero = z;\n"
            "  f32 nan = Sqrt(-1.0); qkBool l = nan < one; nanLess = l; qkBool e = nan == nan; nanEqual = e;\n"
            "  qkBool ne = nan != nan; nanNotEqual = ne;\n"
            "  s32 i = 16777217; f32 g = i; big = g; qkBool k = i; fromInt = k;\n"
            "}\n");
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global<int32_t>("wrap"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Global<int32_t>("neg"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Global<int32_t>("q1"), -3);
    EXPECT_EQ(Global<int32_t>("q2"), -3);
    EXPECT_EQ(Global<int32_t>("q3"), 0);
    EXPECT_EQ(Global<int32_t>("q4"), 0);
    EXPECT_EQ(Global<int32_t>("q5"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Global<int32_t>("trunc"), -2);
    EXPECT_EQ(Global<float>("fdiv"), 0.0f);
    EXPECT_TRUE(std::isinf(Global<float>("fdivAssign")));
    EXPECT_TRUE(std::signbit(Global<float>("negZero")));
    EXPECT_EQ(Global<uint8_t>("nanLess"), 0);
    EXPECT_EQ(Global<uint8_t>("nanEqual"), 0);
    EXPECT_EQ(Global<uint8_t>("nanNotEqual"), 1);
    EXPECT_EQ(Global<float>("big"), 16777216.0f);
    EXPECT_EQ(Global<uint8_t>("fromInt"), 1);
}

TEST_F(qscDecodedRunTest, ReboundOperatorNativeIsCalledAfterARun)
{
    Compile("s32 n;\nvoid f() { s32 a = 2; s32 b = 3; s32 c = a + b; n = c; }\n");
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global<int32_t>("n"), 5);
    m_Runtime.m_Functions.SetNativeFunction(
        m_Runtime.m_Functions.FindFunctionByTypeNames("OpAdd", qscNames({"s32", "s32"})),
        [](qscStackEntry* P) { *static_cast<int32_t*>(P[-1]) = 42; });
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global<int32_t>("n"), 42);
}

TEST_F(qscDecodedRunTest, ChangedWordsAreReadAgain)
{
    Compile("s32 n;\nvoid f() { s32 a = 2; s32 b = 3; s32 c = a + b; n = c; }\n");
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global<int32_t>("n"), 5);
    // All scripts compiled again, into words of the same count at the same places.
    m_Runtime.m_Runner.Reset();
    Compile("s32 n;\nvoid f() { s32 a = 4; s32 b = 3; s32 c = a - b; n = c; }\n");
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(Global<int32_t>("n"), 1);
    // One word overwritten after a run.
    m_Runtime.m_Code.SetWord(m_Runtime.m_Functions.GetCodeIndex(Function("f")), 5000);
    const std::string logged = RunLogged("f");
    EXPECT_NE(logged.find("ByteCode inconnu = 5000,"), std::string::npos) << logged;
}

// Every step budget ends the run at the same instruction, with the same report and the same state, whether
// the words are read one by one (installed hooks) or through their decoded forms.
TEST_F(qscDecodedRunTest, StepBudgetEndsAtTheSameInstructionAsWordByWord)
{
    Compile("s32 n;\ns32 sum(s32 a, s32 b) { s32 c = a + b; return c; }\n"
            "void f() { s32 i = 0; s32 k = 1; while (i < 6) { k = k * 3 - i; i = i + 1; n = sum(i, k); } }\n");
    ExpectEveryBudgetAsWordByWord("f", {"n"}, 399);
}

// A loop of operators alone runs as one block that starts itself again; operators followed by an assignment
// of their result are taken together. Every budget still ends at the same instruction.
TEST_F(qscDecodedRunTest, StepBudgetInALoopOfOperatorsEndsAsWordByWord)
{
    Compile("s32 n;\nvoid f() { s32 i = 0; f32 x = 0.0; qkBool odd = 0;\n"
            "  while (i < 7) { x = x * 0.5 + 1.5; i = i + 1; odd = i < 4; } n = i; }\n");
    ExpectEveryBudgetAsWordByWord("f", {"n"}, 119);
    EXPECT_EQ(RunLogged("f"), "n=7");
}

// A native that binds an operator anew in the middle of a run: the operators after it call the new native.
TEST_F(qscDecodedRunTest, OperatorBoundAnewDuringARunIsCalledAtOnce)
{
    const int32_t rebind = m_Runtime.m_Functions.DeclareFunction("Rebind", "void", qkVString(), 0, -1);
    m_Runtime.m_Functions.SetNativeFunction(rebind, [](qscStackEntry*) {
        qscFunctionCtrl& functions = qscGetRuntime()->m_Functions;
        functions.SetNativeFunction(functions.FindFunctionByTypeNames("OpAdd", qscNames({"s32", "s32"})),
                                    [](qscStackEntry* P) { *static_cast<int32_t*>(P[-1]) = 42; });
    });
    Compile("s32 n; s32 before;\nvoid f() { s32 a = 2; s32 b = 3; s32 c = a + b; before = c; Rebind();\n"
            "  c = a + b; n = c; }\n");
    EXPECT_EQ(RunLogged("f"), "n=42");
    EXPECT_EQ(Global<int32_t>("before"), 5);
}

// A parameter without storage (an immediate call given none) is reported by the block that reads it, as
// word by word.
TEST_F(qscDecodedRunTest, ParameterWithoutStorageIsReportedAsWordByWord)
{
    Compile("s32 n;\nvoid g(s32 a) { s32 b = 1; s32 c = b + 2; n = c; c = a + b; n = c; }\n");
    const int32_t g = m_Runtime.m_Functions.FindFunctionByTypeNames("g", qscNames({"s32"}));
    auto run = [&] {
        qscLogCatch log;
        m_Runtime.m_Runner.ExecFunction(g);
        std::string lines;
        for (const std::string& line : log.Lines())
            lines += line + "\n";
        return lines + "n=" + std::to_string(Global<int32_t>("n"));
    };
    const std::string decoded = run();
    EXPECT_NE(decoded.find("emplacement local sans valeur"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("n=3"), std::string::npos) << decoded;
    m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
    EXPECT_EQ(run(), decoded);
}

// Concatenations into a storage apart from the operands, into the first operand and into the second one,
// over texts longer than the parcels long copies go in.
TEST_F(qscDecodedRunTest, ConcatenationsKeepEveryOperand)
{
    Compile("qkString out; qkString tail; qkString twice;\nvoid f() { qkString s; qkString t = \"xy\"; s32 i = 0;\n"
            "  while (i < 1500) { s = s + \"ab\"; i = i + 1; }\n"
            "  t = s + t; tail = t; qkString u = s + s; twice = u; s = s + s; out = s; }\n");
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    std::string ab;
    for (int i = 0; i < 1500; ++i)
        ab += "ab";
    auto text = [&](const char* name) {
        return std::string(
            static_cast<const qkString*>(m_Runtime.m_Globals.GetStorage(m_Runtime.m_Globals.FindGlobal(name)))
                ->c_str());
    };
    EXPECT_EQ(text("tail"), ab + "xy");
    EXPECT_EQ(text("twice"), ab + ab);
    EXPECT_EQ(text("out"), ab + ab);
}

TEST_F(qscDecodedRunTest, BreakpointInALoopOfOperatorsStopsEveryTime)
{
    LineHooks hooks(m_Runtime.m_BreakPoints);
    g_Attach = &hooks;
    Compile("s32 n;\nvoid f()\n{\n    s32 i = 0; s32 k = 0;\n    Attach();\n    while (i < 3)\n    {\n"
            "        k = k + 2;\n        i = i + 1;\n    }\n    n = k;\n}\n");
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 8);
    // The hooks come from a native in the middle of the run: the loop after it is heard at every turn.
    m_Runtime.m_Runner.ExecFunction(Function("f"));
    EXPECT_EQ(hooks.m_Lines, (std::vector<uint32_t>{8, 8, 8}));
    EXPECT_EQ(Global<int32_t>("n"), 6);
    g_Attach = nullptr;
}

TEST_F(qscDecodedRunTest, OperandOutsideTheStackIsReportedAsWordByWord)
{
    Compile("s32 n;\nvoid f() { s32 a = 2; s32 b = 3; s32 c = a + b; n = c; }\n");
    // The first operand of the addition names a slot far above the frame.
    const int32_t add = m_Runtime.m_Functions.FindFunctionByTypeNames("OpAdd", qscNames({"s32", "s32"}));
    int32_t at = m_Runtime.m_Functions.GetCodeIndex(Function("f"));
    while (at + 2 < m_Runtime.m_Code.Size() && (m_Runtime.m_Code.GetWord(at) != OP_CALL_NATIVE ||
                                                m_Runtime.m_Code.GetWord(at + 1) != static_cast<uint32_t>(add)))
        ++at;
    ASSERT_LT(at + 2, m_Runtime.m_Code.Size());
    m_Runtime.m_Code.SetWord(at + 2, 1500);
    const std::string decoded = RunLogged("f");
    EXPECT_NE(decoded.find("emplacement local hors de la pile"), std::string::npos) << decoded;
    m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
    EXPECT_EQ(RunLogged("f"), decoded);
}

// A call lays out the callee's frame with it: recursive calls end at every budget as word by word, and give
// the same result without one.
TEST_F(qscDecodedRunTest, RecursiveCallsLayOutTheCalleesFrameAsWordByWord)
{
    Compile("s32 n;\ns32 fib(s32 k) { if (k < 2) return k; return fib(k - 1) + fib(k - 2); }\n"
            "void f() { s32 k = 8; n = fib(k); }\n");
    ExpectEveryBudgetAsWordByWord("f", {"n"}, 900);
    EXPECT_EQ(RunLogged("f"), "n=21");
}

int g_Built = 0;
int g_Released = 0;
std::vector<int> g_ReleasedAtMark;

// A block that the return after it ends goes on to the return at once. A callee with a frame object leaves
// its return to the word-by-word path, which releases the object there and once; the outermost return ends
// the run. Every budget ends alike.
TEST_F(qscDecodedRunTest, BlocksEndedByAReturnGoAsWordByWord)
{
    const int32_t counted = m_Runtime.m_Types.RegisterType("Counted", 0, nullptr);
    qscTypeInfo& info = m_Runtime.m_Types.GetTypeInfo(counted);
    info.m_SlotSize = 8;
    info.m_InitInPlace = [](void*) { ++g_Built; };
    info.m_Release = [](void*) { ++g_Released; };
    m_Runtime.m_Functions.SetNativeFunction(m_Runtime.m_Functions.DeclareFunction("Mark", "void", qkVString(), 0, -1),
                                            [](qscStackEntry*) { g_ReleasedAtMark.push_back(g_Released); });
    Compile("s32 n; qkString kept;\ns32 plain(s32 k) { s32 c = k * 2; return c + 1; }\n"
            "s32 named(s32 k) { qkString s = \"ab\"; s = s + \"cd\"; kept = s; s32 c = plain(k) + 3; return c - 1; }\n"
            "s32 deep(s32 k) { if (k < 1) return k; return deep(k - 1) + plain(k); }\n"
            "s32 held(s32 k) { Counted o; if (k < 1) return k; return held(k - 1) + plain(k); }\n"
            "void f() { s32 k = 4; s32 a = named(k); s32 b = deep(k); s32 c = held(k); Mark(); n = a + b + c;\n"
            "  n = n * 2; }\n");
    ExpectEveryBudgetAsWordByWord("f", {"n"}, 500);
    g_Built = 0;
    g_Released = 0;
    g_ReleasedAtMark.clear();
    // named 9 + 3 - 1, deep and held 3 + 5 + 7 + 9.
    EXPECT_EQ(RunLogged("f"), "n=" + std::to_string(2 * (11 + 24 + 24)));
    // The five frames of held released their object on return, before the mark.
    EXPECT_EQ(g_ReleasedAtMark, std::vector<int>{5});
    EXPECT_EQ(g_Built, 5);
    EXPECT_EQ(g_Released, 5);
    const int32_t kept = m_Runtime.m_Globals.FindGlobal("kept");
    ASSERT_GE(kept, 0);
    EXPECT_STREQ(static_cast<const qkString*>(m_Runtime.m_Globals.GetStorage(kept))->c_str(), "abcd");
}

// Runaway recursion ends on the frame limit or on a full stack with the same report as word by word, whether
// the callee lays out a frame or not.
TEST_F(qscDecodedRunTest, RunawayRecursionIsReportedAsWordByWord)
{
    Compile("s32 n;\nvoid r1() { n = n + 1; r1(); }\nvoid f1() { n = 0; r1(); }\n"
            "void r2() { s32 a = 1; s32 b = a + 2; n = n + b; r2(); }\nvoid f2() { n = 0; r2(); }\n"
            "s32 r3(s32 a) { s32 b = a + 1; n = b; s32 c = r3(b); return c; }\nvoid f3() { s32 a = 0; r3(a); }\n"
            "void r4() { s32 a = 1; s32 b = 2; s32 c = 3; s32 d = 4; s32 e = 5; s32 g = 6; s32 h = 7; s32 k = 8;\n"
            "  s32 m = a + b + c + d + e + g + h + k; n = n + m; r4(); }\nvoid f4() { n = 0; r4(); }\n");
    // The third fills the stack between an operator's operands, the fourth lays out longer frames.
    for (const char* name : {"f1", "f2", "f3", "f4"})
    {
        SCOPED_TRACE(name);
        m_Runtime.m_BreakPoints.SetHooks(nullptr);
        const std::string decoded = RunLogged(name);
        EXPECT_TRUE(decoded.find("pile pleine") != std::string::npos ||
                    decoded.find("appels imbriqués trop profonds") != std::string::npos)
            << decoded;
        m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
        EXPECT_EQ(RunLogged(name), decoded);
    }
}

// Two f32 operators, the second reading the first result on either side, and the assignment of the second
// result are taken as one item: every order, operand aliasing included, gives the results of one by one.
TEST_F(qscDecodedRunTest, FloatOperatorPairsGiveTheResultsOfOneByOne)
{
    Compile("f32 r0; f32 r1; f32 r2; f32 r3; f32 r4; f32 r5; f32 r6; f32 r7; f32 r8; f32 r9; f32 r10; f32 r11;\n"
            "f32 r12; f32 r13; f32 r14; f32 r15; f32 r16; f32 r17; f32 r18; f32 r19;\n"
            "void f() { f32 a = 1.75; f32 b = -0.3; f32 c = 16777216.0; f32 x = 0.1; f32 t = 0.0;\n"
            "  t = a * b + c; r0 = t; t = c + a * b; r1 = t; t = a * b - c; r2 = t; t = c - a * b; r3 = t;\n"
            "  t = a * b * c; r4 = t; t = c * (a * b); r5 = t;\n"
            "  t = (a + b) + c; r6 = t; t = c + (a + b); r7 = t; t = (a + b) - c; r8 = t; t = c - (a + b); r9 = t;\n"
            "  t = (a + b) * c; r10 = t; t = c * (a + b); r11 = t;\n"
            "  t = (a - b) + c; r12 = t; t = c + (a - b); r13 = t; t = (a - b) - c; r14 = t; t = c - (a - b);\n"
            "  r15 = t; t = (a - b) * c; r16 = t; t = c * (a - b); r17 = t;\n"
            "  x = x * x + x; r18 = x; x = x - x * x; x = a - x * a; r19 = x; }\n");
    const std::initializer_list<const char*> globals = {"r0",  "r1",  "r2",  "r3",  "r4",  "r5",  "r6",
                                                        "r7",  "r8",  "r9",  "r10", "r11", "r12", "r13",
                                                        "r14", "r15", "r16", "r17", "r18", "r19"};
    m_Runtime.m_BreakPoints.SetHooks(nullptr);
    const std::string decoded = RunState("f", globals);
    EXPECT_EQ(Global<float>("r2"), 1.75f * -0.3f - 16777216.0f);
    EXPECT_EQ(Global<float>("r3"), 16777216.0f - 1.75f * -0.3f);
    EXPECT_EQ(Global<float>("r15"), 16777216.0f - (1.75f - -0.3f));
    m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
    EXPECT_EQ(RunState("f", globals), decoded);
    ExpectEveryBudgetAsWordByWord("f", globals, 130);
}

// A comparison and the branch on its result are taken together: every comparison, a NaN included, branches
// as word by word and ends every budget at the same instruction.
TEST_F(qscDecodedRunTest, ComparisonsAndTheirBranchesGoAsWordByWord)
{
    Compile("s32 n; s32 m;\n"
            "void f() { s32 i = 0; s32 k = 0; s32 j = 0; f32 x = 0.0; f32 nan = Sqrt(-1.0);\n"
            "  while (i < 5) { i = i + 1; x = x + 0.5;\n"
            "    if (i == 3) k = k + 1; if (i != 2) k = k + 10; if (i <= 2) k = k + 100;\n"
            "    if (i > 3) k = k + 1000; if (i >= 4) k = k + 10000;\n"
            "    if (x == 1.0) j = j + 1; if (x != 1.5) j = j + 10; if (x < 1.0) j = j + 100;\n"
            "    if (x <= 1.0) j = j + 1000; if (x > 2.0) j = j + 10000; if (x >= 2.0) j = j + 100000;\n"
            "    if (nan < x) j = j + 1000000; if (nan != nan) j = j + 10000000; }\n"
            "  n = k; m = j; }\n");
    m_Runtime.m_BreakPoints.SetHooks(nullptr);
    RunLogged("f");
    EXPECT_EQ(Global<int32_t>("n"), 1 + 40 + 200 + 2000 + 20000);
    EXPECT_EQ(Global<int32_t>("m"), 1 + 40 + 100 + 2000 + 10000 + 200000 + 50000000);
    ExpectEveryBudgetAsWordByWord("f", {"n", "m"}, 260);
}

// A jump or a branch whose target lies outside the code, or at its end, is reported as word by word.
TEST_F(qscDecodedRunTest, JumpsOutsideTheCodeAreReportedAsWordByWord)
{
    Compile("s32 n;\nvoid f() { s32 i = 0; while (i < 3) { i = i + 1; n = i; } }\n");
    const int32_t start = m_Runtime.m_Functions.GetCodeIndex(Function("f"));
    int32_t jump = -1;
    int32_t branch = -1;
    for (int32_t at = start; at + 2 < m_Runtime.m_Code.Size(); ++at)
    {
        const uint32_t word = m_Runtime.m_Code.GetWord(at);
        if (word == OP_JUMP && jump < 0)
            jump = at + 1;
        if (word == OP_JUMP_IF_FALSE && branch < 0)
            branch = at + 2;
    }
    ASSERT_GE(jump, 0);
    ASSERT_GE(branch, 0);
    const uint32_t size = static_cast<uint32_t>(m_Runtime.m_Code.Size());
    const uint32_t targets[] = {size, size + 40, 0xFFFFFFF0u};
    for (const int32_t word : {jump, branch})
        for (const uint32_t target : targets)
        {
            SCOPED_TRACE(std::to_string(word) + " -> " + std::to_string(target));
            const uint32_t was = m_Runtime.m_Code.GetWord(word);
            m_Runtime.m_Code.SetWord(word, target);
            m_Runtime.m_BreakPoints.SetHooks(nullptr);
            const std::string decoded = RunLogged("f");
            EXPECT_NE(decoded.find("code hors limites"), std::string::npos) << decoded;
            m_Runtime.m_BreakPoints.SetHooks(&m_Quiet);
            EXPECT_EQ(RunLogged("f"), decoded);
            m_Runtime.m_Code.SetWord(word, was);
        }
}

} // namespace
