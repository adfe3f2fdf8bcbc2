// Tests of the editor frame: the per-frame update, frame messages, the menu and its commands.
#include "fvEditorFrameWnd.h"
#include "dispDev.h"
#include "fvEditorFrameWndMenu.h"
#include "fvWorldInstance.h"
#include "fwkTestSupport.h"
#include "pfDebugOutput.h"
#include "pfMenu.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfResource.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkErrorInfo.h"
#include "qkMem.h"
#include "vhKeptHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives one editor frame through its update, its messages and its menu commands on a headless
// device, and judges it by counters, kept texts and reports. The fixture starts the static part,
// creates the frame and makes it the active one before each test, then undoes this in the opposite
// order. Tests steer the frame by replacing hook entries; the fixture's game-state hook reads this
// variable, so a test changes the state by assigning it. The hook lambdas capture nothing, which
// is why the values they share with the tests have static storage.
int s_GameState = 0;
int s_Toggles = 0;

class fvEditorFrameWndTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        // Set before StaticIgnite, so that the start-up already finds the request for the headless
        // window; the last argument overwrites a value inherited from the shell.
        setenv("VH_WINDOW", "headless", 1);
        s_GameState = 0;
        wdGetGameModeHooks().m_GetGameState = [] { return s_GameState; };
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        ASSERT_EQ(fwkFrameWnd::StaticIgnite(nullptr, nullptr, 1, "", nullptr), 0);
        m_Frame.Create(0);
        fwkFrameWnd::SetActiveFrame(&m_Frame);
        fvWorldInstance::SetWorldNotReady(false);
        // A load of an earlier test of the process may have left its flag up.
        fvWorldInstance::SetSituationJustLoaded(false);
    }
    void TearDown() override
    {
        // The frame is a member of the fixture and dies with it, so the static pointer to it is
        // cleared before the frame is shut down.
        fwkFrameWnd::SetActiveFrame(nullptr);
        m_Frame.Shutdown();
        fwkFrameWnd::FlushFrameMessages();
        fwkFrameWnd::StaticShutdown();
        // The request is static and would outlive the fixture: left up, it would let a later test
        // find a quit that its own command never asked for.
        fwkFrameWnd::SetQuitRequested(false);
        fwkFolderTest::TearDown();
    }

    vhKeptHooks m_KeptHooks;
    fvEditorFrameWnd m_Frame;
};

TEST_F(fvEditorFrameWndTest, CreateSharpensTheMipMapsOfEveryStage)
{
    // The level-of-detail bias is sampler state 8, a float, on the device and in the state cache's mirror.
    const float bias = -1.0f;
    // The sampler state is a 32-bit word, so the bits of the float are copied, not its value
    // converted: -1.0f gives 0xBF800000.
    uint32_t bits = 0;
    std::memcpy(&bits, &bias, 4);
    dispDev& dev = qgEngineDx::Get()->GetDispDev();
    for (uint32_t stage = 0; stage < qgStateImage::Stages; ++stage)
    {
        EXPECT_EQ(dev.GetMirror().m_Sampler[stage][8], bits) << stage;
        EXPECT_EQ(dev.GetDevice().GetSamplerState(stage, 8), bits) << stage;
        // The masks of the sampler stages start at index 9 with one bit per state, so stage 0 is
        // mask 9 and state 8 is bit 0x100.
        EXPECT_NE(dev.GetDirtyMask(9 + stage) & (1u << 8), 0u) << stage;
    }
}

