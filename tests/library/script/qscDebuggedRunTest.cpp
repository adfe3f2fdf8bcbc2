// Tests of compiled scripts run under a debugger: the interpreter makes the stop test whenever a debugger
// can stop, also when one is installed while the script runs, and a stop that ends the run ends it.
#include "qscBreakPointsCtrl.h"
#include "qscDebugHooks.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Records the line of each stop and goes on, or ends the run when told.
class StopHooks : public qscDebugHooks
{
public:
    explicit StopHooks(qscBreakPointsCtrl& controller) : m_Controller(controller) {}
    bool HandlesStops() const override { return true; }
    bool OnBreak(const char*, uint32_t line) override
    {
        m_Lines.push_back(line);
        if (m_Quit)
            return false;
        m_Controller.Continue();
        return true;
    }
    void OnCall(int32_t, bool) override {}
    void OnBlockedFunction(int32_t, const char*, int32_t) override {}

    qscBreakPointsCtrl& m_Controller;
    bool m_Quit = false;
    std::vector<uint32_t> m_Lines;
};

StopHooks* g_Installed = nullptr;

// void Attach(): installs the test's hooks from inside the running script.
void Attach(qscStackEntry*)
{
    qscGetRuntime()->m_BreakPoints.SetHooks(g_Installed);
}

class qscDebuggedRunTest : public testing::Test
{
protected:
    qscDebuggedRunTest() : m_Runtime(qscInit()), m_Hooks(m_Runtime.m_BreakPoints)
    {
        const int32_t index = m_Runtime.m_Functions.DeclareFunction("Attach", "void", qkVString(), 0, -1);
        m_Runtime.m_Functions.SetNativeFunction(index, Attach);
        const char* text = "s32 n;\nvoid f()\n{\n    n = 1;\n    Attach();\n    n = 2;\n    n = 3;\n}\n";
        EXPECT_TRUE(m_Runtime.m_Compiler.CompileText(s_File, text, static_cast<uint32_t>(std::strlen(text))));
        g_Installed = &m_Hooks;
    }
    ~qscDebuggedRunTest() override
    {
        m_Runtime.m_BreakPoints.SetHooks(nullptr);
        qscShutdown();
    }

    void Run() { m_Runtime.m_Runner.ExecFunction(m_Runtime.m_Functions.FindFunctionByTypeNames("f", qkVString())); }
    int32_t N() { return *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(m_Runtime.m_Globals.FindGlobal("n"))); }

    static constexpr const char* s_File = "c:\\scripts\\debug.scp";
    qscRuntime& m_Runtime;
    StopHooks m_Hooks;
};

} // namespace

TEST_F(qscDebuggedRunTest, BreakpointStopsTheRunningScript)
{
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 4);
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 7);
    m_Runtime.m_BreakPoints.SetHooks(&m_Hooks);
    Run();
    ASSERT_EQ(m_Hooks.m_Lines.size(), 2u);
    EXPECT_EQ(m_Hooks.m_Lines[0], 4u);
    EXPECT_EQ(m_Hooks.m_Lines[1], 7u);
    EXPECT_EQ(N(), 3);
}

TEST_F(qscDebuggedRunTest, DebuggerInstalledDuringTheRunIsHeardFromTheNextInstruction)
{
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 4);
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 6);
    Run(); // headless until Attach: the stop at line 4 is not made, the one at line 6 is
    ASSERT_EQ(m_Hooks.m_Lines.size(), 1u);
    EXPECT_EQ(m_Hooks.m_Lines[0], 6u);
    EXPECT_EQ(N(), 3);
}

TEST_F(qscDebuggedRunTest, QuittingAtAStopEndsTheRun)
{
    m_Runtime.m_BreakPoints.AddBreakPoint(s_File, 6);
    m_Hooks.m_Quit = true;
    m_Runtime.m_BreakPoints.SetHooks(&m_Hooks);
    Run();
    EXPECT_EQ(m_Hooks.m_Lines.size(), 1u);
    EXPECT_EQ(N(), 1);
}
