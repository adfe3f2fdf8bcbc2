// Tests of a simulation map: its sizing to the terrain, the value encoding and range, discs with fall-off, capped
// raises with their marks, the drawing rule and the entity list.
#include "simRawSimulationMap.h"
#include "fwkTestSupport.h"
#include "simTerritoryHooks.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// A terrain of cellsX x cellsY cells of the size given, for the sizing of the maps.
class simRawSimulationMapTest : public ::testing::Test
{
protected:
    // Sets the extent that the territory hook reports. The lambda captures nothing and reads the
    // statics, so they must hold the numbers before a map asks. A map already made keeps its old
    // grid until Init or Resize is called.
    void Terrain(uint32_t cellsX, uint32_t cellsY, float size)
    {
        s_X = cellsX;
        s_Y = cellsY;
        s_Size = size;
        simGetTerritoryHooks().m_GetMapExtent = [](uint32_t& x, uint32_t& y, float& cell) {
            x = s_X;
            y = s_Y;
            cell = s_Size;
            return true;
        };
    }
    // A map of width x height cells of 1 world unit.
    simRawSimulationMap& Map(uint32_t width, uint32_t height)
    {
        // With cells of 1 unit, world positions and cell indices are the same numbers, which the
        // tests below rely on.
        Terrain(width, height, 1.0f);
        // EXPECT and not ASSERT, since a fatal GoogleTest assertion can only be used in a function
        // that returns void.
        EXPECT_TRUE(m_Map.Init(1.0f, 0xFF00FF00u, 0xFFFF0000u));
        return m_Map;
    }

    // The table is made before the hooks are kept, so that the test's terrain does not outlive it.
    simTerritoryHooks& m_Table = simGetTerritoryHooks();
    // Declared after m_Table because members are initialised in the order of their declaration and
    // destroyed in reverse.
    vhKeptHooks m_Hooks;
    fwkReportCatch m_Reports;
    simRawSimulationMap m_Map;
    static inline uint32_t s_X = 0;
    static inline uint32_t s_Y = 0;
    static inline float s_Size = 0.0f;
};

TEST_F(simRawSimulationMapTest, TheGridFollowsTheTerrainAndItsCellSize)
{
    // The grid is terrain size over map cell, rounded down: 10 x 100 / 300 gives 3, and the strip
    // left over has no cell. 200 / 800 gives 0, and Init still succeeds with an empty grid.
    const struct
    {
        uint32_t m_CellsX, m_CellsY;
        float m_TerrainCell, m_MapCell;
        uint32_t m_Width, m_Height;
    } cases[] = {
        {192, 192, 100.0f, 800.0f, 24, 24}, {192, 96, 100.0f, 400.0f, 48, 24}, {10, 10, 100.0f, 300.0f, 3, 3},
        {5, 3, 1.0f, 1.0f, 5, 3},           {2, 2, 100.0f, 800.0f, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_CellsX) + " x " + std::to_string(c.m_CellsY) + " of " +
                     std::to_string(c.m_MapCell));
        Terrain(c.m_CellsX, c.m_CellsY, c.m_TerrainCell);
        simRawSimulationMap map;
        ASSERT_TRUE(map.Init(c.m_MapCell, 1, 2));
        EXPECT_EQ(map.GetWidth(), c.m_Width);
        EXPECT_EQ(map.GetHeight(), c.m_Height);
        EXPECT_EQ(map.GetCells().size(), size_t(c.m_Width) * c.m_Height);
        EXPECT_TRUE(map.IsModified());
    }
    simRawSimulationMap map;
    EXPECT_FALSE(map.Init(0.5f, 0, 0)) << "a cell below 1 unit";
    // A terrain change sizes the map again, cleared.
    Terrain(4, 4, 1.0f);
    ASSERT_TRUE(map.Init(1.0f, 0, 0));
    map.Fill(1.0f);
    Terrain(6, 2, 1.0f);
    // Init has already left the map modified, so without this the last check would pass even if
    // Resize did not set the mark.
    map.ClearModified();
    map.Resize();
    EXPECT_EQ(map.GetWidth(), 6u);
    EXPECT_EQ(map.GetCell(5, 1), 0);
    EXPECT_TRUE(map.IsModified());
}

