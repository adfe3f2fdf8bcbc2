// envWorldHooks: the entries of the world's tables that the environment fills while its controller lives.
#include "envWorldHooks.h"

#include "envSkyBox.h"
#include "envWeatherModule.h"
#include "proEnvironmentHooks.h"
#include "qmMatrix.h"
#include "secEnvironmentHooks.h"
#include "sgLight.h"
#include "shdQKWaterSettings.h"
#include "simFireHooks.h"
#include "simTrafficHooks.h"
#include "tcTerrainShaderHooks.h"
#include "wdEnvironmentHooks.h"

#include <algorithm>
#include <cmath>

namespace {

// Looked up afresh on each call, so no hook keeps a pointer to a module that may be gone; callers
// must handle null.
envWeatherModule* Weather()
{
    return envWeatherModule::Get();
}

// The sun's direction of the active weather, of unit length (straight down when it has none).
void SunDirection(const envWeather& weather, float out[3])
{
    const float x = weather.m_Sun.m_Direction[0], y = weather.m_Sun.m_Direction[1], z = weather.m_Sun.m_Direction[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written as a negated test so that NaN fails it too, while isfinite catches an infinite
    // length. Either would otherwise spoil the division below: (0, 3, -4) has length 5 and becomes
    // (0, 0.6, -0.8).
    if (!(length > 0.0f) || !std::isfinite(length))
    {
        out[0] = out[1] = 0.0f;
        out[2] = -1.0f;
        return;
    }
    out[0] = x / length;
    out[1] = y / length;
    out[2] = z / length;
}

// Gathers the sector renderer's light values from two sources: colours, intensity and road factors
// from the day effect; sun direction, shadow, cloud and fog from the weather. On false, out has
// not been touched.
bool DayEffectValues(secDayEffectValues& out)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    const envWeather& active = weather->GetActiveWeather();
    const envDayEffect& day = weather->GetCurrentDayEffect();
    // This direction is the one the light travels in; TerrainLight below hands out the opposite
    // one.
    SunDirection(active, out.m_SunDirection);
    out.m_Ambient = envPackARGB(day.m_Ambient);
    out.m_Diffuse = envPackARGB(day.m_Diffuse);
    out.m_Intensity = day.m_Multiplier;
    out.m_LightMapFactor = day.m_LightmapFactor;
    out.m_RoadSpecFactor = day.m_RoadSpecFactor;
    out.m_RoadSpecPower = day.m_RoadSpecPower;
    out.m_Shadow = active.m_Shadow.m_Alpha;
    out.m_Cloud = active.m_Clouds.m_Alpha;
    out.m_FogStart = active.m_Fog.m_Near;
    out.m_FogEnd = active.m_Fog.m_Far;
    return true;
}

// Returns false and leaves out untouched when no weather module lives.
bool TerrainLight(tcTerrainLight& out)
{
    envWeatherModule* weather = Weather();
    if (weather == nullptr)
        return false;
    const envWeather& active = weather->GetActiveWeather();
    const envDayEffect& day = weather->GetCurrentDayEffect();
    // The terrain's effect takes the direction towards the sun.
    SunDirection(active, out.m_SunDirection);
    // Light falling along (0, 0, -1) is handed over as (0, 0, 1).
    for (float& axis : out.m_SunDirection)
        axis = -axis;
    out.m_SunColour = envPackARGB(day.m_Diffuse);
    out.m_SunIntensity = day.m_Multiplier;
    out.m_AmbientColour = envPackARGB(day.m_Ambient);
    out.m_FogStart = active.m_Fog.m_Near;
    out.m_FogEnd = active.m_Fog.m_Far;
    // The fog colour goes over as four floats, while the sun and ambient colours above are packed
    // into one value each.
    for (int i = 0; i < 4; ++i)
        out.m_FogColour[i] = active.m_Fog.m_FogColor.m_Channels[i];
    out.m_LightMapValue = day.m_LightmapFactor;
    return true;
}

// Serves both the sector hook and the traffic hook; the result is null without a module.
sgNode* SunLight()
{
    envWeatherModule* weather = Weather();
    return weather != nullptr ? weather->GetSunLight() : nullptr;
}

} // namespace

