// Picture tests of the effect shader under the performance view on the GL device, through EGL and again in a
// window on Xvfb: a quad of the shader's own buffers is drawn by its effect, then, with the view on, in the
// colour of its draw-call count instead; each channel within 2 of the expected colour.
#include "shdFXShader.h"

#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTriMeshdata.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdPass.h"
#include "shdPerfViewDrawCount.h"
#include "shdPerfViewEnable.h"
#include "vhTempFolder.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr uint32_t s_Clear = 0xFF102030;
// The effect's own colour, (0.25, 0.5, 0.75).
constexpr uint32_t s_EffectColour = 0xFF4080BF;

const char* const s_FlatEffect = R"(parameter float4x4 WorldViewProj;
technique t { pass p { CullMode = None;
    vertex { void main() { gl_Position = WorldViewProj * vh_Position; } }
    fragment { out vec4 c; void main() { c = vec4(0.25, 0.5, 0.75, 1.0); } } } }
)";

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

class shdFXShaderOverrideGLTest : public testing::Test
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
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
        const qmMatrix identity(true);
        m_Engine->SetWorldMatrix(identity, true);
        m_Engine->SetViewMatrix(identity, true);
        m_Engine->SetProjectionMatrix(identity, true);
        m_Engine->GetDevice().SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
        m_Context.SetNbAttributes(qgRenderContext::AttributeKinds);
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Enable = new shdPerfViewEnable));
        m_Context.SetAttribute(boost::shared_ptr<qgRenderAttribute>(m_Count = new shdPerfViewDrawCount(1)));
        m_Count->m_Mode = true;
    }
    void TearDown() override
    {
        m_Context.SetNbAttributes(0);
        m_Bank.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<shdFXBank> m_Bank;
    qgRenderContext m_Context;
    shdPerfViewEnable* m_Enable = nullptr;
    shdPerfViewDrawCount* m_Count = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(shdFXShaderOverrideGLTest, TheEffectsQuadTakesTheViewsColourWhileTheViewIsOn)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("shdFXShaderOverrideGL"));
    std::ofstream(temp.Path() / "Flat.fx") << s_FlatEffect;
    shdFXShader shader;
    ASSERT_TRUE(shader.Load((temp.Path() / "Flat.fx").string().c_str(), shdFXDefines(), 0));
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    m_Engine->ReadBackBuffer(pixels, width, height);
    ASSERT_GE(width, 300u);
    ASSERT_GE(height, 300u);
    // A quad of 256 x 256 pixels in the middle, split along the diagonal from its top right to its bottom left,
    // facing the camera under the reference cull mode that the view's passes restore.
    const float w = 256.0f / float(width), h = 256.0f / float(height);
    qgTriMeshdata quad;
    const float corners[4][2] = {{-w, h}, {w, h}, {-w, -h}, {w, -h}};
    for (const auto& corner : corners)
        quad.m_Positions.push_back(P3f(corner[0], corner[1], 0.5f));
    quad.m_Indices = {0, 2, 1, 2, 3, 1};
    shader.CreateBuffer(shdMeshPart{&quad, 0, 3, 0, 6}, 1);
    // The pass's state set restores what the view's wire pass changed.
    shader.AddPass(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass));

    struct Case
    {
        const char* name;
        bool view;
        int32_t count;
        uint32_t inside;
    };
    const Case cases[] = {
        {"the effect's own colour", false, 1, s_EffectColour}, {"one call paints green", true, 1, 0xFF00FF00},
        {"four calls paint red", true, 4, 0xFFFF0000},         {"off again: the effect", false, 4, s_EffectColour},
        {"on again: one call", true, 1, 0xFF00FF00},
    };
    const uint32_t cx = width / 2, cy = height / 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Enable->m_Enabled = c.view;
        m_Count->m_Count = c.count;
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
        const uint32_t passes = shader.Begin(&m_Context);
        ASSERT_EQ(passes, c.view ? 2u : 1u);
        for (uint32_t i = 0; i < passes; ++i)
            ASSERT_TRUE(shader.RenderPass(i));
        shader.End();
        m_Engine->ReadBackBuffer(pixels, width, height);
        // Off the diagonal, where the view's white wires run.
        EXPECT_TRUE(Near(pixels[size_t(cy - 40) * width + cx - 40], c.inside));
        EXPECT_TRUE(Near(pixels[size_t(1) * width + 1], s_Clear));
        if (c.view)
        {
            bool white = false;
            for (uint32_t dx = 0; dx < 3 && !white; ++dx)
                for (uint32_t dy = 0; dy < 3 && !white; ++dy)
                    white = Near(pixels[size_t(cy - 1 + dy) * width + cx - 1 + dx], 0xFFFFFFFF);
            EXPECT_TRUE(white) << "the wire pass";
        }
    }
}

// The same case in a window on an X server, run again in a child process.
TEST(shdFXShaderOverrideGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("shdFXShaderOverrideGLTest.*", 1));
}
