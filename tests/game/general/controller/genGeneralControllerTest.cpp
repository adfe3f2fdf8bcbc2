// Tests of the general controller: the table filled in order with the graphics options entry empty while the
// modules ignite, the broadcasts' order and reach, Restart and Pause, the pausing message, the hooks it fills.
#include "genGeneralController.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "genModuleProfiler.h"
#include "genModuleScript.h"
#include "genRasterModule.h"
#include "pfAsyncInput.h"
#include "qscCompilator.h"
#include "qscRuntime.h"
#include "secGeneralHooks.h"
#include "tcTerrainShaderHooks.h"
#include "uniUnitHooks.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdModuleBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all recording modules, because the controller creates most of them itself and the test
// holds no pointer to those. An element is the entry number and the call, such as "5 Process", in
// the order the calls came.
std::vector<std::string> s_Calls;
// The fixture sets it to false before the ignites. A module that finds the options entry filled
// during its own Ignite turns it to true, and nothing turns it back within that test.
bool s_OptionsSeenDuringIgnite = true;

// A module of an entry another subsystem fills: it tells each call it gets, with its entry's number.
class RecordingModule : public wdModuleBase
{
public:
    RecordingModule(wdControllerBase* controller, int entry) : wdModuleBase(controller), m_Entry(entry) {}
    const char* GetName() override { return "recordingModule"; }
    bool Ignite(const char* name) override
    {
        // The graphics options entry is still empty while the table's modules ignite.
        if (genGeneralController::GetGenModuleOptionGraph() != nullptr)
            s_OptionsSeenDuringIgnite = true;
        // The call is noted before the base class runs, so it is in the log even if the base class
        // returns false.
        Tell("Ignite");
        return wdModuleBase::Ignite(name);
    }
    void Process() override { Tell("Process"); }
    void PrepareRender() override { Tell("PrepareRender"); }
    void Render() override { Tell("Render"); }
    void Reset() override { Tell("Reset"); }
    void Restart() override { Tell("Restart"); }
    // The direction becomes part of the text, so a test can ask for "Pause on" without also
    // getting the calls that end a pause.
    void Pause(bool on) override { Tell(on ? "Pause on" : "Pause off"); }
    bool Shutdown() override
    {
        Tell("Shutdown");
        return wdModuleBase::Shutdown();
    }

private:
    // The number and a space come first, which lets Calls pick out one kind by the end of the
    // text.
    void Tell(const char* what) { s_Calls.push_back(std::to_string(m_Entry) + " " + what); }
    int m_Entry;
};

// A creator is a plain function that receives only the controller, so the entry number has to come
// from the template argument: MakeRecording<5> and MakeRecording<7> are two separate functions.
// The new module passes to the caller, and the test deletes none of them.
template <int Entry> wdModuleBase* MakeRecording(wdControllerBase* controller)
{
    return new RecordingModule(controller, Entry);
}

