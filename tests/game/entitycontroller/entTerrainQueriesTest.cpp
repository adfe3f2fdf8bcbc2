// Tests of the terrain's answers to the entities: the height at a point and the reference level, the water level.
#include "entTerrainQueries.h"
#include "entInterfaceHooks.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

namespace {

TEST(entTerrainQueries, TheEntitiesReadTheTerrainsHeightAndWaterLevel)
{
    vhKeptHooks kept;
    entInterfaceHooks& ui = entGetInterfaceHooks();
    ui.m_GetTerrainHeight = nullptr;
    ui.m_GetTerrainReferenceLevel = nullptr;
    entFillTerrainQueries();
    ASSERT_TRUE(ui.m_GetTerrainHeight.IsFilled());
    ASSERT_TRUE(ui.m_GetTerrainReferenceLevel.IsFilled());
    // Without a terrain, the ground is at 0.
    ASSERT_EQ(tcTerrainController::Get(), nullptr);
    EXPECT_EQ(ui.m_GetTerrainHeight(100.0f, 200.0f), 0.0f);
    EXPECT_EQ(ui.m_GetTerrainReferenceLevel(), 0.0f);
    {
        tcTerrainController terrain;
        ASSERT_EQ(tcTerrainController::Get(), &terrain);
        EXPECT_EQ(ui.m_GetTerrainReferenceLevel(), terrain.GetWaterHeight());
        EXPECT_GT(ui.m_GetTerrainReferenceLevel(), 0.0f);
        EXPECT_EQ(ui.m_GetTerrainHeight(100.0f, 200.0f), terrain.GetHeight(100.0f, 200.0f));
    }
    // Emptied, an entry another subsystem filled stays.
    entClearTerrainQueries();
    EXPECT_FALSE(ui.m_GetTerrainHeight.IsFilled());
    ui.m_GetTerrainReferenceLevel = [] { return 7.0f; };
    entFillTerrainQueries();
    EXPECT_EQ(ui.m_GetTerrainReferenceLevel(), 7.0f);
    entClearTerrainQueries();
    EXPECT_EQ(ui.m_GetTerrainReferenceLevel(), 7.0f);
}

} // namespace
