// The terrain palette on a virtual X server of the test's own: the sample data's first texture family of set 0
// in its previews, the icons of the category column and the selected mixed texture, against an expected picture.
#include "cTerrainPalette.h"
#include "cVirtualTable.h"
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopWindow.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "tcTerrainController.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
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

// Runs the desktop's pending messages and tests the condition again, up to 300 times with 10 ms
// between tries, so it waits about three seconds at least before giving up. The last call to
// check() covers a change that came during the final sleep.
template <class Check> bool PumpPaletteUntil(Check check)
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

// Compares the three low bytes of paired pixels and returns the widest gap; the top byte is
// ignored. For 0x102030 against 0x102233 the gaps are 3, 2 and 0, so the result is 3. Pictures of
// unequal pixel counts give 255, the worst value, so they cannot pass for similar.
int32_t LargestPaletteDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    return a.size() == b.size() ? largest : 255;
}

bool QuietTerrain(const qkErrorInfo&)
{
    return false;
}

// The program's folder beside the sample data folder, a terrain started over it (without a device: what it says
// of its shader files is not the palette's).
class cTerrainPaletteXvfbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        ASSERT_TRUE(m_Desktop.Start().empty());
        ASSERT_TRUE(m_Temp.Make("terrainpalettexvfb"));
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "DATA");
        m_OldFolder = std::filesystem::current_path();
        // The old folder has to be stored before this change. From "bin", the relative "../DATA"
        // below resolves to the link made beside it.
        std::filesystem::current_path(m_Temp.Path() / "bin");
        cVirtualTable::Create()->AddFolder(qkString("../DATA"));
        m_PreviousDefault = qkErrorManager::Get()->SetDefaultHandler(QuietTerrain);
        m_PreviousFailed = qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", QuietTerrain});
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped or broken-off SetUp. The terrain is created after
        // both handlers are replaced, so a non-null pointer also tells that there are previous
        // handlers to put back.
        if (m_Terrain != nullptr)
        {
            m_Terrain->Shutdown();
            delete m_Terrain;
            qkErrorManager::Get()->SetHandler({qkERR_FAILED, "Failed", m_PreviousFailed});
            qkErrorManager::Get()->SetDefaultHandler(m_PreviousDefault);
        }
        cVirtualTable::Destroy();
        std::error_code ignored;
        // The process leaves the temporary folder before that folder is removed. The path is empty
        // when SetUp ended before storing it, and the error code overload keeps a failure from
        // throwing here.
        if (!m_OldFolder.empty())
            std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        m_Desktop.Stop();
    }

    vhXvfbDesktop m_Desktop;
    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    qkErrorHandler m_PreviousDefault = nullptr;
    qkErrorHandler m_PreviousFailed = nullptr;
    tcTerrainController* m_Terrain = nullptr;
};

TEST_F(cTerrainPaletteXvfbTest, TheSampleTexturesLookAsExpected)
{
    cTerrainPalette palette(nullptr);
    palette.ShowWindow(true);
    palette.OnActivate();
    palette.GetButton(cTerrainPalette::ID_TEXTURES).Click();
    palette.GetButton(1032).Click();
    // Set 0 of the sample data: four ground sections, twelve previews.
    ASSERT_EQ(palette.GetPreviewCount(), 12);
    palette.GetButton(1052).Click();
    palette.Refresh();
    // Checking the images by themselves names a missing icon directly, instead of leaving it to
    // show up as a colour difference.
    ASSERT_TRUE(palette.GetButton(1050).HasImage());
    ASSERT_TRUE(palette.GetButton(cTerrainPalette::ID_RELIEF).HasImage());

    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/editor/terrain_palette.bmp";
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> capture;
    ASSERT_TRUE(PumpPaletteUntil([&]() { return pfDesktopCapture(*palette.GetWindow(), width, height, capture); }));
    // The first successful capture may precede drawing that is still queued, so twenty more rounds
    // of messages run before the capture that sets the size and pixels used below.
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
    ASSERT_TRUE(pfDesktopCapture(*palette.GetWindow(), width, height, capture));
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
        // Swaps the first and third colour bytes for the file: 0x112233 becomes 0x332211. With the
        // variable set, the test goes on and reads back the picture it has just written.
        const auto bytes = vhMakeBmp24(uint32_t(width), uint32_t(height), [&](uint32_t x, uint32_t y) {
            const uint32_t bgr = capture[size_t(y) * size_t(width) + x];
            return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        });
        ASSERT_TRUE(vhWriteBytes(expectedPath, bytes));
    }
    uint32_t expectedWidth = 0;
    uint32_t expectedHeight = 0;
    const std::vector<uint32_t> rgb = vhReadBmp24(expectedPath, expectedWidth, expectedHeight);
    ASSERT_EQ(int32_t(expectedWidth), width);
    ASSERT_EQ(int32_t(expectedHeight), height);
    std::vector<uint32_t> expected;
    // The same swap is its own inverse, so the file's pixels return to the byte order of the
    // capture.
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    int32_t difference = 255;
    // Captures afresh on each try, since a late repaint can still bring the window to the expected
    // picture. A channel may be off by 2: 0x80 against 0x82 passes, 0x83 does not.
    const bool same = PumpPaletteUntil([&]() {
        if (!pfDesktopCapture(*palette.GetWindow(), width, height, capture))
            return false;
        difference = LargestPaletteDifference(capture, expected);
        return difference <= 2;
    });
    EXPECT_TRUE(same) << "largest difference " << difference;
}

} // namespace
