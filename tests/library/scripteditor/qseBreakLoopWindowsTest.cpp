// Tests of the break loop with the program's own windows: the window layer's headless form beside the editor's.
#include "qseBreakLoopWindowsTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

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
    // So is the program's key hook, which gets the desktop's keys that are no step keys.
    std::vector<uint32_t> programKeys;
    pfDesktopApp::SetKeyHook([&programKeys](pfDesktopWindow&, const pfDesktopKey& key) {
        programKeys.push_back(key.m_Code);
        return false;
    });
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
    pfDesktopFrame other;
    pfDesktopKey f9;
    f9.m_Code = pfDK_F9;
    EXPECT_FALSE(other.Key(f9));
    EXPECT_EQ(programKeys, std::vector<uint32_t>{pfDK_F9});
    pfDesktopApp::SetKeyHook(nullptr);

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
