// Tests of the street scenes' entries that the entity controller fills: the buildings the last render showed,
// their places, their roads, the road width and a housing's state with its needs.
#include "entStreetSceneLink.h"

#include "cSimParameters.h"
#include "entBase.h"
#include "entBuilding.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entRoadLink.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "genCameraModule.h"
#include "genScriptCurrentEntity.h"
#include "qkMem.h"
#include "sayBuildingManager.h"
#include "sayCommonManager.h"
#include "saySayneteController.h"
#include "sayStreetHooks.h"
#include "secSimulationHooks.h"
#include "sgGraphEngine.h"
#include "sgGraphic.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simCitoyenSelection.h"
#include "simCultureFormulaHooks.h"
#include "simCultureFormulas.h"
#include "simTrafficHooks.h"
#include "simTrafficRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadParameters.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

namespace {

class entStreetSceneLinkTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        sayStreetHooks& h = sayGetStreetHooks();
        h.m_GetVisibleBuildings = nullptr;
        h.m_ClearVisibleMarks = nullptr;
        h.m_GetPosition = nullptr;
        h.m_GetRoad = nullptr;
        h.m_GetRoadHeight = nullptr;
        h.m_GetRoadWidth = nullptr;
        h.m_GetHousing = nullptr;
        h.m_GetRoofScene = nullptr;
        h.m_GetSelectedBuilding = nullptr;
        secGetSimulationHooks().m_OnVisibleSectorsChanged = nullptr;
        simGetTrafficHooks().m_GetFollowedPath = nullptr;
        entStreetSceneLink::Fill();
    }
    void TearDown() override
    {
        entStreetSceneLink::Empty();
        entWorldTest::TearDown();
    }
    static sgGraphic* Graphic(entBase* entity) { return static_cast<sgGraphic*>(entity->GetGraphic()); }

    vhKeptHooks m_KeptHooks;
};

} // namespace

TEST_F(entStreetSceneLinkTest, BuildingsInViewTheirPlacesAndTheirRoads)
{
    srdTestNetwork net;
    srdMeshSegment* segment = net.Segment(net.Point(0.0f, 0.0f, 40.0f), net.Point(10000.0f, 0.0f, 40.0f), 1);
    entBase* shown = Make(entCLASS_BUILDING, "house", 0, 3000.0f, 500.0f);
    entBase* hidden = Make(entCLASS_BUILDING, "school", 0, 6000.0f, 500.0f);
    ASSERT_NE(shown->GetGraphic(), nullptr);
    ASSERT_TRUE(shown->GetGraphic()->IsType(sgNode::Type_Graphic));
    entRoadLink link;
    link.SetSegment(segment);
    shown->SetRoadLink(link);
    sayStreetHooks& h = sayGetStreetHooks();

    // The render's marks decide which buildings are in view; clearing them empties the list.
    Graphic(shown)->SetVisible(true);
    Graphic(hidden)->SetVisible(false);
    qkVector<entBase*> visible;
    h.m_GetVisibleBuildings(visible);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0], shown);
    h.m_ClearVisibleMarks();
    EXPECT_FALSE(Graphic(shown)->IsVisible());
    visible.clear();
    h.m_GetVisibleBuildings(visible);
    EXPECT_TRUE(visible.empty());

    float p[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(h.m_GetPosition(shown, p));
    EXPECT_FLOAT_EQ(p[0], 3000.0f);
    EXPECT_FLOAT_EQ(p[1], 500.0f);
    EXPECT_FALSE(h.m_GetPosition(nullptr, p));

    sayStreetRoad road;
    ASSERT_TRUE(h.m_GetRoad(shown, road));
    EXPECT_FLOAT_EQ(road.m_A[0], 0.0f);
    EXPECT_FLOAT_EQ(road.m_B[0], 10000.0f);
    EXPECT_FLOAT_EQ(road.m_B[2], 40.0f);
    EXPECT_FLOAT_EQ(road.m_Length, segment->GetLength());
    EXPECT_EQ(road.m_Type, 1);
    EXPECT_TRUE(road.m_Pavement);
    EXPECT_EQ(road.m_HeightProfile, segment->GetProfileCount() > 0);
    EXPECT_FLOAT_EQ(h.m_GetRoadHeight(shown, 3000.0f), segment->GetHeightAt(3000.0f, false));
    // A building without a road has none; a road of type 2 has no pavement.
    EXPECT_FALSE(h.m_GetRoad(hidden, road));
    EXPECT_FLOAT_EQ(h.m_GetRoadHeight(hidden, 3000.0f), 0.0f);
    segment->SetType(2);
    ASSERT_TRUE(h.m_GetRoad(shown, road));
    EXPECT_FALSE(road.m_Pavement);
    // The widest road's width: a spot of type t sits (t + 1) sixths of it from the axis, on its kerb line.
    EXPECT_FLOAT_EQ(h.m_GetRoadWidth(), 1800.0f);
    for (int32_t type : {0, 1, 2})
        EXPECT_FLOAT_EQ(float(type + 1) * h.m_GetRoadWidth() / 6.0f, srdRoadParameters::GetActive().GetHalfWidth(type));
    shown->SetRoadLink(entRoadLink());
}

