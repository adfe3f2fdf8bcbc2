// Tests of the road renderer's grid: its size from the terrain, filing segments and points in cells, and the
// grid's saved block with the link after loading.
#include "srdRoadDraw.h"

#include "cLinkTable.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"
#include "srdTestGround.h"
#include "srdTestNetwork.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A flat ground of the given sample counts (the test ground is square; the draw grid reads both counts).
class SizedGround : public srdTestGround
{
public:
    SizedGround(int32_t x, int32_t y)
        : srdTestGround(4, 800.0f, 1.0f, [](float, float) { return 0.0f; }), m_X(x), m_Y(y)
    {
    }
    int32_t GetSamplesX() const override { return m_X; }
    int32_t GetSamplesY() const override { return m_Y; }
    int32_t m_X;
    int32_t m_Y;
};

constexpr float s_Cell = 64.0f * 800.0f;

std::vector<uint8_t> Bytes(qkStreamBin& stream)
{
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

TEST(srdRoadDraw, TheGridCoversTheTerrainInCellsOf64TerrainCells)
{
    const struct
    {
        int32_t x, y, columns, rows;
    } cases[] = {{192, 192, 3, 3}, {200, 100, 4, 2}, {64, 65, 1, 2}, {1, 1, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        SizedGround ground(c.x, c.y);
        srdRoadDraw draw;
        draw.Init();
        EXPECT_EQ(draw.GetColumns(), c.columns);
        EXPECT_EQ(draw.GetRows(), c.rows);
        EXPECT_EQ(draw.GetCellCount(), c.columns * c.rows);
        EXPECT_EQ(draw.GetCell(0)->m_bDirty, 1);
        EXPECT_EQ(draw.GetCell(0)->m_bVisible, 1);
        EXPECT_EQ(draw.GetCell(0)->m_bNeeded, 0);
    }
    // A point at (3.5 s, 1.5 s) of a 200 × 100 terrain lies in cell 3 + 4 × 1; positions off the map are held
    // in the border cells.
    SizedGround ground(200, 100);
    srdRoadDraw draw;
    draw.Init();
    EXPECT_EQ(draw.CellIndexAt(3.5f * s_Cell, 1.5f * s_Cell), 7);
    EXPECT_EQ(draw.CellIndexAt(-1e9f, -5.0f), 0);
    EXPECT_EQ(draw.CellIndexAt(1e30f, 1e30f), 7);
    srdTestNetwork net;
    srdRoadMeshPoint* point = net.Point(3.5f * s_Cell, 1.5f * s_Cell);
    draw.UpdatePoint(point);
    EXPECT_EQ(point->m_nDrawCell, 7);
    ASSERT_EQ(draw.GetCell(7)->m_Points.size(), 1u);
    draw.RemovePoint(point);
    EXPECT_EQ(point->m_nDrawCell, -1);
    EXPECT_TRUE(draw.GetCell(7)->m_Points.empty());
}

TEST(srdRoadDraw, ASegmentIsPrimaryInItsMidpointsCellAndOverlapsTheCellsItsFootprintReaches)
{
    SizedGround ground(192, 192);
    srdRoadDraw draw;
    draw.Init();
    srdTestNetwork net;
    // Midpoint in cell 0, 500 units from cell 1: the half width of 1000 reaches into it.
    srdMeshSegment* segment =
        net.Segment(net.Point(1000.0f, 1000.0f), net.Point(2.0f * (s_Cell - 500.0f) - 1000.0f, 1000.0f));
    for (int32_t i = 0; i < draw.GetCellCount(); ++i)
        draw.GetCell(i)->m_bDirty = 0;
    draw.UpdateSegment(segment);
    ASSERT_EQ(segment->m_DrawCells.size(), 2u);
    EXPECT_EQ(segment->m_DrawCells[0], 0);
    EXPECT_EQ(segment->m_DrawCells[1], 1);
    EXPECT_EQ(draw.GetCell(0)->m_PrimarySegments.size(), 1u);
    EXPECT_EQ(draw.GetCell(1)->m_OverlapSegments.size(), 1u);
    EXPECT_EQ(draw.GetCell(0)->m_bDirty, 1);
    EXPECT_EQ(draw.GetCell(1)->m_bDirty, 0);

    // Filed again unchanged: the primary cell is dirty again, the overlapped one stays clean.
    draw.GetCell(0)->m_bDirty = 0;
    draw.UpdateSegment(segment);
    EXPECT_EQ(segment->m_DrawCells.size(), 2u);
    EXPECT_EQ(draw.GetCell(0)->m_PrimarySegments.size(), 1u);
    EXPECT_EQ(draw.GetCell(0)->m_bDirty, 1);
    EXPECT_EQ(draw.GetCell(1)->m_bDirty, 0);

    // Moved into the middle row: both old cells let it go.
    segment->GetEnd()->SetPosition(P3f(1000.0f, 1.5f * s_Cell, 0.0f));
    segment->GetStart()->SetPosition(P3f(1000.0f, 1.2f * s_Cell, 0.0f));
    segment->UpdateGeometry();
    draw.UpdateSegment(segment);
    EXPECT_TRUE(draw.GetCell(0)->m_PrimarySegments.empty());
    EXPECT_TRUE(draw.GetCell(1)->m_OverlapSegments.empty());
    ASSERT_EQ(segment->m_DrawCells.size(), 1u);
    EXPECT_EQ(segment->m_DrawCells[0], 3);
    draw.RemoveSegment(segment);
    EXPECT_TRUE(segment->m_DrawCells.empty());
    EXPECT_TRUE(draw.GetCell(3)->m_PrimarySegments.empty());
}

// A saved grid with the network's objects, read back into a fresh grid and linked.
class srdRoadDrawSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Draw.Init();
        m_A = m_Net.Point(1000.0f, 1000.0f);
        m_B = m_Net.Point(60000.0f, 1000.0f);
        m_Segment = m_Net.Segment(m_A, m_B);
        m_Draw.UpdateSegment(m_Segment);
        m_Draw.UpdatePoint(m_A);
        m_Draw.UpdatePoint(m_B);
    }
    void TearDown() override { cLinkTable::Publish(nullptr); }

    // Writes the grid after the objects, as the road network's block does.
    std::vector<uint8_t> Save()
    {
        qkStreamBin out;
        out.Create(256);
        out.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        m_Links.SerializePointer(out, m_A, cLinkKind::RoadPoint);
        m_Links.SerializePointer(out, m_B, cLinkKind::RoadPoint);
        m_Links.SerializePointer(out, m_Segment, cLinkKind::RoadSegment);
        EXPECT_TRUE(m_Draw.Serialize(out, 40));
        m_Links.EndSave();
        return Bytes(out);
    }

    bool Load(std::vector<uint8_t> bytes, srdRoadDraw& into, uint32_t dataVersion)
    {
        qkStreamBin in;
        in.CreateCopy(bytes.data(), static_cast<uint32_t>(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        m_Links.Reset();
        m_Links.SerializePointer(in, m_A, cLinkKind::RoadPoint);
        m_Links.SerializePointer(in, m_B, cLinkKind::RoadPoint);
        m_Links.SerializePointer(in, m_Segment, cLinkKind::RoadSegment);
        const bool ok = into.Serialize(in, dataVersion);
        m_A->m_nDrawCell = -1;
        m_B->m_nDrawCell = -1;
        into.Link(qkVector<srdRoadMeshPoint*>{m_A, m_B}, qkVector<srdMeshSegment*>{m_Segment});
        m_Links.Free();
        return ok;
    }

    SizedGround m_Ground{192, 192};
    cLinkTable m_Links;
    srdTestNetwork m_Net;
    srdRoadDraw m_Draw;
    srdRoadMeshPoint* m_A = nullptr;
    srdRoadMeshPoint* m_B = nullptr;
    srdMeshSegment* m_Segment = nullptr;
};

TEST_F(srdRoadDrawSaveTest, AReadGridHoldsTheSameObjectsAndEveryCellIsDirty)
{
    const std::vector<uint8_t> bytes = Save();
    srdRoadDraw loaded;
    ASSERT_TRUE(Load(bytes, loaded, 40));
    ASSERT_EQ(loaded.GetCellCount(), 9);
    for (int32_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.GetCell(i)->m_PrimarySegments, m_Draw.GetCell(i)->m_PrimarySegments);
        EXPECT_EQ(loaded.GetCell(i)->m_OverlapSegments, m_Draw.GetCell(i)->m_OverlapSegments);
        EXPECT_EQ(loaded.GetCell(i)->m_Points, m_Draw.GetCell(i)->m_Points);
        EXPECT_EQ(loaded.GetCell(i)->m_bDirty, 1);
    }
    EXPECT_EQ(m_A->m_nDrawCell, 0);
    EXPECT_EQ(m_B->m_nDrawCell, 1);
}

TEST_F(srdRoadDrawSaveTest, PointListsOfOldSituationsAreDroppedAndThePointsFiledAgain)
{
    const std::vector<uint8_t> bytes = Save();
    srdRoadDraw loaded;
    ASSERT_TRUE(Load(bytes, loaded, 28));
    // Dropped at reading, filed again from the positions by the link.
    EXPECT_EQ(loaded.GetCell(0)->m_Points, qkVector<srdRoadMeshPoint*>{m_A});
    EXPECT_EQ(loaded.GetCell(1)->m_Points, qkVector<srdRoadMeshPoint*>{m_B});
}

TEST_F(srdRoadDrawSaveTest, AVersionZeroBlockWithoutCellsBuildsTheGridFromTheTerrain)
{
    qkStreamBin out;
    out.Create(64);
    out.SetMode(qkSTREAM_MODE_WRITE);
    const uint32_t identifiers[3] = {1, 2, 3};
    out.Serialize(const_cast<uint32_t*>(identifiers), 4, 3);
    {
        qkSerializeTag tag(out, 0);
        const int32_t words[5] = {0, 0, 0, 0, 0};
        out.Serialize(const_cast<int32_t*>(words), 4, 5);
    }
    srdRoadDraw loaded;
    ASSERT_TRUE(Load(Bytes(out), loaded, 40));
    EXPECT_EQ(loaded.GetCellCount(), 9);
    EXPECT_EQ(loaded.GetColumns(), 3);
}

TEST_F(srdRoadDrawSaveTest, ADamagedBlockIsRefusedAndTheGridBuiltAfresh)
{
    const std::vector<uint8_t> bytes = Save();
    // The grid block starts after the three identifiers: header word, start tag, then the cell count.
    const size_t count = 12 + 4 + 2;
    const struct
    {
        const char* name;
        size_t at;
        int32_t value;
    } cases[] = {
        {"more cells than bytes", count, 0x7FFFFFF},
        {"negative cell count", count, -1},
        {"cells not columns × rows", bytes.size() - 2 - 8, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> broken = bytes;
        std::memcpy(&broken[c.at], &c.value, 4);
        srdRoadDraw loaded;
        EXPECT_FALSE(Load(broken, loaded, 40));
        EXPECT_EQ(loaded.GetCellCount(), 9);
        // Everything is filed again after the link.
        EXPECT_EQ(loaded.GetCell(0)->m_PrimarySegments.size(), 1u);
    }
    // A cut block.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 6);
    srdRoadDraw loaded;
    EXPECT_FALSE(Load(cut, loaded, 40));
    EXPECT_EQ(loaded.GetCellCount(), 9);
}

} // namespace