// Fills the hook tables of the world, sectors, props, terrain, fires and traffic. The lambdas
// capture nothing and find the module when called, so a call without one does nothing or returns a
// fallback. An entry added here must also be cleared in envEmptyWorldHooks.
void envFillWorldHooks()
{
    wdEnvironmentHooks& world = wdGetEnvironmentHooks();
    world.m_PrepareSky = [] {
        if (envWeatherModule* weather = Weather())
            weather->SetupScene();
    };
    world.m_WeatherEffects = [] {
        if (envWeatherModule* weather = Weather())
            weather->RenderOverlay();
    };
    world.m_EnvironmentPass = [] {
        if (envWeatherModule* weather = Weather())
            weather->RenderLensFlare();
    };
    world.m_EnvironmentLastPass = [] {
        if (envWeatherModule* weather = Weather())
            weather->TakeImpostorShot();
    };
    world.m_SetWeatherCaptureFlag = [](bool on) {
        if (envWeatherModule* weather = Weather())
            weather->SetSkyBoxEnabled(on);
    };
    world.m_IsWeatherCaptureFlagOn = [] {
        envWeatherModule* weather = Weather();
        // Without a module the flag reads as on.
        return weather == nullptr || weather->IsSkyBoxEnabled();
    };
    world.m_GetForcedWeather = [] {
        envWeatherModule* weather = Weather();
        // Without a module the answer is -1, which Step also treats as no forced preset.
        return weather != nullptr ? weather->GetForcedWeather() : -1;
    };
    world.m_SetForcedWeather = [](int32_t index) {
        if (envWeatherModule* weather = Weather())
            weather->SetForcedWeather(index);
    };
    world.m_ProcessWeather = [] {
        if (envWeatherModule* weather = Weather())
            weather->Process();
    };
    // The mirrored sky is drawn at the eye of the mirrored view.
    world.m_DrawSky = [](const qmMatrix& view) {
        envWeatherModule* weather = Weather();
        envSkyBox* sky = weather != nullptr ? weather->GetSkyBox() : nullptr;
        // A sky box exists here only if the module does, so the second test can use weather
        // without checking it again.
        if (sky == nullptr || !weather->IsSkyBoxEnabled())
            return;
        qmMatrix inverse;
        // The translation of the inverted view matrix is the eye's place in the world. A view that
        // cannot be inverted has no such place, so no sky is drawn for it.
        if (!inverse.Inverse(view))
            return;
        sky->Render(inverse.GetTranslation());
    };

    secEnvironmentHooks& sectors = secGetEnvironmentHooks();
    sectors.m_GetWeatherLight = SunLight;
    sectors.m_GetDayEffect = DayEffectValues;
    // Gives direction times strength in one vector: (0.6, 0.8) at strength 5 becomes (3, 4). It
    // uses the weather in force, so a forced preset changes it, unlike the fires' wind below.
    proGetEnvironmentHooks().m_GetWindVector = [](float& x, float& y) {
        envWeatherModule* weather = Weather();
        if (weather == nullptr)
            return false;
        const envWeatherWind& wind = weather->GetActiveWeather().m_Wind;
        x = wind.m_Direction[0] * wind.m_Strength;
        y = wind.m_Direction[1] * wind.m_Strength;
        return true;
    };

    tcTerrainShaderHooks& terrain = tcGetTerrainShaderHooks();
    terrain.m_GetLight = TerrainLight;
    terrain.m_ApplyAmbientAndSun = []() {
        if (envWeatherModule* weather = Weather())
            weather->ApplyAmbientAndSun();
    };
    terrain.m_GetSkyTexture = []() -> qgTextureDx* {
        envWeatherModule* weather = Weather();
        envSkyBox* sky = weather != nullptr ? weather->GetSkyBox() : nullptr;
        // The caller gets a bare pointer and no share in the texture, so it must not release it.
        return sky != nullptr ? sky->GetCubeMap().get() : nullptr;
    };
    terrain.m_GetWaterColour = [](float colour[4]) {
        envWeatherModule* weather = Weather();
        if (weather == nullptr)
            return false;
        for (int i = 0; i < 4; ++i)
            colour[i] = weather->GetActiveWeather().m_Water.m_Color.m_Channels[i];
        return true;
    };
    // The water's parameter block: the current weather's water colour (RGBA), then the current day effect's
    // water settings (speed, scale, perturbation, water fresnel bias and power, reflection fresnel bias and
    // power, opacity).
    terrain.m_GetWaterParameters = [](float parameters[12]) {
        envWeatherModule* weather = Weather();
        if (weather == nullptr)
            return false;
        // The colour fills entries 0 to 3, and the eight settings below fill 4 to 11.
        for (int i = 0; i < 4; ++i)
            parameters[i] = weather->GetActiveWeather().m_Water.m_Color.m_Channels[i];
        const shdQKWaterSettings& water = weather->GetCurrentDayEffect().m_Water;
        // The order of this list is the layout of the block, so moving an entry changes which
        // parameter the receiver reads.
        const float settings[8] = {water.m_Speed,
                                   water.m_Scale,
                                   water.m_Perturbation,
                                   water.m_WaterFresnelBias,
                                   water.m_WaterFresnelPower,
                                   water.m_ReflFresnelBias,
                                   water.m_ReflFresnelPower,
                                   water.m_Opacity};
        std::copy(settings, settings + 8, parameters + 4);
        return true;
    };

    // The fires spread with the simulation's weather, which every machine of a game computes alike.
    simGetFireHooks().m_GetWind = [](float& x, float& y, float& strength, float& dryness) {
        envWeatherModule* weather = Weather();
        if (weather == nullptr)
            return false;
        // GetSimWeather works from the city's step clock and the schedule, not from the active
        // weather, so forced presets and frame blending cannot make machines differ. Direction and
        // strength go out separately here, not multiplied.
        const envSimWeather sim = weather->GetSimWeather();
        x = sim.m_WindX;
        y = sim.m_WindY;
        strength = sim.m_Strength;
        dryness = sim.m_Dryness;
        return true;
    };
    simGetTrafficHooks().m_GetObjectLight = SunLight;
}

