// Tests of the terrain brushes' world edit: a stroke of every kind applied to two worlds leaves them equal,
// buildings under a height stroke become demolition sites, trees keep their spacing and stay off roads and
// buildings, a click plants on top of a tree, and the clear-forest brush empties its circle.
#include "appGameCommandsManager.h"
#include "entBrushLink.h"
#include "entConstructionManager.h"
#include "entForest.h"
#include "entForestModule.h"
#include "entTestSupport.h"
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "srdRoadGround.h"
#include "srdRoadManager.h"
#include "tcBrush.h"
#include "tcBrushHooks.h"
#include "tcBrushModule.h"
#include "tcForestBrush.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"
#include "tcTerrainInfoMap.h"
#include "tcTerrainModule.h"
#include "tcWaterModule.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

// Gives a tree's mesh a bare node instead of a loaded hierarchy: it carries the requested file
// name, hangs under the given parent and reports success, so the tests need no mesh files on disk.
// SetUp installs it and TearDown takes it out again.
bool BuildNode(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

// The roads' and forests' ground is the terrain's height field.
class TerrainGround : public srdRoadGround
{
public:
    // Construction publishes this object as the ground and destruction publishes null, so the
    // ground in use lasts exactly as long as this object. It keeps only a reference, so the
    // terrain must outlive it.
    explicit TerrainGround(tcTerrainController& terrain) : m_Terrain(terrain) { Publish(this); }
    ~TerrainGround() override { Publish(nullptr); }
    float GetHeight(float x, float y) const override { return m_Terrain.GetHeight(x, y); }
    float GetCellSize() const override { return m_Terrain.GetDimensions().m_CellSize; }
    float GetHeightScale() const override { return 1.0f; }
    int32_t GetSamplesX() const override { return int32_t(m_Terrain.GetDimensions().m_CellsX); }
    int32_t GetSamplesY() const override { return int32_t(m_Terrain.GetDimensions().m_CellsY); }
    uint16_t GetRawHeight(int32_t c, int32_t r) const override
    {
        // Reads the terrain's own samples, not a copy. The casts would turn a negative column or
        // row into a huge index, so both must lie within the field.
        return m_Terrain.GetHeightField()->GetHeights().At(uint32_t(c), uint32_t(r));
    }
    void SetRawHeight(int32_t c, int32_t r, uint16_t raw) override
    {
        m_Terrain.GetHeightField()->GetHeights().At(uint32_t(c), uint32_t(r)) = raw;
    }
    float GetWaterHeight() const override { return m_Terrain.GetWaterHeight(); }
    // Nothing to refresh: this class stores no heights, and SetRawHeight writes straight into the
    // terrain's field.
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) override {}
    void GetCarpetPositionsInRect(float, float, float, float, qkVector<P2f>&) const override {}

private:
    tcTerrainController& m_Terrain;
};

// What a world holds after the strokes: every height, group, splatting byte and slope override, and every
// tree (prototype, position).
struct Snapshot
{
    std::vector<uint16_t> m_Heights;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::tuple<int32_t, float, float, float>> m_Trees;
    // Exact comparison without tolerance, floats included. The trees are compared in the order
    // Take lists them, so two worlds holding the same trees in another order count as different.
    bool operator==(const Snapshot& o) const
    {
        return m_Heights == o.m_Heights && m_Bytes == o.m_Bytes && m_Trees == o.m_Trees;
    }
};

