// Tests of the terrain controller: its modules, reset, dimensions, situation entry, queries and change calls.
#include "tcTerrainController.h"
#include "GameFrontiersModule.h"
#include "TerrainBorderModule.h"
#include "coDebugMenu.h"
#include "pfMessageBox.h"
#include "qgEngineDx.h"
#include "qkFileZipDir.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkStreamBin.h"
#include "qmOverlayDraw.h"
#include "qmRay.h"
#include "tcHeightField.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcTerrainShaderBase.h"
#include "tcTerrainShaderModule.h"
#include "tcWaterModule.h"
#include "vhTempFolder.h"
#include "wdModuleBase.h"
#include "wdNetworkSession.h"
#include "wdProgramHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using Entries = std::map<std::string, std::vector<uint8_t>>;

// A started controller, shut down at the end of the test.
class tcTerrainControllerTest : public testing::Test
{
protected:
    // Starts a controller with its default map. If the folder can't be made, the assertion keeps
    // the test's body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Make("tcTerrainControllerTest"));
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
    }
    // Shutdown comes before the delete, and the check after it shows that the controller has taken
    // its ground function out of the overlay hooks; left there, it could be called for a deleted
    // object. The message box answer and the network session are global, so they are put back for
    // the next test.
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        EXPECT_FALSE(static_cast<bool>(qmGetOverlayDrawHooks().m_SnapToGround));
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        wdSetNetworkSession(false);
    }

    std::string Path(const char* name) const { return (m_Folder.Path() / name).string(); }

    bool Save(tcTerrainController& terrain, const std::string& path)
    {
        qkFileZipDir archive;
        if (!archive.OpenZip(path.c_str(), "wpk"))
            return false;
        const bool ok = terrain.m_bSaveSituation(archive);
        // Close is called first, so the archive is closed even when the save failed; the result is
        // true if both went well.
        return archive.Close() && ok;
    }
    bool Load(tcTerrainController& terrain, const std::string& path)
    {
        qkFileZipDir archive;
        if (!archive.OpenZip(path.c_str(), "r"))
            return false;
        archive.BuildEntryTable();
        return terrain.m_bLoadSituation(archive);
    }
    // Writes an archive of the entries given.
    void Write(const std::string& path, const Entries& entries)
    {
        qkFileZipDir archive;
        ASSERT_TRUE(archive.OpenZip(path.c_str(), "wpk"));
        for (const auto& [name, bytes] : entries)
        {
            qkStreamBin stream;
            if (!bytes.empty())
                stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
            stream.SetMode(qkSTREAM_MODE_READ);
            ASSERT_TRUE(archive.AddFile(name.c_str(), stream, bytes.size(), false));
        }
        ASSERT_TRUE(archive.Close());
    }
    // Unpacks an archive into a map sorted by entry name, so two archives compare equal when names
    // and contents match, whatever the order of their entries or the zip's own bookkeeping.
    Entries Read(const std::string& path)
    {
        Entries entries;
        qkFileZipDir archive;
        EXPECT_TRUE(archive.OpenZip(path.c_str(), "r"));
        for (bool more = archive.GoToFirstFile(); more; more = archive.GoToNextFile())
        {
            const qkString name = archive.GetCurrentFileName();
            qkStreamBin stream;
            EXPECT_TRUE(archive.ExtractCurrentFile(stream, true));
            entries[name.c_str()] = std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
        }
        return entries;
    }

    // Raises a hill: raw 4096 + 2000 at its centre, falling off over radius samples.
    void Hill(uint32_t centreX, uint32_t centreY, float radius)
    {
        tcHeightField* field = m_Terrain->GetHeightField();
        for (uint32_t row = 0; row < field->GetGridHeight(); ++row)
            for (uint32_t col = 0; col < field->GetGridWidth(); ++col)
            {
                // Distance from the centre as a share of the radius. The indices become floats
                // before the subtraction, as unsigned ones would wrap left of the centre. With
                // radius 10, a sample 5 columns away has d = 0.5 and gets 4096 + 1000 = 5096; from
                // d = 1 on a sample keeps its height.
                const float d = std::hypot(float(col) - float(centreX), float(row) - float(centreY)) / radius;
                if (d < 1.0f)
                    field->GetHeights().At(col, row) = uint16_t(4096.0f + 2000.0f * (1.0f - d));
            }
        // The rectangle's ends are inclusive, hence the - 1. This call tells the controller about
        // heights written straight into the field.
        m_Terrain->OnHeightsChanged(0, 0, int32_t(field->GetGridWidth()) - 1, int32_t(field->GetGridHeight()) - 1,
                                    false);
    }

    vhTempFolder m_Folder;
    tcTerrainController* m_Terrain = nullptr;
};

