// Tests of the layer smoother: the offset of every cell (saturating) and the 3 x 3 smoothing with its zero border.
#include "simLayerSmoother.h"
#include "qkINI.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A layer 5 of width x height cells, reached through the map manager as the layer computation reaches it.
class simLayerSmootherTest : public ::testing::Test
{
protected:
    // Builds the map anew for each call, so a reference from an earlier call must not be used
    // afterwards. Terrain samples and map cells both measure 1 unit, which gives exactly one cell
    // per sample.
    simRawSimulationMap& Layer(uint32_t width, uint32_t height)
    {
        // Set before LoadMaps, which sizes the map from the extent hook.
        s_Width = width;
        s_Height = height;
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& size) {
            x = s_Width;
            y = s_Height;
            size = 1.0f;
            return true;
        };
        m_Maps.DeleteMaps();
        qkINI ini;
        ini.Parse(qkString("[FIVE]\nID=5\nSizeCell=1\n"), true);
        m_Maps.LoadMaps(ini, "test");
        simRawSimulationMap* map = m_Maps.FindMapById(5);
        EXPECT_NE(map, nullptr);
        return *map;
    }

    // The table is made before the hooks are kept, so that the test's terrain does not outlive it.
    simTerritoryHooks& m_Table = simGetTerritoryHooks();
    vhKeptHooks m_Hooks;
    simMapManagerModule m_Maps{nullptr};
    simLayerSmoother m_Smoother;
    // Static because the extent lambda captures nothing and cannot reach the fixture.
    static inline uint32_t s_Width = 0;
    static inline uint32_t s_Height = 0;
};

TEST_F(simLayerSmootherTest, ARaisedCellSpreadsOverItsNeighbours)
{
    simRawSimulationMap& map = Layer(5, 5);
    // Cells are stored row by row, so the index is y x width + x. With 24 in the middle the result
    // shows the weights themselves: 4 for the cell, 3 for each side and 2 for each corner. They
    // total 4 + 12 + 8 = 24, the divisor, which is why a constant map keeps its inside.
    map.GetCells()[2 * 5 + 2] = 24;
    m_Smoother.SmoothLayer(5, 1.0f);
    const int16_t expected[5][5] = {
        {0, 0, 0, 0, 0}, {0, 2, 3, 2, 0}, {0, 3, 4, 3, 0}, {0, 2, 3, 2, 0}, {0, 0, 0, 0, 0},
    };
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            EXPECT_EQ(map.GetCell(x, y), expected[y][x]) << x << " " << y;
}

TEST_F(simLayerSmootherTest, AConstantMapKeepsItsInsideAndGetsAZeroBorder)
{
    const struct
    {
        // The extreme values make a weighted sum of 24 x 16383 = 393192, far beyond 16 bits. The
        // maps 2 or fewer cells wide or high have no inside, so every cell must end at 0.
        uint32_t m_Width, m_Height;
        int16_t m_Value;
    } cases[] = {{6, 4, 1000}, {3, 3, -16383}, {4, 7, 16383}, {2, 5, 700}, {5, 2, 700}, {1, 1, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Width) + " x " + std::to_string(c.m_Height));
        simRawSimulationMap& map = Layer(c.m_Width, c.m_Height);
        for (int16_t& cell : map.GetCells())
            cell = c.m_Value;
        m_Smoother.SmoothLayer(5, 1.0f);
        for (uint32_t y = 0; y < c.m_Height; ++y)
            for (uint32_t x = 0; x < c.m_Width; ++x)
            {
                const bool border = x == 0 || y == 0 || x + 1 == c.m_Width || y + 1 == c.m_Height;
                EXPECT_EQ(map.GetCell(x, y), border ? 0 : c.m_Value) << x << " " << y;
            }
    }
}

TEST_F(simLayerSmootherTest, TheDivisionTruncatesTowardZero)
{
    simRawSimulationMap& map = Layer(3, 3);
    // Index 4 is the only inner cell. Its weight of 4 gives -100 / 24, about -4.17, where rounding
    // down would give -5.
    map.GetCells()[4] = -25;
    m_Smoother.SmoothLayer(5, 0.0f);
    EXPECT_EQ(map.GetCell(1, 1), -4) << "-100 / 24";
}

TEST_F(simLayerSmootherTest, TheOffsetIsConvertedAndSaturates)
{
    simRawSimulationMap& map = Layer(3, 1);
    map.GetCells()[0] = 16000;
    map.GetCells()[1] = -16383;
    map.GetCells()[2] = 0;
    // 0.5 x 16383 is cut to 8191. The first cell would reach 24191 and stops at 16383; the second
    // becomes -16383 + 8191 = -8192.
    EXPECT_EQ(m_Smoother.AddToLayer(5, 0.5f), 8191);
    EXPECT_EQ(map.GetCell(0, 0), 16383) << "saturated, not wrapped into the negative";
    EXPECT_EQ(map.GetCell(1, 0), -8192);
    EXPECT_EQ(map.GetCell(2, 0), 8191);
    // The first cell stands at 16383 by now, so reaching -16383 takes a step of at least 32766
    // downwards: the huge offset must not be cut to the range of a cell.
    EXPECT_EQ(m_Smoother.AddToLayer(5, -1.0e30f), map.ScaleDelta(-1.0e30f));
    EXPECT_EQ(map.GetCell(0, 0), -16383);
    EXPECT_EQ(m_Smoother.AddToLayer(7, 1.0f), 0) << "no map of that layer";
}

} // namespace