class genGeneralControllerTest : public testing::Test
{
protected:
    // Everything the controller looks up while it starts has to be in place before Ignite: the
    // game state hook, the five creators and the graphics options module. The options module is a
    // member of the fixture, not made by a creator, and gets no controller.
    genGeneralControllerTest() : m_Options(nullptr, genGeneralController::MODULE_OPTION_GRAPH)
    {
        s_Calls.clear();
        s_OptionsSeenDuringIgnite = false;
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        genGeneralController::SetModuleCreator(genGeneralController::MODULE_MACRO, MakeRecording<5>);
        genGeneralController::SetModuleCreator(genGeneralController::MODULE_SOUND, MakeRecording<7>);
        genGeneralController::SetModuleCreator(genGeneralController::MODULE_INFO, MakeRecording<9>);
        genGeneralController::SetModuleCreator(genGeneralController::MODULE_SCENARIO, MakeRecording<10>);
        genGeneralController::SetModuleCreator(genGeneralController::MODULE_NETWORK, MakeRecording<11>);
        // The module is handed over before Ignite, yet its entry must stay empty until the table's
        // modules have ignited. The first test checks this through s_OptionsSeenDuringIgnite.
        genGeneralController::SetGraphicsOptions(&m_Options);
        m_Controller.Ignite("");
        // Drops the calls noted during the ignites, so each test starts with an empty log.
        s_Calls.clear();
    }
    ~genGeneralControllerTest() override
    {
        // The hooks test has already shut the controller down when this runs, so Shutdown has to
        // bear a second call.
        m_Controller.Shutdown();
        // The creators are static and would otherwise stay set for controllers made by later
        // tests.
        for (int entry : {5, 7, 9, 10, 11})
            genGeneralController::SetModuleCreator(entry, nullptr);
        // The options module ends with this fixture, so the static pointer to it must not outlive
        // it.
        genGeneralController::SetGraphicsOptions(nullptr);
    }
    // The calls of one kind, in the order they came.
    static std::vector<std::string> Calls(const std::string& kind)
    {
        std::vector<std::string> calls;
        // Matches by the end of the text. The size is compared first because the subtraction is
        // unsigned and would wrap for a call shorter than the kind. "Render" also matches "1
        // PrepareRender", so a test that tells the two apart has to clear the log between them.
        for (const std::string& call : s_Calls)
            if (call.size() > kind.size() && call.compare(call.size() - kind.size(), kind.size(), kind) == 0)
                calls.push_back(call);
        return calls;
    }

    vhKeptHooks m_Hooks;
    RecordingModule m_Options;
    // Declared last and so destroyed first, while the options module that its table points to is
    // still alive.
    genGeneralController m_Controller;
};

TEST_F(genGeneralControllerTest, FillsTheTwelveEntriesInOrderWithTheGraphicsOptionsAttachedAfterTheIgnites)
{
    EXPECT_FALSE(s_OptionsSeenDuringIgnite);
    EXPECT_EQ(genGeneralController::Get(), &m_Controller);
    EXPECT_EQ(genGeneralController::GetGenModuleOptionGraph(), &m_Options);
    EXPECT_EQ(m_Controller.GetModule(genGeneralController::MODULE_OPTION_GRAPH), &m_Options);
    // The controller's static getters and the modules' own ones must lead to the same objects,
    // since callers use either way.
    EXPECT_EQ(genGeneralController::GetModuleChrono(), genModuleChrono::Get());
    EXPECT_EQ(genGeneralController::GetGenModuleEvent(), genModuleEvent::Get());
    EXPECT_EQ(genGeneralController::GetGenCameraModule(), genCameraModule::Get());
    EXPECT_EQ(genGeneralController::GetGenModuleScript(), genModuleScript::GetInstance());
    EXPECT_EQ(genGeneralController::GetGenRasterModule(), genRasterModule::Get());
    EXPECT_EQ(genGeneralController::GetGenModuleProfiler(), genModuleProfiler::GetInstance());
    EXPECT_NE(genGeneralController::GetGenModuleNetwork(), nullptr);
    for (int i = 0; i < genGeneralController::MODULE_COUNT; ++i)
        EXPECT_NE(m_Controller.GetModule(i), nullptr) << "entry " << i;
    // The valid entries are 0 to 11. The index just below and the one just above give null instead
    // of reading outside the table.
    EXPECT_EQ(m_Controller.GetModule(-1), nullptr);
    EXPECT_EQ(m_Controller.GetModule(12), nullptr);
}

