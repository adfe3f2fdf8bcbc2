// Tests of the window classes, windows, procedures, focus, painting and mouse tracking of the headless form.
#include "pfWindow.h"
#include "pfHeadless.h"
#include "pfHeadlessFixture.h"
#include "pfMessage.h"
#include "pfScanCode.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what reaches a window procedure and compares the order and contents with what is
// expected. RecordingProc appends to a shared list, which tests clear after their setup so that
// just the messages of interest remain. Some messages, such as those for focus, moving and
// destroying, are sent straight to the procedure and appear at once. Simulated mouse and key input
// waits in the queue until Pump takes it through translation and dispatch. MessagesOf then picks
// out the messages of one window.
struct Seen
{
    pfWnd m_Window;
    uint32_t m_Message;
    uintptr_t m_WParam;
    intptr_t m_LParam;
};

std::vector<Seen> g_Seen;
// The answer RecordingProc gives to pfWM_CREATE. A test sets it to -1 to refuse creation, and
// SetUp puts it back to 0, without which later tests could make no window.
intptr_t g_CreateAnswer = 0;

intptr_t RecordingProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    // Recording comes before the default handling, because that may send further messages. A close
    // is thus listed ahead of the destroy it causes.
    g_Seen.push_back({window, message, wparam, lparam});
    if (message == pfWM_CREATE)
        return g_CreateAnswer;
    return pfDefWindowProc(window, message, wparam, lparam);
}

class pfWindowTest : public pfHeadlessTest
{
protected:
    void SetUp() override
    {
        pfHeadlessTest::SetUp();
        g_Seen.clear();
        g_CreateAnswer = 0;
        pfWindowClass windowClass;
        windowClass.m_Proc = RecordingProc;
        windowClass.m_ClassName = "TestClass";
        // Double clicks are given just to classes with this style, so the click tests on
        // "TestClass" depend on it.
        windowClass.m_Style = pfCS_DBLCLKS;
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
    }

    // Makes a child when a parent is given and a top-level window otherwise. The width of 320
    // matters to the mouse leave test, which moves to 400 to get outside.
    pfWnd Make(pfWnd parent = nullptr, const char* className = "TestClass")
    {
        return pfCreateWindow(0, className, "Test", parent != nullptr ? pfWS_CHILD : pfWS_OVERLAPPEDWINDOW, 10, 20, 320,
                              200, parent, nullptr, pfGetModuleInstance(), nullptr);
    }

    // Takes every waiting message through the window procedures, as a message loop does.
    void Pump()
    {
        pfMsg msg;
        while (pfPeekMessage(msg, true) && msg.m_Message != pfWM_QUIT)
        {
            // Translation may queue a pfWM_CHAR behind the waiting messages, and the loop goes on
            // until these are taken too. The quit message ends the loop after it has been removed,
            // and is not dispatched.
            pfTranslateMessage(msg);
            pfDispatchMessage(msg);
        }
    }

    std::vector<uint32_t> MessagesOf(pfWnd window) const
    {
        std::vector<uint32_t> messages;
        for (const Seen& seen : g_Seen)
            if (seen.m_Window == window)
                messages.push_back(seen.m_Message);
        return messages;
    }
};

TEST_F(pfWindowTest, ClassNamesAreUniqueWithoutRegardToCase)
{
    pfWindowClass again;
    again.m_Proc = RecordingProc;
    // The name differs from the registered "TestClass" in case alone, which is enough to count as
    // a duplicate.
    again.m_ClassName = "TESTCLASS";
    EXPECT_EQ(pfRegisterClass(again), 0u);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_CLASS_EXISTS));
    pfWindowClass noProc;
    noProc.m_ClassName = "Other";
    EXPECT_EQ(pfRegisterClass(noProc), 0u);
}

TEST_F(pfWindowTest, AnUnknownClassMakesNoWindow)
{
    EXPECT_EQ(Make(nullptr, "NoSuchClass"), nullptr);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_CLASS_UNKNOWN));
    EXPECT_EQ(pfGetWindowCount(), 0u);
}

