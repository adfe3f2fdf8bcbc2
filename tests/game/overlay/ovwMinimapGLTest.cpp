// Tests of the minimap drawn on the GL device, headless through EGL and again in a window on Xvfb: a test picture
// of the map in the widget, the camera's ground area over it in the camera colours with its outline, the screen
// outside the widget left alone.
#include "genCameraTestWorld.h"
#include "genModuleChrono.h"
#include "ovwMinimapModule.h"
#include "ovwOverlayWidgetController.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qoWidgetCreators.h"
#include "vhEngineGL.h"
#include "vhKeptHooks.h"
#include "vhXvfbRerun.h"
#include "wdGameModeHooks.h"
#include "wdMinimapHooks.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_MinimapSide = 256;
constexpr uint32_t s_MinimapClear = 0xFF000000u;

// The test picture of the map: red grows left to right, green bottom to top (the quad's texture coordinates).
uint32_t MapColour(float u, float v)
{
    return 0xFF000000u | uint32_t(u * 200.0f) << 16 | uint32_t(v * 200.0f) << 8;
}

// The terrain's map shader stands in as the quad drawn with the test picture as vertex colours.
void DrawTestMap(const float* quad)
{
    struct Vertex
    {
        float m_X, m_Y, m_Z, m_Rhw;
        uint32_t m_Colour;
    } vertices[4];
    for (int i = 0; i < 4; ++i)
    {
        const float* v = quad + i * 10;
        vertices[i] = Vertex{v[0], v[1], v[2], v[3], MapColour(v[4], v[5])};
    }
    pfRenderDevice& device = qgEngineDx::Get()->GetDevice();
    device.SetTexture(0, nullptr);
    device.SetFVF(pfD3DFVF_XYZRHW | pfD3DFVF_DIFFUSE);
    device.DrawPrimitiveUP(pfD3DPT_TRIANGLESTRIP, 2, vertices, sizeof(Vertex));
}

int MinimapRed(uint32_t c)
{
    return int((c >> 16) & 0xFF);
}
int MinimapGreen(uint32_t c)
{
    return int((c >> 8) & 0xFF);
}
int MinimapBlue(uint32_t c)
{
    return int(c & 0xFF);
}

class ovwMinimapGLTest : public vhHooksTest
{
protected:
    void SetUp() override
    {
        const bool made = m_GL.Start(s_MinimapSide, s_MinimapSide);
        m_Engine = m_GL.Engine();
        if (!made && m_GL.Windowed())
            FAIL() << "no OpenGL 3.3 core context in a window on " << std::getenv("DISPLAY");
        if (!made)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        // A camera module over the camera tests' small world.
        genCameraTestWorld::Fill();
        m_Properties = qpPropertyManager::Start(true);
        ASSERT_NE(m_Properties, nullptr);
        m_Properties->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("ovwMinimapGL"));
        m_FolderText = m_Folder.Path().string() + "/";
        genCameraModule::SetParamsFolder(m_FolderText.c_str());
        m_Cameras.Ignite("genCameraModule");
        ASSERT_NE(m_Cameras.GetCurrentCamera(), nullptr);
        // A map of 64 by 64 cells of 64 units in the widget at (28, 28), 200 by 200 pixels.
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[WID_MINIMAP]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 28 28 200 200\nZPRIORITY = 0.5\nVISIBLE = 1\n";
        qoRegisterWidgetCreators();
        wdGetTerrainHooks().m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
            x = 64;
            y = 64;
            size = 64.0f;
            return true;
        };
        wdGetMinimapHooks().m_HasMinimapTextures = [] { return true; };
        wdGetMinimapHooks().m_DrawMinimapQuad = DrawTestMap;
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Minimap = m_Controller->GetMinimap();
        ASSERT_NE(m_Minimap, nullptr);
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
            ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        }
        if (m_Properties != nullptr)
        {
            m_Cameras.Shutdown();
            genCameraModule::SetParamsFolder(nullptr);
            qpPropertyManager::Stop();
            genCameraTestWorld::Empty();
        }
        m_GL.Stop();
    }

    qgEngineDx* m_Engine = nullptr;
    vhEngineGL m_GL;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    qpPropertyManager* m_Properties = nullptr;
    genCameraModule m_Cameras{nullptr};
    genModuleChrono m_Clock{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwMinimapModule* m_Minimap = nullptr;
};

} // namespace

