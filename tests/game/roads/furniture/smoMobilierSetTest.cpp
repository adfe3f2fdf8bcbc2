// Tests of the furniture items, the segment sets and the light description: chunks by length, adding once, the
// chunk of a position, the tree group, collisions by side, prototype swaps, and the light sizes and cache form.
#include "qkINI.h"
#include "qkStreamBin.h"
#include "smoTestFurniture.h"
#include "srdRoadMeshPoint.h"
#include "vhTempFolder.h"

#include <filesystem>
#include <fstream>

namespace {

qmMatrix At(float x, float y)
{
    qmMatrix m(true);
    m.SetTranslation(P3f(x, y, 0.0f));
    return m;
}

TEST_F(smoFurnitureTest, ChunksCoverAtMost10000UnitsEach)
{
    const struct
    {
        float length;
        size_t chunks;
        float radius;
    } cases[] = {{10000.0f, 1, 5000.0f}, {10001.0f, 2, 2500.25f}, {20001.0f, 3, 3333.5f}, {500.0f, 1, 250.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(c.length, 0), 1);
        smoMobilierSet set;
        set.InitForSegment(segment);
        ASSERT_EQ(set.GetChunks().size(), c.chunks);
        EXPECT_FLOAT_EQ(set.GetChunks()[0]->GetBoundingSphere().m_Radius, c.radius);
        EXPECT_FLOAT_EQ(set.GetChunks()[0]->GetBoundingSphere().m_Center.x, c.radius);
        // One furniture group per chunk (a second, for trees, only on boulevards).
        EXPECT_EQ(set.GetChunks()[0]->GetNbSons(), 1u);
        set.Clear();
    }
}

TEST_F(smoFurnitureTest, AnItemIsAddedOnceUnderTheChunkItProjectsInto)
{
    // 30001 units: four chunks (30000 has three, the factor being just below 0.0001).
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(30001, 0), 1);
    smoMobilierSet set;
    set.InitForSegment(segment);
    ASSERT_EQ(set.GetChunks().size(), 4u);
    const struct
    {
        float x;
        size_t chunk;
    } cases[] = {{-500.0f, 0}, {100.0f, 0}, {7600.0f, 1}, {29000.0f, 3}, {40000.0f, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        smoMobilier* item = new smoMobilier;
        item->Init(smoITEM_LAMP, m_Lamp, At(c.x, 800.0f), 1, 0.0f, 0.0f);
        ASSERT_TRUE(set.Add(item, false));
        EXPECT_TRUE(set.Add(item, false));
        EXPECT_EQ(item->GetGraphic()->GetFather(), set.GetChunks()[c.chunk]->GetSon(0));
    }
    EXPECT_EQ(set.GetItems().size(), 5u);
    // Trees on a road without a tree group hang under the furniture group.
    smoMobilier* tree = new smoMobilier;
    tree->Init(smoITEM_TREE, m_Tree, At(100.0f, 0.0f), 2, 0.0f, 0.0f);
    ASSERT_TRUE(set.Add(tree, true));
    EXPECT_EQ(tree->GetGraphic()->GetFather(), set.GetChunks()[0]->GetSon(0));
    // An item whose model does not load has no place and is not taken.
    smoMobilier lost;
    lost.Init(smoITEM_LAMP, Prototype("broken", 10, 10, "missing"), At(0, 0), 0, 0, 0);
    EXPECT_FALSE(lost.HasGraphic());
    EXPECT_FALSE(set.Add(&lost, false));
    set.RemoveKind(smoITEM_LAMP);
    EXPECT_EQ(set.GetItems().size(), 1u);
    set.Clear();
    EXPECT_TRUE(set.GetItems().empty());
    EXPECT_TRUE(set.GetChunks().empty());
}

TEST_F(smoFurnitureTest, CollisionsCountOnlyItemsOfTheSameSide)
{
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(8000, 0), 1);
    smoMobilierSet set;
    set.InitForSegment(segment);
    const struct
    {
        int32_t side;
        float x;
    } placed[] = {{0, 1000.0f}, {1, 3000.0f}, {2, 5000.0f}};
    for (const auto& p : placed)
    {
        smoMobilier* item = new smoMobilier;
        item->Init(smoITEM_STANDARD, m_Bench, At(p.x, 0.0f), p.side, 0.0f, 0.0f);
        set.Add(item, false);
    }
    const P3f along(1.0f, 0.0f, 0.0f);
    const struct
    {
        float x;
        int32_t side;
        bool collides;
    } cases[] = {{1000.0f, 0, true},  {1199.0f, 0, true},  {1201.0f, 0, false}, {1000.0f, 1, false}, {3000.0f, 1, true},
                 {3000.0f, 0, false}, {5000.0f, 0, false}, {5000.0f, 1, false}, {5000.0f, 2, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << " side " << c.side);
        // Both depths 200: closer than 200 along the direction collides.
        EXPECT_EQ(set.Collides(P3f(c.x, 0.0f, 0.0f), 200.0f, along, c.side), c.collides);
    }
    set.Clear();
}

