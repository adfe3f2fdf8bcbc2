// The prototype editor on a virtual X server of the test's own: a design folder of three prototypes, the folder
// chosen in the tree as a person chooses it, its prototypes merged in the grid, against an expected picture.
#include "CPrototypeEditor.h"
#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopTreeCtrl.h"
#include "proPrototypeController.h"
#include "proTestEntityClasses.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "vhBmpFile.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Returns at the first round whose check passes, so the roughly three seconds of 300 waits of 10
// ms are spent only when the window never gets there. The check follows the dispatch and sees what
// the handled events have changed.
template <class Check> bool PumpPrototypeEditorUntil(Check check)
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

// Compares the low three bytes of each pixel and ignores the top one. The loop stops at the end of
// the shorter picture; the unequal lengths then turn the result into 255, far above the tolerance
// of the test.
int32_t LargestPrototypeEditorDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    return a.size() == b.size() ? largest : 255;
}

// Builds its own small DATA folder beside "bin" in the temporary folder, so the picture depends on
// the prototypes written here and not on the sample data.
class CPrototypeEditorXvfbTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        ASSERT_TRUE(m_Desktop.Start().empty());
        ASSERT_TRUE(m_Temp.Make("prototypeeditorxvfb"));
        const std::filesystem::path root = m_Temp.Path();
        std::filesystem::create_directories(root / "bin");
        // This opening leaves ENTITY unclosed; each file that uses it adds its own elements and
        // the closing tag.
        const std::string building = "<ENTITY><EntityClassName>entBuilding</EntityClassName>";
        // The three files under Houses share their class but not the rest: the levels are 2, 3 and
        // 3, and villa.xml has no MeshState0. The merged grid thus meets equal, differing and
        // missing values.
        Write(root / "DATA/DESIGN/Houses/house01.xml",
              building + "<MeshState0>Models\\Houses\\house01.sg</MeshState0></ENTITY><SIM><Level>2</Level></SIM>");
        Write(root / "DATA/DESIGN/Houses/house02.xml",
              building + "<MeshState0>Models\\Houses\\house02.sg</MeshState0></ENTITY><SIM><Level>3</Level></SIM>");
        Write(root / "DATA/DESIGN/Houses/Old/villa.xml", building + "</ENTITY><SIM><Level>3</Level></SIM>");
        // Lies outside Houses, so it must not be counted when that folder is chosen.
        Write(root / "DATA/DESIGN/Trees/birch.xml", "<ENTITY><EntityClassName>entTree</EntityClassName></ENTITY>");
        Write(root / "DATA/Prototype/PuppetModels.ini", "");
        m_OldFolder = std::filesystem::current_path();
        std::filesystem::current_path(root / "bin");
        ASSERT_NE(qpPropertyManager::Start(true), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        // Both class names used in the design files are registered before LoadDesignFolder reads
        // those files.
        proTestEntityClasses::Register("entBuilding", 3);
        proTestEntityClasses::Register("entTree", 7);
        m_Settings.Parse(qkString("[PROTOTYPE_DAT]\nUse = 0\n"), false);
        // Hands over the address of a member, so the pointer has to be cleared before the fixture
        // goes; TearDown does that after the controller is gone.
        fwkSetGlobalSettings(&m_Settings);
        m_Controller = std::make_unique<proPrototypeController>();
        ASSERT_TRUE(m_Controller->Ignite(""));
        m_Controller->LoadDesignFolder();
        cVirtualTable::Create()->AddFolder(qkString("../DATA"));
    }
    void TearDown() override
    {
        // SetUp may have ended before the controller was made or ignited, by a skip or a failed
        // ASSERT, so each state is checked before the shutdown.
        if (m_Controller != nullptr && m_Controller->IsIgnited() && !m_Controller->IsShutDown())
            m_Controller->Shutdown();
        m_Controller.reset();
        // The table is created in the last line of SetUp and is absent whenever set-up stopped
        // earlier.
        if (cVirtualTable::Get() != nullptr)
            cVirtualTable::Destroy();
        fwkSetGlobalSettings(nullptr);
        proTestEntityClasses::Clear();
        qpPropertyManager::Stop();
        std::error_code ignored;
        // Steps out of the temporary folder before it is deleted. After a skipped set-up
        // m_OldFolder is empty and the error is simply dropped.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        m_Desktop.Stop();
    }
    static void Write(const std::filesystem::path& path, const std::string& text)
    {
        // Creates the missing folders first, because an ofstream does not create them and would
        // fail without a word.
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    vhXvfbDesktop m_Desktop;
    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    qkINI m_Settings;
    vhKeptHooks m_KeptHooks;
    std::unique_ptr<proPrototypeController> m_Controller;
};

TEST_F(CPrototypeEditorXvfbTest, AFolderChosenShowsItsPrototypesMergedAsExpected)
{
    CPrototypeEditor editor;
    editor.GetWindow()->Move(0, 0, editor.GetWindow()->GetRect().m_Width, editor.GetWindow()->GetRect().m_Height);
    editor.ShowWindow(true);
    editor.OnActivate();
    pfDesktopTreeCtrl& tree = editor.GetTree();
    const pfDesktopTreeCtrl::Item houses = tree.FindItem("DIR houses", pfDesktopTreeCtrl::ROOT);
    // Confirms that the search found the folder before its item is used. The tree shows the name
    // in lower case although the folder is written "Houses".
    ASSERT_EQ(tree.GetItemText(houses), "DIR houses");
    tree.Expand(houses, true);
    tree.Choose({houses});
    // house01, house02 and Old/villa make three: choosing a folder takes in its subfolders as
    // well.
    ASSERT_EQ(editor.CollectSelection().size(), 3u);
    ASSERT_GT(editor.GetGrid().GetRowCount(), 0u);
    editor.Refresh();

    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/editor/prototype_editor.bmp";
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> capture;
    ASSERT_TRUE(
        PumpPrototypeEditorUntil([&]() { return pfDesktopCapture(*editor.GetWindow(), width, height, capture); }));
    // Twenty more rounds let queued drawing finish, so that the capture after them, which may
    // become the expected picture, is not a half-drawn window.
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
    ASSERT_TRUE(pfDesktopCapture(*editor.GetWindow(), width, height, capture));
    // With this variable set the capture replaces the expected picture and is then read back for
    // the comparison below, so such a run says little about the look; check the new picture by
    // eye.
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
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
    // The reader returns red in the high byte, so the outer bytes are swapped back to the
    // capture's order: 0x332211 becomes 0x112233.
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    // Starts at 255, so that if every later capture fails the message shows the full difference
    // and not a match.
    int32_t difference = 255;
    const bool same = PumpPrototypeEditorUntil([&]() {
        if (!pfDesktopCapture(*editor.GetWindow(), width, height, capture))
            return false;
        difference = LargestPrototypeEditorDifference(capture, expected);
        return difference <= 2;
    });
    EXPECT_TRUE(same) << "largest difference " << difference;
}

} // namespace
