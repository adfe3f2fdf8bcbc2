// Tests of the terrain's splatting passes and map layer on the GL device, headless through EGL: a 64 x 64 map
// seen from above, of two flat layers (the first with a second texture in its lower quarter), read back and
// compared with the colours the layers' weights give, each channel within 3.
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkINI.h"
#include "shdFXInfluence.h"
#include "shdFXTerrain.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Only the ambient light, at full strength: a texel is drawn at half its colour.
bool AmbientOnly(tcTerrainLight& light)
{
    light.m_SunColour = 0xFF000000u;
    light.m_AmbientColour = 0xFFFFFFFFu;
    return true;
}

// The suite shares one engine: a context made and ended once per process.
class tcTerrainShaderGLTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* render = std::getenv("VH_RENDER");
        s_HadRender = render != nullptr;
        s_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        s_Engine = qgEngineDx::Create();
        s_Started = s_Engine->InitDirect3D() && s_Engine->Begin3D(nullptr) &&
                    std::string(s_Engine->GetRenderSystemName()) == "gl";
    }
    static void TearDownTestSuite()
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
        if (s_HadRender)
            setenv("VH_RENDER", s_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }
    void SetUp() override
    {
        m_Engine = s_Engine;
        if (!s_Started)
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        tcGetTerrainShaderHooks().m_GetLight = &AmbientOnly;
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n[DEFAULT1]\n"), false);
        m_Shader->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 64;
        d.m_CellSize = 1.0f;
        m_Terrain->SetMapDimensions(d);
        // Red and green on the first layer, blue on the second.
        qgTextureCtrl& bank = m_Engine->GetTextureCtrl();
        bank.CreateColorTexture(m_Shader->GetLayer(0)->m_Texture[0], 0xFFFF0000u);
        bank.CreateColorTexture(m_Shader->GetLayer(0)->m_Texture[1], 0xFF00FF00u);
        bank.CreateColorTexture(m_Shader->GetLayer(1)->m_Texture[0], 0xFF0000FFu);
        bank.CreateColorTexture(m_Shader->GetLayer(1)->m_Texture[1], 0xFF0000FFu);
        // Columns 32 and up are the second layer; rows below 16 take the first layer's second texture.
        tcTerrainInfoMap& info = *m_Terrain->GetTerrainModule()->GetInfoMap();
        for (uint32_t row = 0; row < 64; ++row)
            for (uint32_t column = 0; column < 64; ++column)
                info.GetSplattingMap().At(column, row) = uint8_t(column >= 32 ? 1 << 1 : (row < 16 ? 1 : 0));
        m_Terrain->OnPaintChanged(0, 0, 63, 63);
        const std::filesystem::path shaders = std::filesystem::path(VH_DATA_DIR) / "Shader";
        ASSERT_TRUE(m_Shader->GetTerrainEffect()->Load((shaders / "Terrain.fx").string().c_str()));
        ASSERT_TRUE(m_Shader->GetInfluenceEffect()->Load((shaders / "InfluenceMap.fx").string().c_str()));
        for (tcTerrainPatch* patch : m_Shader->GetPatches())
            patch->SetVisible(true);
        // From above: world x and y 0 to 64 fill the picture, y upwards.
        pfRenderDevice& device = m_Engine->GetDevice();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float projection[16] = {1 / 32.0f, 0, 0, 0, 0, 1 / 32.0f, 0, 0, 0, 0, 0, 0, -1, -1, 0.5f, 1};
        device.SetTransform(pfD3DTS_WORLD, identity);
        device.SetTransform(pfD3DTS_VIEW, identity);
        device.SetTransform(pfD3DTS_PROJECTION, projection);
        device.Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        ASSERT_GT(m_Width, 63u);
    }
    void TearDown() override
    {
        if (m_Terrain != nullptr)
        {
            m_Terrain->Shutdown();
            delete m_Terrain;
        }
        tcGetTerrainShaderHooks().m_GetLight = nullptr;
    }
    // The pixel at a world point.
    uint32_t At(float x, float y)
    {
        m_Engine->ReadBackBuffer(m_Pixels, m_Width, m_Height);
        const uint32_t column = uint32_t(x / 64.0f * float(m_Width));
        const uint32_t row = uint32_t((1.0f - y / 64.0f) * float(m_Height));
        return m_Pixels[size_t(std::min(row, m_Height - 1)) * m_Width + std::min(column, m_Width - 1)] & 0xFFFFFFu;
    }

    qgEngineDx* m_Engine = nullptr;
    tcTerrainController* m_Terrain = nullptr;
    tcTerrainShaderModule* m_Shader = nullptr;
    std::vector<uint32_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    static inline qgEngineDx* s_Engine = nullptr;
    static inline bool s_Started = false;
    static inline bool s_HadRender = false;
    static inline std::string s_Render;
};

testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 3)
        {
            char text[64];
            std::snprintf(text, sizeof text, "0x%06X is not near 0x%06X", actual, expected);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}

} // namespace

// One context for the whole picture test: the splatting passes, then the map layer over them.
TEST_F(tcTerrainShaderGLTest, LayersShowWhereTheyLieAndTheMapLayerIsStretchedOverTheWholeMap)
{
    m_Shader->Render();
    EXPECT_TRUE(Near(At(16.0f, 40.0f), 0x800000)) << "the first layer's first texture";
    EXPECT_TRUE(Near(At(16.0f, 6.0f), 0x008000)) << "its second texture, by the variant bit";
    EXPECT_TRUE(Near(At(48.0f, 40.0f), 0x000080)) << "the second layer";
    // At column 31 the second layer covers 184 of 255 over the first.
    const uint32_t edge = At(31.0f, 40.0f);
    EXPECT_GT(edge & 0xFF, 0x30u) << std::hex << edge;
    EXPECT_GT((edge >> 16) & 0xFF, 0x10u) << std::hex << edge;

    // The map layer.
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    // A 4 x 4 image: white at half alpha, its right half opaque yellow.
    qgTextureCtrl::Texture image;
    m_Engine->GetTextureCtrl().CreateTexture(image, qkString("mapimage"), 4, 4, 10, 1, false);
    ASSERT_TRUE(image && image->IsCreated());
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc;
    ASSERT_TRUE(image->LockSurface(0, bits, pitch, desc));
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
        {
            const uint32_t pixel = x >= 2 ? 0xFFFFFF00u : 0x80FFFFFFu;
            std::memcpy(static_cast<uint8_t*>(bits) + size_t(y) * size_t(pitch) + x * 4, &pixel, 4);
        }
    image->UnlockSurface();
    m_Shader->SetMapLayerTexture(image.get());
    EXPECT_TRUE(m_Shader->IsMapDisplayOn());
    m_Shader->Render();
    m_Shader->RenderMapLayer();
    EXPECT_TRUE(Near(At(8.0f, 40.0f), 0xBF7F7F)) << "half white over the first layer";
    EXPECT_TRUE(Near(At(56.0f, 40.0f), 0xFFFF00)) << "opaque yellow over the second";
    // Hidden, the ground shows alone again; the texture stays for the next show.
    m_Shader->SetMapDisplay(false);
    m_Engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET | pfD3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    m_Shader->Render();
    m_Shader->RenderMapLayer();
    EXPECT_TRUE(Near(At(56.0f, 40.0f), 0x000080));
    EXPECT_TRUE(m_Shader->GetMapLayerTexture() != nullptr);
}