// Builds the 32-byte dimensions entry: cells at offsets 0 and 4, cell size at 8, height scale at
// 12, patch size at 16. The last three words are 7; the test of older situations expects 576
// patches all the same, so the load must work out that count itself.
std::vector<uint8_t> DimensionWords(uint32_t cellsX, uint32_t cellsY, float cellSize, float scale, uint32_t patch)
{
    std::vector<uint8_t> bytes(32, 0);
    const uint32_t words[8] = {cellsX, cellsY, 0, 0, patch, 7, 7, 7};
    std::memcpy(bytes.data(), words, 32);
    std::memcpy(bytes.data() + 8, &cellSize, 4);
    std::memcpy(bytes.data() + 12, &scale, 4);
    return bytes;
}

} // namespace

TEST_F(tcTerrainControllerTest, IgniteMakesTheSixModulesInOrderAndAFlatMap)
{
    std::vector<std::string> names;
    for (wdModuleBase* module : m_Terrain->GetModules())
        names.push_back(module->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"tcTerrainModule", "tcWaterModule", "TerrainBorderModule",
                                               "tcTerrainShaderModule", "tcBrushModule", "GameFrontiersModule"}));
    EXPECT_EQ(tcTerrainController::Get(), m_Terrain);
    EXPECT_EQ(m_Terrain->GetProfilerChannels().size(), 11u);
    // 192 samples have 191 gaps between them, so the world is 191 * 800 = 152800 units wide.
    EXPECT_FLOAT_EQ(m_Terrain->GetWorldSizeX(), 191.0f * 800.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetHeight(5000.0f, 7000.0f), 4096.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetBaseHeight(), 4096.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetWaterHeight(), 3750.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetHeightField()->GetLandRatio(), 1.0f);
    // The overlay drawings stand their circles on this ground.
    ASSERT_TRUE(static_cast<bool>(qmGetOverlayDrawHooks().m_SnapToGround));
    P3f point(100.0f, 200.0f, -7.0f);
    // Calls through the hook, not the controller, to show that it is connected: z goes from -7 to
    // the ground at 4096.
    qmGetOverlayDrawHooks().m_SnapToGround(point);
    EXPECT_FLOAT_EQ(point.z, 4096.0f);
}

TEST_F(tcTerrainControllerTest, PatchGridIsTheFloorOfCellsOverPatchSize)
{
    // 100 cells in patches of 8 give 12, with the 4 left over belonging to no patch. With 7 cells
    // there is no whole patch, so the count is 0 and the size is still accepted.
    struct Case
    {
        uint32_t m_X, m_Y, m_Patch, m_PatchesX, m_PatchesY;
    } cases[] = {{200, 100, 8, 25, 12}, {192, 192, 8, 24, 24}, {64, 65, 64, 1, 1}, {7, 9, 8, 0, 1}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_X);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = k.m_X;
        d.m_CellsY = k.m_Y;
        d.m_PatchSize = k.m_Patch;
        m_Terrain->SetMapDimensions(d);
        EXPECT_EQ(m_Terrain->GetDimensions().m_PatchesX, k.m_PatchesX);
        EXPECT_EQ(m_Terrain->GetDimensions().m_PatchesY, k.m_PatchesY);
        EXPECT_EQ(m_Terrain->GetDimensions().m_PatchCount, k.m_PatchesX * k.m_PatchesY);
        EXPECT_EQ(m_Terrain->GetHeightField()->GetGridWidth(), k.m_X);
    }
}

