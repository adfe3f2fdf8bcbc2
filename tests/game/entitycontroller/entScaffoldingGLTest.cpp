// Tests of the construction scaffolding drawn on the GL device, headless through EGL and again in a window on Xvfb: a
// site at 50 % seen from the front matches the picture made from the sample textures, its walls closing the ground
// storey and its frames open where their texture is.
#include "cVirtualTable.h"
#include "entScaffoldingSet.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkString.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
constexpr uint32_t s_Clear = 0xFF102030;

// A 32-bit TGA of the sample data as 0xAARRGGBB texels, the top row first.
struct Texture
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    std::vector<uint32_t> m_Texels;
    uint32_t At(int32_t u, int32_t v) const
    {
        const int32_t w = int32_t(m_Width);
        const int32_t h = int32_t(m_Height);
        return m_Texels[size_t(((v % h) + h) % h) * m_Width + size_t(((u % w) + w) % w)];
    }
};

Texture ReadTga(const std::string& path)
{
    Texture texture;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 18 || bytes[2] != 2 || uint8_t(bytes[16]) != 32)
        return texture;
    texture.m_Width = uint8_t(bytes[12]) | uint32_t(uint8_t(bytes[13])) << 8;
    texture.m_Height = uint8_t(bytes[14]) | uint32_t(uint8_t(bytes[15])) << 8;
    const bool topFirst = (uint8_t(bytes[17]) & 0x20) != 0;
    texture.m_Texels.resize(size_t(texture.m_Width) * texture.m_Height);
    for (uint32_t row = 0; row < texture.m_Height; ++row)
        for (uint32_t x = 0; x < texture.m_Width; ++x)
        {
            const size_t at = 18 + (size_t(row) * texture.m_Width + x) * 4;
            const uint32_t y = topFirst ? row : texture.m_Height - 1 - row;
            texture.m_Texels[size_t(y) * texture.m_Width + x] =
                uint32_t(uint8_t(bytes[at + 3])) << 24 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
                uint32_t(uint8_t(bytes[at + 1])) << 8 | uint8_t(bytes[at]);
        }
    return texture;
}

bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Whether a colour lies near the blend of two others: a pixel on the edge of a bar, where the filtered texels
// fade from the bar's colour to the open ones.
bool NearBlend(uint32_t actual, uint32_t from, uint32_t to, int tolerance)
{
    int best = 0;
    float amount = 0.0f;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int span = int((to >> shift) & 0xFF) - int((from >> shift) & 0xFF);
        if (std::abs(span) > std::abs(best))
        {
            best = span;
            amount = float(int((actual >> shift) & 0xFF) - int((from >> shift) & 0xFF)) / float(span);
        }
    }
    amount = std::fmin(std::fmax(amount, 0.0f), 1.0f);
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float f = float((from >> shift) & 0xFF);
        const float expected = f + amount * (float((to >> shift) & 0xFF) - f);
        if (std::fabs(float((actual >> shift) & 0xFF) - expected) > float(tolerance))
            return false;
    }
    return true;
}

class entScaffoldingGLTest : public testing::Test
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
        cVirtualTable::Create()->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures").c_str()));
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, int32_t(s_Width), int32_t(s_Height));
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
        cVirtualTable::Destroy();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    qkMemReportCatcher m_Reports{{qkERR_FAILED}};
    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    std::string m_Render;
};

// The view: x from -1500 to 1500 across, z from -500 to 4000 up, y (into the picture) from -600 to 600 as depth.
constexpr float s_X0 = -1500.0f, s_X1 = 1500.0f, s_Z0 = -500.0f, s_Z1 = 4000.0f;
const float s_FrontView[16] = {2.0f / (s_X1 - s_X0),
                               0,
                               0,
                               0,
                               0,
                               0,
                               1.0f / 1200.0f,
                               0,
                               0,
                               2.0f / (s_Z1 - s_Z0),
                               0,
                               0,
                               -(s_X1 + s_X0) / (s_X1 - s_X0),
                               -(s_Z1 + s_Z0) / (s_Z1 - s_Z0),
                               0.5f,
                               1.0f};

