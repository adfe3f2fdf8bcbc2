// Tests of the map-layer debug commands (their order, identifiers and effect), the sizing of a path-finding grid
// to the terrain and the territory quads' named entity lists with their record.
#include "cLinkTable.h"
#include "coDebugMenu.h"
#include "fwkTestSupport.h"
#include "qkINI.h"
#include "qkStreamBin.h"
#include "simMapHooks.h"
#include "simMapManagerModule.h"
#include "simModulePathFinding.h"
#include "simRawSimulationMap.h"
#include "simTerritoryEntityList.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"
#include "wdTerrainHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks free-standing commands and records by swapping entries of global hook tables for lambdas
// that capture nothing, so what they see or note lives at namespace scope, as in this list. A test
// that swaps a hook builds a vhKeptHooks first, which puts the earlier hooks back when the test
// ends. The entity list tests use no hooks: they compare bytes written through a memory stream and
// read them back through a link table published for the test.
std::vector<int32_t> s_Coloured;

TEST(simLayerCommands, TheNineteenCommandsComeInOrderWithHeightsAndSlopesAt21And22)
{
    const char* const names[] = {"MAP_LAND",         "MAP_SAFETY",     "MAP_NOVELTY",     "MAP_EDUCATION",
                                 "MAP_LUXURY",       "MAP_HEALTH",     "MAP_PROCUREMENT", "MAP_SUITS",
                                 "MAP_PREPPY",       "MAP_ALL_AM",     "MAP_LOW_LIFE",    "MAP_FRINGE",
                                 "MAP_BOBOS",        "MAP_POPULATION", "MAP_WORKER",      "MAP_CALMING_CULTURE",
                                 "MAP_FIRE_PROTECT", "MAP_HEIGHTS",    "MAP_SLOPES"};
    ASSERT_EQ(simMapManagerModule::GetLayerCommandCount(), 19u);
    for (uint32_t i = 0; i < 19; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_STREQ(simMapManagerModule::GetLayerCommandName(i), names[i]);
        // Position and identifier part ways at 17: positions 0 to 16 are their own identifiers,
        // while 17 gives 21 and 18 gives 22.
        EXPECT_EQ(simMapManagerModule::GetLayerCommandId(i), i < 17 ? int32_t(i) : int32_t(i) + 4);
    }
    EXPECT_EQ(simMapManagerModule::GetLayerCommandName(19), nullptr);
    for (uint32_t i = 0; i < 19; ++i)
        for (int32_t id = 17; id <= 20; ++id)
            EXPECT_NE(simMapManagerModule::GetLayerCommandId(i), id) << "no command for " << id;
}

TEST(simLayerCommands, ACommandShowsItsMapAndTintsTheEntitiesByIt)
{
    // Fetching the table before the hooks are kept makes sure it exists by then, so the lambda set
    // below does not outlive the test.
    simMapHooks& table = simGetMapHooks();
    vhKeptHooks kept;
    table.m_ColourEntitiesByMap = [](int32_t id) { s_Coloured.push_back(id); };
    s_Coloured.clear();
    simMapManagerModule maps(nullptr);
    qkINI ini;
    // The sections stand in neither identifier nor name order, so a layer can only be found by its
    // ID value.
    ini.Parse(qkString("[MAP_HEIGHTS]\nID=21\n[MAP_SAFETY]\nID=1\n"), true);
    maps.LoadMaps(ini, "test");
    simMapManagerModule::RunLayerCommand(21);
    EXPECT_EQ(maps.GetShownMap(), maps.GetLayer(21));
    simMapManagerModule::RunLayerCommand(1);
    EXPECT_EQ(maps.GetShownMap(), maps.GetLayer(1));
    // 16 is a valid command, but no map was loaded for it: map 1 stays shown and the colouring
    // hook is not called.
    simMapManagerModule::RunLayerCommand(16);
    EXPECT_EQ(maps.GetShownMap(), maps.GetLayer(1)) << "no map of 16: nothing shown";
    EXPECT_EQ(s_Coloured, (std::vector<int32_t>{21, 1})) << "and nothing tinted";
}

TEST(simLayerCommands, IgniteBindsTheNineteenCommandsAndTheHardwareToggleUnderSimLayer)
{
    vhKeptHooks kept;
    coDebugMenu menu(nullptr, nullptr);
    // Only the growth is compared, so toggles the menu has of its own do not matter.
    const uint32_t before = menu.GetToggleCount();
    simMapManagerModule maps(nullptr);
    maps.Ignite("maps");
    // Nineteen layer commands and one more toggle make 20.
    EXPECT_EQ(menu.GetToggleCount(), before + 20);
    maps.Shutdown();
}

uint32_t s_TerrainX = 0;

