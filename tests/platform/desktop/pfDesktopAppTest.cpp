// The desktop's loop headless: posted calls, timers on the test's clock, nested loops and quitting.
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pfDesktopAppTest = pfDesktopHeadlessTest;

// DispatchPending returns how many posted calls it ran. The first pass runs 1 and 2 and returns 2;
// the call posted from inside call 1 waits for the second pass, which returns 1, and the third
// finds nothing. If a pass also ran what was posted during it, a call that reposts itself would
// keep that pass from ending.
TEST_F(pfDesktopAppTest, PostedCallsRunInOrderAtTheNextPassAndCallsTheyPostWait)
{
    std::vector<int> order;
    pfDesktopApp::Post([&]() {
        order.push_back(1);
        pfDesktopApp::Post([&]() { order.push_back(3); });
    });
    pfDesktopApp::Post([&]() { order.push_back(2); });
    EXPECT_EQ(pfDesktopApp::DispatchPending(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(pfDesktopApp::DispatchPending(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pfDesktopApp::DispatchPending(), 0u);
}

TEST_F(pfDesktopAppTest, TimersTickOnTheDesktopClockAndStopWhenKilled)
{
    pfDesktopFrame frame;
    std::vector<uint32_t> ticks;
    frame.SetTimerHandler([&](pfDesktopWindow&, uint32_t id) { ticks.push_back(id); });
    // Both timers start at the same clock value, so timer 0 first falls due 500 later and timer 1
    // 100 later; the steps below count from here.
    ASSERT_TRUE(frame.SetTimer(0, 500));
    ASSERT_TRUE(frame.SetTimer(1, 100));
    EXPECT_FALSE(frame.SetTimer(2, 0));
    pfDesktopApp::DispatchPending();
    EXPECT_TRUE(ticks.empty());
    // One short of timer 1's interval, so nothing may tick. The further step of 1 makes it exactly
    // due, which is enough for a tick.
    g_DesktopTestNow += 99;
    pfDesktopApp::DispatchPending();
    EXPECT_TRUE(ticks.empty());
    g_DesktopTestNow += 1;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(ticks, (std::vector<uint32_t>{1}));
    // The clock is now at 500, where both timers are due: timer 0 for the first time and timer 1
    // for the second. Within the one pass timer 0 ticks before timer 1, hence {1, 0, 1}.
    g_DesktopTestNow += 400;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(ticks, (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(frame.GetTimerTicks(0), 1u);
    EXPECT_EQ(frame.GetTimerTicks(1), 2u);
    // A late pass ticks once, not once for every interval missed.
    g_DesktopTestNow += 1000;
    // Timer 0 is due in this pass too and gets its second tick here, which the count of 3 at the
    // end relies on.
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(frame.GetTimerTicks(1), 3u);
    EXPECT_TRUE(frame.KillTimer(1));
    EXPECT_FALSE(frame.KillTimer(1));
    g_DesktopTestNow += 1000;
    pfDesktopApp::DispatchPending();
    // Timer 0 ticked at 500, 1500 and 2500 on this test's clock: killing timer 1 left it running.
    EXPECT_EQ(frame.GetTimerTicks(0), 3u);
    EXPECT_FALSE(frame.HasTimer(1));
}

TEST_F(pfDesktopAppTest, ATimerHandlerMayDeleteAnotherWindowWithTimersDue)
{
    // On the heap because the other frame's handler deletes it while a pass over the timers is
    // under way.
    auto* second = new pfDesktopFrame;
    pfDesktopFrame first;
    int secondTicks = 0;
    second->SetTimerHandler([&](pfDesktopWindow&, uint32_t) { ++secondTicks; });
    first.SetTimerHandler([&](pfDesktopWindow&, uint32_t) {
        delete second;
        // Captured by reference, so the test sees the null. It also makes a repeated run of this
        // handler harmless, as deleting null does nothing.
        second = nullptr;
    });
    ASSERT_TRUE(first.SetTimer(7, 10));
    ASSERT_TRUE(second->SetTimer(7, 10));
    g_DesktopTestNow += 10;
    pfDesktopApp::DispatchPending();
    EXPECT_EQ(second, nullptr);
    // Either order of the two windows is accepted: 0 ticks if the first frame's handler ran before
    // the second's timer was reached, 1 if it ran after. What matters is that the pass goes on
    // without using the deleted window.
    EXPECT_LE(secondTicks, 1);
}

TEST_F(pfDesktopAppTest, NestedLoopRunsUntilEndedAndCallsTheLoopHookEveryPass)
{
    int hookCalls = 0;
    pfDesktopApp::SetLoopHook([&]() { ++hookCalls; });
    pfDesktopApp::Post([]() {});
    // Posted before the loop starts but run by it, so the depth seen inside is already 1.
    pfDesktopApp::Post([]() {
        EXPECT_EQ(pfDesktopApp::GetNestedDepth(), 1u);
        // Ending through another posted call puts the end in a later pass than this one. The loop
        // thus makes at least two passes, which the lower bound on hookCalls rests on.
        pfDesktopApp::Post([]() { pfDesktopApp::EndNestedLoop(29); });
    });
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), 29);
    EXPECT_EQ(pfDesktopApp::GetNestedDepth(), 0u);
    EXPECT_GE(hookCalls, 2);
}

TEST_F(pfDesktopAppTest, HeadlessNestedLoopEndsWhenNothingIsLeftToDo)
{
    // With no posted call and no timer nothing could ever end the loop, so it returns
    // LoopNothingLeft instead of waiting.
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), pfDesktopApp::LoopNothingLeft);
    // Ending with no loop running changes nothing.
    pfDesktopApp::EndNestedLoop(5);
    // Shows that the 5 was not kept: a remembered end would make this loop return 5.
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), pfDesktopApp::LoopNothingLeft);
}

