// Tests of the accelerator tables: key combinations become commands.
#include "pfAccelerator.h"
#include "pfHeadless.h"
#include "pfHeadlessFixture.h"
#include "pfMenu.h"
#include "pfMessage.h"
#include "pfResource.h"
#include "pfScanCode.h"
#include "pfWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The wparam of each command in order of arrival. It is global because the window procedure is a
// plain function, and SetUp empties it for each test.
std::vector<uintptr_t> g_Commands;

intptr_t CommandProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == pfWM_COMMAND)
        g_Commands.push_back(wparam);
    return pfDefWindowProc(window, message, wparam, lparam);
}

class pfAcceleratorTest : public pfHeadlessTest
{
protected:
    void SetUp() override
    {
        pfHeadlessTest::SetUp();
        g_Commands.clear();
        pfWindowClass windowClass;
        windowClass.m_Proc = CommandProc;
        windowClass.m_ClassName = "AccelTest";
        pfRegisterClass(windowClass);
        m_Window = pfCreateWindow(0, "AccelTest", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        // Key messages go to the window with the focus, so without this the pump would see none
        // for it.
        pfSetFocus(m_Window);
        const pfAccel entries[] = {{pfFVIRTKEY | pfFCONTROL, 'W', 40034}, {pfFVIRTKEY | pfFCONTROL, 'X', 40035}};
        // The table has to be registered under its number before it can be loaded by that number.
        ASSERT_TRUE(pfRegisterAcceleratorResource(104, entries, 2));
        m_Table = pfLoadAccelerators(pfGetModuleInstance(), 104);
        ASSERT_NE(m_Table, nullptr);
    }

    void TearDown() override
    {
        pfClearResources();
        pfHeadlessTest::TearDown();
    }

    // A message loop with the accelerator translation.
    void Pump()
    {
        pfMsg msg;
        // A translated message is not dispatched, since the command has taken its place.
        while (pfPeekMessage(msg, true))
            if (!pfTranslateAccelerator(m_Window, m_Table, msg))
                pfDispatchMessage(msg);
    }

    // Pumps after the press and again after the release, so each is handled before the next key
    // event.
    void Press(int32_t scancode)
    {
        pfHeadlessKey(scancode, true);
        Pump();
        pfHeadlessKey(scancode, false);
        Pump();
    }

    pfWnd m_Window = nullptr;
    pfAccelTable m_Table = nullptr;
};

TEST_F(pfAcceleratorTest, ControlWAndControlXBecomeTheirCommands)
{
    pfHeadlessKey(SDL_SCANCODE_LCTRL, true);
    Press(SDL_SCANCODE_W);
    Press(SDL_SCANCODE_X);
    pfHeadlessKey(SDL_SCANCODE_LCTRL, false);
    // Control is up again, so this W must add no command and the count stays at 2.
    Press(SDL_SCANCODE_W);
    ASSERT_EQ(g_Commands.size(), 2u);
    // The command stands in the low word; the 1 in the high word marks an accelerator, as in
    // Windows.
    EXPECT_EQ(g_Commands[0], pfMakeWParam(40034, 1));
    EXPECT_EQ(g_Commands[1], pfMakeWParam(40035, 1));
}

TEST_F(pfAcceleratorTest, ExtraModifiersDoNotMatch)
{
    pfHeadlessKey(SDL_SCANCODE_LCTRL, true);
    pfHeadlessKey(SDL_SCANCODE_LSHIFT, true);
    Press(SDL_SCANCODE_W);
    EXPECT_TRUE(g_Commands.empty());
}

TEST_F(pfAcceleratorTest, AGreyedItemTakesTheKeyWithoutItsCommand)
{
    pfMenu bar = pfCreateMenu();
    pfAppendMenu(bar, pfMF_GRAYED, 40034, "Close");
    pfSetMenu(m_Window, bar);
    pfHeadlessKey(SDL_SCANCODE_RCTRL, true);
    pfHeadlessKey(SDL_SCANCODE_W, true);
    pfMsg msg;
    // Messages are taken by hand to get at the result of the translation: the first is the control
    // key, the second is W.
    ASSERT_TRUE(pfPeekMessage(msg, true));
    ASSERT_TRUE(pfPeekMessage(msg, true));
    EXPECT_EQ(msg.m_WParam, static_cast<uintptr_t>('W'));
    // The key counts as translated although the greyed item holds its command back.
    EXPECT_TRUE(pfTranslateAccelerator(m_Window, m_Table, msg));
    EXPECT_TRUE(g_Commands.empty());
    // Without a buffer the call only returns the number of entries.
    EXPECT_EQ(pfCopyAcceleratorTable(m_Table, nullptr, 0), 2u);
    EXPECT_TRUE(pfDestroyAcceleratorTable(m_Table));
    // The same message no longer translates once its table is destroyed.
    EXPECT_FALSE(pfTranslateAccelerator(m_Window, m_Table, msg));
}

} // namespace
