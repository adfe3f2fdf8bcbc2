// Tests of the ambient life in worlddemo's world: the sample data holds the seagull flock that the sector
// controller's life module loads at the world's start, so that the start raises no assertion.
#include "WorlddemoFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using WorlddemoAmbientLife = WorlddemoTest;

TEST_F(WorlddemoAmbientLife, AWorldStartOnTheSampleDataRaisesNoAssertion)
{
    const vhRunResult run = Worlddemo({"--frames", "1"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("[Error Assert]"), std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find("motion file<"), std::string::npos) << run.m_Errors;
}

// The same start without the flock's motion file asserts once, naming the file: the check above sees the
// life module's loads.
TEST_F(WorlddemoAmbientLife, WithoutTheFlocksMotionTheStartAssertsOnce)
{
    ASSERT_TRUE(std::filesystem::remove(m_Root / "DATA" / "Game_data" / "Items_Anim" / "item_mouettes.anim"));
    const vhRunResult run = Worlddemo({"--frames", "1"});
    ASSERT_EQ(run.m_Exit, 0) << run.m_Output << run.m_Errors;
    const std::string message = "motion file<../DATA/GAME_DATA/ITEMS_ANIM/ITEM_MOUETTES.ANIM> not found";
    const size_t at = run.m_Errors.find(message);
    ASSERT_NE(at, std::string::npos) << run.m_Errors;
    EXPECT_EQ(run.m_Errors.find(message, at + 1), std::string::npos) << run.m_Errors;
}
