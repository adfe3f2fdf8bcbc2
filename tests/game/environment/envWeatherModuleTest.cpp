// Tests of the environment clock and the weather module: the hour and half-day of a time in years, the fade,
// the cloud offsets, the impostor capture step and the lens flare's night flag.
#include "envWeatherModule.h"
#include "envClock.h"
#include "envWeatherHooks.h"

#include "qgEngineDx.h"
#include "secEnvironmentHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(envClock, TheHourAndHalfDayFollowTheYearShiftedByAQuarterHalfDay)
{
    const struct
    {
        double years;
        int32_t halfDay;
        bool day;
        float hour;
    } cases[] = {
        {0.0, 0, true, 13.5f},
        {0.046875, 1, false, 18.0f},
        {0.046875 + 0.0625, 1, false, 0.0f},
        {0.171875, 2, true, 6.0f},
        {1.0, 0, true, 13.5f},
        {0.921875, 0, true, 6.0f},
        {0.921875 - 0.0625, 7, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.years);
        EXPECT_EQ(envGetHalfDay(c.years), c.halfDay);
        EXPECT_EQ(envIsDaytime(c.years), c.day);
        EXPECT_NEAR(envGetHourOfDay(c.years), c.hour, 1e-4f);
    }
    // Without a city the clock stands at year 0.
    EXPECT_FLOAT_EQ(GetHourOfDay(), 13.5f);
}

TEST(envWeatherModule, ARisingFadeClimbsInFifthsAndEndsAfterFiveSeconds)
{
    envWeatherModule weather;
    weather.StartFade(true);
    const float rising[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f};
    for (float expected : rising)
    {
        weather.UpdateFade(1.0f);
        EXPECT_FLOAT_EQ(weather.GetFadeValue(), expected);
        EXPECT_EQ(weather.GetFadeState(), 1);
    }
    // Elapsed now equals 5.0, which does not end the fade; the sixth step does.
    EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 5.0f);
    weather.UpdateFade(1.0f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    EXPECT_EQ(weather.GetFadeState(), 0);
    EXPECT_FLOAT_EQ(weather.GetFadeElapsed(), 0.0f);
    // Idle: nothing changes.
    weather.UpdateFade(3.0f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    // Falling from 1 to 0.
    weather.StartFade(false);
    weather.UpdateFade(2.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 1.0f);
    weather.UpdateFade(2.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 0.5f);
    weather.UpdateFade(0.5f);
    EXPECT_FLOAT_EQ(weather.GetFadeValue(), 0.0f);
    EXPECT_EQ(weather.GetFadeState(), 0);
}

TEST(envWeatherModule, CloudOffsetsStartAtZeroAndReachTheEffectsThroughTheSectors)
{
    vhKeptHooks kept;
    envWeatherModule weather;
    for (int32_t layer = 0; layer < 2; ++layer)
    {
        float u = 1.0f, v = 1.0f;
        weather.GetCloudOffset(layer, u, v);
        EXPECT_EQ(u, 0.0f);
        EXPECT_EQ(v, 0.0f);
    }
    secCloudLayers layers;
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudLayers(layers));
    weather.Ignite("");
    weather.SetCloudOffset(1, 0.25f, 0.5f);
    weather.SetCloudScaleFactor(1024.0f);
    ASSERT_TRUE(secGetEnvironmentHooks().m_GetCloudLayers(layers));
    EXPECT_EQ(layers.m_Offset[1][0], 0.25f);
    EXPECT_EQ(layers.m_Offset[1][1], 0.5f);
    EXPECT_EQ(layers.m_Offset[0][0], 0.0f);
    EXPECT_FLOAT_EQ(layers.m_Scale, 0.01f);
    weather.Shutdown();
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudLayers.IsFilled());
}

