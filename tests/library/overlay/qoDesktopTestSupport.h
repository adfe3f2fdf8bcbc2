// qoDesktopTestSupport: a fixture that runs the desktop layer headless with a dialog frame to put controls in.
#pragma once

#include "pfDesktopApp.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The desktop in its headless form whatever the machine's display, no scripted file answers left over, and one
// frame that stands for the dialog.
class qoDesktopTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_DESKTOP");
        m_HadSetting = old != nullptr;
        m_OldSetting = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        unsetenv("VH_FILEDIALOG");
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        pfDesktopFileDialog::ClearAnswers();
        m_Dialog = std::make_unique<pfDesktopFrame>();
    }

    void TearDown() override
    {
        m_Dialog.reset();
        pfDesktopFileDialog::ClearAnswers();
        pfDesktopApp::Shutdown();
        if (m_HadSetting)
            setenv("VH_DESKTOP", m_OldSetting.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
    }

    std::unique_ptr<pfDesktopFrame> m_Dialog;

private:
    bool m_HadSetting = false;
    std::string m_OldSetting;
};
