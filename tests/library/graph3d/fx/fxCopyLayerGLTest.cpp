// The picture test of rendering into textures on the GL device, headless through EGL and again in the engine's
// window on the test's own Xvfb: a picture drawn into a 256 x 256 target, copied by the copy layer into a second
// target and drawn from there onto the back buffer, against the expected picture within 2 per channel.
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Side = 256;

struct ColourVertex
{
    float x, y, z, rhw;
    uint32_t colour;
};

// The picture: four quadrants of their colours and a white square in the middle.
uint32_t Expected(uint32_t x, uint32_t y)
{
    if (x >= 96 && x < 160 && y >= 96 && y < 160)
        return 0xFFFFFFFFu;
    static const uint32_t s_Quadrants[4] = {0xFFE02010u, 0xFF10C040u, 0xFF2040D0u, 0xFFC0C020u};
    return s_Quadrants[(y >= 128 ? 2 : 0) + (x >= 128 ? 1 : 0)];
}

void DrawRect(pfRenderDevice& device, float x0, float y0, float x1, float y1, uint32_t colour)
{
    // Pixel centres lie on whole coordinates: the edges half a pixel before them.
    const ColourVertex quad[4] = {{x0 - 0.5f, y0 - 0.5f, 0, 1, colour},
                                  {x1 - 0.5f, y0 - 0.5f, 0, 1, colour},
                                  {x0 - 0.5f, y1 - 0.5f, 0, 1, colour},
                                  {x1 - 0.5f, y1 - 0.5f, 0, 1, colour}};
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, quad, sizeof(ColourVertex));
}

class fxCopyLayerGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        // The windowed run (a child of the Xvfb case below) draws into a window on the display it was given.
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

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(fxCopyLayerGLTest, APictureDrawnIntoATargetReachesTheBackBuffer)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_GE(width, s_Side);
    ASSERT_GE(height, s_Side);

    fxEngine effects;
    auto drawn = effects.GetRenderTarget({s_Side, s_Side}, 37, false, false);
    auto copied = effects.GetRenderTarget({s_Side, s_Side}, 37, false, false);
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(copied);
    device.BeginScene();
    drawn->SetClearColor(0xFF000000u);
    drawn->Begin(true, false, false);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
    device.SetTexture(0, nullptr);
    // The picture's own states: flat colours, no blending, no culling.
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    device.SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
    device.SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
    DrawRect(device, 0, 0, 128, 128, Expected(0, 0));
    DrawRect(device, 128, 0, 256, 128, Expected(200, 0));
    DrawRect(device, 0, 128, 128, 256, Expected(0, 200));
    DrawRect(device, 128, 128, 256, 256, Expected(200, 200));
    DrawRect(device, 96, 96, 160, 160, Expected(128, 128));
    drawn->End();

    fxCopyLayer layer;
    layer.Init();
    ASSERT_NE(layer.GetVertexBuffer(), nullptr);
    layer.Copy(*copied, drawn->GetTexture());

    // From the second target onto the back buffer over the picture's square.
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    layer.SetSource(copied->GetTexture());
    layer.FillVertexBuffer(0.0f, 0.0f, float(s_Side), float(s_Side));
    layer.SetStates();
    layer.Draw();
    layer.SetSource(boost::shared_ptr<qgTextureDx>());
    device.EndScene();

    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    int largest = 0;
    // The picture's square, but for its outermost pixels, whose centres lie on the quad's edges.
    for (uint32_t y = 1; y + 1 < s_Side; ++y)
        for (uint32_t x = 1; x + 1 < s_Side; ++x)
        {
            const uint32_t got = pixels[size_t(y) * width + x], want = Expected(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
        }
    EXPECT_LE(largest, 2);
    // Outside the square the back buffer keeps its clear colour.
    EXPECT_EQ(pixels[size_t(s_Side + 2) * width + 2] & 0xFFFFFF, 0u);
}

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(fxCopyLayerGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxCopyLayerGLTest.*", 1));
}
