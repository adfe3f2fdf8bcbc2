// Tests of the asynchronous key state and the cursor warp in the headless form: the key state follows the keys
// themselves, not the messages still queued, a warp gives the window under the point its mouse move, and the
// cursor's display count nests.
#include "pfAsyncInput.h"

#include "pfHeadless.h"
#include "pfHeadlessFixture.h"
#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<intptr_t> g_Moves;

intptr_t MoveProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == pfWM_MOUSEMOVE)
        g_Moves.push_back(lparam);
    return pfDefWindowProc(window, message, wparam, lparam);
}

class pfAsyncInputTest : public pfHeadlessTest
{
protected:
    void SetUp() override
    {
        pfHeadlessTest::SetUp();
        g_Moves.clear();
        pfWindowClass windowClass;
        windowClass.m_Proc = MoveProc;
        windowClass.m_ClassName = "AsyncClass";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Window = pfCreateWindow(0, "AsyncClass", "Async", pfWS_OVERLAPPEDWINDOW | pfWS_VISIBLE, 100, 50, 640, 480,
                                  nullptr, nullptr, pfGetModuleInstance(), nullptr);
        ASSERT_NE(m_Window, nullptr);
    }
    void Pump()
    {
        pfMsg msg;
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
            pfDispatchMessage(msg);
    }
    pfWnd m_Window = nullptr;
};

TEST_F(pfAsyncInputTest, TheKeyStateIsThatOfTheKeysWhateverTheQueueHolds)
{
    struct Row
    {
        int32_t m_Scancode;
        uint32_t m_Asked;
    };
    const Row rows[] = {{SDL_SCANCODE_LSHIFT, pfVK_SHIFT},
                        {SDL_SCANCODE_RSHIFT, pfVK_SHIFT},
                        {SDL_SCANCODE_LSHIFT, pfVK_LSHIFT},
                        {SDL_SCANCODE_LCTRL, pfVK_CONTROL},
                        {SDL_SCANCODE_A, 'A'},
                        {SDL_SCANCODE_RSHIFT, pfVK_RSHIFT}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.m_Asked);
        EXPECT_EQ(pfGetAsyncKeyState(row.m_Asked), 0);
        ASSERT_TRUE(pfHeadlessKey(row.m_Scancode, true));
        // Nothing was dispatched yet: the state is the key's own.
        EXPECT_NE(pfGetAsyncKeyState(row.m_Asked) & 0x8000, 0);
        ASSERT_TRUE(pfHeadlessKey(row.m_Scancode, false));
        EXPECT_EQ(pfGetAsyncKeyState(row.m_Asked), 0);
        Pump();
    }
    // With both shift keys down, letting one go leaves shift down.
    pfHeadlessKey(SDL_SCANCODE_LSHIFT, true);
    pfHeadlessKey(SDL_SCANCODE_RSHIFT, true);
    pfHeadlessKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_NE(pfGetAsyncKeyState(pfVK_SHIFT) & 0x8000, 0);
    pfHeadlessKey(SDL_SCANCODE_RSHIFT, false);
    EXPECT_EQ(pfGetAsyncKeyState(pfVK_SHIFT), 0);
    EXPECT_EQ(pfGetAsyncKeyState(0), 0);
    EXPECT_EQ(pfGetAsyncKeyState(300), 0);
}

TEST_F(pfAsyncInputTest, AWarpMovesTheCursorOverTheWindowUnderThePoint)
{
    ASSERT_TRUE(pfSetCursorPos(100 + 30, 50 + 40));
    Pump();
    ASSERT_EQ(g_Moves.size(), 1u);
    EXPECT_EQ(g_Moves[0], pfMakeLParam(30, 40));
    pfPoint where;
    ASSERT_TRUE(pfGetCursorPos(where));
    EXPECT_EQ(where.m_X, 130);
    EXPECT_EQ(where.m_Y, 90);
    // A point beyond every window warps nothing.
    EXPECT_FALSE(pfSetCursorPos(5000, 5000));
    Pump();
    EXPECT_EQ(g_Moves.size(), 1u);
}

} // namespace

// Hides nest: the cursor comes back only after as many shows as there were hides, and a fresh form starts shown.
TEST_F(pfAsyncInputTest, TheCursorCountNestsHidesAndShows)
{
    struct Row
    {
        bool m_Show;
        int32_t m_Count;
        bool m_Shown;
    };
    const Row rows[] = {{false, -1, false}, {false, -2, false}, {true, -1, false},
                        {true, 0, true},    {true, 1, true},    {false, 0, true}};
    EXPECT_TRUE(pfIsCursorShown());
    int row = 0;
    for (const Row& r : rows)
    {
        SCOPED_TRACE(row++);
        EXPECT_EQ(pfShowCursor(r.m_Show), r.m_Count);
        EXPECT_EQ(pfIsCursorShown(), r.m_Shown);
    }
    pfShowCursor(false);
    pfWindowShutdown();
    EXPECT_TRUE(pfIsCursorShown());
}
