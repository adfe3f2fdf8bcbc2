// Tests of the water's day-effect block: the water module copies the current day effect's water block over the
// render settings' "Water" each frame and sets its animation time, and keeps the settings' block without one.
#include "WaterDayEffectHooks.h"

#include "envWeatherModule.h"
#include "shdQKLoader.h"
#include "tcWaterModule.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

class WaterDayEffectHooksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FillWaterDayEffectHooks();
        // The settings are shared beyond this test, so their water block is copied here and put
        // back in TearDown.
        m_Kept = GetShdQKLoader().GetSettings().m_Water;
    }
    void TearDown() override { GetShdQKLoader().GetSettings().m_Water = m_Kept; }

    // A water block whose every member differs from the defaults, by the day phase.
    static void FillBlock(shdQKWaterSettings& water, float phase)
    {
        // The phase shifts each value but the animation time, so blocks of different phases can be
        // told apart: phase 3 gives a speed of 3.01 and a surface colour of 0xFF102033.
        water.m_Speed = 0.01f + phase;
        water.m_Scale = 2.0f + phase;
        water.m_Perturbation = 0.05f + phase;
        water.m_WaterFresnelBias = 0.3f + phase;
        water.m_WaterFresnelPower = 4.0f + phase;
        water.m_SurfaceColor = qgColor(0xFF102030u + uint32_t(phase));
        water.m_DeepColor = qgColor(0xFF405060u + uint32_t(phase));
        water.m_ReflFresnelBias = 0.6f + phase;
        water.m_ReflFresnelPower = 3.0f + phase;
        water.m_Opacity = 0.5f + phase;
        // The same for each phase and unlike the times the tests set, so a 99 that is still there
        // shows a block whose time was not written.
        water.m_AnimationTime = 99.0f;
    }

    vhKeptHooks m_Hooks;
    shdQKWaterSettings m_Kept;
};

// Leaves out m_AnimationTime, which the update sets by itself. The floats are compared exactly
// because they are expected to be copied, not computed.
void ExpectSameBlock(const shdQKWaterSettings& a, const shdQKWaterSettings& b)
{
    EXPECT_EQ(a.m_Speed, b.m_Speed);
    EXPECT_EQ(a.m_Scale, b.m_Scale);
    EXPECT_EQ(a.m_Perturbation, b.m_Perturbation);
    EXPECT_EQ(a.m_WaterFresnelBias, b.m_WaterFresnelBias);
    EXPECT_EQ(a.m_WaterFresnelPower, b.m_WaterFresnelPower);
    EXPECT_EQ(a.m_SurfaceColor.m_Value, b.m_SurfaceColor.m_Value);
    EXPECT_EQ(a.m_DeepColor.m_Value, b.m_DeepColor.m_Value);
    EXPECT_EQ(a.m_ReflFresnelBias, b.m_ReflFresnelBias);
    EXPECT_EQ(a.m_ReflFresnelPower, b.m_ReflFresnelPower);
    EXPECT_EQ(a.m_Opacity, b.m_Opacity);
}

} // namespace

TEST_F(WaterDayEffectHooksTest, EachFrameTheCurrentDayEffectsWaterBlockReplacesTheSettingsWaterWithTheRealTime)
{
    envWeatherModule weather;
    // All phases are filled before the first update, so taking the block of a wrong phase would
    // show.
    for (int32_t phase = 0; phase < envWeatherModule::DAY_EFFECTS; ++phase)
        FillBlock(weather.GetDayEffect(phase).m_Water, float(phase));
    // The phases go forward and back again, so a block left over from the previous round would
    // fail the comparison.
    for (int32_t phase : {0, 3, 1})
    {
        SCOPED_TRACE(phase);
        weather.SetDayPhase(phase);
        // The time is in milliseconds and changes with the phase: 2503 for phase 3 becomes 2.503
        // seconds.
        tcWaterModule::UpdateWaterSettings(2500u + uint32_t(phase));
        const shdQKWaterSettings& water = GetShdQKLoader().GetSettings().m_Water;
        ExpectSameBlock(water, weather.GetDayEffect(phase).m_Water);
        EXPECT_FLOAT_EQ(water.m_AnimationTime, 2.5f + 0.001f * float(phase));
        // The day effect's own block keeps its values.
        EXPECT_EQ(weather.GetDayEffect(phase).m_Water.m_AnimationTime, 99.0f);
    }
}

TEST_F(WaterDayEffectHooksTest, WithoutAWeatherModuleTheSettingsKeepTheirWaterAndTakeTheTime)
{
    shdQKWaterSettings& water = GetShdQKLoader().GetSettings().m_Water;
    FillBlock(water, 7.0f);
    // A second block filled from the same phase serves as the expected value, since water refers
    // to the live settings that the update writes to.
    shdQKWaterSettings before;
    FillBlock(before, 7.0f);
    // The case rests on this: a weather module left over from elsewhere would supply a block of
    // its own.
    ASSERT_EQ(envWeatherModule::Get(), nullptr);
    tcWaterModule::UpdateWaterSettings(1000u);
    ExpectSameBlock(water, before);
    EXPECT_FLOAT_EQ(water.m_AnimationTime, 1.0f);
}
