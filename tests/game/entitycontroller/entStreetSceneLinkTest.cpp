// Tests of the street scenes' entries that the entity controller fills: the buildings the last render showed,
// their places, their roads and the road width.
#include "entStreetSceneLink.h"

#include "entBase.h"
#include "entRoadLink.h"
#include "entTestSupport.h"
#include "sayStreetHooks.h"
#include "sgGraphic.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simCitoyenSelection.h"
#include "simTrafficHooks.h"
#include "simTrafficRoad.h"
#include "srdMeshSegment.h"
#include "srdRoadParameters.h"
#include "srdTestNetwork.h"
#include "vhKeptHooks.h"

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
