// The float-surface clear on the GL device, headless through EGL and again in the engine's window on the test's
// own Xvfb: an R32F and an A16B16G16R16F target of the post-effect engine cleared by the effect and read back by
// a lock: the default colour (1.8446743e19, beyond a device clear's one) in every texel of the R32F target, a
// colour of one's own only inside a smaller viewport of the other.
#include "fxClearFloatSurface.h"
#include "fxEngine.h"
#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

class fxClearFloatSurfaceGLTest : public testing::Test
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

    // The channel c of texel (x, y) of a read-back level of R32F (one float) or A16B16G16R16F (half floats).
    static float Texel(const pfD3DLOCKED_RECT& locked, bool half, uint32_t x, uint32_t y, uint32_t c)
    {
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * uint32_t(locked.Pitch);
        if (!half)
        {
            float value = 0.0f;
            std::memcpy(&value, row + size_t(x) * 4, 4);
            return value;
        }
        uint16_t h = 0;
        std::memcpy(&h, row + size_t(x) * 8 + c * 2, 2);
        const int exponent = (h >> 10) & 0x1F;
        const float mantissa = float(h & 0x3FF) / 1024.0f;
        const float value =
            exponent == 0 ? mantissa * std::ldexp(1.0f, -14) : (1.0f + mantissa) * std::ldexp(1.0f, exponent - 15);
        return (h & 0x8000) != 0 ? -value : value;
    }

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(fxClearFloatSurfaceGLTest, TheDefaultColourFillsAnR32FTargetAndAViewportOnlyItsRectangle)
{
    ASSERT_TRUE(m_Engine->HasTextureFormat(34));
    ASSERT_TRUE(m_Engine->HasTextureFormat(33));
    fxEngine* effects = fxEngine::Get();
    ASSERT_NE(effects, nullptr);
    const std::string file = (std::filesystem::path(VH_DATA_DIR) / "Shader" / "ClearFloatSurface.fx").string();
    fxClearFloatSurface clear(file.c_str());
    ASSERT_TRUE(clear.IsLoaded());
    pfRenderDevice& device = m_Engine->GetDevice();

    // The whole R32F target gets the default colour.
    auto r32 = effects->GetRenderTarget({32, 16}, 34, false, false);
    ASSERT_TRUE(r32 && r32->GetTexture());
    r32->SetClearColor(0xFF000000u);
    r32->Begin(true, false, false);
    device.BeginScene();
    clear.Render(nullptr);
    device.EndScene();
    r32->End();
    pfRenderTexture* texture = r32->GetTexture()->GetD3DTexture();
    ASSERT_NE(texture, nullptr);
    pfD3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    for (uint32_t y : {0u, 7u, 15u})
        for (uint32_t x : {0u, 16u, 31u})
            EXPECT_EQ(Texel(locked, false, x, y, 0), 1.8446743e19f) << x << ", " << y;
    texture->UnlockRect(0);

    // A colour of one's own inside a viewport of the half-float target; outside it the device clear's.
    auto half = effects->GetRenderTarget({32, 16}, 33, false, false);
    ASSERT_TRUE(half && half->GetTexture());
    half->SetClearColor(0x00000000u);
    half->Begin(true, false, false);
    pfD3DVIEWPORT9 inner{8, 4, 16, 8, 0.0f, 1.0f};
    device.SetViewport(inner);
    clear.SetClearColor(2.5f, 300.0f, -1.0f, 0.5f);
    device.BeginScene();
    clear.Render(nullptr);
    device.EndScene();
    half->End();
    texture = half->GetTexture()->GetD3DTexture();
    ASSERT_EQ(texture->LockRect(0, locked, nullptr, pfD3DLOCK_READONLY), pfD3D_OK);
    const float inside[4] = {2.5f, 300.0f, -1.0f, 0.5f};
    // Rows are kept bottom-up on the GL device: the viewport's rows 4 to 11 are the texture's rows 4 to 11 in
    // either order, as the rectangle is centred.
    for (uint32_t c = 0; c < 4; ++c)
    {
        EXPECT_EQ(Texel(locked, true, 8, 4, c), inside[c]) << c;
        EXPECT_EQ(Texel(locked, true, 23, 11, c), inside[c]) << c;
        EXPECT_EQ(Texel(locked, true, 7, 4, c), 0.0f) << c;
        EXPECT_EQ(Texel(locked, true, 24, 11, c), 0.0f) << c;
        EXPECT_EQ(Texel(locked, true, 16, 3, c), 0.0f) << c;
        EXPECT_EQ(Texel(locked, true, 16, 12, c), 0.0f) << c;
    }
    texture->UnlockRect(0);
}

TEST(fxClearFloatSurfaceGLXvfbTest, TheSameClearsHoldInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("fxClearFloatSurfaceGLTest.*", 1));
}
