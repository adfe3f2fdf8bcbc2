// Tests of the shore foam: shoreline cells, crossings shared by neighbouring cells, the chain of shore points
// along a whole coast, the strip's vertices, the saved mesh with and without its flag, and its draw.
#include "tcFoam.h"

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgVBDx.h"
#include "qkStreamBin.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcWaterModule.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class tcFoamTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        wdSetLoadedVersion(wdDATA_VERSION);
    }
    // A map of the size whose samples are sea (raw 1000) but where land(column, row) says land (raw 9000).
    template <class Land> void Map(uint32_t x, uint32_t y, Land land)
    {
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = x;
        d.m_CellsY = y;
        m_Terrain->SetMapDimensions(d);
        tcHeightField& field = *m_Terrain->GetHeightField();
        for (uint32_t row = 0; row < y; ++row)
            for (uint32_t column = 0; column < x; ++column)
                field.GetHeights().At(column, row) = land(column, row) ? 9000 : 1000;
    }

    tcTerrainController* m_Terrain = nullptr;
};

} // namespace

TEST_F(tcFoamTest, OneHillSampleGivesFourCellsWhoseSharedCrossingsCloseARing)
{
    Map(64, 64, [](uint32_t c, uint32_t r) { return c == 10 && r == 10; });
    tcFoam foam;
    foam.Rebuild();
    // The four cells around the sample have one corner above water; the rest are all under.
    ASSERT_EQ(foam.GetCells().size(), 4u);
    for (const tcFoam::Cell& cell : foam.GetCells())
    {
        int above = 0, active = 0;
        for (int i = 0; i < 4; ++i)
        {
            above += cell.m_Above[i] ? 1 : 0;
            active += cell.m_Slots[i].m_Active ? 1 : 0;
        }
        EXPECT_EQ(above, 1);
        EXPECT_EQ(active, 2);
    }
    // Eight crossings, each edge shared by two cells: four shore points, each with the two others of its cells.
    ASSERT_EQ(foam.GetPoints().size(), 4u);
    for (const tcFoam::Point& point : foam.GetPoints())
    {
        EXPECT_EQ(point.NeighbourCount(), 2u);
        EXPECT_FLOAT_EQ(point.m_L.x, 8000.0f);
        EXPECT_FLOAT_EQ(point.m_L.y, 8000.0f);
        EXPECT_FLOAT_EQ(point.m_P.z, m_Terrain->GetWaterHeight() + 10.0f);
        // The offset point lies the band's width from the shore point.
        EXPECT_NEAR(std::hypot(point.m_O.x - point.m_P.x, point.m_O.y - point.m_P.y), 800.0f, 0.5f);
    }
    EXPECT_EQ(foam.GetSegments().size(), 4u);
    ASSERT_EQ(foam.GetVertices().size(), 24u);
    EXPECT_EQ(foam.GetVertices()[0].m_Colour >> 24, 255u) << "opaque at the shore";
    EXPECT_EQ(foam.GetVertices()[1].m_Colour >> 24, 0u) << "clear at sea";
    EXPECT_EQ(foam.GetMesh(), nullptr) << "no device, no buffer";
}

TEST_F(tcFoamTest, OneSeaSampleInLandGivesCellsWithOneCornerUnderWaterAndNeighbouringCrossings)
{
    Map(64, 64, [](uint32_t c, uint32_t r) { return !(c == 20 && r == 30); });
    tcFoam foam;
    foam.Rebuild();
    ASSERT_EQ(foam.GetCells().size(), 4u);
    ASSERT_EQ(foam.GetPoints().size(), 4u);
    for (const tcFoam::Point& point : foam.GetPoints())
        EXPECT_EQ(point.NeighbourCount(), 2u);
}

TEST_F(tcFoamTest, AMapWithoutShoreHasNoCellsNoMeshAndSavesItsFlag)
{
    Map(32, 32, [](uint32_t, uint32_t) { return false; });
    tcFoam foam;
    foam.Rebuild();
    EXPECT_TRUE(foam.GetCells().empty());
    EXPECT_TRUE(foam.GetSegments().empty());
    foam.Draw();
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(foam.Serialize(stream));
    ASSERT_EQ(stream.GetLength(), 1u);
    EXPECT_EQ(stream.GetBuffer()[0], 1u);
}

