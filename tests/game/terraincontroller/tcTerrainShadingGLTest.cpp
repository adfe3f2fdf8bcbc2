// The territory shading and the cloud shadows on the GL device, headless through EGL and again in the engine's
// window on the test's own Xvfb: a 64 x 64 map of white ground seen from above, three districts across it (the
// player's on the left, one bordering it that fades from that border, one beyond that borders no player land),
// then a cloud over its left half. The pixels read back are compared with the colours the alphas and densities
// give, each channel within 3.
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "shdFXShadowVH.h"
#include "shdFXTerrain.h"
#include "shdFXTerritory.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainController.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerritoryMap.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfb.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float s_ShadingCell = 100.0f;
constexpr float s_World = 6400.0f;
tcCloudShadowInputs s_ShadingInputs;

bool ShadingAmbientOnly(tcTerrainLight& light)
{
    light.m_SunColour = 0xFF000000u;
    light.m_AmbientColour = 0xFFFFFFFFu;
    return true;
}

tcTerritoryCellView Box(float x0, float x1, bool player)
{
    tcTerritoryCellView cell;
    const float y0 = -s_ShadingCell, y1 = s_World + s_ShadingCell;
    cell.m_Outline = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    cell.m_Bounds = {x0, y0, x1, y1};
    cell.m_Player = player;
    return cell;
}

// The player's district west of 1600, one to 4000 that borders it, one beyond that borders only the middle one.
bool ThreeDistricts(tcTerritoryMap& map)
{
    map.m_Cells = {Box(-s_ShadingCell, 1600, true), Box(1600, 4000, false), Box(4000, s_World + s_ShadingCell, false)};
    map.m_Cells[1].m_PlayerBorders.push_back({{1600, -s_ShadingCell}, {1600, s_World + s_ShadingCell}});
    return true;
}

bool GiveShadingInputs(tcCloudShadowInputs& inputs)
{
    inputs = s_ShadingInputs;
    return true;
}

testing::AssertionResult Near(uint32_t actual, int grey)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((actual >> shift) & 0xFF) - grey) > 3)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X is not near grey %d", actual, grey);
            return testing::AssertionFailure() << text;
        }
    return testing::AssertionSuccess();
}

class tcTerrainShadingGLTest : public testing::Test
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
        ASSERT_NE(qpPropertyManager::Start(false), nullptr);
        cVirtualTable::Create()->AddFolder(qkString(vhTestPath("VH_DATA_DIR")));
        tcTerrainShaderHooks& hooks = tcGetTerrainShaderHooks();
        hooks.m_GetLight = &ShadingAmbientOnly;
        hooks.m_GetTerritory = &ThreeDistricts;
        hooks.m_GetCloudShadowInputs = &GiveShadingInputs;
        s_ShadingInputs = tcCloudShadowInputs(); // no shadow-map path at the start
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n"), false);
        m_Shader->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 64;
        d.m_CellSize = s_ShadingCell;
        m_Terrain->SetMapDimensions(d);
        qgTextureCtrl& bank = m_Engine->GetTextureCtrl();
        bank.CreateColorTexture(m_Shader->GetLayer(0)->m_Texture[0], 0xFFFFFFFFu);
        bank.CreateColorTexture(m_Shader->GetLayer(0)->m_Texture[1], 0xFFFFFFFFu);
        m_Shader->ReloadAllLayers();
        ASSERT_NE(m_Shader->GetTerrainEffect()->GetEffect(), nullptr);
        ASSERT_NE(m_Shader->GetTerritoryEffect()->GetEffect(), nullptr);
        for (tcTerrainPatch* patch : m_Shader->GetPatches())
            patch->SetVisible(true);
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float k = 2.0f / s_World;
        const float projection[16] = {k, 0, 0, 0, 0, k, 0, 0, 0, 0, 0, 0, -1, -1, 0.5f, 1};
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
    }
    void TearDown() override
    {
        if (m_Terrain != nullptr)
        {
            m_Terrain->Shutdown();
            delete m_Terrain;
        }
        tcTerrainShaderHooks& hooks = tcGetTerrainShaderHooks();
        hooks.m_GetLight = nullptr;
        hooks.m_GetTerritory = nullptr;
        hooks.m_GetCloudShadowInputs = nullptr;
        m_Clouds.reset();
        m_Map.reset();
        if (m_Engine != nullptr && qpPropertyManager::Get() != nullptr)
        {
            cVirtualTable::Destroy();
            qpPropertyManager::Stop();
        }
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    void Clear() { m_Engine->GetDevice().Clear(0, nullptr, 3, 0xFF000000u, 1.0f, 0); }
    uint32_t At(float x, float y)
    {
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        const uint32_t column = uint32_t(x / s_World * float(m_Width));
        const uint32_t row = uint32_t((1.0f - y / s_World) * float(m_Height));
        return m_Pixels[size_t(std::min(row, m_Height - 1)) * m_Width + std::min(column, m_Width - 1)] & 0xFFFFFFu;
    }

    bool m_HadRender = false;
    std::string m_Render;
    qgEngineDx* m_Engine = nullptr;
    tcTerrainController* m_Terrain = nullptr;
    tcTerrainShaderModule* m_Shader = nullptr;
    qgTextureCtrl::Texture m_Clouds;
    qgTextureCtrl::Texture m_Map;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
};

} // namespace

