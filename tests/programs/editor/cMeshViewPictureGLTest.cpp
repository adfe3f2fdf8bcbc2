// The mesh viewer's picture on the GL device, headless through EGL and again in a window on Xvfb: the sample box drawn
// over the mid grey background, framed along its diagonal, 256 x 192, a citizen and the helicopter lit, the
// helicopter's rotors turned by its motion, within 2 a channel of the expected picture. With VH_WRITE_EXPECTED set the
// picture drawn is written as the expected one.
#include "SceneImportHooks.h"
#include "cMeshView.h"
#include "cVirtualTable.h"
#include "pfDesktopHeadless.h"
#include "pfDesktopPicture.h"
#include "pfWindowSystem.h"
#include "proPrototypeController.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qpPropertyManager.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "stCtrl.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

int32_t LargestMeshViewDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    return a.size() == b.size() ? largest : 255;
}

class cMeshViewPictureGLTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        ASSERT_TRUE(m_Temp.Make("meshviewgl"));
        for (const char* file : {"box4.tmsh", "box4.trdt", "box4.skin"})
            std::filesystem::copy_file(std::string(VH_FIXTURES_DIR) + "/mesh/" + file, m_Temp.Path() / file);
        setenv("VH_RENDER", "gl", 1);
        // Headless through EGL; the rerun's child draws in a window on its Xvfb.
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, 1024, 768);
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Searched = true;
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        cVirtualTable::Create()->AddFolder(qkString(VH_DATA_DIR));
    }
    void TearDown() override
    {
        if (cVirtualTable::Get() != nullptr)
            cVirtualTable::Destroy();
        if (m_Engine != nullptr)
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
        if (m_Searched)
            qkGetSearchFolders().pop_back();
        pfWindowShutdown();
        qpPropertyManager::Stop();
        unsetenv("VH_RENDER");
        unsetenv("VH_WINDOW");
        m_Temp.Remove();
        pfDesktopHeadlessTest::TearDown();
    }

    vhTempFolder m_Temp;
    qgEngineDx* m_Engine = nullptr;
    bool m_Searched = false;
};

// The picture of what the view shows, against the expected one (written there with VH_WRITE_EXPECTED).
void ExpectMeshViewPicture(const cMeshView& view, const std::string& name)
{
    const pfDesktopPicture& picture = view.GetPicture();
    ASSERT_EQ(picture.GetPictureWidth(), cMeshView::s_PictureWidth);
    ASSERT_EQ(picture.GetPictureHeight(), cMeshView::s_PictureHeight);
    const std::vector<uint32_t>& pixels = picture.GetPixels();
    // The corners are the background's mid grey; the model covers the middle.
    EXPECT_EQ(pixels.front() & 0xFFFFFFu, 0x808080u);
    size_t covered = 0;
    for (uint32_t pixel : pixels)
        covered += (pixel & 0xFFFFFFu) != 0x808080u ? 1 : 0;
    EXPECT_GT(covered, pixels.size() / 100) << name;
    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/editor/" + name;
    const uint32_t width = uint32_t(picture.GetPictureWidth());
    const uint32_t height = uint32_t(picture.GetPictureHeight());
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
        const auto bytes = vhMakeBmp24(width, height, [&](uint32_t x, uint32_t y) {
            const uint32_t bgr = pixels[size_t(y) * width + x];
            return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        });
        ASSERT_TRUE(vhWriteBytes(expectedPath, bytes));
    }
    uint32_t expectedWidth = 0;
    uint32_t expectedHeight = 0;
    const std::vector<uint32_t> rgb = vhReadBmp24(expectedPath, expectedWidth, expectedHeight);
    ASSERT_EQ(expectedWidth, width);
    ASSERT_EQ(expectedHeight, height);
    std::vector<uint32_t> expected;
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    EXPECT_LE(LargestMeshViewDifference(pixels, expected), 2) << name;
}

TEST_F(cMeshViewPictureGLTest, TheSampleMeshActorAndTreeLookAsExpected)
{
    // The trees sway with the wind from a fresh start to a fixed time.
    stCtrl::ResetWind();
    proPrototypeController prototypes;
    prototypes.CreateTreeController();
    cMeshView view;
    uint64_t now = 1000;
    view.SetTimeSource([&now] { return now; });
    ASSERT_TRUE(view.ShowMesh(qkString("Models\\AllAm_Entertainment0_L1.mesh")));
    view.RenderAndPaint();
    ASSERT_EQ(view.GetDrawCount(), 1u);
    ExpectMeshViewPicture(view, "mesh_view_mesh.bmp");
    // The scene import reads the actor's skeleton and meshes, as at the program's start.
    FillSceneImportHooks();
    ASSERT_TRUE(view.ShowActor(qkString("Models\\Civ_All_MW01.sg")));
    view.RenderAndPaint();
    ASSERT_EQ(view.GetDrawCount(), 2u);
    ExpectMeshViewPicture(view, "mesh_view_actor.bmp");
    // The helicopter plays its motion: its rotors a tenth of a turn on from where they started.
    ASSERT_TRUE(view.ShowActor(qkString("Models\\Veh_Helico_TV_All.sg")));
    ASSERT_TRUE(view.IsMoving());
    now += 48;
    view.RenderAndPaint();
    ExpectMeshViewPicture(view, "mesh_view_moving.bmp");
    now = 1000;
    ASSERT_TRUE(view.ShowTree(qkString("Trees\\oak.spt"), 1400.0f, 7));
    view.RenderAndPaint();
    ASSERT_EQ(view.GetDrawCount(), 4u);
    ExpectMeshViewPicture(view, "mesh_view_tree.bmp");
    sgActor::SetSkeletonReader(nullptr);
    secGraphicVH::SetHierarchyBuilder(nullptr);
}

// The same pictures drawn in a window's GL context on an Xvfb of the test's own.
TEST(cMeshViewPictureGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("cMeshViewPictureGLTest.*", 1));
}

} // namespace
