// The main window on a real display: a virtual X server of the test's own, an SDL window, a posted close.
#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qoWin32Manager.h"
#include "qoWin32Window.h"
#include "vhKeptSetting.h"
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

class ClosingManager : public qoWin32Manager
{
public:
    void Idle() override
    {
        ++m_Idles;
        if (m_Idles == 1)
        {
            m_Visible = pfIsWindowVisible(GetMainWindow());
            pfPostMessage(GetMainWindow(), pfWM_CLOSE, 0, 0);
        }
        if (m_Idles > 100000)
            pfPostQuitMessage(99);
    }
    int m_Idles = 0;
    bool m_Visible = false;
};

TEST(qoWin32ManagerXvfbTest, TheMainWindowOpensTakesAPostedCloseAndTheLoopEnds)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    vhKeptSetting keepDisplay("DISPLAY"), keepWayland("WAYLAND_DISPLAY"), keepForm("VH_WINDOW");
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("VH_WINDOW");
    pfWindowShutdown();
    ASSERT_FALSE(pfWindowIsHeadless());
    {
        ClosingManager manager;
        qoWin32ManagerParams params;
        params.m_Instance = pfGetModuleInstance();
        params.m_ShowCommand = pfSW_SHOW;
        params.m_Title = "Varnholm";
        params.m_Style = pfWS_OVERLAPPEDWINDOW;
        params.m_CursorResource = pfIDC_ARROW;
        params.m_Width = 320;
        params.m_Height = 240;
        ASSERT_TRUE(manager.Create(params));
        pfWnd main = manager.GetMainWindow();
        ASSERT_TRUE(pfIsWindow(main));
        EXPECT_EQ(manager.Run(), 0);
        EXPECT_TRUE(manager.m_Visible);
        EXPECT_TRUE(manager.IsQuit());
        EXPECT_FALSE(pfIsWindow(main));
    }
    // SDL lets go of the display before the server goes.
    pfWindowShutdown();
    server.Stop();
}

} // namespace