TEST_F(simRawSimulationMapTest, ValuesAreEncodedOverTheRange)
{
    simRawSimulationMap& map = Map(4, 2);
    // A range is spread over 32766 steps from -16383 to 16383, and the fraction is cut from the
    // distance above the minimum. 25 in 0 to 100 is 0.25 x 32766 = 8191.5, cut to 8191, less 16383
    // gives -8192. Values outside the range are clamped to its ends, so 7 reads back as 1.
    const struct
    {
        float m_Min, m_Max, m_Value;
        int16_t m_Cell;
        float m_Back;
    } cases[] = {
        {-1.0f, 1.0f, 0.5f, 8191, 0.49997f}, {-1.0f, 1.0f, -1.0f, -16383, -1.0f},   {-1.0f, 1.0f, 7.0f, 16383, 1.0f},
        {-1.0f, 1.0f, 0.0f, 0, 0.0f},        {0.0f, 100.0f, 25.0f, -8192, 24.999f}, {0.0f, 100.0f, -3.0f, -16383, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Value) + " in " + std::to_string(c.m_Min) + " to " + std::to_string(c.m_Max));
        ASSERT_TRUE(map.SetRange(c.m_Min, c.m_Max));
        map.SetValueAtCell(1, 1, c.m_Value);
        EXPECT_EQ(map.GetCell(1, 1), c.m_Cell);
        // Reading truncates the position, so (1.5, 1.2) is cell (1, 1). The expected value is that
        // of the stored step, not the one written.
        EXPECT_NEAR(map.GetValueAt(1.5f, 1.2f), c.m_Back, 1.0e-3f);
    }
    ASSERT_TRUE(map.SetRange(-1.0f, 1.0f));
    EXPECT_EQ(map.ScaleDelta(0.5f), 8191);
    // A delta is not clamped to the cell range: -2 is the full span and takes a cell from the
    // maximum to the minimum.
    EXPECT_EQ(map.ScaleDelta(-2.0f), -32766);
    // Outside the 4 x 2 grid, so the call has to return without writing.
    map.SetValueAtCell(9, 9, 1.0f);
    map.SetValueAt(-0.5f, 0.0f, 1.0f);
    EXPECT_EQ(map.GetCell(0, 0), 16383) << "(int)(-0.5) is column 0";
    map.SetValueAt(-1.0f, 0.0f, -1.0f);
    EXPECT_EQ(map.GetCell(0, 0), 16383) << "outside the grid: left alone";
    EXPECT_EQ(map.GetValueAt(4.0f, 0.0f), 0.0f);
    int32_t column = 0;
    int32_t row = 0;
    // Unlike the reads and writes by position, this rounds, and it does not clamp: row 2 is
    // outside this map of two rows. A caller has to check the result before using it as an index.
    map.WorldToCell(1.49f, 1.5f, column, row);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 2) << "the nearest cell";
    map.Fill(0.5f);
    EXPECT_EQ(map.GetCell(3, 1), 8191);
    map.Fill(-9.0f);
    EXPECT_EQ(map.GetCell(3, 1), -16383);
}

TEST_F(simRawSimulationMapTest, AnEmptyRangeIsRefusedAndTheMapKeepsMinusOneToOne)
{
    simRawSimulationMap& map = Map(2, 2);
    // Moves the range away from -1 to 1 first, so the checks show that a refused range resets the
    // map and does not leave the previous range in force.
    ASSERT_TRUE(map.SetRange(0.0f, 10.0f));
    // Comparisons with NaN are false, so a test for max <= min alone would let the third range
    // through.
    const float ranges[][2] = {{5.0f, 5.0f}, {3.0f, 1.0f}, {0.0f, std::numeric_limits<float>::quiet_NaN()}};
    for (const auto& range : ranges)
    {
        EXPECT_FALSE(map.SetRange(range[0], range[1]));
        EXPECT_EQ(map.GetMin(), -1.0f);
        EXPECT_EQ(map.GetMax(), 1.0f);
        EXPECT_EQ(map.ScaleDelta(1.0f), 16383) << "no division by zero";
    }
    EXPECT_EQ(m_Reports.CountContaining("is empty"), 3u);
}

TEST_F(simRawSimulationMapTest, ADiscVisitsEachCellOnceAlongTheMidpointCircle)
{
    simRawSimulationMap& map = Map(40, 40);
    // The midpoint circle is fuller than a plain distance test. Radius 2 gives rows of 3, 5, 5, 5
    // and 3 cells, 21 in all, where only 13 cell centres lie within 2. A negative radius visits
    // nothing.
    const struct
    {
        int32_t m_Radius;
        uint32_t m_Cells;
    } cases[] = {{-1, 0}, {0, 1}, {1, 5}, {2, 21}, {3, 37}, {5, 97}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Radius);
        // Counts visits per cell: a total alone could hide one cell visited twice and another
        // missed, and a repeated visit would apply a disc's value twice.
        qkVector<int16_t> seen(map.GetCells().size(), 0);
        uint32_t visits = 0;
        map.ForDisc(20, 20, c.m_Radius, [&](size_t at, int32_t, int32_t) {
            ++seen[at];
            ++visits;
        });
        EXPECT_EQ(visits, c.m_Cells);
        for (int16_t count : seen)
            EXPECT_LE(count, 1);
    }
    EXPECT_EQ(map.CountDiscCells(0, 0, 2), 8u) << "a quarter and the axes, clipped at the corner";
    // The disc ends at column -7, so clipping leaves no cell at all.
    EXPECT_EQ(map.CountDiscCells(-10, 5, 3), 0u);
}

