// Tests of the doodad grid: its size, its clamps and the filing of entities in quads and groups.
#include "proDoodadModule.h"
#include "entBase.h"
#include "entBuilding.h"
#include "proDoodadGroup.h"
#include "proDoodadQuad.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

namespace {

// Lays doodad grids over made-up terrains and checks where points, boxes and entities land. Tests
// on the fixture call Build first, then file entities through the module's UpdateEntity or
// directly with a quad's AddEntity, and compare the quad an entity remembers with GetQuad.
// TearDown shuts the module down after each of them. The ground slopes differently along x and y,
// so swapped coordinates would give another height. The show flag is static and therefore shared
// between tests.
float HeightAt(float x, float y)
{
    return x * 0.001f + y * 0.002f;
}

// A grid over a terrain of the given patch counts, patches of 8 cells of 100 units: quads of 1600 units.
class proDoodadGrid : public testing::Test
{
protected:
    // A quad spans two patches a side: 24 patches of 8 cells of 100 units make 19200 units, which
    // is 12 quads of 1600. The terrain is set before Ignite, since a module ignited without one
    // has an empty grid.
    void Build(uint32_t patchesX, uint32_t patchesY)
    {
        proDoodadTerrain terrain;
        terrain.m_Width = patchesX * 8;
        terrain.m_Height = patchesY * 8;
        terrain.m_CellSize = 100.0f;
        terrain.m_PatchSize = 8;
        terrain.m_PatchesX = patchesX;
        terrain.m_PatchesY = patchesY;
        terrain.m_HeightAt = HeightAt;
        m_Module.SetTerrain(terrain);
        m_Module.Ignite("");
    }
    void TearDown() override { m_Module.Shutdown(); }

    wdControllerBase m_Controller;
    // Declared after the controller whose address it takes, so it is built after it and destroyed
    // before it.
    proDoodadModule m_Module{&m_Controller};
};

} // namespace

TEST_F(proDoodadGrid, TheDefaultTerrainGivesTwelveByTwelveQuads)
{
    Build(24, 24);
    EXPECT_EQ(m_Module.GetColumns(), 12u);
    EXPECT_EQ(m_Module.GetRows(), 12u);
    EXPECT_FLOAT_EQ(m_Module.GetCellWidth(), 1600.0f);
    EXPECT_FLOAT_EQ(m_Module.GetWorldWidth(), 19200.0f);
    const proDoodadQuad* quad = m_Module.GetQuad(2, 1);
    ASSERT_NE(quad, nullptr);
    // Column comes first in GetQuad(2, 1): the centre is 2.5 * 1600 = 4000 along x and 1.5 * 1600
    // = 2400 along y.
    EXPECT_FLOAT_EQ(quad->GetCentre().x, 4000.0f);
    EXPECT_FLOAT_EQ(quad->GetCentre().y, 2400.0f);
    EXPECT_FLOAT_EQ(quad->GetCentre().z, HeightAt(4000.0f, 2400.0f));
    // 0.7072 is just above half the square root of two, so the circle round the centre reaches the
    // quad's corners: about 1131.5 against 1131.4 units.
    EXPECT_FLOAT_EQ(quad->GetRadius(), 1600.0f * 0.7072f);
    EXPECT_TRUE(quad->IsShown());
}

TEST_F(proDoodadGrid, PointsOutsideTheTerrainAreClampedToTheBorderQuads)
{
    Build(24, 16);
    ASSERT_EQ(m_Module.GetColumns(), 12u);
    ASSERT_EQ(m_Module.GetRows(), 8u);
    // A shared edge belongs to the higher quad: 1599 is still column 0, while 1600 is already row
    // 1. With 12 by 8 quads, 1e9 clamps to column 11 and row 7, and negative values clamp to 0.
    const struct
    {
        float m_X, m_Y;
        uint32_t m_Column, m_Row;
    } cases[] = {
        {-5.0f, 10.0f, 0, 0},    {1599.0f, 1600.0f, 0, 1}, {1e9f, 1e9f, 11, 7},
        {-1e9f, 12700.0f, 0, 7}, {19199.0f, 0.0f, 11, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_X);
        EXPECT_EQ(m_Module.QuadAt(c.m_X, c.m_Y), m_Module.GetQuad(c.m_Column, c.m_Row));
    }
}

TEST_F(proDoodadGrid, ABoxBeyondTheLastRowCollectsRowsUpToTheLastOnly)
{
    Build(24, 16);
    qkVector<proDoodadQuad*> quads;
    // Divided by 1600, x runs from 1.06 to 2.06, so columns 1 and 2. y runs from 4.06 to 31.25,
    // and the upper end clamps to row 7.
    const float a[3] = {1700.0f, 6500.0f, 0.0f};
    const float b[3] = {3300.0f, 50000.0f, 0.0f};
    m_Module.CollectQuads(quads, a, b);
    // Columns 1 and 2, rows 4 to 7, column by column.
    ASSERT_EQ(quads.size(), 2u * 4u);
    EXPECT_EQ(quads[0], m_Module.GetQuad(1, 4));
    EXPECT_EQ(quads[3], m_Module.GetQuad(1, 7));
    EXPECT_EQ(quads[4], m_Module.GetQuad(2, 4));
    EXPECT_EQ(quads[7], m_Module.GetQuad(2, 7));
    // The corners are not sorted: given the wrong way round they enclose nothing. The list still
    // held eight quads, so this also shows that the call empties it first.
    m_Module.CollectQuads(quads, b, a);
    EXPECT_TRUE(quads.empty());
}

