// Tests of the traffic manager: one crossroad record per point, the changed points in insertion order, the
// removal of segments and points, the settings file's zero values, the picking's camera rule and the tick over
// the segments in view against a walk over every segment.
#include "simTrafficManager.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficRoadSegment.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
            m_Manager.AddSegment(&road)->SetInVisibleCell(1);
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

// A view that sweeps over a grid: each tick marks the segments whose cells are in view, as the road drawing
// does; a citizen selection forces two segments out of view. The manager that ticks only its segments in view
// moves, fills and draws exactly as the one that walks every segment, tick by tick. (The two run one after the
// other: the pavements draw from the program's one graphics bank.)
TEST_F(simTrafficManagerTest, TheSegmentsInViewTickAsAWalkOverEverySegmentWould)
{
    m_Manager.Clear();
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    simTrafficManager::GetSettings().m_DemographyFactorDay = 1.0f;
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    struct Trace
    {
        std::vector<uint32_t> m_Values;
        size_t m_Segments = 0;
        size_t m_Fewest = 0;
        uint32_t m_Cars = 0;
    };
    const auto run = [&](bool walkEvery, Trace& trace) {
        vhTrafficNetwork net;
        vhTrafficNetwork::Grid(net, 5, 4000.0f);
        for (vhTrafficRoad& road : net.m_Roads)
            road.m_Buildings.push_back(
                vhTrafficRoad::Building{road.m_A->m_Position + P3f(300.0f, 700.0f, 0.0f), {4, 0, 2, 0, 0, 0}});
        qkRandom random(31);
        simTrafficManager manager;
        manager.Init(cultures, nullptr);
        manager.GetBank().SetRandom(random);
        for (vhTrafficRoad& road : net.m_Roads)
            manager.AddSegment(&road);
        manager.SetWalkEverySegment(walkEvery);
        const qkVector<simTrafficRoadSegment*>& all = manager.GetSegments();
        trace.m_Segments = all.size();
        trace.m_Fewest = all.size();
        for (int tick = 0; tick < 240; ++tick)
        {
            for (size_t i = 0; i < all.size(); ++i)
                all[i]->SetInVisibleCell((i + size_t(tick / 12)) % 9 < 3 ? 1 : 0);
            if (tick == 40 || tick == 130)
                all[size_t(tick) % all.size()]->SelectCarAsACitoyen(manager.GetBank(), 2, -1.0f, 3);
            manager.Process(tick % 7 == 6 ? 0.9f : 0.1f);
            trace.m_Values.push_back(random.GetState());
            for (simTrafficRoadSegment* segment : all)
                for (uint32_t value : {segment->CountCars(), segment->GetPavement(0).GetPedestrianCount(),
                                       segment->GetPavement(1).GetPedestrianCount(), uint32_t(segment->m_Visible),
                                       uint32_t(segment->m_Forced)})
                    trace.m_Values.push_back(value);
            // The list holds exactly the segments with work left, in the manager's order.
            const qkVector<simTrafficRoadSegment*>& inView = manager.GetSegmentsInView();
            size_t withWork = 0;
            for (const simTrafficRoadSegment* segment : all)
                withWork += segment->NeedsProcess() ? 1 : 0;
            EXPECT_EQ(inView.size(), withWork) << tick;
            for (size_t k = 1; k < inView.size(); ++k)
                EXPECT_LT(std::find(all.begin(), all.end(), inView[k - 1]),
                          std::find(all.begin(), all.end(), inView[k]))
                    << tick;
            trace.m_Fewest = std::min(trace.m_Fewest, inView.size());
        }
        for (const simTrafficRoadSegment* segment : all)
            trace.m_Cars += segment->CountCars();
        // A segment in the list that goes leaves it; the next tick runs on the rest.
        simTrafficRoadSegment* first = manager.GetSegmentsInView().front();
        for (vhTrafficRoad& road : net.m_Roads)
            if (road.m_pTraffic == first)
                manager.RemoveSegment(&road);
        EXPECT_EQ(std::find(manager.GetSegmentsInView().begin(), manager.GetSegmentsInView().end(), first),
                  manager.GetSegmentsInView().end());
        manager.Process(0.1f);
        EXPECT_EQ(manager.GetSegments().size(), trace.m_Segments - 1);
    };
    Trace list;
    Trace walk;
    run(false, list);
    run(true, walk);
    ASSERT_EQ(list.m_Values.size(), walk.m_Values.size());
    const size_t perTick = list.m_Values.size() / 240;
    for (size_t i = 0; i < list.m_Values.size(); ++i)
        ASSERT_EQ(list.m_Values[i], walk.m_Values[i]) << "tick " << i / perTick << ", value " << i % perTick;
    EXPECT_LT(list.m_Fewest, list.m_Segments / 2) << "a tick works on what is in view";
    EXPECT_GT(list.m_Cars, 0u);
}
