// Tests of the territory module's cells shading the terrain through the game mode: a district bought through the
// world edit for player 2 clears the ground inside it, and the ground of its neighbours fades from its border.
#include "entWorldEdit.h"
#include "gmoTerritoryShading.h"
#include "qkINI.h"
#include "simTerritoryTestSupport.h"
#include "tcTerrainController.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerrainTerritoryDraw.h"
#include "tcTerritoryMap.h"

#include <gtest/gtest.h>

namespace {

// Joins a terrain controller to the territory module through gmoTerritoryShading and checks the
// shade of single ground cells while a district changes hands. A trade enters through
// entWorldEdit, the module changes the owner, and Alpha reads the result from the patch that
// covers a point. The shader hooks are global, so the fixture connects them once its terrain
// stands and disconnects them before the terrain goes.
constexpr uint32_t s_Size = 128;
constexpr float s_Cell = 100.0f;

// The territory fixture on a map of 128 by 128 cells of 100, with a terrain of that size.
class simTerritoryShadingTest : public simTerritoryTest
{
protected:
    void SetUp() override
    {
        // The base comes first because it installs a 101 by 101 extent hook and resets the module.
        // The hook is then replaced, and the module is reset again to start over under the larger
        // extent.
        simTerritoryTest::SetUp();
        m_Hooks.m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = y = s_Size;
            size = s_Cell;
            return true;
        };
        m_Module.Reset();
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n"), false);
        m_Terrain->GetShaderModule()->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = s_Size;
        d.m_CellSize = s_Cell;
        m_Terrain->SetMapDimensions(d);
        gmoTerritoryShading::Connect();
    }
    void TearDown() override
    {
        gmoTerritoryShading::Disconnect();
        m_Terrain->Shutdown();
        delete m_Terrain;
        simTerritoryTest::TearDown();
    }
    int Alpha(float x, float y) const
    {
        const int32_t column = int32_t(x / s_Cell), row = int32_t(y / s_Cell);
        for (const tcTerrainPatch* patch : m_Terrain->GetShaderModule()->GetPatches())
        {
            const int32_t q = column - int32_t(patch->GetOriginColumn());
            // Patch rows count against world y: with an origin row of 0, y 6000 is row 60 and
            // gives 128 - 0 - 1 - 60 = 67. The signed casts let a cell before the patch come out
            // negative instead of wrapping round.
            const int32_t r = int32_t(s_Size) - int32_t(patch->GetOriginRow()) - 1 - row;
            if (q >= 0 && r >= 0 && q < int32_t(patch->GetWidth()) && r < int32_t(patch->GetHeight()))
                return patch->GetTerritoryDraw()->AlphaAt(uint32_t(q), uint32_t(r));
        }
        // -1 is no alpha value, so a point outside the patches fails the comparison instead of
        // passing as clear ground.
        return -1;
    }
    tcTerrainController* m_Terrain = nullptr;
};

} // namespace

TEST_F(simTerritoryShadingTest, ADistrictBoughtThroughTheEditForPlayerTwoClearsOnlyItsOwnGround)
{
    const float top = float(s_Size) * s_Cell;
    Add(4000, 0, 4000, top);
    Add(8000, 0, 8000, top);
    ASSERT_EQ(m_Module.GetCells().size(), 3u);
    m_Module.EnsurePlayerTerritory();
    EXPECT_EQ(Alpha(6000, 6000), 255) << "before: nothing is the player's";
    simTerritoryCell* middle = CellAt(6000, 6000);
    ASSERT_NE(middle, nullptr);
    // The player's first district is free, hence the price of 0 here and in the resale below.
    ASSERT_TRUE(entWorldEdit::TradeDistrict(2, middle->m_Identifier.c_str(), true, 0.0f));
    EXPECT_TRUE(middle->IsPlayerOwned());
    EXPECT_EQ(m_Module.GetSelectedCell(), nullptr) << "the edit leaves the selection as it was";
    // The district runs from x 4000 to 8000. The expected values fit 255 times the distance to its
    // border over 4000, cut to a whole number: x 3000 gives 63.75, so 63, and x 100 gives 248.6,
    // so 248.
    struct Case
    {
        float m_X;
        int m_Alpha;
    } cases[] = {{6000, 0}, {4100, 0}, {3000, 63}, {2000, 127}, {9000, 63}, {12000, 255}, {100, 248}};
    for (const Case& c : cases)
        EXPECT_EQ(Alpha(c.m_X, 6000), c.m_Alpha) << "x " << c.m_X;
    // Sold again, the whole ground is shaded.
    ASSERT_TRUE(entWorldEdit::TradeDistrict(2, middle->m_Identifier.c_str(), false, 0.0f));
    EXPECT_EQ(Alpha(6000, 6000), 255);
}

TEST_F(simTerritoryShadingTest, TheSuspendSwitchHidesTheShadingAndAnswersNoPlayerTerritory)
{
    m_Module.EnsurePlayerTerritory();
    const simTerritory* player = m_Module.GetPlayerTerritory();
    ASSERT_NE(player, nullptr);
    tcTerrainShaderHooks& hooks = tcGetTerrainShaderHooks();
    ASSERT_TRUE(hooks.m_IsTerritoryHidden.IsFilled());
    EXPECT_FALSE(hooks.m_IsTerritoryHidden());
    simTerritoryModule::SetTerritoriesSuspended(true);
    EXPECT_TRUE(hooks.m_IsTerritoryHidden());
    EXPECT_EQ(m_Module.GetPlayerTerritory(), nullptr);
    // The list keeps its one player territory: no second is made while the switch is set.
    const size_t territories = m_Module.GetTerritories().size();
    m_Module.EnsurePlayerTerritory();
    EXPECT_EQ(m_Module.GetTerritories().size(), territories);
    // The switch is set through a static method and is not tied to this module object, so it must
    // be cleared before another test runs.
    simTerritoryModule::SetTerritoriesSuspended(false);
    EXPECT_EQ(m_Module.GetPlayerTerritory(), player);
    EXPECT_FALSE(hooks.m_IsTerritoryHidden());
    gmoTerritoryShading::Disconnect();
    EXPECT_FALSE(hooks.m_IsTerritoryHidden.IsFilled());
    gmoTerritoryShading::Connect();
}
