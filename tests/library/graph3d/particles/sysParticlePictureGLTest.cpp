// Picture tests of the particles on the GL device, headless through EGL and again in a window on Xvfb: smoke from
// its 4-frame atlas lit by a point light, and fire drawn with its darkening pass over a grey ground, each matching
// its expected picture within 2 a channel. With VH_PARTICLE_PICTURES naming a folder, the pictures drawn are
// written there ("smoke_lit.bmp", "fire_darkened.bmp": how the expected pictures were made).
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "sysCtrl.h"
#include "sysFacingRender.h"
#include "sysParticle.h"
#include "sysParticleTestMaterial.h"
#include "sysRenderSettings.h"
#include "vhBmpFile.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Ground = 0xFF606060;

class sysParticlePictureGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_RENDER", "gl", 1);
        if (!vhXvfbRerun::IsChild())
            setenv("VH_WINDOW", "headless", 1);
        qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 128, 128);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
        {
            if (vhXvfbRerun::IsChild())
                FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        }
        ASSERT_NE(sysCtrl::Get(), nullptr);
        ASSERT_TRUE(m_Temp.Make("sysParticlePictureGLTest"));
        // Seen through identity matrices: x right, y up, depth 0 to 1.
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, identity);
        m_Settings.m_CameraMatrix.SetIdentity();
        m_Settings.m_CameraMatrix.At(3, 2) = -1.0f;
        m_Settings.m_Rotate = 1;
    }
    void TearDown() override
    {
        m_Renderers.clear();
        qgEngineDx::Destroy();
        qgEngineDx::SetParticleDrawMaker(nullptr);
        pfWindowShutdown();
    }

    sysFacingRender& Make(const char* name, bool fireBlend)
    {
        m_Renderers.push_back(
            std::make_unique<sysFacingRender>(qkString((m_Temp.Path() / name).string().c_str()), fireBlend));
        return *m_Renderers.back();
    }
    // One frame: the ground cleared, the renderers' particles queued and the particle pass drawn.
    void Draw(const std::vector<std::pair<sysFacingRender*, const qkVector<sysParticle>*>>& queued)
    {
        m_Engine->BeginScene();
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Ground, 1.0f, 0);
        qgRenderContext context;
        context.m_PassKind = 4;
        for (const auto& [renderer, particles] : queued)
            ASSERT_TRUE(renderer->Queue(context, *particles, m_Settings));
        sysCtrl::Get()->Render(context);
        m_Engine->EndScene();
    }
    static int Distance(uint32_t a, uint32_t b)
    {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return worst;
    }
    // The picture drawn against the expected one; written to the pictures folder when one is named.
    void ExpectPicture(const char* name)
    {
        std::vector<uint32_t> pixels;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
        for (uint32_t& pixel : pixels)
            pixel &= 0xFFFFFFu;
        if (const char* folder = std::getenv("VH_PARTICLE_PICTURES"))
        {
            EXPECT_TRUE(vhWriteBytes(
                std::string(folder) + "/" + name,
                vhMakeBmp24(width, height, [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x]; })));
        }
        const std::string path = std::string(vhTestPath("VH_FIXTURES_DIR")) + "/particles/" + name;
        uint32_t expectedWidth = 0, expectedHeight = 0;
        const std::vector<uint32_t> expected = vhReadBmp24(path, expectedWidth, expectedHeight);
        ASSERT_EQ(expectedWidth, width) << path;
        ASSERT_EQ(expectedHeight, height) << path;
        uint32_t mismatches = 0, drawn = 0;
        int worst = 0;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const int distance = Distance(pixels[i], expected[i]);
            worst = std::max(worst, distance);
            mismatches += distance > 2 ? 1 : 0;
            drawn += Distance(expected[i], s_Ground) > 8 ? 1 : 0;
        }
        EXPECT_GT(drawn, width * height / 20) << "the particles cover a good part of the picture";
        EXPECT_EQ(mismatches, 0u) << "the worst pixel is " << worst << " off";
    }
    static sysParticle Particle(float x, float y, float life, float size, float angle = 0.0f)
    {
        sysParticle p;
        p.m_Position = P3f(x, y, 0.5f);
        p.m_Life = life;
        p.m_Size = size;
        p.m_Angle = angle;
        return p;
    }

    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Temp;
    sysRenderSettings m_Settings;
    std::vector<std::unique_ptr<sysFacingRender>> m_Renderers;
};

} // namespace

