// The picture test of the water height-sum layer on the GL device, headless through EGL and again in the engine's
// window on the test's own Xvfb: one source of 4 x 4 coloured blocks summed with itself through identity
// transforms into a 256 x 256 target, copied onto the back buffer and read back: every pixel is twice its source,
// clamped at white, within 2 per channel (the picture turned over, as a render target is kept on the GL device).
#include "fxCopyLayer.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "fxWaterHeightSum.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgRenderTextureDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_SumSide = 256, s_Block = 64;

// The source: blocks of 64 pixels, their channels from dark to past the half (so that the sum clamps).
uint32_t Source(uint32_t x, uint32_t y)
{
    const uint32_t bx = x / s_Block, by = y / s_Block;
    const uint32_t red = 0x10 + bx * 0x28, green = 0x08 + by * 0x30, blue = 0x70 - bx * 0x10 + by * 0x08;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Twice the source, each channel clamped at 255.
uint32_t Twice(uint32_t colour)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= std::min<uint32_t>(((colour >> shift) & 0xFF) * 2, 255) << shift;
    return out;
}

class fxWaterHeightSumGLTest : public testing::Test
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

TEST_F(fxWaterHeightSumGLTest, TwoIdenticalSourcesThroughIdentityTransformsGiveEachTexelTwice)
{
    pfRenderDevice& device = m_Engine->GetDevice();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_GE(width, s_SumSide);
    ASSERT_GE(height, s_SumSide);

    qgTextureCtrl::Texture source;
    m_Engine->GetTextureCtrl().CreateTexture(source, qkString("heightsumsource"), s_SumSide, s_SumSide,
                                             qgImageClass::PixelFormat_32Alpha, 1, false);
    ASSERT_TRUE(source && source->IsCreated());
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(source->LockSurface(0, bits, pitch, desc));
    for (uint32_t y = 0; y < s_SumSide; ++y)
        for (uint32_t x = 0; x < s_SumSide; ++x)
        {
            const uint32_t texel = Source(x, y);
            std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, &texel, 4);
        }
    source->UnlockSurface();

    fxWaterHeightSum layer;
    layer.Init();
    ASSERT_NE(layer.GetVertexBuffer(), nullptr);
    const std::filesystem::path shader = std::filesystem::path(VH_DATA_DIR) / "Shader" / fxWaterHeightSum::SHADER_FILE;
    ASSERT_TRUE(layer.CreatePixelShader(shader.string().c_str()));
    fxEngine effects;
    auto sum = effects.GetRenderTarget({s_SumSide, s_SumSide}, 37, false, false);
    ASSERT_TRUE(sum);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.BeginScene();
    layer.Run(*sum, source, identity, source, identity);

    // The sum onto the back buffer, as the copy layer's own picture test draws a target.
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    fxCopyLayer copy;
    copy.Init();
    ASSERT_NE(copy.GetVertexBuffer(), nullptr);
    copy.SetSource(sum->GetTexture());
    copy.FillVertexBuffer(0.0f, 0.0f, float(s_SumSide), float(s_SumSide));
    copy.SetStates();
    copy.Draw();
    copy.SetSource(boost::shared_ptr<qgTextureDx>());
    device.EndScene();

    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    int largest = 0;
    uint32_t checked = 0;
    // The GL device keeps a render target's rows from the bottom up while an uploaded texture's first row is its
    // top, so a picture drawn into a target and sampled from it once reaches the back buffer turned over: the
    // source's last row is the first one read back. Every block but for two pixels along its edges, where the filtering
    // of the two draws meets the next block.
    for (uint32_t y = 0; y < s_SumSide; ++y)
        for (uint32_t x = 0; x < s_SumSide; ++x)
        {
            const uint32_t bx = x % s_Block, by = y % s_Block;
            if (bx < 2 || bx + 2 >= s_Block || by < 2 || by + 2 >= s_Block)
                continue;
            const uint32_t got = pixels[size_t(y) * width + x], want = Twice(Source(x, s_SumSide - 1 - y));
            for (int shift = 0; shift < 24; shift += 8)
                largest = std::max(largest, std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)));
            ++checked;
        }
    EXPECT_EQ(checked, 16u * 60u * 60u);
    EXPECT_LE(largest, 2);
    // A block whose red passes the half is clamped at white in red, one whose green does in green.
    EXPECT_EQ((pixels[size_t(10) * width + 3 * s_Block + 10] >> 16) & 0xFF, 0xFFu);
    EXPECT_EQ((pixels[size_t(10) * width + 10] >> 8) & 0xFF, 0xFFu);
}

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(fxWaterHeightSumGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxWaterHeightSumGLTest.*", 1));
}