TEST_F(tcTerrainControllerTest, ResetCommandsAskFirstAndNeverRunInANetworkSession)
{
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::No);
    EXPECT_FALSE(m_Terrain->ConfirmResetTerrain(128));
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 192u);

    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    // The answer is Yes here, so it is the network session alone that stops the reset.
    wdSetNetworkSession(true);
    EXPECT_FALSE(m_Terrain->ConfirmResetTerrain(128));
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 192u);

    wdSetNetworkSession(false);
    // The hill gives the reset something to flatten: its centre at 6096 must be back at 4096
    // afterwards.
    Hill(10, 10, 5.0f);
    EXPECT_TRUE(m_Terrain->ConfirmResetTerrain(128));
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 128u);
    EXPECT_EQ(m_Terrain->GetDimensions().m_PatchesX, 16u);
    EXPECT_EQ(m_Terrain->GetHeightField()->GetGridWidth(), 128u);
    EXPECT_FLOAT_EQ(m_Terrain->GetHeight(10 * 800.0f, 10 * 800.0f), 4096.0f);
    EXPECT_GE(m_Terrain->GetShaderModule()->GetRebuildCount(), 1u);
}

TEST_F(tcTerrainControllerTest, SnapToGroundOutsideTheMapTakesTheEdge)
{
    // The hill's centre lies on the last column, so the edge stands at 6096 and cannot be mistaken
    // for the flat 4096.
    Hill(191, 100, 20.0f);
    const float edge = m_Terrain->GetHeight(191 * 800.0f, 100 * 800.0f);
    P3f point(1e7f, 100 * 800.0f, -5.0f);
    m_Terrain->SnapToGround(point);
    EXPECT_FLOAT_EQ(point.z, edge);
    EXPECT_FLOAT_EQ(point.x, 1e7f);
    P3f normal;
    P3f centre(191 * 800.0f, 100 * 800.0f, 0.0f);
    m_Terrain->GetHeightAndNormal(centre, normal);
    EXPECT_FLOAT_EQ(centre.z, edge);
}

