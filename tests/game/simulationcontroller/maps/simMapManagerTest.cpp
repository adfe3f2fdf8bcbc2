// Tests of the simulation maps and their manager: RUDSimMap.ini, the layer table, values at world positions, the
// display of a map and of a temporary map and the situation block.
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"
#include "simTransmitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every layer the simulation reads, then what the test adds.
std::string Layers(const std::string& extra = "", int32_t skip = -1)
{
    // MAP_DEFAULT carries the colours that a section without its own takes over, and the optional
    // fourth number is alpha.
    std::string text = "[MAP_DEFAULT]\nColor=0 255 0\nColorNegativ=255 0 0 128\n";
    // One section for each number from 0 to 16. The default skip of -1 matches none of them, so
    // all 17 are written.
    for (int32_t id = 0; id <= 16; ++id)
        if (id != skip)
            text += "[LAYER" + std::to_string(id) + "]\nID=" + std::to_string(id) + "\n";
    // The extra sections come after the numbered layers, so an extra section that repeats a number
    // is the second to ask for it.
    return text + extra + "[MAP_NOMAP]\n";
}

// Each test gets a new fixture, so it starts with a manager that has loaded nothing. Within one
// test Load may be called again and works on the same manager.
class simMapManagerTest : public fwkFolderTest
{
protected:
    // Passes the text through a real file, so the INI parser is tested along with the manager.
    // False means that either the file could not be parsed or LoadMaps refused it; a test that
    // expects false should also check HasLoadFailed or the reports to tell the two apart.
    bool Load(const std::string& text)
    {
        Write("RUDSimMap.ini", text);
        qkINI ini;
        if (!ini.Load(qkString(PathOf("RUDSimMap.ini").c_str()), true, true))
            return false;
        return m_Maps.LoadMaps(ini, "RUDSimMap.ini");
    }
    simMapManagerModule m_Maps{nullptr};
};

TEST_F(simMapManagerTest, EverySectionIsAMapAndAnIdentifierPutsItInTheLayerTable)
{
    ASSERT_TRUE(Load(Layers("[HEIGHTS]\nID=21\nColor=1 2 3 4\nSizeCell=400\nRenderByMap=0\nRenderTrafic=1\n")));
    EXPECT_EQ(m_Maps.GetMapCount(), 17u + 3u) << "MAP_DEFAULT, HEIGHTS and MAP_NOMAP are maps too";
    const simRawSimulationMap* heights = m_Maps.GetLayer(21);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(heights, m_Maps.FindMapByName(qkString("heights")));
    // The file order is red, green, blue, alpha, while the stored word has alpha in its top byte:
    // 1 2 3 4 becomes 04 01 02 03.
    EXPECT_EQ(heights->m_PositiveColor, 0x04010203u);
    EXPECT_EQ(heights->m_NegativeColor, 0x80FF0000u) << "MAP_DEFAULT's colour";
    EXPECT_EQ(heights->GetCellSize(), 400.0f);
    EXPECT_FALSE(heights->m_RenderByMap);
    EXPECT_TRUE(heights->m_RenderByCarpet);
    EXPECT_TRUE(heights->m_RenderTrafic);
    // The default terrain is 256 cells of 100 units.
    EXPECT_EQ(heights->GetWidth(), 64u);
    // The terrain is 25600 units wide. Cells of 400 give 64 columns, cells of 800 give 32.
    EXPECT_EQ(m_Maps.GetLayer(3)->GetWidth(), 32u) << "a cell of 800 by default";
    // A section without an ID is kept as a map that can be found by name, but it has the
    // identifier -1 and no place in the layer table.
    EXPECT_EQ(m_Maps.FindMapByName(qkString("MAP_NOMAP"))->m_Id, -1);
    EXPECT_EQ(m_Maps.FindMapById(5), m_Maps.GetLayer(5));
    // No section uses 17, while 23 and -1 lie outside the identifiers the table accepts. Both
    // kinds of lookup give null.
    EXPECT_EQ(m_Maps.GetLayer(17), nullptr);
    EXPECT_EQ(m_Maps.GetLayer(23), nullptr);
    EXPECT_EQ(m_Maps.GetLayer(-1), nullptr);
    EXPECT_FALSE(m_Maps.HasLoadFailed());
}

