// vhXvfbDesktop: the desktop layer started with its real windows on a virtual X server of the test's own.
#pragma once

#include "pfDesktopApp.h"
#include "vhKeptSetting.h"
#include "vhXvfb.h"

#include <string>

// Starts Xvfb, points the display at it and starts the desktop layer on it; the settings it changes are put
// back and the server is stopped when the object goes.
class vhXvfbDesktop
{
public:
    vhXvfbDesktop() = default;
    vhXvfbDesktop(const vhXvfbDesktop&) = delete;
    vhXvfbDesktop& operator=(const vhXvfbDesktop&) = delete;

    // Empty once the desktop layer runs on the server with real windows; otherwise what failed.
    std::string Start()
    {
        const std::string display = m_Server.Start();
        if (display.empty())
            return "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_DESKTOP");
        // No accessibility bus or settings daemon runs beside the virtual server.
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        pfDesktopApp::Shutdown();
        if (!pfDesktopApp::Start())
            return "the desktop layer did not start";
        if (pfDesktopApp::IsHeadless())
            return "the desktop layer started without windows";
        return "";
    }

    // Shuts the desktop layer down and then stops the server: wx lets go of the display before the server goes.
    void Stop()
    {
        pfDesktopApp::Shutdown();
        m_Server.Stop();
    }

private:
    // The server goes after the settings are put back, as the members go in reverse order.
    vhXvfb m_Server;
    vhKeptSetting m_KeptDisplay{"DISPLAY"};
    vhKeptSetting m_KeptForm{"VH_DESKTOP"};
    vhKeptSetting m_KeptBridge{"NO_AT_BRIDGE"};
    vhKeptSetting m_KeptSettings{"GSETTINGS_BACKEND"};
};