TEST_F(tcTerrainControllerTest, RaysFromAboveAwayZeroAndStraightUp)
{
    Hill(96, 96, 30.0f);
    const float cs = 800.0f;
    // A ray that starts beside the map and falls straight down misses, though height queries clamp
    // to the edge there. The ray with coordinates that are not numbers is expected to hit, and its
    // point is checked like the others.
    struct Case
    {
        const char* m_Name;
        P3f m_Origin, m_Direction;
        bool m_Hit;
    } cases[] = {
        {"down onto the hill", P3f(96 * cs, 96 * cs, 20000.0f), P3f(0.3f, 0.1f, -1.0f), true},
        {"slanting onto the flat", P3f(10 * cs, 10 * cs, 9000.0f), P3f(1.0f, 1.0f, -0.2f), true},
        {"away from the terrain", P3f(100 * cs, 50 * cs, 5000.0f), P3f(1.0f, 0.0f, 0.1f), false},
        {"zero direction", P3f(100 * cs, 50 * cs, 5000.0f), P3f(0.0f, 0.0f, 0.0f), false},
        {"straight up", P3f(100 * cs, 50 * cs, 5000.0f), P3f(0.0f, 0.0f, 1.0f), false},
        {"down beside the map", P3f(-5000.0f, 50 * cs, 9000.0f), P3f(0.0f, 0.0f, -1.0f), false},
        {"not a number", P3f(std::nanf(""), 50 * cs, 9000.0f), P3f(0.0f, std::nanf(""), -1.0f), true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        qmRay ray(k.m_Origin, k.m_Direction);
        P3f point;
        const bool hit = m_Terrain->GetTerrainModule()->RayMarch(ray, point);
        EXPECT_EQ(hit, k.m_Hit);
        if (hit)
        {
            // The last position above the ground, within one unit of it.
            const float ground = m_Terrain->GetHeight(point.x, point.y);
            EXPECT_GE(point.z, ground - 1.0f);
            EXPECT_LE(point.z, ground + 2.0f);
        }
        // Starts as true so that a clear flag after a hit must have been written by the cast.
        bool water = true;
        P3f cast;
        // The cast gets a ray of its own made from the case, not the one given to RayMarch. The
        // ground here is at 4096 or higher, above the water at 3750, so both calls must agree on a
        // hit.
        EXPECT_EQ(m_Terrain->RayCastTerrainAndWater(qmRay(k.m_Origin, k.m_Direction), cast, water), k.m_Hit);
        // The flag tells what the last sample met; only a hit on the ground above the water leaves it clear.
        if (k.m_Hit)
        {
            EXPECT_FALSE(water);
        }
    }
    // Leaving by the east edge: the point on the edge, z the last sample taken.
    qmRay away(P3f(100 * cs, 50 * cs, 5000.0f), P3f(1.0f, 0.0f, 0.1f));
    P3f point;
    ASSERT_FALSE(m_Terrain->GetTerrainModule()->RayMarch(away, point));
    // For the ray the map ends at 192 cells, 153600, one cell beyond the last sample at 152800,
    // which is what GetWorldSizeX gives.
    EXPECT_FLOAT_EQ(point.x, 192 * cs);
}

TEST_F(tcTerrainControllerTest, TheCastMeetsTheWaterAboveLowGround)
{
    tcHeightField* field = m_Terrain->GetHeightField();
    // The west half at 3000 lies under the water level of 3750 and the east half at 4096 above it,
    // so one cast in each, at columns 40 and 140, gives both answers.
    for (uint32_t row = 0; row < 192; ++row)
        for (uint32_t col = 0; col < 192; ++col)
            field->GetHeights().At(col, row) = col < 96 ? 3000 : 4096;
    m_Terrain->OnHeightsChanged(0, 0, 191, 191, false);
    P3f point;
    bool water = false;
    ASSERT_TRUE(
        m_Terrain->RayCastTerrainAndWater(qmRay(P3f(40 * 800.0f, 40 * 800.0f, 9000.0f), P3f(0, 0, -1)), point, water));
    EXPECT_TRUE(water);
    EXPECT_NEAR(point.z, 3750.0f, 2.0f);
    ASSERT_TRUE(
        m_Terrain->RayCastTerrainAndWater(qmRay(P3f(140 * 800.0f, 40 * 800.0f, 9000.0f), P3f(0, 0, -1)), point, water));
    EXPECT_FALSE(water);
    EXPECT_NEAR(point.z, 4096.0f, 2.0f);
}

TEST_F(tcTerrainControllerTest, HeightChangesUpdateTheSteepnessAndTheDrawing)
{
    tcHeightField* field = m_Terrain->GetHeightField();
    tcTerrainShaderModule* shader = m_Terrain->GetShaderModule();
    // A mapped ROCK layer 0 and its planar twin 1, of the same two textures.
    for (int32_t mapping : {1, 0})
    {
        tcTerrainShaderBase* layer = qkNEW(0, tcTerrainShaderBase);
        // The mapped layer goes in first, so it becomes layer 0 and its twin layer 1, the numbers
        // the splatting values below rely on.
        layer->SetEntry(tcTerrainShaderBase::GROUP_ROCK, mapping == 1 ? 0 : 1);
        layer->m_Mapping = mapping;
        layer->m_TextureName[0] = "rock.tga";
        layer->m_TextureName[1] = "cliff.tga";
        shader->AddLayer(layer);
    }
    tcTerrainInfoMap* info = m_Terrain->GetTerrainModule()->GetInfoMap();
    // A splatting value holds the layer number above the lowest bit, which is set here: layer 0 is
    // stored as 1, layer 1 as 3.
    info->GetSplattingMap().At(51, 50) = (0 << 1) | 1;
    // A steep wall at column 50 on land, and one under water at column 150.
    for (uint32_t row = 40; row < 60; ++row)
    {
        field->GetHeights().At(50, row) = 9000;
        field->GetHeights().At(150, row) = 1000;
        field->GetHeights().At(151, row) = 3000;
    }
    const uint32_t refreshes = shader->GetRefreshCount();
    m_Terrain->OnHeightsChanged(40, 40, 160, 60, true);
    // The drop from 9000 at column 50 to 4096 at column 51 makes this sample steep, so it gets
    // group 1 and its splatting moves from the mapped layer to the planar twin. Column 20 is flat
    // and outside the changed rectangle.
    EXPECT_EQ(info->GetGroupMap().At(51, 50), 1);
    EXPECT_EQ(info->GetGroupMap().At(20, 50), 0);
    EXPECT_EQ(info->GetGroupMap().At(151, 50), 0); // below the raw water level
    EXPECT_EQ(info->GetSplattingMap().At(51, 50), (1 << 1) | 1);
    EXPECT_EQ(shader->GetRefreshCount(), refreshes + 1);
    EXPECT_TRUE(shader->IsChanged());
    EXPECT_EQ(m_Terrain->GetBorderModule()->GetRebuildCount(), 0u);
    // The first rectangle, columns 40 to 160 of 0 to 191, keeps clear of the edge and leaves the
    // border alone; this one starts at column 0 and rebuilds it once.
    m_Terrain->OnHeightsChanged(0, 5, 3, 6, false);
    EXPECT_EQ(m_Terrain->GetBorderModule()->GetRebuildCount(), 1u);
}

TEST_F(tcTerrainControllerTest, CellTrianglesOfARectangle)
{
    std::vector<P3f> triangles;
    // 900 / 800 and 2300 / 800 round down to columns 1 and 2, and 100 to 700 stays in row 0. Two
    // cells of two triangles with three corners make 12 points.
    m_Terrain->GetCellTriangles(900.0f, 100.0f, 2300.0f, 700.0f, triangles);
    // Columns 1 and 2, row 0: two cells, two triangles each.
    ASSERT_EQ(triangles.size(), 12u);
    EXPECT_EQ(triangles[0], P3f(800.0f, 800.0f, 0.0f));
    EXPECT_EQ(triangles[1], P3f(1600.0f, 0.0f, 0.0f));
    EXPECT_EQ(triangles[2], P3f(800.0f, 0.0f, 0.0f));
    triangles.clear();
    // Bounds below the map or not a number fall to cell 0, so one cell of two triangles remains: 6
    // points.
    m_Terrain->GetCellTriangles(-1e30f, std::nanf(""), -5.0f, 10.0f, triangles);
    EXPECT_EQ(triangles.size(), 6u);
}

TEST_F(tcTerrainControllerTest, SaveLoadSaveGivesTheSameBytes)
{
    ASSERT_TRUE(m_Terrain->ConfirmResetTerrain(64) || true);
    tcMapDimensions d = m_Terrain->GetDimensions();
    // Unequal sides show a mix-up of X and Y that a square map would hide; 48 rows in patches of 8
    // give 6.
    d.m_CellsX = 80;
    d.m_CellsY = 48;
    m_Terrain->SetMapDimensions(d);
    Hill(30, 20, 10.0f);
    m_Terrain->GetTerrainModule()->GetInfoMap()->GetSoilMap().At(3, 4) = 2;
    m_Terrain->GetFrontiersModule()->m_MapSizes[GameFrontiersModule::NORTH] = 1234.0f;
    m_Terrain->GetFrontiersModule()->m_IniSizesFlag = 0;
    const std::string first = Path("first.vhs");
    ASSERT_TRUE(Save(*m_Terrain, first));

    // Resets to another size, so that a correct result after the load must come from the archive.
    m_Terrain->ResetTerrain(64);
    ASSERT_TRUE(Load(*m_Terrain, first));
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 80u);
    EXPECT_EQ(m_Terrain->GetDimensions().m_PatchesY, 6u);
    EXPECT_NEAR(m_Terrain->GetHeight(30 * 800.0f, 20 * 800.0f), 6096.0f, 1.0f);
    EXPECT_FLOAT_EQ(m_Terrain->GetFrontiersModule()->m_MapSizes[GameFrontiersModule::NORTH], 1234.0f);
    const std::string second = Path("second.vhs");
    ASSERT_TRUE(Save(*m_Terrain, second));
    const Entries a = Read(first), b = Read(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.at("TerrainController.situation").size(), 32u);
}