TEST_F(simMapManagerTest, BadIdentifiersAndCellSizesAreReportedAndLeftOut)
{
    // A bad or repeated identifier costs the map only its number: it is made and keeps -1. A bad
    // cell size prevents the map itself, even with a good identifier beside it. The last row has
    // the smallest size accepted, 1.
    const struct
    {
        const char* m_Section;
        bool m_Made;
        int32_t m_Id;
    } cases[] = {{"[BAD]\nID=-2\n", true, -1},
                 {"[BAD]\nID=23\n", true, -1},
                 {"[BAD]\nID=99\n", true, -1},
                 {"[BAD]\nID=4\n", true, -1},
                 {"[BAD]\nSizeCell=0\nID=18\n", false, 0},
                 {"[BAD]\nSizeCell=-800\n", false, 0},
                 {"[BAD]\nSizeCell=0.5\n", false, 0},
                 {"[BAD]\nID=18\nSizeCell=1\n", true, 18}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Section);
        // The count below is exact, so reports of the previous case must go first. The maps need
        // no such step: the fifth case expects no BAD although the fourth made one, so a load has
        // to replace the maps of the load before.
        m_Reports.Clear();
        ASSERT_TRUE(Load(Layers(c.m_Section)));
        const simRawSimulationMap* bad = m_Maps.FindMapByName(qkString("BAD"));
        EXPECT_EQ(bad != nullptr, c.m_Made);
        if (bad != nullptr)
        {
            EXPECT_EQ(bad->m_Id, c.m_Id);
        }
        EXPECT_EQ(m_Reports.Count(), c.m_Id == 18 ? 0u : 1u);
        EXPECT_EQ(m_Maps.GetLayer(4)->m_Name, qkString("LAYER4")) << "the first section keeps its identifier";
    }
}

TEST_F(simMapManagerTest, ALayerTheSimulationReadsMustBeThere)
{
    // Layer 9 is the one left out of the required 0 to 16. The failure also stops the city from
    // stepping until a later load succeeds, as the second half of the test shows.
    EXPECT_FALSE(Load(Layers("", 9)));
    EXPECT_TRUE(m_Maps.HasLoadFailed());
    EXPECT_EQ(m_Reports.CountContaining("layer 9"), 1u);
    EXPECT_FALSE(simCity::CanStep());
    EXPECT_EQ(m_Maps.GetValue(9, 100.0f, 100.0f), 0.0f) << "a missing layer reads 0";
    EXPECT_TRUE(Load(Layers()));
    EXPECT_TRUE(simCity::CanStep());
}

TEST_F(simMapManagerTest, AValueIsReadAtTheCellOfTheTruncatedPosition)
{
    ASSERT_TRUE(Load(Layers()));
    simRawSimulationMap& map = *m_Maps.GetLayer(2);
    // Cells of 800 on the default terrain make a 32 x 32 grid, so (0, 0) and (31, 31) are its
    // opposite corners.
    map.SetValueAtCell(0, 0, 0.5f);
    map.SetValueAtCell(31, 31, -1.0f);
    map.SetValueAtCell(1, 0, 0.25f);
    // Truncation goes toward zero, so column 0 reaches from just above -800 to just below 800:
    // -799 / 800 gives 0, -800 / 800 gives -1, which is outside and reads 0. At the far side 25599
    // / 800 gives 31 and 25600 / 800 gives 32, outside again. The values of 1e30 do not fit an
    // int32_t, so the range has to be checked before a conversion to one.
    const struct
    {
        float m_X, m_Y, m_Value;
    } cases[] = {{0.0f, 0.0f, 0.5f},    {-1.0f, -799.0f, 0.5f}, {-800.0f, 0.0f, 0.0f},       {0.0f, -800.0f, 0.0f},
                 {799.9f, 0.0f, 0.5f},  {800.0f, 0.0f, 0.25f},  {25599.0f, 25599.0f, -1.0f}, {25600.0f, 0.0f, 0.0f},
                 {1.0e30f, 0.0f, 0.0f}, {-1.0e30f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_X) + " " + std::to_string(c.m_Y));
        // A stored value can be nearly one step of 1 / 16383, about 0.00006, away from the one
        // written, so an exact comparison would fail: 0.25 is held as 4095 / 16383.
        EXPECT_NEAR(m_Maps.GetValue(2, c.m_X, c.m_Y), c.m_Value, 1.0e-4f);
    }
    // 850 / 800 truncates to column 1 and 10 / 800 to row 0, the cell set to 0.25 above.
    m_Maps.SetQueryPoint(850.0f, 10.0f);
    EXPECT_NEAR(m_Maps.GetValueAtQueryCell(2), 0.25f, 1.0e-4f);
}

