// Tests of the traffic manager: one crossroad record per point, the changed points in insertion order, the
// removal of segments and points, the settings file's zero values and the picking's camera rule.
#include "simTrafficManager.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficRoadSegment.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool AllInView(const P3f&, float)
{
    return true;
}

class simTrafficManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        simTrafficManager::ResetSettings();
        simGetTrafficHooks().m_IsSphereInView = &AllInView;
        qkINI cultures;
        ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Manager.Init(cultures, nullptr);
    }
    void TearDown() override { simTrafficManager::ResetSettings(); }

    vhKeptHooks m_KeptHooks;
    genCameraModule m_Camera{nullptr};
    vhTrafficNetwork m_Net;
    simTrafficManager m_Manager;
};

} // namespace

TEST_F(simTrafficManagerTest, OneCrossroadPerPointAndTheChangedPointsInInsertionOrder)
{
    vhTrafficNetwork::X(m_Net, 4000.0f);
    for (vhTrafficRoad& road : m_Net.m_Roads)
        m_Manager.AddSegment(&road);
    EXPECT_EQ(m_Manager.GetSegments().size(), 4u);
    ASSERT_EQ(m_Manager.GetCrossroads().size(), 5u);
    // The first road's start, the centre, then each road's outer point: the centre is listed once.
    const qkVector<simTrafficCrossroad*>& dirty = m_Manager.GetDirtyCrossroads();
    ASSERT_EQ(dirty.size(), 5u);
    const simTrafficRoadPoint* expected[] = {&m_Net.m_Points[1], &m_Net.m_Points[0], &m_Net.m_Points[2],
                                             &m_Net.m_Points[3], &m_Net.m_Points[4]};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(dirty[i]->GetPoint(), expected[i]) << i;
    m_Manager.Process(0.1f);
    EXPECT_TRUE(m_Manager.GetDirtyCrossroads().empty());

    // A segment between two points that have records makes none and marks both again.
    vhTrafficRoad* extra = m_Net.Road(&m_Net.m_Points[1], &m_Net.m_Points[2]);
    m_Manager.AddSegment(extra);
    EXPECT_EQ(m_Manager.GetCrossroads().size(), 5u);
    EXPECT_EQ(m_Manager.GetDirtyCrossroads().size(), 2u);
}

TEST_F(simTrafficManagerTest, RemovingSegmentsAndPoints)
{
    vhTrafficNetwork::T(m_Net, 4000.0f);
    for (vhTrafficRoad& road : m_Net.m_Roads)
        m_Manager.AddSegment(&road);
    vhTrafficRoad stranger(&m_Net.m_Points[0], &m_Net.m_Points[1], 0);
    m_Manager.RemoveSegment(&stranger);
    EXPECT_EQ(m_Manager.GetSegments().size(), 3u);

    simTrafficRoadSegment* first = m_Net.m_Roads[0].m_pTraffic;
    m_Manager.RemoveSegment(&m_Net.m_Roads[0]);
    EXPECT_EQ(m_Manager.GetSegments().size(), 2u);
    EXPECT_EQ(m_Manager.GetSegments()[0], m_Net.m_Roads[1].m_pTraffic);
    EXPECT_NE(m_Manager.GetSegments()[0], first);

    // The centre's record goes; the segments at it forget it and a tick runs without it.
    const simTrafficCrossroad* centre = m_Manager.FindCrossroad(&m_Net.m_Points[0]);
    ASSERT_NE(centre, nullptr);
    m_Manager.RemoveNode(&m_Net.m_Points[0]);
    EXPECT_EQ(m_Manager.FindCrossroad(&m_Net.m_Points[0]), nullptr);
    for (const simTrafficRoadSegment* segment : m_Manager.GetSegments())
    {
        EXPECT_NE(segment->GetStartCrossroad(), centre);
        EXPECT_NE(segment->GetEndCrossroad(), centre);
    }
    for (const simTrafficCrossroad* dirty : m_Manager.GetDirtyCrossroads())
        EXPECT_NE(dirty, centre);
    m_Manager.RemoveNode(&m_Net.m_Points[0]);
    m_Manager.Process(0.1f);
    m_Manager.Clear();
    EXPECT_TRUE(m_Manager.GetCrossroads().empty());
}

TEST_F(simTrafficManagerTest, ZeroValuesInTheSettingsFileDivideNothing)
{
    const struct
    {
        const char* m_Text;
        bool m_Cars;
    } cases[] = {{"", true},
                 {"[TRAFFIC]\nGfxFactor=0\n", true}, // no count divides by it
                 {"[TRAFFIC]\nVehicleLength=0\n", false},
                 {"[TRAFFIC]\nVehicleLength=-5\n", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        simTrafficManager::ResetSettings();
        qkINI ini;
        ini.Parse(c.m_Text, true);
        simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
        simTrafficManager::ReadTrafficIni(ini);
        vhTrafficNetwork net;
        vhTrafficNetwork::Straight(net, 6000.0f);
        for (vhTrafficRoad& road : net.m_Roads)
            m_Manager.AddSegment(&road)->m_InVisibleCell = 1;
        for (int i = 0; i < 20; ++i)
            m_Manager.Process(0.1f);
        uint32_t cars = 0;
        for (const simTrafficRoadSegment* segment : m_Manager.GetSegments())
            cars += segment->CountCars();
        EXPECT_EQ(cars > 0, c.m_Cars) << cars;
        m_Manager.Clear();
    }
}

TEST_F(simTrafficManagerTest, PickingOnlyUnderTheStreetAndUpCameras)
{
    qmMatrix view(true);
    m_Camera.SetView(view, view);
    const struct
    {
        E_GCM_CameraParam m_Kind;
        bool m_Casts;
    } cases[] = {{GCM_CAMERA_GAME, false}, {GCM_CAMERA_FREE, false}, {GCM_CAMERA_STREET, true}, {GCM_CAMERA_UP, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.m_Kind));
        m_Camera.SetCurrentCameraType(c.m_Kind);
        m_Manager.GetBank().SetPickedId(77);
        TrafficObjectId id = 5;
        P3f position;
        // Nothing stands in the street: even a cast ray finds nobody, and the out values stay.
        EXPECT_FALSE(m_Manager.PickActorAt(320.0f, 240.0f, 640.0f, 480.0f, id, position));
        EXPECT_EQ(id, 5u);
        // A ray that was cast and found nobody leaves the bank without a pick.
        EXPECT_EQ(m_Manager.GetBank().GetPickedId(), c.m_Casts ? TRAFFIC_NONE : 77u);
    }
    EXPECT_EQ(m_Manager.FindPedestrianHolder(12345), nullptr);
}
