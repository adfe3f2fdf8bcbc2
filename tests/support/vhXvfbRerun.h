// vhXvfbRerun: runs a test binary's own cases again in a child process, in a window on an Xvfb of its own.
#pragma once

#include "vhKeptSetting.h"
#include "vhRunProgram.h"
#include "vhTempFolder.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The GL picture tests draw headless through EGL; the same cases then run again in a child of the test binary
// that takes its display and the windowed mode from its settings, so that the pictures are also checked on a
// real window's context. A case tells the two apart by IsChild: in the child a context that cannot be made is a
// failure, never a skip.
class vhXvfbRerun
{
public:
    // True in the child, whose cases draw in a window on the display it was given.
    static bool IsChild() { return std::getenv(s_Setting) != nullptr; }

    // Runs the cases the filter names in a child on a fresh Xvfb; success when the child exited 0 with all
    // `count` cases passed and none skipped. The caller skips first where Xvfb is not installed.
    static testing::AssertionResult Run(const char* filter, int count)
    {
        vhTempFolder temp;
        if (!temp.Make("vhXvfbRerun"))
            return testing::AssertionFailure() << "no temporary folder for the child";
        vhXvfb server;
        const std::string display = server.Start();
        if (display.empty())
            return testing::AssertionFailure() << "Xvfb did not start";

        // The child's settings: its display, SDL's X driver alone (where X fails SDL would fall back to its
        // offscreen driver, and the cases would pass without a window on the server), the windowed mode, no leak
        // check (X's and Mesa's libraries keep blocks of their own, which worlddemo's runs on the null device
        // leave out as well).
        vhRunResult run;
        {
            const vhKeptSetting keptDisplay("DISPLAY"), keptWayland("WAYLAND_DISPLAY"), keptDriver("SDL_VIDEODRIVER"),
                keptWindow("VH_WINDOW"), keptChild(s_Setting), keptSanitizer("ASAN_OPTIONS");
            const char* sanitizer = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0").c_str(), 1);
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "x11", 1);
            unsetenv("VH_WINDOW");
            setenv(s_Setting, "1", 1);
            run = vhRunProgram({"/proc/self/exe", std::string("--gtest_filter=") + filter}, temp.Path(), temp.Path());
        }

        const std::string passed = "[  PASSED  ] " + std::to_string(count) + (count == 1 ? " test." : " tests.");
        if (run.m_Exit != 0 || run.m_Output.find(passed) == std::string::npos ||
            run.m_Output.find("SKIPPED") != std::string::npos)
            return testing::AssertionFailure() << "the child on " << display << " exited " << run.m_Exit
                                               << " (wanted 0, \"" << passed << "\" and no case skipped):\n"
                                               << run.m_Output << run.m_Errors;
        return testing::AssertionSuccess();
    }

private:
    static constexpr const char* s_Setting = "VH_TEST_GL_WINDOWED";
};