TEST_F(simMapManagerTest, ATemporaryMapStandsInFrontOfTheShownOne)
{
    // Map 20 switches RenderByMap off, which separates being the shown map from being displayed on
    // the terrain.
    ASSERT_TRUE(Load(Layers("[NODRAW]\nID=20\nRenderByMap=0\n")));
    m_Maps.ShowMapById(19);
    EXPECT_FALSE(m_Maps.IsDisplayOn()) << "no map carries 19";
    m_Maps.ShowTemporaryMapById(3);
    EXPECT_EQ(m_Maps.GetShownMap(), m_Maps.GetLayer(3));
    m_Maps.HideTemporaryMap();
    EXPECT_FALSE(m_Maps.IsDisplayOn()) << "nothing was shown before";
    m_Maps.ShowMapById(1);
    EXPECT_TRUE(m_Maps.IsMapShown(0));
    EXPECT_TRUE(m_Maps.IsTerrainMapDisplayOn());
    m_Maps.ShowTemporaryMapById(20);
    EXPECT_EQ(m_Maps.GetShownMap(), m_Maps.GetLayer(20));
    EXPECT_EQ(m_Maps.GetSurfaceWidth(), 32u) << "drawn into the surface";
    EXPECT_FALSE(m_Maps.IsTerrainMapDisplayOn()) << "but not shown on the terrain";
    m_Maps.HideTemporaryMap();
    EXPECT_EQ(m_Maps.GetShownMap(), m_Maps.GetLayer(1));
    EXPECT_TRUE(m_Maps.IsTerrainMapDisplayOn());
    m_Maps.HideMap();
    EXPECT_FALSE(m_Maps.IsDisplayOn());
    EXPECT_EQ(m_Maps.GetShownMap(), nullptr);
}

TEST_F(simMapManagerTest, HideMapOneHidesOnlyTheMapOfIdentifierOne)
{
    ASSERT_TRUE(Load(Layers()));
    const struct
    {
        int32_t m_Shown;     // -1: none
        int32_t m_Temporary; // -1: none
        bool m_Hidden;
    } cases[] = {
        {1, -1, true},   // the map shown
        {2, -1, false},  // another map
        {-1, -1, false}, // nothing shown
        {3, 1, true},    // the map in front of another
        {1, 3, true},    // the map behind a temporary one, shown again when that goes
        {2, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.m_Shown) + " " + std::to_string(c.m_Temporary));
        // The order matters: taking away the temporary map brings back the one behind it, so
        // HideMap has to come second to leave nothing shown from the previous case.
        m_Maps.HideTemporaryMap();
        m_Maps.HideMap();
        if (c.m_Shown >= 0)
            m_Maps.ShowMapById(c.m_Shown);
        if (c.m_Temporary >= 0)
            m_Maps.ShowTemporaryMapById(c.m_Temporary);
        // When map 1 is in front or behind, the whole display ends: with 3 shown and 1 temporary,
        // 3 does not come back, and with 1 shown and 3 temporary, 3 goes too.
        m_Maps.HideMapOne();
        // A display that stays is the one shown before.
        EXPECT_EQ(m_Maps.IsDisplayOn(), !c.m_Hidden && (c.m_Shown >= 0 || c.m_Temporary >= 0));
    }
}