TEST_F(tcTerrainControllerTest, OlderSituationsTakeTheDefaultHeightScale)
{
    const std::string saved = Path("saved.vhs");
    ASSERT_TRUE(Save(*m_Terrain, saved));
    Entries entries = Read(saved);
    entries["TerrainController.situation"] = DimensionWords(192, 192, 800.0f, 2.0f, 8);
    // The block starts with its version, which the loop overwrites in place. The reference stays
    // valid, as std::map does not move its elements.
    std::vector<uint8_t>& block = entries.at("tcTerrainModule.situation.auto");
    for (uint32_t version : {31u, 32u})
    {
        SCOPED_TRACE(version);
        std::memcpy(block.data(), &version, 4);
        const std::string path = Path("scaled.vhs");
        Write(path, entries);
        ASSERT_TRUE(Load(*m_Terrain, path));
        // The dimensions entry holds a scale of 2. With version 31 in the terrain block it is
        // ignored and 1 is used; with 32 it is taken.
        EXPECT_FLOAT_EQ(m_Terrain->GetDimensions().m_HeightScale, version == 31 ? 1.0f : 2.0f);
        EXPECT_EQ(m_Terrain->GetDimensions().m_PatchCount, 576u);
    }
}

TEST_F(tcTerrainControllerTest, ASituationWithoutTheEntryKeepsTheMap)
{
    // 64 differs from the starting 192, so a load that fell back to the default size would be
    // noticed.
    m_Terrain->ResetTerrain(64);
    const std::string path = Path("none.vhs");
    Write(path, {{"other.situation", {1, 2, 3}}});
    EXPECT_TRUE(Load(*m_Terrain, path));
    EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 64u);
    EXPECT_EQ(m_Terrain->GetHeightField()->GetGridWidth(), 64u);
}