TEST_F(fvEditorFrameWndTest, UpdatePresentsExceptInStateTwoAndRightAfterALoad)
{
    ASSERT_NE(fvEditorFrameWnd::GetWorld(), nullptr);
    m_Frame.Update();
    EXPECT_EQ(m_Frame.GetProcessedFrames(), 1u);
    EXPECT_EQ(m_Frame.GetPresentedFrames(), 1u);

    // In state 2 only the game-mode screen is updated.
    static int s_ScreenUpdates = 0;
    s_ScreenUpdates = 0;
    wdGetGameModeHooks().m_UpdateGameModeScreen = [] { ++s_ScreenUpdates; };
    s_GameState = 2;
    m_Frame.Update();
    EXPECT_EQ(m_Frame.GetProcessedFrames(), 1u);
    EXPECT_EQ(m_Frame.GetPresentedFrames(), 1u);
    EXPECT_EQ(s_ScreenUpdates, 1);
    s_GameState = 0;
    m_Frame.Update();
    EXPECT_EQ(s_ScreenUpdates, 1);
    EXPECT_EQ(m_Frame.GetProcessedFrames(), 2u);

    // The update after a load is processed (2 becomes 3) but not presented, so the count stays at
    // 2. It also takes the flag down, which limits the skipped present to one frame.
    fvWorldInstance::SetSituationJustLoaded(true);
    m_Frame.Update();
    EXPECT_EQ(m_Frame.GetProcessedFrames(), 3u);
    EXPECT_EQ(m_Frame.GetPresentedFrames(), 2u);
    EXPECT_FALSE(fvWorldInstance::IsSituationJustLoaded());

    // A lost device stops the frame until it can be reset.
    ASSERT_NE(qgEngineDx::Get()->GetNullControl(), nullptr);
    qgEngineDx::Get()->GetNullControl()->m_CooperativeLevel = pfD3DERR_DEVICELOST;
    m_Frame.Update();
    EXPECT_EQ(m_Frame.GetProcessedFrames(), 3u);
    qgEngineDx::Get()->GetNullControl()->m_CooperativeLevel = pfD3D_OK;
}

TEST_F(fvEditorFrameWndTest, EachProcessedFrameDrawsTheStatisticsWhileTheirDisplayIsOn)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine->GetDebugFont() == nullptr)
        engine->SetDebugFont(qkNEW(qkMEM_CAT_DEFAULT, qgFontDx, 256, 1, 3));
    // The counter belongs to the engine, not to the frame, so the test compares with a starting
    // value instead of zero.
    const uint32_t before = engine->GetCounters().m_StatisticsDraws;
    m_Frame.Update();
    EXPECT_EQ(engine->GetCounters().m_StatisticsDraws, before);
    engine->SetStatisticsDisplay(true);
    m_Frame.Update();
    m_Frame.Update();
    EXPECT_EQ(engine->GetCounters().m_StatisticsDraws, before + 2);
    // Not in state 2, which draws nothing of the world.
    s_GameState = 2;
    m_Frame.Update();
    EXPECT_EQ(engine->GetCounters().m_StatisticsDraws, before + 2);
    s_GameState = 0;
    engine->SetStatisticsDisplay(false);
}

std::vector<std::string> s_DebugTexts;
// push_back makes a std::string of the text, so the caller's buffer need not live on after the
// call. The second argument is ignored.
void KeepDebugText(const char* text, void*)
{
    s_DebugTexts.push_back(text);
}

TEST_F(fvEditorFrameWndTest, TheErrorLogSendsTheSourceAndOneLineOfAtMost1023CharactersToTheDebugger)
{
    // Both setters return the former setting; it is kept here and put back at the end, because the
    // setting is not tied to the fixture.
    const pfDebugOutputMode mode = pfSetDebugOutputMode(pfDebugOutputMode::ForcedOn);
    const pfDebugOutputSink sink = pfSetDebugOutputSink(KeepDebugText);
    const std::string longName(1200, 'n');
    // A null name prints as empty brackets. In the last row "(1) : [" takes 7 characters, so the
    // cut at 1023 keeps 1016 of the 1200 letters and drops the closing bracket, the text and the
    // line feed.
    const struct
    {
        const char* m_Name;
        int32_t m_Line;
        const char* m_Text;
        std::string m_Expected;
    } cases[] = {
        {"b$E", 12, "disk full", "(12) : [b$E] -> disk full\n"},
        {"bt", -3, "", "(-3) : [bt] -> \n"},
        {nullptr, 7, "no name", "(7) : [] -> no name\n"},
        {longName.c_str(), 1, "cut", ("(1) : [" + longName).substr(0, 1023)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.m_Expected.substr(0, 40));
        s_DebugTexts.clear();
        qkErrorInfo info;
        info.m_Code = wdMSG_ERROR;
        info.m_Name = row.m_Name;
        info.m_File = "game/frameworkbase/part.cpp";
        info.m_Line = row.m_Line;
        info.Format("%s", row.m_Text);
        EXPECT_TRUE(fvEditorFrameWnd::LogToErrorFile(info));
        EXPECT_EQ(s_DebugTexts, (std::vector<std::string>{"game/frameworkbase/part.cpp", row.m_Expected}));
    }
    pfSetDebugOutputSink(sink);
    pfSetDebugOutputMode(mode);
}

