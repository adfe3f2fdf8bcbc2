// Tests of the debug shapes drawn on the GL device through their dynamic buffers, headless through EGL: the
// picture is read back and compared with the expected colours, each channel within 2.
#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qmMatrix.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t s_ShapeClear = 0xFF102030;

class qgShape3DGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        // The child of the Xvfb rerun draws in a window on the display it was given.
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, identity);
        Clear();
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        ASSERT_GT(m_Width, 8u);
        ASSERT_GT(m_Height, 8u);
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    void Clear()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_ShapeClear, 1.0f, 0);
    }
    // The centre of a pixel column or row in clip coordinates (row 0 at the top).
    float X(uint32_t column) const { return (2.0f * float(column) + 1.0f) / float(m_Width) - 1.0f; }
    float Y(uint32_t row) const { return 1.0f - (2.0f * float(row) + 1.0f) / float(m_Height); }
    uint32_t Pixel(uint32_t column, uint32_t row)
    {
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        return m_Pixels[size_t(row) * m_Width + column];
    }

    qgEngineDx* m_Engine = nullptr;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_HadRender = false;
    std::string m_Render;
};

testing::AssertionResult ShapeNear(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 2)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(qgShape3DGLTest, InitMakesTheTwoDynamicBuffersAndTheThreePasses)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    ASSERT_TRUE(shapes.IsInitialised());
    for (const qgVBDx* buffer : {shapes.GetLineBuffer(), shapes.GetTriangleBuffer()})
    {
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->GetVertexCount(), 512u);
        EXPECT_EQ(buffer->GetUsage(), 0x208u);
        // Position and colour; the triangles carry normals too, for the lit solids.
        EXPECT_EQ(buffer->GetFormatMask(), buffer == shapes.GetLineBuffer() ? 0x21u : 0x31u);
        EXPECT_FALSE(buffer->IsLocked());
    }
    EXPECT_EQ(shapes.GetLineBuffer()->GetPrimitiveType(), 3u);
    EXPECT_EQ(shapes.GetTriangleBuffer()->GetPrimitiveType(), 4u);
    EXPECT_EQ(shapes.GetWritePosition(), 0u);
}

TEST_F(qgShape3DGLTest, AFilledBoxAWireCubeAndLinesReachThePicture)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    const uint32_t cx = m_Width / 2, cy = m_Height / 2;

    // A box over the middle half of the picture, its faces only: the middle takes the fill colour (blended
    // by its alpha over the clear colour), a corner keeps the clear colour.
    Clear();
    shapes.DrawWireBox(P3f(-0.5f, -0.5f, 0.25f), P3f(0.5f, 0.5f, 0.75f), 0x00FFFFFF, 0xFF00FF00);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF00FF00));
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    Clear();
    shapes.DrawWireBox(P3f(-0.5f, -0.5f, 0.25f), P3f(0.5f, 0.5f, 0.75f), 0x00FFFFFF, 0x80FF0000);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF871018));

    // A wire cube whose edges run through pixel centres: its edges show, its unfilled middle does not.
    Clear();
    const uint32_t left = m_Width / 4, right = m_Width - 1 - m_Width / 4;
    const uint32_t top = m_Height / 4, bottom = m_Height - 1 - m_Height / 4;
    const float hx = (X(right) - X(left)) / 2.0f, hy = (Y(top) - Y(bottom)) / 2.0f;
    const P3f centre((X(left) + X(right)) / 2.0f, (Y(top) + Y(bottom)) / 2.0f, 0.5f);
    // A box of the edges' extent (the picture is not square), drawn as a wire cube is: edges only.
    shapes.DrawWireBox(centre - P3f(hx, hy, 0.25f), centre + P3f(hx, hy, 0.25f), 0xFFFF00FF, 0x00000000);
    EXPECT_TRUE(ShapeNear(Pixel(left, cy), 0xFFFF00FF));
    EXPECT_TRUE(ShapeNear(Pixel(right, cy), 0xFFFF00FF));
    EXPECT_TRUE(ShapeNear(Pixel(cx, top), 0xFFFF00FF));
    EXPECT_TRUE(ShapeNear(Pixel(cx, bottom), 0xFFFF00FF));
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), s_ShapeClear));
    Clear();
    shapes.DrawWireCube(P3f(0.0f, 0.0f, 0.5f), 0.5f, 0xFFFFFFFF, 0xFF0000FF);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF0000FF));

    // More lines than one buffer holds: the write position wraps and every line is drawn.
    Clear();
    for (uint32_t i = 0; i < 600; ++i)
        shapes.DrawLine(P3f(-1.0f, Y(cy), 0.5f), P3f(1.0f, Y(cy), 0.5f), 0xFF00FFFF, 0xFF00FFFF);
    EXPECT_LE(shapes.GetWritePosition(), 512u);
    shapes.DrawLine(P3f(X(3), -1.0f, 0.5f), P3f(X(3), 1.0f, 0.5f), 0xFFFFFF00, 0xFFFFFF00);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF00FFFF));
    EXPECT_TRUE(ShapeNear(Pixel(3, 1), 0xFFFFFF00));
    EXPECT_TRUE(ShapeNear(Pixel(cx, 1), s_ShapeClear));

    // A polyline longer than the buffer is drawn in pieces that join.
    Clear();
    std::vector<P3f> strip;
    for (uint32_t i = 0; i <= 1200; ++i)
        strip.push_back(P3f(-1.0f + 2.0f * float(i) / 1200.0f, Y(2), 0.5f));
    shapes.DrawLineStrip(strip, 0xFF00FF00);
    for (uint32_t column : {1u, m_Width / 3, m_Width / 2, m_Width - 2})
        EXPECT_TRUE(ShapeNear(Pixel(column, 2), 0xFF00FF00)) << column;
}

