// Tests of the traffic's flat quads drawn on the GL device, headless through EGL and again in a window on Xvfb:
// seen from above, a street of car ground marks and icons from TrafficQuad.tga shows each quad where it lies and
// leaves the street between them as it was; a batch larger than the buffer is refused.
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkString.h"
#include "simTrafficQuadDevice.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Width = 256;
constexpr uint32_t s_Height = 256;
constexpr uint32_t s_Clear = 0xFF102030;
// World x and y from 0 to 5000 across and up the picture, z as depth.
constexpr float s_Half = 2500.0f;
const float s_TopView[16] = {1.0f / s_Half, 0, 0, 0, 0, 1.0f / s_Half, 0, 0, 0, 0, 1.0f / 10000.0f, 0, -1, -1, 0.5f, 1};
// The texture's cells that the traffic's batches take: a car's ground mark and the picked marker.
constexpr float s_Texel = 1.0f / 256.0f;
constexpr float s_Ground[4] = {0.7578125f, s_Texel, 0.8671875f, 0.1171875f};
constexpr float s_Marker[4] = {0.8828125f, s_Texel, 1.0f, 0.125f};

class simTrafficQuadGLTest : public ::testing::Test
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
        m_Device.reset();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // A quad of half extents (ax, by) about the centre, lying flat, with the texture cell.
    static void AddQuad(std::vector<simTrafficQuadDevice::Vertex>& out, float x, float y, float ax, float by,
                        const float* cell)
    {
        out.push_back({{x - ax, y + by, 10.0f}, cell[0], cell[1]});
        out.push_back({{x - ax, y - by, 10.0f}, cell[0], cell[3]});
        out.push_back({{x + ax, y - by, 10.0f}, cell[2], cell[3]});
        out.push_back({{x + ax, y + by, 10.0f}, cell[2], cell[1]});
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, float x, float y)
    {
        const uint32_t px = uint32_t(x / (2.0f * s_Half) * float(s_Width));
        const uint32_t py = uint32_t((2.0f * s_Half - y) / (2.0f * s_Half) * float(s_Height));
        return pixels[size_t(py) * s_Width + px];
    }
    // Whether any sample of a 5 x 5 grid inside the rectangle differs from the clear colour.
    static bool Drawn(const std::vector<uint32_t>& pixels, float x, float y, float ax, float by)
    {
        for (int i = -2; i <= 2; ++i)
            for (int j = -2; j <= 2; ++j)
                if (At(pixels, x + ax * 0.4f * float(i), y + by * 0.4f * float(j)) != s_Clear)
                    return true;
        return false;
    }

    qgEngineDx* m_Engine = nullptr;
    std::unique_ptr<simTrafficQuadDevice> m_Device;
    bool m_HadRender = false;
    std::string m_Render;
};

TEST_F(simTrafficQuadGLTest, AStreetOfGroundMarksAndIconsShowsEachQuadWhereItLies)
{
    m_Device = std::make_unique<simTrafficQuadDevice>();
    ASSERT_TRUE(m_Device->Create(125, "TrafficQuad.tga"));
    ASSERT_NE(m_Device->GetTexture(), nullptr) << "TrafficQuad.tga is in the data folder";
    // Along a street at y = 2500: three cars' ground marks (150 x 275 about each car) and two icons above them.
    std::vector<simTrafficQuadDevice::Vertex> ground, icons;
    const float cars[3] = {1000.0f, 2500.0f, 4000.0f};
    for (float x : cars)
        AddQuad(ground, x, 2500.0f, 275.0f, 150.0f, s_Ground);
    AddQuad(icons, 1000.0f, 3500.0f, 150.0f, 250.0f, s_Marker);
    AddQuad(icons, 4000.0f, 3500.0f, 150.0f, 250.0f, s_Marker);

    pfRenderDevice& device = m_Engine->GetDevice();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device.SetTransform(pfD3DTS_VIEW, identity);
    device.SetTransform(pfD3DTS_PROJECTION, s_TopView);
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_Clear, 1.0f, 0);
    ASSERT_TRUE(m_Device->Draw(ground.data(), 3, false));
    ASSERT_TRUE(m_Device->Draw(icons.data(), 2, true));
    EXPECT_EQ(m_Device->GetDraws(), 2u) << "one indexed draw a batch";
    // A batch larger than the buffer is refused rather than written past it.
    std::vector<simTrafficQuadDevice::Vertex> many(126 * 4, ground[0]);
    EXPECT_FALSE(m_Device->Draw(many.data(), 126, false));

    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_Width);
    ASSERT_EQ(height, s_Height);
    for (float x : cars)
        EXPECT_TRUE(Drawn(pixels, x, 2500.0f, 275.0f, 150.0f)) << "ground mark at " << x;
    for (float x : {1000.0f, 4000.0f})
        EXPECT_TRUE(Drawn(pixels, x, 3500.0f, 150.0f, 250.0f)) << "icon at " << x;
    for (const auto& [x, y] : {std::pair{1750.0f, 2500.0f}, {3250.0f, 2500.0f}, {2500.0f, 3500.0f}, {2500.0f, 500.0f}})
        EXPECT_EQ(At(pixels, x, y), s_Clear) << "street left as it was at " << x << ", " << y;
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(simTrafficQuadGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("simTrafficQuadGLTest.*", 1));
}

} // namespace
