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

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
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

// A shoreline cell at (x, y) of the 800-unit grid whose listed slots are active, each with its crossing P and
// land point L (z the water line's, as the crossing step gives them).
struct SlotOf
{
    int m_Slot;
    float m_PX, m_PY, m_LX, m_LY;
};
tcFoam::Cell CellWith(float x, float y, std::initializer_list<SlotOf> slots)
{
    tcFoam::Cell cell;
    const float corners[4][2] = {{x, y}, {x + 800.0f, y}, {x + 800.0f, y + 800.0f}, {x, y + 800.0f}};
    for (int i = 0; i < 4; ++i)
        cell.m_Corners[i] = P3f(corners[i][0], corners[i][1], 0.0f);
    for (const SlotOf& s : slots)
    {
        tcFoam::Slot& slot = cell.m_Slots[size_t(s.m_Slot)];
        slot.m_P = P3f(s.m_PX, s.m_PY, 10.0f);
        slot.m_L = P3f(s.m_LX, s.m_LY, 10.0f);
        slot.m_Active = true;
    }
    return cell;
}

// The index of the shore point at (x, y), or -1.
int32_t PointAt(const tcFoam& foam, float x, float y)
{
    for (size_t i = 0; i < foam.GetPoints().size(); ++i)
        if (foam.GetPoints()[i].m_P.x == x && foam.GetPoints()[i].m_P.y == y)
            return int32_t(i);
    return -1;
}

bool Links(const tcFoam::Point& point, int32_t other)
{
    return point.m_Neighbours[0] == other || point.m_Neighbours[1] == other;
}

} // namespace

