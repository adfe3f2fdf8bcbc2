// Tests of what the weather module's frame leaves for the rest of the engine: the game shader set's shadow alpha
// and cloud constants, the meshes' night lighting, the debug lines and the sector render context's pointer.
#include "envTestSupport.h"
#include "envWeatherModule.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "mshMesh.h"
#include "qgEngineDx.h"
#include "shdQKLoader.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class envWeatherOutputsTest : public envPresetTest
{
protected:
    void SetUp() override
    {
        envPresetTest::SetUp();
        qgEngineDx::Create();
        // The sample data's presets and day effects.
        Mount((std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "weather").string().c_str());
        m_Loader = std::make_unique<shdQKLoader>();
        ASSERT_TRUE(m_Weather.Ignite(""));
    }
    void TearDown() override
    {
        m_Weather.Shutdown();
        m_Loader.reset();
        mshMesh::SetNightLighting(false);
        qgEngineDx::Destroy();
        envPresetTest::TearDown();
    }

    vhKeptHooks m_Kept;
    std::unique_ptr<shdQKLoader> m_Loader;
    envWeatherModule m_Weather;
};

// The shadow alpha and the cloud constants are the active weather's; the tint is 1 in the map view whatever
// the clouds, and the layers carry their own offsets with the shared scale.
TEST_F(envWeatherOutputsTest, TheShaderSetTakesTheActiveWeathersShadowAndClouds)
{
    envWeather& preset = m_Weather.GetPreset(0);
    preset.m_Shadow.m_Alpha = 0.3f;
    preset.m_Clouds.m_Alpha = 0.25f;
    preset.m_Clouds.m_ScaleFactor = 1024.0f;
    preset.m_Wind.m_Strength = 0.0f;
    m_Weather.SetForcedWeather(0);
    m_Weather.SetCloudOffset(0, 0.5f, -0.25f);
    m_Weather.SetCloudOffset(1, 0.125f, 0.75f);

    const struct
    {
        const char* m_Name;
        bool m_Cameras;
        E_GCM_CameraParam m_Type;
        float m_Tint;
    } cases[] = {
        {"no camera module", false, GCM_CAMERA_GAME, 0.75f},
        {"game camera", true, GCM_CAMERA_GAME, 0.75f},
        {"map view", true, GCM_CAMERA_MAPPY, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::unique_ptr<genCameraModule> cameras;
        if (c.m_Cameras)
        {
            cameras = std::make_unique<genCameraModule>(nullptr);
            cameras->SetCurrentCameraType(c.m_Type);
        }
        m_Weather.Step(0.0, 0.0f, 0.0f);
        const shdQKSettings& settings = m_Loader->GetSettings();
        EXPECT_FLOAT_EQ(settings.m_WeatherFactor, 0.3f);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(settings.m_CloudColor0[i], c.m_Tint);
            EXPECT_EQ(settings.m_CloudColor1[i], 1.0f);
        }
        EXPECT_EQ(settings.m_CloudTransform0[0], 0.5f);
        EXPECT_EQ(settings.m_CloudTransform0[1], -0.25f);
        EXPECT_FLOAT_EQ(settings.m_CloudTransform0[2], 0.01f);
        EXPECT_EQ(settings.m_CloudTransform0[3], 1.0f);
        EXPECT_EQ(settings.m_CloudTransform1[0], 0.125f);
        EXPECT_EQ(settings.m_CloudTransform1[1], 0.75f);
        EXPECT_FLOAT_EQ(settings.m_CloudTransform1[2], 0.01f);
        EXPECT_EQ(settings.m_CloudTransform1[3], 1.0f);
    }
}

// Both cloud layers of the shader set show the weather's cloud texture.
TEST_F(envWeatherOutputsTest, BothCloudLayersShowTheCloudTexture)
{
    alignas(16) static char storage[16];
    const qgTextureCtrl::Texture cloud(reinterpret_cast<qgTextureDx*>(storage), [](qgTextureDx*) {});
    m_Weather.SetTexture(0, cloud);
    m_Weather.Step(0.0, 0.0f, 0.0f);
    const shdQKSettings& settings = m_Loader->GetSettings();
    EXPECT_EQ(settings.m_CloudTextures[0].Get().get(), cloud.get());
    EXPECT_EQ(settings.m_CloudTextures[1].Get().get(), cloud.get());
}