// One world: a 64 x 64 terrain flat at raw 10000 (with its brushes, settings given), the forests over it, and
// the entity edits filled in the brushes' table.
class BrushWorld
{
public:
    // The size is set before the field is reset, and the ground is published before the forests
    // are reset. With 64 cells of 800 the world spans 51200 units, so a point at 20000 lies on
    // sample 25. The brush link and the published ground are shared by the whole program, so only
    // one BrushWorld may exist at a time.
    BrushWorld()
    {
        m_Terrain.Ignite("");
        tcMapDimensions d = m_Terrain.GetDimensions();
        d.m_CellsX = d.m_CellsY = 64;
        d.m_CellSize = 800.0f;
        m_Terrain.SetMapDimensions(d);
        m_Terrain.GetHeightField()->Reset(64, 64, 10000.0f);
        // The flat land at 10000 stays above this level; the clear-forest test lowers samples to
        // 500 to get below it.
        m_Terrain.GetWaterModule()->SetWaterLevel(2000);
        m_Ground = std::make_unique<TerrainGround>(m_Terrain);
        m_Forests.Reset();
        entBrushLink::Fill();
        qkINI settings, forest;
        settings.Parse(qkString("[BRUSH_HEIGHT_HILL1]\nName=Up\n[BRUSH_SOIL_TYPE_DRY]\nName=Dry\n[BRUSH_TOOL1]\n"
                                "HeightBrush=Up\nSoilBrush=Dry\n"),
                       false);
        // The names oak and reed are those of the prototypes the fixture adds in SetUp, which
        // therefore has to run before a BrushWorld is built.
        forest.Parse(qkString("[BRUSH_FOREST1]\nSpeed=20\nTree0=oak\nTree1=reed\n"), false);
        Brushes().CreateBrushes(settings, forest);
        static_cast<tcForestBrush*>(Brushes().GetBrush(27))->LoadTrees(forest);
    }
    // Unhooks the entity edits first, then drops the trees while the terrain still runs, and shuts
    // the terrain down last. The members go afterwards in reverse order of declaration: forests,
    // ground, terrain.
    ~BrushWorld()
    {
        entBrushLink::Empty();
        m_Forests.RemoveAllForests();
        m_Terrain.Shutdown();
    }
    tcBrushModule& Brushes() { return *m_Terrain.GetBrushModule(); }
    Snapshot Take()
    {
        Snapshot s;
        const qmArray2<uint16_t>& h = m_Terrain.GetHeightField()->GetHeights();
        s.m_Heights.assign(h.GetData(), h.GetData() + 64 * 64);
        tcTerrainInfoMap& info = *m_Terrain.GetTerrainModule()->GetInfoMap();
        // The three maps are joined in a fixed order, 4096 bytes each, so m_Bytes holds 12288
        // bytes and an offset tells which map differs.
        const qmArray2<uint8_t>* maps[] = {&info.GetGroupMap(), &info.GetSplattingMap(),
                                           &m_Terrain.GetHeightField()->GetSlopeOverrides()};
        for (const qmArray2<uint8_t>* map : maps)
            s.m_Bytes.insert(s.m_Bytes.end(), map->GetData(), map->GetData() + 64 * 64);
        // Walks the cells row by row and the trees of a cell by index; a cell without a forest
        // yields null and is skipped.
        for (int32_t row = 0; row < m_Forests.GetRows(); ++row)
            for (int32_t column = 0; column < m_Forests.GetColumns(); ++column)
                if (const entForest* forest = m_Forests.GetCell(column, row))
                    for (uint32_t i = 0; i < forest->GetTreeCount(); ++i)
                    {
                        const P3f p = forest->GetTreePosition(i);
                        s.m_Trees.emplace_back(forest->GetPartPrototype(i)->m_InternalID, p.x, p.y, p.z);
                    }
        return s;
    }
    // Counts through a full snapshot, so it sees the same trees as the comparisons do, at the
    // price of copying every map.
    uint32_t TreeCount() { return uint32_t(Take().m_Trees.size()); }

    // Declared first so that it is destroyed last: m_Ground refers to it.
    tcTerrainController m_Terrain;
    std::unique_ptr<TerrainGround> m_Ground;
    entForestModule m_Forests{nullptr};
};

class entWorldEditBrushTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        secGraphicVH::SetHierarchyBuilder(&BuildNode);
        m_Oak = Tree("oak", 200.0f, false);
        m_Reed = Tree("reed", 400.0f, true);
    }
    void TearDown() override
    {
        m_Manager.Reset();
        secGraphicVH::SetHierarchyBuilder(nullptr);
        entWorldTest::TearDown();
    }
    // The size given here decides the spacing the painting test expects: half of each tree's size
    // added together, so 100 + 200 = 300 for an oak beside a reed.
    proPrototype* Tree(const char* name, float size, bool floating)
    {
        proPrototype* prototype = AddPrototype(name);
        prototype->m_GabaritHeight = size;
        prototype->m_AboveWater = floating;
        prototype->m_MeshState[0] = qkString(name) + ".sg";
        return prototype;
    }
    entBase* Building(float x, float y)
    {
        // The box reaches 400 to each side of the point, which sets the edges the blocked-spot
        // cases probe.
        entBase* entity = Make(entCLASS_BUILDING, "villa", 0, x, y);
        const float box[6] = {-400.0f, -400.0f, 0.0f, 400.0f, 400.0f, 500.0f};
        entity->SetBoundingBox(box);
        return entity;
    }
    // A painting frame of the brush at the point: laid out, made by the tool and sent.
    static tcBrushStroke Paint(BrushWorld& world, int32_t id, const P2f& at, float size, float milliseconds)
    {
        tcBrushModule& brushes = world.Brushes();
        brushes.SelectBrush(id);
        brushes.SetActive(true);
        brushes.SetSize(size);
        brushes.MoveCursorTo(P3f(at.x, at.y, 0.0f));
        brushes.Process();
        tcBrushStroke stroke;
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The stroke is only made here, not applied, so callers can alter it or
        // run it in another world.
        EXPECT_TRUE(brushes.MakeStroke(stroke, milliseconds));
        return stroke;
    }

    vhKeptHooks m_KeptHooks;
    entConstructionManager m_Sites;
    proPrototype* m_Oak = nullptr;
    proPrototype* m_Reed = nullptr;
};

} // namespace