TEST_F(fvEditorFrameWndTest, MessageFourWaitsForTheGameAndMessageTwoQuits)
{
    static int s_Steps = 0;
    static std::vector<std::string> s_Calls;
    s_Steps = 0;
    s_Calls.clear();
    // Each query advances the counter, so the third one answers 2. "enter@3" therefore proves that
    // the state was asked three times and that the game was entered only after the 2 was seen.
    wdGetGameModeHooks().m_GetGameState = [] { return ++s_Steps >= 3 ? 2 : 0; };
    wdGetGameModeHooks().m_EnterGame = [] { s_Calls.push_back("enter@" + std::to_string(s_Steps)); };
    wdGetGeneralHooks().m_ClockHookB = [] { s_Calls.push_back("clock"); };
    m_Frame.OnMessage(4, 0, 0);
    // The state is asked until it is 2; then the game is entered and the clock told, once each.
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"enter@3", "clock"}));

    m_Frame.OnMessage(2, 0, 0);
    EXPECT_TRUE(fwkFrameWnd::IsQuitRequested());
}

TEST_F(fvEditorFrameWndTest, MessageFourWithoutAGameModeReportsInsteadOfWaiting)
{
    static int s_Entries = 0;
    s_Entries = 0;
    // With no hook to ask, state 2 could never be seen, so the handler has to report and return; a
    // plain wait would hang the test.
    wdGetGameModeHooks().m_GetGameState = nullptr;
    wdGetGameModeHooks().m_EnterGame = [] { ++s_Entries; };
    wdGetGeneralHooks().m_ClockHookB = [] { ++s_Entries; };
    m_Frame.OnMessage(4, 0, 0);
    EXPECT_EQ(s_Entries, 0);
    EXPECT_EQ(m_Reports.CountContaining("[fvEditorFrameWnd] no game mode to wait for"), 1u);

    // With the entries empty the wait still ends in state 2.
    wdGetGameModeHooks().m_GetGameState = [] { return 2; };
    wdGetGameModeHooks().m_EnterGame = nullptr;
    wdGetGeneralHooks().m_ClockHookB = nullptr;
    m_Frame.OnMessage(4, 0, 0);
    EXPECT_EQ(m_Reports.CountContaining("no game mode"), 1u);
}

TEST_F(fvEditorFrameWndTest, MenuCommandsExitToggleOrReportTheRest)
{
    pfMenu menu = pfLoadMenu(nullptr, 102);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(pfGetMenuItemCount(menu), 5);
    pfDestroyMenu(menu);

    fvEditorFrameWnd::SetToggleScriptEditor([] { ++s_Toggles; });
    s_Toggles = 0;
    m_Frame.OnCommand(fvEditorFrameWndMenu::CMD_SCRIPT_EDITOR, false);
    EXPECT_EQ(s_Toggles, 1);
    fvEditorFrameWnd::SetToggleScriptEditor(nullptr);

    m_Frame.OnCommand(12345, true);
    EXPECT_EQ(m_Reports.CountContaining("[fvEditorFrameWnd] handle menu command (12345) -accelerator-"), 1u);

    m_Frame.OnCommand(fvEditorFrameWndMenu::CMD_EXIT, false);
    EXPECT_TRUE(fwkFrameWnd::IsQuitRequested());
    // The exit command does two things: it raises the quit request and queues message 2, the id
    // that OnMessage itself answers with a quit.
    fwkFrameMessage message;
    ASSERT_TRUE(fwkFrameWnd::PopFrameMessage(message));
    EXPECT_EQ(message.m_Id, 2);
}

TEST_F(fvEditorFrameWndTest, ACharacterKeepsTheKeyFromTheViewportUntilTheNextKey)
{
    m_Frame.OnChar('a');
    EXPECT_TRUE(m_Frame.IsCharPending());
    m_Frame.OnKey(65, true);
    EXPECT_FALSE(m_Frame.IsCharPending());
}

} // namespace
