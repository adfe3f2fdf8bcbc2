// Tests of the break loop with the program's own windows: the window layer's headless form beside the editor's.
#include "pfHeadless.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qseDesktopHostTestSupport.h"
#include "vhKeptSetting.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const uint32_t kGameMessage = pfWM_USER + 1;

// What the game's window received, with the line the script was stopped on at the time (0: not stopped).
struct Seen
{
    uint32_t m_Message;
    uintptr_t m_Key;
    uint32_t m_Line;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> g_Seen;
std::function<void(uint32_t message, uintptr_t wparam)> g_GameReacts;
std::vector<uint32_t> g_Stops;

intptr_t GameProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    const bool key =
        message == pfWM_KEYDOWN || message == pfWM_KEYUP || message == pfWM_SYSKEYDOWN || message == pfWM_SYSKEYUP;
    if (key || message == kGameMessage)
    {
        const qseMain* editor = qseMain::Get();
        g_Seen.push_back({message, key ? wparam : 0, editor != nullptr ? editor->GetStoppedLine() : 0});
        if (g_GameReacts)
            g_GameReacts(message, wparam);
    }
    return pfDefWindowProc(window, message, wparam, lparam);
}

void RecordStop()
{
    g_Stops.push_back(qseMain::Get()->GetStoppedLine());
}

// A key pressed and let go on the window that has the focus.
void Press(int32_t scancode)
{
    pfHeadlessKey(scancode, true);
    pfHeadlessKey(scancode, false);
}

// The editor headless over the desktop, and a game window of the window layer's headless form with the focus.
class qseBreakLoopWindowsTest : public qseDesktopHostTest
{
protected:
    void SetUp() override
    {
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_MESSAGEBOX", "headless", 1);
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        g_Seen.clear();
        g_Stops.clear();
        g_GameReacts = nullptr;
        ASSERT_TRUE(StartEditor());
        pfWindowClass windowClass;
        windowClass.m_Proc = GameProc;
        windowClass.m_ClassName = "GameWindow";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Game = pfCreateWindow(0, "GameWindow", "Varnholm", pfWS_OVERLAPPEDWINDOW | pfWS_VISIBLE, 0, 0, 320, 240,
                                nullptr, nullptr, pfGetModuleInstance(), nullptr);
        ASSERT_NE(m_Game, nullptr);
        pfSetFocus(m_Game);
        PumpWindows();
        g_Seen.clear();
        CompileWithBreakPoint();
        qseMain::s_OnStop = RecordStop;
    }

    void TearDown() override
    {
        g_GameReacts = nullptr;
        qseDesktopHostTest::TearDown();
        pfWindowShutdown();
        pfClearResources();
    }

