// The SDL form on a virtual X server of the test's own: windows, display modes and the input devices.
#include "pfDisplayMode.h"
#include "pfInputDevice.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// SDL's video on X opens the desktop bus, whose library keeps a block it never frees, and its OpenGL windows load
// Mesa's driver, which keeps blocks of its own and is unloaded before the leak check runs. The check of this binary
// passes over those libraries only; it unwinds every allocation in full, since the driver is built without frame
// pointers and a fast unwind would stop inside it, before the frame of the library that can be named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

uint32_t g_Destroys = 0;

intptr_t CountingProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (message == pfWM_DESTROY)
        ++g_Destroys;
    return pfDefWindowProc(window, message, wparam, lparam);
}

TEST(pfSdlWindowXvfbTest, WindowsModesAndDevicesWorkOnARealDisplay)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string keptDisplay = oldDisplay != nullptr ? oldDisplay : "";
    const char* oldForm = std::getenv("VH_WINDOW");
    const std::string keptForm = oldForm != nullptr ? oldForm : "";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_WINDOW");
    pfWindowShutdown();
    ASSERT_FALSE(pfWindowIsHeadless());

    pfWindowClass windowClass;
    windowClass.m_Proc = CountingProc;
    windowClass.m_ClassName = "SdlTest";
    ASSERT_NE(pfRegisterClass(windowClass), 0u);
    pfWnd window = pfCreateWindow(0, "SdlTest", "Varnholm", pfWS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    pfWnd child = pfCreateWindow(0, "SdlTest", "", pfWS_CHILD, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    pfShowWindow(window, pfSW_SHOW);
    EXPECT_TRUE(pfMoveWindow(window, 10, 10, 400, 300, true));
    EXPECT_TRUE(pfSetWindowText(window, "Varnholm 2"));
    pfMsg msg;
    for (int i = 0; i < 100 && pfPeekMessage(msg, true); ++i)
        pfDispatchMessage(msg);

    pfDisplayMode desktop;
    ASSERT_TRUE(pfGetDesktopMode(desktop));
    EXPECT_EQ(desktop.m_Width, 1024u);
    EXPECT_EQ(desktop.m_Height, 768u);
    ASSERT_GE(pfGetDisplayModeCount(), 1u);
    pfDisplayMode first;
    ASSERT_TRUE(pfGetDisplayMode(0, first));
    EXPECT_TRUE(pfSetFullscreen(window, &first));
    EXPECT_EQ(pfGetScreenWidth(), static_cast<int32_t>(first.m_Width));
    EXPECT_TRUE(pfSetFullscreen(window, nullptr));

    // Devices for background use read without the focus: the keyboard from SDL's state, all keys up.
    pfInputDevice keyboard = nullptr, mouse = nullptr;
    ASSERT_EQ(pfInputCreateDevice(pfInputDeviceKind::Keyboard, &keyboard), pfInputResult::Ok);
    ASSERT_EQ(pfInputCreateDevice(pfInputDeviceKind::Mouse, &mouse), pfInputResult::Ok);
    ASSERT_EQ(pfInputSetCooperativeLevel(keyboard, window, pfDISCL_NONEXCLUSIVE | pfDISCL_BACKGROUND),
              pfInputResult::Ok);
    ASSERT_EQ(pfInputSetCooperativeLevel(mouse, window, pfDISCL_NONEXCLUSIVE | pfDISCL_BACKGROUND), pfInputResult::Ok);
    ASSERT_EQ(pfInputAcquire(keyboard), pfInputResult::Ok);
    ASSERT_EQ(pfInputAcquire(mouse), pfInputResult::Ok);
    uint8_t keys[pfKEYBOARD_STATE_SIZE];
    ASSERT_EQ(pfInputGetState(keyboard, sizeof(keys), keys), pfInputResult::Ok);
    uint32_t down = 0;
    for (uint8_t key : keys)
        down += key != 0 ? 1 : 0;
    EXPECT_EQ(down, 0u);
    pfMouseDeviceState state;
    EXPECT_EQ(pfInputGetState(mouse, sizeof(state), &state), pfInputResult::Ok);
    pfInputRelease(keyboard);
    pfInputRelease(mouse);

    g_Destroys = 0;
    EXPECT_TRUE(pfDestroyWindow(window));
    EXPECT_EQ(g_Destroys, 2u);
    EXPECT_FALSE(pfIsWindow(child));
    // SDL lets go of the display before the server goes.
    pfWindowShutdown();
    server.Stop();
    if (oldDisplay != nullptr)
        setenv("DISPLAY", keptDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
    if (oldForm != nullptr)
        setenv("VH_WINDOW", keptForm.c_str(), 1);
}

} // namespace