// One context for both pictures: the districts with their fade, then the cloud over the bare ground.
TEST_F(tcTerrainShadingGLTest, TheDistrictsFadeFromThePlayersBorderAndACloudDarkensTheGroundUnderIt)
{
    // A plain fill shows the shading alone: the shaded ground keeps 0.6 of its colour.
    qgTextureCtrl& bank = m_Engine->GetTextureCtrl();
    qgTextureCtrl::Texture plain;
    bank.CreateColorTexture(plain, 0x00FFFFFFu);
    m_Shader->GetTerritoryEffect()->SetFillTexture(plain);
    m_Shader->RebuildTerritory();
    Clear();
    m_Shader->Render();
    ASSERT_GT((m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height), m_Width), 63u);
    EXPECT_TRUE(Near(At(800, 3200), 128)) << "white ground at half light";
    m_Shader->RenderTerritory();
    struct Case
    {
        const char* m_Where;
        float m_X;
        int m_Grey;
    } cases[] = {
        {"the player's district", 800, 128},
        {"1000 units from its border", 2600, int(128 * (1.0f - 0.4f * 63.0f / 255.0f))},
        {"2000 units", 3600, int(128 * (1.0f - 0.4f * 127.0f / 255.0f))},
        {"the district that borders no player land", 5200, int(128 * 0.6f + 0.5f)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(At(c.m_X + 50.0f, 3250), c.m_Grey)) << c.m_Where;

    // The cloud: layer 0 covers the left half of the map (texel 0 opaque, texel 1 clear), at Cloud_Alpha 0.5;
    // the shadow map (depth 1 everywhere) leaves the sun's light.
    bank.CreateTexture(m_Clouds, qkString("cloudlayer"), 2, 1, 10, 1, false);
    ASSERT_TRUE(m_Clouds);
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(m_Clouds->LockSurface(0, bits, pitch, desc));
    static_cast<uint32_t*>(bits)[0] = 0xFFFFFFFFu;
    static_cast<uint32_t*>(bits)[1] = 0x00FFFFFFu;
    m_Clouds->UnlockSurface();
    bank.CreateColorTexture(m_Map, 0xFFFFFFFFu);
    s_ShadingInputs = tcCloudShadowInputs();
    s_ShadingInputs.m_RenderPath = 1;
    s_ShadingInputs.m_Capability33 = true;
    s_ShadingInputs.m_ShadowOption = true;
    s_ShadingInputs.m_AttributeEnabled = true;
    s_ShadingInputs.m_HasShadowMap = true;
    s_ShadingInputs.m_ShadowTexture = m_Map->GetD3DTexture();
    s_ShadingInputs.m_CloudAlpha = 0.5f;
    s_ShadingInputs.m_CloudScale = 1.0f; // one cloud picture across the map
    s_ShadingInputs.m_CloudTexture[0] = s_ShadingInputs.m_CloudTexture[1] = m_Clouds.get();
    m_Shader->ReloadShadowEffect();
    ASSERT_NE(m_Shader->GetShadowEffect()->GetEffect(), nullptr);
    EXPECT_EQ(std::string(m_Shader->GetShadowEffect()->GetEffect()->GetTechniqueName(
                  m_Shader->GetShadowEffect()->GetTechnique())),
              "t1")
        << "the GL device: pixel shaders 2.0 on shadow path 1";
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    EXPECT_TRUE(Near(At(1600, 3200), 64)) << "under the cloud: half the light";
    EXPECT_TRUE(Near(At(4800, 3200), 128)) << "in the open: unchanged";
}

