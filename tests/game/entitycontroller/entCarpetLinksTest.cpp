// Tests of the links between the entities and the ground carpets: a building's carpet made and released through
// the carpet manager, the entities' answers to the carpets, the carpets placement meets, and the lowering of the
// ground under a carpet.
#include "entCarpetLinks.h"

#include "P2f.h"
#include "cLinkTable.h"
#include "entBuilding.h"
#include "entController.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entPosingCarpet.h"
#include "entPosingHooks.h"
#include "entSimulationHooks.h"
#include "entWorldEdit.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "scaCarpetDesc.h"
#include "scaCarpetEntity.h"
#include "scaCarpetHooks.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "srdTestNetwork.h"
#include "tcTerrainController.h"
#include "vhKeptHooks.h"
#include "wdControllerBase.h"

#include <gtest/gtest.h>

namespace {

class entCarpetLinks : public testing::Test
{
protected:
    void SetUp() override
    {
        cLinkTable::Publish(&m_Links);
        m_Terrain.Ignite("");
        tcMapDimensions dimensions = m_Terrain.GetDimensions();
        dimensions.m_CellsX = dimensions.m_CellsY = 64;
        dimensions.m_CellSize = 100.0f;
        m_Terrain.SetMapDimensions(dimensions);
        ASSERT_NE(m_Terrain.GetHeightField(), nullptr);
        ASSERT_TRUE(m_Controller.Ignite(""));
        m_Carpets.Ignite("");
        m_Carpets.PostIgnite();
    }
    void TearDown() override
    {
        m_Carpets.Shutdown();
        m_Controller.Shutdown();
        m_Terrain.Shutdown();
        cLinkTable::Publish(nullptr);
    }

    vhKeptHooks m_KeptHooks;
    cLinkTable m_Links;
    tcTerrainController m_Terrain;
    entController m_Controller;
    wdControllerBase m_Sectors;
    scaCarpetManager m_Carpets{&m_Sectors};
};

} // namespace

TEST_F(entCarpetLinks, ABuildingsCarpetIsMadeWithItsDressingTypeAndReleased)
{
    proPrototype prototype;
    prototype.m_CarpetType = E_SCA_Carpet_Suit_3;
    entBuilding building;
    building.SetPrototype(&prototype, false);
    const P3f corners[4] = {P3f(0, 0, 5), P3f(0, 1000, 5), P3f(2000, 1000, 5), P3f(2000, 0, 5)};
    void* handle = entGetInterfaceHooks().m_CreateGroundCarpet(&building, corners, 5.0f);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(m_Carpets.GetEntityCarpets().size(), 1u);
    const scaCarpetEntity* carpet = static_cast<const scaCarpetEntity*>(m_Carpets.GetEntityCarpets()[0]);
    EXPECT_EQ(static_cast<const void*>(static_cast<const scaCarpet*>(carpet)), handle);
    EXPECT_EQ(carpet->GetType(), E_SCA_Carpet_Suit_3);
    EXPECT_EQ(carpet->GetEntity(), &building);
    EXPECT_FLOAT_EQ(m_Carpets.GetEntityArea(), 200.0f);
    entGetInterfaceHooks().m_ReleaseGroundCarpet(handle);
    EXPECT_TRUE(m_Carpets.GetEntityCarpets().empty());
    EXPECT_EQ(m_Carpets.GetEntityArea(), 0.0f);
}

TEST_F(entCarpetLinks, TheEntitiesAnswerTheCarpets)
{
    scaCarpetHooks& hooks = scaGetCarpetHooks();
    entBuilding building;
    // An entity the manager does not hold is not taken for one (a saved reference may name anything).
    EXPECT_FALSE(hooks.m_IsEntity(&building));
    EXPECT_FALSE(hooks.m_IsEntity(nullptr));
    EXPECT_TRUE(hooks.m_IsEntityKind(&building, entCLASS_BUILDING));
    EXPECT_FALSE(hooks.m_IsEntityKind(&building, entCLASS_DECOR));
    scaCarpetSurface carpet;
    carpet.SetOwner(&building);
    EXPECT_EQ(building.GetSurfaceCarpet(), &carpet);
    carpet.ClearOwner();
    EXPECT_EQ(building.GetSurfaceCarpet(), nullptr);
    // Shutdown empties the entries.
    m_Controller.Shutdown();
    EXPECT_FALSE(hooks.m_IsEntity);
    EXPECT_FALSE(entGetInterfaceHooks().m_CreateGroundCarpet);
    ASSERT_TRUE(m_Controller.Ignite(""));
}

