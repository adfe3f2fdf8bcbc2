// Tests of the path-finding module: grids sized to the terrain, the parameters and the finders.
#include "simModulePathFinding.h"

#include "fwkGlobalSettings.h"
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "simPathFinderContext.h"
#include "simdisPathFinder.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The terrain hook in SetUp captures nothing, so it reads the terrain from these three variables
// at each call. Write them before Ignite: a test that leaves them alone gets what an earlier test
// in the same run set, or zeros.
uint32_t s_CellsX = 0;
uint32_t s_CellsY = 0;
float s_CellSize = 0.0f;

class simModulePathFindingTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        wdGetTerrainHooks().m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
            x = s_CellsX;
            y = s_CellsY;
            size = s_CellSize;
            return true;
        };
    }
    void TearDown() override { fwkFolderTest::TearDown(); }
    // Members are destroyed in reverse order, so this one is built before the controller and
    // outlives it.
    vhKeptHooks m_KeptHooks;
    wdControllerBase m_Controller;
};

TEST_F(simModulePathFindingTest, TheGridsFollowTheTerrain)
{
    // Each side expects cells * size / 400 + 0.5, truncated. In the last row the 50 cells alone
    // would give 12.5 + 0.5 = 13, yet both sides stay 0: one empty side leaves the whole grid
    // unsized.
    const struct
    {
        uint32_t m_CellsX;
        uint32_t m_CellsY;
        float m_CellSize;
        uint32_t m_Width;
        uint32_t m_Height;
    } cases[] = {
        {256, 256, 100.0f, 64, 64},                         // 25600 / 400
        {256, 128, 100.0f, 64, 32}, {10, 10, 100.0f, 3, 3}, // 2.5 + 0.5 truncates to 3
        {9, 9, 100.0f, 2, 2},                               // 2.25 + 0.5 truncates to 2
        {0, 50, 100.0f, 0, 0},                              // no terrain: the grids keep their (empty) size
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_CellsX);
        s_CellsX = c.m_CellsX;
        s_CellsY = c.m_CellsY;
        s_CellSize = c.m_CellSize;
        // A new module per row starts with unsized grids, so the last row sees an empty size and
        // not the 2 by 2 of the row before. Its destruction at the end of the body is what makes
        // Get() null after the loop.
        simModulePathFinding module(&m_Controller);
        EXPECT_EQ(simModulePathFinding::Get(), &module);
        ASSERT_TRUE(module.Ignite(""));
        EXPECT_EQ(module.GetCellSize(), 400.0f);
        EXPECT_FALSE(module.AreMapsDirty());
        for (int32_t g = 0; g < simModulePathFinding::GRID_COUNT; ++g)
        {
            EXPECT_EQ(module.GetGrid(g).GetWidth(), c.m_Width);
            EXPECT_EQ(module.GetGrid(g).GetHeight(), c.m_Height);
            EXPECT_TRUE(module.GetGrid(g).OwnsData());
        }
        for (int32_t f = 0; f < simModulePathFinding::FINDER_COUNT; ++f)
        {
            ASSERT_NE(module.GetFinder(f), nullptr);
            EXPECT_EQ(&module.GetContext(f)->GetFinder(), module.GetFinder(f));
        }
        module.Shutdown();
        // Shutdown lets the finders go while the module object still lives, and asking for one
        // afterwards gives null.
        EXPECT_EQ(module.GetFinder(0), nullptr);
    }
    EXPECT_EQ(simModulePathFinding::Get(), nullptr);
}

TEST_F(simModulePathFindingTest, ASecondIgniteKeepsTheBuffersAndZeroesThem)
{
    s_CellsX = 256;
    s_CellsY = 256;
    s_CellSize = 100.0f;
    simModulePathFinding module(&m_Controller);
    module.Ignite("");
    uint8_t* buffers[simModulePathFinding::GRID_COUNT];
    for (int32_t g = 0; g < simModulePathFinding::GRID_COUNT; ++g)
    {
        buffers[g] = module.GetGrid(g).GetData();
        ASSERT_NE(buffers[g], nullptr);
        // The fill makes the zeros read later prove that the second Ignite wrote them. 64 * 64 is
        // the whole grid here: 256 * 100 / 400 = 64 cells a side, one byte each.
        std::memset(buffers[g], 0xAB, 64 * 64);
    }
    module.SetMapsDirty(true);
    module.Ignite("");
    for (int32_t g = 0; g < simModulePathFinding::GRID_COUNT; ++g)
    {
        // The terrain did not change between the two calls, so a pointer taken from GetData before
        // the second Ignite must still be the grid's.
        EXPECT_EQ(module.GetGrid(g).GetData(), buffers[g]);
        for (uint32_t i = 0; i < 64 * 64; ++i)
            ASSERT_EQ(buffers[g][i], 0) << g << " " << i;
    }
    EXPECT_FALSE(module.AreMapsDirty());
    module.Shutdown();
}

TEST_F(simModulePathFindingTest, TheParametersComeFromTheGlobalSettingsOrTheirDefaults)
{
    // The settings pointer is global and ini is local to this test, so the old pointer has to be
    // put back before the test ends. Only non-fatal checks stand in between, so the last line is
    // reached even when one fails.
    qkINI* saved = fwkGetGlobalSettings();
    qkINI ini;
    qkINI* settings = &ini;
    fwkSetGlobalSettings(settings);
    {
        simModulePathFinding module(&m_Controller);
        module.Ignite("");
        const simModulePathFinding::Parameters& p = module.GetParameters();
        EXPECT_EQ(p.m_SlopeMax, 500.0f);
        EXPECT_EQ(p.m_SlopeThresholdSup, 250.0f);
        EXPECT_EQ(p.m_SlopeThresholdInf, 75.0f);
        EXPECT_EQ(p.m_ValSlopeSup, 64);
        EXPECT_EQ(p.m_ValSlopeInf, 32);
        EXPECT_EQ(p.m_AddTroopOnPath, 8);
        EXPECT_EQ(p.m_AddTroopMaxOnPath, 16);
        EXPECT_EQ(p.m_AddTroopOnPathSee, 1);
        EXPECT_EQ(p.m_AddTroopMaxOnPathSee, 5);
        EXPECT_EQ(p.m_ValBuilding, 128);
        EXPECT_EQ(p.m_ValAroundBuilding, 1);
        EXPECT_EQ(p.m_ValRoad, 0);
        EXPECT_EQ(p.m_ValSeaBoat, 10);
        EXPECT_EQ(p.m_ValSeaNoBoat, 255);
        module.Shutdown();
    }
    // Only two keys are given: 800 and 3 replace the defaults 500 and 0, while m_ValBuilding,
    // which has no key here, still gets its own default of 128.
    settings->Parse(qkString("[PARAM_PATHFINDING]\nSlopeMax=800\nValRoad=3\n"), false);
    simModulePathFinding module(&m_Controller);
    module.Ignite("");
    EXPECT_EQ(module.GetParameters().m_SlopeMax, 800.0f);
    EXPECT_EQ(module.GetParameters().m_ValRoad, 3);
    EXPECT_EQ(module.GetParameters().m_ValBuilding, 128);
    module.Shutdown();
    fwkSetGlobalSettings(saved);
}

} // namespace