TEST_F(sysParticlePictureGLTest, SmokeFromItsFourFrameAtlasLitByAPointLight)
{
    // Four frames of distinct hues, a white colour ramp and an opacity ramp fading out.
    const uint32_t hues[4] = {0xE04040u, 0x40E040u, 0x4040E0u, 0xE0E040u};
    for (uint32_t i = 0; i < 4; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, i == 0 ? "Puff.bmp" : "Puff%03u.bmp", i);
        const uint32_t hue = hues[i];
        std::filesystem::create_directories(m_Temp.Path() / "Textures");
        ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / name).string(),
                                 vhMakeBmp24(32, 32, [hue](uint32_t x, uint32_t y) {
                                     const int dx = int(x) - 16, dy = int(y) - 16;
                                     return dx * dx + dy * dy < 200 ? hue : 0u;
                                 })));
    }
    ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / "White.bmp").string(),
                             vhMakeBmp24(16, 1, [](uint32_t, uint32_t) { return 0xFFFFFFu; })));
    ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / "Fade.bmp").string(),
                             vhMakeBmp24(16, 1, [](uint32_t x, uint32_t) { return 0x010101u * (255 - 12 * x); })));
    ASSERT_TRUE(sysWriteTestMaterial(m_Temp.Path(), "Smoke", {"Puff.bmp", 4, "White.bmp"}, {"", 0, "Fade.bmp"}, 0));
    sysFacingRender& smoke = Make("Smoke.fx", false);
    ASSERT_EQ(smoke.GetSlot()->GetUVTable().size(), 4u);
    // A point light to the upper right, reaching the near particles; a dim ambient.
    m_Engine->GetDevice().SetRenderState(139, 0xFF202020u);
    m_Settings.m_Lighting = 1;
    m_Settings.m_LightCount = 1;
    sysParticleLight& light = m_Settings.m_Lights[0];
    light.m_Position = P3f(0.8f, 0.8f, 0.0f);
    light.m_Attenuate = 1;
    light.m_AttenuationStart = 0.2f;
    light.m_AttenuationEnd = 2.0f;
    const float colour[4] = {1.0f, 0.9f, 0.7f, 1.0f};
    std::copy(colour, colour + 4, light.m_Color);
    const qkVector<sysParticle> particles{Particle(-0.5f, 0.5f, 0.05f, 0.11f), Particle(0.5f, 0.5f, 0.3f, 0.11f, 0.4f),
                                          Particle(-0.5f, -0.5f, 0.55f, 0.11f),
                                          Particle(0.5f, -0.5f, 0.8f, 0.11f, 1.2f)};
    Draw({{&smoke, &particles}});
    ExpectPicture("smoke_lit.bmp");
}

TEST_F(sysParticlePictureGLTest, FireWithItsDarkeningPass)
{
    ASSERT_TRUE(sysWriteTestPicture(m_Temp.Path(), "Flame.bmp", 0xFFC060u, 32));
    ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / "FireRamp.bmp").string(),
                             vhMakeBmp24(16, 1, [](uint32_t x, uint32_t) { return 0xFFFF00u - 0x000F00u * x; })));
    ASSERT_TRUE(vhWriteBytes((m_Temp.Path() / "Textures" / "FireFade.bmp").string(),
                             vhMakeBmp24(16, 1, [](uint32_t x, uint32_t) { return 0x010101u * (240 - 14 * x); })));
    ASSERT_TRUE(
        sysWriteTestMaterial(m_Temp.Path(), "Fire", {"Flame.bmp", 0, "FireRamp.bmp"}, {"", 0, "FireFade.bmp"}, 1));
    sysFacingRender& fire = Make("Fire.fx", true);
    ASSERT_EQ(fire.GetSlot()->GetNbPasses(), 2u);
    // Overlapping flames, sorted, from young and bright to old and faint; the ground darkens under them.
    m_Settings.m_Sort = 1;
    qkVector<sysParticle> particles;
    for (int i = 0; i < 6; ++i)
        particles.push_back(Particle(-0.6f + 0.24f * float(i), -0.3f + 0.12f * float(i), 0.15f * float(i), 0.09f));
    Draw({{&fire, &particles}});
    ExpectPicture("fire_darkened.bmp");
}

// The same cases in the engine's window on an X server, run again in a child process.
TEST(sysParticlePictureGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture cases only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("sysParticlePictureGLTest.*", 2));
}
