// Picture tests of the effect shader on the GL device, through EGL and again in a window on the test's own
// Xvfb: a surface lit by three point lights through "LightArray" of the sample data's include, then fogged;
// and a sphere of the shader's own buffers, lit by three point lights and fogged, against its expected picture
// (VH_SHADER_PICTURES names a folder to write the picture drawn into instead).
#include "shdFXShader.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgTriMeshdata.h"
#include "qgVBCtrl.h"
#include "qmMatrix.h"
#include "shdFXBank.h"
#include "shdStateSet.h"
#include "vhBmpFile.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Draws effects under known lights and fog and judges the back buffer, once by a centre pixel
// worked out by hand and once by a whole stored picture. The fixture brings up the engine and the
// effect bank. Each picture test then writes its effect text beside a copy of the include, loads
// it, sets transforms, lights and fog, draws between Begin and End and reads back. Lights and fog
// are state of the engine's dispDev, so they go there before SetLightArray and SetFog carry them
// to the effect. The last test repeats these cases in a child process.
const char* const s_LitEffect = R"(#include "Common.fxh"
parameter float4x4 WorldViewProj;
technique t { pass p { CullMode = None;
    vertex { out vec3 position; out vec3 normal;
             void main() { gl_Position = WorldViewProj * vh_Position; position = vh_Position.xyz; normal = vh_Normal.xyz; } }
    fragment { in vec3 position; in vec3 normal; out vec4 c;
               void main() { c = CommonFogged(vec4(CommonLit(position, normal).rgb, 1.0), 5.0); } } } }
)";

// A sphere read by its position and normal, depth-tested, its colour the lights' sum over a floor, fogged by
// its distance from the eye.
const char* const s_SphereEffect = R"(#include "Common.fxh"
parameter float4x4 WorldViewProj;
technique t { pass p { ZEnable = true; ZWriteEnable = true; CullMode = None;
    vertex { out vec3 position; out vec3 normal; out float depth;
             void main() { gl_Position = WorldViewProj * vec4(vh_Position.xyz, 1.0); position = vh_Position.xyz;
                           normal = vh_Normal.xyz; depth = gl_Position.w; } }
    fragment { in vec3 position; in vec3 normal; in float depth; out vec4 c;
               void main() { vec3 lit = CommonLit(position, normal).rgb + vec3(0.05);
                             c = CommonFogged(vec4(min(lit, vec3(1.0)), 1.0), depth); } } } }
)";

// kClear holds no alpha: Clear adds 0xFF on top, and the pixels read back are masked to 24 bits
// before they are compared with it.
constexpr uint32_t kWidth = 160, kHeight = 120, kClear = 0x000000u;

