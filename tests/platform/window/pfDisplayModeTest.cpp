// Tests of the display modes of the headless form and of full-screen windows.
#include "pfDisplayMode.h"
#include "pfHeadlessFixture.h"
#include "pfWindow.h"

#include <gtest/gtest.h>

namespace {

// Drives one window into and out of full screen and reads the result back through the screen size.
// The headless form supplies a 1920-wide desktop and six modes, and a requested mode has to match
// one of these.
intptr_t PlainProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

using pfDisplayModeTest = pfHeadlessTest;

TEST_F(pfDisplayModeTest, FullScreenTakesOnlyAnOfferedMode)
{
    pfDisplayMode desktop;
    ASSERT_TRUE(pfGetDesktopMode(desktop));
    EXPECT_EQ(desktop.m_Width, 1920u);
    ASSERT_EQ(pfGetDisplayModeCount(), 6u);
    pfWindowClass windowClass;
    windowClass.m_Proc = PlainProc;
    windowClass.m_ClassName = "ModeTest";
    pfRegisterClass(windowClass);
    pfWnd window = pfCreateWindow(0, "ModeTest", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const pfDisplayMode odd{1000, 700, 32, 60};
    EXPECT_FALSE(pfSetFullscreen(window, &odd));
    EXPECT_FALSE(pfIsFullscreen(window));
    // The 0 in the last field does not prevent a match, while 1000 by 700 above is refused and
    // must leave the window windowed.
    const pfDisplayMode small{1024, 768, 32, 0};
    EXPECT_TRUE(pfSetFullscreen(window, &small));
    EXPECT_TRUE(pfIsFullscreen(window));
    EXPECT_EQ(pfGetScreenWidth(), 1024);
    EXPECT_EQ(pfGetScreenHeight(), 768);
    EXPECT_TRUE(pfSetFullscreen(window, nullptr));
    EXPECT_EQ(pfGetScreenWidth(), 1920);
}

} // namespace
