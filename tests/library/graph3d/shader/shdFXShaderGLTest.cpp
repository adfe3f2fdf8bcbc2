// Picture tests of the effect shader on the GL device, through EGL and again in a window on the test's own
// Xvfb: a surface lit by three point lights through "LightArray" of the sample data's include, then fogged.
#include "shdFXShader.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdStateSet.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const s_LitEffect = R"(#include "Common.fxh"
parameter float4x4 WorldViewProj;
technique t { pass p { CullMode = None;
    vertex { out vec3 position; out vec3 normal;
             void main() { gl_Position = WorldViewProj * vh_Position; position = vh_Position.xyz; normal = vh_Normal.xyz; } }
    fragment { in vec3 position; in vec3 normal; out vec4 c;
               void main() { c = CommonFogged(vec4(CommonLit(position, normal).rgb, 1.0), 5.0); } } } }
)";

// Each channel within 2 of the expected.
testing::AssertionResult NearColour(uint32_t actual, uint32_t expected)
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

class shdFXShaderGLTest : public testing::Test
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
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
    }
    void TearDown() override
    {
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
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(shdFXShaderGLTest, ThreePointLightsThroughTheLightArrayThenFog)
{
    const std::filesystem::path data =
        std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data" / "Shader";
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("shdFXShaderGL"));
    std::filesystem::copy_file(data / "Common.fxh", temp.Path() / "Common.fxh");
    std::ofstream(temp.Path() / "Lit.fx") << s_LitEffect;
    shdFXShader shader;
    ASSERT_TRUE(shader.Load((temp.Path() / "Lit.fx").string().c_str(), shdFXDefines(), 0));

    pfRenderDevice& device = m_Engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_WORLD, identity);
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    // A red light straight above the surface, a green one farther up fading to half, a blue one behind it.
    lgtLightMdl lights[3];
    lights[0].SetPosition(0.0f, 0.0f, 1.5f);
    lights[0].SetDiffuse(0xFFFF0000u);
    lights[1].SetPosition(0.0f, 0.0f, 10.0f);
    lights[1].SetDiffuse(0xFF00FF00u);
    lights[1].SetUseAttenuation(true);
    lights[1].SetNear(0.0f);
    lights[1].SetRange(19.0f);
    lights[2].SetPosition(0.0f, 0.0f, -1.0f);
    lights[2].SetDiffuse(0xFF0000FFu);
    dispDev& dev = m_Engine->GetDispDev();
    dev.ResetLights(true);
    for (lgtLightMdl& light : lights)
        dev.AddLight(&light, false);
    qmMatrix toObject;
    toObject.SetIdentity();
    ASSERT_EQ(shader.SetLightArray(8, toObject), 3u);
    pfEffect* effect = shader.GetEffect();
    shader.SetFloat(effect->GetParameterByName(nullptr, "LightCount"), 3.0f);

    // A triangle over the whole picture at depth 0.5, facing +Z.
    qgVBCtrl::Ref vb = m_Engine->GetVBCtrl().CreateVB(3, 0, 0x31, 4);
    const float corners[3][2] = {{-1.0f, -1.0f}, {-1.0f, 3.0f}, {3.0f, -1.0f}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        vb->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        const float normal[3] = {0.0f, 0.0f, 1.0f};
        std::memcpy(static_cast<uint8_t*>(vb->GetLockedPointer()) + i * vb->GetStride() + vb->GetNormalOffset(), normal,
                    12);
    }
    vb->Unlock();

    auto draw = [&] {
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        dev.ApplyStateSet(shdStateSet());
        EXPECT_TRUE(shader.Begin(nullptr));
        EXPECT_TRUE(shader.BeginPass(0));
        vb->Activate(0);
        vb->Draw(0, 1);
        shader.End();
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        if (!m_Engine->ReadBackBuffer(pixels, width, height))
            return 0u;
        return pixels[size_t(height / 2) * width + width / 2] | 0xFF000000u;
    };
    // Without fog: full red from above, half green from the far light, nothing from behind.
    shader.SetVector(effect->GetParameterByName(nullptr, "FogParams"), 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(NearColour(draw(), 0xFFFF7F00u));
    // Fog from 0 to 10 in blue: at distance 5 half of the colour is fog.
    qgFog fog;
    fog.m_Enable = true;
    fog.SetStart(0.0f);
    fog.SetEnd(10.0f);
    dev.SetFog(fog);
    dev.GetEffectFog().m_Enable = false;
    shader.SetFog(effect->GetParameterByName(nullptr, "FogParams"), nullptr);
    shader.SetVector(effect->GetParameterByName(nullptr, "FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_TRUE(NearColour(draw(), 0xFF803F80u));
    dev.ResetLights(false);
}

TEST(shdFXShaderGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("shdFXShaderGLTest.*", 1));
}