TEST_F(pfWindowTest, CreationRefusedByTheProcedureMakesNoWindow)
{
    // Answering pfWM_CREATE with -1 makes the creation fail, and the half-made window must not
    // stay in the count.
    g_CreateAnswer = -1;
    EXPECT_EQ(Make(), nullptr);
    EXPECT_EQ(pfGetWindowCount(), 0u);
}

TEST_F(pfWindowTest, WideClassAndWindowAreUnicode)
{
    pfWindowClassW wide;
    wide.m_Proc = RecordingProc;
    wide.m_ClassName = u"WideClass";
    ASSERT_NE(pfRegisterClassW(wide), 0u);
    bool isWide = false;
    // The lookup by a narrow, lower-case name finds the wide class, so both kinds share one set of
    // names.
    ASSERT_TRUE(pfIsClassRegistered("wideclass", &isWide));
    EXPECT_TRUE(isWide);
    pfWnd window =
        pfCreateWindowW(0, u"WideClass", u"Gr\u00fc\u00dfe", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(pfIsWindowUnicode(window));
    char title[32];
    pfGetWindowText(window, title, sizeof(title));
    // The wide title comes back as UTF-8, two bytes for each of the two accented letters. The
    // literal is split because an "e" straight after \x9F would be read as another hex digit.
    EXPECT_STREQ(title, "Gr\xC3\xBC\xC3\x9F"
                        "e");
}

TEST_F(pfWindowTest, DestroyTellsTheParentFirstAndHandlesAreNeverReused)
{
    pfWnd parent = Make();
    pfWnd child = Make(parent);
    ASSERT_NE(child, nullptr);
    // Drops the messages of creation, so that the two left are one for each window, with the
    // parent's first.
    g_Seen.clear();
    EXPECT_TRUE(pfDestroyWindow(parent));
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].m_Window, parent);
    EXPECT_EQ(g_Seen[1].m_Window, child);
    EXPECT_FALSE(pfIsWindow(parent));
    EXPECT_FALSE(pfIsWindow(child));
    EXPECT_FALSE(pfDestroyWindow(parent));
    // Made after both windows are gone, when a reused handle would show. An old handle kept by a
    // caller therefore cannot come to mean a new window.
    pfWnd next = Make();
    EXPECT_NE(next, parent);
    EXPECT_NE(next, child);
}

TEST_F(pfWindowTest, SubclassingReturnsThePreviousProcedure)
{
    pfWnd window = Make();
    // A lambda without captures converts to a plain procedure pointer. It passes messages on to
    // RecordingProc, so recording goes on after the exchange.
    auto other = [](pfWnd w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t { return RecordingProc(w, m, wp, lp); };
    EXPECT_EQ(pfSetWindowProc(window, other), &RecordingProc);
    EXPECT_EQ(pfGetWindowProc(window), static_cast<pfWndProc>(other));
    EXPECT_EQ(pfSetWindowProc(nullptr, other), nullptr);
    EXPECT_EQ(pfGetLastError(), static_cast<uint32_t>(pfERROR_INVALID_WINDOW));
}

TEST_F(pfWindowTest, QuitComesAfterThePostedMessagesAndPaintLast)
{
    pfWnd window = Make();
    pfShowWindow(window, pfSW_SHOW);
    pfPostMessage(window, pfWM_USER, 1, 0);
    pfPostQuitMessage(3);
    // Posted after the quit and still delivered before it, because the quit is held back until the
    // posted messages are gone.
    pfPostMessage(window, pfWM_USER, 2, 0);
    pfMsg msg;
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_WParam, 1u);
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_WParam, 2u);
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_Message, static_cast<uint32_t>(pfWM_QUIT));
    EXPECT_EQ(msg.m_WParam, 3u);
    // Showing the window made a paint due, but it is handed out when nothing else waits, even
    // after the quit.
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_Message, static_cast<uint32_t>(pfWM_PAINT));
    pfDispatchMessage(msg); // the default procedure validates
    EXPECT_FALSE(pfPeekMessage(msg, true));
}

