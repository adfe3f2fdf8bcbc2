// Tests of the road parameters: the defaults of the block, the costs read from the settings and their formulas.
#include "srdRoadParameters.h"
#include "srdRoadManager.h"

#include "qkINI.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// These tests check the road parameter block in two ways: built on its own, and filled by a
// srdRoadManager from settings. The tests on a bare block compare its tables with literal values
// and feed lengths to its cost formulas. The others load an INI file, pass it to ReadSettings and
// look at the block through the manager, first with a small text written to a temporary folder and
// then with the sample data's file. TexCoordCase is one row of the expected coordinate pairs,
// listed by table index.
struct TexCoordCase
{
    int32_t index;
    float a;
    float b;
};

TEST(srdRoadParameters, TheBlockIsBuiltWithItsDefaults)
{
    const srdRoadParameters p;
    EXPECT_EQ(p.m_RoadScale, 2000.0f);
    EXPECT_EQ(p.m_OuterHalfWidth, 1000.0f);
    const float halves[4] = {300.0f, 600.0f, 900.0f, 600.0f};
    const float posing[4] = {50.0f, 75.0f, 100.0f, 100.0f};
    const float upkeep[4] = {1.0f, 1.5f, 2.0f, 2.0f};
    for (int32_t t = 0; t < 4; ++t)
    {
        SCOPED_TRACE(testing::Message() << "type " << t);
        EXPECT_EQ(p.m_HalfWidth[t], halves[t]);
        EXPECT_EQ(p.GetHalfWidth(t), halves[t]);
        EXPECT_EQ(p.m_PosingCost[t], posing[t]);
        EXPECT_EQ(p.m_UpkeepCost[t], upkeep[t]);
        EXPECT_EQ(p.m_DestructionCost[t], 0.0f);
    }
    // A type outside the table reads the nearest entry instead of memory beyond it.
    EXPECT_EQ(p.GetHalfWidth(-3), 300.0f);
    EXPECT_EQ(p.GetHalfWidth(9), 600.0f);
    // The comparisons can be exact because these values are whole binary fractions: 164.0625 is
    // 2000 * 21 / 256, and 328.125 is twice that.
    EXPECT_EQ(p.m_DerivedLength, 328.125f);
    EXPECT_EQ(p.m_DerivedHalfLength, 164.0625f);
    EXPECT_EQ(p.m_PointLift, 60.0f);
    EXPECT_EQ(p.m_MinimumTrim, 100.0f);
    EXPECT_EQ(p.m_SubdivisionStep, 2000.0f);
    // Entries 0, 3 and 6 fit angles of 22.5, 90 and 157.5 degrees, that is (index + 1) * 22.5. The
    // tolerance is needed because a computed cosine of 90 degrees is rarely exactly 0.
    EXPECT_NEAR(p.m_TurnTable[0].x, 0.9238795f, 1e-6f);
    EXPECT_NEAR(p.m_TurnTable[3].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.m_TurnTable[3].y, 1.0f, 1e-6f);
    EXPECT_NEAR(p.m_TurnTable[6].x, -0.9238795f, 1e-6f);

    const float a = 45.0f / 512.0f;
    const float b = 21.0f / 256.0f;
    // Rows 4 and 11 are the first and eighth strips of width a. Rows 12 and 19 are the last 1/128
    // of those same strips. From 60 on, the rows checked fit a step of b for each four entries: 63
    // gives 3 / 4 = 0 steps and 83 gives 23 / 4 = 5.
    const TexCoordCase cases[] = {
        {0, 0.0f, 0.4f},
        {3, 0.8f, 1.0f},
        {4, 0.0f, a},
        {11, 7 * a, 8 * a},
        {12, a - 0.0078125f, a},
        {19, 8 * a - 0.0078125f, 8 * a},
        {20, 0.703125f, 0.77832031f},
        {22, 0.77832031f, 0.85351562f},
        {23, 0.0f, 1.4222223f},
        {24, 0.0f, 0.5f},
        {29, 0.25f, 0.5f},
        {30, 0.0f, b},
        {33, 3 * b, 4 * b},
        {53, 3 * b, 4 * b},
        {54, 0.0f, 0.5f},
        {59, 0.5f, 1.0f},
        {60, 0.5f, 0.5f + b},
        {63, 0.5f, 0.5f + b},
        {83, 0.5f + 5 * b, 0.5f + 6 * b},
    };
    for (const TexCoordCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "entry " << c.index);
        EXPECT_FLOAT_EQ(p.m_TexCoords[c.index].x, c.a);
        EXPECT_FLOAT_EQ(p.m_TexCoords[c.index].y, c.b);
    }
}

