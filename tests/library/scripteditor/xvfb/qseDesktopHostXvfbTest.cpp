// The editor's desktop windows in the wx form, on a virtual X server of the test's own.
#include "qseDesktopHostTestSupport.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// GTK, GLib, fontconfig and the desktop bus keep blocks for the life of the process that they never free (type
// registrations, caches, the font configuration). The leak check of this binary passes over those libraries
// only; it unwinds every allocation in full, since they are built without frame pointers and a fast unwind
// would stop inside them, before the frame of the library that can be named.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgio-2.0.so\n"
           "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

TEST_F(qseDesktopHostTest, OnAVirtualDisplayTheEditorOpensCompilesShowsTheOutputAndSteps)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    vhXvfb server;
    const std::string display = server.Start();
    ASSERT_FALSE(display.empty());
    const char* old = std::getenv("DISPLAY");
    const std::string oldDisplay = old != nullptr ? old : "";
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("VH_DESKTOP");
    setenv("VH_MESSAGEBOX", "headless", 1);
    ASSERT_TRUE(StartEditor());
    ASSERT_FALSE(pfDesktopApp::IsHeadless());
    EXPECT_NE(m_Host.GetFrame()->GetView(), nullptr);
    OpenCompileAndStep();
    qseMain::Destroy();
    pfDesktopApp::Shutdown();
    if (old != nullptr)
        setenv("DISPLAY", oldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

} // namespace