TEST_F(entWorldEditBrushTest, AStrokeOfEveryKindLeavesTwoWorldsEqual)
{
    std::vector<tcBrushStroke> strokes;
    Snapshot first;
    {
        // This world lives in its own block so that its destructor has emptied the link and
        // withdrawn the ground before the second world sets up its own.
        BrushWorld world;
        qkGetRandom().Seed(4);
        // The credit is set on the class and not on a brush, so what an earlier test left would
        // otherwise carry over into this one.
        tcForestBrush::SetCredit(0.0f);
        const struct
        {
            int32_t id;
            float x, y, size, ms;
        } frames[] = {
            {0, 20000, 20000, 60, 200},   {15, 22000, 21000, 40, 100}, {13, 21000, 20000, 40, 300},
            {11, 30000, 30000, 30, 500},  {21, 40000, 40000, 30, 50},  {51, 12000, 40000, 30, 100},
            {55, 30000, 12000, 50, 30},   {57, 45000, 15000, 20, 30},  {27, 35000, 35000, 60, 2000},
            {27, 36000, 34000, 60, 2000}, {56, 35000, 35000, 15, 30},
        };
        for (const auto& f : frames)
        {
            SCOPED_TRACE(f.id);
            tcBrushStroke stroke = Paint(world, f.id, P2f(f.x, f.y), f.size, f.ms);
            // The changes to the stroke come before it is applied and stored, so the second world
            // gets exactly what the first one ran.
            stroke.m_LevelHeight = 14000.0f;
            if (f.id == 55)
                stroke.m_TextureVariant = -1;
            ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(stroke));
            strokes.push_back(stroke);
        }
        first = world.Take();
        EXPECT_GT(first.m_Trees.size(), 10u);
        // The first frame is centred on (20000, 20000). 20000 / 800 = 25 on both axes, so the
        // sample is 25 + 25 * 64 = 1625, which must have left its starting height.
        EXPECT_NE(first.m_Heights[size_t(25 + 25 * 64)], 10000);
    }
    // The second world draws other random numbers first: the strokes alone decide what changes.
    qkGetRandom().Seed(99);
    BrushWorld second;
    for (const tcBrushStroke& stroke : strokes)
        ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(stroke));
    EXPECT_TRUE(second.Take() == first);
}

