// Tests of the street light map on the GL device, headless through EGL: a lamp-lit street at night paints a warm
// spot at every lamp and nothing elsewhere; with the winter theme on, its lamps are the winter ones, whose cold
// light shows in the same places; with the theme off again the picture is the first one, texel for texel.
#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "pfWindowSystem.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "shdQKLoader.h"
#include "smoDecorationManager.h"
#include "smoDecorationTheme.h"
#include "smoMobilierLightmap.h"
#include "smoTestFurniture.h"
#include "srdTestGround.h"
#include "vhTestPath.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t s_Warm = 0xFFFFC080u;
constexpr uint32_t s_Cold = 0xFF80C0FFu;

// The furniture fixture on the GL device over a flat ground of 33 samples 800 apart (26,400 units a side, a light
// map of 512 texels a side: a lamp's spot of 600 units covers 11 texels).
class smoLightmapGLTest : public smoFurnitureTest
{
protected:
    void SetUp() override
    {
        const char* render = std::getenv("VH_RENDER");
        m_HadRender = render != nullptr;
        m_Render = render != nullptr ? render : "";
        setenv("VH_RENDER", "gl", 1);
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
        m_Engine->SetWindowRect(0, 0, 64, 64);
        if (!m_Engine->InitDirect3D() || !m_Engine->Begin3D(nullptr) ||
            std::string(m_Engine->GetRenderSystemName()) != "gl")
            GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
        cVirtualTable* files = cVirtualTable::Create();
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Shader").c_str()));
        files->AddFolder(qkString((std::string(VH_DATA_DIR) + "/Textures").c_str()));
        smoFurnitureTest::SetUp();
        m_Lamp->m_MobilierLMInfo->m_Colour = s_Warm;
        m_Winter = Prototype("winter_lamp", 200.0f, 200.0f);
        m_Winter->m_MobilierLMInfo = new smoMobilierLMInfo;
        m_Winter->m_MobilierLMInfo->m_Size = qpP2f{{300.0f, 300.0f}};
        m_Winter->m_MobilierLMInfo->m_Colour = s_Cold;
        smoDecorationTheme* winter = new smoDecorationTheme;
        winter->m_Name = "winter";
        winter->m_Swaps.push_back({m_Lamp, m_Winter});
        winter->m_Supports.push_back(Prototype("garland_support", 300.0f, 300.0f));
        m_Manager->GetDecorations()->AddTheme(winter);
        m_Ready = true;
    }
    void TearDown() override
    {
        if (m_Ready)
            smoFurnitureTest::TearDown();
        GetShdQKLoader().SetLightMap(boost::shared_ptr<qgTextureDx>());
        qgEngineDx::Destroy();
        pfWindowShutdown();
        cVirtualTable::Destroy();
        if (m_HadRender)
            setenv("VH_RENDER", m_Render.c_str(), 1);
        else
            unsetenv("VH_RENDER");
    }

    // The light map rebuilt from the furniture and read back.
    std::unique_ptr<qgSurface> Picture()
    {
        m_Manager->RebuildLightMap();
        m_Engine->GetDevice().Finish();
        auto surface = std::make_unique<qgSurface>();
        EXPECT_TRUE(m_Manager->GetLightMap()->GetTarget()->ReadLevel(0, *surface));
        return surface;
    }
    // The texel over a ground point, in either row order (the brighter of the two).
    static uint32_t At(const qgSurface& picture, float x, float y)
    {
        const float extent = 33.0f * 800.0f;
        const uint32_t column = uint32_t(x / extent * float(picture.GetWidth()));
        const uint32_t row = uint32_t(y / extent * float(picture.GetHeight()));
        const uint32_t a = picture.GetPixel(column, row);
        const uint32_t b = picture.GetPixel(column, picture.GetHeight() - 1 - row);
        return Sum(a) >= Sum(b) ? a : b;
    }
    static int Sum(uint32_t c) { return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF); }
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }

    qgEngineDx* m_Engine = nullptr;
    bool m_HadRender = false;
    bool m_Ready = false;
    std::string m_Render;
    srdTestGround m_Ground{33, 800.0f, 1.0f, [](float, float) { return 0.0f; }};
    proPrototype* m_Winter = nullptr;
};

TEST_F(smoLightmapGLTest, ALampLitStreetAtNightWithWinterOnAndOff)
{
    srdMeshSegment* street = m_Net.Segment(m_Net.Point(4000, 13000), m_Net.Point(16000, 13000), 1);
    Link(street, 12);
    m_Manager->UpdateSegment(street, false);
    const std::unique_ptr<qgSurface> picture = Picture();
    const qgSurface& night = *picture;
    ASSERT_EQ(night.GetWidth(), 512u);
    const std::vector<smoMobilierLight> lamps(m_Manager->GetLightList()->m_Lights.begin(),
                                              m_Manager->GetLightList()->m_Lights.end());
    ASSERT_GE(lamps.size(), 4u);
    // Every lamp's spot is warm at its centre; far from the street the map is dark.
    for (const smoMobilierLight& lamp : lamps)
    {
        const uint32_t c = At(night, lamp.m_Matrix.At(3, 0), lamp.m_Matrix.At(3, 1));
        EXPECT_GT(Red(c), 180) << std::hex << c;
        EXPECT_GT(Red(c), Blue(c) + 40) << std::hex << c;
    }
    EXPECT_EQ(Sum(At(night, 10000.0f, 22000.0f)), 0);
    EXPECT_EQ(Sum(At(night, 20000.0f, 13000.0f)), 0);

    // Winter: the swapped lamps light cold, in the same places.
    m_Manager->GetDecorations()->SetTheme("winter");
    const std::unique_ptr<qgSurface> winterPicture = Picture();
    const qgSurface& winter = *winterPicture;
    size_t cold = 0;
    for (const smoMobilierLight& lamp : m_Manager->GetLightList()->m_Lights)
        cold += lamp.m_Colour == s_Cold;
    EXPECT_GT(cold, 0u);
    EXPECT_EQ(m_Manager->GetLightList()->m_Lights.size(), lamps.size());
    size_t blue = 0;
    for (const smoMobilierLight& lamp : lamps)
    {
        const uint32_t c = At(winter, lamp.m_Matrix.At(3, 0), lamp.m_Matrix.At(3, 1));
        EXPECT_GT(Sum(c), 300) << std::hex << c;
        blue += Blue(c) > Red(c) + 40;
    }
    EXPECT_EQ(blue, cold);

    // Winter off: the first picture again.
    m_Manager->GetDecorations()->SetTheme("none");
    const std::unique_ptr<qgSurface> afterPicture = Picture();
    const qgSurface& after = *afterPicture;
    size_t different = 0;
    for (uint32_t y = 0; y < night.GetHeight(); ++y)
        for (uint32_t x = 0; x < night.GetWidth(); ++x)
            different += night.GetPixel(x, y) != after.GetPixel(x, y);
    EXPECT_EQ(different, 0u);
}

} // namespace