    // The program's own loop outside the break loop.
    static void PumpWindows()
    {
        pfMsg msg;
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
        {
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }

    // The sample script compiled from its file for immediate runs, a breakpoint on its line 4 and its function
    // selected in the function view.
    void CompileWithBreakPoint()
    {
        const std::string path = (m_Folder.Path() / "run.scp").string();
        {
            std::ofstream(path, std::ios::binary) << kScript;
        }
        qseMain::Show(true);
        qseMain::SetViews(true, true, true, true, true, false, false);
        qseMain::OpenFile(path.c_str());
        pfDesktopFrame& frame = *m_Host.GetFrame();
        ASSERT_TRUE(frame.ChooseMenuItem(qseCMD_WAIT_MODE));
        ASSERT_TRUE(frame.ChooseMenuItem(qseCMD_COMPILE_FILE));
        Run(200);
        ASSERT_EQ(m_Host.GetList(qseLIST_FUNCTIONS)->GetRowCount(), 1u);
        pfDesktopTextControl& text = *m_Host.GetTextControl();
        text.SetSelection(text.LineIndex(3), text.LineIndex(3));
        PressOnText(pfDK_F9);
        ASSERT_EQ(m_Host.GetList(qseLIST_BREAKPOINTS)->GetRowCount(), 1u);
        m_Host.GetList(qseLIST_FUNCTIONS)->Click(0, 0);
    }

    int32_t Total() const
    {
        const int32_t total = m_Runtime.m_Globals.FindGlobal("g_Total");
        return total >= 0 ? *static_cast<int32_t*>(m_Runtime.m_Globals.GetStorage(total)) : -1;
    }

    pfWnd m_Game = nullptr;
    vhKeptSetting m_KeptWindow{"VH_WINDOW"};
};

TEST_F(qseBreakLoopWindowsTest, TheGamesWindowIsServedWhileStoppedAndItsStepKeysStepTheScript)
{
    // What a person does in the game's window, queued before the run: a message of the game's own, then F10.
    // Each key let go at a stop presses the next step key: F11 after F10, F5 after F11.
    pfPostMessage(m_Game, kGameMessage, 0, 0);
    Press(SDL_SCANCODE_F10);
    g_GameReacts = [](uint32_t message, uintptr_t key) {
        if (message == pfWM_SYSKEYUP && key == qseKEY_F10)
            Press(SDL_SCANCODE_F11);
        else if (message == pfWM_KEYUP && key == qseKEY_F11)
            Press(SDL_SCANCODE_F5);
    };
    // A loop hook of the program's runs on every pass of the stops, and is its own again afterwards.
    int programPasses = 0;
    pfDesktopApp::SetLoopHook([&programPasses] { ++programPasses; });
    ASSERT_TRUE(m_Host.GetFrame()->ChooseMenuItem(qseCMD_RUN_SELECTED));
    ASSERT_EQ(g_Stops.size(), 3u);
    EXPECT_EQ(g_Stops[0], 4u);
    EXPECT_EQ(g_Stops[1], 5u);
    EXPECT_GE(g_Stops[2], 5u);
    EXPECT_EQ(Total(), 3);
    EXPECT_EQ(m_Editor->GetStoppedLine(), 0u);
    EXPECT_GE(programPasses, 3);
    const int before = programPasses;
    pfDesktopApp::LoopHook kept = pfDesktopApp::SetLoopHook(nullptr);
    ASSERT_TRUE(kept);
    kept();
    EXPECT_EQ(programPasses, before + 1);

    // The step keys went to the editor, not to the game's window, which got everything else at the stops; the
    // last key's release waits for the program's own loop.
    const std::vector<Seen> atStops = {
        {kGameMessage, 0, 4},
        {pfWM_SYSKEYUP, qseKEY_F10, 5},
        {pfWM_KEYUP, qseKEY_F11, g_Stops[2]},
    };
    EXPECT_EQ(g_Seen, atStops);
    PumpWindows();
    ASSERT_EQ(g_Seen.size(), 4u);
    EXPECT_EQ(g_Seen[3], (Seen{pfWM_KEYUP, qseKEY_F5, 0}));

    // Outside the break loop the game's window has its step keys.
    g_GameReacts = nullptr;
    g_Seen.clear();
    Press(SDL_SCANCODE_F5);
    Press(SDL_SCANCODE_F10);
    PumpWindows();
    const std::vector<Seen> running = {
        {pfWM_KEYDOWN, qseKEY_F5, 0},
        {pfWM_KEYUP, qseKEY_F5, 0},
        {pfWM_SYSKEYDOWN, qseKEY_F10, 0},
        {pfWM_SYSKEYUP, qseKEY_F10, 0},
    };
    EXPECT_EQ(g_Seen, running);
}

TEST_F(qseBreakLoopWindowsTest, TheWindowLayersQuitEndsTheRunAndIsPostedAgainWithItsCode)
{
    // The game's window asks the program to quit while the script is stopped.
    pfPostMessage(m_Game, kGameMessage, 0, 0);
    g_GameReacts = [](uint32_t message, uintptr_t) {
        if (message == kGameMessage)
            pfPostQuitMessage(3);
    };
    ASSERT_TRUE(m_Host.GetFrame()->ChooseMenuItem(qseCMD_RUN_SELECTED));
    EXPECT_EQ(g_Stops, std::vector<uint32_t>{4});
    // The run was abandoned before line 6, and the editor left the stopped state.
    EXPECT_EQ(Total(), 0);
    EXPECT_EQ(m_Editor->GetStoppedLine(), 0u);
    EXPECT_FALSE(m_Host.GetFrame()->IsMenuEnabled(5));
    EXPECT_FALSE(pfDesktopApp::IsQuitRequested());
    // The program's own loop sees the quit with the code it was given.
    pfMsg msg;
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_Message, static_cast<uint32_t>(pfWM_QUIT));
    EXPECT_EQ(msg.m_WParam, 3u);
}

TEST_F(qseBreakLoopWindowsTest, AStopWithNothingQueuedInEitherLayerGoesOn)
{
    // Headless, nobody can step: a stop whose loop finds nothing to do in the desktop or the window layer lets
    // the script run on, as F5 would.
    ASSERT_TRUE(m_Host.GetFrame()->ChooseMenuItem(qseCMD_RUN_SELECTED));
    EXPECT_EQ(g_Stops, std::vector<uint32_t>{4});
    EXPECT_EQ(Total(), 3);
    EXPECT_TRUE(g_Seen.empty());
}

} // namespace