TEST_F(qgShape3DGLTest, ADebugSphereShowsItsColourWithAndWithoutTheDevicesLights)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    const uint32_t cx = m_Width / 2, cy = m_Height / 2;
    // Seen through identity matrices, both windings drawn and the nearer kept.
    m_Engine->GetDevice().SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    m_Engine->GetDevice().SetRenderState(pfD3DRS_ZENABLE, 1);
    m_Engine->GetDevice().SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    m_Engine->GetDevice().SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
    // No light at all: the sphere is not black but green, at its middle and near its rim.
    m_Engine->GetDispDev().ResetLights(true);
    Clear();
    shapes.DrawSphere(P3f(0.0f, 0.0f, 0.5f), 0.4f, 0xFF00FF00);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF00FF00));
    EXPECT_TRUE(ShapeNear(Pixel(cx + uint32_t(0.36f * float(m_Width) / 2.0f), cy), 0xFF00FF00));
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    // A white light along the view changes nothing: the colour is the call's, not a material's.
    lgtLightMdl light;
    light.SetType(lgtLightMdl::Directional);
    light.SetDiffuse(0xFFFFFFFF);
    light.SetAmbient(0xFF000000);
    light.SetDirection(0.0f, 0.0f, 1.0f);
    m_Engine->GetDispDev().AddLight(&light, true);
    Clear();
    shapes.DrawSphere(P3f(0.0f, 0.0f, 0.5f), 0.4f, 0xFF2080C0);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF2080C0));
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    m_Engine->GetDispDev().ResetLights(true);
}

