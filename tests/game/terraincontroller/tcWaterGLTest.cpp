// The coast's pictures on the GL device, headless through EGL and again in the engine's window on the test's own
// Xvfb: a 32 x 16 map of land west of column 12 and sea east of it (the ground itself not drawn), its border seen
// from the south, its sea from above through the reflecting surface and through the plane with the wave map, and
// the shore foam along the coast, read back and held against the pictures the inputs give.
#include "TerrainBorderModule.h"
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTargetDx.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qmMatrix.h"
#include "qpPoint.h"
#include "qpPropertyManager.h"
#include "shdQKLoader.h"
#include "shdQKWaterReflection.h"
#include "tcFoam.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcWaterModule.h"
#include "tcWaterSurface.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"
#include "wdGeneralHooks.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_CellsX = 32, s_CellsY = 16, s_Coast = 12;
// The border's colour: 0xCC6633.
constexpr float s_Border[4] = {0.8f, 0.4f, 0.2f, 1.0f};
// The reflection target's clear colour, the mirrored scene where nothing was drawn into it.
constexpr uint32_t s_Mirrored = 0x0000FF;
// How high over the map the eye of the reflecting surface's picture is.
constexpr float s_EyeHeight = 40000.0f;

// Only the ambient light, at full strength (a texel is drawn at half its colour), and the border's colour.
bool CoastLight(tcTerrainLight& light)
{
    light.m_SunColour = 0xFF000000u;
    light.m_AmbientColour = 0xFFFFFFFFu;
    std::copy(s_Border, s_Border + 4, light.m_BorderColour);
    return true;
}

int Channel(uint32_t colour, int shift)
{
    return int((colour >> shift) & 0xFF);
}

uint32_t Sum(uint32_t colour)
{
    return uint32_t(Channel(colour, 0) + Channel(colour, 8) + Channel(colour, 16));
}

testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
        {
            char text[80];
            std::snprintf(text, sizeof text, "0x%06X is not within %d of 0x%06X", actual, tolerance, expected);
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}

class tcWaterGLTest : public testing::Test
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

        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        // The water's effects and textures are found by their names in the sample data.
        cVirtualTable::Create()->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
        tcGetTerrainShaderHooks().m_GetLight = &CoastLight;
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = s_CellsX;
        d.m_CellsY = s_CellsY;
        m_Terrain->SetMapDimensions(d);
        tcHeightField& field = *m_Terrain->GetHeightField();
        for (uint32_t row = 0; row < s_CellsY; ++row)
            for (uint32_t column = 0; column < s_CellsX; ++column)
                field.GetHeights().At(column, row) = column < s_Coast ? 9000 : 1000;
        m_Terrain->OnHeightsChanged(0, 0, int32_t(s_CellsX) - 1, int32_t(s_CellsY) - 1, false);
        m_Water = m_Terrain->GetWaterModule();
        ASSERT_NE(m_Water, nullptr);
        ASSERT_NE(m_Water->GetFoam(), nullptr);
        m_Water->GetFoam()->Rebuild();
        ASSERT_NE(m_Water->GetFoam()->GetMesh(), nullptr);
        m_SizeX = m_Terrain->GetWorldSizeX();
        m_SizeY = m_Terrain->GetWorldSizeY();
        // The shore: where the crossings lie, half-way down the coast.
        m_Shore = 0.0f;
        for (const tcFoam::Point& point : m_Water->GetFoam()->GetPoints())
            m_Shore = std::max(m_Shore, point.m_P.x);
    }
    void TearDown() override
    {
        if (m_Terrain != nullptr)
        {
            m_Terrain->Shutdown();
            delete m_Terrain;
        }
        tcGetTerrainShaderHooks().m_GetLight = nullptr;
        wdGetGeneralHooks().m_IsWaterQualityHigh = nullptr;
        cVirtualTable::Destroy();
        qpPropertyManager::Stop();
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // From above, the whole map filling the picture, y upwards; the higher the nearer.
    void FromAbove()
    {
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {2 / m_SizeX, 0,  0,  0,    0, 2 / m_SizeY, 0, 0, 0, 0, -1 / 80000.0f,
                                      0,           -1, -1, 0.5f, 1};
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        Apply(projection);
    }
    // From high over the map's middle, looking down with the same picture as from above: the eye the water's
    // Fresnel terms look from.
    void FromHigh()
    {
        const float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -m_SizeX * 0.5f, -m_SizeY * 0.5f, -s_EyeHeight, 1};
        const float projection[16] = {2 / m_SizeX, 0, 0, 0,    0, 2 / m_SizeY, 0, 0, 0, 0, -1 / 80000.0f,
                                      0,           0, 0, 0.5f, 1};
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, view);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        qmMatrix viewMatrix(false), camera(false);
        std::copy(view, view + 16, viewMatrix.GetElements());
        std::copy(projection, projection + 16, camera.GetElements());
        m_Engine->SetCameraMatrices(viewMatrix, camera);
    }
    // From the south, x to the right and height upwards from m_Low to m_High; the southern the nearer.
    void FromTheSouth()
    {
        const float range = m_High - m_Low;
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {
            2 / m_SizeX, 0, 0, 0, 0, 0, 0.5f / m_SizeY, 0, 0, 2 / range, 0, 0, -1, -1 - 2 * m_Low / range, 0.25f, 1};
        pfRenderDevice& device = m_Engine->GetDevice();
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        Apply(projection);
    }
    // The camera's matrices on the device and in the engine's cache, whence the effects take them.
    void Apply(const float* projection)
    {
        qmMatrix camera(false);
        std::copy(projection, projection + 16, camera.GetElements());
        m_Engine->SetCameraMatrices(qmMatrix(true), camera);
    }
    void Clear()
    {
        m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    }
    void ReadBack() { ASSERT_TRUE(m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height)); }
    // The pixel at a point of the picture given in its own units (0 to 1 across, 0 to 1 upwards).
    uint32_t At(float across, float up) const
    {
        const uint32_t column = std::min(uint32_t(across * float(m_Width)), m_Width - 1);
        const uint32_t row = std::min(uint32_t((1.0f - up) * float(m_Height)), m_Height - 1);
        return m_Pixels[size_t(row) * m_Width + column] & 0xFFFFFFu;
    }
    uint32_t AtWorld(float x, float y) const { return At(x / m_SizeX, y / m_SizeY); }

    qgEngineDx* m_Engine = nullptr;
    tcTerrainController* m_Terrain = nullptr;
    tcWaterModule* m_Water = nullptr;
    float m_SizeX = 0.0f, m_SizeY = 0.0f, m_Shore = 0.0f, m_Low = 0.0f, m_High = 0.0f;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0, m_Height = 0;
    bool m_HadRender = false;
    std::string m_Render;
};

} // namespace

