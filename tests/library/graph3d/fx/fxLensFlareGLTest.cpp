// The lens flare on the GL device, headless through EGL and again in a window on the test's own Xvfb: the sun in
// the middle of a 256 x 256 view, first in the open, then behind a box nearer than the far plane. Read a few frames
// later (the flare uses the answers of earlier frames), the open sun counts its whole disc as visible and the flare
// lights the view around it; the hidden one counts none, and the frame is the box's picture alone within 2.
#include "fxLensFlare.h"
#include "fxLensFlareShader.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float s_FlareView = 256.0f;

struct FlareBoxVertex
{
    float x, y, z;
    uint32_t colour;
};

class fxLensFlareGLTest : public testing::Test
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
        m_Engine->SetWindowRect(0, 0, int32_t(s_FlareView), int32_t(s_FlareView));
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
    static std::string Data(const char* relative) { return (std::filesystem::path(VH_DATA_DIR) / relative).string(); }

    // One frame: cleared, the box (when asked) in the middle at depth 0.5, then the flare with its occlusion test.
    void Frame(fxLensFlare& flare, bool box)
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.BeginScene();
        const pfD3DVIEWPORT9 viewport{0, 0, uint32_t(s_FlareView), uint32_t(s_FlareView), 0.0f, 1.0f};
        device.SetViewport(viewport);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        if (box)
        {
            for (uint32_t transform : {uint32_t(pfD3DTS_WORLD), uint32_t(pfD3DTS_VIEW), uint32_t(pfD3DTS_PROJECTION)})
                device.SetTransform(transform, identity);
            m_Engine->SetRenderState(137, 0);
            m_Engine->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
            m_Engine->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
            m_Engine->SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
            m_Engine->SetRenderState(pfD3DRS_ZENABLE, 1);
            m_Engine->SetRenderState(pfD3DRS_ZWRITEENABLE, 1);
            m_Engine->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_LESSEQUAL);
            m_Engine->SetRenderState(168, 0xF);
            m_Engine->SetTexture(0, nullptr);
            device.SetPixelShader(nullptr);
            device.SetVertexShader(nullptr);
            device.SetFVF(pfD3DFVF_XYZ | pfD3DFVF_DIFFUSE);
            // The middle half of the view in each direction.
            const FlareBoxVertex quad[4] = {{-0.5f, 0.5f, 0.5f, s_Box},
                                            {0.5f, 0.5f, 0.5f, s_Box},
                                            {-0.5f, -0.5f, 0.5f, s_Box},
                                            {0.5f, -0.5f, 0.5f, s_Box}};
            device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(FlareBoxVertex));
        }
        const float sun[3] = {0.0f, 0.0f, 0.5f};
        flare.Update(sun, false, nullptr, identity);
        flare.Render(true);
        device.EndScene();
    }
    // The queries' answers of the frame just drawn, waited for so that the next frame is sure to use them.
    void Settle()
    {
        m_Engine->GetDevice().Finish();
        m_Engine->GetDevice().Present(nullptr, nullptr, nullptr);
    }

    static constexpr uint32_t s_Box = 0xFF3060A0u;
    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(fxLensFlareGLTest, TheOpenSunLightsTheViewAndTheHiddenOneFadesAway)
{
    fxLensFlare flare;
    flare.SetTexture(0, Data("Textures/LensFlare/SunGlow.tga").c_str());
    flare.SetTexture(1, Data("Textures/LensFlare/FlareRing1.tga").c_str());
    flare.SetTexture(2, Data("Textures/LensFlare/FlareRing2.tga").c_str());
    ASSERT_TRUE(flare.AreTexturesReady());
    ASSERT_TRUE(flare.Init(Data("Shader/LensFlare.fx").c_str()));
    ASSERT_TRUE(flare.GetVisibleQuery().IsCreated());
    m_Engine->SetViewMatrix(qmMatrix(true));

    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(flare, false);
        Settle();
    }
    // The disc of radius 0.1 (12.8 pixels), an octagon: some 460 pixels, every one visible.
    EXPECT_GT(flare.GetTotalLatest(), 400u);
    EXPECT_LT(flare.GetTotalLatest(), 520u);
    EXPECT_EQ(flare.GetVisibleLatest(), flare.GetTotalLatest());
    EXPECT_FLOAT_EQ(flare.GetOcclusion(), 0.0f);
    Frame(flare, false);
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_GE(width, 256u);
    ASSERT_GE(height, 256u);
    const uint32_t centre = pixels[size_t(128) * width + 128];
    EXPECT_GT((centre >> 16) & 0xFF, 0x60u) << std::hex << centre << ": the glow over the sun";
    EXPECT_GT(centre & 0xFF, 0x40u) << std::hex << centre;
    Settle();

    // Behind the box: the visible count falls to 0 and the elements fade to nothing.
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame(flare, true);
        Settle();
    }
    EXPECT_EQ(flare.GetVisibleLatest(), 0u);
    EXPECT_GT(flare.GetTotalLatest(), 400u);
    EXPECT_FLOAT_EQ(flare.GetOcclusion(), 1.0f);
    Frame(flare, true);
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    int largest = 0;
    for (uint32_t y = 2; y + 2 < 256; ++y)
        for (uint32_t x = 2; x + 2 < 256; ++x)
        {
            // The box covers [64, 192) in both directions; its edges are left out.
            if (x == 63 || x == 64 || x == 191 || x == 192 || y == 63 || y == 64 || y == 191 || y == 192)
                continue;
            const bool inside = x > 64 && x < 191 && y > 64 && y < 191;
            const uint32_t want = inside ? s_Box : 0xFF000000u, got = pixels[size_t(y) * width + x];
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
        }
    EXPECT_LE(largest, 2) << "the box's picture alone";
    Settle();
}

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(fxLensFlareGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxLensFlareGLTest.*", 1));
}
