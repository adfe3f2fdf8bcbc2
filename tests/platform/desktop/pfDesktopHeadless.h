// pfDesktopHeadless: the fixture of the desktop tests that run the headless form with a clock of their own.
#pragma once

#include "pfDesktopApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

inline uint32_t g_DesktopTestNow = 0;

inline uint32_t pfDesktopTestTicks()
{
    return g_DesktopTestNow;
}

// Starts the desktop headless (whatever the machine's display) on a clock the test moves itself.
class pfDesktopHeadlessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_DESKTOP");
        m_HadForm = old != nullptr;
        m_OldForm = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        pfDesktopApp::Shutdown();
        g_DesktopTestNow = 1000;
        pfDesktopApp::SetTickSource(pfDesktopTestTicks);
        ASSERT_TRUE(pfDesktopApp::Start());
        ASSERT_TRUE(pfDesktopApp::IsHeadless());
    }

    void TearDown() override
    {
        pfDesktopApp::Shutdown();
        pfDesktopApp::SetTickSource(nullptr);
        pfDesktopApp::SetLoopHook(nullptr);
        if (m_HadForm)
            setenv("VH_DESKTOP", m_OldForm.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
    }

private:
    bool m_HadForm = false;
    std::string m_OldForm;
};