TEST_F(smoFurnitureTest, AnItemSwapsItsPrototypeInPlaceAndKeepsItsRecord)
{
    proPrototype* festive = Prototype("festive_lamp", 200.0f, 200.0f);
    smoMobilier item;
    qmMatrix m(true);
    m.SetAxes(P3f(0, 1, 0), P3f(-1, 0, 0), P3f(0, 0, 1), P3f(100, 200, 30));
    item.Init(smoITEM_LAMP, m_Lamp, m, 1, 1500.0f, 160.0f);
    ASSERT_TRUE(item.ReplacePrototype(festive));
    EXPECT_EQ(item.GetPrototype(), festive);
    EXPECT_TRUE(item.GetGraphic()->GetWorldMatrix().IsEqual(m));
    EXPECT_EQ(item.m_nSide, 1);
    EXPECT_FLOAT_EQ(item.m_fAlong, 1500.0f);
    EXPECT_FLOAT_EQ(item.m_fLateral, 160.0f);
    // A replacement whose model does not load is skipped: the item stays as it was.
    EXPECT_FALSE(item.ReplacePrototype(Prototype("broken", 1, 1, "missing")));
    EXPECT_EQ(item.GetPrototype(), festive);
    ASSERT_TRUE(item.HasGraphic());
}

TEST(smoMobilierLMInfo, SizesAndColourComeFromTheLightSection)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("smoMobilierLMInfo"));
    const struct
    {
        const char* text;
        float x, y;
        uint32_t colour;
    } cases[] = {{"Size = 300\n", 300.0f, 300.0f, 0xFFFFFFFFu},
                 {"Size = 300 500\nColor = 255 128 0\n", 300.0f, 500.0f, 0xFFFF8000u},
                 {"Size =\n", 1000.0f, 1000.0f, 0xFFFFFFFFu},
                 {"Size = 300 500 700\nColor = 10 20 30 40\n", 300.0f, 500.0f, 0x280A141Eu}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::filesystem::path file = folder.Path() / "lamp.ini";
        std::ofstream(file) << "[LIGHTMAPINFO]\n" << c.text;
        qkINI ini;
        ASSERT_TRUE(ini.Load(qkString(file.string().c_str()), true, true));
        smoMobilierLMInfo info;
        EXPECT_TRUE(info.Read(ini));
        EXPECT_FLOAT_EQ(info.GetSizeX(), c.x);
        EXPECT_FLOAT_EQ(info.GetSizeY(), c.y);
        EXPECT_EQ(info.m_Colour, c.colour);
        // The cache form: 12 bytes, read back the same.
        qkStreamBin stream;
        stream.SetMode(qkSTREAM_MODE_WRITE);
        ASSERT_TRUE(info.Serialize(stream));
        EXPECT_EQ(stream.GetLength(), 12u);
        stream.SetMode(qkSTREAM_MODE_READ);
        stream.Seek(0, 0);
        smoMobilierLMInfo back;
        ASSERT_TRUE(back.Serialize(stream));
        EXPECT_FLOAT_EQ(back.GetSizeY(), c.y);
        EXPECT_EQ(back.m_Colour, c.colour);
        // A cut record fails.
        stream.Seek(4, 0);
        EXPECT_FALSE(back.Serialize(stream));
    }
}

} // namespace

TEST_F(smoFurnitureTest, TheRoadShowsThePavementsItsFurnitureAndItsSpans)
{
    srdMeshSegment* segment = m_Net.Segment(m_Net.Point(0, 0), m_Net.Point(8000, 0), 1);
    smoMobilierSet set;
    set.InitForSegment(segment);
    smoMobilier* bench = new smoMobilier;
    bench->Init(smoITEM_STANDARD, m_Bench, At(2000.0f, -700.0f), 0, 0.0f, 0.0f);
    ASSERT_TRUE(set.Add(bench, false));
    smoMobilier* light = new smoMobilier;
    light->Init(smoITEM_STANDARD, m_Light, At(5000.0f, 700.0f), 1, 0.0f, 0.0f);
    ASSERT_TRUE(set.Add(light, false));
    segment->m_pFurniture = &set;
    const simTrafficRoad& road = *segment;
    ASSERT_EQ(road.GetFurnitureCount(), 2);
    P3f position;
    int32_t side = -1;
    float along = 0.0f;
    float across = 0.0f;
    // Each item's place and side, and half its footprint along and across the road.
    road.GetFurniture(0, position, side, along, across);
    EXPECT_FLOAT_EQ(position.x, 2000.0f);
    EXPECT_FLOAT_EQ(position.y, -700.0f);
    EXPECT_EQ(side, 0);
    EXPECT_FLOAT_EQ(along, 200.0f);
    EXPECT_FLOAT_EQ(across, 100.0f);
    road.GetFurniture(1, position, side, along, across);
    EXPECT_EQ(side, 1);
    EXPECT_FLOAT_EQ(along, 50.0f);
    EXPECT_FLOAT_EQ(across, 60.0f);
    // An index outside the list stands on no side.
    road.GetFurniture(2, position, side, along, across);
    EXPECT_EQ(side, -1);
    EXPECT_FLOAT_EQ(along, 0.0f);
    segment->m_pFurniture = nullptr;
    EXPECT_EQ(road.GetFurnitureCount(), 0);
    set.Clear();

    // The spans in order, kind 1 where the pavement is interrupted.
    segment->m_Spans.clear();
    segment->m_Spans.push_back(srdRoadSpan{0, 600.0f, 3000.0f});
    segment->m_Spans.push_back(srdRoadSpan{1, 3000.0f, 5000.0f});
    ASSERT_EQ(road.GetSpanCount(), 2);
    float start = 0.0f;
    float end = 0.0f;
    int32_t kind = -1;
    road.GetSpan(1, start, end, kind);
    EXPECT_FLOAT_EQ(start, 3000.0f);
    EXPECT_FLOAT_EQ(end, 5000.0f);
    EXPECT_EQ(kind, 1);
    road.GetSpan(-1, start, end, kind);
    EXPECT_EQ(kind, 0);
    EXPECT_FLOAT_EQ(end, 0.0f);
}
