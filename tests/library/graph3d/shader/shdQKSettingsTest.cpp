// Tests of the game shader set's render settings: the shading level by the device's pixel shaders and
// half-float textures, the published blocks and their defaults, and the loader's writers that land in them.
#include "shdQKSettings.h"

#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qpProperty.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestriction.h"
#include "qpVariable.h"
#include "shdQKLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// SetUp starts no engine, because the tests differ in the device they need and some need none.
// Those that do call StartEngine before they make the settings or the loader.
class shdQKSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        shdQKShaderClassRegistration();
    }
    void TearDown() override
    {
        // Get gives null when a test never started an engine or has already destroyed it, and then
        // there is nothing to end.
        if (qgEngineDx::Get() != nullptr)
        {
            qgEngineDx::Get()->End3D();
            qgEngineDx::Destroy();
        }
        qpPropertyManager::Stop();
    }

    // A null device of the pixel-shader version, with or without A16B16G16R16F textures.
    static void StartEngine(uint32_t pixelShaders, bool halfFloat)
    {
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_Caps.PixelShaderVersion = pixelShaders;
        std::vector<uint32_t>& formats = machine.m_Adapters[0].m_TextureFormats;
        // The format is taken out first and then added on request, so the list holds it once or
        // not at all, whatever the default machine offers.
        formats.erase(std::remove(formats.begin(), formats.end(), uint32_t(pfD3DFMT_A16B16G16R16F)), formats.end());
        if (halfFloat)
            formats.push_back(pfD3DFMT_A16B16G16R16F);
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(machine);
        ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    }
};

// A missing variable gives an empty text, so a wrong path shows up as a failed comparison and not
// as a crash.
std::string SettingsText(qpVariable* variable)
{
    qkString text;
    if (variable != nullptr)
        variable->ToString(text);
    return text.c_str();
}

} // namespace

TEST_F(shdQKSettingsTest, TheShadingLevelFollowsThePixelShadersAndHalfFloatTextures)
{
    struct Case
    {
        uint32_t m_PixelShaders;
        bool m_HalfFloat;
        int32_t m_Level;
    };
    // The low word holds the version, major then minor: 0xFFFF0200 is 2.0 and 0xFFFF0104 is 1.4.
    // Level 1 needs both 2.0 or higher and half-float textures; 1.4 with half floats stays at 0,
    // as does 2.0 without them.
    const Case cases[] = {
        {0xFFFF0200u, true, 1},
        {0xFFFF0200u, false, 0},
        {0xFFFF0300u, true, 1},
        {0xFFFF0104u, true, 0},
        {0xFFFF0101u, false, 0},
        // Without pixel shader 1.1 no level is stored: the reduced path's 0 stays.
        {0xFFFF0000u, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.m_PixelShaders << (c.m_HalfFloat ? " with" : " without")
                                        << " half floats");
        // The settings choose their level when they are constructed, from the engine running at
        // that time, so the device comes first.
        StartEngine(c.m_PixelShaders, c.m_HalfFloat);
        {
            // The block destroys the settings before the engine is ended below.
            shdQKSettings settings;
            EXPECT_EQ(settings.m_ShadingLevel, c.m_Level);
            // 7 is a value the constructor gives in none of the rows, so finding it again proves
            // that the refused call wrote nothing.
            settings.m_ShadingLevel = 7;
            EXPECT_FALSE(settings.SetShadingLevel(5)) << "level 5 is refused";
            EXPECT_EQ(settings.m_ShadingLevel, 7) << "and changes nothing";
            // Level 0 is accepted from pixel shader 1.1 on. Only the last row, 0xFFFF0000, lies
            // below that and gets false.
            EXPECT_EQ(settings.SetShadingLevel(0), c.m_PixelShaders >= 0xFFFF0101u);
        }
        qgEngineDx::Get()->End3D();
        qgEngineDx::Destroy();
    }
}