TEST_F(entStreetSceneLinkTest, TheTrafficFollowsTheFollowedCitizensJobPath)
{
    simTrafficHooks& traffic = simGetTrafficHooks();
    ASSERT_TRUE(traffic.m_GetFollowedPath.IsFilled());
    const simTrafficRoad* path[4] = {nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(traffic.m_GetFollowedPath(path, 4), 0) << "no selection";
    srdTestNetwork net;
    srdMeshSegment* a = net.Segment(net.Point(0.0f, 0.0f), net.Point(5000.0f, 0.0f));
    srdMeshSegment* b = net.Segment(a->GetEnd(), net.Point(5000.0f, 5000.0f));
    simCitoyen citizen(2);
    citizen.SetPath(simSLOT_JOB, simPath{a, b});
    simCitizenIdentityManager identities;
    identities.SetTextLookup([](const char*) { return qkUniString(); });
    simCitoyenSelection selection;
    EXPECT_EQ(traffic.m_GetFollowedPath(path, 4), 0) << "nobody followed";
    // The next picked pedestrian stands for the citizen.
    selection.SelectSomeoneAsACitoyen(&citizen);
    selection.Update(1234);
    ASSERT_NE(selection.GetCurrent(), nullptr);
    ASSERT_EQ(traffic.m_GetFollowedPath(path, 4), 2);
    EXPECT_EQ(path[0], static_cast<const simTrafficRoad*>(a));
    EXPECT_EQ(path[1], static_cast<const simTrafficRoad*>(b));
    EXPECT_EQ(traffic.m_GetFollowedPath(path, 1), 1) << "at most the room given";
    selection.Reset();
    EXPECT_EQ(traffic.m_GetFollowedPath(path, 4), 0);
}

namespace {

// The house whose land the formulas' land term raises while it is their subject.
const entBase* s_RichHouse = nullptr;

} // namespace

TEST_F(entStreetSceneLinkTest, AHousingGivesItsCultureConflictAndFireAndItsCulturesNeedsWithItAsTheSubject)
{
    cSimParameters parameters;
    simCultureFormulaHooks& formulas = simGetCultureFormulaHooks();
    // Demand of culture c for need n: the table's value plus c, so that a wrong culture shows.
    formulas.m_GetDemand = [](int32_t culture, int32_t need) {
        const float demand[simNEED_COUNT] = {10.0f, 20.0f, 30.0f, 40.0f, 60.0f, 50.0f, 5.0f};
        return demand[need] + float(culture);
    };
    formulas.m_GetJobAvailability = [](int32_t) { return 0.0f; };
    formulas.m_GetBuildingLandValue = [] { return genScriptCurrentEntity::Get() == s_RichHouse ? 30.0f : 0.0f; };
    entStanding* poor = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 1000.0f, 1000.0f));
    entStanding* rich = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 5000.0f, 1000.0f));
    entStanding* empty = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, 9000.0f, 1000.0f));
    entBase* school = Make(entCLASS_BUILDING, "school", 0, 3000.0f, 500.0f);
    s_RichHouse = rich;
    poor->SetCulture(1, false);
    rich->SetCulture(1, false);
    rich->SetConflictValue(-50.0f, false);
    ASSERT_EQ(rich->GetStoredConflictLevel(), 2u);
    sayStreetHooks& h = sayGetStreetHooks();
    ASSERT_TRUE(h.m_GetHousing.IsFilled());

    // The needs are what culture 1's demands leave (supplies below 1 count for nothing); the residence
    // satisfaction is the least of them but the job. The subject the scene found is the one it leaves.
    genScriptCurrentEntity::Set(school);
    sayHousingState state;
    ASSERT_TRUE(h.m_GetHousing(poor, state));
    EXPECT_EQ(genScriptCurrentEntity::Get(), school);
    EXPECT_EQ(state.m_Culture, 1);
    EXPECT_EQ(state.m_Conflict, 0);
    EXPECT_EQ(state.m_Enemy, -1) << "no resident, no enemy";
    EXPECT_FALSE(state.m_OnFire);
    const float poorNeeds[simNEED_COUNT] = {89.0f, 79.0f, 69.0f, 59.0f, 39.0f, 49.0f, 94.0f};
    for (int32_t need = 0; need < simNEED_COUNT; ++need)
        EXPECT_FLOAT_EQ(state.m_Needs[need], poorNeeds[need]) << "need " << need;
    EXPECT_FLOAT_EQ(state.m_Satisfaction, 39.0f);

    // The rich house's land is read with the rich house as the subject; its conflict level comes along.
    ASSERT_TRUE(h.m_GetHousing(rich, state));
    EXPECT_EQ(genScriptCurrentEntity::Get(), school);
    EXPECT_EQ(state.m_Conflict, 2);
    EXPECT_FLOAT_EQ(state.m_Needs[simNEED_LAND], 69.0f);
    EXPECT_FLOAT_EQ(state.m_Satisfaction, 59.0f);

    // A burning housing, and one without culture, give their state without satisfactions (no scene plays
    // there); anything else is no housing.
    poor->StartFire();
    ASSERT_TRUE(h.m_GetHousing(poor, state));
    EXPECT_TRUE(state.m_OnFire);
    EXPECT_EQ(state.m_Culture, 1);
    EXPECT_FLOAT_EQ(state.m_Satisfaction, 0.0f);
    poor->StopFire(false);
    ASSERT_TRUE(h.m_GetHousing(empty, state));
    EXPECT_EQ(state.m_Culture, -1);
    EXPECT_FLOAT_EQ(state.m_Satisfaction, 0.0f);
    EXPECT_FALSE(h.m_GetHousing(school, state));
    EXPECT_FALSE(h.m_GetHousing(nullptr, state));
    genScriptCurrentEntity::Set(nullptr);
    s_RichHouse = nullptr;
}

