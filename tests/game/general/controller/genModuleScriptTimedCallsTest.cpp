// Tests of the scripts' timed calls: the functions that schedule and stop them, and the module's pass, on a test clock;
// the started module's pass at the end of each city step, on the step clock.
#include "genFunctionsScript.h"
#include "genModuleScript.h"
#include "qscRuntime.h"
#include "simCity.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

int64_t s_Now = 0;
int64_t TestClock()
{
    return s_Now;
}

// The module on a runtime with the game functions and the cases' scripts; the game time is the test's.
class genModuleScriptTimedCallsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 0;
        genModuleScript::SetClockSource(TestClock);
        m_Runtime = &qscInit();
        RegisterGameScriptFunctions(m_Runtime->m_Functions);
        const char* const text =
            "s32 g_Tick;\ns32 g_Other;\ns32 g_Late;\n"
            "void Tick() { g_Tick = g_Tick + 1; }\n"
            "void Other() { g_Other = g_Other + 1; }\n"
            "void Late() { g_Late = g_Late + 1; }\n"
            "void TickThenStop() { g_Tick = g_Tick + 1; StopFunction(\"TICKTHENSTOP\"); }\n"
            "void AddsOne() { g_Tick = g_Tick + 1; ExecEveryFrames(\"Other\", 1); StopFunction(\"AddsOne\"); }\n"
            "void StopsAll() { g_Tick = g_Tick + 1; StopAllFunctions(); ExecEveryFrames(\"Late\", 1); }\n";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\timed.scp", text, uint32_t(std::strlen(text))));
    }
    void TearDown() override
    {
        genModuleScript::SetClockSource(nullptr);
        qscShutdown();
    }
    // Compiles the body as a function of its own and runs it once.
    void Run(const std::string& body)
    {
        const std::string name = "Schedule" + std::to_string(++m_Schedules);
        const std::string text = "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    int32_t Global(const char* name) const
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -1;
    }

    qscRuntime* m_Runtime = nullptr;
    int32_t m_Schedules = 0;
    genModuleScript m_Script{nullptr};
};

// Each case schedules at a start time, then makes passes at the given game times, and counts the runs of Tick
// and Other.
TEST_F(genModuleScriptTimedCallsTest, TheCallsRunWhenTheyFallDue)
{
    struct Case
    {
        const char* m_Name;
        int64_t m_Start;
        const char* m_Schedule;
        std::vector<int64_t> m_Passes;
        int32_t m_Ticks;
        int32_t m_Others;
        size_t m_Left;
    };
    std::vector<int64_t> tenSeconds;
    for (int64_t t = 100; t <= 10000; t += 100)
        tenSeconds.push_back(t);
    const Case cases[] = {
        {"in a few seconds, 0 counting as 1", 0, "ExecInFewSec(\"Tick\", 0);", {500, 999, 1000, 2000, 5000}, 1, 0, 0},
        {"at a time already past", 6000, "ExecAtTime(\"Tick\", 5);", {6000, 7000}, 1, 0, 0},
        {"at a time of 0 adds nothing", 0, "ExecAtTime(\"Tick\", 0);", {1000}, 0, 0, 0},
        {"every 2 s over 10 s", 0, "ExecEverySec(\"Tick\", 2);", tenSeconds, 5, 0, 1},
        {"every 2 s while the clock stands", 0, "ExecEverySec(\"Tick\", 2);", {1000, 1000, 1000, 1000}, 0, 0, 1},
        {"every 1 s after a delay of 3 s",
         0,
         "ExecEverySecAfterDelay(\"Tick\", 1, 3);",
         {2999, 3000, 3500, 4000},
         2,
         0,
         1},
        {"every frame and every third",
         0,
         "ExecEveryFrames(\"Tick\", 1); ExecEveryFrames(\"Other\", 3);",
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         9,
         3,
         2},
        {"appended in a pass runs in it", 0, "ExecEveryFrames(\"AddsOne\", 1);", {1}, 1, 1, 1},
        {"a repeating call stopping itself in other case",
         0,
         "ExecEverySec(\"TickThenStop\", 1);",
         {1000, 2000, 3000},
         1,
         0,
         0},
        {"a stopped name in other case",
         0,
         "ExecEverySec(\"Tick\", 1); StopFunction(\"TICK\");",
         {1000, 2000},
         0,
         0,
         0},
        {"no function of that name", 0, "ExecEveryFrames(\"Nobody\", 1);", {1, 2}, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        m_Script.StopAllFunctions();
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames("Tick", qkVString()));
        const int32_t ticksBefore = Global("g_Tick");
        const int32_t othersBefore = Global("g_Other");
        s_Now = c.m_Start;
        Run(c.m_Schedule);
        for (const int64_t t : c.m_Passes)
        {
            s_Now = t;
            m_Script.ProcessTimedCalls();
        }
        EXPECT_EQ(Global("g_Tick") - ticksBefore, c.m_Ticks);
        EXPECT_EQ(Global("g_Other") - othersBefore, c.m_Others);
        EXPECT_EQ(m_Script.GetTimedCalls().size(), c.m_Left);
    }
}