TEST(srdRoadParameters, CostsAreTheTypesFactorTimesTheLengthOverTheRoadScale)
{
    srdRoadParameters p;
    // The block starts with destruction costs of 0, which would hide a wrong formula. With 2 the
    // expected cost is 2 * 1000 / 2000 = 1.
    p.m_DestructionCost[1] = 2.0f;
    EXPECT_FLOAT_EQ(p.GetUpkeepCost(1, 4000.0f), 3.0f);
    EXPECT_FLOAT_EQ(p.GetPosingCost(0, 4000.0f), 100.0f);
    EXPECT_FLOAT_EQ(p.GetDestructionCost(1, 1000.0f), 1.0f);
    EXPECT_FLOAT_EQ(p.GetUpkeepCost(3, 0.0f), 0.0f);
}

class srdRoadParametersFile : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.Make("roadparams")); }

    std::string Write(const char* text)
    {
        const std::string path = (m_Folder.Path() / "DefaultGlobal.INI").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to a reader.
        std::ofstream(path) << text;
        return path;
    }

    vhTempFolder m_Folder;
};

TEST_F(srdRoadParametersFile, ReadCostsTakesTheTwelveKeysAndDefaultsForTheMissingOnes)
{
    const std::string path = Write("[ROAD_PARAMETERS]\n"
                                   "LinearPosingCost_1=10\nLinearPosingCost_4=40\n"
                                   "LinearUpkeepCost_2=7.5\n"
                                   "LinearDestructionCost_3=oops\n"
                                   "LinearDestructionCost_4=9\n"
                                   "[ROAD_DEFAULT]\nInfluenceColor=10 20 30 40\n");
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString(path.c_str()), true, false));
    srdRoadManager manager;
    manager.ReadSettings(&ini);
    const srdRoadParameters& p = manager.GetParameters();
    // While the manager lives its block is the one the roads use.
    EXPECT_EQ(&srdRoadParameters::GetActive(), &p);
    // Keys count from 1 and the table from 0, so LinearPosingCost_1 lands in entry 0.
    EXPECT_EQ(p.m_PosingCost[0], 10.0f);
    EXPECT_EQ(p.m_PosingCost[1], 75.0f);
    EXPECT_EQ(p.m_PosingCost[3], 40.0f);
    EXPECT_EQ(p.m_UpkeepCost[0], 1.0f);
    EXPECT_EQ(p.m_UpkeepCost[1], 7.5f);
    // The settings have defaults of their own here: a missing destruction key gives 1 or 2, while
    // a block that was never read holds 0.
    EXPECT_EQ(p.m_DestructionCost[0], 1.0f);
    EXPECT_EQ(p.m_DestructionCost[1], 2.0f);
    EXPECT_EQ(p.m_DestructionCost[2], 0.0f); // a value that is no number reads as 0
    EXPECT_EQ(p.m_DestructionCost[3], 9.0f);
    // The fourth number goes into the top byte: 40, 10, 20, 30 become 28, 0A, 14, 1E.
    EXPECT_EQ(manager.GetInfluenceColour(), 0x280A141Eu);
}

TEST(srdRoadParametersSample, TheSampleSettingsGiveTheDefaultCosts)
{
    qkINI ini;
    ASSERT_TRUE(ini.Load(qkString((std::string(VH_DATA_DIR) + "/DefaultGlobal.INI").c_str()), true, true));
    srdRoadManager manager;
    manager.ReadSettings(&ini);
    const float posing[4] = {50.0f, 75.0f, 100.0f, 100.0f};
    const float upkeep[4] = {1.0f, 1.5f, 2.0f, 2.0f};
    const float destruction[4] = {1.0f, 2.0f, 3.0f, 3.0f};
    for (int32_t t = 0; t < 4; ++t)
    {
        SCOPED_TRACE(testing::Message() << "type " << t);
        // The expected costs equal the defaults, so the comparisons below would pass with the keys
        // absent. This shows that the posing costs are really in the file.
        EXPECT_TRUE(ini.HasKey("ROAD_PARAMETERS", ("LinearPosingCost_" + std::to_string(t + 1)).c_str()));
        EXPECT_EQ(manager.GetParameters().m_PosingCost[t], posing[t]);
        EXPECT_EQ(manager.GetParameters().m_UpkeepCost[t], upkeep[t]);
        EXPECT_EQ(manager.GetParameters().m_DestructionCost[t], destruction[t]);
    }
    EXPECT_NE(manager.GetInfluenceColour() >> 24, 0u);
    EXPECT_TRUE(ini.HasKey("ROAD_DEFAULT", "InfluenceColor"));
}

} // namespace