// The shadow-map path is chosen after the terrain started, as in the programs: the late pass makes the effect then.
// A caster's shadow in the sun's map (depth 0 over the west half, 1 over the east) darkens the ground under it to
// 1 - Shadow_Alpha of its light, each channel within 3; ground beyond the sun's depth range and a missing cloud
// texture shade nothing; once the path goes the effect is dropped and the ground is left as it is.
TEST_F(tcTerrainShadingGLTest, TheSunsShadowFallsOnTheGroundOnceTheShadowPathIsChosenAfterTheStart)
{
    ASSERT_EQ(m_Shader->GetShadowEffect(), nullptr) << "no path at the start";
    ASSERT_EQ(m_Shader->GetShadowEffectPath(), 2);
    qgTextureCtrl& bank = m_Engine->GetTextureCtrl();
    bank.CreateTexture(m_Map, qkString("sunmap"), 2, 1, 10, 1, false);
    ASSERT_TRUE(m_Map);
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(m_Map->LockSurface(0, bits, pitch, desc));
    static_cast<uint32_t*>(bits)[0] = 0xFF000000u; // the tree's depth, nearer the sun than the ground
    static_cast<uint32_t*>(bits)[1] = 0xFFFFFFFFu;
    m_Map->UnlockSurface();
    bank.CreateColorTexture(m_Clouds, 0x00FFFFFFu);
    s_ShadingInputs = tcCloudShadowInputs();
    s_ShadingInputs.m_RenderPath = 1;
    s_ShadingInputs.m_Capability33 = true;
    s_ShadingInputs.m_ShadowOption = true;
    s_ShadingInputs.m_AttributeEnabled = true;
    s_ShadingInputs.m_HasShadowMap = true;
    s_ShadingInputs.m_ShadowTexture = m_Map->GetD3DTexture();
    s_ShadingInputs.m_ShadowAlpha = 0.5f;
    s_ShadingInputs.m_CloudTexture[0] = s_ShadingInputs.m_CloudTexture[1] = m_Clouds.get();
    // The sun's view: the map's square seen from above, every ground point at depth 0.5.
    const float k = 2.0f / s_World;
    const float sun[16] = {k, 0, 0, 0, 0, k, 0, 0, 0, 0, 0, 0, -1, -1, 0.5f, 1};
    std::copy_n(sun, 16, s_ShadingInputs.m_LightTransform.GetElements());
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    ASSERT_NE(m_Shader->GetShadowEffect(), nullptr) << "made once the path is known";
    EXPECT_EQ(m_Shader->GetShadowEffectPath(), 1);
    EXPECT_TRUE(Near(At(1600, 3200), 64)) << "in the tree's shadow: half the light";
    EXPECT_TRUE(Near(At(4800, 3200), 128)) << "in the sun: unchanged";

    // Beyond the sun's depth range the ground is in the sun; without cloud textures Cloud_Alpha shades nothing.
    s_ShadingInputs.m_LightTransform[14] = 1.5f;
    s_ShadingInputs.m_CloudAlpha = 0.5f;
    s_ShadingInputs.m_CloudTexture[0] = s_ShadingInputs.m_CloudTexture[1] = nullptr;
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    EXPECT_TRUE(Near(At(1600, 3200), 128)) << "beyond the sun's far depth: in the sun";
    EXPECT_TRUE(Near(At(4800, 3200), 128)) << "no cloud texture: no cloud";

    s_ShadingInputs.m_RenderPath = 2;
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    EXPECT_EQ(m_Shader->GetShadowEffect(), nullptr) << "dropped when the path goes";
    EXPECT_TRUE(Near(At(1600, 3200), 128)) << "no shadow without a path";
}