TEST_F(entScaffoldingGLTest, ASiteAtHalfWayStandsInWallsAndFramesOfItsTextures)
{
    const Texture wall = ReadTga(std::string(VH_DATA_DIR) + "/Textures/echaff_sidewall.tga");
    const Texture frame = ReadTga(std::string(VH_DATA_DIR) + "/Textures/echaff_side.tga");
    ASSERT_EQ(wall.m_Width, 32u);
    ASSERT_EQ(frame.m_Width, 32u);
    pfRenderDevice& device = m_Engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, s_FrontView);
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
    // A building 3000 high at 50 %: the scaffolding's height is 50 / 75 of it, 2000, so three storeys.
    const float height = 50.0f * 0.013333334f * 3000.0f;
    entScaffoldingSet set;
    ASSERT_TRUE(set.GetWalls().IsCreated());
    ASSERT_NE(set.GetWalls().GetTexture(), nullptr);
    set.AddScaffolding(P3f(0, 0, 0), P3f(2000, 0, 0), P3f(0, 1000, 0), height);
    EXPECT_EQ(set.GetFrames().GetCount(), 12u);
    set.FlushAll();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, h = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, h));
    ASSERT_EQ(width, s_Width);
    ASSERT_EQ(h, s_Height);

    // Each pixel's expected look from its centre's place in the world: the wall's texels on the ground storey,
    // the frame's on the two storeys above (the open ones showing the clear colour through the frame behind,
    // whose texels lie at the same place), the clear colour elsewhere. A pixel is compared with the texels
    // around its own, and pixels on an edge of the scaffolding are left out.
    const float pixelX = (s_X1 - s_X0) / float(s_Width);
    const float pixelZ = (s_Z1 - s_Z0) / float(s_Height);
    uint32_t checked = 0, wallPixels = 0, metalPixels = 0, openPixels = 0;
    for (uint32_t py = 0; py < s_Height; ++py)
        for (uint32_t px = 0; px < s_Width; ++px)
        {
            const float x = s_X0 + (float(px) + 0.5f) * pixelX;
            const float z = s_Z1 - (float(py) + 0.5f) * pixelZ;
            const auto nearEdge = [&](float value, float edge, float pixel) {
                return std::fabs(value - edge) < 2.0f * pixel;
            };
            if (nearEdge(x, -1000, pixelX) || nearEdge(x, 1000, pixelX))
                continue;
            bool onStoreyEdge = false;
            for (float edge : {0.0f, 1000.0f, 2000.0f, 3000.0f})
                onStoreyEdge = onStoreyEdge || nearEdge(z, edge, pixelZ);
            if (onStoreyEdge)
                continue;
            const uint32_t actual = pixels[size_t(py) * s_Width + px];
            const bool inside = x > -1000 && x < 1000 && z > 0 && z < 3000;
            SCOPED_TRACE(std::to_string(px) + ", " + std::to_string(py));
            ++checked;
            if (!inside)
            {
                EXPECT_TRUE(Near(actual, s_Clear, 2)) << std::hex << actual;
                continue;
            }
            const Texture& texture = z < 1000 ? wall : frame;
            const float top = std::ceil(z / 1000.0f) * 1000.0f;
            const float u = (x + 1000.0f) / 500.0f * float(texture.m_Width);
            const float v = (top - z) / 1000.0f * float(texture.m_Height);
            bool matched = false;
            bool opaque = false;
            bool open = false;
            for (int dv = -1; dv <= 1 && !matched; ++dv)
                for (int du = -1; du <= 1 && !matched; ++du)
                {
                    const uint32_t texel = texture.At(int32_t(std::floor(u)) + du, int32_t(std::floor(v)) + dv);
                    const bool texelOpaque = (texel >> 24) >= 128;
                    opaque = opaque || texelOpaque;
                    open = open || !texelOpaque;
                    matched = texelOpaque ? Near(actual, texel, 40) : Near(actual, s_Clear, 2);
                }
            // On a bar's edge, among open and opaque texels, the pixel is a blend of the bar and the clear colour.
            for (int dv = -1; dv <= 1 && !matched && opaque && open; ++dv)
                for (int du = -1; du <= 1 && !matched; ++du)
                {
                    const uint32_t texel = texture.At(int32_t(std::floor(u)) + du, int32_t(std::floor(v)) + dv);
                    matched = (texel >> 24) >= 128 && NearBlend(actual, s_Clear, texel, 24);
                }
            EXPECT_TRUE(matched) << std::hex << actual;
            if (z < 1000)
                ++wallPixels;
            else if (opaque && !open)
                ++metalPixels;
            else if (open && !opaque)
                ++openPixels;
        }
    EXPECT_GT(checked, s_Width * s_Height / 2);
    EXPECT_GT(wallPixels, 1000u);
    EXPECT_GT(metalPixels, 500u);
    EXPECT_GT(openPixels, 500u);
}

} // namespace

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(entScaffoldingGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("entScaffoldingGLTest.*", 1));
}
