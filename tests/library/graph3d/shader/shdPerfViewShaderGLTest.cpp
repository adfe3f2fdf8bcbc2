// Tests of the performance view drawn on the GL device, headless through EGL and again on Xvfb: a textured quad
// built here is drawn through the override shader in each view mode, and the picture is read back and compared
// with the expected colours, each channel within 2.
#include "shdPerfViewShader.h"

#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qmMatrix.h"
#include "shdPerfViewDeltaTexture.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "shdPerfViewOptimalSize.h"
#include "shdPerfViewWireframe.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr uint32_t s_Clear = 0xFF102030;
// Orange as its DXT1 block gives it back (green 0x80 keeps six bits).
constexpr uint32_t s_Orange = 0xFFFF8200;

class shdPerfViewShaderGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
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
        const qmMatrix identity(true);
        m_Engine->SetWorldMatrix(identity, true);
        m_Engine->SetViewMatrix(identity, true);
        m_Engine->SetProjectionMatrix(identity, true);
        m_Engine->GetDevice().SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        ASSERT_GE(m_Width, 300u);
        ASSERT_GE(m_Height, 300u);
        // A quad of 256 x 256 pixels in the middle, textured from (0, 0) to (1, 1), white: a texture of side
        // 256 << k is drawn from its level k.
        m_Quad = m_Engine->GetVBCtrl().CreateVB(4, 0, 0x10121, 5);
        ASSERT_TRUE(m_Quad);
        const float w = 256.0f / float(m_Width), h = 256.0f / float(m_Height);
        const float corners[4][2] = {{-w, h}, {w, h}, {-w, -h}, {w, -h}};
        const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (uint32_t i = 0; i < 4; ++i)
        {
            m_Quad->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
            m_Quad->SetColor(i, 0xFFFFFFFF);
            m_Quad->SetTexCoord(i, uv[i][0], uv[i][1], 0);
        }
        m_Quad->Unlock();
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Enable = new shdPerfViewEnable));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Count = new shdPerfViewDrawCount(1)));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Optimal = new shdPerfViewOptimalSize));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Delta = new shdPerfViewDeltaTexture));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Wire = new shdPerfViewWireframe));
        m_Enable->m_Enabled = true;
    }
    void TearDown() override
    {
        m_Context.SetNbAttributes(0);
        m_Quad.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // The quad drawn through a new override shader with the context's settings, every pass it begins.
    void Draw(uint32_t textureWidth = 0, uint32_t textureHeight = 0)
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        shdPerfViewShader shader;
        shader.ApplySettings(m_Context);
        shader.SetTextureSize(textureWidth, textureHeight);
        ASSERT_TRUE(shader.IsActive());
        const uint32_t passes = shader.Begin(&m_Context);
        for (uint32_t i = 0; i < passes; ++i)
        {
            ASSERT_TRUE(shader.RenderPass(i));
            m_Quad->Activate(0);
            m_Quad->Draw(0, 2);
        }
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
    }
    uint32_t Pixel(uint32_t column, uint32_t row) const { return m_Pixels[size_t(row) * m_Width + column]; }

    qgEngineDx* m_Engine = nullptr;
    qgVBCtrl::Ref m_Quad;
    qgRenderContext m_Context;
    shdPerfViewEnable* m_Enable = nullptr;
    shdPerfViewDrawCount* m_Count = nullptr;
    shdPerfViewOptimalSize* m_Optimal = nullptr;
    shdPerfViewDeltaTexture* m_Delta = nullptr;
    shdPerfViewWireframe* m_Wire = nullptr;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_HadRender = false;
    std::string m_Render;
};

testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > 2)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%08X is not near 0x%08X", actual, expected);
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(shdPerfViewShaderGLTest, EachViewModePaintsTheQuad)
{
    const uint32_t cx = m_Width / 2, cy = m_Height / 2;
    // Off the quad's diagonal, where a wire of the triangles runs.
    const uint32_t ix = cx - 40, iy = cy - 40;
    struct Case
    {
        const char* name;
        bool drawCount, optimal, delta, wire, filled;
        int32_t count;
        uint32_t textureSide;
        uint32_t inside;
    };
    const Case cases[] = {
        // By draw calls: 1 green, 4 red, 7 purple; the white wires of the second pass lie on the edges.
        {"one call", true, false, false, false, false, 1, 0, 0xFF00FF00},
        {"four calls", true, false, false, false, false, 4, 0, 0xFFFF0000},
        {"seven calls", true, false, false, false, false, 7, 0, 0xFFFF00FF},
        // The colour-coded textures at 256 pixels: the optimal size's orange ("256x256"); a texture of 256 is
        // right (green), one of 1024 four times too large (orange).
        {"optimal size", false, true, false, false, false, 1, 0, s_Orange},
        {"delta of 256", false, false, true, false, false, 1, 256, 0xFF00FF00},
        {"delta of 1024", false, false, true, false, false, 1, 1024, s_Orange},
        // Filled wireframe: solid black inside, white wires on top; unfilled: only the wires.
        {"filled wireframe", false, false, false, true, true, 1, 0, 0xFF000000},
        {"wireframe", false, false, false, true, false, 1, 0, s_Clear},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Count->m_Mode = c.drawCount;
        m_Count->m_Count = c.count;
        m_Optimal->m_Mode = c.optimal;
        m_Delta->m_Mode = c.delta;
        m_Wire->m_Enabled = c.wire;
        m_Wire->m_Filled = c.filled;
        Draw(c.textureSide, c.textureSide);
        EXPECT_TRUE(Near(Pixel(ix, iy), c.inside));
        EXPECT_TRUE(Near(Pixel(1, 1), s_Clear));
        if (c.wire || c.drawCount)
        {
            // A wire runs along the quad's diagonal from the top right to the bottom left, through the middle.
            bool white = false;
            for (uint32_t dx = 0; dx < 3 && !white; ++dx)
                for (uint32_t dy = 0; dy < 3 && !white; ++dy)
                    white = Near(Pixel(cx - 1 + dx, cy - 1 + dy), 0xFFFFFFFF);
            EXPECT_TRUE(white);
        }
    }
}

// The same case in a window on an X server, run again in a child process.
TEST(shdPerfViewShaderGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("shdPerfViewShaderGLTest.*", 1));
}
