// Tests of the input module: the two alternating states, the published state and the event callbacks.
#include "qiInputDx8.h"
#include "pfHeadless.h"
#include "pfScanCode.h"
#include "pfWindowSystem.h"
#include "qiInputTestSupport.h"
#include "qkGlobals.h"
#include "qkSingletonList.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The callbacks are plain functions without a context argument, so what they record has to go into
// a global. SetUp empties it for each test.
std::vector<std::string> g_Events;

void Move(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t dwheel)
{
    g_Events.push_back("move " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(dx) + " " +
                       std::to_string(dy) + " " + std::to_string(dwheel));
}
void KeyDown(int32_t code)
{
    g_Events.push_back("down " + std::to_string(code));
}
void KeyUp(int32_t code)
{
    g_Events.push_back("up " + std::to_string(code));
}

class qiInputDx8Test : public qiInputTest
{
protected:
    void SetUp() override
    {
        qiInputTest::SetUp();
        g_Events.clear();
        // Made after the base fixture's SetUp because the devices need a main window to be
        // present. TearDown goes the other way round and drops the input object first.
        m_Input = std::make_unique<qiInputDx8>(true, true, true);
        qiInputCallbacks& callbacks = m_Input->GetCallbacks();
        callbacks.m_Move = Move;
        callbacks.m_KeyDown = KeyDown;
        callbacks.m_KeyUp = KeyUp;
        // Both coordinates are folded into one number, so a press at (5, 5) is recorded as "left
        // down 10".
        callbacks.m_LeftDown = [](int32_t x, int32_t y) { g_Events.push_back("left down " + std::to_string(x + y)); };
        callbacks.m_LeftUp = [](int32_t, int32_t) { g_Events.push_back("left up"); };
        callbacks.m_MiddleDown = [](int32_t, int32_t) { g_Events.push_back("middle down"); };
        callbacks.m_RightDown = [](int32_t, int32_t) { g_Events.push_back("right down"); };
        callbacks.m_RightUp = [](int32_t, int32_t) { g_Events.push_back("right up"); };
    }

    void TearDown() override
    {
        m_Input.reset();
        qiInputTest::TearDown();
    }

    std::unique_ptr<qiInputDx8> m_Input;
};

TEST_F(qiInputDx8Test, TheDevicesArePresentAndTheStateIsPublishedAtOnce)
{
    EXPECT_TRUE(m_Input->HasMouse());
    EXPECT_TRUE(m_Input->HasKeyboard());
    // The third device was asked for as well but is absent. Its state is published all the same,
    // so readers may use the pointer without asking first.
    EXPECT_FALSE(m_Input->HasThirdDevice());
    ASSERT_NE(qiInputDx8::s_CurrentKeys, nullptr);
    EXPECT_NE(qiInputDx8::s_CurrentKeys, qiInputDx8::s_PreviousKeys);
    EXPECT_NE(qiInputDx8::s_CurrentMouse, qiInputDx8::s_PreviousMouse);
    EXPECT_EQ(qiInputDx8::s_CurrentThird->m_X, 0);
    // Update swaps the two buffers: the one that was current becomes the previous one. A pointer
    // kept across an Update therefore shows the older state.
    uint8_t* before = qiInputDx8::s_CurrentKeys;
    m_Input->Update();
    EXPECT_EQ(qiInputDx8::s_PreviousKeys, before);
}

TEST_F(qiInputDx8Test, AHeldKeyGivesOneDownAndOneUp)
{
    pfHeadlessKey(SDL_SCANCODE_SPACE, true);
    for (int frame = 0; frame < 4; ++frame)
    {
        pfHeadlessKey(SDL_SCANCODE_SPACE, true); // auto-repeat while held
        m_Input->Update();
        EXPECT_EQ(qiInputDx8::s_CurrentKeys[pfDIK_SPACE], 1);
    }
    EXPECT_EQ(qiInputDx8::s_PreviousKeys[pfDIK_SPACE], 1);
    pfHeadlessKey(SDL_SCANCODE_SPACE, false);
    // The second Update checks that the release is sent once and not again on each following
    // frame.
    m_Input->Update();
    m_Input->Update();
    // The codes are those of pfDIK, not SDL's own: space is 57 here.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"down 57", "up 57"}));
}

TEST_F(qiInputDx8Test, AFreshPressIsCurrentOneAndPreviousZero)
{
    pfHeadlessKey(SDL_SCANCODE_ESCAPE, true);
    m_Input->Update();
    // Index 1 is Escape, since the key array is indexed by pfDIK codes too.
    EXPECT_EQ(qiInputDx8::s_CurrentKeys[1], 1);
    EXPECT_EQ(qiInputDx8::s_PreviousKeys[1], 0);
}