TEST(simLayerCommands, AGridIsSizedToTheTerrainUnlessTheTerrainHasNoWidth)
{
    wdTerrainHooks& table = wdGetTerrainHooks();
    vhKeptHooks kept;
    table.m_GetTerrainCells = [](uint32_t& x, uint32_t& y, float& size) {
        x = s_TerrainX;
        y = 10;
        size = 100.0f;
        return true;
    };
    wdControllerBase controller;
    simModulePathFinding module(&controller);
    qmArray2<uint8_t> grid;
    // 7 x 5 shares its width with the later result of 7 x 3, so the height alone has to trigger
    // the resize.
    ASSERT_TRUE(grid.Resize(7, 5));
    const uint8_t* before = grid.GetData();
    // The hook still returns true with 10 rows here; the zero width alone makes the call leave the
    // grid as it is.
    s_TerrainX = 0;
    ResizeGridToTerrain(module, grid);
    EXPECT_EQ(grid.GetWidth(), 7u) << "a terrain of width 0 leaves the grid alone";
    EXPECT_EQ(grid.GetData(), before);
    // 28 x 100 / 400 + 0.5 is 7.5, cut to 7; the height comes to exactly 3.
    s_TerrainX = 28;
    ResizeGridToTerrain(module, grid);
    EXPECT_EQ(grid.GetWidth(), 7u) << "28 x 100 / 400 + 0.5";
    EXPECT_EQ(grid.GetHeight(), 3u) << "10 x 100 / 400 + 0.5 = 3";
    // The same address after a second call shows that the cells were not allocated anew.
    const uint8_t* sized = grid.GetData();
    ResizeGridToTerrain(module, grid);
    EXPECT_EQ(grid.GetData(), sized) << "a grid of the size already stays";
    grid.Free();
}

// Serialize works in both directions, chosen by the stream's mode, hence the list that is not
// const. The bytes are copied out because the stream's buffer goes with the stream.
std::vector<uint8_t> ListBytes(simTerritoryEntityList& list)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    EXPECT_TRUE(list.Serialize(stream));
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

TEST(simTerritoryEntityList, AnEmptyRecordIsOneZeroByteBetweenTwoCounts)
{
    simTerritoryEntityList list;
    // Four bytes of name length (1, as the closing zero counts), that zero, then four bytes of
    // entity count: nine in all, numbers low byte first.
    EXPECT_EQ(ListBytes(list), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(simTerritoryEntityList, ARecordLinksItsEntitiesBackAndStopsAtTheEndOfTheData)
{
    fwkReportCatch reports;
    cLinkTable links;
    cLinkTable::Publish(&links);
    int a = 0;
    int b = 0;
    simTerritoryEntityList list;
    list.m_Name = "Quarter";
    // The list holds a null and a repeated entity, so the record must keep empty places and give
    // one entity the same number twice.
    list.m_Entities = {reinterpret_cast<entBase*>(&a), reinterpret_cast<entBase*>(&b), nullptr,
                       reinterpret_cast<entBase*>(&a)};
    links.BeginSave();
    const std::vector<uint8_t> bytes = ListBytes(list);
    links.EndSave();
    // Name length, "Quarter" with its zero, entity count, then four identifiers of four bytes; the
    // identifiers therefore start at byte 16 and the null one is at byte 24.
    ASSERT_EQ(bytes.size(), 4u + 8u + 4u + 16u);
    EXPECT_EQ(bytes[16], 1u) << "the first entity's serial number";
    EXPECT_EQ(bytes[24], 0u) << "no entity";

    // The load: the entities answer for identifiers 1 and ... nothing for 2, which becomes null.
    links.Reset();
    qkStreamBin in;
    ASSERT_TRUE(in.CreateCopy(bytes.data(), uint32_t(bytes.size())));
    in.SetMode(qkSTREAM_MODE_READ);
    qkStreamBin self;
    self.SetMode(qkSTREAM_MODE_WRITE);
    // A hand-made stream holding only the identifier 1 registers b under it. At the save, 1 stood
    // for a, so finding b after the load proves that links follow identifiers, not old addresses.
    uint32_t one = 1;
    self.Write(&one, 4, 1);
    self.Seek(0, qkSEEK_SET);
    self.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(links.SerializePointer(self, &b, cLinkKind::Entity));
    simTerritoryEntityList back;
    // Reading only collects the identifiers; Link turns them into entities later, once these have
    // registered themselves.
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_STREQ(back.m_Name.c_str(), "Quarter");
    EXPECT_EQ(back.GetSavedIdentifiers().size(), 4u);
    // Link succeeds even though identifier 2 has no entity; its place becomes null and the list
    // keeps its length.
    EXPECT_TRUE(back.Link());
    ASSERT_EQ(back.m_Entities.size(), 4u);
    EXPECT_EQ(back.m_Entities[0], reinterpret_cast<entBase*>(&b));
    EXPECT_EQ(back.m_Entities[1], nullptr) << "an identifier without an entity";
    EXPECT_EQ(back.m_Entities[2], nullptr);
    EXPECT_EQ(back.m_Entities[3], reinterpret_cast<entBase*>(&b));

    // A count beyond the data: the identifiers that are there, and a report.
    std::vector<uint8_t> cut = bytes;
    // Bytes 12 to 15 are the entity count, so it now claims 0x7FFFFFFF entities while the data
    // holds four.
    cut[12] = 0xFF;
    cut[13] = 0xFF;
    cut[14] = 0xFF;
    cut[15] = 0x7F;
    qkStreamBin short_;
    ASSERT_TRUE(short_.CreateCopy(cut.data(), uint32_t(cut.size())));
    short_.SetMode(qkSTREAM_MODE_READ);
    simTerritoryEntityList partial;
    EXPECT_FALSE(partial.Serialize(short_));
    EXPECT_EQ(partial.GetSavedIdentifiers().size(), 4u);
    EXPECT_EQ(reports.CountContaining("before the end of the data"), 1u);
    // The table is a local of this test, so it must not stay published after the test ends.
    cLinkTable::Publish(nullptr);
}

} // namespace
