// The weather palette on a virtual X server of the test's own: the sample data's summer preset chosen, its grid
// filled, against an expected picture.
#include "cVirtualTable.h"
#include "cWeatherPalette.h"
#include "envEnvironmentController.h"
#include "envWeatherModule.h"
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopWindow.h"
#include "qpPropertyManager.h"
#include "vhBmpFile.h"
#include "vhTestPath.h"
#include "vhXvfbDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Alternates between handling pending messages and testing the condition, because the window can't
// repaint while the test merely sleeps. It returns at the first success; after 300 tries, 10 ms
// apart, one last test decides.
template <class Check> bool PumpWeatherUntil(Check check)
{
    for (int i = 0; i < 300; ++i)
    {
        pfDesktopApp::DispatchPending();
        if (check())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return check();
}

// The result is the largest gap in one channel, not a sum: a pixel off by 2 in each of its three
// channels still gives 2. Differing pixel counts give 255 whatever the shared pixels hold.
int32_t LargestWeatherDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    return a.size() == b.size() ? largest : 255;
}

// The desktop on the server, the property tables, the sample presets in the program's table and the
// environment controller running over them.
class cWeatherPaletteXvfbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        // An empty result from Start() counts as success. A failed assertion here ends SetUp and
        // keeps the test body from running, but TearDown still follows.
        ASSERT_TRUE(m_Desktop.Start().empty());
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        cVirtualTable* table = cVirtualTable::Create();
        ASSERT_NE(table, nullptr);
        table->AddFolder(qkString((std::filesystem::path(VH_DATA_DIR) / "system" / "weather").string().c_str()));
        // The result is kept in a member so that TearDown shuts down the controller only if it
        // started.
        m_Started = m_Controller.Ignite("");
        ASSERT_TRUE(m_Started);
        ASSERT_NE(envWeatherModule::Get(), nullptr);
    }
    void TearDown() override
    {
        if (m_Started)
            m_Controller.Shutdown();
        // The table and the property manager go after the controller that ran over them, and the
        // virtual server goes last.
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        m_Desktop.Stop();
    }

    vhXvfbDesktop m_Desktop;
    envEnvironmentController m_Controller;
    bool m_Started = false;
};

TEST_F(cWeatherPaletteXvfbTest, TheSummerPresetsGridLooksAsExpected)
{
    cWeatherPalette palette(nullptr);
    palette.ShowWindow(true);
    ASSERT_EQ(palette.OnActivate(), 0);
    palette.GetList().Choose(2);
    // Compares addresses, so the palette must hold the module's own preset and not an equal copy.
    // It also ties row 2 of the list to preset 2 of the module.
    ASSERT_EQ(palette.GetChosen(), &envWeatherModule::Get()->GetPreset(2));
    ASSERT_GT(palette.GetGrid().GetRowCount(), 0u);
    palette.Refresh();

    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/editor/weather_palette.bmp";
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> capture;
    // The capture can fail while the window is not ready yet, so it is retried. It fills width and
    // height as well as the pixels.
    ASSERT_TRUE(PumpWeatherUntil([&]() { return pfDesktopCapture(*palette.GetWindow(), width, height, capture); }));
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
    ASSERT_TRUE(pfDesktopCapture(*palette.GetWindow(), width, height, capture));
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
        const auto bytes = vhMakeBmp24(uint32_t(width), uint32_t(height), [&](uint32_t x, uint32_t y) {
            // Rows lie one after another without padding: in a window 300 wide, x = 5 and y = 2 is
            // element 605. Widening before the multiplication keeps the index from overflowing 32
            // bits.
            const uint32_t bgr = capture[size_t(y) * size_t(width) + x];
            return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        });
        ASSERT_TRUE(vhWriteBytes(expectedPath, bytes));
    }
    uint32_t expectedWidth = 0;
    uint32_t expectedHeight = 0;
    const std::vector<uint32_t> rgb = vhReadBmp24(expectedPath, expectedWidth, expectedHeight);
    // The sizes are compared first, so a window of another size is reported as such and not as a
    // colour difference of 255.
    ASSERT_EQ(int32_t(expectedWidth), width);
    ASSERT_EQ(int32_t(expectedHeight), height);
    std::vector<uint32_t> expected;
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    // Starts at the worst value, so the failure message shows 255 if no capture succeeds in the
    // loop.
    int32_t difference = 255;
    const bool same = PumpWeatherUntil([&]() {
        if (!pfDesktopCapture(*palette.GetWindow(), width, height, capture))
            return false;
        difference = LargestWeatherDifference(capture, expected);
        return difference <= 2;
    });
    EXPECT_TRUE(same) << "largest difference " << difference;
}

} // namespace
