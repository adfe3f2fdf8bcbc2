// Tests of the splash and the About box: the splash's controls and texts, its bar following the loading, its close
// flag (also asked for before it exists), and the About box's controls and modal end.
#include "CSplash.h"
#include "CAboutDlg.h"
#include "fwkFrameWnd.h"
#include "pfDesktopFrame.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopProgressBar.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTemplate.h"

#include <string>

namespace {

class CSplashTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        CSplash::ResetCloseRequest();
    }
    void TearDown() override
    {
        delete CSplash::Get();
        CSplash::ResetCloseRequest();
        fwkFrameWnd::SetLoadingListener(nullptr);
        pfDesktopHeadlessTest::TearDown();
    }
    // The desktop's clock moves on and its loop runs once.
    static void Pass(uint32_t ms)
    {
        g_DesktopTestNow += ms;
        pfDesktopApp::DispatchPending();
    }
};

TEST_F(CSplashTest, TheTemplateHoldsTheBarAndTheFourTextsByTheirIds)
{
    ASSERT_EQ(SplashThread(nullptr), 0);
    CSplash* splash = CSplash::Get();
    ASSERT_NE(splash, nullptr);
    pfDesktopFrame& window = splash->GetWindow();
    EXPECT_TRUE(window.IsShown());
    for (int32_t id : {CSplash::IDC_PROGRESS, CSplash::IDC_DESCRIPTION, CSplash::IDC_NOTICE, CSplash::IDC_RIGHTS,
                       CSplash::IDC_TITLE})
        EXPECT_NE(window.FindChild(id), nullptr) << id;
    EXPECT_EQ(window.FindChild(CSplash::IDC_TITLE)->GetText(), "Varnholm Editor");
    EXPECT_EQ(window.FindChild(CSplash::IDC_DESCRIPTION)->GetText(),
              "The editor allows you to create your own Varnholm maps. It also gives access to many simulation "
              "parameters for game modding.");
    EXPECT_NE(window.FindChild(CSplash::IDC_RIGHTS)->GetText().find("\xC2\xA9"), std::string::npos);
    EXPECT_EQ(splash->GetProgress().GetMinimum(), 0);
    EXPECT_EQ(splash->GetProgress().GetMaximum(), 100);
    EXPECT_EQ(splash->GetProgress().GetPos(), 0);
    EXPECT_TRUE(window.HasTimer(CSplash::TIMER_PROGRESS));
    // 356 x 412 dialog units.
    EXPECT_EQ(window.GetRect().m_Width, pfDesktopDialogX(356));
    EXPECT_EQ(window.GetRect().m_Height, pfDesktopDialogY(412));
}

TEST_F(CSplashTest, EachLoadingStepPaintsTheBarAndTheTimerFollowsTheLastValue)
{
    SplashThread(nullptr);
    CSplash* splash = CSplash::Get();
    ASSERT_NE(splash, nullptr);
    // The framework's loading steps reach the bar at once, one repaint each.
    const uint32_t before = splash->GetProgress().GetChanges();
    for (int percent : {15, 40, 90, 95})
    {
        fwkFrameWnd::ShowLoadingProgress(percent);
        EXPECT_EQ(splash->GetProgress().GetPos(), percent);
    }
    EXPECT_EQ(splash->GetProgress().GetChanges(), before + 4);
    // A value past the range is clamped.
    splash->OnProgress(250);
    EXPECT_EQ(splash->GetProgress().GetPos(), 100);
    // The timer puts the bar back at the framework's last value within one period.
    splash->GetProgress().SetPos(0);
    Pass(CSplash::TIMER_PERIOD_MS - 1);
    EXPECT_EQ(splash->GetProgress().GetPos(), 0);
    Pass(1);
    EXPECT_EQ(splash->GetProgress().GetPos(), 95);
}

TEST_F(CSplashTest, TheCloseFlagEndsTheSplashOnItsNextMessage)
{
    SplashThread(nullptr);
    CSplash* splash = CSplash::Get();
    ASSERT_NE(splash, nullptr);
    CSplash::RequestClose();
    EXPECT_TRUE(splash->IsClosing());
    // Nothing happens before its next message; the timer's tick is one.
    EXPECT_EQ(CSplash::Get(), splash);
    Pass(CSplash::TIMER_PERIOD_MS);
    Pass(0);
    EXPECT_EQ(CSplash::Get(), nullptr);
    // The loading steps after it find no splash.
    fwkFrameWnd::ShowLoadingProgress(100);
}

TEST_F(CSplashTest, ALoadingStepAfterTheCloseRequestEndsItToo)
{
    SplashThread(nullptr);
    CSplash::RequestClose();
    fwkFrameWnd::ShowLoadingProgress(50);
    Pass(0);
    EXPECT_EQ(CSplash::Get(), nullptr);
}

TEST_F(CSplashTest, ACloseAskedForBeforeTheSplashExistsIsKept)
{
    ASSERT_EQ(CSplash::Get(), nullptr);
    CSplash::RequestClose();
    SplashThread(nullptr);
    ASSERT_NE(CSplash::Get(), nullptr);
    EXPECT_TRUE(CSplash::Get()->IsClosing());
    Pass(CSplash::TIMER_PERIOD_MS);
    Pass(0);
    EXPECT_EQ(CSplash::Get(), nullptr);
    // The request was used up: the next splash stays.
    SplashThread(nullptr);
    ASSERT_NE(CSplash::Get(), nullptr);
    EXPECT_FALSE(CSplash::Get()->IsClosing());
}

using CAboutDlgTest = pfDesktopHeadlessTest;

TEST_F(CAboutDlgTest, TheBoxHoldsItsTextsAndEndsOnOk)
{
    CAboutDlg about(nullptr);
    pfDesktopFrame& window = about.GetWindow();
    EXPECT_EQ(window.GetId(), CAboutDlg::IDD);
    EXPECT_EQ(window.GetText(), "About VarnholmEditor");
    ASSERT_NE(window.FindChild(CAboutDlg::IDC_VERSION), nullptr);
    EXPECT_EQ(window.FindChild(CAboutDlg::IDC_VERSION)->GetText(), "VarnholmEditor Version 1.1");
    EXPECT_NE(window.FindChild(CAboutDlg::IDC_MAKER), nullptr);
    EXPECT_NE(window.FindChild(CAboutDlg::IDC_ICON), nullptr);
    auto* ok = dynamic_cast<pfDesktopPushButton*>(window.FindChild(CAboutDlg::IDOK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetText(), "OK");
    // A person presses OK while the box runs.
    bool shownWhileRunning = false;
    pfDesktopApp::Post([&] {
        shownWhileRunning = window.IsShown();
        ok->Click();
    });
    EXPECT_EQ(about.DoModal(), CAboutDlg::IDOK);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(window.IsShown());
    // Nobody there: the box ends by itself.
    EXPECT_EQ(about.DoModal(), CAboutDlg::IDOK);
}

} // namespace