TEST_F(proDoodadGrid, EntitiesMoveBetweenQuadsAndStayInTheirGroupWithinOne)
{
    Build(24, 24);
    entBuilding house;
    house.SetPosition(100.0f, 100.0f, 0.0f);
    m_Module.UpdateEntity(&house, 0, 0);
    proDoodadQuad* first = m_Module.GetQuad(0, 0);
    ASSERT_EQ(house.GetDoodadQuad(), first);
    ASSERT_EQ(first->GetGroupCount(), 1u);
    proDoodadGroup* group = first->GetGroup(0);

    // Still below 1600 on both axes, so the entity keeps its quad, and filing it again neither
    // makes a second group nor lists it twice.
    house.SetPosition(1500.0f, 900.0f, 0.0f);
    m_Module.UpdateEntity(&house, 0, 0);
    EXPECT_EQ(house.GetDoodadQuad(), first);
    EXPECT_EQ(first->GetGroupCount(), 1u);
    EXPECT_TRUE(group->Contains(&house));
    EXPECT_EQ(group->GetEntities().size(), 1u);

    house.SetPosition(1700.0f, 900.0f, 0.0f);
    m_Module.UpdateEntity(&house, 0, 0);
    EXPECT_EQ(house.GetDoodadQuad(), m_Module.GetQuad(1, 0));
    // The group is asked after its last entity has left, so an emptied group has to stay alive in
    // its quad.
    EXPECT_FALSE(group->Contains(&house));
    qkVector<entBase*> found;
    m_Module.GetQuad(1, 0)->CollectEntities(found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &house);

    // house is a local and is destroyed before TearDown shuts the module down; taken out here, it
    // is in no quad by then.
    m_Module.RemoveEntity(&house);
    EXPECT_EQ(house.GetDoodadQuad(), nullptr);
}

TEST_F(proDoodadGrid, ArgumentsOtherThanZeroMakeANewGroupEachTime)
{
    Build(24, 24);
    entBuilding a, b, c, d;
    proDoodadQuad* quad = m_Module.GetQuad(0, 0);
    // The quad has no group yet, so even zeros make one. The next two calls each have one argument
    // other than zero, which gives three groups.
    quad->AddEntity(&a, 0, 0);
    quad->AddEntity(&b, 1, 0);
    quad->AddEntity(&c, 0, 2);
    EXPECT_EQ(quad->GetGroupCount(), 3u);
    // With zeros the first group takes it.
    quad->AddEntity(&d, 0, 0);
    EXPECT_EQ(quad->GetGroupCount(), 3u);
    EXPECT_TRUE(quad->GetGroup(0)->Contains(&d));
    qkVector<entBase*> found;
    quad->CollectEntities(found);
    EXPECT_EQ(found.size(), 4u);
    // Entities leave their quad before they go.
    for (entBase* entity : {&a, &b, &c, &d})
        EXPECT_TRUE(quad->RemoveEntity(entity));
    found.clear();
    quad->CollectEntities(found);
    EXPECT_TRUE(found.empty());
}

TEST_F(proDoodadGrid, ExcludedEntitiesAreNeverFiled)
{
    Build(24, 24);
    entBase tree;
    tree.SetDoodadExclusion(true);
    m_Module.UpdateEntity(&tree, 0, 0);
    EXPECT_EQ(tree.GetDoodadQuad(), nullptr);
    EXPECT_EQ(m_Module.GetQuad(0, 0)->GetGroupCount(), 0u);
    // The result tells whether something was taken out, so an entity that was never filed and a
    // null pointer both give false.
    EXPECT_FALSE(m_Module.GetQuad(0, 0)->RemoveEntity(&tree));
    EXPECT_FALSE(m_Module.GetQuad(0, 0)->RemoveEntity(nullptr));
}

TEST_F(proDoodadGrid, RebuildingFilesEveryEntityNowhereAndFollowsTheShowFlag)
{
    Build(24, 24);
    entBuilding house;
    m_Module.UpdateEntity(&house, 0, 0);
    ASSERT_NE(house.GetDoodadQuad(), nullptr);
    proDoodadModule::s_ShowDoodads = 0;
    m_Module.OnMessage(proDoodadModule::MSG_REBUILD_GRID, 0, 0);
    // A rebuild clears the quad the entity remembers and does not file it again; that takes
    // another UpdateEntity.
    EXPECT_EQ(house.GetDoodadQuad(), nullptr);
    EXPECT_FALSE(m_Module.GetQuad(0, 0)->IsShown());
    // The flag outlives this test, so it has to be 1 again for later tests that expect shown
    // quads. Quads follow it only when the grid is remade, here by Reset.
    proDoodadModule::s_ShowDoodads = 1;
    m_Module.Reset();
    EXPECT_TRUE(m_Module.GetQuad(3, 3)->IsShown());
}

// Stands outside the fixture because Build would set a terrain. Without one, lookups give null,
// and filing and collecting do nothing.
TEST(proDoodadModule, WithoutATerrainTheGridIsEmpty)
{
    wdControllerBase controller;
    proDoodadModule module(&controller);
    module.Ignite("");
    EXPECT_EQ(module.QuadAt(10.0f, 10.0f), nullptr);
    entBuilding house;
    module.UpdateEntity(&house, 0, 0);
    EXPECT_EQ(house.GetDoodadQuad(), nullptr);
    qkVector<proDoodadQuad*> quads;
    const float a[3] = {0, 0, 0};
    module.CollectQuads(quads, a, a);
    EXPECT_TRUE(quads.empty());
    EXPECT_STREQ(module.GetName(), "proDoodadModule");
    module.Shutdown();
}
