// Tests of forests: the grid of forest cells, the four mark queries and their costs, the removal of marked
// trees, the trees following the ground (also where a building levels it), free spots, and the module's save
// block with its link pass.
#include "entForest.h"
#include "TreeRemovalEntry.h"
#include "entFootprintRect.h"
#include "entForestModule.h"
#include "entForestSelection.h"
#include "entPosingHooks.h"
#include "entTestGround.h"
#include "entTestSupport.h"
#include "qkSerializeTag.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "tcHeightField.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every model is one node named after its file.
bool BuildNode(const qkString& file, sgNode* parent, sgGraphEngine*, int32_t, secGraphicVH::NodeFilter)
{
    // The node has a name and no geometry. That is enough for tests that look at trees by position
    // and prototype, and it spares them real model files.
    sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
    node->SetName(file);
    node->SetFather(parent);
    return true;
}

class entForestTest : public entWorldTest
{
protected:
    // The base set-up has to come first, because adding prototypes needs its world. The module is
    // reset last, so that every test starts from a grid with no forests, laid over the terrain
    // that m_Ground provides.
    void SetUp() override
    {
        entWorldTest::SetUp();
        secGraphicVH::SetHierarchyBuilder(&BuildNode);
        // The lambda captures nothing and writes to the static list, so a test can read afterwards
        // what was shown, where and with what value.
        entGetInterfaceHooks().m_AddFloatingValueAt = [](const P3f& p, float value, uint32_t colour) {
            s_Shown.push_back({p.x, p.y, value, colour});
        };
        // The list is static and outlives a single test. Without this, values shown in one test
        // would be counted in the next.
        s_Shown.clear();
        m_Oak = Tree("oak", 30.0f, 200.0f, false);
        m_Reed = Tree("reed", 4.0f, 100.0f, true);
        m_Module.Reset();
    }
    // The manager lists the forests and the module's grid points at them, so both are emptied
    // before the next world is made. The hierarchy builder stays in place until the entities are
    // gone.
    void TearDown() override
    {
        m_Manager.Reset();
        m_Module.Reset();
        secGraphicVH::SetHierarchyBuilder(nullptr);
        entWorldTest::TearDown();
    }

    // Makes a tree prototype from the values the tests rely on. The cost comes back in removal
    // entries and in the value shown for a drowned tree, and half the size is the tree's radius
    // when a spot is tested: 200 gives 100.
    proPrototype* Tree(const char* name, float cost, float size, bool floating)
    {
        proPrototype* prototype = AddPrototype(name);
        prototype->m_DestructionCost = cost;
        prototype->m_GabaritHeight = size;
        prototype->m_AboveWater = floating;
        // Tree runtime models (".spt") are built by the tree renderer; a scene model stands in for them here.
        prototype->m_MeshState[0] = qkString(name) + ".sg";
        return prototype;
    }
    // Plants a tree: the only way a forest comes to be.
    entForest* Plant(float x, float y, float z, proPrototype* prototype = nullptr)
    {
        // GetForestAt makes the cell's forest when there is none and returns the existing one
        // otherwise, so trees planted in the same cell share one forest. It takes world
        // coordinates, the same ones the tree's node gets.
        entForest* forest = m_Module.GetForestAt(P2f(x, y));
        sgNode* node = qkNEW(sgNode::s_MemCategory, sgNode);
        node->SetLocalPosition(x, y, z);
        forest->AddPart(node, prototype != nullptr ? prototype : m_Oak);
        return forest;
    }
    // Lists the trees' x values in the forest's own order, so a comparison checks both which trees
    // are left and that their order was kept.
    std::vector<float> Xs(const entForest& forest) const
    {
        std::vector<float> xs;
        for (uint32_t i = 0; i < forest.GetTreeCount(); ++i)
            xs.push_back(forest.GetTreePosition(i).x);
        return xs;
    }

    struct Shown
    {
        float x, y, value;
        uint32_t colour;
    };
    static inline std::vector<Shown> s_Shown;

    // The table is made first, so that the kept entries include it.
    entInterfaceHooks& m_InterfaceTable = entGetInterfaceHooks();
    // Members are built in the order they are declared and destroyed in reverse. The terrain below
    // is therefore there before the module that measures it, and outlasts it; keep that order when
    // adding members.
    vhKeptHooks m_Hooks;
    // 64 × 64 samples 800 apart: eight forest cells a side, flat at 100.
    entTestGround m_Ground{64, 100.0f};
    entForestModule m_Module{nullptr};
    proPrototype* m_Oak = nullptr;
    proPrototype* m_Reed = nullptr;
    // The queries append to these two lists and do not clear them. A test that wants the result of
    // one query alone has to clear them itself.
    qkVector<entForestSelection*> m_Forests;
    qkVector<TreeRemovalEntry> m_Entries;
};