// Sets every entry that envFillWorldHooks fills back to null, so the tables no longer lead into
// the environment's code. Callers of the hooks must therefore expect empty entries.
void envEmptyWorldHooks()
{
    wdEnvironmentHooks& world = wdGetEnvironmentHooks();
    world.m_PrepareSky = nullptr;
    world.m_WeatherEffects = nullptr;
    world.m_EnvironmentPass = nullptr;
    world.m_EnvironmentLastPass = nullptr;
    world.m_SetWeatherCaptureFlag = nullptr;
    world.m_IsWeatherCaptureFlagOn = nullptr;
    world.m_DrawSky = nullptr;
    world.m_GetForcedWeather = nullptr;
    world.m_SetForcedWeather = nullptr;
    world.m_ProcessWeather = nullptr;
    secEnvironmentHooks& sectors = secGetEnvironmentHooks();
    sectors.m_GetWeatherLight = nullptr;
    sectors.m_GetDayEffect = nullptr;
    proGetEnvironmentHooks().m_GetWindVector = nullptr;
    tcTerrainShaderHooks& terrain = tcGetTerrainShaderHooks();
    terrain.m_GetLight = nullptr;
    terrain.m_ApplyAmbientAndSun = nullptr;
    terrain.m_GetSkyTexture = nullptr;
    terrain.m_GetWaterColour = nullptr;
    terrain.m_GetWaterParameters = nullptr;
    simGetFireHooks().m_GetWind = nullptr;
    simGetTrafficHooks().m_GetObjectLight = nullptr;
}
