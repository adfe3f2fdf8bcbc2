// Tests of the entities as the minimap's entity layer reads them: a building's ground rectangle and kind, the
// culture of a house's inhabitants, and the area query that the terrain's hook answers.
#include "entMinimapEntities.h"

#include "entStanding.h"
#include "entTestSupport.h"
#include "qmGeometry2D.h"
#include "tcMinimapEntity.h"
#include "tcTerrainShaderHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class entMinimapEntitiesTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        entMinimapEntities::Connect();
    }
    void TearDown() override
    {
        entMinimapEntities::Disconnect();
        entWorldTest::TearDown();
    }
};

} // namespace

TEST_F(entMinimapEntitiesTest, ABuildingGivesItsGroundRectangleKindAndItsInhabitantsCulture)
{
    entBase* house = Make(entCLASS_STANDING, "villa", 0, 1000.0f, 2000.0f);
    const float box[6] = {-100.0f, -50.0f, 0.0f, 100.0f, 50.0f, 300.0f};
    house->SetBoundingBox(box);
    tcMinimapEntity described;
    entMinimapEntities::Describe(*house, described);
    EXPECT_EQ(described.m_Kind, tcMinimapEntity::KIND_STANDING);
    EXPECT_TRUE(described.m_HasNode);
    EXPECT_FLOAT_EQ(described.m_Ground.m_Corner.x, 900.0f);
    EXPECT_FLOAT_EQ(described.m_Ground.m_Corner.y, 1950.0f);
    EXPECT_FLOAT_EQ(described.m_Ground.m_A, 200.0f);
    EXPECT_FLOAT_EQ(described.m_Ground.m_B, 100.0f);
    EXPECT_TRUE(described.m_Ground.Contains(P2f(1000.0f, 2000.0f)));
    EXPECT_FALSE(described.m_Ground.Contains(P2f(1000.0f, 2060.0f)));
    EXPECT_FALSE(described.m_HasInhabitants) << "nobody lives there yet";
    static_cast<entStanding*>(house)->SetCulture(2, false);
    entMinimapEntities::Describe(*house, described);
    EXPECT_TRUE(described.m_HasInhabitants);
    EXPECT_EQ(described.m_InhabitantCulture, 2) << "painted with MINIMAP_ALL_AM";
    entMinimapEntities::MarkDirty(*house); // without a terrain: nothing

    entBase* hut = Make(entCLASS_BUILDING, "villa", 0, 5000.0f, 5000.0f);
    hut->SetBoundingBox(box);
    entMinimapEntities::Describe(*hut, described);
    EXPECT_EQ(described.m_Kind, tcMinimapEntity::KIND_BUILDING);
}

TEST_F(entMinimapEntitiesTest, TheAreaQueryGivesTheBuildingsWhoseGroundTouchesTheBox)
{
    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 1000.0f)->SetBoundingBox(box);
    Make(entCLASS_BUILDING, "villa", 0, 9000.0f, 9000.0f)->SetBoundingBox(box);
    std::vector<tcMinimapEntity> found;
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{0.0f, 0.0f, 2000.0f, 2000.0f}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0].m_Ground.m_Corner.x, 900.0f);
    found.clear();
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{1100.0f, 0.0f, 2000.0f, 2000.0f}, found);
    EXPECT_EQ(found.size(), 1u) << "touching counts";
    found.clear();
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{1101.0f, 0.0f, 2000.0f, 2000.0f}, found);
    EXPECT_TRUE(found.empty());
}
