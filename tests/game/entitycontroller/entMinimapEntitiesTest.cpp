// Tests of the entities as the minimap's entity layer reads them: a building's ground rectangle and kind, the
// culture of a house's inhabitants, the design's service flags, the ignore flag, the area query that the
// terrain's hook answers, and the ground marked dirty when a placed entity moves.
#include "entMinimapEntities.h"

#include "entStanding.h"
#include "entTestSupport.h"
#include "proPrototype.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qmGeometry2D.h"
#include "simTransmitter.h"
#include "simTransmitterCulture.h"
#include "tcMinimapEntity.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks what the minimap reads of a game entity by two routes: Describe, called directly to fill
// one tcMinimapEntity, and the terrain shader hook that collects the entities of an area. The
// fixture connects entMinimapEntities once the base fixture has set up its world, and disconnects
// it before that world is torn down. Tests place entities by class, design name and position, then
// change the entity or its design and describe it again. The last test builds a terrain of its own
// and counts the dirty rectangles a move adds.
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
    // The box is relative to the entity's position, lowest x, y, z first, then highest. At (1000,
    // 2000) the ground corner is therefore 1000 - 100 = 900 and 2000 - 50 = 1950, with sides of
    // 200 and 100.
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
    // The ground ends at y = 2000 + 50 = 2050, so this point lies 10 units beyond it.
    EXPECT_FALSE(described.m_Ground.Contains(P2f(1000.0f, 2060.0f)));
    EXPECT_FALSE(described.m_HasInhabitants) << "nobody lives there yet";
    static_cast<entStanding*>(house)->SetCulture(2, false);
    entMinimapEntities::Describe(*house, described);
    EXPECT_TRUE(described.m_HasInhabitants);
    EXPECT_EQ(described.m_InhabitantCulture, 2) << "painted with MINIMAP_ALL_AM";
    entMinimapEntities::MarkDirty(*house); // without a terrain: nothing

    entBase* hut = Make(entCLASS_BUILDING, "villa", 0, 5000.0f, 5000.0f);
    hut->SetBoundingBox(box);
    // The struct still holds the villa's values, so the kind must be overwritten here.
    entMinimapEntities::Describe(*hut, described);
    EXPECT_EQ(described.m_Kind, tcMinimapEntity::KIND_BUILDING);
}

TEST_F(entMinimapEntitiesTest, TheAreaQueryGivesTheBuildingsWhoseGroundTouchesTheBox)
{
    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 1000.0f)->SetBoundingBox(box);
    Make(entCLASS_BUILDING, "villa", 0, 9000.0f, 9000.0f)->SetBoundingBox(box);
    std::vector<tcMinimapEntity> found;
    // The first building's ground spans 900 to 1100 on both axes and lies inside the box; the
    // second starts at 8900, far outside.
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{0.0f, 0.0f, 2000.0f, 2000.0f}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0].m_Ground.m_Corner.x, 900.0f);
    // Emptied between queries so that each count belongs to one query alone.
    found.clear();
    // The box now starts at x = 1100, exactly the ground's far edge; one unit further, at 1101,
    // the building is no longer found.
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{1100.0f, 0.0f, 2000.0f, 2000.0f}, found);
    EXPECT_EQ(found.size(), 1u) << "touching counts";
    found.clear();
    tcGetTerrainShaderHooks().m_CollectMinimapEntities(qmRect2f{1101.0f, 0.0f, 2000.0f, 2000.0f}, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(entMinimapEntitiesTest, TheDesignsServiceFlagsAndTheIgnoreFlagReachTheMinimap)
{
    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    entBase* school = Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 1000.0f);
    school->SetBoundingBox(box);
    tcMinimapEntity described;
    entMinimapEntities::Describe(*school, described);
    EXPECT_FALSE(described.m_HasService) << "a design without a service record";
    EXPECT_FALSE(described.m_Ignored);

    proPrototype* design = school->GetPrototype();
    // The service record belongs to the design, not to the entity, and the pointer is set together
    // with its flag.
    design->m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
    design->m_HasTransmitter = true;
    // The two values go into different groups under different indices, yet both end up in the one
    // flag array, at 3 and 16. Amounts are reduced to a flag: 2.0 gives 1 just as 1.0 does.
    design->m_Transmitter->SetValue(simTransmitter::GroupImpact, 3, 2.0f);
    design->m_Transmitter->SetValue(simTransmitter::GroupAllTownAdd, 16, 1.0f);
    entMinimapEntities::Describe(*school, described);
    ASSERT_TRUE(described.m_HasService);
    for (uint32_t kind = 0; kind < tcMinimapEntity::SERVICE_FLAGS; ++kind)
        EXPECT_EQ(described.m_ServiceFlags[kind], kind == 3 || kind == 16 ? 1 : 0) << kind;

    // Unlike the services, this flag is set on the entity itself.
    school->SetMinimapIgnored(true);
    entMinimapEntities::Describe(*school, described);
    EXPECT_TRUE(described.m_Ignored);
}