// A run that stops every function ends the pass: the entries after it wait, and what it adds after the clear
// runs from the next pass on.
TEST_F(genModuleScriptTimedCallsTest, StoppingEveryFunctionInsideAPassEndsThePass)
{
    Run("ExecEveryFrames(\"StopsAll\", 1); ExecEveryFrames(\"Other\", 1);");
    m_Script.ProcessTimedCalls();
    EXPECT_EQ(Global("g_Tick"), 1);
    EXPECT_EQ(Global("g_Other"), 0);
    EXPECT_EQ(Global("g_Late"), 0);
    ASSERT_EQ(m_Script.GetTimedCalls().size(), 1u);
    m_Script.ProcessTimedCalls();
    EXPECT_EQ(Global("g_Late"), 1);
}

// A call that does not count moves its due time with the game time that passes, so it never falls due.
TEST_F(genModuleScriptTimedCallsTest, AHeldCallWaitsAsLongAsItIsHeld)
{
    genScriptTimedCall held;
    held.m_FunctionName = qkString("Tick");
    held.m_DueTime = 1000;
    held.m_Counting = 0;
    m_Script.AddTimedCall(held);
    for (int64_t t = 0; t <= 5000; t += 500)
    {
        s_Now = t;
        m_Script.ProcessTimedCalls();
    }
    EXPECT_EQ(Global("g_Tick"), 0);
    ASSERT_EQ(m_Script.GetTimedCalls().size(), 1u);
    EXPECT_EQ(m_Script.GetTimedCalls()[0].m_DueTime, 6000);
}

// The camera hooks and the click bindings the scripts set: the second zoom hook replaces the first and runs once;
// two bindings of one widget are served one per press or release.
TEST_F(genModuleScriptTimedCallsTest, TheCameraHooksAndTheClickBindingsRunOnce)
{
    Run("CallFuncIfPlayerZoom(\"Other\"); CallFuncIfPlayerZoom(\"Tick\"); CallFuncOnClicWidget(\"Other\", \"WID_A\");"
        "CallFuncOnClicWidget(\"Other\", \"WID_A\"); CallFuncIfPlayerMove(\"Late\");");
    m_Script.RunCameraHook(0);
    m_Script.RunCameraHook(0);
    EXPECT_EQ(Global("g_Tick"), 1);
    EXPECT_EQ(Global("g_Other"), 0);
    m_Script.OnWidgetClicked("WID_B");
    EXPECT_EQ(Global("g_Other"), 0);
    m_Script.OnWidgetClicked("wid_a");
    m_Script.OnWidgetClicked("WID_A");
    m_Script.OnWidgetClicked("WID_A");
    EXPECT_EQ(Global("g_Other"), 2);
    EXPECT_STREQ(m_Script.GetCameraHook(2).c_str(), "Late");
}

// The countdown never goes below 0, and the game time a script reads is the clock's low 32 bits.
TEST_F(genModuleScriptTimedCallsTest, TheCountdownStopsAtZeroAndTheGameTimeWrapsPast31Bits)
{
    Run("SetChrono(-5);");
    EXPECT_EQ(m_Script.GetChrono(), 0);
    Run("UpdateChrono();");
    EXPECT_EQ(m_Script.GetChrono(), 0);
    Run("SetChrono(3);");
    for (const int32_t left : {2, 1, 0, 0})
    {
        Run("UpdateChrono();");
        EXPECT_EQ(m_Script.GetChrono(), left);
    }
    Run("StopChrono();");
    EXPECT_EQ(m_Script.GetChrono(), 0);
    const struct
    {
        int64_t m_Clock;
        int32_t m_Read;
    } times[] = {{0, 0}, {1500, 1500}, {(int64_t(1) << 31) - 1, 2147483647}, {(int64_t(1) << 31) + 5, -2147483643}};
    for (const auto& time : times)
    {
        s_Now = time.m_Clock;
        Run("g_Tick = GetGameTime();");
        EXPECT_EQ(Global("g_Tick"), time.m_Read) << time.m_Clock;
    }
}

// The module started as a program starts it, with a city and its players: the timed calls run at the end of each
// city step on the step clock, never in the frames between steps.
class genModuleScriptStepPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        genModuleScript::SetClockSource(nullptr);
        ASSERT_TRUE(m_Script.Ignite(""));
        const char* const text = "s32 g_Runs;\ns32 g_SeenAt;\n"
                                 "void Due() { g_Runs = g_Runs + 1; g_SeenAt = GetGameTime(); AddGold(100); }\n";
        m_Runtime = qscGetRuntime();
        ASSERT_NE(m_Runtime, nullptr);
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText("c:\\scripts\\step.scp", text, uint32_t(std::strlen(text))));
        m_Players.CreatePlayers(2);
        m_Players.SetCurrentPlayer(1);
    }
    void TearDown() override { m_Script.Shutdown(); }
    void Run(const std::string& body)
    {
        const std::string name = "Schedule" + std::to_string(++m_Schedules);
        const std::string text = "void " + name + "() { " + body + " }\n";
        const std::string file = "c:\\scripts\\" + name + ".scp";
        ASSERT_TRUE(m_Runtime->m_Compiler.CompileText(file.c_str(), text.c_str(), uint32_t(text.size())));
        m_Runtime->m_Runner.ExecFunction(m_Runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), qkVString()));
    }
    int32_t Global(const char* name) const
    {
        const int32_t index = m_Runtime->m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<const int32_t*>(m_Runtime->m_Globals.GetStorage(index)) : -1;
    }

    vhKeptHooks m_Hooks;
    genModuleScript m_Script{nullptr};
    simPlayerManager m_Players{nullptr};
    qscRuntime* m_Runtime = nullptr;
    int32_t m_Schedules = 0;
};

