// The occlusion query on the GL device, headless through EGL and again in a window on the test's own Xvfb:
// the samples of a quad drawn in the open, and of the same quad hidden, wholly and in part, behind another
// (transformed vertices, as the screen's pre-transformed ones are drawn without depth).
#include "fxOcclusionQuery.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgStatsQueries.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr float s_ViewSide = 256.0f;

struct OcclusionVertex
{
    float x, y, z;
    uint32_t colour;
};

// A quad over the pixels [x0, x1) x [y0, y1) of the 256 x 256 viewport at the depth, through identity
// transforms. Its edges lie a quarter pixel before the pixel edges, clear of every pixel centre.
void DrawDepthRect(pfRenderDevice& device, float x0, float y0, float x1, float y1, float z, uint32_t colour)
{
    auto nx = [](float x) { return (x - 0.25f) * 2.0f / s_ViewSide - 1.0f; };
    auto ny = [](float y) { return 1.0f - (y - 0.25f) * 2.0f / s_ViewSide; };
    const OcclusionVertex quad[4] = {{nx(x0), ny(y0), z, colour},
                                     {nx(x1), ny(y0), z, colour},
                                     {nx(x0), ny(y1), z, colour},
                                     {nx(x1), ny(y1), z, colour}};
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(OcclusionVertex));
}

class fxOcclusionQueryGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_ViewSide), int32_t(s_ViewSide));
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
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
    // The states of the test's drawing: flat colours through identity transforms over the whole target, depth
    // tested and written, no lighting, culling nor blending.
    void SetStates()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t transform : {uint32_t(pfD3DTS_WORLD), uint32_t(pfD3DTS_VIEW), uint32_t(pfD3DTS_PROJECTION)})
            device.SetTransform(transform, identity);
        pfD3DVIEWPORT9 viewport;
        viewport.X = 0;
        viewport.Y = 0;
        viewport.Width = uint32_t(s_ViewSide);
        viewport.Height = uint32_t(s_ViewSide);
        viewport.MinZ = 0.0f;
        viewport.MaxZ = 1.0f;
        device.SetViewport(viewport);
        device.SetRenderState(137, 0); // lighting off
        device.SetFVF(pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE);
        device.SetTexture(0, nullptr);
        device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
        device.SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
        device.SetRenderState(pfD3DRS_ZENABLE, 1);
        device.SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
        device.SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
    }
    // Reads the answer, sending the frame on between tries; GL answers once it has run the draws.
    static bool Read(qgQuery& query, pfRenderDevice& device, uint32_t& answer)
    {
        for (int attempt = 0; attempt < 100; ++attempt)
        {
            if (query.GetData(&answer, 4))
                return true;
            device.Finish();
        }
        return false;
    }

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(fxOcclusionQueryGLTest, TheSamplesOfAQuadCountWhereItIsNotHidden)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    fxOcclusionQuery query;
    ASSERT_TRUE(query.IsCreated());
    // The quad measured is 40 x 30 pixels at depth 0.5; the one in front of it is nearer (0.25).
    const struct
    {
        const char* name;
        float frontX0, frontX1;
        uint32_t expected;
    } rows[] = {
        {"in the open", 0, 0, 1200},
        {"wholly hidden", 0, 128, 0},
        {"three quarters hidden", 0, 60, 300},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        device.BeginScene();
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        SetStates();
        if (row.frontX1 > row.frontX0)
            DrawDepthRect(device, row.frontX0, 0, row.frontX1, 128, 0.25f, 0xFF0000FFu);
        query.IssueBegin();
        DrawDepthRect(device, 30, 40, 70, 70, 0.5f, 0xFFFF0000u);
        query.IssueEnd();
        device.EndScene();
        uint32_t samples = 12345;
        ASSERT_TRUE(Read(query, device, samples));
        EXPECT_EQ(samples, row.expected);
        device.Present(nullptr, nullptr, nullptr);
    }
}

TEST_F(fxOcclusionQueryGLTest, TheVertexStatisticsCountTheTrianglesDrawn)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    qgVertexStatsQuery query;
    query.OnResetDevice();
    ASSERT_TRUE(query.IsCreated());
    device.BeginScene();
    SetStates();
    query.IssueBegin();
    DrawDepthRect(device, 0, 0, 10, 10, 0.5f, 0xFFFFFFFFu);
    DrawDepthRect(device, 20, 0, 30, 10, 0.5f, 0xFFFFFFFFu);
    query.IssueEnd();
    device.EndScene();
    bool answered = false;
    for (int attempt = 0; attempt < 100 && !answered; ++attempt)
    {
        answered = query.GetData();
        device.Finish();
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(query.GetRenderedTriangles(), 4u);
    EXPECT_EQ(query.GetExtraClippingTriangles(), 0u);
}

TEST(fxOcclusionQueryGLXvfbTest, TheSameCountsHoldInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxOcclusionQueryGLTest.*", 2));
}