TEST_F(pfDesktopAppTest, NestedLoopsEndInnermostFirstAndQuitEndsThemAll)
{
    std::vector<int32_t> results;
    pfDesktopApp::Post([&]() {
        // Must be posted before the inner loop starts, since RunNestedLoop does not return until
        // something ends it.
        pfDesktopApp::Post([]() { pfDesktopApp::EndNestedLoop(2); });
        results.push_back(pfDesktopApp::RunNestedLoop());
        // Reached only after the inner loop has returned 2. The outer loop is still running then,
        // as EndNestedLoop ends just the innermost, and this request is what ends it with
        // LoopQuit.
        pfDesktopApp::Post([]() { pfDesktopApp::RequestQuit(); });
    });
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), pfDesktopApp::LoopQuit);
    EXPECT_EQ(results, (std::vector<int32_t>{2}));
    EXPECT_TRUE(pfDesktopApp::IsQuitRequested());
    // The request outlasts the loop it ended and stays set until it is cleared.
    pfDesktopApp::ClearQuit();
    EXPECT_FALSE(pfDesktopApp::IsQuitRequested());
}

TEST_F(pfDesktopAppTest, KeysAreSeenByTheKeyHandlerFirst)
{
    pfDesktopFrame frame;
    std::vector<uint32_t> seen;
    frame.SetKeyHandler([&](pfDesktopWindow&, const pfDesktopKey& key) {
        seen.push_back(key.m_Code);
        // The handler's answer becomes the result of Key: true for F5, which it takes, and false
        // for F6, which it has seen but leaves.
        return key.m_Code == pfDK_F5;
    });
    pfDesktopKey key;
    key.m_Code = pfDK_F5;
    EXPECT_TRUE(frame.Key(key));
    key.m_Code = pfDK_F6;
    EXPECT_FALSE(frame.Key(key));
    EXPECT_EQ(seen, (std::vector<uint32_t>{pfDK_F5, pfDK_F6}));
}

TEST_F(pfDesktopAppTest, TheKeyHookSeesEveryWindowsKeysFirstAndMayEndANestedLoop)
{
    pfDesktopFrame editor, game;
    int editorKeys = 0;
    editor.SetKeyHandler([&](pfDesktopWindow&, const pfDesktopKey&) {
        ++editorKeys;
        return false;
    });
    std::vector<pfDesktopWindow*> seen;
    // The hook runs before the window's own key handler. Returning false passes the key on, so the
    // editor's F6 is counted in editorKeys; returning true uses the key up.
    pfDesktopApp::SetKeyHook([&](pfDesktopWindow& window, const pfDesktopKey& key) {
        seen.push_back(&window);
        if (key.m_Kind == pfDesktopKeyKind::Down && key.m_Code == pfDK_F10)
        {
            pfDesktopApp::EndNestedLoop(30);
            return true;
        }
        return false;
    });
    pfDesktopKey step;
    step.m_Code = pfDK_F10;
    pfDesktopKey other;
    other.m_Code = pfDK_F6;
    // The keys are sent from posted calls so that they arrive while the loop runs; ending a loop
    // before it has started would have no effect. Neither key sets its kind, so the hook's test
    // relies on Down being the default.
    pfDesktopApp::Post([&]() { editor.Key(other); });
    pfDesktopApp::Post([&]() { game.Key(step); });
    EXPECT_EQ(pfDesktopApp::RunNestedLoop(), 30);
    EXPECT_EQ(seen, (std::vector<pfDesktopWindow*>{&editor, &game}));
    EXPECT_EQ(editorKeys, 1);
    // The hook holds references to this test's locals, so it has to go before they do.
    pfDesktopApp::SetKeyHook(nullptr);
}

TEST_F(pfDesktopAppTest, FocusMovesBetweenWindowsAndSkipsHiddenOnes)
{
    pfDesktopFrame first, second;
    std::vector<std::string> events;
    first.SetFocusHandler([&](pfDesktopWindow&, bool gained) { events.push_back(gained ? "1+" : "1-"); });
    second.SetFocusHandler([&](pfDesktopWindow&, bool gained) { events.push_back(gained ? "2+" : "2-"); });
    EXPECT_FALSE(first.SetFocus()); // frames start hidden
    first.Show(true);
    second.Show(true);
    EXPECT_TRUE(first.SetFocus());
    // The window losing the focus is told before the one gaining it: "1-" comes before "2+".
    EXPECT_TRUE(second.SetFocus());
    EXPECT_TRUE(second.HasFocus());
    // Hiding the focused window drops the focus altogether. It does not pass to the first frame,
    // though that one is shown.
    second.Show(false);
    EXPECT_EQ(pfDesktopWindow::GetFocus(), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"1+", "1-", "2+", "2-"}));
}

TEST_F(pfDesktopAppTest, HeadlessClipboardKeepsItsText)
{
    pfDesktopApp::SetClipboardText("s32 x;");
    EXPECT_EQ(pfDesktopApp::GetClipboardText(), "s32 x;");
}

} // namespace