TEST_F(shdQKSettingsTest, ThePublishedBlocksHaveTheirDefaults)
{
    shdQKSettings settings;
    // The packed colour has alpha in its top byte: 0xFF, then 0x0A, 0x96 and 0xC8 are 255, 10, 150
    // and 200. The text form below puts alpha last, as "10,150,200,255".
    EXPECT_EQ(settings.m_Water.m_SurfaceColor.m_Value, 0xFF0A96C8u);
    struct Case
    {
        const char* m_Path;
        const char* m_Text;
    };
    const Case cases[] = {
        {"Water/Color/Surface", "10,150,200,255"},
        {"Water/Color/Deep", "10,50,100,255"},
        {"Water/Opacity", "0.9"},
        {"Snow/Threshold", "0.5"},
        {"Snow/Scale", "2000"},
        {"Glow/Multiplier2", "1"},
        {"Polution/Range", "1000,4000"},
        {"Building/Texture LOD/Diffuse", "0"},
        {"Building/Texture LOD/Specular", "0"},
        {"Building/Disable NormalMap", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsText(settings.GetVariable(c.m_Path)), c.m_Text) << c.m_Path;
    EXPECT_EQ(SettingsText(settings.GetVariable("Building/Texture LOD/All")), "0");
    // A path whose last part is unknown gives null, even though its block exists.
    EXPECT_EQ(settings.GetVariable("Snow/Nothing"), nullptr);
    ASSERT_NE(settings.GetVariable("Building/Texture LOD/Dirt"), nullptr);
    // Writing through the published variable changes the member itself, so the text and the field
    // cannot drift apart.
    EXPECT_TRUE(settings.GetVariable("Building/Texture LOD/Dirt")->FromString(qkString("3")));
    EXPECT_EQ(settings.m_TextureLOD.m_Dirt, 3);
}

TEST_F(shdQKSettingsTest, TheLoadersWritersLandInTheSettings)
{
    StartEngine(0xFFFF0200u, true);
    shdQKLoader loader;
    // A reference to the loader's own settings, so each write through the loader can be checked at
    // the member it should reach.
    shdQKSettings& settings = loader.GetSettings();
    // The loader takes and returns milliseconds, the water block holds seconds: 1500 becomes 1.5.
    loader.SetTime(1500);
    EXPECT_FLOAT_EQ(settings.m_Water.m_AnimationTime, 1.5f) << "the game time in seconds";
    EXPECT_EQ(loader.GetTime(), 1500u);
    loader.SetInverseTerrainExtent(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(settings.m_TerrainUVScale[0], 0.25f);
    EXPECT_FLOAT_EQ(settings.m_TerrainUVScale[1], 0.5f);
    const boost::shared_ptr<qgTextureDx> map = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "lightmap");
    loader.SetLightMap(map);
    EXPECT_EQ(settings.m_LightMap.Get(), map);
    EXPECT_EQ(loader.GetLightMap(), map.get());
    // A device loss empties the light map until the street furniture's next frame.
    settings.OnLostDevice();
    EXPECT_EQ(loader.GetLightMap(), nullptr);
    // Only the local pointer is left, so neither the settings nor the loader still holds the
    // texture after the loss.
    EXPECT_EQ(map.use_count(), 1);
    const float product[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // The first element is 1 before any product is set, so the 2 read below can only come from the
    // write. Index 10 is the third element of the diagonal.
    EXPECT_EQ(loader.GetShadowMatrixProduct()[0], 1.0f);
    loader.SetShadowMatrixProduct(product);
    EXPECT_EQ(loader.GetShadowMatrixProduct()[10], 2.0f);
    // The loader reaches the settings under the prefix "Settings/"; the rest of the path is the
    // one the settings use themselves.
    EXPECT_TRUE(loader.GetVariable("Settings/Building/Burning")->FromString(qkString("0.5")));
    EXPECT_FLOAT_EQ(settings.m_Burning, 0.5f) << "the same value the building shader reads";
}

TEST_F(shdQKSettingsTest, TheTextureLODsAllSetsEveryChannelAndEveryChannelKeepsToZeroToTwelve)
{
    shdQKSettings settings;
    const shdQKBuildingTextureLOD& lod = settings.m_TextureLOD;
    struct Case
    {
        const char* m_Path;
        const char* m_Value;
        int32_t m_All, m_Diffuse, m_Specular;
    };
    // In order: each row on the block the rows before left.
    const Case cases[] = {
        {"All", "5", 5, 5, 5},         {"Diffuse", "3", 5, 3, 5}, {"All", "15", 12, 12, 12},
        {"Specular", "-1", 12, 12, 0}, {"All", "0", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Path << " = " << c.m_Value);
        qpVariable* variable = settings.GetVariable((std::string("Building/Texture LOD/") + c.m_Path).c_str());
        ASSERT_NE(variable, nullptr);
        variable->FromString(qkString(c.m_Value));
        EXPECT_EQ(lod.m_All, c.m_All);
        EXPECT_EQ(lod.m_Diffuse, c.m_Diffuse);
        EXPECT_EQ(lod.m_Specular, c.m_Specular);
        EXPECT_EQ(SettingsText(settings.GetVariable("Building/Texture LOD/All")), std::to_string(c.m_All));
    }
    // These two were never set by name, so their 0 comes from the last row's "All".
    EXPECT_EQ(lod.m_Dirt, 0);
    EXPECT_EQ(lod.m_SelfIllum, 0);
    // The seven properties share one range object.
    qpPropertySet<shdQKBuildingTextureLOD>* set = shdQKBuildingTextureLOD::GetPropertySet();
    ASSERT_NE(set, nullptr);
    const qpRestriction* shared = set->FindProperty("All")->GetVariableField()->GetRestriction().get();
    ASSERT_NE(shared, nullptr);
    // The pointers are compared, not the limits, so a property with an equal range of its own
    // would fail.
    for (const char* name : {"Diffuse", "Opacity", "Dirt", "Normal", "SelfIllum", "Specular"})
        EXPECT_EQ(set->FindProperty(name)->GetVariableField()->GetRestriction().get(), shared) << name;
}