// While the game commands record, the brush tool's strokes go out as command 13 and change nothing; a third world
// that runs the sent bytes ends as the first.
TEST_F(entWorldEditBrushTest, TheBrushToolSendsItsStrokesAsWorldEditsThatChangeNothingUntilTheyRun)
{
    std::vector<tcBrushStroke> strokes;
    Snapshot first;
    {
        BrushWorld world;
        tcForestBrush::SetCredit(0.0f);
        for (const auto& [id, x, y] : {std::tuple{0, 20000.0f, 20000.0f}, std::tuple{27, 35000.0f, 35000.0f},
                                       std::tuple{55, 30000.0f, 12000.0f}})
        {
            const tcBrushStroke stroke = Paint(world, id, P2f(x, y), 50.0f, 1000.0f);
            // Recording is off here, so the stroke takes effect at once; the next stroke is then
            // made in a world that already holds it.
            ASSERT_TRUE(world.Brushes().SendStroke(stroke));
            strokes.push_back(stroke);
        }
        first = world.Take();
        EXPECT_FALSE(first.m_Trees.empty());
    }
    BrushWorld third;
    const Snapshot untouched = third.Take();
    // Static so that the lambda can reach it without a capture. It outlives the test, hence the
    // clear before use.
    static std::vector<std::vector<uint8_t>> s_Strokes;
    s_Strokes.clear();
    m_Commands.SetSendCallback(
        [](qkStreamBin& stream) { s_Strokes.emplace_back(stream.GetBuffer(), stream.GetBuffer() + stream.Tell()); });
    m_Commands.SetRecording(true);
    for (const tcBrushStroke& stroke : strokes)
        EXPECT_TRUE(third.Brushes().SendStroke(stroke));
    // Recording ends before the stored bytes are run, so that ExecCommands carries the edits out
    // with recording off.
    m_Commands.SetRecording(false);
    EXPECT_TRUE(third.Take() == untouched) << "nothing changes until the commands run";
    ASSERT_EQ(s_Strokes.size(), strokes.size());
    for (const std::vector<uint8_t>& bytes : s_Strokes)
    {
        // Offset 0 holds the command's number and offset 4 the kind of edit. Each sent stream
        // holds a single command, as the count of 1 below confirms.
        EXPECT_EQ(bytes[0], uint8_t(appGameCommandsManager::CMD_WORLD_EDIT));
        EXPECT_EQ(bytes[4], uint8_t(entEDIT_APPLY_BRUSH_STROKE));
        qkStreamBin stream;
        stream.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(m_Commands.ExecCommands(stream), 1u);
    }
    EXPECT_TRUE(third.Take() == first);
}

TEST_F(entWorldEditBrushTest, BuildingsUnderAHeightStrokeBecomeDemolitionSites)
{
    BrushWorld world;
    // One building stands at the stroke's centre, the other 10000 units away, outside its reach.
    entBase* under = Building(20000.0f, 20000.0f);
    entBase* beside = Building(30000.0f, 20000.0f);
    tcBrushStroke stroke = Paint(world, 0, P2f(20000.0f, 20000.0f), 40.0f, 100.0f);
    ASSERT_TRUE(stroke.m_RemoveBuildings);
    ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(stroke));
    EXPECT_TRUE(under->IsRemoving());
    EXPECT_EQ(m_Sites.GetDemolitions().size(), 1u);
    EXPECT_FALSE(beside->IsRemoving());
    // A soil stroke leaves the buildings.
    tcBrushStroke soil = Paint(world, 22, P2f(30000.0f, 20000.0f), 40.0f, 100.0f);
    EXPECT_FALSE(soil.m_RemoveBuildings);
    ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(soil));
    EXPECT_FALSE(beside->IsRemoving());
    // An unknown brush or a footprint that is not a number is refused.
    stroke.m_BrushId = 59;
    EXPECT_FALSE(entWorldEdit::ApplyBrushStroke(stroke));
    // The valid brush is put back so that the size alone can cause the second refusal.
    stroke.m_BrushId = 0;
    stroke.m_Footprint.m_Size = NAN;
    EXPECT_FALSE(entWorldEdit::ApplyBrushStroke(stroke));
}