// The weather's cloud picture, a TGA written to disk (its west quarter opaque, the next quarter half covered, its
// east half clear) and loaded as the weather module loads it, keeps its soft alpha: at Cloud_Alpha 0.3 the ground
// under the opaque quarter keeps 0.7 of its light, under the half cover 0.85, the open ground all of it, each
// channel within 3; the weather's cloud scale counts the picture's repeats across the map.
TEST_F(tcTerrainShadingGLTest, TheCloudPicturesClearSkyLeavesTheGroundItsLight)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("vhclouds"));
    const std::string file = (folder.Path() / "cloudcover.tga").string();
    qgImageClass picture;
    ASSERT_TRUE(picture.SetSize(16, 4, qgImageClass::PixelFormat_32Alpha));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            uint8_t* texel = picture.GetRow(y) + x * 4;
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = x < 4 ? 255 : x < 8 ? 128 : 0;
        }
    ASSERT_TRUE(picture.Save(file.c_str()));
    qgTextureCtrl& bank = m_Engine->GetTextureCtrl();
    bank.LoadTextureDXT5(m_Clouds, qkString(file.c_str()), 0);
    ASSERT_TRUE(m_Clouds);
    bank.CreateColorTexture(m_Map, 0xFFFFFFFFu);
    s_ShadingInputs = tcCloudShadowInputs();
    s_ShadingInputs.m_RenderPath = 1;
    s_ShadingInputs.m_Capability33 = true;
    s_ShadingInputs.m_ShadowOption = true;
    s_ShadingInputs.m_AttributeEnabled = true;
    s_ShadingInputs.m_HasShadowMap = true;
    s_ShadingInputs.m_ShadowTexture = m_Map->GetD3DTexture();
    s_ShadingInputs.m_CloudAlpha = 0.3f;
    s_ShadingInputs.m_CloudScale = 1.0f; // one cloud picture across the map
    s_ShadingInputs.m_CloudTexture[0] = s_ShadingInputs.m_CloudTexture[1] = m_Clouds.get();
    m_Shader->ReloadShadowEffect();
    ASSERT_NE(m_Shader->GetShadowEffect()->GetEffect(), nullptr);
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    EXPECT_TRUE(Near(At(800, 3200), int(128 * 0.7f + 0.5f))) << "under the opaque quarter: 1 - Cloud_Alpha";
    EXPECT_TRUE(Near(At(2400, 3200), int(128 * (1.0f - 0.3f * 128.0f / 255.0f) + 0.5f))) << "under the half cover";
    EXPECT_TRUE(Near(At(4800, 3200), 128)) << "under the clear half: all its light";

    // At scale 2 the picture repeats twice across the map: its opaque quarter comes back past the middle.
    s_ShadingInputs.m_CloudScale = 2.0f;
    Clear();
    m_Shader->Render();
    m_Shader->RenderLate();
    EXPECT_TRUE(Near(At(200, 3200), int(128 * 0.7f + 0.5f))) << "the first repeat's opaque quarter";
    EXPECT_TRUE(Near(At(3400, 3200), int(128 * 0.7f + 0.5f))) << "the second repeat's opaque quarter";
    EXPECT_TRUE(Near(At(2400, 3200), 128)) << "the first repeat's clear half";
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(tcTerrainShadingGLXvfbTest, TheSamePicturesPassInAWindowOnXvfb)
{
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("tcTerrainShadingGLTest.*", 3));
}