TEST_F(entCarpetLinks, ASurfaceCarpetLowersTheGroundInsideItsWidenedOutline)
{
    qmArray2<uint16_t>& heights = m_Terrain.GetHeightField()->GetHeights();
    for (uint32_t row = 0; row < 64; ++row)
        for (uint32_t col = 0; col < 64; ++col)
            heights.At(col, row) = 5000;
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(2000, 2000), P2f(2000, 3000), P2f(3000, 3000), P2f(3000, 2000)};
    desc.m_Height = 4000.0f;
    m_Carpets.AddSurfaceCarpet(desc);
    // The outline grown by 1.5 samples (150): samples 19 to 31 lie inside, each at most 4000 - 10.
    for (uint32_t i = 0; i < 64; ++i)
    {
        const bool inside = i >= 19 && i <= 31;
        EXPECT_EQ(heights.At(i, 25), inside ? 3990 : 5000) << i;
        EXPECT_EQ(heights.At(25, i), inside ? 3990 : 5000) << i;
    }
    // Ground already below the limit stays.
    heights.At(25, 25) = 100;
    m_Carpets.AddSurfaceCarpet(desc);
    EXPECT_EQ(heights.At(25, 25), 100);
}

TEST_F(entCarpetLinks, PlacementMeetsTheCarpetsInItsRectangleWithTheirOutlines)
{
    proPrototype prototype;
    entBuilding building;
    building.SetPrototype(&prototype, false);
    const P3f corners[4] = {P3f(0, 0, 5), P3f(0, 1000, 5), P3f(2000, 1000, 5), P3f(2000, 0, 5)};
    void* handle = entGetInterfaceHooks().m_CreateGroundCarpet(&building, corners, 5.0f);
    ASSERT_NE(handle, nullptr);
    scaCarpetDesc desc;
    desc.m_Polygon = {P2f(4000, 4000), P2f(4000, 5000), P2f(5000, 4500)};
    desc.m_Height = 300.0f;
    m_Carpets.AddSurfaceCarpet(desc);

    qkVector<entPosingCarpet> met;
    entGetInterfaceHooks().m_GetCarpetsInRect(-100.0f, -100.0f, 6000.0f, 6000.0f, met);
    ASSERT_EQ(met.size(), 2u);
    // The building's rectangle first, with its four corners; then the laid field with its polygon.
    EXPECT_EQ(met[0].m_Kind, 0);
    ASSERT_EQ(met[0].m_Outline.size(), 4u);
    EXPECT_EQ(met[1].m_Kind, 1);
    ASSERT_EQ(met[1].m_Outline.size(), 3u);
    EXPECT_EQ(met[1].m_Outline[2], P2f(5000, 4500));
    EXPECT_FLOAT_EQ(met[1].m_Height, 300.0f);
    // Each carries its serial identifier, which the placement command's carpet entries name and find.
    entPosingHooks& posing = entGetPosingHooks();
    EXPECT_EQ(met[0].m_Id, posing.m_GetCarpetId(handle));
    EXPECT_NE(met[1].m_Id, 0u);
    EXPECT_NE(met[1].m_Id, met[0].m_Id);
    EXPECT_EQ(posing.m_FindCarpet(met[0].m_Id), handle);
    EXPECT_EQ(posing.m_FindCarpet(0), nullptr);
    EXPECT_EQ(posing.m_GetCarpetId(nullptr), 0u);

    // A rectangle meeting only the field, and one meeting nothing; what is met is appended.
    entGetInterfaceHooks().m_GetCarpetsInRect(4500.0f, 4500.0f, 4600.0f, 4600.0f, met);
    EXPECT_EQ(met.size(), 3u);
    met.clear();
    entGetInterfaceHooks().m_GetCarpetsInRect(10000.0f, 10000.0f, 11000.0f, 11000.0f, met);
    EXPECT_TRUE(met.empty());
    entGetInterfaceHooks().m_ReleaseGroundCarpet(handle);
}

