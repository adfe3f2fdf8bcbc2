// Tests of the street scenes' entries that the entity controller fills: the buildings the last render showed,
// their places, their roads and the road width.
#include "entStreetSceneLink.h"

#include "entBase.h"
#include "entRoadLink.h"
#include "entTestSupport.h"
#include "sayStreetHooks.h"
#include "sgGraphic.h"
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