TEST_F(genGeneralControllerTest, BroadcastsWalkTheTableInOrderAndPrepareRenderReachesOnlyThreeModules)
{
    // Each case pairs a broadcast with the log it must leave. Only the recording modules write to
    // the log, so the numbers jump from 1 to 5 to 7: the entries between hold real modules that
    // are called without a trace here. For PrepareRender the log shows the graphics options module
    // alone, and the recording modules of the other entries must not appear.
    const struct
    {
        const char* m_Kind;
        void (*m_Run)(genGeneralController&);
        std::vector<std::string> m_Expected;
    } cases[] = {
        {"Process",
         [](genGeneralController& c) { c.Process(); },
         {"1 Process", "5 Process", "7 Process", "9 Process", "10 Process", "11 Process"}},
        {"Render",
         [](genGeneralController& c) { c.Render(); },
         {"1 Render", "5 Render", "7 Render", "9 Render", "10 Render", "11 Render"}},
        {"PrepareRender", [](genGeneralController& c) { c.PrepareRender(); }, {"1 PrepareRender"}},
        {"Reset",
         [](genGeneralController& c) { c.Reset(); },
         {"1 Reset", "5 Reset", "7 Reset", "9 Reset", "10 Reset", "11 Reset"}},
        {"Restart",
         [](genGeneralController& c) { c.RestartModules(); },
         {"1 Restart", "5 Restart", "7 Restart", "9 Restart", "10 Restart", "11 Restart"}},
        {"Pause on",
         [](genGeneralController& c) { c.PauseModules(true); },
         {"1 Pause on", "5 Pause on", "7 Pause on", "9 Pause on", "10 Pause on", "11 Pause on"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Kind);
        // Cleared for each case, because the log would otherwise still hold the calls of the
        // broadcast before.
        s_Calls.clear();
        c.m_Run(m_Controller);
        // Compares whole lists, so a wrong order, a missing module and a double call all fail.
        EXPECT_EQ(Calls(c.m_Kind), c.m_Expected);
    }
}

TEST_F(genGeneralControllerTest, PauseModulesPausesTheClockAndRestartModulesZeroesItsGameTime)
{
    genModuleChrono* clock = genGeneralController::GetModuleChrono();
    // Any value but zero would do. It makes the zero after RestartModules meaningful.
    clock->SetGameTime(5000);
    m_Controller.PauseModules(true);
    EXPECT_TRUE(clock->IsPaused());
    m_Controller.PauseModules(false);
    EXPECT_FALSE(clock->IsPaused());
    m_Controller.RestartModules();
    EXPECT_EQ(clock->GetGameTime(), 0);
}

TEST_F(genGeneralControllerTest, APausingMessageKeepsTheSpeedOnlyWhenNoPausingBoxIsOpen)
{
    genModuleChrono* clock = genGeneralController::GetModuleChrono();
    genModuleScript* script = genGeneralController::GetGenModuleScript();
    const struct
    {
        int32_t m_Speed;
        int32_t m_Before;
    } cases[] = {{0, 0}, {3, 3}, {1, 1}, {30, 30}};
    // The cases share one clock. Each ends with no pausing box open, which is what lets the next
    // message keep its own speed. With speed 3, the message keeps 3 and sets 0, the first close
    // leaves 0 because one box is still open, and the second brings 3 back.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Speed);
        clock->SetSpeed(c.m_Speed, true);
        script->ShowPauseMessage(qkString("Objective reached"));
        EXPECT_TRUE(script->IsMessageBoxOpen());
        EXPECT_EQ(clock->GetSpeedMode(), 0);
        EXPECT_TRUE(clock->IsPaused());
        EXPECT_EQ(clock->GetSpeedBeforeMessage(), c.m_Before);
        // A second box over the first keeps the speed the first one kept.
        clock->OpenPausingBox();
        // The speed is already 0 when the second box opens. Keeping it again would replace the 3
        // by 0, and the game would stay paused after both boxes are closed.
        EXPECT_EQ(clock->GetSpeedBeforeMessage(), c.m_Before);
        clock->ClosePausingBox();
        EXPECT_EQ(clock->GetSpeedMode(), 0);
        clock->ClosePausingBox();
        EXPECT_EQ(clock->GetSpeedMode(), c.m_Before);
        // A game that was paused before the message stays paused after it: closing the last box
        // restores the old speed and doesn't simply start the clock.
        EXPECT_EQ(clock->IsPaused(), c.m_Before == 0);
        EXPECT_EQ(clock->GetPausingBoxCount(), 0);
        // A close without a box open changes nothing.
        clock->ClosePausingBox();
        EXPECT_EQ(clock->GetSpeedMode(), c.m_Before);
    }
}

