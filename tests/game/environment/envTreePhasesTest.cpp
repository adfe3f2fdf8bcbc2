// Tests of the trees' day and night: the low-detail sets named after the day phases and the blend between them.
#include "envWeatherModule.h"
#include "qkString.h"
#include "stCtrl.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string SetName(const stCtrl& trees, uint32_t index)
{
    return trees.GetLowDetailTextureSetName(index).c_str();
}

TEST(envTreePhases, TheTreesShowTheLastAndTheCurrentPhaseOrTheOneInForce)
{
    const struct
    {
        const char* m_Case;
        int32_t m_Chosen;
        int32_t m_Forced;
        int32_t m_Last;
        int32_t m_Current;
        float m_Blend;
        const char* m_Set0;
        const char* m_Set1;
    } cases[] = {
        {"the day cycle from night to dawn", -1, -1, 3, 0, 0.25f, "Night", "Dawn"},
        {"the day cycle from dawn to day", -1, -1, 0, 1, 1.0f, "Dawn", "Day"},
        {"the player's chosen twilight", 2, -1, 0, 1, 0.5f, "Twilight", "Twilight"},
        {"the editor's forced dawn over the chosen phase", 3, 0, 1, 2, 0.75f, "Dawn", "Dawn"},
        {"the editor's forced night", -1, 3, 1, 2, 0.0f, "Night", "Night"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Case);
        envWeatherModule weather;
        stCtrl trees;
        weather.SetDayPhase(c.m_Chosen);
        weather.SetForcedDayEffect(c.m_Forced);
        weather.SetTreePhases(&trees, weather.GetDayEffect(c.m_Last), weather.GetDayEffect(c.m_Current), c.m_Blend);
        EXPECT_EQ(SetName(trees, 0), c.m_Set0);
        EXPECT_EQ(SetName(trees, 1), c.m_Set1);
        EXPECT_EQ(trees.GetLowDetailBlend(), c.m_Blend);
    }
}

// The names go only with a new pair (or to new trees); the blend goes every time.
TEST(envTreePhases, TheNamesAreToldOnlyWhenThePairChanges)
{
    envWeatherModule weather;
    weather.SetDayPhase(-1);
    stCtrl trees;
    weather.SetTreePhases(&trees, weather.GetDayEffect(0), weather.GetDayEffect(1), 0.5f);
    ASSERT_EQ(SetName(trees, 1), "Day");
    // Marked by hand: the same pair again leaves the mark.
    trees.SetLowDetailTextureSet(1, qkString("Mark"));
    weather.SetTreePhases(&trees, weather.GetDayEffect(0), weather.GetDayEffect(1), 0.75f);
    EXPECT_EQ(SetName(trees, 1), "Mark");
    EXPECT_EQ(trees.GetLowDetailBlend(), 0.75f);
    weather.SetTreePhases(&trees, weather.GetDayEffect(1), weather.GetDayEffect(2), 0.0f);
    EXPECT_EQ(SetName(trees, 0), "Day");
    EXPECT_EQ(SetName(trees, 1), "Twilight");
    EXPECT_EQ(trees.GetLowDetailBlend(), 0.0f);
    stCtrl other;
    weather.SetTreePhases(&other, weather.GetDayEffect(1), weather.GetDayEffect(2), 0.5f);
    EXPECT_EQ(SetName(other, 1), "Twilight") << "other trees are told the pair";
    // Without trees nothing is told and nothing breaks.
    weather.SetTreePhases(nullptr, weather.GetDayEffect(3), weather.GetDayEffect(0), 0.5f);
}

} // namespace
