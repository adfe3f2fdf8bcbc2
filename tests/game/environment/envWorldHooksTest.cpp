// Tests of what the environment gives the world while its controller runs: the frame's environment steps, the
// weather's light, wind and day effect for the other subsystems, the sun light and the simulation's weather.
#include "dispDev.h"
#include "envEnvironmentController.h"
#include "envSkyBox.h"
#include "envTestSupport.h"
#include "envWeatherModule.h"
#include "pfRenderSystem.h"
#include "proEnvironmentHooks.h"
#include "qgEngineDx.h"
#include "secEnvironmentHooks.h"
#include "sgLight.h"
#include "shdQKWaterSettings.h"
#include "simCity.h"
#include "simFireHooks.h"
#include "simTrafficHooks.h"
#include "tcTerrainShaderHooks.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "wdEnvironmentHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

class envWorldHooksTest : public envPresetTest
{
protected:
    void SetUp() override
    {
        envPresetTest::SetUp();
        qgEngineDx::Create();
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        envPresetTest::TearDown();
    }
    // The sample data's winter preset: sun (-4000, 3000, 3000), fog 60000 to 300000, wind (0.8, 0.6) x 1.5,
    // dryness 0.05.
    void WritePreset()
    {
        Mount((std::filesystem::path(vhTestPath("VH_DATA_DIR")) / "system" / "weather").string().c_str());
    }

    vhKeptHooks m_Kept;
};

// Every entry the controller fills, by name, with the test that it is filled.
struct Entry
{
    const char* m_Name;
    std::function<bool()> m_IsFilled;
};

std::vector<Entry> Entries()
{
    wdEnvironmentHooks& world = wdGetEnvironmentHooks();
    secEnvironmentHooks& sectors = secGetEnvironmentHooks();
    tcTerrainShaderHooks& terrain = tcGetTerrainShaderHooks();
    return {
        {"PrepareSky", [&] { return world.m_PrepareSky.IsFilled(); }},
        {"WeatherEffects", [&] { return world.m_WeatherEffects.IsFilled(); }},
        {"EnvironmentPass", [&] { return world.m_EnvironmentPass.IsFilled(); }},
        {"EnvironmentLastPass", [&] { return world.m_EnvironmentLastPass.IsFilled(); }},
        {"SetWeatherCaptureFlag", [&] { return world.m_SetWeatherCaptureFlag.IsFilled(); }},
        {"IsWeatherCaptureFlagOn", [&] { return world.m_IsWeatherCaptureFlagOn.IsFilled(); }},
        {"DrawSky", [&] { return world.m_DrawSky.IsFilled(); }},
        {"GetForcedWeather", [&] { return world.m_GetForcedWeather.IsFilled(); }},
        {"SetForcedWeather", [&] { return world.m_SetForcedWeather.IsFilled(); }},
        {"ProcessWeather", [&] { return world.m_ProcessWeather.IsFilled(); }},
        {"GetWeatherLight", [&] { return sectors.m_GetWeatherLight.IsFilled(); }},
        {"GetDayEffect", [&] { return sectors.m_GetDayEffect.IsFilled(); }},
        {"GetCloudLayers", [&] { return sectors.m_GetCloudLayers.IsFilled(); }},
        {"GetCloudTexture", [&] { return sectors.m_GetCloudTexture.IsFilled(); }},
        {"GetWindVector", [] { return proGetEnvironmentHooks().m_GetWindVector.IsFilled(); }},
        {"GetLight", [&] { return terrain.m_GetLight.IsFilled(); }},
        {"ApplyAmbientAndSun", [&] { return terrain.m_ApplyAmbientAndSun.IsFilled(); }},
        {"GetSkyTexture", [&] { return terrain.m_GetSkyTexture.IsFilled(); }},
        {"GetWaterColour", [&] { return terrain.m_GetWaterColour.IsFilled(); }},
        {"GetWaterParameters", [&] { return terrain.m_GetWaterParameters.IsFilled(); }},
        {"GetWind", [] { return simGetFireHooks().m_GetWind.IsFilled(); }},
        {"GetObjectLight", [] { return simGetTrafficHooks().m_GetObjectLight.IsFilled(); }},
    };
}