TEST_F(pfWindowTest, CloseDestroysThroughTheDefaultProcedure)
{
    pfWnd window = Make();
    EXPECT_TRUE(pfHeadlessClose(window));
    Pump();
    EXPECT_FALSE(pfIsWindow(window));
    const std::vector<uint32_t> messages = MessagesOf(window);
    // Just the last two messages are compared, since creation has already recorded others for this
    // window.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], static_cast<uint32_t>(pfWM_CLOSE));
    EXPECT_EQ(messages.back(), static_cast<uint32_t>(pfWM_DESTROY));
}

TEST_F(pfWindowTest, PostingToANonWindowFails)
{
    pfWnd window = Make();
    pfDestroyWindow(window);
    EXPECT_FALSE(pfPostMessage(window, pfWM_USER, 0, 0));
    // Sending to a destroyed window gives 0, which a procedure may also answer, so the result
    // alone does not show the failure.
    EXPECT_EQ(pfSendMessage(window, pfWM_USER, 0, 0), 0);
}

// A table of clicks: the delay since the previous down and the move before it decide a double click.
struct ClickCase
{
    const char* m_Name;
    uint32_t m_Delay;
    int32_t m_Move;
    // 0 is the left button and 2 the right. The value -2 marks a row in which the first press is
    // made with the right button as well.
    int32_t m_SecondButton;
    uint32_t m_Expected;
};

TEST_F(pfWindowTest, DoubleClicksNeedTheSameButtonWithinTimeAndDistance)
{
    // The limits are inclusive: a press exactly pfDOUBLE_CLICK_TIME after the first still counts,
    // and one millisecond more does not. A move of 2 is accepted and one of 3 is not.
    const ClickCase cases[] = {
        {"quick", 200, 0, 0, pfWM_LBUTTONDBLCLK},
        {"at the time limit", pfDOUBLE_CLICK_TIME, 0, 0, pfWM_LBUTTONDBLCLK},
        {"too slow", pfDOUBLE_CLICK_TIME + 1, 0, 0, pfWM_LBUTTONDOWN},
        {"moved a little", 100, 2, 0, pfWM_LBUTTONDBLCLK},
        {"moved too far", 100, 3, 0, pfWM_LBUTTONDOWN},
        {"other button", 100, 0, 2, pfWM_RBUTTONDOWN},
        {"right twice", 100, 0, -2, pfWM_RBUTTONDBLCLK},
    };
    for (const ClickCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        pfWnd window = Make();
        const int32_t first = c.m_SecondButton == -2 ? 2 : 0;
        const int32_t second = c.m_SecondButton == -2 ? 2 : c.m_SecondButton;
        pfHeadlessMouseMove(window, 50, 50);
        pfHeadlessMouseButton(window, first, true);
        pfHeadlessMouseButton(window, first, false);
        // The fixture's clock stands still unless moved, so the delay is exact and the test does
        // not wait.
        Advance(c.m_Delay);
        pfHeadlessMouseMove(window, 50 + c.m_Move, 50);
        pfHeadlessMouseButton(window, second, true);
        // The input is still queued at this point, so clearing drops the creation messages and no
        // clicks.
        g_Seen.clear();
        Pump();
        std::vector<uint32_t> messages = MessagesOf(window);
        ASSERT_FALSE(messages.empty());
        // The second press was fed last, so the last message tells whether it became a double
        // click.
        EXPECT_EQ(messages.back(), c.m_Expected);
        pfDestroyWindow(window);
    }
}