// At x 1 (200 ms a step) and x 30 (6 s a step), with or without frames between the steps, a call falls due at
// one step: the first whose clock reaches its due time. It runs once, inside that step, and the money it adds
// is the scenario player's when the step returns.
TEST_F(genModuleScriptStepPassTest, ACallFallsDueAtOneStepAtEverySpeed)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Schedule;
        int64_t m_Elapsed;
        int32_t m_Frames;
        int32_t m_Step;
    };
    const Case cases[] = {
        {"in 3 s at x 1", "ExecInFewSec(\"Due\", 3);", 200, 0, 15},
        {"in 3 s at x 1, four frames a step", "ExecInFewSec(\"Due\", 3);", 200, 4, 15},
        {"in 3 s at x 30", "ExecInFewSec(\"Due\", 3);", 6000, 0, 1},
        {"in 3 s at x 30, four frames a step", "ExecInFewSec(\"Due\", 3);", 6000, 4, 1},
        {"at 7 s at x 1", "ExecAtTime(\"Due\", 7);", 200, 2, 35},
        {"at 7 s at x 30", "ExecAtTime(\"Due\", 7);", 6000, 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simCity city;
        m_Players.GetPlayer(0)->SetMoney(0.0f);
        m_Players.GetPlayer(1)->SetMoney(0.0f);
        m_Script.StopAllFunctions();
        const int32_t runsBefore = Global("g_Runs");
        Run(c.m_Schedule);
        int32_t ranAt = -1;
        for (int32_t step = 1; step <= 40; ++step)
        {
            for (int32_t frame = 0; frame < c.m_Frames; ++frame)
                m_Script.Process();
            city.Step(c.m_Elapsed);
            if (ranAt < 0 && Global("g_Runs") != runsBefore)
            {
                ranAt = step;
                EXPECT_EQ(Global("g_SeenAt"), int32_t(city.GetStepClock()));
                EXPECT_FLOAT_EQ(m_Players.GetPlayer(1)->GetMoney(), 100.0f);
            }
        }
        EXPECT_EQ(ranAt, c.m_Step);
        EXPECT_EQ(Global("g_Runs") - runsBefore, 1);
        EXPECT_FLOAT_EQ(m_Players.GetPlayer(1)->GetMoney(), 100.0f);
        EXPECT_FLOAT_EQ(m_Players.GetPlayer(0)->GetMoney(), 0.0f);
    }
}

// Steps make no pass while a pausing message waits; the first step after it was shown and closed runs the call.
TEST_F(genModuleScriptStepPassTest, NoCallRunsWhileAPausingMessageWaits)
{
    simCity city;
    Run("ExecInFewSec(\"Due\", 1);");
    m_Script.QueuePauseMessage(qkToWideString(qkString("Welcome")));
    for (int32_t step = 0; step < 10; ++step)
        city.Step(200);
    EXPECT_EQ(Global("g_Runs"), 0);
    EXPECT_TRUE(m_Script.ShowNextPauseMessage());
    m_Script.ClosePauseMessage();
    city.Step(200);
    EXPECT_EQ(Global("g_Runs"), 1);
    EXPECT_EQ(Global("g_SeenAt"), 2200);
}

} // namespace

// In a cut-scene the city makes no step, so the clock the calls count on stands still (here before any step, at
// 0), yet the frames' game time brings every counting call nearer: a call three seconds ahead runs after three
// seconds of 40 ms frames, once; a held call keeps its own count; no time, or time going back, runs nothing.
TEST_F(genModuleScriptStepPassTest, ACutscenesFramesBringTheCallsNearerWhileTheStepClockStandsStill)
{
    Run("ExecInFewSec(\"Due\", 3);");
    genScriptTimedCall held;
    held.m_FunctionName = qkString("Due");
    held.m_DueTime = 500;
    held.m_Counting = 0;
    m_Script.AddTimedCall(held);
    int32_t frames = 0;
    while (Global("g_Runs") == 0 && frames < 200)
    {
        m_Script.PassCutsceneTime(40);
        ++frames;
    }
    EXPECT_EQ(frames, 75);
    EXPECT_EQ(Global("g_Runs"), 1);
    for (int64_t elapsed : {int64_t(0), int64_t(-1000), int64_t(40)})
        m_Script.PassCutsceneTime(elapsed);
    EXPECT_EQ(Global("g_Runs"), 1);
    ASSERT_EQ(m_Script.GetTimedCalls().size(), 1u);
    EXPECT_EQ(m_Script.GetTimedCalls()[0].m_Counting, 0);
}
