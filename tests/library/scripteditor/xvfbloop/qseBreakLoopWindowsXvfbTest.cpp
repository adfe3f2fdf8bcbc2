// The break loop on a virtual X server of the test's own: the editor's wx windows beside the game's SDL window.
#include "qseBreakLoopWindowsTestSupport.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// GTK, GLib, fontconfig, the desktop bus and Mesa's OpenGL driver (which SDL's window loads) keep blocks for the
// life of the process that they never free. The leak check of this binary passes over those libraries only; it
// unwinds every allocation in full, since they are built without frame pointers and a fast unwind would stop
// inside them, before the frame of the library that can be named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libGLX_mesa.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

// The desktop in its wx form and the window layer in its SDL form, both on the test's own server.
class qseBreakLoopWindowsXvfbTest : public qseBreakLoopWindowsTest
{
protected:
    bool ChooseForms() override
    {
        if (!vhXvfb::IsInstalled())
            return false;
        const std::string display = m_Server.Start();
        EXPECT_FALSE(display.empty()) << "Xvfb did not start";
        if (display.empty())
            return false;
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("VH_DESKTOP");
        unsetenv("VH_WINDOW");
        // No accessibility bus or settings daemon runs beside the virtual server.
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        return true;
    }

    void TearDown() override
    {
        // wx and SDL let go of the display before the server goes.
        qseBreakLoopWindowsTest::TearDown();
        m_Server.Stop();
    }

    vhKeptSetting m_KeptDisplay{"DISPLAY"};
    vhKeptSetting m_KeptWayland{"WAYLAND_DISPLAY"};
    vhKeptSetting m_KeptBridge{"NO_AT_BRIDGE"};
    vhKeptSetting m_KeptSettings{"GSETTINGS_BACKEND"};
    vhXvfb m_Server;
};

TEST_F(qseBreakLoopWindowsXvfbTest, TheGamesWindowIsServedAndStepsTheScriptThroughTheDesktopsWxLoop)
{
    ASSERT_FALSE(pfDesktopApp::IsHeadless());
    ASSERT_FALSE(pfWindowIsHeadless());
    // The game window's messages as the window layer gives them: at the first stop a message of the game's own
    // and F10 (a system key), at the second another and F5.
    pfPostMessage(m_Game, kGameMessage, 0, 0);
    pfPostMessage(m_Game, pfWM_SYSKEYDOWN, qseKEY_F10, 0);
    pfPostMessage(m_Game, kGameMessage, 1, 0);
    pfPostMessage(m_Game, pfWM_KEYDOWN, qseKEY_F5, 0);
    // On a display the nested loop waits for a person; should the keys never arrive, the program's hook lets the
    // script go on after many passes, so that the test fails instead of hanging.
    int passes = 0;
    pfDesktopApp::SetLoopHook([&passes] {
        if (++passes == 3000)
        {
            qseMain::Get()->PostMessage(qseMessage::Command(qseCMD_CONTINUE));
            pfDesktopApp::EndNestedLoop(0);
        }
    });
    ASSERT_TRUE(m_Host.GetFrame()->ChooseMenuItem(qseCMD_RUN_SELECTED));
    pfDesktopApp::SetLoopHook(nullptr);
    EXPECT_LT(passes, 3000);
    EXPECT_EQ(g_Stops, (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(g_Seen, (std::vector<Seen>{{kGameMessage, 0, 4}, {kGameMessage, 0, 5}}));
    EXPECT_EQ(Total(), 3);
    EXPECT_EQ(m_Editor->GetStoppedLine(), 0u);
}

} // namespace
