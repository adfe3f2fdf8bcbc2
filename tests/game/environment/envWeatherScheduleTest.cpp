// Tests of the weather module's schedules and frame: the positions of a time in years, the lookups, the day
// effect and weather in force under the overrides, the clouds and the sky chosen.
#include "envImpostorModule.h"
#include "envSchedule.h"
#include "envWeatherModule.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(envSchedule, TheDayScheduleGivesThePhaseItsPredecessorAndTheRamp)
{
    envSchedule day;
    envBuildDaySchedule(day);
    ASSERT_EQ(day.size(), 16u);
    const struct
    {
        float position;
        int32_t current, last;
        float blend;
    } cases[] = {
        {0.078125f, 1, 0, 1.0f}, // year 0: inside the day
        {0.03125f, 0, 3, 1.0f},  // the end of dawn is dawn's, (0.03125 - 0) / 0.00625 clamped
        {0.0f, 0, 3, 0.0f},      // dawn after the night of the last cycle, not yet blended
        {0.034375f, 1, 0, 0.5f}, // half-way into the day's ramp
        {0.15625f, 2, 1, 1.0f},  // the end of twilight
        {0.2f, 3, 2, 1.0f},      // night
        {0.25f, 3, 2, 1.0f},     // the end of the first night is matched before the second dawn
        {0.253125f, 0, 3, 0.5f}, // the second dawn
        {0.9999f, 3, 2, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        const envScheduleLookup found = envLookUpSchedule(day, c.position);
        EXPECT_TRUE(found.m_Matched);
        EXPECT_EQ(found.m_Current, c.current);
        EXPECT_EQ(found.m_Last, c.last);
        EXPECT_NEAR(found.m_Blend, c.blend, 1e-4f);
    }
    // Outside every entry: index 0, blend 1.
    const envScheduleLookup none = envLookUpSchedule(day, 1.5f);
    EXPECT_FALSE(none.m_Matched);
    EXPECT_EQ(none.m_Current, 0);
    EXPECT_EQ(none.m_Last, 0);
    EXPECT_FLOAT_EQ(none.m_Blend, 1.0f);
    EXPECT_FALSE(envLookUpSchedule(envSchedule(), 0.5f).m_Matched);
}

TEST(envSchedule, YearZeroIsHalfPastOneOnASpringDay)
{
    EXPECT_FLOAT_EQ(envSeasonPosition(0.0), 0.125f);
    EXPECT_FLOAT_EQ(envDayPosition(0.0), 0.078125f);
    envSchedule weather;
    envBuildWeatherSchedule(weather);
    ASSERT_EQ(weather.size(), 4u);
    const envScheduleLookup season = envLookUpSchedule(weather, envSeasonPosition(0.0));
    EXPECT_EQ(season.m_Current, 0);
    EXPECT_FLOAT_EQ(season.m_Blend, 1.0f);
    envWeatherModule module;
    EXPECT_FLOAT_EQ(module.GetHourOfDay(), 13.5f);
}

TEST(envWeatherModuleFrame, TheOverridesDecideTheDayEffectInForce)
{
    envWeatherModule weather;
    // The chosen phase starts at day, so year 0 shows the day effect itself.
    weather.Step(0.0, 0.016f, 0.016f);
    EXPECT_EQ(&weather.GetCurrentDayEffect(), &weather.GetDayEffect(1));
    EXPECT_EQ(weather.GetDayLookup().m_Current, 1);
    // The day cycle: position 0 is dawn after night, not yet blended, so the blend holds the night's values.
    weather.SetDayPhase(-1);
    weather.GetDayEffect(3).m_Multiplier = 0.25f;
    weather.GetDayEffect(0).m_Multiplier = 0.75f;
    weather.Step(1.0 - 0.078125, 0.0f, 0.0f);
    EXPECT_NE(&weather.GetCurrentDayEffect(), &weather.GetDayEffect(0));
    EXPECT_FLOAT_EQ(weather.GetCurrentDayEffect().m_Multiplier, 0.25f);
    EXPECT_EQ(weather.GetDayPhase(), 0);
    EXPECT_EQ(weather.GetSkyEffect(), 0);
    EXPECT_FLOAT_EQ(weather.GetSkyBlend(), 0.0f);
    EXPECT_EQ(weather.GetImpostors().GetPhaseA(), 3);
    EXPECT_EQ(weather.GetImpostors().GetPhaseB(), 0);
    // The forced effect beats the chosen phase; a forced index without its effect counts -1.
    weather.SetDayPhase(2);
    weather.SetForcedDayEffect(3);
    weather.Step(0.0, 0.0f, 0.0f);
    EXPECT_EQ(&weather.GetCurrentDayEffect(), &weather.GetDayEffect(3));
    EXPECT_EQ(weather.GetSkyEffect(), 3);
    weather.SetForcedDayEffect(7);
    weather.Step(0.0, 0.0f, 0.0f);
    EXPECT_EQ(&weather.GetCurrentDayEffect(), &weather.GetDayEffect(2));
    EXPECT_EQ(weather.GetImpostors().GetPhaseA(), 2);
}

TEST(envWeatherModuleFrame, AForcedPresetIsActiveAndStopsTheFadeAndAMissingOneCountsMinusOne)
{
    envWeatherModule weather;
    weather.Step(0.0, 0.0f, 0.0f);
    EXPECT_NE(&weather.GetActiveWeather(), &weather.GetPreset(0)) << "the blended weather";
    weather.StartFade(true);
    weather.SetForcedWeather(0);
    weather.Step(0.0, 1.0f, 0.0f);
    EXPECT_EQ(&weather.GetActiveWeather(), &weather.GetPreset(0));
    EXPECT_EQ(weather.GetFadeState(), 0);
    // With a forced weather the sky follows the day schedule whatever the chosen phase.
    weather.SetDayPhase(3);
    weather.Step(0.0, 0.0f, 0.0f);
    EXPECT_EQ(weather.GetSkyEffect(), 1);
    weather.SetForcedWeather(4);
    weather.Step(0.0, 0.0f, 0.0f);
    EXPECT_NE(&weather.GetActiveWeather(), &weather.GetPreset(0));
    EXPECT_EQ(weather.GetSkyEffect(), 3);
}

TEST(envWeatherModuleFrame, CloudsScrollAgainstTheWindAndJumpToZeroBeyondOne)
{
    envWeatherModule weather;
    envWeather& preset = weather.GetPreset(0);
    preset.m_Wind.m_Strength = 2.0f;
    preset.m_Wind.m_Direction[0] = -1.0f;
    preset.m_Wind.m_Direction[1] = 0.0f;
    preset.m_Clouds.m_WindMultiplier1 = 0.25f;
    preset.m_Clouds.m_WindMultiplier2 = 0.5f;
    weather.SetForcedWeather(0);
    const struct
    {
        float start, seconds, layer0, layer1;
    } cases[] = {
        {0.0f, 1.0f, 0.5f, 0.0f}, // layer 1 moves 1.0 from 0 and stays at 1
        {0.5f, 1.0f, 1.0f, 0.0f}, // layer 0 reaches 1.0 exactly and stays; layer 1 goes beyond and jumps
        {0.9f, 0.5f, 0.0f, 1.0f}, // layer 0 beyond 1: 0; layer 1 from 0.5 to 1.0 exactly
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.start);
        weather.SetCloudOffset(0, c.start, 0.0f);
        weather.SetCloudOffset(1, c.start == 0.0f ? 0.0f : 0.5f, 0.0f);
        weather.Step(0.0, 0.0f, c.seconds);
        float u = 0, v = 0;
        weather.GetCloudOffset(0, u, v);
        EXPECT_FLOAT_EQ(u, c.layer0);
        EXPECT_FLOAT_EQ(v, 0.0f);
        weather.GetCloudOffset(1, u, v);
        EXPECT_FLOAT_EQ(u, c.start == 0.0f ? 1.0f : c.layer1);
    }
}

} // namespace