TEST(envWeatherModule, TheCloudTextureIsANewShareOfReferenceZeroWhileTheModuleRuns)
{
    vhKeptHooks kept;
    // A stand-in texture: the module only counts shares of it.
    alignas(16) static char storage[16];
    const qgTextureCtrl::Texture cloud(reinterpret_cast<qgTextureDx*>(storage), [](qgTextureDx*) {});
    envWeatherModule weather;
    EXPECT_FALSE(weather.GetCloudTexture(0));
    weather.SetTexture(0, cloud);
    {
        const qgTextureCtrl::Texture share = weather.GetCloudTexture(0);
        EXPECT_EQ(share.get(), cloud.get());
        EXPECT_EQ(cloud.use_count(), 3);
    }
    EXPECT_EQ(cloud.use_count(), 2);
    EXPECT_FALSE(weather.GetCloudTexture(1));
    EXPECT_FALSE(weather.GetCloudTexture(1000));
    // An empty reference past the end files nothing; at 0 it releases the cloud.
    weather.SetTexture(5, qgTextureCtrl::Texture());
    EXPECT_FALSE(weather.GetCloudTexture(5));

    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudTexture.IsFilled());
    weather.Ignite("");
    EXPECT_EQ(secGetEnvironmentHooks().m_GetCloudTexture(0), cloud.get());
    EXPECT_EQ(secGetEnvironmentHooks().m_GetCloudTexture(1), nullptr);
    weather.Shutdown();
    EXPECT_FALSE(secGetEnvironmentHooks().m_GetCloudTexture.IsFilled());
    EXPECT_EQ(cloud.use_count(), 1);
    weather.SetTexture(0, cloud);
    weather.SetTexture(0, qgTextureCtrl::Texture());
    EXPECT_FALSE(weather.GetCloudTexture(0));
    EXPECT_EQ(cloud.use_count(), 1);
}

TEST(envWeatherModule, ACaptureOfCountdownNRequestsNPlusOneShotsThenReleasesTheForcedDay)
{
    qgEngineDx* engine = qgEngineDx::Create();
    const struct
    {
        int32_t countdown;
        int32_t rect[4];
        bool whole;
    } cases[] = {{0, {0, 0, 0, 0}, true}, {2, {10, 20, 74, 84}, false}, {1, {10, 20, 74, 0}, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.countdown);
        envWeatherModule weather;
        weather.SetForcedDayEffect(3);
        envImpostorCapture& capture = weather.GetImpostorCapture();
        capture.m_nCountdown = c.countdown;
        capture.m_Name = "tree";
        for (int i = 0; i < 4; ++i)
            capture.m_Rect[i] = c.rect[i];
        std::vector<std::string> names;
        for (int frame = 0; frame < c.countdown + 3; ++frame)
        {
            engine->RequestScreenshot(nullptr, nullptr, 0);
            weather.CaptureImpostorStep();
            if (!engine->IsScreenShotPending())
                continue;
            names.push_back(engine->GetScreenShotName().c_str());
            EXPECT_EQ(engine->GetScreenShotRect().right, c.whole ? 0 : c.rect[2]);
            if (capture.m_nCountdown >= 0)
            {
                EXPECT_EQ(weather.GetForcedDayEffect(), 3);
            }
        }
        ASSERT_EQ(names.size(), size_t(c.countdown + 1));
        for (int32_t i = 0; i <= c.countdown; ++i)
            EXPECT_EQ(names[size_t(i)],
                      "..\\Data\\environment\\impostors\\tree_" + std::to_string(c.countdown - i) + ".bmp");
        EXPECT_EQ(weather.GetForcedDayEffect(), -1);
        EXPECT_TRUE(weather.NeedsRefresh());
        for (int32_t side : capture.m_Rect)
            EXPECT_EQ(side, 0);
    }
    qgEngineDx::Destroy();
}

TEST(envWeatherModule, TheLensFlareOfTheCurrentDayIsDrawnWithTheNightFlagInPhaseThree)
{
    vhKeptHooks kept;
    std::vector<std::pair<int32_t, bool>> drawn;
    static std::vector<std::pair<int32_t, bool>>* s_Drawn = nullptr;
    s_Drawn = &drawn;
    envGetWeatherHooks().m_DrawLensFlare = [](int32_t day, qgCamera*, bool, bool night) {
        s_Drawn->push_back({day, night});
    };
    envWeatherModule weather;
    EXPECT_EQ(weather.GetDayPhase(), 1);
    for (int32_t phase : {0, 1, 2, 3})
    {
        weather.SetDayPhase(phase);
        EXPECT_EQ(weather.GetDayPhase(), phase);
        weather.DrawLensFlare();
    }
    const std::vector<std::pair<int32_t, bool>> expected = {{0, false}, {1, false}, {2, false}, {3, true}};
    EXPECT_EQ(drawn, expected);
}

} // namespace