// A sphere of radius 1 about the origin: rings from pole to pole, normals outwards.
void MakeSphere(qgTriMeshdata& data, uint32_t slices, uint32_t stacks)
{
    // Both loops include their end, so each ring repeats its first vertex at the seam: 32 slices
    // and 20 stacks give 33 * 21 = 693 vertices.
    for (uint32_t j = 0; j <= stacks; ++j)
        for (uint32_t i = 0; i <= slices; ++i)
        {
            const float theta = 3.14159265f * float(j) / float(stacks), phi = 6.2831853f * float(i) / float(slices);
            const P3f n(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            data.m_Positions.push_back(n);
            data.m_Normals.push_back(n);
        }
    for (uint32_t j = 0; j < stacks; ++j)
        for (uint32_t i = 0; i < slices; ++i)
        {
            // b lies on the next ring below a. With 32 slices, j = 1 and i = 0 give a = 33 and b =
            // 66, hence the triangles 33, 66, 34 and 34, 66, 67. Indices are 16 bits wide, so
            // (slices + 1) * (stacks + 1) must not exceed 65536.
            const uint16_t a = uint16_t(j * (slices + 1) + i), b = uint16_t(a + slices + 1);
            for (uint16_t index : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                data.m_Indices.push_back(index);
        }
}

// Each channel within 2 of the expected.
testing::AssertionResult NearColour(uint32_t actual, uint32_t expected)
{
    // The top byte is compared too, so callers bring the alpha of both colours into line first.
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

// Owns the engine, the bank and the saved VH_RENDER for one test. A FAIL or skip in SetUp returns
// before the bank is made and the test body does not run, but TearDown still does, so it has to
// cope with an empty m_Bank.
class shdFXShaderGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        // Copied into a string because the setenv below may invalidate the pointer from getenv;
        // m_HadRender tells an unset variable from an empty one.
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        const bool windowed = vhXvfbRerun::IsChild();
        if (!windowed)
            setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowed(true);
        m_Engine->SetWindowRect(0, 0, int32_t(kWidth), int32_t(kHeight));
        m_Engine->SetFullScreenSize(int32_t(kWidth), int32_t(kHeight));
        // The name is checked as well, since a device of another render system could come up
        // without error and the pictures would then not test GL.
        const bool made = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr) &&
                          std::string(m_Engine->GetRenderSystemName()) == "gl";
        // In the child a missing context is a failure, as the parent starts it only when Xvfb is
        // installed; a skip there would hide that nothing was drawn.
        if (!made && windowed)
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        m_Bank = std::make_unique<shdFXBank>(&m_Engine->GetDevice());
    }
    void TearDown() override
    {
        // The bank was built on the engine's device, so it goes before the engine, and the window
        // system last.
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
    // The effect includes Common.fxh by bare name, so the copy has to lie in the same folder.
    std::filesystem::copy_file(data / "Common.fxh", temp.Path() / "Common.fxh");
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Load reads it.
    std::ofstream(temp.Path() / "Lit.fx") << s_LitEffect;
    shdFXShader shader;
    ASSERT_TRUE(shader.Load((temp.Path() / "Lit.fx").string().c_str(), shdFXDefines(), 0));

    pfRenderDevice& device = m_Engine->GetDevice();
    // With identity transforms the vertex positions are clip coordinates, and the lights share the
    // surface's space.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_WORLD, identity);
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, identity);
    // A red light straight above the surface, a green one farther up fading to half, a blue one behind it.
    lgtLightMdl lights[3];
    // Seen from the centre of the surface at (0, 0, 0.5), red is 1 away along the normal and green
    // 9.5 away, half of its range of 19, so it fades to 0.5. Blue is on the side the normal points
    // away from and adds nothing.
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
    // The lights come from dispDev, so they must have been added by now. LightCount is a parameter
    // of its own and is set separately below.
    ASSERT_EQ(shader.SetLightArray(8, toObject), 3u);
    pfEffect* effect = shader.GetEffect();
    shader.SetFloat(effect->GetParameterByName(nullptr, "LightCount"), 3.0f);

    // A triangle over the whole picture at depth 0.5, facing +Z.
    qgVBCtrl::Ref vb = m_Engine->GetVBCtrl().CreateVB(3, 0, 0x31, 4);
    // One oversized triangle covers the clip square from -1 to 1: its long edge runs along x + y =
    // 2 and just touches the corner (1, 1).
    const float corners[3][2] = {{-1.0f, -1.0f}, {-1.0f, 3.0f}, {3.0f, -1.0f}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        vb->SetPosition(i, corners[i][0], corners[i][1], 0.5f);
        const float normal[3] = {0.0f, 0.0f, 1.0f};
        // The normal is written straight into the locked vertex memory, three floats at the
        // vertex's normal offset, so this has to come before Unlock.
        std::memcpy(static_cast<uint8_t*>(vb->GetLockedPointer()) + i * vb->GetStride() + vb->GetNormalOffset(), normal,
                    12);
    }
    vb->Unlock();

    // Draws the triangle and returns the centre pixel. This shader has no buffers of its own, so
    // the vertex buffer is drawn by hand after BeginPass instead of through RenderPass.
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
        // A failed read returns 0, whose zero alpha cannot match the opaque colours expected, so
        // the comparison fails.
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
    // The effect fog is off and SetFog gets null, so the fog just set on dev is the one the
    // expected colour is reckoned from.
    dev.GetEffectFog().m_Enable = false;
    shader.SetFog(effect->GetParameterByName(nullptr, "FogParams"), nullptr);
    shader.SetVector(effect->GetParameterByName(nullptr, "FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);
    // The effect passes a fixed distance of 5.0, so half of each part remains: red 255 / 2 is
    // 0x80, green 127 / 2 is 0x3F, and blue is half of the fog's 255, 0x80.
    EXPECT_TRUE(NearColour(draw(), 0xFF803F80u));
    dev.ResetLights(false);
}

// The draw contract on a shader with buffers of its own: Begin, RenderPass (which draws), End. A sphere lit by a
// red light from the upper right, a green one from the left fading over its reach and a blue one from below,
// fogged towards grey from 3 to 8 units of distance; every pixel within 2 of the expected picture's (or, on an
// edge, of a neighbour's).
TEST_F(shdFXShaderGLTest, ASphereLitByThreePointLightsAndFoggedMatchesItsPicture)
{
    const std::filesystem::path data =
        std::filesystem::path(VH_FIXTURES_DIR).parent_path().parent_path() / "data" / "Shader";
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("shdFXShaderGLSphere"));
    std::filesystem::copy_file(data / "Common.fxh", temp.Path() / "Common.fxh");
    std::ofstream(temp.Path() / "Sphere.fx") << s_SphereEffect;
    shdFXShader shader;
    ASSERT_TRUE(shader.Load((temp.Path() / "Sphere.fx").string().c_str(), shdFXDefines(), 0));
    qgTriMeshdata sphere;
    MakeSphere(sphere, 32, 20);
    // The third value is the last vertex, inclusive (692), while the fifth is a count of indices,
    // 32 * 20 * 6 = 3840.
    shader.CreateBuffer(
        shdMeshPart{&sphere, 0, uint32_t(sphere.m_Positions.size()) - 1, 0, uint32_t(sphere.m_Indices.size())}, 1);
    ASSERT_EQ(shader.GetIndexBuffers().size(), 1u);

    pfRenderDevice& device = m_Engine->GetDevice();
    qmMatrix world, view, projection;
    world.SetIdentity();
    // The eye is sqrt(17), about 4.12, from the centre. With fog from 3 to 8, a depth of 4.12 is
    // about 22 percent fog, so the fog shows without hiding the lights.
    view.LookAtRH(P3f(0.0f, -1.0f, 4.0f), P3f(0.0f, 0.0f, 0.0f), P3f(0.0f, 1.0f, 0.0f));
    projection.PerspectiveFovYRH(0.7f, float(kWidth) / float(kHeight), 0.5f, 50.0f);
    device.SetTransform(pfD3DTS_WORLD, world.GetElements());
    device.SetTransform(pfD3DTS_VIEW, view.GetElements());
    device.SetTransform(pfD3DTS_PROJECTION, projection.GetElements());
    lgtLightMdl lights[3];
    lights[0].SetPosition(3.0f, 2.0f, 2.0f);
    lights[0].SetDiffuse(0xFFFF4020u);
    lights[1].SetPosition(-3.0f, 0.0f, 1.0f);
    lights[1].SetDiffuse(0xFF20FF40u);
    lights[1].SetUseAttenuation(true);
    // The sphere's nearest point is sqrt(10) - 1, about 2.16, from this light, so the lit side
    // begins just inside the span from 2 to 5.
    lights[1].SetNear(2.0f);
    lights[1].SetRange(5.0f);
    lights[2].SetPosition(0.0f, -3.0f, 0.5f);
    lights[2].SetDiffuse(0xFF3050FFu);
    lights[2].SetMultiplier(0.8f);
    dispDev& dev = m_Engine->GetDispDev();
    dev.ResetLights(true);
    for (lgtLightMdl& light : lights)
        dev.AddLight(&light, false);
    qmMatrix toObject;
    toObject.SetIdentity();
    ASSERT_EQ(shader.SetLightArray(8, toObject), 3u);
    pfEffect* effect = shader.GetEffect();
    shader.SetFloat(effect->GetParameterByName(nullptr, "LightCount"), 3.0f);
    qgFog fog;
    fog.m_Enable = true;
    fog.SetStart(3.0f);
    fog.SetEnd(8.0f);
    dev.SetFog(fog);
    dev.GetEffectFog().m_Enable = false;
    shader.SetFog(effect->GetParameterByName(nullptr, "FogParams"), nullptr);
    shader.SetColor(effect->GetParameterByName(nullptr, "FogColor"), 0xFF808890u);

    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u | kClear, 1.0f, 0);
    dev.ApplyStateSet(shdStateSet());
    const uint32_t passes = shader.Begin(nullptr);
    ASSERT_EQ(passes, 1u);
    // Taken after Begin, so that the difference counts the draws of RenderPass alone.
    const uint32_t drawsBefore = m_Engine->GetDeviceCounters().m_DrawCalls;
    EXPECT_TRUE(shader.RenderPass(0));
    EXPECT_EQ(m_Engine->GetDeviceCounters().m_DrawCalls, drawsBefore + 1) << "RenderPass draws the shader's buffers";
    shader.End();
    // The lights are locals passed by address, so they are taken off before the ASSERTs below can
    // leave the test.
    dev.ResetLights(false);
    std::vector<uint32_t> drawn;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(drawn, width, height));
    // The size must hold before going on, as the pixels are indexed with kWidth from here.
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    for (uint32_t& pixel : drawn)
        pixel &= 0xFFFFFFu;

    // With the variable set, the test ends here, before the comparison and the coverage check, so
    // a pass then says nothing about the colours.
    if (const char* folder = std::getenv("VH_SHADER_PICTURES"))
    {
        EXPECT_TRUE(vhWriteBytes(
            std::string(folder) + "/lit_sphere.bmp",
            vhMakeBmp24(kWidth, kHeight, [&drawn](uint32_t x, uint32_t y) { return drawn[size_t(y) * kWidth + x]; })));
        return;
    }
    uint32_t expectedWidth = 0, expectedHeight = 0;
    const std::string path = (std::filesystem::path(VH_FIXTURES_DIR) / "fx" / "lit_sphere.bmp").string();
    const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
    // The sizes start at 0, so a read that leaves them untouched stops here, before expected is
    // indexed.
    ASSERT_EQ(expectedWidth, kWidth) << path;
    ASSERT_EQ(expectedHeight, kHeight) << path;
    const auto near = [](uint32_t a, uint32_t b) { return NearColour(a, b) == testing::AssertionSuccess(); };
    uint32_t wrong = 0, covered = 0;
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            const uint32_t got = drawn[size_t(y) * kWidth + x];
            // The effect's floor of 0.05 and the grey fog keep even unlit parts of the sphere off
            // the black clear colour, so this counts the sphere's pixels.
            covered += got != kClear;
            bool found = false;
            // Looks for the drawn colour among the expected pixel and its up to eight neighbours,
            // stopping at the first match, so an edge shifted by one pixel still passes.
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                {
                    // Signed, because x = 0 with dx = -1 gives -1, which the bounds check then
                    // rejects.
                    const int nx = int(x) + dx, ny = int(y) + dy;
                    if (nx >= 0 && ny >= 0 && nx < int(kWidth) && ny < int(kHeight))
                        found = near(got, expected[size_t(ny) * kWidth + size_t(nx)]);
                }
            // The count rises only for unmatched pixels; the first four are reported one by one,
            // the rest only through the total below.
            if (!found && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << got;
        }
    // At least 2400 of the 19200 pixels must be exceeded, so an empty drawing cannot pass against
    // an equally empty expected picture.
    EXPECT_GT(covered, kWidth * kHeight / 8) << "the sphere fills a good part of the picture";
    EXPECT_EQ(wrong, 0u);
}

TEST(shdFXShaderGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    // The filter matches the fixture's cases but not this suite's name, so the child does not
    // start a further child. The 2 equals the number of picture cases above.
    EXPECT_TRUE(vhXvfbRerun::Run("shdFXShaderGLTest.*", 2));
}