TEST_F(simRawSimulationMapTest, DiscsFallOffAndSaturate)
{
    simRawSimulationMap& map = Map(21, 21);
    map.AddDisc(10.0f, 10.0f, 1.0f, 2.0f, 6.0f);
    EXPECT_EQ(map.GetCell(10, 10), 16383);
    EXPECT_EQ(map.GetCell(12, 10), 16383) << "within the inner radius";
    EXPECT_EQ(map.GetCell(14, 10), 8191) << "halfway between the radii: trunc(0.5 x 16383)";
    EXPECT_EQ(map.GetCell(16, 10), 0) << "on the outer radius";
    EXPECT_EQ(map.GetCell(17, 10), 0) << "beyond it";
    map.AddDisc(10.0f, 10.0f, 1.0f, 2.0f, 6.0f);
    EXPECT_EQ(map.GetCell(10, 10), 16383) << "twice saturates";
    // Each pass cuts its own fraction, so two halves add up to 8191 + 8191 = 16382 and not 16383.
    EXPECT_EQ(map.GetCell(14, 10), 16382);
    // -3 corresponds to -49149 steps, more than an int16_t holds, so the sum has to be limited
    // before it is stored. Equal radii leave no fall-off zone, and the division by their
    // difference must not take place.
    map.AddDisc(10.0f, 10.0f, -3.0f, 6.0f, 6.0f);
    EXPECT_EQ(map.GetCell(10, 10), -16383);
    map.AddDisc(-100.0f, -100.0f, 1.0f, 1.0f, 1.0f);
    map.AddDisc(0.0f, 0.0f, 0.5f, 0.0f, 0.0f);
    EXPECT_EQ(map.GetCell(0, 0), 8191) << "radius 0: the centre cell only";
    EXPECT_EQ(map.GetCell(1, 0), 0);
}

// The marks hold what raises have given each cell since the last clearing, apart from the cell's
// value. The cap limits that amount and not the value, which is why a cell can later stand at
// 16382 under a cap of 8191.
TEST_F(simRawSimulationMapTest, RaisesStopAtTheirCapAfterTheMarksAreCleared)
{
    simRawSimulationMap& map = Map(21, 21);
    map.ClearMarks(10.0f, 10.0f, 4.0f);
    ASSERT_EQ(map.GetMarks().size(), map.GetCells().size()) << "made on first use";
    map.RaiseDisc(10.0f, 10.0f, 0.4f, 0.5f, 3.0f, 3.0f);
    EXPECT_EQ(map.GetCell(10, 10), 6553);
    // The first raise gave 6553, so only 8191 - 6553 = 1638 of the second fits under the cap.
    map.RaiseDisc(10.0f, 10.0f, 0.4f, 0.5f, 3.0f, 3.0f);
    EXPECT_EQ(map.GetCell(10, 10), 8191) << "at most the cap of 0.5 in all";
    // With equal radii the edge gets the full value, while in a disc with fall-off the outer
    // radius gets 0.
    EXPECT_EQ(map.GetCell(13, 10), 8191);
    map.RaiseDisc(12.0f, 10.0f, 0.5f, 0.5f, 3.0f, 3.0f);
    EXPECT_EQ(map.GetCell(10, 10), 8191) << "a second source of the kind adds nothing over the cap";
    EXPECT_EQ(map.GetCell(15, 10), 8191) << "but raises what the first did not reach";
    // Radius 1 clears the marks of the centre and its four neighbours only. Cell (13, 10) stays at
    // its cap, so the next raise leaves it at 8191.
    map.ClearMarks(10.0f, 10.0f, 1.0f);
    map.RaiseDisc(10.0f, 10.0f, 0.5f, 0.5f, 3.0f, 3.0f);
    EXPECT_EQ(map.GetCell(10, 10), 16382) << "cleared marks let the cap count again";
    // With a cap of 0 the raise of 1 is not applied, and the cells of the disc lose their whole
    // value, the 16382 gathered over two rounds included. (13, 10) is outside radius 2 and keeps
    // its own.
    map.RaiseDisc(10.0f, 10.0f, 1.0f, 0.0f, 2.0f, 2.0f);
    EXPECT_EQ(map.GetCell(10, 10), 0) << "a cap of 0 clears the disc";
    EXPECT_EQ(map.GetCell(12, 10), 0);
    EXPECT_EQ(map.GetCell(13, 10), 8191);
}