TEST_F(qiInputDx8Test, ALostKeyboardReadsAllUpAndSendsKeyUps)
{
    pfHeadlessKey(SDL_SCANCODE_A, true);
    pfHeadlessKey(SDL_SCANCODE_RETURN, true);
    m_Input->Update();
    g_Events.clear();
    pfHeadlessFocus(m_Main, false);
    m_Input->Update();
    // The key-ups come in the order of their codes, not of the presses: Return is 28 and A is 30,
    // though A went down first.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"up 28", "up 30"}));
    for (uint32_t k = 0; k < qiInputDx8::KeyCount; ++k)
        EXPECT_EQ(qiInputDx8::s_CurrentKeys[k], 0);
    // Back in front, the keyboard is acquired again on the next read.
    pfHeadlessFocus(m_Main, true);
    pfHeadlessKey(SDL_SCANCODE_A, true);
    g_Events.clear();
    m_Input->Update();
    // Only A is pressed again, so Return, which was held before the focus was lost, must not come
    // back.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"down 30"}));
}

TEST_F(qiInputDx8Test, TheMouseAddsScaledMovesAndNeverGoesBelowZero)
{
    pfHeadlessMouseMove(m_Main, 100, 100);
    m_Input->Update();
    g_Events.clear();
    pfHeadlessMouseMove(m_Main, 110, 104);
    m_Input->Update();
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_X, 110);
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_Y, 104);
    m_Input->SetAxisScale(2.0f);
    pfHeadlessMouseMove(m_Main, 90, 105);
    m_Input->Update();
    // The scale applies to the movement and not to the position: from 110 to 90 is -20, doubled to
    // -40, which gives 70.
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_X, 70);
    // Left past the edge: x stays at 0, and there is no upper bound.
    pfHeadlessMouseMove(m_Main, 0, 400);
    m_Input->Update();
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_X, 0);
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_Y, 696);
    // In the last move x would go from 70 by -180 to -110 and is held at 0. The event reports the
    // -70 really covered, not the scaled -180. For y, 295 doubled is 590, and 106 + 590 = 696.
    EXPECT_EQ(g_Events,
              (std::vector<std::string>{"move 110 104 10 4 0", "move 70 106 -40 2 0", "move 0 696 -70 590 0"}));
    g_Events.clear();
    pfHeadlessWheel(m_Main, 1);
    m_Input->Update();
    m_Input->Update();
    // The wheel value lasts for one read and then falls back to 0, while the event carries the
    // difference between the two states. One notch thus gives +120 and, on the next Update, -120.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"move 0 0 0 0 120", "move 0 0 0 0 -120"}));
}

TEST_F(qiInputDx8Test, ButtonsSendTheirSlotsWithThePosition)
{
    pfHeadlessMouseMove(m_Main, 5, 5);
    m_Input->Update();
    g_Events.clear();
    pfHeadlessMouseButton(m_Main, 0, true);
    pfHeadlessMouseButton(m_Main, 1, true);
    pfHeadlessMouseButton(m_Main, 2, true);
    m_Input->Update();
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_Left, 1);
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_Middle, 1);
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_Right, 1);
    pfHeadlessMouseButton(m_Main, 0, false);
    pfHeadlessMouseButton(m_Main, 2, false);
    m_Input->Update();
    // Within one Update the buttons are sent as left, middle, right. The middle one is still held
    // in the second Update and so sends nothing there.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"left down 10", "middle down", "right down", "left up", "right up"}));
}

TEST_F(qiInputDx8Test, TheUpdateCallbackMayOverwriteThePosition)
{
    // The callback runs before the states are compared, so the event carries the position it
    // wrote, and the movement is counted from the previous (0, 0).
    m_Input->SetUpdateCallback([](qiMouseState* mouse, uint8_t*, qiThirdDeviceState*) {
        mouse->m_X = 300;
        mouse->m_Y = 200;
    });
    m_Input->Update();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"move 300 200 300 200 0"}));
}

TEST(qiInputDx8WithoutWindowTest, WithoutAMainWindowTheDevicesAreAbsent)
{
    setenv("VH_WINDOW", "headless", 1);
    pfWindowShutdown();
    qiInputDx8 input(true, true, false);
    EXPECT_FALSE(input.HasMouse());
    EXPECT_FALSE(input.HasKeyboard());
    // Update must work without devices too, leaving the published state at zero.
    input.Update();
    EXPECT_EQ(qiInputDx8::s_CurrentMouse->m_X, 0);
    // Releasing the devices also sets the published pointers to null while the input object still
    // exists, so no state may be read through them afterwards.
    qiInputDx8::ReleaseDevices();
    EXPECT_EQ(qiInputDx8::s_CurrentMouse, nullptr);
    unsetenv("VH_WINDOW");
}

} // namespace

namespace {

TEST_F(qiInputTest, CreateMakesTheOneInputObjectAsACoreSingleton)
{
    // The count is taken first because the list may already hold other singletons; only the growth
    // by one is checked.
    const uint32_t before = qkGlobals::GetSingletonList().GetCount();
    qiInputDx8* input = qiInputDx8::Create(true, true, false);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(qiInputDx8::Get(), input);
    EXPECT_EQ(qkGlobals::GetSingletonList().GetCount(), before + 1);
    EXPECT_TRUE(input->HasKeyboard());
    // At the end the core's shutdown destroys it; here the devices go with the window layer.
    qiInputDx8::ReleaseDevices();
    EXPECT_FALSE(input->HasKeyboard() && qiInputDx8::s_CurrentMouse != nullptr);
}

} // namespace