TEST_F(envWorldHooksTest, TheControllerFillsItsEntriesAtIgniteAndEmptiesThemAtShutdown)
{
    envEnvironmentController controller;
    for (const Entry& entry : Entries())
        EXPECT_FALSE(entry.m_IsFilled()) << entry.m_Name;
    ASSERT_TRUE(controller.Ignite(""));
    for (const Entry& entry : Entries())
        EXPECT_TRUE(entry.m_IsFilled()) << entry.m_Name;
    controller.Shutdown();
    for (const Entry& entry : Entries())
        EXPECT_FALSE(entry.m_IsFilled()) << entry.m_Name;
}

// The frame's steps reach the weather module: the scene set-up places the sun, the capture flag is the sky
// box's switch, and the lights the meshes and the traffic take are the module's sun.
TEST_F(envWorldHooksTest, TheFramesStepsReachTheWeatherModule)
{
    WritePreset();
    envEnvironmentController controller;
    ASSERT_TRUE(controller.Ignite(""));
    envWeatherModule& weather = *controller.GetWeatherModule();
    controller.Process();
    wdEnvironmentHooks& world = wdGetEnvironmentHooks();
    world.m_PrepareSky();
    sgLight* sun = weather.GetSunLight();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(secGetEnvironmentHooks().m_GetWeatherLight(), sun);
    EXPECT_EQ(simGetTrafficHooks().m_GetObjectLight(), sun);
    // The sun stands at the preset's sun position and shines towards the origin, in the day's colours.
    const float* position = sun->GetModel().GetWorldPosition();
    EXPECT_EQ(position[0], -4000.0f);
    EXPECT_EQ(position[1], 3000.0f);
    EXPECT_EQ(position[2], 3000.0f);
    EXPECT_EQ(sun->GetLocalPosition().x, -4000.0f) << "the node stands where its light does";
    const P3f& target = sun->GetModel().GetTarget();
    const float length = std::sqrt(4000.0f * 4000.0f + 3000.0f * 3000.0f * 2.0f);
    EXPECT_NEAR(target.x, -4000.0f + 4000.0f / length, 1e-3f);
    EXPECT_NEAR(target.z, 3000.0f - 3000.0f / length, 1e-3f);
    EXPECT_EQ(sun->GetModel().GetDiffuse(), weather.GetCurrentDayEffect().GetColorDiffuse().m_Value);
    EXPECT_EQ(sun->GetModel().GetMultiplier(), weather.GetCurrentDayEffect().m_Multiplier);
    EXPECT_FALSE(sun->GetModel().IsUsingAttenuation());

    EXPECT_TRUE(world.m_IsWeatherCaptureFlagOn());
    world.m_SetWeatherCaptureFlag(false);
    EXPECT_FALSE(weather.IsSkyBoxEnabled());
    EXPECT_FALSE(world.m_IsWeatherCaptureFlagOn());
    world.m_SetWeatherCaptureFlag(true);
    EXPECT_TRUE(weather.IsSkyBoxEnabled());
    // The forced weather is the module's, and its frame step runs with it.
    EXPECT_EQ(world.m_GetForcedWeather(), weather.GetForcedWeather());
    world.m_SetForcedWeather(1);
    EXPECT_EQ(weather.GetForcedWeather(), 1);
    world.m_ProcessWeather();
    world.m_SetForcedWeather(-1);
    EXPECT_EQ(world.m_GetForcedWeather(), -1);
    // The other steps run on the null device without a sky to draw.
    world.m_WeatherEffects();
    world.m_EnvironmentPass();
    world.m_EnvironmentLastPass();
    world.m_DrawSky(qmMatrix(true));
    controller.Shutdown();
    // Without the weather the capture flag reads on.
    EXPECT_TRUE(world.m_IsWeatherCaptureFlagOn());
}