TEST_F(simRawSimulationMapTest, RaisesFallOffToTheOuterRadius)
{
    simRawSimulationMap& map = Map(21, 21);
    map.ClearMarks(10.0f, 10.0f, 8.0f);
    map.RaiseDisc(10.0f, 10.0f, 1.0f, 1.0f, 2.0f, 6.0f);
    EXPECT_EQ(map.GetCell(10, 10), 16383);
    // The distance 4 is halfway from 2 to 6, which gives half of 16383, cut to 8191.
    EXPECT_EQ(map.GetCell(14, 10), 8191);
    EXPECT_EQ(map.GetCell(16, 10), 0);
    map.RaiseDisc(10.0f, 10.0f, 1.0f, 1.0f, 2.0f, 6.0f);
    EXPECT_EQ(map.GetCell(14, 10), 16382) << "the room left under the cap";
}

TEST_F(simRawSimulationMapTest, DrawingGivesAlphaByMagnitudeOrAMixForHeightsAndNothingForOthers)
{
    Terrain(3, 1, 1.0f);
    simRawSimulationMap map;
    ASSERT_TRUE(map.Init(1.0f, 0xFF102030u, 0xFF405060u));
    map.GetCells()[0] = 16383;
    map.GetCells()[1] = -8192;
    map.GetCells()[2] = 0;
    qkVector<uint32_t> pixels;
    // For 4 and 20 the sign picks the colour and the size gives the alpha: 8192 / 16383 x 255 is
    // cut to 127, 0x7F. For 21 and 22 the cell mixes the two colours at full alpha: -8192 is a
    // quarter of the way up from the negative colour, so 0x40 goes 12 down towards 0x10 and
    // becomes 0x34; 0 is the midpoint, 0x28.
    const struct
    {
        int32_t m_Id;
        bool m_Drawn;
        uint32_t m_Pixels[3];
    } cases[] = {
        {4, true, {0xFF102030u, 0x7F405060u, 0x00102030u}},
        {20, true, {0xFF102030u, 0x7F405060u, 0x00102030u}},
        {21, true, {0xFF102030u, 0xFF344454u, 0xFF283848u}},
        {22, true, {0xFF102030u, 0xFF344454u, 0xFF283848u}},
        {23, false, {0, 0, 0}},
        {-1, false, {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Id);
        map.m_Id = c.m_Id;
        // The pixels are shared by the cases, so the zeros expected for 23 and -1 mean that Draw
        // clears the output of the case before even when it returns false.
        EXPECT_EQ(map.Draw(pixels), c.m_Drawn);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pixels[size_t(i)], c.m_Pixels[i]) << i;
    }
}

TEST_F(simRawSimulationMapTest, AnEntityIsListedOnce)
{
    simRawSimulationMap& map = Map(2, 2);
    int a = 0;
    int b = 0;
    // These pointers serve only as identities. No entity is behind them, so the map may compare
    // and store them but must not follow them.
    entBase* first = reinterpret_cast<entBase*>(&a);
    entBase* second = reinterpret_cast<entBase*>(&b);
    map.AddEntity(first);
    map.AddEntity(second);
    map.AddEntity(first);
    map.AddEntity(nullptr);
    EXPECT_EQ(map.GetEntities().size(), 2u);
    map.RemoveEntity(first);
    // Removing an entity that is no longer listed has no effect.
    map.RemoveEntity(first);
    ASSERT_EQ(map.GetEntities().size(), 1u);
    EXPECT_EQ(map.GetEntities()[0], second);
}

TEST_F(simRawSimulationMapTest, NewMapsTakeTheNextNumberAndTheLandMapMarksItsAlphaTexture)
{
    simRawSimulationMap a;
    simRawSimulationMap b;
    // Only the difference is checked, as the number itself depends on how many maps were made
    // before, the fixture's own included.
    EXPECT_EQ(b.m_Id, a.m_Id + 1);
    EXPECT_GT(a.m_Id, 0);
    // The identifiers are replaced before SetModified, because the number 0 is what makes a change
    // also outdate the alpha texture.
    a.m_Id = 0;
    b.m_Id = 3;
    a.SetModified();
    b.SetModified();
    EXPECT_TRUE(a.IsAlphaTextureOutdated());
    EXPECT_FALSE(b.IsAlphaTextureOutdated());
}

} // namespace
