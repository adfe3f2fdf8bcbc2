// pfHeadlessFixture: a test fixture that runs the window layer in its headless form with a clock of its own.
#pragma once

#include "pfWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Chooses the headless form by its setting, puts in a clock the test moves by hand, and ends the form (every
// window, menu and table) afterwards.
class pfHeadlessTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_WINDOW");
        m_HadSetting = old != nullptr;
        m_OldSetting = old != nullptr ? old : "";
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        s_Now = 1000;
        m_OldSource = pfSetTickSource(Clock);
        ASSERT_TRUE(pfWindowIsHeadless());
    }

    void TearDown() override
    {
        pfWindowShutdown();
        pfSetTickSource(m_OldSource);
        if (m_HadSetting)
            setenv("VH_WINDOW", m_OldSetting.c_str(), 1);
        else
            unsetenv("VH_WINDOW");
    }

    static uint32_t Clock() { return s_Now; }
    static void Advance(uint32_t milliseconds) { s_Now += milliseconds; }

    static inline uint32_t s_Now = 0;
    pfTickSource m_OldSource = nullptr;
    bool m_HadSetting = false;
    std::string m_OldSetting;
};
