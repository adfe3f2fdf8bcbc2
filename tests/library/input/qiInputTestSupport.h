// qiInputTestSupport: a fixture with a focused headless main window for the input module's tests.
#pragma once

#include "pfWindow.h"
#include "pfWindowSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The input devices bind to the program's main window: each test gets a focused one in the headless form.
class qiInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_WINDOW");
        m_HadSetting = old != nullptr;
        m_OldSetting = old != nullptr ? old : "";
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        pfWindowClass windowClass;
        windowClass.m_Proc = pfDefWindowProc;
        windowClass.m_ClassName = "InputMain";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        m_Main = pfCreateWindow(0, "InputMain", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Main, nullptr);
        pfSetMainWindow(m_Main);
        pfSetFocus(m_Main);
    }

    void TearDown() override
    {
        pfWindowShutdown();
        if (m_HadSetting)
            setenv("VH_WINDOW", m_OldSetting.c_str(), 1);
        else
            unsetenv("VH_WINDOW");
    }

    pfWnd m_Main = nullptr;
    bool m_HadSetting = false;
    std::string m_OldSetting;
};