// A camera low over the map's south looking north: the map's test picture fills the widget, the camera's ground
// area covers a band from the camera towards the north edge (where it is clipped), in the camera's blue over the
// picture with a white outline, and nothing is drawn outside the widget.
TEST_F(ovwMinimapGLTest, TheMapAndTheCameraAreaAreDrawnInTheWidget)
{
    genCameraEx* camera = m_Cameras.GetCurrentCamera();
    camera->SetPosition(P3f(2048.0f, 600.0f, 1500.0f), true);
    camera->SetTarget(P3f(2048.0f, 2500.0f, 0.0f), true);
    pfRenderDevice& device = m_Engine->GetDevice();
    device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, s_MinimapClear, 1.0f, 0);
    // The overlay's frame draws its widgets without culling, the widget's draw callback among them.
    device.SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    m_Minimap->Draw();
    const std::vector<ovwMinimapModule::Point>& area = m_Minimap->GetCameraArea();
    ASSERT_GE(area.size(), 3u);
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(m_Engine->ReadBackBuffer(pixels, width, height));
    ASSERT_EQ(width, s_MinimapSide);
    ASSERT_EQ(height, s_MinimapSide);
    const auto at = [&](float x, float y) { return pixels[size_t(y) * s_MinimapSide + size_t(x)]; };

    // Outside the widget: the clear colour.
    for (const float corner : {5.0f, 250.0f})
        EXPECT_EQ(at(corner, corner) & 0xFFFFFFu, s_MinimapClear & 0xFFFFFFu) << corner;
    // The map's south-west and south-east corners and a point of its west edge, beside the camera's area: the
    // test picture.
    const struct
    {
        float m_X, m_Y, m_U, m_V;
    } map[] = {{32.0f, 223.0f, 0.02f, 0.025f}, {223.0f, 223.0f, 0.975f, 0.025f}, {32.0f, 150.0f, 0.02f, 0.39f}};
    for (const auto& m : map)
    {
        SCOPED_TRACE(std::to_string(m.m_X) + " " + std::to_string(m.m_Y));
        const uint32_t expected = MapColour(m.m_U, m.m_V);
        EXPECT_NEAR(MinimapRed(at(m.m_X, m.m_Y)), MinimapRed(expected), 6);
        EXPECT_NEAR(MinimapGreen(at(m.m_X, m.m_Y)), MinimapGreen(expected), 6);
        EXPECT_LE(MinimapBlue(at(m.m_X, m.m_Y)), 4);
    }
    // Inside the area, between its vertices: the camera's blue over the picture.
    float cx = 0.0f, cy = 0.0f;
    for (const ovwMinimapModule::Point& p : area)
    {
        cx += p.m_X / float(area.size());
        cy += p.m_Y / float(area.size());
    }
    EXPECT_GT(cx, 28.0f);
    EXPECT_LT(cx, 228.0f);
    EXPECT_GT(cy, 28.0f);
    EXPECT_LT(cy, 228.0f);
    const uint32_t inside = at(cx, cy);
    EXPECT_GT(MinimapBlue(inside), MinimapRed(inside) + 40) << std::hex << inside;
    EXPECT_GT(MinimapBlue(inside), MinimapGreen(inside) + 40) << std::hex << inside;
    // The outline: white pixels around the area's first vertex.
    int white = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const float x = std::clamp(area[0].m_X + float(dx), 0.0f, float(s_MinimapSide - 1));
            const float y = std::clamp(area[0].m_Y + float(dy), 0.0f, float(s_MinimapSide - 1));
            const uint32_t c = at(x, y);
            white += MinimapRed(c) > 200 && MinimapGreen(c) > 200 && MinimapBlue(c) > 200;
        }
    EXPECT_GT(white, 0);
}

// The same picture in the engine's window on an X server, in a child process that takes the display and the
// windowed mode from its settings.
TEST(ovwMinimapGLXvfbTest, TheSamePictureInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("ovwMinimapGLTest.*", 1));
}