TEST_F(genGeneralControllerTest, FillsTheClockEventAndProfilerHooksAndEmptiesThemAtShutdown)
{
    wdGeneralHooks& hooks = wdGetGeneralHooks();
    // The hooks have different types, so each is converted to the common base class to fit one
    // list. On failure the name printed tells which hook is empty.
    for (const qkHookEntry* entry :
         {static_cast<const qkHookEntry*>(&hooks.m_SetUpProfiler),
          static_cast<const qkHookEntry*>(&hooks.m_AddProfilerChannel),
          static_cast<const qkHookEntry*>(&hooks.m_ClockHookB),
          static_cast<const qkHookEntry*>(&hooks.m_SetClockScreenShotFlag),
          static_cast<const qkHookEntry*>(&hooks.m_StartEventModule),
          static_cast<const qkHookEntry*>(&hooks.m_EventButton), static_cast<const qkHookEntry*>(&hooks.m_EventKey),
          static_cast<const qkHookEntry*>(&hooks.m_EventFocus),
          static_cast<const qkHookEntry*>(&hooks.m_ShowSystemCursor),
          static_cast<const qkHookEntry*>(&uniGetUnitHooks().m_WasKeyPressed),
          static_cast<const qkHookEntry*>(&tcGetTerrainShaderHooks().m_GetCameraParameter),
          static_cast<const qkHookEntry*>(&secGetGeneralHooks().m_GetParamType),
          static_cast<const qkHookEntry*>(&tcGetTerrainShaderHooks().m_GetRealTime)})
        EXPECT_TRUE(entry->IsFilled()) << entry->GetName();
    // Three channels after the manager's own "Total Time".
    EXPECT_EQ(hooks.m_AddProfilerChannel("Tous : PrepareRender", 0, 0, 255, 255), 1);
    EXPECT_EQ(hooks.m_AddProfilerChannel("Tous : Process", 255, 0, 0, 255), 2);
    EXPECT_EQ(hooks.m_AddProfilerChannel("Tous : Render", 255, 0, 255, 255), 3);
    // The screenshot's flag freezes the real time.
    genModuleChrono* clock = genGeneralController::GetModuleChrono();
    hooks.m_SetClockScreenShotFlag(true);
    EXPECT_TRUE(clock->IsFrozen());
    hooks.m_SetClockScreenShotFlag(false);
    EXPECT_FALSE(clock->IsFrozen());
    // The system cursor's hide and show reach the window layer's display count.
    const bool shown = pfIsCursorShown();
    // Hiding and showing are counted, so two hides need two shows. Starting from 0, the count goes
    // to -1, -2, -1 and back to 0, and the cursor is visible again only at the last step.
    hooks.m_ShowSystemCursor(false);
    hooks.m_ShowSystemCursor(false);
    EXPECT_FALSE(pfIsCursorShown());
    hooks.m_ShowSystemCursor(true);
    hooks.m_ShowSystemCursor(true);
    EXPECT_EQ(pfIsCursorShown(), shown);
    // The terrain's scales and the detail types come from the camera module's current set and entries.
    genCameraModule* cameras = genGeneralController::GetGenCameraModule();
    // The camera type is made current before its record is changed, because the hook reads the
    // current set. The scale starts at 1, so a hook that returned true without writing would fail
    // the comparison with 2.5.
    cameras->SetCameraType(GCM_CAMERA_STREET, true);
    cameras->GetCameraRecord(GCM_CAMERA_STREET).m_TerrainUvScaleFactorRock = 2.5f;
    float scale = 1.0f;
    EXPECT_TRUE(tcGetTerrainShaderHooks().m_GetCameraParameter("Terrain/UV_Scale_Factor_Rock", scale));
    EXPECT_EQ(scale, 2.5f);
    EXPECT_FALSE(tcGetTerrainShaderHooks().m_GetCameraParameter("Terrain/Unknown", scale));
    // The controlled camera's controller's listeners give the entries once a frame ran.
    cameras->Process();
    EXPECT_EQ(secGetGeneralHooks().m_GetParamType(1), int32_t(GCM_CAMERA_STREET));
    // Entries 8 and -1 both give the game camera even though the street camera is the current one.
    EXPECT_EQ(secGetGeneralHooks().m_GetParamType(8), int32_t(GCM_CAMERA_GAME));
    EXPECT_EQ(secGetGeneralHooks().m_GetParamType(-1), int32_t(GCM_CAMERA_GAME));
    // The start value 7 would show through if the hook left frame unwritten. Only frame is
    // compared with the clock.
    uint32_t frame = 7, real = 7;
    EXPECT_TRUE(tcGetTerrainShaderHooks().m_GetRealTime(frame, real));
    EXPECT_EQ(frame, uint32_t(clock->GetRealFrameTime()));

    m_Controller.Shutdown();
    EXPECT_FALSE(hooks.m_EventKey.IsFilled());
    EXPECT_FALSE(hooks.m_ShowSystemCursor.IsFilled());
    EXPECT_FALSE(uniGetUnitHooks().m_WasKeyPressed.IsFilled());
    EXPECT_FALSE(tcGetTerrainShaderHooks().m_GetRealTime.IsFilled());
    EXPECT_EQ(genGeneralController::GetModuleChrono(), nullptr);
    EXPECT_EQ(genGeneralController::GetGenModuleOptionGraph(), nullptr);
    EXPECT_EQ(genModuleChrono::Get(), nullptr);
    // Six modules log a Shutdown: the five made by the fixture's creators and the graphics options
    // module.
    EXPECT_EQ(Calls("Shutdown").size(), 6u);
    // The graphics options module belongs to the static start-up: it is shut down, not deleted.
    EXPECT_EQ(Calls("Shutdown").front(), "1 Shutdown");
}