// The sectors take the sun's direction from the sun, the terrain towards it; both the day effect's colours and
// the weather's fog.
TEST_F(envWorldHooksTest, TheSectorsAndTheTerrainSeeTheWeathersLight)
{
    WritePreset();
    envEnvironmentController controller;
    ASSERT_TRUE(controller.Ignite(""));
    envWeatherModule& weather = *controller.GetWeatherModule();
    controller.Process();
    const envDayEffect& day = weather.GetCurrentDayEffect();
    secDayEffectValues values;
    ASSERT_TRUE(secGetEnvironmentHooks().m_GetDayEffect(values));
    tcTerrainLight light;
    ASSERT_TRUE(tcGetTerrainShaderHooks().m_GetLight(light));
    const float length = std::sqrt(4000.0f * 4000.0f + 3000.0f * 3000.0f * 2.0f);
    EXPECT_NEAR(values.m_SunDirection[0], 4000.0f / length, 1e-5f);
    EXPECT_NEAR(values.m_SunDirection[2], -3000.0f / length, 1e-5f);
    EXPECT_NEAR(light.m_SunDirection[0], -4000.0f / length, 1e-5f);
    EXPECT_NEAR(light.m_SunDirection[2], 3000.0f / length, 1e-5f);
    EXPECT_EQ(values.m_Ambient, envPackARGB(day.m_Ambient));
    EXPECT_EQ(light.m_AmbientColour, envPackARGB(day.m_Ambient));
    EXPECT_EQ(values.m_Diffuse, envPackARGB(day.m_Diffuse));
    EXPECT_EQ(values.m_Intensity, day.m_Multiplier);
    EXPECT_EQ(values.m_FogStart, 60000.0f);
    EXPECT_EQ(light.m_FogEnd, 300000.0f);
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(proGetEnvironmentHooks().m_GetWindVector(x, y));
    EXPECT_FLOAT_EQ(x, 0.8f * 1.5f);
    EXPECT_FLOAT_EQ(y, 0.6f * 1.5f);
    controller.Shutdown();
}

// The water's parameter block is the current weather's water colour, then the current day effect's water
// settings; a change of either shows in the next answer.
TEST_F(envWorldHooksTest, TheWatersParametersAreTheWeathersColourAndTheDayEffectsWater)
{
    envEnvironmentController controller;
    ASSERT_TRUE(controller.Ignite(""));
    envWeatherModule& weather = *controller.GetWeatherModule();
    controller.Process();
    shdQKWaterSettings& water = weather.GetCurrentDayEffect().m_Water;
    water.m_Speed = 0.5f;
    water.m_Scale = 2.0f;
    water.m_Perturbation = 0.25f;
    water.m_WaterFresnelBias = 0.125f;
    water.m_WaterFresnelPower = 3.0f;
    water.m_ReflFresnelBias = 0.75f;
    water.m_ReflFresnelPower = 4.0f;
    water.m_Opacity = 0.625f;
    float colour[4] = {};
    ASSERT_TRUE(tcGetTerrainShaderHooks().m_GetWaterColour(colour));
    float block[12] = {};
    ASSERT_TRUE(tcGetTerrainShaderHooks().m_GetWaterParameters(block));
    const float expected[12] = {colour[0], colour[1], colour[2], colour[3], 0.5f, 2.0f,
                                0.25f,     0.125f,    3.0f,      0.75f,     4.0f, 0.625f};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(block[i], expected[i]) << "word " << i;
    water.m_Opacity = 0.5f;
    ASSERT_TRUE(tcGetTerrainShaderHooks().m_GetWaterParameters(block));
    EXPECT_EQ(block[11], 0.5f);
    controller.Shutdown();
    EXPECT_FALSE(tcGetTerrainShaderHooks().m_GetWaterParameters(block)) << "emptied at shutdown";
}