TEST_F(pfWindowTest, AThirdClickIsASingleClickAndAClassWithoutDoubleClicksNeverGetsOne)
{
    pfWnd window = Make();
    pfHeadlessMouseMove(window, 5, 5);
    // The clock does not move between the clicks. The second press completes a double click and
    // uses up the first, so the third starts afresh as a single one.
    for (int i = 0; i < 3; ++i)
    {
        pfHeadlessMouseButton(window, 0, true);
        pfHeadlessMouseButton(window, 0, false);
    }
    pfWindowClass plain;
    plain.m_Proc = RecordingProc;
    plain.m_ClassName = "Plain";
    pfRegisterClass(plain);
    pfWnd other = Make(nullptr, "Plain");
    pfHeadlessMouseMove(other, 5, 5);
    pfHeadlessMouseButton(other, 0, true);
    // The same quick second press on a class without the style stays an ordinary button down.
    pfHeadlessMouseButton(other, 0, true);
    g_Seen.clear();
    // One pump empties the queue for both windows, and MessagesOf separates their messages
    // afterwards.
    Pump();
    const std::vector<uint32_t> first = MessagesOf(window);
    const std::vector<uint32_t> expected{pfWM_MOUSEMOVE, pfWM_LBUTTONDOWN, pfWM_LBUTTONUP, pfWM_LBUTTONDBLCLK,
                                         pfWM_LBUTTONUP, pfWM_LBUTTONDOWN, pfWM_LBUTTONUP};
    EXPECT_EQ(first, expected);
    const std::vector<uint32_t> second = MessagesOf(other);
    EXPECT_EQ(second, (std::vector<uint32_t>{pfWM_MOUSEMOVE, pfWM_LBUTTONDOWN, pfWM_LBUTTONDOWN}));
}

TEST_F(pfWindowTest, HeldKeyRepeatsItsDownWithThePreviousStateAndGoesUpOnce)
{
    pfWnd window = Make();
    // Key messages go to the window with the focus, so it is set before the first key.
    pfSetFocus(window);
    pfHeadlessKey(SDL_SCANCODE_A, true);
    // A second down with no up between them stands for the repeat of a held key.
    pfHeadlessKey(SDL_SCANCODE_A, true);
    pfHeadlessKey(SDL_SCANCODE_A, false);
    g_Seen.clear();
    Pump();
    // Exactly three messages also means that translation made no character from the A key.
    ASSERT_EQ(g_Seen.size(), 3u);
    EXPECT_EQ(g_Seen[0].m_Message, static_cast<uint32_t>(pfWM_KEYDOWN));
    EXPECT_EQ(g_Seen[0].m_WParam, static_cast<uintptr_t>('A'));
    // Bits 16 to 23 hold the scan code, 0x1E for A. Bit 30 tells whether the key was already down,
    // so it is 0 for the first message and 1 for the repeat. Bit 31 is set when the key goes up.
    EXPECT_EQ((g_Seen[0].m_LParam >> 16) & 0xFF, 0x1E);
    EXPECT_EQ((g_Seen[0].m_LParam >> 30) & 1, 0);
    EXPECT_EQ(g_Seen[1].m_Message, static_cast<uint32_t>(pfWM_KEYDOWN));
    EXPECT_EQ((g_Seen[1].m_LParam >> 30) & 1, 1);
    EXPECT_EQ(g_Seen[2].m_Message, static_cast<uint32_t>(pfWM_KEYUP));
    EXPECT_EQ((static_cast<uint32_t>(g_Seen[2].m_LParam) >> 31) & 1, 1u);
    EXPECT_EQ(pfGetKeyState('A'), 0);
}

TEST_F(pfWindowTest, AltKeysAreSystemKeysAndControlCharactersAreTranslated)
{
    pfWnd window = Make();
    pfSetFocus(window);
    pfHeadlessKey(SDL_SCANCODE_LALT, true);
    // Negative means that the top bit is set, so the key is down. The left Alt key also answers
    // for the general Alt code.
    EXPECT_LT(pfGetKeyState(pfVK_MENU), 0);
    pfHeadlessKey(SDL_SCANCODE_F4, true);
    pfHeadlessKey(SDL_SCANCODE_F4, false);
    pfHeadlessKey(SDL_SCANCODE_LALT, false);
    pfHeadlessKey(SDL_SCANCODE_RETURN, true);
    // The two bytes are the UTF-8 form of one letter, U+00E9, and arrive as a single pfWM_CHAR
    // with 0xE9.
    pfHeadlessText("\xC3\xA9");
    g_Seen.clear();
    Pump();
    std::vector<uint32_t> messages = MessagesOf(window);
    // Keys pressed while Alt is held, and Alt itself, come as system keys. The return key follows
    // after Alt is up, so it is an ordinary one.
    const std::vector<uint32_t> expected{pfWM_SYSKEYDOWN, pfWM_SYSKEYDOWN, pfWM_SYSKEYUP, pfWM_SYSKEYUP,
                                         pfWM_KEYDOWN,    pfWM_CHAR,       pfWM_CHAR};
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(g_Seen[0].m_WParam, static_cast<uintptr_t>(pfVK_MENU));
    // The typed text was queued before the return key's translation.
    EXPECT_EQ(g_Seen[5].m_WParam, 0xE9u);
    EXPECT_EQ(g_Seen[6].m_WParam, 13u);
}