// 64 samples at 800 make a side of 51200, and 51200 / 6400 gives 8 cells. A point is divided by
// 6400 and clamped to the grid: 6399 falls in cell 0, 6400 in cell 1, 20000 in cell 3, while -500
// goes to 0 and 1.0e9 to 7.
TEST_F(entForestTest, TheGridFollowsTheTerrainAndClampsPoints)
{
    EXPECT_EQ(m_Module.GetColumns(), 8);
    EXPECT_EQ(m_Module.GetRows(), 8);
    EXPECT_FLOAT_EQ(m_Module.GetCellWorldSize(), 6400.0f);
    const struct
    {
        float x, y;
        int32_t column, row;
    } cases[] = {{-500.0f, -1.0f, 0, 0}, {6399.0f, 6400.0f, 0, 1}, {1.0e9f, 20000.0f, 7, 3}, {51199.0f, -1.0e9f, 7, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        entForest* forest = m_Module.GetForestAt(P2f(c.x, c.y));
        ASSERT_NE(forest, nullptr);
        EXPECT_EQ(m_Module.GetCell(c.column, c.row), forest);
        EXPECT_EQ(m_Module.GetForestAt(P2f(c.x, c.y)), forest) << "at most one forest per cell";
        // The box holds the three minimums and then the three maximums, so element 0 is the lowest
        // x and element 4 the highest y. For row 1 the highest y is 6400 * 2 = 12800.
        EXPECT_EQ(forest->GetBoundingBox()[0], 6400.0f * static_cast<float>(c.column));
        EXPECT_EQ(forest->GetBoundingBox()[4], 6400.0f * static_cast<float>(c.row + 1));
    }
    // The four cases fall in four different cells, and asking twice for the same point made no
    // second forest.
    EXPECT_EQ(m_Manager.GetList(entLIST_FORESTS).size(), 4u);
}

// GetForestAt creates what it does not find, so the queries must look cells up in another way.
// Otherwise a search over empty land would fill the manager with empty forests that would then be
// saved.
TEST_F(entForestTest, QueriesNeverMakeForests)
{
    m_Module.FindTreesInCircle(P2f(3000.0f, 3000.0f), 20000.0f, m_Forests, m_Entries);
    m_Module.FindTreesAlongSegment(P3f(0, 0, 0), P3f(50000.0f, 50000.0f, 0), 1800.0f, m_Forests, m_Entries, true);
    qkVector<entForest*> found;
    m_Module.CollectForests(0.0f, 0.0f, 60000.0f, 60000.0f, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(m_Manager.GetList(entLIST_FORESTS).size(), 0u);
    // x 100 lies in column 0 and x 7000 in column 1, so there are two forests. The searched
    // rectangle goes past the map's edge at 51200, which must do no harm.
    Plant(100.0f, 100.0f, 100.0f);
    Plant(7000.0f, 100.0f, 100.0f);
    m_Module.CollectForests(0.0f, 0.0f, 60000.0f, 60000.0f, found);
    EXPECT_EQ(found.size(), 2u);
}

// The segment runs along y 1000 and marks the trees at x 1000, 1100 and 7000; the one at (5000,
// 5000) is far from it. The circle covers the first two again and must add neither entries nor a
// second selection, or their cost would be charged twice.
TEST_F(entForestTest, OverlappingQueriesMarkAndCostATreeOnce)
{
    entForest* forest = Plant(1000.0f, 1000.0f, 100.0f);
    Plant(1100.0f, 1000.0f, 100.0f);
    Plant(5000.0f, 5000.0f, 100.0f);
    Plant(7000.0f, 1000.0f, 100.0f); // the next cell along x
    m_Module.FindTreesAlongSegment(P3f(0, 1000.0f, 0), P3f(8000.0f, 1000.0f, 0), 200.0f, m_Forests, m_Entries, true);
    m_Module.FindTreesInCircle(P2f(1000.0f, 1000.0f), 150.0f, m_Forests, m_Entries);
    ASSERT_EQ(m_Entries.size(), 3u);
    EXPECT_EQ(m_Forests.size(), 2u) << "each forest's selection once";
    EXPECT_EQ(m_Forests[0], &forest->GetSelection());
    EXPECT_FLOAT_EQ(m_Entries[0].m_Cost, 30.0f);
    EXPECT_FLOAT_EQ(m_Entries[0].x, 1000.0f);
    // The entry's height is 1000 above the tree's foot: 100 + 1000 = 1100.
    EXPECT_FLOAT_EQ(m_Entries[0].z, 1100.0f);
    // This forest holds three trees, and the one at (5000, 5000) stays unmarked.
    EXPECT_EQ(forest->GetSelection().m_Indices.size(), 2u);
}

// Each shape covers the trees at x 1000 and 1500 and leaves out the one at (3000, 3000). With the
// water at 200, the first tree at 204 counts as wet, since 204 is below 205, so a query that skips
// wet trees finds one tree instead of two.
TEST_F(entForestTest, TheFourShapesFindTheirTrees)
{
    m_Ground.m_Water = 200.0f;
    entForest* forest = Plant(1000.0f, 1000.0f, 204.0f); // within 5 above the water
    Plant(1500.0f, 1000.0f, 300.0f);
    Plant(3000.0f, 3000.0f, 300.0f);
    const struct
    {
        const char* name;
        int kind;
        bool skip;
        size_t expected;
    } cases[] = {{"segment skipping the wet tree", 0, true, 1},
                 {"segment", 0, false, 2},
                 {"polygon skipping the wet tree", 1, true, 1},
                 {"polygon", 1, false, 2},
                 {"circle never skips", 2, true, 2},
                 {"footprint skipping the wet tree", 3, true, 1},
                 {"footprint", 3, false, 2}};
    // The box reaches 400 along x and 100 along y from the villa's place, so the footprint covers
    // x 850 to 1650 and y 900 to 1100, with both trees inside.
    entBase* villa = Make(entCLASS_BUILDING, "villa", 0, 1250.0f, 1000.0f);
    const float box[6] = {-400.0f, -100.0f, 0.0f, 400.0f, 100.0f, 10.0f};
    villa->SetBoundingBox(box);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Marks stay in the forest's selection between queries, and a marked tree is not listed
        // again. Without clearing them, each case after the first would miss the trees that an
        // earlier one had marked.
        forest->GetSelection().m_Indices.clear();
        m_Forests.clear();
        m_Entries.clear();
        qkVector<P2f> polygon;
        for (const P2f& p : {P2f(800, 800), P2f(1700, 800), P2f(1700, 1200), P2f(800, 1200)})
            polygon.push_back(p);
        switch (c.kind)
        {
        case 0:
            m_Module.FindTreesAlongSegment(P3f(900, 1000, 0), P3f(1600, 1000, 0), 100.0f, m_Forests, m_Entries, c.skip);
            break;
        case 1:
            m_Module.FindTreesInPolygon(polygon, m_Forests, m_Entries, c.skip);
            break;
        case 2:
            // This query takes no skip argument, so the case's flag has no effect here. Both trees
            // are 250 from the centre, within the radius of 300.
            m_Module.FindTreesInCircle(P2f(1250.0f, 1000.0f), 300.0f, m_Forests, m_Entries);
            break;
        default:
            m_Module.FindTreesInFootprint(*villa, m_Forests, m_Entries, c.skip);
            break;
        }
        EXPECT_EQ(m_Entries.size(), c.expected);
    }
    // A polygon without corners encloses nothing. It must return without listing a tree and
    // without reading a first corner.
    qkVector<P2f> empty;
    m_Entries.clear();
    m_Module.FindTreesInPolygon(empty, m_Forests, m_Entries, false);
    EXPECT_TRUE(m_Entries.empty());
}

// The marks are indices into the list as it was before the removal, and they come unsorted. Taking
// the trees out one by one in the order given would go wrong: once tree 5 is gone, index 9 names
// the tree at 200 instead of the one at 190.
TEST_F(entForestTest, RemovingMarkedTreesTakesThemInOnePass)
{
    entForest* forest = nullptr;
    for (int i = 0; i < 12; ++i)
        forest = Plant(100.0f + 10.0f * static_cast<float>(i), 100.0f, 100.0f);
    forest->GetSelection().m_Indices.push_back(5);
    forest->GetSelection().m_Indices.push_back(2);
    forest->GetSelection().m_Indices.push_back(9);
    m_Module.RemoveMarkedTrees(forest->GetSelection());
    EXPECT_EQ(Xs(*forest), (std::vector<float>{100, 110, 130, 140, 160, 170, 180, 200, 210}));
    // The marks have to go with the trees, because the old indices would now name other trees.
    EXPECT_TRUE(forest->GetSelection().m_Indices.empty());
}

// The ground drops to 20 beyond x 2000, below the water at 50, and rises to 140 elsewhere. The oak
// at 3000 drowns and is removed, the reed at 3100 floats at 50, and the two oaks near the origin
// move up to 140.
TEST_F(entForestTest, TreesFollowTheGroundAndDrownedOnesGo)
{
    entForest* forest = Plant(100.0f, 100.0f, 100.0f);
    Plant(3000.0f, 100.0f, 100.0f);
    Plant(3100.0f, 100.0f, 100.0f, m_Reed);
    Plant(200.0f, 100.0f, 100.0f);
    m_Ground.m_Water = 50.0f;
    m_Ground.m_Shape = [](float x, float) { return x > 2000.0f ? 20.0f : 140.0f; };
    m_Module.SnapTreesInRect(0, 0, 10, 10);
    EXPECT_EQ(Xs(*forest), (std::vector<float>{100.0f, 3100.0f, 200.0f}));
    EXPECT_FLOAT_EQ(forest->GetTreePosition(0).z, 140.0f);
    EXPECT_FLOAT_EQ(forest->GetTreePosition(1).z, 50.0f) << "a floating tree stands on the water";
    // One tree was removed, so one value is shown, at that tree's place. The 30 is the oak's
    // destruction cost.
    ASSERT_EQ(s_Shown.size(), 1u);
    EXPECT_FLOAT_EQ(s_Shown[0].x, 3000.0f);
    EXPECT_FLOAT_EQ(s_Shown[0].value, 30.0f);
    EXPECT_EQ(s_Shown[0].colour, 0xFFFF0000u);
}

// The ground that a building's footprint levels tells the forests through the placement's hooks, which the
// module fills when it starts: a tree there follows the new ground, one that the water now covers goes. The
// same edits give the same trees in a second world.
TEST_F(entForestTest, TreesFollowTheGroundABuildingLevelsAndDrownWhereItGoesUnderWater)
{
    // The tests that call the module directly do without Ignite. Here the edit reaches the module
    // through the hook, so the module has to be started first.
    ASSERT_TRUE(m_Module.Ignite(""));
    ASSERT_TRUE(entGetPosingHooks().m_ForestRegionChanged.IsFilled());
    std::vector<std::vector<float>> worlds;
    for (int world = 0; world < 2; ++world)
    {
        SCOPED_TRACE(world);
        m_Module.Reset();
        // The field has the same 64 by 64 samples, 800 apart and flat at 100, as m_Ground, so the
        // trees planted at 100 start exactly on it.
        tcHeightField field;
        field.SetGeometry(800.0f, 1.0f);
        field.Reset(64, 64, 100.0f);
        // The shape reads the field by reference, so the ground that the trees are snapped to
        // shows each levelling at once. A copy would keep returning 100.
        m_Ground.m_Shape = [&field](float x, float y) { return field.GetHeight(x, y); };
        m_Ground.m_Water = 50.0f;
        entFootprintRect::Terrain terrain;
        terrain.m_Field = &field;
        // The same water level as m_Ground.m_Water. The levelling and the forests must agree on
        // it, or a tree could be judged against another water than its ground.
        terrain.m_WaterLevel = 50;
        terrain.m_NotifyRegions = true;
        // 8000 / 6400 puts this tree in cell (1, 1), in the middle of a footprint that covers 7000
        // to 9000 both ways. The other one at 30000 is in cell (4, 4), well outside it, and shows
        // that the edit stays local.
        entForest* near = Plant(8000.0f, 8000.0f, 100.0f);
        entForest* far = Plant(30000.0f, 30000.0f, 100.0f);
        const float box[6] = {-1000.0f, -1000.0f, 0.0f, 1000.0f, 1000.0f, 0.0f};
        qmMatrix at(true);
        at.SetTranslation(P3f(8000.0f, 8000.0f, 0.0f));
        entFootprintRect footprint;
        footprint.InitFromBox(box, at.GetElements(), 0.0f);

        // 70 is above the water at 50, so the tree moves down with its ground and stays. The
        // second call asks for 30, below the water, and the tree has to go.
        footprint.LowerUnder(terrain, 720.0f, 70.0f);
        ASSERT_EQ(near->GetTreeCount(), 1u);
        EXPECT_LT(near->GetTreePosition(0).z, 100.0f) << "the tree follows the levelled ground";
        EXPECT_FLOAT_EQ(near->GetTreePosition(0).z, field.GetHeight(8000.0f, 8000.0f));
        EXPECT_FLOAT_EQ(far->GetTreePosition(0).z, 100.0f);
        std::vector<float> trees = {near->GetTreePosition(0).z};

        footprint.LowerUnder(terrain, 720.0f, 30.0f);
        EXPECT_EQ(near->GetTreeCount(), 0u) << "under the water the tree goes";
        EXPECT_EQ(far->GetTreeCount(), 1u);
        trees.push_back(static_cast<float>(near->GetTreeCount() + far->GetTreeCount()));
        worlds.push_back(trees);
        m_Manager.Reset();
    }
    // The comparison is exact, with no tolerance: the height after the first levelling and the
    // number of trees left must be identical in both worlds.
    EXPECT_EQ(worlds[0], worlds[1]);
}

// A spot is free when its distance from the tree is at least the two radii together, here 100 + 50
// = 150. At 1149 the distance is 149 and the spot is taken; at 1150 they just touch and it is
// free. A radius of 0 does not make the tree's own place free.
TEST_F(entForestTest, ASpotIsFreeBeyondTheTreesReach)
{
    entForest* forest = Plant(1000.0f, 1000.0f, 100.0f); // radius 100
    const struct
    {
        float x, radius;
        bool free;
    } cases[] = {{1149.0f, 50.0f, false}, {1150.0f, 50.0f, true}, {1400.0f, 50.0f, true}, {1000.0f, 0.0f, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(forest->IsSpotFree(P2f(c.x, 1000.0f), c.radius), c.free);
    }
}

TEST_F(entForestTest, RemovedForestsLeaveTheGridAndTheManager)
{
    entForest* a = Plant(100.0f, 100.0f, 100.0f);
    entForest* b = Plant(7000.0f, 100.0f, 100.0f);
    Plant(14000.0f, 100.0f, 100.0f);
    // Remove empties the grid cell at once, but the forest itself lives until ProcessDestructions.
    // In between it can still be asked whether it is being removed; after that call the pointer
    // must not be used.
    a->Remove();
    EXPECT_EQ(m_Module.GetCell(0, 0), nullptr);
    EXPECT_TRUE(a->IsRemoving());
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Manager.GetList(entLIST_FORESTS).size(), 2u);
    EXPECT_EQ(m_Module.GetCell(1, 0), b);
    m_Module.RemoveAllForests();
    m_Manager.ProcessDestructions();
    EXPECT_EQ(m_Manager.GetList(entLIST_FORESTS).size(), 0u);
    // The three forests were planted at y 100, so row 0 covers every cell that held one.
    for (int32_t c = 0; c < 8; ++c)
        EXPECT_EQ(m_Module.GetCell(c, 0), nullptr);
}

// The module block and the entity block saved together, read back, linked and saved again.
class entForestSaveTest : public entForestTest
{
protected:
    // Returns the entities' bytes and fills the block with the module's. Both streams are written
    // between one BeginSave and EndSave, because the module's cells name forests by the references
    // that the entity records use.
    std::vector<uint8_t> SaveAll(std::vector<uint8_t>& block)
    {
        qkStreamBin entities, module;
        entities.SetMode(qkSTREAM_MODE_WRITE);
        module.SetMode(qkSTREAM_MODE_WRITE);
        m_Links.BeginSave();
        EXPECT_TRUE(m_Manager.Save(entities));
        EXPECT_TRUE(m_Module.Serialize(module));
        m_Links.EndSave();
        block.assign(module.GetBuffer(), module.GetBuffer() + module.GetLength());
        return std::vector<uint8_t>(entities.GetBuffer(), entities.GetBuffer() + entities.GetLength());
    }
    // Reads both streams before linking anything. A cell is first read as a reference and becomes
    // a forest pointer in m_bLinkSituation, which needs the entities loaded; the links can be
    // freed once both link passes are done.
    bool LoadAll(const std::vector<uint8_t>& entityBytes, const std::vector<uint8_t>& blockBytes)
    {
        m_Module.Reset();
        qkStreamBin entities, module;
        entities.CreateCopy(entityBytes.data(), static_cast<uint32_t>(entityBytes.size()));
        entities.SetMode(qkSTREAM_MODE_READ);
        module.CreateCopy(blockBytes.data(), static_cast<uint32_t>(blockBytes.size()));
        module.SetMode(qkSTREAM_MODE_READ);
        m_Links.Reset();
        bool ok = m_Manager.Load(entities);
        // Serialize stands to the left of the &&, so the block is read even when the entities
        // failed. The other order would skip it and leave its stream unread.
        ok = m_Module.Serialize(module) && ok;
        m_Manager.Link();
        m_Module.m_bLinkSituation();
        m_Links.Free();
        return ok;
    }
};

// The first two trees share cell (0, 0), and the third goes to (4, 3), as 30000 / 6400 is 4.69 and
// 20000 / 6400 is 3.13. The group puts a second kind of entity with parts among the saved records.
TEST_F(entForestSaveTest, ForestsAndGroupsReadBackLinkedAndWriteTheSameBytes)
{
    Plant(1000.0f, 1000.0f, 100.0f);
    Plant(1200.0f, 900.0f, 100.0f, m_Reed);
    Plant(30000.0f, 20000.0f, 100.0f);
    entGroup* group = static_cast<entGroup*>(Make(entCLASS_GROUP, "rock", 0, 500.0f, 500.0f));
    sgNode* part = qkNEW(sgNode::s_MemCategory, sgNode);
    part->SetLocalPosition(520.0f, 480.0f, 10.0f);
    group->AddPart(part, m_Oak);
    std::vector<uint8_t> block;
    const std::vector<uint8_t> entities = SaveAll(block);
    ASSERT_TRUE(LoadAll(entities, block));
    ASSERT_NE(m_Module.GetCell(0, 0), nullptr);
    ASSERT_NE(m_Module.GetCell(4, 3), nullptr);
    ASSERT_EQ(m_Module.GetCell(0, 0)->GetTreeCount(), 2u);
    EXPECT_EQ(m_Module.GetCell(0, 0)->GetPartPrototype(1), m_Reed);
    EXPECT_FLOAT_EQ(m_Module.GetCell(0, 0)->GetTreePosition(1).x, 1200.0f);
    uint32_t cells = 0;
    for (int32_t r = 0; r < 8; ++r)
        for (int32_t c = 0; c < 8; ++c)
            cells += m_Module.GetCell(c, r) != nullptr ? 1u : 0u;
    EXPECT_EQ(cells, 2u);
    std::vector<uint8_t> again;
    // This call also fills the second block, so it has to come before the comparison below.
    EXPECT_EQ(SaveAll(again), entities);
    EXPECT_EQ(again, block);
}

TEST_F(entForestSaveTest, BadBlocksLeaveTheGridEmpty)
{
    Plant(1000.0f, 1000.0f, 100.0f);
    entBase* villa = Make(entCLASS_BUILDING, "villa", 0, 1250.0f, 1000.0f);
    (void)villa;
    std::vector<uint8_t> block;
    const std::vector<uint8_t> entities = SaveAll(block);
    // The block: header word, start tag, cell size, world size, columns, rows, then the cells.
    const size_t columnsAt = 4 + 2 + 4 + 4, firstCellAt = columnsAt + 8;
    // Works on a copy, so each case has one change against the same good block.
    auto withWord = [&](size_t at, uint32_t word) {
        std::vector<uint8_t> bytes = block;
        std::memcpy(bytes.data() + at, &word, 4);
        return bytes;
    };
    uint32_t villaReference = 0;
    {
        // The villa's reference is the first word of its record after the class id and section header: find it
        // as the one reference the block does not hold.
        uint32_t forestReference = 0;
        std::memcpy(&forestReference, block.data() + firstCellAt, 4);
        // The first cell holds the forest at (1000, 1000), so its reference is read from there.
        // The villa was made right after the forest and has the next number.
        villaReference = forestReference + 1;
    }
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool loads;
    } cases[] = {
        {"a grid of another width", withWord(columnsAt, 9), false},
        {"a grid of rows the bytes cannot hold", withWord(columnsAt + 4, 0x7FFFFFFF), false},
        {"a cell naming a building", withWord(firstCellAt, villaReference), true},
        {"cut short", std::vector<uint8_t>(block.begin(), block.begin() + static_cast<long>(firstCellAt + 12)), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoadAll(entities, c.bytes), c.loads);
        // A refused block must not change the grid's size either: it keeps the terrain's 8
        // columns, even when the block says 9.
        EXPECT_EQ(m_Module.GetColumns(), 8);
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t col = 0; col < 8; ++col)
                EXPECT_EQ(m_Module.GetCell(col, r), nullptr);
    }
}

} // namespace