// Placement lays a field as a surface carpet and attaches the building placed on it; the field a carpet pick
// chose, named by its identifier, is used again rather than laid twice, and an identifier this machine does not
// know lays a new one.
TEST_F(entCarpetLinks, PlacementLaysAFieldOrUsesThePickedOneAndAttachesItsBuilding)
{
    entPosingHooks& posing = entGetPosingHooks();
    const float xy[8] = {1000, 1000, 1000, 2000, 2000, 2000, 2000, 1000};
    void* field = posing.m_CreateCarpet(xy, 4, 250.0f, "");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u);
    scaCarpetSurface* surface = static_cast<scaCarpetSurface*>(m_Carpets.GetSurfaceCarpets()[0]);
    EXPECT_EQ(static_cast<void*>(static_cast<scaCarpet*>(surface)), field);
    EXPECT_FLOAT_EQ(surface->GetHeight(), 250.0f);
    EXPECT_EQ(surface->GetDesc().m_Polygon.size(), 4u);
    EXPECT_EQ(posing.m_CreateCarpet(xy, 2, 250.0f, ""), nullptr) << "two points make no field";
    EXPECT_EQ(posing.m_CreateCarpet(nullptr, 4, 250.0f, ""), nullptr);

    proPrototype prototype;
    entBuilding building;
    building.SetPrototype(&prototype, false);
    posing.m_AttachCarpet(field, &building);
    EXPECT_EQ(surface->GetOwner(), &building);
    EXPECT_EQ(building.GetSurfaceCarpet(), surface);
    // A building's own carpet is not a field: attaching it changes nothing.
    entBuilding other;
    other.SetPrototype(&prototype, false);
    const P3f corners[4] = {P3f(5000, 5000, 0), P3f(5000, 6000, 0), P3f(6000, 6000, 0), P3f(6000, 5000, 0)};
    void* own = entGetInterfaceHooks().m_CreateGroundCarpet(&other, corners, 0.0f);
    ASSERT_NE(own, nullptr);
    posing.m_AttachCarpet(own, &building);
    EXPECT_EQ(static_cast<const scaCarpetEntity*>(m_Carpets.GetEntityCarpets()[0])->GetEntity(), &other);
    posing.m_AttachCarpet(nullptr, &building);

    entGetSimulationHooks().m_PlayerExists = [](int32_t) { return true; };
    const qkVector<P2f> polygon = {P2f(1000, 1000), P2f(1000, 2000), P2f(2000, 2000), P2f(2000, 1000)};
    const uint32_t id = posing.m_GetCarpetId(field);
    ASSERT_TRUE(entWorldEdit::LayCarpet(0, polygon, 250.0f, qkString(), -1, 0.0f, false, 0.0f, id));
    EXPECT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u) << "the picked field is used again";
    ASSERT_TRUE(entWorldEdit::LayCarpet(0, polygon, 250.0f, qkString(), -1, 0.0f, false, 0.0f, 999u));
    EXPECT_EQ(m_Carpets.GetSurfaceCarpets().size(), 2u);
    ASSERT_TRUE(entWorldEdit::LayCarpet(0, polygon, 250.0f, qkString(), -1, 0.0f, false, 0.0f));
    EXPECT_EQ(m_Carpets.GetSurfaceCarpets().size(), 3u);
    surface->ClearOwner();
    entGetInterfaceHooks().m_ReleaseGroundCarpet(own);
}

namespace {

// A seed of an automatic carpet on a road is blocked: the road's outline reaches the carpets whole.
TEST_F(entCarpetLinks, ARoadsOutlineReachesTheCarpetsAndBlocksTheSeedsOnIt)
{
    srdTestNetwork net;
    srdMeshSegment* road = net.Segment(net.Point(1000.0f, 3000.0f), net.Point(5000.0f, 3000.0f));
    P2f outline[10];
    const int32_t count = scaGetCarpetHooks().m_GetRoadSegmentOutline(road, outline);
    ASSERT_GE(count, 4);
    ASSERT_LE(count, 10);
    const qkVector<const void*> roads{road};
    const qkVector<scaCarpet*> none;
    EXPECT_TRUE(scaCarpetManager::IsPointBlocked(P2f(3000.0f, 3000.0f), roads, none));
    EXPECT_FALSE(scaCarpetManager::IsPointBlocked(P2f(3000.0f, 4500.0f), roads, none));
}

} // namespace