// The ambient colour goes to the device, and the frame's device lights are the sun alone.
TEST_F(envWorldHooksTest, TheAmbientAndTheSunGoToTheDevice)
{
    qgEngineDx* engine = qgEngineDx::Get();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    envEnvironmentController controller;
    ASSERT_TRUE(controller.Ignite(""));
    envWeatherModule& weather = *controller.GetWeatherModule();
    controller.Process();
    weather.GetCurrentDayEffect().m_Ambient = envColor{{0.5f, 0.25f, 1.0f, 1.0f}};
    weather.ApplyAmbientAndSun();
    float ambient[4];
    engine->GetDispDev().GetAmbient(ambient);
    EXPECT_NEAR(ambient[0], 0.5f, 0.01f);
    EXPECT_NEAR(ambient[1], 0.25f, 0.01f);
    EXPECT_NEAR(ambient[2], 1.0f, 0.01f);
    ASSERT_EQ(engine->GetDispDev().GetLitLightCount(), 1u);
    EXPECT_EQ(engine->GetDispDev().GetLitLight(0), &weather.GetSunLight()->GetModel());
    weather.ApplyAmbientAndSun();
    EXPECT_EQ(engine->GetDispDev().GetLitLightCount(), 1u) << "the lights are reset first";
    // The terrain's drawing asks for the same through its table.
    engine->GetDispDev().ResetLights(true);
    weather.GetCurrentDayEffect().m_Ambient = envColor{{0.0f, 1.0f, 0.0f, 1.0f}};
    tcGetTerrainShaderHooks().m_ApplyAmbientAndSun();
    engine->GetDispDev().GetAmbient(ambient);
    EXPECT_NEAR(ambient[0], 0.0f, 0.01f);
    EXPECT_NEAR(ambient[1], 1.0f, 0.01f);
    ASSERT_EQ(engine->GetDispDev().GetLitLightCount(), 1u);
    EXPECT_EQ(engine->GetDispDev().GetLitLight(0), &weather.GetSunLight()->GetModel());
    controller.Shutdown();
}

// The simulation's weather follows the step clock only: the frame's rhythm, the editor's forced preset, the
// player's chosen phase and the frame's blended weather leave it as it is, and the fires' wind is it.
TEST_F(envWorldHooksTest, TheSimulationsWeatherIsTheScheduleAtTheStepClock)
{
    WritePreset();
    envEnvironmentController controller;
    ASSERT_TRUE(controller.Ignite(""));
    envWeatherModule& weather = *controller.GetWeatherModule();
    const struct
    {
        const char* m_Name;
        std::vector<int64_t> m_Frames;
    } rhythms[] = {
        {"16 ms", std::vector<int64_t>(300, 16)},
        {"33 ms", std::vector<int64_t>(145, 33) /* 4785 ms */},
        {"ragged", {1, 500, 3, 1200, 81, 7, 2000, 993}},
    };
    std::vector<float> reached;
    for (const auto& rhythm : rhythms)
    {
        SCOPED_TRACE(rhythm.m_Name);
        simCity city;
        int64_t total = 0;
        for (size_t i = 0; i < rhythm.m_Frames.size(); ++i)
        {
            city.Step(rhythm.m_Frames[i]);
            total += rhythm.m_Frames[i];
            // The frames draw in between with whatever the player and the editor chose.
            weather.SetForcedWeather(i % 2 == 0 ? 0 : -1);
            weather.SetDayPhase(int32_t(i % 5) - 1);
            weather.Step(double(i) * 0.01, 0.016f, 0.033f);
        }
        ASSERT_EQ(city.GetStepClock(), total);
        const envSimWeather sim = weather.GetSimWeather();
        EXPECT_FLOAT_EQ(sim.m_WindX, 0.8f);
        EXPECT_FLOAT_EQ(sim.m_WindY, 0.6f);
        EXPECT_FLOAT_EQ(sim.m_Strength, 1.5f);
        EXPECT_FLOAT_EQ(sim.m_Dryness, 0.05f);
        float x = 0, y = 0, strength = 0, dryness = 0;
        ASSERT_TRUE(simGetFireHooks().m_GetWind(x, y, strength, dryness));
        EXPECT_EQ(x, sim.m_WindX);
        EXPECT_EQ(strength, sim.m_Strength);
        EXPECT_EQ(dryness, sim.m_Dryness);
        // The city's state hash holds it once the module has seen the city.
        controller.Process();
        EXPECT_TRUE(city.GetStateHashParts().IsRegistered(envWeatherModule::STATE_HASH_PART));
        const uint32_t hash = city.ComputeStateHash();
        weather.GetPreset(0).m_Wind.m_Strength = 2.5f;
        EXPECT_NE(city.ComputeStateHash(), hash) << "the presets' wind is in the hash";
        weather.GetPreset(0).m_Wind.m_Strength = 1.5f;
        EXPECT_EQ(city.ComputeStateHash(), hash);
        reached.push_back(float(envWeatherModule::GetStepYears(&city)));
    }
    EXPECT_FLOAT_EQ(reached[0], 4.8f / 720.0f);
    controller.Shutdown();
}

} // namespace
