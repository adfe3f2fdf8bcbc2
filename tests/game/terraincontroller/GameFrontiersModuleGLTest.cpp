// Picture test of the frontiers' minimap loop on the GL device, headless through EGL and again in a window on Xvfb:
// the fixed band's loop lands on the minimap rectangle's pixels in red, and nothing is drawn inside or outside it.
#include "GameFrontiersModule.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qkINI.h"
#include "tcTerrainController.h"
#include "vhEngineGL.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_FrontierWidth = 640;
constexpr uint32_t s_FrontierHeight = 480;
constexpr uint32_t s_FrontierClear = 0xFF102030u;

class GameFrontiersModuleGLTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_FrontierWidth, s_FrontierHeight);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Frontiers = m_Terrain->GetFrontiersModule();
        ASSERT_NE(m_Frontiers, nullptr);
    }
    void TearDown() override
    {
        if (m_Terrain != nullptr)
        {
            m_Terrain->Shutdown();
            delete m_Terrain;
        }
        m_GL.Stop();
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    tcTerrainController* m_Terrain = nullptr;
    GameFrontiersModule* m_Frontiers = nullptr;
};

} // namespace

TEST_F(GameFrontiersModuleGLTest, TheMinimapLoopLandsOnTheMinimapsPixels)
{
    // A band of a quarter of the map on each side, on a minimap of 200 x 200 at (100, 100): the loop is the
    // square from (150, 150) to (250, 250).
    const float x = m_Terrain->GetWorldSizeX(), y = m_Terrain->GetWorldSizeY();
    ASSERT_GT(x, 0.0f);
    ASSERT_GT(y, 0.0f);
    qkINI settings;
    settings.Parse(qkString(("[WEST_FORBIDDEN_SIZE]\nSize=" + std::to_string(x / 4) + "\n[EAST_FORBIDDEN_SIZE]\nSize=" +
                             std::to_string(x / 4) + "\n[NORTH_FORBIDDEN_SIZE]\nSize=" + std::to_string(y / 4) +
                             "\n[SOUTH_FORBIDDEN_SIZE]\nSize=" + std::to_string(y / 4) + "\n")
                                .c_str()),
                   false);
    m_Frontiers->ReadSettings(settings);
    const float rect[4] = {100.0f, 100.0f, 200.0f, 200.0f};
    for (int i = 0; i < 4; ++i)
        m_Frontiers->m_MinimapRect[i] = rect[i];
    m_Frontiers->m_GlobalBandFlag = 1;

    pfRenderDevice& device = m_Engine->GetDevice();
    device.BeginScene();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_FrontierClear, 1.0f, 0);
    m_Frontiers->Draw(0.5f);
    device.EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_FrontierWidth);
    auto at = [&](uint32_t px, uint32_t py) { return pixels[size_t(py) * width + px] & 0xFFFFFFu; };
    // Red within a pixel of each side's middle.
    auto redNear = [&](uint32_t px, uint32_t py, bool vertical) {
        for (int d = -1; d <= 1; ++d)
            if (at(vertical ? uint32_t(int(px) + d) : px, vertical ? py : uint32_t(int(py) + d)) == 0xFF0000u)
                return true;
        return false;
    };
    EXPECT_TRUE(redNear(150, 200, true)) << "west side";
    EXPECT_TRUE(redNear(250, 200, true)) << "east side";
    EXPECT_TRUE(redNear(200, 150, false)) << "north side";
    EXPECT_TRUE(redNear(200, 250, false)) << "south side";
    const uint32_t untouched[3][2] = {{200, 200}, {120, 120}, {400, 300}};
    for (const auto& p : untouched)
        EXPECT_EQ(at(p[0], p[1]), s_FrontierClear & 0xFFFFFFu) << p[0] << " " << p[1];
}

// The same picture in the engine's window on an X server, run again in a child process.
TEST(GameFrontiersModuleGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture test itself";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("GameFrontiersModuleGLTest.*", 1));
}