namespace {

// The carpet entries of placement reach the carpet manager: the footprint overlap, the clearing under a new
// building, the drawing flag and the enclosed-area finder; the controller's shutdown empties them.
TEST_F(entCarpetLinks, PlacementsCarpetEntriesReachTheCarpetManager)
{
    entPosingHooks& posing = entGetPosingHooks();
    const float field[8] = {1000, 1000, 3000, 1000, 3000, 3000, 1000, 3000};
    ASSERT_NE(posing.m_CreateCarpet(field, 4, 0.0f, ""), nullptr);
    const float over[8] = {2000, 2000, 4000, 2000, 4000, 4000, 2000, 4000};
    const float beside[8] = {3500, 1000, 4500, 1000, 4500, 2000, 3500, 2000};
    EXPECT_TRUE(posing.m_CarpetsOverlap(over, 1000.0f));
    EXPECT_FALSE(posing.m_CarpetsOverlap(beside, 1000.0f));
    m_Carpets.GetSeeds().clear();
    posing.m_ClearCarpetsUnder(over);
    EXPECT_TRUE(m_Carpets.GetSurfaceCarpets().empty()) << "the field of nobody under the building goes";
    EXPECT_FALSE(m_Carpets.GetSeeds().empty());
    posing.m_SetCarpetDrawing(true);
    EXPECT_TRUE(m_Carpets.GetManualBuilder().IsActive());
    posing.m_SetCarpetDrawing(false);
    EXPECT_FALSE(m_Carpets.GetManualBuilder().IsActive());
    qkVector<P2f> outline;
    int32_t neighbour = 7;
    EXPECT_FALSE(posing.m_FindEnclosedArea(3000.0f, 3000.0f, outline, neighbour)) << "no roads enclose the point";
    EXPECT_EQ(neighbour, -1);
    m_Controller.Shutdown();
    EXPECT_FALSE(posing.m_CarpetsOverlap);
    EXPECT_FALSE(posing.m_ClearCarpetsUnder);
    EXPECT_FALSE(posing.m_SetCarpetDrawing);
    EXPECT_FALSE(posing.m_FindEnclosedArea);
    ASSERT_TRUE(m_Controller.Ignite(""));
}

} // namespace

namespace {

// The demolition tool's carpet edit names the surface carpet by its serial identifier; a building's own carpet,
// an unknown identifier or an unknown player is refused.
TEST_F(entCarpetLinks, ACarpetIsDemolishedByItsSerialIdentifierAndOnlyASurfaceCarpet)
{
    entGetSimulationHooks().m_PlayerExists = [](int32_t player) { return player == 2; };
    const float field[8] = {1000, 1000, 3000, 1000, 3000, 3000, 1000, 3000};
    void* first = entGetPosingHooks().m_CreateCarpet(field, 4, 0.0f, "");
    void* second = entGetPosingHooks().m_CreateCarpet(field, 4, 0.0f, "");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const uint32_t id = entGetPosingHooks().m_GetCarpetId(second);
    proPrototype prototype;
    entBuilding building;
    building.SetPrototype(&prototype, false);
    const P3f corners[4] = {P3f(5000, 5000, 0), P3f(5000, 6000, 0), P3f(6000, 6000, 0), P3f(6000, 5000, 0)};
    void* own = entGetInterfaceHooks().m_CreateGroundCarpet(&building, corners, 0.0f);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(entWorldEdit::DemolishCarpet(2, entGetPosingHooks().m_GetCarpetId(own)));
    EXPECT_FALSE(entWorldEdit::DemolishCarpet(2, 0));
    EXPECT_FALSE(entWorldEdit::DemolishCarpet(2, id + 100));
    EXPECT_FALSE(entWorldEdit::DemolishCarpet(3, id));
    EXPECT_EQ(m_Carpets.GetSurfaceCarpets().size(), 2u);
    ASSERT_TRUE(entWorldEdit::DemolishCarpet(2, id));
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u);
    EXPECT_EQ(static_cast<void*>(m_Carpets.GetSurfaceCarpets()[0]), first);
    entGetInterfaceHooks().m_ReleaseGroundCarpet(own);
}

} // namespace