TEST_F(tcWaterGLTest, TheCoastAtHighAndLowWaterQualityWithItsFoamAndTheBorderFromTheSouth)
{
    const float water = m_Terrain->GetWaterHeight();
    ASSERT_GT(m_Terrain->GetHeight(1000.0f, 1000.0f), water);
    ASSERT_LT(m_Terrain->GetHeight(m_SizeX - 1000.0f, 1000.0f), water);
    ASSERT_GT(m_Shore, float(s_Coast - 1) * 800.0f);
    ASSERT_LT(m_Shore, float(s_Coast) * 800.0f);
    pfRenderDevice& device = m_Engine->GetDevice();
    const float middle = m_SizeY * 0.5f;

    // High water quality: the reflecting surface over the sea, the mirrored scene (the reflection target as
    // its clear colour left it) laid over the water colour, then the foam along the shore. The GL device offers
    // no half-float texture, so the module keeps to the plane there: the surface is placed and drawn here as the
    // module places and draws it.
    tcWaterSurface surface;
    surface.Build(qpP2f{{m_SizeX, m_SizeY}}, qpP2u32{{32, 32}});
    surface.SetTranslation(qpP3f{{0.0f, 0.0f, water}});
    ASSERT_NE(surface.GetShader(), nullptr);
    // The look comes from the render settings' water block (its defaults) and the loader's reflection texture.
    GetShdQKLoader().SetTime(0);
    const shdQKWaterSettings& settings = GetShdQKLoader().GetSettings().m_Water;
    qgRenderTargetDx& reflection = m_Engine->GetScaledRenderTarget(0.5f, 0xFF000000u | s_Mirrored);
    ASSERT_TRUE(reflection.Begin());
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFF000000u | s_Mirrored, 1.0f, 0);
    reflection.End();
    boost::shared_ptr<qgTextureDx> mirror;
    reflection.GetSharedTexture(mirror);
    GetShdQKLoader().SetReflectionTexture(mirror);
    FromHigh();
    device.BeginScene();
    Clear();
    surface.Draw();
    ASSERT_NE(surface.GetShader()->GetEffect(), nullptr) << "QKWaterReflection.fx compiles";
    m_Water->GetFoam()->Draw();
    device.EndScene();
    ReadBack();
    GetShdQKLoader().SetReflectionTexture(boost::shared_ptr<qgTextureDx>());
    // The sea as the effect's Fresnel terms give it at a point seen from the eye high over the map's middle:
    // the deep colour into the surface colour, that into the mirrored scene, at the opacity, over black.
    auto seaAt = [&](float x, float y) {
        const float dx = m_SizeX * 0.5f - x, dy = m_SizeY * 0.5f - y, dz = s_EyeHeight - water;
        const float edge = 1.0f - dz / std::sqrt(dx * dx + dy * dy + dz * dz);
        const float waterF = settings.m_WaterFresnelBias +
                             (1.0f - settings.m_WaterFresnelBias) * std::pow(edge, settings.m_WaterFresnelPower);
        const float reflF = settings.m_ReflFresnelBias +
                            (1.0f - settings.m_ReflFresnelBias) * std::pow(edge, settings.m_ReflFresnelPower);
        const float alpha = settings.m_Opacity + (1.0f - settings.m_Opacity) * edge;
        uint32_t sea = 0;
        for (int shift = 0; shift < 24; shift += 8)
        {
            const float surfaceColour = float((settings.m_SurfaceColor.m_Value >> shift) & 0xFF) / 255.0f;
            const float deep = float((settings.m_DeepColor.m_Value >> shift) & 0xFF) / 255.0f;
            const float mirrored = float((s_Mirrored >> shift) & 0xFF) / 255.0f;
            const float body = deep + (surfaceColour - deep) * waterF;
            const float out = (body + (mirrored - body) * reflF) * alpha;
            sea |= uint32_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f)) << shift;
        }
        return sea;
    };
    const uint32_t sea = seaAt(m_SizeX - 3000.0f, middle);
    EXPECT_TRUE(Near(AtWorld(m_SizeX - 3000.0f, middle), sea, 3)) << "the open sea";
    EXPECT_TRUE(Near(AtWorld(m_Shore + 1600.0f, middle), seaAt(m_Shore + 1600.0f, middle), 3)) << "past the foam";
    const uint32_t foam = AtWorld(m_Shore + 100.0f, middle);
    EXPECT_GT(Sum(foam), Sum(sea) + 60) << std::hex << foam << " against " << sea << ": the foam adds to the sea";
    EXPECT_GT(Sum(foam), Sum(AtWorld(m_Shore + 600.0f, middle)) + 20) << "and fades out to sea";
    EXPECT_GE(Channel(foam, 0), Channel(sea, 0)) << "added, never darker";

    // Below high quality: the plane with the wave map made every frame, the plain water colour bent by the
    // waves and laid over the floor at the effect's alpha; the sky is none, so each channel lies between 0.4 and
    // 1 times the water colour's share.
    wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return false; };
    FromAbove();
    device.BeginScene();
    Clear();
    wdGetTerrainHooks().m_RenderWater();
    device.EndScene();
    ReadBack();
    const float colour[4] = {0.1f, 0.24f, 0.32f, 0.8f};
    for (const float x : {m_SizeX - 3000.0f, m_SizeX - 6000.0f, m_Shore + 1600.0f})
        for (const float y : {2000.0f, middle, m_SizeY - 2000.0f})
        {
            const uint32_t got = AtWorld(x, y);
            for (int shift = 0, c = 2; shift < 24; shift += 8, --c)
            {
                EXPECT_GE(Channel(got, shift), int(std::floor(0.4f * colour[c] * colour[3] * 255.0f)) - 3)
                    << std::hex << got << " at " << std::dec << x << ", " << y;
                EXPECT_LE(Channel(got, shift), int(std::ceil(colour[c] * colour[3] * 255.0f)) + 3)
                    << std::hex << got << " at " << std::dec << x << ", " << y;
            }
        }
    EXPECT_GT(Sum(AtWorld(m_Shore + 100.0f, middle)), Sum(AtWorld(m_Shore + 1600.0f, middle)) + 30);

    // The border from the south: the skirt's band from far below the base up to the ground on land and up to
    // the water over the sea, in the border colour.
    TerrainBorderModule* border = m_Terrain->GetBorderModule();
    ASSERT_NE(border, nullptr);
    border->Rebuild();
    const float land = m_Terrain->GetHeight(2000.0f, 1.0f);
    const float bottom = m_Terrain->GetBaseHeight() - TerrainBorderModule::DEPTH_BELOW_BASE;
    m_Low = bottom - 2000.0f;
    m_High = land + 2000.0f;
    // As the world draws them: the water with its wave map and its foam first (edge on from here), then the band.
    wdGetGeneralHooks().m_IsWaterQualityHigh = [] { return false; };
    FromTheSouth();
    device.BeginScene();
    Clear();
    wdGetTerrainHooks().m_RenderWater();
    wdGetTerrainHooks().m_RenderTerrainBorder();
    device.EndScene();
    ReadBack();
    auto up = [this](float z) { return (z - m_Low) / (m_High - m_Low); };
    const uint32_t colour32 = 0xCC6633;
    const float westX = 2000.0f / m_SizeX, eastX = (m_SizeX - 3000.0f) / m_SizeX;
    EXPECT_TRUE(Near(At(westX, up(0.5f * (bottom + land))), colour32, 2)) << "the band under the land";
    EXPECT_TRUE(Near(At(eastX, up(0.5f * (bottom + water))), colour32, 2)) << "the band under the sea";
    EXPECT_TRUE(Near(At(westX, up(land - 300.0f)), colour32, 2)) << "up to the ground";
    EXPECT_TRUE(Near(At(eastX, up(water - 300.0f)), colour32, 2)) << "up to the water";
    EXPECT_EQ(At(eastX, up(0.5f * (water + land))), 0u) << "over the sea the band stops at the water";
    EXPECT_EQ(At(westX, up(land + 1000.0f)), 0u);
    EXPECT_EQ(At(westX, up(bottom - 1000.0f)), 0u) << "nothing below the skirt";
}

// The same case in the engine's window on an X server, run again in a child process that takes the display and
// the windowed mode from its settings.
TEST(tcWaterGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("tcWaterGLTest.*", 1));
}