TEST_F(entWorldEditBrushTest, SpotsInBuildingsOrNearRoadsAreBlocked)
{
    BrushWorld world;
    srdRoadManager roads;
    roads.AddStraightRoad({P3f(10000.0f, 10000.0f, 0.0f), P3f(20000.0f, 10000.0f, 0.0f)}, false, false, false);
    Building(30000.0f, 30000.0f);
    // The road runs along y = 10000: 900 away is blocked, 1100 is free. The building's box ends at
    // x = 30400, so 30300 lies inside and 30500 is 100 clear of it.
    const struct
    {
        float x, y;
        bool blocked;
    } cases[] = {
        {15000, 10900, true}, {15000, 11100, false}, {30300, 29700, true}, {30500, 30000, false}, {45000, 45000, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world.Brushes().IsSpotBlocked(P2f(c.x, c.y)), c.blocked) << c.x << ", " << c.y;
    // Painting by the road plants nothing within 1000 of it.
    tcForestBrush::SetCredit(0.0f);
    tcBrushStroke stroke = Paint(world, 27, P2f(15000.0f, 10000.0f), 40.0f, 3000.0f);
    // Roadside spots are dropped while the stroke is made, so it may hold no trees; in that case
    // it isn't applied.
    ASSERT_TRUE(stroke.m_Trees.empty() || entWorldEdit::ApplyBrushStroke(stroke));
    for (const tcBrushTree& tree : stroke.m_Trees)
        EXPECT_GE(std::fabs(tree.m_Point.y - 10000.0f), 1000.0f);
}

TEST_F(entWorldEditBrushTest, PaintedTreesKeepTheirSpacingButAClickPlantsOnTopOfOne)
{
    BrushWorld world;
    tcForestBrush::SetCredit(0.0f);
    // Every frame paints the same spot, the middle of the world, and is applied before the next is
    // made, so later frames must keep clear of trees already standing.
    for (int frame = 0; frame < 6; ++frame)
    {
        tcBrushStroke stroke = Paint(world, 27, P2f(25600.0f, 25600.0f), 20.0f, 2000.0f);
        if (!stroke.m_Trees.empty())
        {
            ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(stroke));
        }
    }
    const Snapshot s = world.Take();
    ASSERT_GT(s.m_Trees.size(), 20u);
    for (size_t i = 0; i < s.m_Trees.size(); ++i)
        for (size_t j = i + 1; j < s.m_Trees.size(); ++j)
        {
            // Half the sizes: oak 100, reed 200; an oak and a reed never nearer than 300.
            auto half = [this](int32_t index) { return index == m_Oak->m_InternalID ? 100.0f : 200.0f; };
            // Two oaks need 200, an oak and a reed 300, two reeds 400. The squares are compared,
            // which saves the root.
            const float reach = half(std::get<0>(s.m_Trees[i])) + half(std::get<0>(s.m_Trees[j]));
            const float dx = std::get<1>(s.m_Trees[i]) - std::get<1>(s.m_Trees[j]);
            const float dy = std::get<2>(s.m_Trees[i]) - std::get<2>(s.m_Trees[j]);
            EXPECT_GE(dx * dx + dy * dy, reach * reach);
        }
    // The click of the selected oak at the first tree's point plants on top of it.
    tcBrushModule& brushes = world.Brushes();
    // Brush 27 is still selected from the last Paint call. The cursor is set on a standing tree, a
    // distance of 0 that painting would refuse, yet the count must grow by one.
    brushes.MoveCursorTo(P3f(std::get<1>(s.m_Trees[0]), std::get<2>(s.m_Trees[0]), 0.0f));
    EXPECT_TRUE(brushes.Click(false, nullptr));
    EXPECT_EQ(world.TreeCount(), s.m_Trees.size() + 1);
}

TEST_F(entWorldEditBrushTest, TheClearForestBrushRemovesEveryTreeOfItsCircleAlsoOnWater)
{
    BrushWorld world;
    // A pond: the samples about (20000, 20000) lie under the water, where a floating reed stands.
    for (int32_t r = 23; r <= 27; ++r)
        for (int32_t c = 23; c <= 27; ++c)
            world.m_Terrain.GetHeightField()->GetHeights().At(uint32_t(c), uint32_t(r)) = 500;
    // Built by hand instead of through Paint so that the test picks each tree and its place. The
    // cell size and sample counts given to the footprint have to match the world's.
    tcBrushStroke plant;
    plant.m_BrushId = 27;
    plant.m_Footprint = tcBrush::MakeFootprint(P2f(20000, 20000), P2f(20000, 20000), 100.0f, true, 800.0f, 64, 64);
    const int32_t reed = m_Reed->m_InternalID, oak = m_Oak->m_InternalID;
    // The pond covers samples 23 to 27, that is 18400 to 21600 units. The first oak at x = 21000
    // lies in it too, at 26.25 cells; the last one stands far off on dry land.
    plant.m_Trees = {{reed, P2f(20000.0f, 20000.0f), 0.0f},
                     {oak, P2f(21000.0f, 20000.0f), 1.0f},
                     {oak, P2f(40000.0f, 40000.0f), 2.0f}};
    ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(plant));
    ASSERT_EQ(world.TreeCount(), 3u);
    // The floating reed stands at the water level.
    EXPECT_FLOAT_EQ(std::get<3>(world.Take().m_Trees[0]), world.m_Terrain.GetWaterHeight());
    tcBrushStroke clear = Paint(world, 56, P2f(20000.0f, 20000.0f), 30.0f, 30.0f);
    ASSERT_TRUE(entWorldEdit::ApplyBrushStroke(clear));
    ASSERT_EQ(world.TreeCount(), 1u);
    // The survivor is the oak at 40000, so both trees in the pond went, the floating one and the
    // other.
    EXPECT_FLOAT_EQ(std::get<1>(world.Take().m_Trees[0]), 40000.0f);
}