// Two crossings of one cell less than a unit apart with the same land corner are one slot to the neighbour step:
// neither takes the other, both take the cell's real crossing; and a cell whose every active slot is near-equal
// to the point gives it no neighbour, never the point itself.
TEST_F(tcFoamTest, NearEqualSlotsCountAsOneAndNoPointBecomesItsOwnNeighbour)
{
    struct Case
    {
        const char* m_Name;
        std::vector<tcFoam::Cell> m_Cells;
    };
    const std::vector<Case> cases = {
        {"slots 0 and 3 half a unit apart, slot 1 a crossing of its own",
         {CellWith(0, 0, {{0, 0.5f, 1.0f, 0, 0}, {3, 0.0f, 1.2f, 0, 0}, {1, 800, 400, 800, 0}})}},
        {"the cell's only active slot is slot 0", {CellWith(0, 0, {{0, 400, 0, 0, 0}})}},
        {"the cell's only active slot is slot 2", {CellWith(0, 0, {{2, 400, 800, 800, 800}})}},
        {"two near-equal slots and nothing else", {CellWith(0, 0, {{0, 0.5f, 1.0f, 0, 0}, {3, 0.0f, 1.2f, 0, 0}})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        tcFoam foam;
        foam.BuildFromCells(c.m_Cells);
        for (size_t i = 0; i < foam.GetPoints().size(); ++i)
            EXPECT_FALSE(Links(foam.GetPoints()[i], int32_t(i))) << "point " << i << " is its own neighbour";
        for (const tcFoam::Segment& segment : foam.GetSegments())
            EXPECT_NE(segment.m_A, segment.m_B) << "a segment of one point";
    }

    tcFoam foam;
    foam.BuildFromCells(cases[0].m_Cells);
    ASSERT_EQ(foam.GetPoints().size(), 3u);
    const int32_t a = PointAt(foam, 0.5f, 1.0f), b = PointAt(foam, 0.0f, 1.2f), c = PointAt(foam, 800.0f, 400.0f);
    ASSERT_TRUE(a >= 0 && b >= 0 && c >= 0);
    const std::vector<tcFoam::Point>& points = foam.GetPoints();
    EXPECT_FALSE(Links(points[size_t(a)], b)) << "the near-equal slot is the point's own";
    EXPECT_TRUE(Links(points[size_t(a)], c));
    EXPECT_TRUE(Links(points[size_t(b)], c));
    EXPECT_EQ(points[size_t(a)].NeighbourCount(), 1u);
    // The lone crossing of the second case has no neighbour, so no segment and no strip.
    tcFoam lone;
    lone.BuildFromCells(cases[1].m_Cells);
    ASSERT_EQ(lone.GetPoints().size(), 1u);
    EXPECT_EQ(lone.GetPoints()[0].NeighbourCount(), 0u);
    EXPECT_TRUE(lone.GetSegments().empty());
    EXPECT_TRUE(lone.GetVertices().empty());
}

// After the smoothing a point whose neighbour lies closer than 200 units moves to the midpoint of its two
// neighbours' shore points, its offset point staying; two such points side by side each take the midpoint of the
// positions their neighbours had before either moved, whatever their order in the list.
TEST_F(tcFoamTest, APointCloseToANeighbourMovesToItsNeighboursMidpoint)
{
    // A coast along y = 400 (land below it), crossings on the vertical edges of a row of cells.
    auto coast = [](std::initializer_list<float> xs) {
        std::vector<tcFoam::Cell> cells;
        std::vector<float> list(xs);
        for (size_t i = 0; i + 1 < list.size(); ++i)
        {
            tcFoam::Cell cell =
                CellWith(list[i], 0, {{3, list[i], 400, list[i], 0}, {1, list[i + 1], 400, list[i + 1], 0}});
            cell.m_Corners[1] = P3f(list[i + 1], 0.0f, 0.0f);
            cells.push_back(cell);
        }
        return cells;
    };
    {
        // The point at 150 lies 150 units from the chain's end at 0, which has one neighbour and stays.
        tcFoam foam;
        foam.BuildFromCells(coast({0, 150, 950, 1750}));
        const int32_t moved = PointAt(foam, 0.5f * (0.0f + 950.0f), 400.0f);
        ASSERT_GE(moved, 0) << "the point at 150 moves between 0 and 950";
        const tcFoam::Point& point = foam.GetPoints()[size_t(moved)];
        EXPECT_NEAR(std::hypot(point.m_O.x - 150.0f, point.m_O.y - 400.0f), 800.0f, 0.5f)
            << "its offset point stays the band's width from where the point was";
        EXPECT_GT(point.m_O.y, 400.0f) << "out at sea";
        EXPECT_GE(PointAt(foam, 0.0f, 400.0f), 0) << "the end stays";
        EXPECT_GE(PointAt(foam, 950.0f, 400.0f), 0) << "a point far from both neighbours stays";
        EXPECT_EQ(PointAt(foam, 150.0f, 400.0f), -1);
    }
    // 1600 and 1700 are each closer than 200 to the other: both move, each to the midpoint of its neighbours as
    // they were, 800 and 1700 for the first, 1600 and 2500 for the second; listed the other way round, the same.
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        std::vector<tcFoam::Cell> cells = coast({0, 800, 1600, 1700, 2500, 3300});
        if (reversed)
            std::reverse(cells.begin(), cells.end());
        tcFoam foam;
        foam.BuildFromCells(cells);
        EXPECT_GE(PointAt(foam, 0.5f * (800.0f + 1700.0f), 400.0f), 0);
        EXPECT_GE(PointAt(foam, 0.5f * (1600.0f + 2500.0f), 400.0f), 0);
    }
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

// A program without an engine (a tool, the headless simulation) loads a situation with a saved mesh: the mesh is
// read past, none is kept, and what follows the block is read where it lies; a mesh cut short is still refused.
TEST_F(tcFoamTest, WithoutAnEngineASavedMeshIsReadPast)
{
    Map(64, 64, [](uint32_t c, uint32_t) { return c < 20; });
    std::vector<uint8_t> saved;
    {
        qgEngineDx* engine = qgEngineDx::Create();
        engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
        {
            tcFoam foam;
            qkStreamBin stream;
            stream.SetMode(qkSTREAM_MODE_WRITE);
            ASSERT_TRUE(foam.Serialize(stream));
            ASSERT_NE(foam.GetMesh(), nullptr);
            saved.assign(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
        }
        engine->End3D();
        qgEngineDx::Destroy();
    }
    ASSERT_EQ(qgEngineDx::Get(), nullptr);
    saved.push_back(0x5A);
    const struct
    {
        size_t m_Size;
        bool m_Read;
    } cases[] = {{saved.size(), true}, {saved.size() - 2, false}, {40, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Size);
        tcFoam foam;
        qkStreamBin stream;
        stream.CreateCopy(saved.data(), uint32_t(c.m_Size));
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        EXPECT_EQ(foam.Serialize(stream), c.m_Read);
        EXPECT_EQ(foam.GetMesh(), nullptr);
        if (c.m_Read)
        {
            uint8_t next = 0;
            ASSERT_EQ(stream.Read(&next, 1, 1), 1u);
            EXPECT_EQ(next, 0x5A) << "the byte after the block";
        }
    }
}
