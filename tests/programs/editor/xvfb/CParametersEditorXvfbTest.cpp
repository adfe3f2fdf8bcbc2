// The parameters editor on a virtual X server of the test's own: the sample city's parameters, the city's
// level-specific sets and the sample level's victories as the screen shows the dialog, against an expected
// picture.
#include "CParametersEditor.h"
#include "cVirtualTable.h"
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopWindow.h"
#include "qpPropertyManager.h"
#include "simCity.h"
#include "simScoringModule.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// GTK and fontconfig keep blocks for the life of the process that they never free; the leak check passes over
// those libraries only, unwinding every allocation in full.
extern "C" const char* __lsan_default_suppressions()
{
    // The leak checker calls this hook by its fixed name and reads one "leak:" pattern per line,
    // so a library added here needs its own line end. A leak is passed over when a pattern matches
    // a frame of the allocation's stack.
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n"
           "leak:libdbus-1.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libcairo.so\n";
}

// The fast unwinder follows frame pointers and can stop early in libraries built without them. The
// library's frame would then be absent from the stack and the patterns above would not match.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

// Window events are handled only when this thread dispatches them, so each round dispatches first
// and checks afterwards. 300 rounds with 10 ms between them give about three seconds, plus the
// time the checks take. The check may run up to 301 times and must bear repeating.
template <class Check> bool PumpUntil(Check check)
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

// The largest difference of one channel between two pictures of the same size.
int32_t LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    // Shifts 0, 8 and 16 cover the three colour bytes; the top byte is left out. 0x102030 against
    // 0x102233 differs by 3, 2 and 0, which gives 3.
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    // Pictures of unequal length count as 255, the greatest difference a channel can have, so no
    // tolerance below that accepts them.
    return a.size() == b.size() ? largest : 255;
}

// The program's folder beside the sample data folder, as the build lays it out: "bin" and "DATA".
class CParametersEditorXvfbTest : public testing::Test
{
protected:
    // GTEST_SKIP leaves SetUp and the test body does not run, but TearDown does, with nothing
    // started and m_OldFolder still empty.
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        ASSERT_TRUE(m_Desktop.Start().empty());
        ASSERT_TRUE(m_Temp.Make("parameterseditorxvfb"));
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "DATA");
        // The old folder is noted before the change, for TearDown to return to. From "bin", the
        // relative paths starting with "../" lead to the temporary folder.
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        cVirtualTable::Create()->AddFolder(qkString("../DATA"));
    }
    void TearDown() override
    {
        // The scoring module and the city go before the table and the property manager that were
        // there when they were made.
        m_Scoring.reset();
        m_City.reset();
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        std::error_code ignored;
        // The process leaves the temporary folder before it is removed; the error code keeps a
        // failed change from throwing out of TearDown.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        m_Desktop.Stop();
    }

    vhXvfbDesktop m_Desktop;
    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    std::unique_ptr<simCity> m_City;
    std::unique_ptr<simScoringModule> m_Scoring;
};

TEST_F(CParametersEditorXvfbTest, TheSampleCityLooksAsExpected)
{
    m_City = std::make_unique<simCity>();
    m_Scoring = std::make_unique<simScoringModule>(nullptr);
    ASSERT_TRUE(m_Scoring->LoadVictories("../Data/Levels/sample.xml"));
    CParametersEditor editor;
    editor.GetWindow()->Move(0, 0, editor.GetWindow()->GetRect().m_Width, editor.GetWindow()->GetRect().m_Height);
    editor.ShowWindow(true);
    editor.OnActivate();
    ASSERT_GT(editor.GetGrid().GetRowCount(), 0u);
    // A fixed row is selected so that the highlight is part of the expected picture.
    editor.GetGrid().Select(editor.GetGrid().GetRow(0));
    editor.Refresh();

    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/editor/parameters_editor.bmp";
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> capture;
    ASSERT_TRUE(PumpUntil([&]() { return pfDesktopCapture(*editor.GetWindow(), width, height, capture); }));
    // The first capture only shows that the window can be read. These rounds let drawing still
    // queued take place before the picture that may be saved.
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
    ASSERT_TRUE(pfDesktopCapture(*editor.GetWindow(), width, height, capture));
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
        const auto bytes = vhMakeBmp24(uint32_t(width), uint32_t(height), [&](uint32_t x, uint32_t y) {
            // Swaps the outer bytes, 0x112233 becoming 0x332211, since a capture holds red in the
            // low byte and the bitmap writer takes it in the high one.
            const uint32_t bgr = capture[size_t(y) * size_t(width) + x];
            return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        });
        ASSERT_TRUE(vhWriteBytes(expectedPath, bytes));
    }
    uint32_t expectedWidth = 0;
    uint32_t expectedHeight = 0;
    const std::vector<uint32_t> rgb = vhReadBmp24(expectedPath, expectedWidth, expectedHeight);
    // The sizes are compared on their own first, so a window of another size fails with its
    // numbers rather than as a colour difference.
    ASSERT_EQ(int32_t(expectedWidth), width);
    ASSERT_EQ(int32_t(expectedHeight), height);
    std::vector<uint32_t> expected;
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    int32_t difference = 255;
    // Captures anew in each round, because the window may still be drawing. A channel may be off
    // by 2: 0x80 against 0x82 passes, 0x83 does not.
    const bool same = PumpUntil([&]() {
        if (!pfDesktopCapture(*editor.GetWindow(), width, height, capture))
            return false;
        difference = LargestDifference(capture, expected);
        return difference <= 2;
    });
    EXPECT_TRUE(same) << "largest difference " << difference;
}

} // namespace