namespace {

// A building of the manager standing on a field laid with it, as the placement command leaves it: the field is
// its ground carpet and names it as its owner.
entBuilding* BuildingOnField(proPrototype& prototype, float x)
{
    entBuilding* building = qkNEW(qkMEM_CAT_DEFAULT, entBuilding);
    building->SetPrototype(&prototype, false);
    entManager::Get()->AddEntity(building);
    const float xy[8] = {x, 1000, x, 2000, x + 1000, 2000, x + 1000, 1000};
    void* field = entGetPosingHooks().m_CreateCarpet(xy, 4, 250.0f, "");
    building->SetGroundCarpet(field);
    entGetPosingHooks().m_AttachCarpet(field, building);
    return building;
}

// A building of the manager with its own carpet under its footprint.
entBuilding* BuildingWithOwnCarpet(proPrototype& prototype, float x)
{
    entBuilding* building = qkNEW(qkMEM_CAT_DEFAULT, entBuilding);
    building->SetPrototype(&prototype, false);
    entManager::Get()->AddEntity(building);
    const P3f corners[4] = {P3f(x, 5000, 0), P3f(x, 6000, 0), P3f(x + 1000, 6000, 0), P3f(x + 1000, 5000, 0)};
    building->SetGroundCarpet(entGetInterfaceHooks().m_CreateGroundCarpet(building, corners, 0.0f));
    return building;
}

} // namespace

// However the manager deletes an entity, no carpet keeps pointing at it: a field it stood on forgets it and stays,
// the carpet under its own footprint goes with it, and the carpets are used afterwards as before.
TEST_F(entCarpetLinks, AnEntityDeletedWithEveryEntityLeavesNoCarpetPointingAtIt)
{
    entManager* manager = entManager::Get();
    ASSERT_NE(manager, nullptr);
    proPrototype prototype;
    entBuilding* onField = BuildingOnField(prototype, 1000);
    BuildingWithOwnCarpet(prototype, 5000);
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u);
    scaCarpetSurface* field = static_cast<scaCarpetSurface*>(m_Carpets.GetSurfaceCarpets()[0]);
    ASSERT_EQ(field->GetOwner(), onField);
    ASSERT_EQ(m_Carpets.GetEntityCarpets().size(), 1u);

    manager->DeleteAll();
    manager->ClearAllManager();
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u) << "the field outlives a reset of the entities";
    EXPECT_EQ(field->GetOwner(), nullptr);
    EXPECT_TRUE(m_Carpets.GetEntityCarpets().empty());
    qkVector<scaEntityCarpetLink> links;
    scaGetCarpetHooks().m_CollectEntityCarpets(links);
    EXPECT_TRUE(links.empty());
    // Removing the field tells its owner, when it has one: none is left to tell.
    m_Carpets.RemoveSurfaceCarpet(field);
    EXPECT_TRUE(m_Carpets.GetSurfaceCarpets().empty());
}

// An entity that the manager unregisters and deletes (a demolition, RemoveEntity) takes the field made with it and
// its own carpet along; another entity's carpets stay.
TEST_F(entCarpetLinks, AnEntityUnregisteredAndDeletedTakesItsCarpetsAlong)
{
    entManager* manager = entManager::Get();
    ASSERT_NE(manager, nullptr);
    proPrototype prototype;
    entBuilding* first = BuildingOnField(prototype, 1000);
    entBuilding* second = BuildingOnField(prototype, 3000);
    entBuilding* own = BuildingWithOwnCarpet(prototype, 5000);
    BuildingWithOwnCarpet(prototype, 7000);
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 2u);
    ASSERT_EQ(m_Carpets.GetEntityCarpets().size(), 2u);

    manager->QueueDestruction(first);
    manager->ProcessDestructions();
    ASSERT_EQ(m_Carpets.GetSurfaceCarpets().size(), 1u);
    const scaCarpetSurface* left = static_cast<const scaCarpetSurface*>(m_Carpets.GetSurfaceCarpets()[0]);
    EXPECT_EQ(left->GetOwner(), second);
    EXPECT_EQ(second->GetGroundCarpet(), static_cast<const void*>(static_cast<const scaCarpet*>(left)));

    manager->RemoveEntity(own, true);
    qkDELETE(own);
    ASSERT_EQ(m_Carpets.GetEntityCarpets().size(), 1u);
    EXPECT_NE(static_cast<const scaCarpetEntity*>(m_Carpets.GetEntityCarpets()[0])->GetEntity(), nullptr);

    // A field removed on its own lets its entity go: the entity no longer names it, as owned or as ground carpet.
    m_Carpets.RemoveSurfaceCarpet(const_cast<scaCarpetSurface*>(left));
    EXPECT_EQ(second->GetSurfaceCarpet(), nullptr);
    EXPECT_EQ(second->GetGroundCarpet(), nullptr);
    manager->Reset();
    EXPECT_TRUE(m_Carpets.GetEntityCarpets().empty());
    m_Carpets.DestroyAllSurfaceCarpets();
}