TEST_F(entStreetSceneLinkTest, AChangeOfTheSectorsInViewMakesTheStreetScenesLookAgain)
{
    secSimulationHooks& sectors = secGetSimulationHooks();
    ASSERT_TRUE(sectors.m_OnVisibleSectorsChanged.IsFilled());
    sectors.m_OnVisibleSectorsChanged(); // without scenes, nothing to tell
    sgGraphEngine engine;
    saySayneteController saynetes;
    saynetes.Init(&engine, qkString("no-such-folder/"));
    ASSERT_NE(saynetes.GetStreetManager(), nullptr);
    EXPECT_FALSE(saynetes.GetStreetManager()->IsVisibilityInvalid());
    sectors.m_OnVisibleSectorsChanged();
    EXPECT_TRUE(saynetes.GetStreetManager()->IsVisibilityInvalid());
    entStreetSceneLink::Empty();
    EXPECT_FALSE(sectors.m_OnVisibleSectorsChanged.IsFilled());
    entStreetSceneLink::Fill();
}

TEST_F(entStreetSceneLinkTest, ABuildingAskingForRoofScenesGivesItsRoofDummiesAndTheSelectionGivesOnlyBuildings)
{
    entBuilding* house = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "house", 0, 3000.0f, 500.0f));
    ASSERT_NE(house->GetGraphic(), nullptr);
    // Two dummies at two depths, in any case, and nodes that are none.
    sgNode* first = qkNEW(sgNode::s_MemCategory, sgNode, "dum_say_Roof01");
    sgNode* holder = qkNEW(sgNode::s_MemCategory, sgNode, "chimney");
    sgNode* second = qkNEW(sgNode::s_MemCategory, sgNode, "DUM_SAY_ROOF02");
    sgNode* door = qkNEW(sgNode::s_MemCategory, sgNode, "DUM_DOOR");
    first->SetFather(house->GetGraphic());
    holder->SetFather(house->GetGraphic());
    second->SetFather(holder);
    door->SetFather(house->GetGraphic());
    sayStreetHooks& h = sayGetStreetHooks();
    qkVector<sgNode*> dummies;
    EXPECT_FALSE(h.m_GetRoofScene(house, dummies)) << "without the roof-scene flag";
    house->SetRoofScene(true);
    ASSERT_TRUE(h.m_GetRoofScene(house, dummies));
    ASSERT_EQ(dummies.size(), 2u);
    EXPECT_EQ(dummies[0], first);
    EXPECT_EQ(dummies[1], second);
    EXPECT_FALSE(h.m_GetRoofScene(nullptr, dummies));

    // The debug menu's scenes play at the selected entity only when it is a building.
    EXPECT_EQ(h.m_GetSelectedBuilding(), nullptr);
    entBase* tree = Make(entCLASS_BASE, "house", 0, 9000.0f, 500.0f);
    // The selection answers through the entities' table.
    static entBase* s_Selected = nullptr;
    entGetInterfaceHooks().m_GetSelectedEntity = [] { return s_Selected; };
    s_Selected = house;
    EXPECT_EQ(h.m_GetSelectedBuilding(), house);
    s_Selected = tree;
    EXPECT_EQ(h.m_GetSelectedBuilding(), nullptr);
    s_Selected = nullptr;
    EXPECT_EQ(h.m_GetSelectedBuilding(), nullptr);
}