TEST_F(qgShape3DGLTest, SolidBoxesLitSpheresAndATexturedQuadReachThePicture)
{
    qgShape3D& shapes = m_Engine->GetShape3D();
    const uint32_t cx = m_Width / 2, cy = m_Height / 2;
    const qmMatrix identity(true);
    // A camera 5 units before the origin on -y, looking along +y with z up; the shape light stands at it.
    qmMatrix view, projection;
    view.LookAtRH(P3f(0, -5, 0), P3f(0, 0, 0), P3f(0, 0, 1));
    projection.PerspectiveFovYRH(0.6f, float(m_Width) / float(m_Height), 1.0f, 10.0f);
    m_Engine->SetViewMatrix(view, true);
    m_Engine->SetProjectionMatrix(projection, true);
    qmMatrix viewProjection;
    viewProjection.SetProduct(projection, view);
    // The pixel a world point falls on.
    auto project = [&](const P3f& p, uint32_t& column, uint32_t& row) {
        float clip[4];
        for (int j = 0; j < 4; ++j)
            clip[j] = p.x * viewProjection.At(0, j) + p.y * viewProjection.At(1, j) + p.z * viewProjection.At(2, j) +
                      viewProjection.At(3, j);
        column = uint32_t((clip[0] / clip[3] + 1.0f) * 0.5f * float(m_Width));
        row = uint32_t((1.0f - clip[1] / clip[3]) * 0.5f * float(m_Height));
    };
    uint32_t column = 0, row = 0;

    // A flat box about the origin: its colour as it is (no light of the frame), the corners clear.
    m_Engine->GetDispDev().ResetLights(true);
    Clear();
    shapes.DrawBox(identity, P3f(-0.5f, -0.5f, -0.5f), P3f(0.5f, 0.5f, 0.5f), 0xFF2080C0, false);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF2080C0));
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    // On a base moved one unit right it stands there, and the middle is clear.
    qmMatrix right(true);
    right.SetTranslation(P3f(1.0f, 0.0f, 0.0f));
    Clear();
    shapes.DrawBox(right, P3f(-0.25f, -0.25f, -0.25f), P3f(0.25f, 0.25f, 0.25f), 0xFFC02080, false);
    project(P3f(1.0f, -0.25f, 0.0f), column, row);
    EXPECT_TRUE(ShapeNear(Pixel(column, row), 0xFFC02080));
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), s_ShapeClear));

    // A lit sphere: the face towards the eye and its light takes the whole colour, the rim turning away from
    // the light is darker, never below the emissive quarter.
    m_Engine->GetDevice().SetRenderState(pfD3DRS_ZENABLE, 1);
    m_Engine->GetDevice().SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
    Clear();
    shapes.DrawSphere(P3f(0.0f, 0.0f, 0.0f), 1.0f, 0xFF00FF00, true);
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFF00FF00));
    project(P3f(0.93f, 0.0f, 0.0f), column, row);
    const uint32_t rim = Pixel(column, cy);
    EXPECT_EQ((rim >> 16) & 0xFF, 0u);
    EXPECT_EQ(rim & 0xFF, 0u);
    EXPECT_GT((rim >> 8) & 0xFF, 60u);
    EXPECT_LT((rim >> 8) & 0xFF, 230u) << "the rim turns from the light";
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    EXPECT_EQ(m_Engine->GetDispDev().GetLitLightCount(), 0u);

    // A texture on a quad facing the camera, in the current world matrix.
    qgTextureCtrl::Texture texture;
    m_Engine->GetTextureCtrl().CreateColorTexture(texture, 0xFFFF8000);
    ASSERT_TRUE(texture);
    m_Engine->SetWorldMatrix(identity, true);
    Clear();
    shapes.DrawTexturedQuad(P3f(-0.5f, 0, 0.5f), P3f(0.5f, 0, 0.5f), P3f(-0.5f, 0, -0.5f), P3f(0.5f, 0, -0.5f),
                            texture.get());
    EXPECT_TRUE(ShapeNear(Pixel(cx, cy), 0xFFFF8000));
    EXPECT_TRUE(ShapeNear(Pixel(1, 1), s_ShapeClear));
    // Drawn again up and left, it rewrites its corners.
    Clear();
    shapes.DrawTexturedQuad(P3f(-1, 0, 1), P3f(0, 0, 1), P3f(-1, 0, 0), P3f(0, 0, 0), texture.get());
    project(P3f(-0.5f, 0.0f, 0.5f), column, row);
    EXPECT_TRUE(ShapeNear(Pixel(column, row), 0xFFFF8000));
    project(P3f(0.5f, 0.0f, -0.5f), column, row);
    EXPECT_TRUE(ShapeNear(Pixel(column, row), s_ShapeClear));
}

// The same cases in the engine's window on an X server, run again in a child process.
TEST(qgShape3DGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qgShape3DGLTest.*", 4));
}