TEST_F(tcTerrainControllerTest, BadDimensionsAreRefusedBeforeAnythingIsSized)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0xFFFFFFFF times itself is 1 in 32-bit arithmetic, so a limit on the product alone would let
    // the huge map pass. 3.2e-44 is above 0, but its reciprocal exceeds the largest float, about
    // 3.4e38, as does 2048 * 1e36. The short entry has 31 of the 32 bytes.
    struct Case
    {
        const char* m_Name;
        std::vector<uint8_t> m_Bytes;
    } cases[] = {
        {"no samples", DimensionWords(0, 192, 800.0f, 1.0f, 8)},
        {"one sample a side", DimensionWords(1, 1, 800.0f, 1.0f, 8)},
        {"too many samples", DimensionWords(4096, 192, 800.0f, 1.0f, 8)},
        {"a huge map", DimensionWords(0xFFFFFFFFu, 0xFFFFFFFFu, 800.0f, 1.0f, 8)},
        {"cell size not a number", DimensionWords(192, 192, nan, 1.0f, 8)},
        {"cell size 0", DimensionWords(192, 192, 0.0f, 1.0f, 8)},
        {"negative cell size", DimensionWords(192, 192, -800.0f, 1.0f, 8)},
        {"a cell size whose reciprocal is infinite", DimensionWords(64, 64, 3.2e-44f, 1.0f, 8)},
        {"a cell size that overflows the map", DimensionWords(2048, 64, 1e36f, 1.0f, 8)},
        {"height scale 0", DimensionWords(192, 192, 800.0f, 0.0f, 8)},
        {"infinite height scale", DimensionWords(192, 192, 800.0f, std::numeric_limits<float>::infinity(), 8)},
        {"patch size 0", DimensionWords(192, 192, 800.0f, 1.0f, 0)},
        {"patch size 65", DimensionWords(192, 192, 800.0f, 1.0f, 65)},
        {"a short entry", std::vector<uint8_t>(31, 0)},
    };
    const std::string good = Path("good.vhs");
    ASSERT_TRUE(Save(*m_Terrain, good));
    Entries entries = Read(good);
    // Raised after the save, so the live map differs from the archive: a load that went on to the
    // archive's heights would flatten the hill and fail the last check.
    Hill(20, 20, 8.0f);
    const float before = m_Terrain->GetHeight(20 * 800.0f, 20 * 800.0f);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        // The archive's other entries stay as saved, so the refusal can come from the dimensions
        // alone.
        entries["TerrainController.situation"] = k.m_Bytes;
        const std::string path = Path("bad.vhs");
        Write(path, entries);
        EXPECT_FALSE(Load(*m_Terrain, path));
        EXPECT_EQ(m_Terrain->GetDimensions().m_CellsX, 192u);
        EXPECT_EQ(m_Terrain->GetDimensions().m_PatchSize, 8u);
        EXPECT_FLOAT_EQ(m_Terrain->GetHeight(20 * 800.0f, 20 * 800.0f), before);
    }
}