// A house's design gives its housing culture, the first its culture record admits; any other building has none.
TEST_F(entMinimapEntitiesTest, AHousingDesignGivesTheFirstCultureItAdmits)
{
    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    entBase* house = Make(entCLASS_STANDING, "villa", 0, 1000.0f, 1000.0f);
    house->SetBoundingBox(box);
    tcMinimapEntity described;
    entMinimapEntities::Describe(*house, described);
    EXPECT_FALSE(described.m_HasHousing) << "a design without a culture record";

    proPrototype* design = house->GetPrototype();
    design->m_TransmitterCulture = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterCulture);
    design->m_HasTransmitterCulture = true;
    entMinimapEntities::Describe(*house, described);
    EXPECT_FALSE(described.m_HasHousing) << "a culture record that admits nobody";
    // Culture 5 is admitted before 3, so the expected 3 shows that the lowest index wins, not the
    // first one set.
    design->m_TransmitterCulture->SetCulture<5>(true);
    design->m_TransmitterCulture->SetCulture<3>(true);
    entMinimapEntities::Describe(*house, described);
    ASSERT_TRUE(described.m_HasHousing);
    EXPECT_EQ(described.m_HousingCulture, 3) << "the first admitted: MINIMAP_LOW_LIFE";

    // The villa design admits cultures 3 and 5 by now, so only the entity's class can keep the
    // housing culture away.
    entBase* shop = Make(entCLASS_BUILDING, "villa", 0, 5000.0f, 5000.0f);
    shop->SetBoundingBox(box);
    entMinimapEntities::Describe(*shop, described);
    EXPECT_FALSE(described.m_HasHousing) << "the same design on a building that is not a house";
}

TEST_F(entMinimapEntitiesTest, APlacedEntityThatMovesMarksTheGroundItLeavesAndTheGroundItTakes)
{
    tcTerrainController terrain;
    terrain.Ignite("");
    qkINI set;
    set.Parse(qkString("[DEFAULT0]\n"), false);
    tcTerrainShaderModule* shader = terrain.GetShaderModule();
    shader->LoadTerrainSetFrom(set, false);
    tcMapDimensions d = terrain.GetDimensions();
    // The map is 128 * 100 = 12800 units a side, which keeps all the positions used below inside
    // it.
    d.m_CellsX = d.m_CellsY = 128;
    d.m_CellSize = 100.0f;
    terrain.SetMapDimensions(d);

    const float box[6] = {-100.0f, -100.0f, 0.0f, 100.0f, 100.0f, 300.0f};
    entBase* hut = Make(entCLASS_BUILDING, "villa", 0, 1000.0f, 1000.0f);
    hut->SetBoundingBox(box);
    // Counted after the hut is placed and given its box, so that whatever those steps marked is
    // left out of the comparison.
    const size_t before = shader->GetDirtyRects().size();
    hut->SetPosition(5000.0f, 6000.0f, 0.0f);
    const auto& rects = shader->GetDirtyRects();
    ASSERT_EQ(rects.size(), before + 2);
    // Both ends of a dirty rectangle are inclusive. The points tested are cell indices, position
    // divided by cell size: 1000 / 100 = 10, and (5000, 6000) gives (50, 60).
    const auto covers = [](const tcTerrainShaderModule::DirtyRect& r, int32_t x, int32_t y) {
        return r.m_X0 <= x && x <= r.m_X1 && r.m_Y0 <= y && y <= r.m_Y1;
    };
    EXPECT_TRUE(covers(rects[before], 10, 10)) << "the ground it left";
    EXPECT_TRUE(covers(rects[before + 1], 50, 60)) << "the ground it took";
    // One rectangle stretched over both places would contain (10, 10) too; the old and new ground
    // must stay separate.
    EXPECT_FALSE(covers(rects[before + 1], 10, 10));

    // A ghost, or an entity out of the world, moves without marking.
    hut->SetGhost(true);
    hut->SetPosition(7000.0f, 7000.0f, 0.0f);
    EXPECT_EQ(shader->GetDirtyRects().size(), before + 2);
    terrain.Shutdown();
}