TEST_F(entStreetSceneLinkTest, TheStreetAndRoofScenesLeaveABuildingThatIsRemovedOrDeletedWithTheRest)
{
    const E_GCM_CameraParam kinds[4] = {GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_STREET};
    genCameraModule camera(nullptr);
    camera.SetParamTypes(kinds, 4);
    camera.SetCurrentCameraType(GCM_CAMERA_STREET);
    sgGraphEngine engine;
    saySayneteController saynetes;
    saynetes.Init(&engine, qkString((std::string(VH_DATA_DIR) + "/Saynete/").c_str()));
    sayBuildingManager& street = *saynetes.GetStreetManager();
    sayCommonManager& roof = *saynetes.GetRoofManager();
    const struct
    {
        bool m_DeleteAll;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_DeleteAll);
        entBuilding* house = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "house", 0, 3000.0f, 500.0f));
        sgNode* dummy = qkNEW(sgNode::s_MemCategory, sgNode, "DUM_SAY_Roof01");
        dummy->SetFather(house->GetGraphic());
        house->SetRoofScene(true);
        Graphic(house)->SetVisible(true);
        street.CheckVisibility();
        ASSERT_NE(street.FindSpot(house), nullptr);
        street.Update(0.01f);
        // The roof scene hangs on the building's dummy.
        ASSERT_EQ(roof.GetSayneteCount(), 1u);
        ASSERT_EQ(dummy->GetNbSons(), 1u);
        if (c.m_DeleteAll)
            entManager::Get()->DeleteAll();
        else
        {
            entManager::Get()->RemoveEntity(house, true);
            EXPECT_EQ(street.FindSpot(house), nullptr);
            EXPECT_EQ(dummy->GetNbSons(), 0u);
            qkDELETE(house);
        }
        EXPECT_TRUE(street.GetSpots().empty());
        EXPECT_EQ(roof.GetSayneteCount(), 0u);
        EXPECT_EQ(roof.GetSiteCount(), 0u);
    }
}