TEST(genGeneralControllerStrings, CountsTheStringsBeforeTheFirstEmptyOne)
{
    // The interesting case is "a", "", "c", which gives 1: counting stops at the first empty
    // string, and the "c" behind it is not reached. A list that starts with an empty string gives
    // 0, the same as an empty list.
    const struct
    {
        std::vector<const char*> m_Strings;
        uint32_t m_Count;
    } cases[] = {{{}, 0}, {{""}, 0}, {{"a", "b"}, 2}, {{"a", "", "c"}, 1}, {{"", "b"}, 0}};
    for (const auto& c : cases)
    {
        qkVString strings;
        for (const char* s : c.m_Strings)
            strings.push_back(qkString(s));
        EXPECT_EQ(genGeneralController::CountLeadingStrings(strings), c.m_Count);
    }
}

} // namespace

// The scripts reach the script module's list of timed calls through "StopAllFunctions".
TEST_F(genGeneralControllerTest, TheScriptFunctionStopAllFunctionsEmptiesTheTimedCalls)
{
    genModuleScript* script = genGeneralController::GetGenModuleScript();
    // The fixture never starts a runtime itself, so the one found here came up with the
    // controller's modules.
    qscRuntime* runtime = qscGetRuntime();
    ASSERT_NE(runtime, nullptr);
    const char text[] = "void StopEverythingNow()\n{\n    StopAllFunctions();\n}\n";
    // The text is an array, so sizeof includes its terminating zero, which the subtraction takes
    // off.
    ASSERT_TRUE(runtime->m_Compiler.CompileText("c:\\scripts\\stopall.scp", text, uint32_t(sizeof(text) - 1)));
    genScriptTimedCall call;
    call.m_FunctionName = "Later";
    call.m_DueTime = 5000;
    // The same call is added twice, so removing only one of them would not be enough.
    script->AddTimedCall(call);
    script->AddTimedCall(call);
    EXPECT_TRUE(genGeneralController::ExecuteScriptFunction("StopEverythingNow", qkVString()));
    // No frame is processed after the calls were added, so they can't have left the list by coming
    // due. The script's call to the native is what emptied it.
    EXPECT_TRUE(script->GetTimedCalls().empty());
}
