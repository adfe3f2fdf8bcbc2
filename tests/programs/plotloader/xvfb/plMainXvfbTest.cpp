// The importer's window on a virtual X server of the test's own: the real window opens, imports a pack, and its
// picture on the screen is the background picture.
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopFileDialog.h"
#include "pfDesktopFrame.h"
#include "pfDesktopImageFile.h"
#include "pfDesktopPanel.h"
#include "pfDesktopPicture.h"
#include "pfDesktopPushButton.h"
#include "pfMessageBox.h"
#include "plMain.h"
#include "plPlotloaderFolders.h"
#include "vhKeptSetting.h"
#include "vhXvfbDesktop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// GTK and fontconfig keep blocks for the life of the process that they never free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libfontconfig.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

class plMainXvfbTest : public plPlotloaderFolders
{
protected:
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        plPlotloaderFolders::SetUp();
        // The message boxes answer by themselves: nobody is there to press their buttons.
        setenv("VH_MESSAGEBOX", "ok", 1);
        const std::string failure = m_Desktop.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }
    void TearDown() override
    {
        m_Main.reset();
        pfDesktopFileDialog::ClearAnswers();
        pfDesktopApp::ClearQuit();
        m_Desktop.Stop();
        plPlotloaderFolders::TearDown();
    }

    // Runs the desktop's events until the check holds or a generous while has passed (a loaded machine
    // draws late); the result of the check.
    template <class Check> bool PumpUntil(Check check)
    {
        for (int i = 0; i < 400; ++i)
        {
            pfDesktopApp::DispatchPending();
            if (check())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return check();
    }

    vhKeptSetting m_KeptBox{"VH_MESSAGEBOX"};
    vhXvfbDesktop m_Desktop;
    std::unique_ptr<plMain> m_Main;
};

// The largest difference of one channel between the picture and the same-sized top-left corner of the capture.
int32_t LargestDifference(const std::vector<uint32_t>& capture, int32_t captureWidth,
                          const std::vector<uint32_t>& picture, int32_t width, int32_t height)
{
    int32_t largest = 0;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t a = capture[size_t(y) * size_t(captureWidth) + size_t(x)];
            const uint32_t b = picture[size_t(y) * size_t(width) + size_t(x)];
            for (int shift = 0; shift < 24; shift += 8)
            {
                const int32_t difference = std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF));
                largest = std::max(largest, difference);
            }
        }
    return largest;
}

TEST_F(plMainXvfbTest, TheWindowShowsItsPictureAndImportsAPack)
{
    const std::filesystem::path pack = MakePack("empty", "empty.pkb");
    m_Main = std::make_unique<plMain>(qkString(m_Bin.c_str()), 1024, 768);
    ASSERT_TRUE(m_Main->CreateControls());
    pfDesktopFrame* window = m_Main->GetWindow();
    ASSERT_NE(window->GetView(), nullptr);
    ASSERT_NE(m_Main->GetImportDialog()->GetView(), nullptr);

    // The window's picture on the screen is the background picture, within 2 per channel.
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> expected;
    ASSERT_TRUE(pfDesktopReadImageFile((m_Data / "Plotloader" / "Back.bmp").c_str(), width, height, expected));
    int32_t captureWidth = 0;
    int32_t captureHeight = 0;
    std::vector<uint32_t> capture;
    int32_t difference = 255;
    const bool drawn = PumpUntil([&]() {
        if (!pfDesktopCapture(*window, captureWidth, captureHeight, capture) || captureWidth < width ||
            captureHeight < height)
            return false;
        difference = LargestDifference(capture, captureWidth, expected, width, height);
        return difference <= 2;
    });
    EXPECT_TRUE(drawn) << "largest difference " << difference << " in a capture of " << captureWidth << " x "
                       << captureHeight;

    // Choosing and importing through the real window's buttons.
    pfDesktopFileDialog::PushAnswer(pack.string());
    static_cast<pfDesktopPushButton*>(m_Main->GetImportDialog()->FindChild(plMain::IDC_CHOOSEFILE))->Click();
    static_cast<pfDesktopPushButton*>(m_Main->GetImportDialog()->FindChild(plMain::IDC_IMPORT))->Click();
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    EXPECT_STREQ(box.m_Caption, "Import complete");
    EXPECT_STREQ(box.m_Text, "The building pack has been installed.");

    static_cast<pfDesktopPushButton*>(m_Main->GetImportDialog()->FindChild(plMain::IDC_EXIT))->Click();
    EXPECT_TRUE(m_Main->IsDone());
}

} // namespace