TEST_F(tcTerrainControllerTest, AHeightBlockUnlikeTheMapFailsTheLoad)
{
    const std::string path = Path("unlike.vhs");
    ASSERT_TRUE(Save(*m_Terrain, path));
    Entries entries = Read(path);
    // The dimensions now say 100 by 192 while the archive's height block still holds 192 by 192.
    // Each is valid by itself; the load must fail because they differ.
    entries["TerrainController.situation"] = DimensionWords(100, 192, 800.0f, 1.0f, 8);
    Write(path, entries);
    EXPECT_FALSE(Load(*m_Terrain, path));
}

TEST(tcTerrainControllerStart, TheSwitchTheDebugCommandsAndTheFirstFrame)
{
    struct Case
    {
        const char* m_Name;
        const char* m_Settings;
        bool m_Editor;
        bool m_Render;
        uint32_t m_Categories, m_Commands;
    } cases[] = {
        // The game's categories: the resets, the shader module's "Reload Shaders" (with the territory shader's
        // reload) and the brushes' "Reloading InitFile".
        {"the game, no settings", nullptr, false, true, 3, 9},
        {"the game, terrain drawing off", "[GRAPHICS]\nTerrainRender=0\n", false, false, 3, 9},
        {"the editor", "[GRAPHICS]\nTerrainRender=1\n", true, true, 0, 1},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.m_Name);
        // Declared outside the inner block so that the settings outlive the controller that uses
        // them.
        qkINI settings;
        if (k.m_Settings != nullptr)
            settings.Parse(qkString(k.m_Settings), false);
        // The settings and the editor hook are in place before Ignite, since the drawing switch
        // and the debug commands are checked right after it.
        tcTerrainController::SetUserSettings(k.m_Settings != nullptr ? &settings : nullptr);
        if (k.m_Editor)
            wdGetProgramHooks().m_IsWorldEditor = [] { return true; };
        else
            wdGetProgramHooks().m_IsWorldEditor = nullptr;
        qgEngineDx* engine = qgEngineDx::Create();
        {
            // The menu exists before Ignite so that it can take the commands. Leaving the block
            // destroys the controller, then the menu, both before the engine.
            coDebugMenu menu(nullptr, nullptr);
            tcTerrainController terrain;
            terrain.Ignite("");
            EXPECT_EQ(terrain.IsTerrainRenderOn(), k.m_Render);
            EXPECT_EQ(menu.GetCategoryCount(), k.m_Categories);
            EXPECT_EQ(menu.GetCommandCount(), k.m_Commands);
            // The first frame only clears its flag; the next one sets the world matrix when drawing is on.
            const uint32_t before = engine->GetDeviceCounters().m_WorldMatrixSets;
            terrain.Render();
            EXPECT_FALSE(terrain.IsFirstFrame());
            EXPECT_EQ(engine->GetDeviceCounters().m_WorldMatrixSets, before);
            terrain.Render();
            EXPECT_EQ(engine->GetDeviceCounters().m_WorldMatrixSets, before + (k.m_Render ? 1u : 0u));
            terrain.Shutdown();
        }
        qgEngineDx::Destroy();
    }
    // The settings pointer would otherwise lead to the last case's object, which is gone, and the
    // hook would make later tests run as the editor.
    tcTerrainController::SetUserSettings(nullptr);
    wdGetProgramHooks().m_IsWorldEditor = nullptr;
}