TEST_F(pfWindowTest, FocusMovesWithKillAndSetFocus)
{
    pfWnd a = Make();
    pfWnd b = Make();
    pfSetFocus(a);
    g_Seen.clear();
    // The call returns the window that had the focus and sends both messages before it returns, so
    // no pump is needed.
    EXPECT_EQ(pfSetFocus(b), a);
    ASSERT_EQ(g_Seen.size(), 2u);
    EXPECT_EQ(g_Seen[0].m_Window, a);
    EXPECT_EQ(g_Seen[0].m_Message, static_cast<uint32_t>(pfWM_KILLFOCUS));
    EXPECT_EQ(g_Seen[1].m_Window, b);
    EXPECT_EQ(g_Seen[1].m_Message, static_cast<uint32_t>(pfWM_SETFOCUS));
    EXPECT_TRUE(pfHeadlessFocus(b, false));
    // Losing the focus from outside leaves no window with it, and the loser is still told.
    EXPECT_EQ(pfGetFocus(), nullptr);
    EXPECT_EQ(g_Seen.back().m_Message, static_cast<uint32_t>(pfWM_KILLFOCUS));
}

TEST_F(pfWindowTest, MouseLeaveArrivesOncePerTrackingRequest)
{
    pfWnd window = Make();
    pfHeadlessMouseMove(window, 10, 10);
    EXPECT_TRUE(pfTrackMouseLeave(window));
    // Leaving uses up the tracking request. The later move to 400 is outside as well but brings no
    // second leave message, because tracking was not asked for again.
    pfHeadlessMouseMove(window, -5, 10);
    pfHeadlessMouseMove(window, 10, 10);
    pfHeadlessMouseMove(window, 400, 10);
    g_Seen.clear();
    Pump();
    const std::vector<uint32_t> messages = MessagesOf(window);
    // The two moves outside the window give no pfWM_MOUSEMOVE, so of four moves just the two at
    // 10, 10 are seen.
    EXPECT_EQ(messages, (std::vector<uint32_t>{pfWM_MOUSEMOVE, pfWM_MOUSELEAVE, pfWM_MOUSEMOVE}));
    EXPECT_EQ(pfSignedLow(g_Seen[0].m_LParam), 10);
}

TEST_F(pfWindowTest, MoveAndMinimiseSendTheirMessages)
{
    pfWnd window = Make();
    g_Seen.clear();
    EXPECT_TRUE(pfMoveWindow(window, 1, 2, 640, 480, false));
    pfShowWindow(window, pfSW_MINIMIZE);
    // Moving sends the position first and then the size. Minimising adds one more message, whose
    // wparam says why the size changed.
    ASSERT_EQ(g_Seen.size(), 3u);
    EXPECT_EQ(g_Seen[0].m_Message, static_cast<uint32_t>(pfWM_MOVE));
    EXPECT_EQ(g_Seen[1].m_Message, static_cast<uint32_t>(pfWM_SIZE));
    EXPECT_EQ(pfSignedLow(g_Seen[1].m_LParam), 640);
    EXPECT_EQ(pfSignedHigh(g_Seen[1].m_LParam), 480);
    EXPECT_EQ(g_Seen[2].m_WParam, static_cast<uintptr_t>(pfSIZE_MINIMIZED));
    pfRect rect{0, 0, 640, 480};
    pfAdjustWindowRect(rect, pfWS_OVERLAPPEDWINDOW, true);
    // The rectangle given is the inner area. Its height of 480 grows by the frame at top and
    // bottom, the caption, and the menu bar, which counts because the last argument is true.
    EXPECT_EQ(rect.m_Bottom - rect.m_Top, 480 + pfFRAME_WIDTH * 2 + pfCAPTION_HEIGHT + pfMENU_BAR_HEIGHT);
}

} // namespace