TEST_F(tcFoamTest, TheFoamOfA256By128MapFollowsItsWholeCoastInOneChain)
{
    // Land west of column 100 over the whole height of the map, sea east of it.
    Map(256, 128, [](uint32_t c, uint32_t) { return c < 100; });
    tcFoam foam;
    foam.Rebuild();
    const float sy = m_Terrain->GetWorldSizeY();
    // One cell column on the coast, from y = 0 to the last whole cell inside the map.
    const size_t rows = size_t(std::ceil((sy - 800.0f) / 800.0f));
    EXPECT_EQ(foam.GetCells().size(), rows);
    ASSERT_EQ(foam.GetPoints().size(), rows + 1);
    uint32_t ends = 0;
    float lowest = 1e9f, highest = -1e9f;
    for (const tcFoam::Point& point : foam.GetPoints())
    {
        EXPECT_GT(point.m_P.x, 99.0f * 800.0f - 1.0f);
        EXPECT_LT(point.m_P.x, 100.0f * 800.0f + 1.0f);
        EXPECT_GT(point.m_O.x, point.m_P.x) << "out to sea, eastwards";
        ends += point.NeighbourCount() == 1 ? 1 : 0;
        lowest = std::min(lowest, point.m_L.y);
        highest = std::max(highest, point.m_L.y);
    }
    EXPECT_EQ(ends, 2u);
    EXPECT_FLOAT_EQ(lowest, 0.0f);
    EXPECT_LE(highest, sy);
    EXPECT_EQ(foam.GetSegments().size(), rows);
}

TEST_F(tcFoamTest, TheBuildIsTheSameOnEveryRun)
{
    Map(64, 64, [](uint32_t c, uint32_t r) { return (c - 32) * (c - 32) + (r - 30) * (r - 30) < 120; });
    tcFoam first, second;
    first.Rebuild();
    second.Rebuild();
    ASSERT_FALSE(first.GetVertices().empty());
    ASSERT_EQ(first.GetVertices().size(), second.GetVertices().size());
    EXPECT_EQ(std::memcmp(first.GetVertices().data(), second.GetVertices().data(),
                          first.GetVertices().size() * sizeof(tcFoam::Vertex)),
              0);
}

namespace {

class tcFoamDrawTest : public tcFoamTest
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        tcFoamTest::SetUp();
    }
    void TearDown() override
    {
        tcFoamTest::TearDown();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    std::vector<uint8_t> Save(tcFoam& foam)
    {
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        EXPECT_TRUE(foam.Serialize(stream));
        return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
    }
    bool Load(tcFoam& foam, const std::vector<uint8_t>& bytes)
    {
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        return foam.Serialize(stream) && stream.GetRemaining() == 0;
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(tcFoamDrawTest, TheMeshIsSavedLoadedAndSavedAgainByteForByteAndDrawnInOneCall)
{
    Map(64, 64, [](uint32_t c, uint32_t) { return c < 20; });
    tcFoam foam;
    const std::vector<uint8_t> saved = Save(foam);
    ASSERT_NE(foam.GetMesh(), nullptr) << "a save builds first";
    EXPECT_EQ(foam.GetMesh()->GetStride(), 44u);
    ASSERT_GT(saved.size(), 1u);
    EXPECT_EQ(saved[0], 0u);
    tcFoam loaded;
    ASSERT_TRUE(Load(loaded, saved));
    ASSERT_NE(loaded.GetMesh(), nullptr);
    EXPECT_EQ(loaded.GetMesh()->GetVertexCount(), foam.GetMesh()->GetVertexCount());
    EXPECT_EQ(Save(loaded), saved);

    // A situation of data version 8 holds the mesh without the flag.
    wdSetLoadedVersion(8);
    tcFoam old;
    ASSERT_TRUE(Load(old, std::vector<uint8_t>(saved.begin() + 1, saved.end())));
    EXPECT_EQ(old.GetMesh()->GetVertexCount(), foam.GetMesh()->GetVertexCount());
    // A mesh cut short is refused.
    wdSetLoadedVersion(wdDATA_VERSION);
    tcFoam cut;
    EXPECT_FALSE(Load(cut, std::vector<uint8_t>(saved.begin(), saved.begin() + saved.size() / 2)));

    pfRenderDevice& device = m_Engine->GetDevice();
    device.RecordCalls(true);
    device.ClearCalls();
    loaded.Draw();
    std::vector<pfDeviceCall> draws;
    for (const pfDeviceCall& call : device.GetCalls())
        if (call.m_Kind == pfDeviceCall::Draw)
            draws.push_back(call);
    device.RecordCalls(false);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_A, 4u);
    EXPECT_EQ(draws[0].m_C, loaded.GetMesh()->GetVertexCount() / 3);
    ASSERT_NE(loaded.GetLight(), nullptr) << "made at the first draw";
}

TEST_F(tcFoamDrawTest, TheWaterBlockWithFoamSavesLoadsAndSavesTheSameBytes)
{
    Map(64, 64, [](uint32_t c, uint32_t r) { return c + r < 40; });
    tcWaterModule* water = m_Terrain->GetWaterModule();
    ASSERT_NE(water->GetFoam(), nullptr);
    qkStreamBin first;
    first.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(water->Serialize(first));
    qkStreamBin read;
    read.CreateCopy(first.GetBuffer(), first.GetLength());
    read.SetMode(qkSTREAM_MODE_READ);
    read.Seek(0, 0);
    ASSERT_TRUE(water->Serialize(read));
    EXPECT_EQ(read.GetRemaining(), 0u);
    qkStreamBin second;
    second.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(water->Serialize(second));
    ASSERT_EQ(second.GetLength(), first.GetLength());
    EXPECT_EQ(std::memcmp(first.GetBuffer(), second.GetBuffer(), first.GetLength()), 0);
}