// The meshes light for the night in every phase but the day, whichever way the phase came.
TEST_F(envWeatherOutputsTest, TheMeshesNightLightingIsOnInEveryPhaseButTheDay)
{
    const struct
    {
        int32_t m_Chosen;
        int32_t m_Forced;
        bool m_Night;
    } cases[] = {
        {0, -1, true}, {1, -1, false}, {2, -1, true}, {3, -1, true}, {1, 3, true}, {3, 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "chosen " << c.m_Chosen << ", forced " << c.m_Forced);
        mshMesh::SetNightLighting(!c.m_Night);
        m_Weather.SetDayPhase(c.m_Chosen);
        m_Weather.SetForcedDayEffect(c.m_Forced);
        m_Weather.Step(0.0, 0.0f, 0.0f);
        m_Weather.SetupScene();
        EXPECT_EQ(mshMesh::GetNightLighting(), c.m_Night);
    }
}

// The debug lines name the presets' types and the phases of the last lookups, whatever phase is in force.
TEST_F(envWeatherOutputsTest, TheDebugLinesNameTheLastLookupsWeatherAndPhases)
{
    EXPECT_FALSE(envWeatherModule::DebugInfo()) << "off at start";
    const struct
    {
        double m_Years;
        int32_t m_Chosen;
        const char* m_Day;
    } cases[] = {
        // Year 0 is 13:30, the day after the dawn.
        {0.0, -1, "Current DayEffect: DAY - Last DayEffect: AUBE"},
        {0.0, 3, "Current DayEffect: DAY - Last DayEffect: AUBE"},
        // Day position 0.15625 (year 0.078125) is twilight, 0.178125 the night after it and 0.258125 the next
        // day's dawn, after the night.
        {0.078125, -1, "Current DayEffect: CREPUSCULE - Last DayEffect: DAY"},
        {0.1, -1, "Current DayEffect: NIGHT - Last DayEffect: CREPUSCULE"},
        {0.18, -1, "Current DayEffect: AUBE - Last DayEffect: NIGHT"},
    };
    const std::string type = m_Weather.GetPreset(0).GetTypeName();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Years);
        m_Weather.SetDayPhase(c.m_Chosen);
        m_Weather.Step(c.m_Years, 0.0f, 0.0f);
        qkString weather, day;
        m_Weather.GetDebugTexts(weather, day);
        EXPECT_EQ(std::string(weather.c_str()), "Current Weather: " + type + " - Last Weather: " + type);
        EXPECT_EQ(std::string(day.c_str()), c.m_Day);
    }
}

// A situation may name a day effect's file with the data's folders; the file is found by its name all the same.
TEST_F(envWeatherOutputsTest, ADayEffectNamedWithTheDataFoldersIsFoundByItsName)
{
    Write("jour.ndfx", "<Multiplier>1.75</Multiplier>");
    Mount((std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "weather").string().c_str());
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Weather.Serialize(out));
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    // The day's file name as the stream holds it (count with the zero, characters, zero), then the longer one.
    auto record = [](const std::string& text) {
        std::vector<uint8_t> r;
        envPut32(r, uint32_t(text.size() + 1));
        r.insert(r.end(), text.begin(), text.end());
        r.push_back(0);
        return r;
    };
    const std::vector<uint8_t> shortName = record("jour.ndfx");
    const std::string longText = "\\DATA\\SYSTEM\\NIGHTDAYEFFECT\\jour.ndfx";
    const auto at = std::search(bytes.begin(), bytes.end(), shortName.begin(), shortName.end());
    ASSERT_NE(at, bytes.end());
    const std::vector<uint8_t> longName = record(longText);
    const auto offset = at - bytes.begin();
    bytes.erase(bytes.begin() + offset, bytes.begin() + offset + std::ptrdiff_t(shortName.size()));
    bytes.insert(bytes.begin() + offset, longName.begin(), longName.end());

    envWeatherModule loaded;
    qkStreamBin in;
    in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(loaded.Serialize(in));
    EXPECT_EQ(std::string(loaded.GetDayEffectFile(1).c_str()), longText);
    EXPECT_FLOAT_EQ(loaded.GetDayEffect(1).m_Multiplier, 1.75f);
}

} // namespace