// A building about to be placed marks for display the service kinds its emitter emits, and those alone; no
// emitter marks nothing.
TEST_F(simMapManagerTest, APrototypesEmitterMarksTheServiceKindsItEmitsForDisplay)
{
    // The two kinds are in different value groups, so both groups have to be looked through. No
    // maps are loaded here, as the marks do not depend on them.
    simTransmitter emitter;
    emitter.SetValue(simTransmitter::GroupImpact, 3, 10.0f);
    emitter.SetValue(simTransmitter::GroupImpactByWorker, 16, 2.0f);
    simCity::ShowInfluencesForPrototype(nullptr);
    for (int32_t kind = 0; kind <= 16; ++kind)
        EXPECT_FALSE(m_Maps.IsServiceKindMarked(kind)) << kind;
    simCity::ShowInfluencesForPrototype(&emitter);
    for (int32_t kind = 0; kind <= 16; ++kind)
        EXPECT_EQ(m_Maps.IsServiceKindMarked(kind), kind == 3 || kind == 16) << kind;
}

TEST_F(simMapManagerTest, TheBlockKeepsNoLayerAndSkipsTheOldArrays)
{
    ASSERT_TRUE(Load(Layers()));
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Maps.Serialize(out));
    // Only the version number is written, one 32-bit word.
    ASSERT_EQ(out.GetLength(), 4u);
    auto word = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Version 1 is followed by six arrays, each a width, a height and the cells of two bytes. Here
    // the sizes are 2 x i, so 4 * i bytes follow, and the first array is empty. In all that makes
    // 4 + 6 * 8 + 60 = 112 bytes.
    std::string old = word(1);
    for (int i = 0; i < 6; ++i)
        old += word(2) + word(i) + std::string(size_t(4 * i), 'x');
    // Bytes of whatever follows the block. All four must still be unread afterwards, which proves
    // that the reader stops exactly at the end of its own data.
    const std::string tail = "tail";
    // Cutting one byte leaves the last array 19 of its 20 bytes. 0x10000 x 0x10000 is 2^32 cells,
    // a product that wraps to 0 in 32 bits and would then pass for an empty array, so the size
    // needs wider arithmetic or a limit.
    const struct
    {
        const char* m_Name;
        std::string m_Bytes;
        bool m_Read;
        uint32_t m_Left;
    } cases[] = {{"version 2", word(2) + tail, true, 4},
                 {"version 1 with its arrays", old + tail, true, 4},
                 {"version 1 cut short", old.substr(0, old.size() - 1), false, 0},
                 {"an array larger than the block", word(1) + word(0x10000) + word(0x10000), false, 0},
                 {"a negative width", word(1) + word(-1) + word(1), false, 0},
                 {"version 3", word(3), false, 0},
                 {"nothing", "", false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // Gives each case a changed cell and a temporary map, so that a successful read can be
        // seen to reset both.
        m_Maps.GetLayer(3)->SetValueAtCell(1, 1, 0.5f);
        m_Maps.ShowTemporaryMapById(3);
        qkStreamBin in;
        // For the empty case the stream is left without data, and reading the version itself has
        // to fail.
        if (!c.m_Bytes.empty())
        {
            ASSERT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(c.m_Bytes.data()), uint32_t(c.m_Bytes.size())));
        }
        in.SetMode(qkSTREAM_MODE_READ);
        EXPECT_EQ(m_Maps.Serialize(in), c.m_Read);
        if (c.m_Read)
        {
            EXPECT_EQ(in.GetRemaining(), c.m_Left);
            EXPECT_EQ(m_Maps.GetLayer(3)->GetCell(1, 1), 0) << "the layers are computed again";
            EXPECT_EQ(m_Maps.GetShownMap(), nullptr);
        }
    }
}

} // namespace
