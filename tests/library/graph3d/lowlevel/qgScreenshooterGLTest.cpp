// Tests of the high-resolution screenshot on the GL device through EGL: a picture of 2 x 2 tiles of a small
// screen equals the plain picture of a screen twice the size, drawn with the whole view's projection; and the
// rerun of this folder's text and shot pictures in a window on Xvfb.
#include "pfRenderDevice.h"
#include "qgCameraMdl.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgQuadRenderer.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgScreenshooter.h"
#include "qgShape3D.h"
#include "qgTestGLEngine.h"
#include "qmMatrix.h"
#include "vhTempFolder.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_ShooterClear = 0xFF102030u;

// Three overlapping triangles in front of the camera, one of them across the middle where the tiles meet.
void DrawScene(qgEngineDx& engine)
{
    qgShape3D& shapes = engine.GetShape3D();
    shapes.DrawTriangles({P3f(-3.0f, -2.0f, -8.0f), P3f(2.5f, -1.0f, -8.0f), P3f(-0.5f, 3.0f, -8.0f)}, 0xFFE04020u);
    shapes.DrawTriangles({P3f(-1.0f, -3.5f, -6.0f), P3f(3.0f, 1.0f, -6.0f), P3f(0.5f, 0.5f, -6.0f)}, 0xFF20C060u);
    shapes.DrawTriangles({P3f(-4.0f, 1.0f, -10.0f), P3f(0.0f, 0.2f, -10.0f), P3f(-2.0f, 4.0f, -10.0f)}, 0xFF4060F0u);
}

void PrepareView(qgEngineDx& engine)
{
    engine.SetViewMatrix(qmMatrix(), true);
    engine.SetWorldMatrix(qmMatrix(), true);
}

} // namespace

TEST(qgScreenshooterGL, ATwoByTwoShotIsThePlainPictureOfTwiceTheSize)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qgScreenshooterGL"));
    qgCameraMdl camera;
    camera.m_Fov = 1.1f;
    camera.m_Aspect = 1.0f;
    camera.m_Near = 1.0f;
    camera.m_Far = 50.0f;

    std::vector<uint32_t> tiled;
    {
        qgTestGLEngine engine(64, 64);
        if (!engine.IsReady())
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        PrepareView(*engine);
        qgScreenshooter shooter;
        shooter.SetClock([] { return std::time_t(1150891509); });
        ASSERT_TRUE(shooter.Start(temp.Path().string().c_str(), "Varnholm", 2));
        while (shooter.IsActive())
        {
            engine->BeginScene();
            shooter.SetTileProjection(camera, true);
            engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ShooterClear, 1.0f, 0);
            DrawScene(*engine);
            engine->EndScene();
            shooter.CaptureTile();
        }
        qgImageClass image;
        ASSERT_TRUE(image.Load(shooter.GetFileName().c_str())) << shooter.GetFileName().c_str();
        ASSERT_EQ(image.GetWidth(), 128u);
        ASSERT_EQ(image.GetHeight(), 128u);
        for (uint32_t y = 0; y < 128; ++y)
            for (uint32_t x = 0; x < 128; ++x)
            {
                const uint8_t* p = image.GetRow(y) + size_t(x) * image.GetBytesPerPixel();
                tiled.push_back(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
            }
    }

    std::vector<uint32_t> plain;
    uint32_t width = 0, height = 0;
    {
        qgTestGLEngine engine(128, 128);
        ASSERT_TRUE(engine.IsReady());
        PrepareView(*engine);
        qmMatrix full;
        full.PerspectiveFovRH(camera.m_Fov, camera.m_Aspect, camera.m_Near, camera.m_Far);
        engine->SetProjectionMatrix(full, true);
        engine->BeginScene();
        engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ShooterClear, 1.0f, 0);
        DrawScene(*engine);
        engine->EndScene();
        ASSERT_TRUE(engine->ReadBackBuffer(plain, width, height));
        ASSERT_EQ(width, 128u);
        ASSERT_EQ(height, 128u);
    }

    // Each channel within 2; a pixel on a triangle's edge may fall either way where the tiles' projections
    // round differently, so a few of them may differ.
    uint32_t differing = 0, coloured = 0;
    for (size_t i = 0; i < tiled.size(); ++i)
    {
        const uint32_t a = tiled[i], b = plain[i] & 0xFFFFFFu;
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) <= 2;
        differing += near ? 0u : 1u;
        coloured += b != (s_ShooterClear & 0xFFFFFFu) ? 1u : 0u;
    }
    EXPECT_GT(coloured, 2000u);
    EXPECT_LE(differing, 40u) << "of " << tiled.size();
}

// A picture drawn into a render target on GL, whose rows the device reads bottom-up, is saved the right way up:
// the snapshot's "game_snap.bmp" of 320 x 240 with a red band drawn along its top shows the band at its top,
// its pixels opaque.
TEST(qgScreenshooterGL, ATargetsOpaquePictureIsSavedTheRightWayUp)
{
    qgTestGLEngine engine(64, 64);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("qgSnapshotGL"));
    const std::string path = (folder.Path() / "game_snap.bmp").string();
    engine->BeginScene();
    {
        qgRenderTargetDx picture(*engine, "Snapshot");
        picture.SetUp(320, 240, 0xFF0000FFu);
        ASSERT_TRUE(picture.Begin());
        engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF0000FFu, 1.0f, 0);
        engine->GetQuadRenderer().DrawRect(qgScreenRect{0.0f, 0.0f, 320.0f, 60.0f}, 0.5f, 0xFFFF0000u, true);
        picture.End();
        ASSERT_NE(picture.GetRenderTexture(), nullptr);
        ASSERT_TRUE(picture.GetRenderTexture()->SaveOpaquePictureToFile(path.c_str()));
    }
    engine->EndScene();
    qgImageClass saved;
    ASSERT_TRUE(saved.Load(path.c_str()));
    ASSERT_EQ(saved.GetWidth(), 320u);
    ASSERT_EQ(saved.GetHeight(), 240u);
    const uint32_t bytes = saved.GetBytesPerPixel();
    ASSERT_GE(bytes, 3u);
    auto at = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = saved.GetRow(y) + size_t(x) * bytes;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    for (uint32_t x : {0u, 160u, 319u})
    {
        SCOPED_TRACE(x);
        EXPECT_EQ(at(x, 0), 0xFF0000u);
        EXPECT_EQ(at(x, 59), 0xFF0000u);
        EXPECT_EQ(at(x, 60), 0x0000FFu);
        EXPECT_EQ(at(x, 239), 0x0000FFu);
    }
}

// The pictures of the fonts, the statistics overlay, the tiled shot and the profiler report again, in a window on an
// Xvfb of their own.
TEST(qgTextPicturesXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qgFontGL.*:qgScreenshooterGL.*:qgProfilerDisplayGL.*", 5));
}
