// Tests of the road-segment traffic and the crossroads on small road networks: targets, fills, lanes, lights,
// connections, removals, and a seeded trace that must be the same on every run.
#include "simTrafficRoadSegment.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simTrafficCrossroad.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficLane.h"
#include "simTrafficManager.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Only x matters to the test view: these two are its bounds, wide open by default. Tests narrow
// them to push roads out of view. Like the layer values below they are globals that outlive a
// test, so SetUp puts them back.
float s_ViewMin = -1e30f;
float s_ViewMax = 1e30f;
float s_Layers[7] = {};

// A sphere counts as seen when any part of it overlaps the interval, touching included. With
// bounds 0 and 100, a centre at -50 with radius 50 is still in view, and one at -51 is not.
bool InSegmentView(const P3f& centre, float radius)
{
    return centre.x + radius >= s_ViewMin && centre.x - radius <= s_ViewMax;
}
// The value is the same over the whole map, as the position is ignored. An index outside 0 to 6
// yields 0 rather than reading past the array.
float Layer(int32_t layer, float, float)
{
    return layer >= 0 && layer < 7 ? s_Layers[layer] : 0.0f;
}

// Tests work on two levels. Most build m_Net, call AddAll and let m_Manager.Process drive
// everything; others then edit lanes by hand and step one segment or crossroad directly, so that
// nothing else moves. Settings, hooks and view bounds are process-wide, which is why both SetUp
// and TearDown reset the settings and hooks.
class simTrafficRoadSegmentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        simTrafficManager::ResetSettings();
        s_ViewMin = -1e30f;
        s_ViewMax = 1e30f;
        for (float& v : s_Layers)
            v = 0.0f;
        simTrafficHooks& hooks = simGetTrafficHooks();
        hooks.m_IsSphereInView = &InSegmentView;
        hooks.m_GetLayerValue = &Layer;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        qkINI cultures;
        ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Manager.Init(cultures, nullptr);
        // The bank gets the fixture's seeded stream in place of its own, so the car models chosen
        // in a test do not depend on which tests ran before it.
        m_Manager.GetBank().SetRandom(m_Random);
    }
    void TearDown() override
    {
        simTrafficHooks& hooks = simGetTrafficHooks();
        hooks.m_IsSphereInView = nullptr;
        hooks.m_GetLayerValue = nullptr;
        simTrafficManager::ResetSettings();
    }
    // Every road of the network gets its record; the roads' draw cells are in view.
    void AddAll()
    {
        // The manager is given each road by address, so a network has to be built whole before
        // this runs.
        for (vhTrafficRoad& road : m_Net.m_Roads)
            m_Manager.AddSegment(&road)->SetInVisibleCell(1);
    }
    // Valid only while the road has its record: before AddAll, or after RemoveSegment, m_pTraffic
    // is null and this would dereference it.
    simTrafficRoadSegment& Segment(size_t i) { return *m_Net.m_Roads[i].m_pTraffic; }
    simTrafficGfxBank& Bank() { return m_Manager.GetBank(); }
    // Adds up the per-category counters, which are kept beside the lanes' car lists. Comparing the
    // sum with CountCars() shows whether the two still agree.
    static uint32_t SumCurrent(const simTrafficRoadSegment& s)
    {
        uint32_t n = 0;
        for (uint32_t c : s.m_CarsCurrent)
            n += c;
        return n;
    }
    // The opacity the bank registered for an identifier in this tick, −1 when none.
    float RegisteredOpacity(TrafficObjectId id)
    {
        // The first match wins. Tests that step a segment without the manager call BeginFrame
        // first, so that what is found here belongs to the current step.
        for (uint32_t i = 0; i < Bank().GetFrameInstanceCount(); ++i)
            if (Bank().GetFrameInstance(i)->m_Id == id)
                return Bank().GetFrameInstance(i)->m_Opacity;
        return -1.0f;
    }

    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{2026};
    // Members are destroyed in reverse order, so the manager goes first, while the roads and the
    // random stream it was handed still exist.
    vhTrafficNetwork m_Net;
    simTrafficManager m_Manager;
};

TEST_F(simTrafficRoadSegmentTest, LanesSlotsAndTheShortSegment)
{
    // Slots are the whole vehicle lengths that fit, less one: 10000 ÷ 500 = 20 gives 19, 1000 ÷
    // 500 = 2 gives 1, and 999 gives 0. A vehicle length of zero, below zero or NaN must give 0
    // slots as well, since the division has no usable result there. The lane count depends on the
    // road type alone.
    const struct
    {
        int32_t type;
        float length;
        float vehicle;
        int32_t lanes;
        uint32_t slots;
    } cases[] = {{0, 10000.0f, 500.0f, 2, 19}, {1, 10000.0f, 500.0f, 4, 19}, {2, 10000.0f, 500.0f, 6, 19},
                 {3, 10000.0f, 500.0f, 2, 19}, {0, 999.0f, 500.0f, 2, 0},    {0, 1000.0f, 500.0f, 2, 1},
                 {0, 10000.0f, 0.0f, 2, 0},    {0, 10000.0f, -5.0f, 2, 0},   {0, 10000.0f, NAN, 2, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.length << " " << c.vehicle);
        simTrafficManager::GetSettings().m_VehicleLength = c.vehicle;
        vhTrafficNetwork net;
        vhTrafficNetwork::DeadEnd(net, c.length, c.type);
        simTrafficRoadSegment segment;
        segment.Init(&net.m_Roads[0], nullptr, nullptr);
        EXPECT_EQ(net.m_Roads[0].m_pTraffic, &segment);
        EXPECT_EQ(segment.GetLaneCount(), c.lanes);
        EXPECT_EQ(segment.GetSlotsPerLane(), c.slots);
        // No crossroad has been attached and no tick has run, so what is seen here is the state
        // Init leaves: each lane starts red.
        for (int32_t i = 0; i < segment.GetLaneCount(); ++i)
            EXPECT_EQ(segment.GetLane(i).m_Light, simTrafficLane::RED);
        // Detach takes the segment's address out of the road again. The segment is a local
        // declared after the network, so the road would otherwise outlive what it points to.
        segment.Detach();
        EXPECT_EQ(net.m_Roads[0].m_pTraffic, nullptr);
    }
    // A segment below two vehicle lengths takes no car, its density is infinite and its speed the mean of the
    // road's slowest and fastest.
    simTrafficManager::GetSettings().m_SimFactorDay = 5.0f;
    vhTrafficNetwork::DeadEnd(m_Net, 900.0f);
    AddAll();
    m_Manager.Process(0.1f);
    EXPECT_EQ(Segment(0).CountCars(), 0u);
    EXPECT_FALSE(Segment(0).AddOneCar(Bank(), 0));
    EXPECT_TRUE(std::isinf(Segment(0).GetDensity()));
    m_Manager.Process(0.1f);
    EXPECT_EQ(Segment(0).GetMeanSpeed(), (100.0f + 1400.0f) * 0.5f);
}

TEST_F(simTrafficRoadSegmentTest, CarTargetsFollowTheRoadsUsers)
{
    // The results are cut down, not rounded: 2 × 100 × 19 ÷ 600 = 6.33 gives 6, four lanes give
    // 12.67 and so 12, and half the weight or the night factor 0.5 gives 3.17 and so 3. The 600 is
    // six cultures of 100 users each.
    const struct
    {
        int32_t type;
        float weight;
        bool night;
        uint32_t target;
    } cases[] = {{0, 1.0f, false, 6}, {1, 1.0f, false, 12}, {0, 0.5f, false, 3}, {0, 1.0f, true, 3}};
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    simTrafficManager::GetSettings().m_SimFactorNight = 0.5f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.weight << " " << c.night);
        vhTrafficNetwork net;
        vhTrafficNetwork::DeadEnd(net, 10000.0f, c.type);
        net.m_Roads[0].m_Weight = c.weight;
        simTrafficRoadSegment segment;
        segment.Init(&net.m_Roads[0], nullptr, nullptr);
        // lanes × 100 × 19 slots ÷ 600 users × factor × weight.
        EXPECT_EQ(segment.GetCarTarget(c.night, 2), c.target);
        segment.Detach();
    }
    vhTrafficNetwork net;
    vhTrafficNetwork::DeadEnd(net, 10000.0f);
    // With every culture at 0 the sum that the target is divided by is 0 too; the answer has to be
    // 0 cars, not the result of a division by zero.
    for (uint32_t& u : net.m_Roads[0].m_CultureUsers)
        u = 0;
    simTrafficRoadSegment segment;
    segment.Init(&net.m_Roads[0], nullptr, nullptr);
    EXPECT_EQ(segment.GetCarTarget(false, 0), 0u) << "no users";
    segment.Detach();
}

TEST_F(simTrafficRoadSegmentTest, TheServiceCategoriesShareOneBudget)
{
    simTrafficManager::GetSettings().m_ServiceRatio = 0.25f;
    vhTrafficNetwork::DeadEnd(m_Net, 5000.0f);
    AddAll();
    simTrafficRoadSegment& s = Segment(0);
    // 2 lanes × 9 slots × 0.25 = 4.5, a quarter 1.125.
    const struct
    {
        float safety, health, procurement, land;
        uint32_t police, healthCars, procurementCars, landCars;
    } cases[] = {{100.0f, 100.0f, 100.0f, 100.0f, 4, 3, 4, 5},
                 {1.0f, 2.0f, 1.0f, 100.0f, 1, 2, 1, 5},
                 {0.0f, 1.0f, 0.0f, 1.0f, 0, 1, 0, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.safety);
        // EvaluateTraffic reads these three targets and may lower them in place, so they are
        // seeded again for each row; otherwise a row would start from the reduced values of the
        // one before.
        s.m_CarsTarget[7] = 3;
        s.m_CarsTarget[8] = 4;
        s.m_CarsTarget[9] = 5;
        s_Layers[1] = c.safety;
        s_Layers[5] = c.health;
        s_Layers[6] = c.procurement;
        s_Layers[0] = c.land;
        s.EvaluateTraffic(Bank(), false);
        EXPECT_EQ(s.m_CarsTarget[6], c.police);
        EXPECT_EQ(s.m_CarsTarget[7], c.healthCars);
        EXPECT_EQ(s.m_CarsTarget[8], c.procurementCars);
        EXPECT_EQ(s.m_CarsTarget[9], c.landCars);
    }
    // The generator flags give education and entertainment a tenth of the other targets.
    m_Net.m_Roads[0].m_Generators[1] = true;
    s_Layers[1] = 100.0f;
    s.EvaluateTraffic(Bank(), false);
    EXPECT_EQ(s.m_CarsTarget[10], 0u);
    uint32_t total = 0;
    for (int c = 0; c < 10; ++c)
        total += s.m_CarsTarget[c];
    EXPECT_EQ(s.m_CarsTarget[11], total / 10);
}

TEST_F(simTrafficRoadSegmentTest, TheFirstVisibleTickFillsTheLanes)
{
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    vhTrafficNetwork::DeadEnd(m_Net, 20000.0f);
    AddAll();
    simTrafficRoadSegment& s = Segment(0);
    // The upper bound now lies far below any road's x, so the view interval holds none of them.
    s_ViewMax = -1e29f;
    m_Manager.Process(0.1f);
    EXPECT_EQ(s.CountCars(), 0u) << "not in view: nothing happens";
    s_ViewMax = 1e30f;
    // A step of zero length lets the fill happen without any driving, so the positions checked
    // below are the ones the fill chose.
    m_Manager.Process(0.0f);
    // 6 cultures × (2 × 100 × 39 ÷ 600) = 78 targets, 39 a lane; the last of a lane may lie past its stop line.
    EXPECT_GE(s.CountCars(), 70u);
    EXPECT_LE(s.CountCars(), 80u);
    EXPECT_EQ(SumCurrent(s), s.CountCars());
    for (int32_t lane = 0; lane < 2; ++lane)
    {
        const auto& cars = s.GetLane(lane).m_Cars;
        for (size_t i = 0; i < cars.size(); ++i)
        {
            EXPECT_EQ(cars[i].m_Next, simTrafficCar::NEXT_NONE) << "cars of the first fill never turn off";
            // The sign tells the direction: lane 0 holds positive positions and lane 1 does not.
            // The distance driven is therefore compared by its absolute value, which grows towards
            // the front of either lane.
            EXPECT_EQ(cars[i].m_Position > 0.0f, lane == 0);
            if (i > 0)
            {
                EXPECT_GT(std::fabs(cars[i - 1].m_Position), std::fabs(cars[i].m_Position)) << "front car first";
            }
        }
    }
    EXPECT_EQ(s.m_PedestriansActive, 0);
    m_Manager.Process(0.1f);
    EXPECT_EQ(s.m_PedestriansActive, 1) << "pedestrians walk from the second visible tick";
    EXPECT_EQ(SumCurrent(s), s.CountCars());
}

TEST_F(simTrafficRoadSegmentTest, ACarFadesOutBeforeADeadEndAndVanishes)
{
    vhTrafficNetwork::DeadEnd(m_Net, 10000.0f);
    // Without users the car targets are 0, which leaves the car placed by hand as the only one to
    // follow.
    for (uint32_t& u : m_Net.m_Roads[0].m_CultureUsers)
        u = 0;
    AddAll();
    // A zero step has the manager connect the new segments and set their lights while no car
    // moves. Tests that look at connections or lights call it straight after AddAll.
    m_Manager.Process(0.0f);
    simTrafficRoadSegment& s = Segment(0);
    EXPECT_EQ(s.GetLane(0).m_Light, simTrafficLane::GREEN) << "a dead end is no crossroad";
    EXPECT_TRUE(s.GetLane(0).m_Connections.empty());
    const TrafficObjectId id = Bank().ChooseCarModel(0);
    s.GetLane(0).m_Cars.push_back(simTrafficCar{id, 8860.0f, simTrafficCar::NEXT_UNCHOSEN});
    // A car put into a lane by hand must be counted by hand too, as the segment takes 1 off this
    // counter when the car leaves.
    s.m_CarsCurrent[0] = 1;
    // The stop line lies at 10000 − 250; a step of 1400 × 0.1 = 140.
    const struct
    {
        float opacity;
    } steps[] = {{0.75f}, {0.61f}, {0.47f}, {0.33f}, {0.19f}, {0.05f}, {-1.0f}};
    for (const auto& step : steps)
    {
        Bank().BeginFrame();
        s.Process(Bank(), 0.1f);
        if (step.opacity < 0.0f)
        {
            EXPECT_TRUE(s.GetLane(0).m_Cars.empty());
            EXPECT_EQ(s.m_CarsCurrent[0], 0u);
        }
        else
            EXPECT_NEAR(RegisteredOpacity(id), step.opacity, 1e-3f);
    }
}

TEST_F(simTrafficRoadSegmentTest, ARedLightQueueDissolvesFromItsBack)
{
    vhTrafficNetwork::T(m_Net, 10000.0f);
    m_Net.m_Roads[0].m_Weight = 0.1f;
    AddAll();
    m_Manager.Process(0.0f);
    simTrafficRoadSegment& s = Segment(0);
    simTrafficLane& lane = s.GetLane(0);
    ASSERT_EQ(lane.m_Light, simTrafficLane::RED);
    lane.m_Cars.clear();
    // The lane ends at 10000 − 600, its stop line 250 before; the block distance is 1000.
    for (float at : {9100.0f, 8600.0f, 8100.0f})
        lane.m_Cars.push_back(simTrafficCar{Bank().ChooseCarModel(0), at, simTrafficCar::NEXT_NONE});
    // The zero step above may have filled the lanes, so the counters are cleared along with the
    // list and then set to the three queued cars.
    std::fill(s.m_CarsCurrent, s.m_CarsCurrent + TRAFFIC_CATEGORY_COUNT, 0u);
    s.m_CarsCurrent[0] = 3;
    s.Process(Bank(), 0.0f);
    EXPECT_EQ(lane.m_Queued, 3);
    ASSERT_EQ(lane.m_Cars.size(), 2u);
    // The step has no length, so these places come from the queue rule and not from driving. The
    // stop line is at 9150, and the two cars left stand 500 and 1000 behind it, one vehicle length
    // apart.
    EXPECT_EQ(lane.m_Cars[0].m_Position, 8650.0f);
    EXPECT_EQ(lane.m_Cars[1].m_Position, 8150.0f);
    EXPECT_EQ(s.m_CarsCurrent[0], 2u);
}

TEST_F(simTrafficRoadSegmentTest, LanesConnectOneToOneOnAStraightContinuationOnly)
{
    const struct
    {
        const char* name;
        void (*build)(vhTrafficNetwork&, float, int32_t);
        int32_t secondType;
        size_t connectionsPerLane;
    } cases[] = {{"straight", &vhTrafficNetwork::Straight, 1, 1},
                 {"straight of two types", &vhTrafficNetwork::Straight, 0, 1},
                 {"bend", &vhTrafficNetwork::Bend, 1, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        vhTrafficNetwork net;
        c.build(net, 8000.0f, 1);
        // The type has to be changed before AddSegment, because the segment takes its lane count
        // from the road when it is initialised.
        net.m_Roads[1].m_Type = c.secondType;
        simTrafficManager manager;
        qkINI cultures;
        cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false);
        manager.Init(cultures, nullptr);
        manager.AddSegment(&net.m_Roads[0]);
        manager.AddSegment(&net.m_Roads[1]);
        manager.Process(0.0f);
        simTrafficRoadSegment& first = *net.m_Roads[0].m_pTraffic;
        const int32_t g = net.m_Roads[1].m_pTraffic->GetLanesPerDirection();
        for (int32_t j = 0; j < 2; ++j)
        {
            const auto& connections = first.GetLane(j).m_Connections;
            // A type 1 road has two lanes each way, of which 0 and 1 lead to the shared point.
            // Going straight on between equal types, each lane gets the one lane of its own
            // number. After a bend, or onto another type, each lane connects to all the lanes
            // leading away: two for the bend, one for type 0.
            EXPECT_EQ(connections.size(), c.secondType == 1 ? c.connectionsPerLane : size_t(g)) << j;
            for (const simTrafficConnection& w : connections)
            {
                EXPECT_EQ(w.m_Target, net.m_Roads[1].m_pTraffic);
                EXPECT_GT(w.m_Length, 0.0f);
                EXPECT_GT(w.m_EntryPosition, 0.0f) << "the second road leaves the point from its start";
                if (c.connectionsPerLane == 1 && c.secondType == 1)
                {
                    EXPECT_EQ(w.m_TargetLane, j);
                }
            }
            EXPECT_EQ(first.GetLane(j).m_Light, simTrafficLane::GREEN);
        }
        // Both lanes arriving at the dead end are green and have no way.
        EXPECT_TRUE(first.GetLane(2).m_Connections.empty());
        EXPECT_EQ(first.GetLane(2).m_Light, simTrafficLane::GREEN);
        simTrafficManager::GetSettings();
    }
    // The straight continuation's curve runs straight: its tangents have the scale 2.05.
    vhTrafficNetwork net;
    vhTrafficNetwork::Straight(net, 8000.0f, 0);
    simTrafficRoadSegment a;
    simTrafficRoadSegment b;
    a.Init(&net.m_Roads[0], nullptr, nullptr);
    b.Init(&net.m_Roads[1], nullptr, nullptr);
    // Both segments are initialised before this call, since a connection points at the neighbour's
    // segment and there must be one to find.
    a.PostInit();
    ASSERT_EQ(a.GetLane(0).m_Connections.size(), 1u);
    const simTrafficConnection& w = a.GetLane(0).m_Connections[0];
    // Lanes stop 600 short of the shared point and begin again 600 beyond it, so the crossing runs
    // from 7400 to 8600 and is 1200 long. The negative y is the right-hand side of a road running
    // along x.
    EXPECT_FLOAT_EQ(w.m_P0.x, 8000.0f - 600.0f);
    EXPECT_FLOAT_EQ(w.m_P0.y, -150.0f);
    EXPECT_FLOAT_EQ(w.m_P1.x, 8000.0f + 600.0f);
    EXPECT_FLOAT_EQ(w.m_P1.y, -150.0f);
    EXPECT_FLOAT_EQ(w.m_T0.x, 2.05f * 600.0f);
    EXPECT_FLOAT_EQ(w.m_Length, 1200.0f);
    EXPECT_EQ(w.m_P0.z, -20.0f);
    a.Detach();
    b.Detach();
}

TEST_F(simTrafficRoadSegmentTest, TheLightCycleGivesNothingGreenForFiveSecondsThenVisitsEveryArrivingLane)
{
    vhTrafficNetwork::T(m_Net, 10000.0f);
    AddAll();
    m_Manager.Process(0.0f);
    const auto anyGreen = [&]() {
        // The lights as a car reads them: a resting crossroad is brought up to date first.
        m_Manager.WakeAllCrossroads();
        int32_t green = 0;
        for (int32_t s = 0; s < 3; ++s)
            for (int32_t lane = 0; lane < 2; ++lane)
            {
                // Road 0 ends at the centre, so its lane 0 arrives there; roads 1 and 2 start at
                // it, so their lane 1 does. The lanes leaving the point must not be counted, as
                // they belong to the crossroads at the far ends and are green.
                const bool arriving = (s == 0) == (lane == 0);
                if (arriving && Segment(size_t(s)).GetLane(lane).m_Light == simTrafficLane::GREEN)
                    ++green;
            }
        return green;
    };
    simTrafficCrossroad* centre = m_Manager.FindCrossroad(m_Net.m_Roads[0].GetEndPoint());
    ASSERT_NE(centre, nullptr);
    for (int tick = 1; tick <= 5; ++tick)
    {
        m_Manager.Process(1.0f);
        EXPECT_EQ(anyGreen(), 0) << tick;
    }
    EXPECT_EQ(Segment(0).GetLane(0).m_Light, simTrafficLane::AMBER) << "after 4 s the current lane turns amber";
    // Then every arriving lane in turn: road 1 and road 2 leave the point (lane 1 arrives), road 0 ends there.
    const struct
    {
        // Three lanes arrive, so the fourth entry is the first again and shows that the cycle
        // wraps round. With all lanes empty the green moves on at every one-second tick.
        size_t segment;
        int32_t lane;
    } order[] = {{1, 1}, {2, 1}, {0, 0}, {1, 1}};
    for (const auto& expected : order)
    {
        m_Manager.Process(1.0f);
        EXPECT_EQ(anyGreen(), 1);
        EXPECT_EQ(Segment(expected.segment).GetLane(expected.lane).m_Light, simTrafficLane::GREEN) << expected.segment;
    }
    // The straight roads at the T's far ends are dead ends: their arriving lanes are green from the start.
    EXPECT_EQ(Segment(0).GetLane(1).m_Light, simTrafficLane::GREEN);
}

// A crossroad that rests while its lanes are empty shows, once woken, the lights, current lane and timer of one
// that was processed on every tick; cars driving into some of the crossroads wake them as they come.
TEST_F(simTrafficRoadSegmentTest, ARestingCrossroadCatchesUpWithTheLightsOfEveryTick)
{
    // Each run owns its network, manager and stream, and both streams start from the same seed.
    // Any difference between two runs therefore comes from the resting alone.
    struct Run
    {
        vhTrafficNetwork m_Net;
        simTrafficManager m_Manager;
        qkRandom m_Random{77};
    };
    const auto make = [](Run& run, qkINI& cultures) {
        vhTrafficNetwork::Grid(run.m_Net, 3, 6000.0f);
        run.m_Manager.Init(cultures, nullptr);
        run.m_Manager.GetBank().SetRandom(run.m_Random);
        for (size_t i = 0; i < run.m_Net.m_Roads.size(); ++i)
            run.m_Manager.AddSegment(&run.m_Net.m_Roads[i])->SetInVisibleCell(i % 3 == 0 ? 1 : 0);
    };
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    for (const int ticks : {19, 64, 151, 300})
    {
        Run every;
        Run resting;
        make(every, cultures);
        make(resting, cultures);
        size_t rested = 0;
        for (int t = 0; t < ticks; ++t)
        {
            // Uneven steps make the catching up harder: lights must change at the same ticks as if
            // each had been processed, not merely after the same total. Nineteen ticks are 16 ×
            // 0.35 + 3 × 1.7 = 10.7 seconds.
            const float dt = t % 5 == 4 ? 1.7f : 0.35f;
            every.m_Manager.Process(dt);
            // Waking after every tick leaves no crossroad of this run behind by more than the
            // current one, which makes it the reference.
            every.m_Manager.WakeAllCrossroads();
            resting.m_Manager.Process(dt);
            rested = std::max(rested, resting.m_Manager.CountResting());
        }
        // If nothing had rested, both runs would have done the same work and the comparisons below
        // would prove nothing.
        EXPECT_GT(rested, size_t(0)) << ticks;
        resting.m_Manager.WakeAllCrossroads();
        const auto& a = every.m_Manager.GetCrossroads();
        const auto& b = resting.m_Manager.GetCrossroads();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
        {
            EXPECT_EQ(a[i]->GetCurrentSegment(), b[i]->GetCurrentSegment()) << ticks << " crossroad " << i;
            EXPECT_EQ(a[i]->GetCurrentLane(), b[i]->GetCurrentLane()) << ticks << " crossroad " << i;
            // The timers are compared exactly, not within a tolerance, so the catching up has to
            // arrive at the same float value as the tick-by-tick run.
            EXPECT_EQ(a[i]->GetTimer(), b[i]->GetTimer()) << ticks << " crossroad " << i;
            EXPECT_EQ(a[i]->GetCrossingCars().size(), b[i]->GetCrossingCars().size()) << ticks << " crossroad " << i;
        }
        for (size_t r = 0; r < every.m_Net.m_Roads.size(); ++r)
        {
            const simTrafficRoadSegment& x = *every.m_Net.m_Roads[r].m_pTraffic;
            const simTrafficRoadSegment& y = *resting.m_Net.m_Roads[r].m_pTraffic;
            ASSERT_EQ(x.GetLaneCount(), y.GetLaneCount());
            EXPECT_EQ(x.CountCars(), y.CountCars()) << ticks << " road " << r;
            for (int32_t lane = 0; lane < x.GetLaneCount(); ++lane)
                EXPECT_EQ(x.GetLane(lane).m_Light, y.GetLane(lane).m_Light)
                    << ticks << " road " << r << " lane " << lane;
        }
    }
}

TEST_F(simTrafficRoadSegmentTest, ARemovedSegmentIsForgottenByItsNeighbours)
{
    vhTrafficNetwork::T(m_Net, 10000.0f);
    AddAll();
    m_Manager.Process(0.0f);
    simTrafficRoadSegment& s = Segment(0);
    ASSERT_EQ(s.GetLane(0).m_Connections.size(), 2u);
    s.GetLane(0).m_Cars.push_back(simTrafficCar{Bank().ChooseCarModel(1), 100.0f, simTrafficCar::NEXT_NONE});
    s.m_CarsCurrent[1] = 1;
    // Taken before the removal, because Segment(2) would dereference a null pointer afterwards.
    // From then on the address is only compared, never followed.
    simTrafficRoadSegment* removed = &Segment(2);
    m_Manager.RemoveSegment(&m_Net.m_Roads[2]);
    EXPECT_EQ(m_Net.m_Roads[2].m_pTraffic, nullptr);
    EXPECT_EQ(m_Manager.GetSegments().size(), 2u);
    ASSERT_EQ(s.GetLane(0).m_Connections.size(), 1u);
    EXPECT_NE(s.GetLane(0).m_Connections[0].m_Target, removed);
    // The neighbour is rebuilt without the lost connection, and that empties its lanes. The
    // counters must fall to 0 with them, the car added above included.
    EXPECT_TRUE(s.GetLane(0).m_Cars.empty());
    EXPECT_EQ(SumCurrent(s), 0u);
    m_Manager.RemoveSegment(&m_Net.m_Roads[2]);
    EXPECT_EQ(m_Manager.GetSegments().size(), 2u) << "a segment without record: nothing";
}

TEST_F(simTrafficRoadSegmentTest, CrossingCarsAndChosenWaysSurviveAPostInit)
{
    vhTrafficNetwork::X(m_Net, 10000.0f);
    AddAll();
    m_Manager.Process(0.0f);
    simTrafficRoadSegment& s = Segment(0);
    simTrafficCrossroad* centre = s.GetEndCrossroad();
    ASSERT_EQ(s.GetLane(0).m_Connections.size(), 3u);
    const TrafficObjectId id = Bank().ChooseCarModel(0);
    centre->AddCrossingCar(id, s.GetLane(0).m_Connections[2], 500.0f);
    // The second car crosses on a connection that belongs to road 2. Rebuilding road 0 must leave
    // it alone, which is how the test tells a rebuilt connection from one that merely shares the
    // crossroad.
    centre->AddCrossingCar(Bank().ChooseCarModel(0), Segment(2).GetLane(0).m_Connections[0], 500.0f);
    ASSERT_EQ(centre->GetCrossingCars().size(), 2u);
    EXPECT_EQ(centre->FindCarSegment(id), s.GetLane(0).m_Connections[2].m_Target);
    s.PostInit();
    ASSERT_EQ(centre->GetCrossingCars().size(), 1u) << "the car on a rebuilt connection is dropped";
    EXPECT_EQ(centre->FindCarSegment(id), nullptr);
    // A chosen way that the list no longer has is none: the car fades out before the stop line.
    s.GetLane(0).m_Connections.resize(1);
    s.GetLane(0).m_Cars.push_back(simTrafficCar{id, 9000.0f, 2});
    s.m_CarsCurrent[0] += 1;
    // Green rules out the light as the reason for the car's end: it is not held at the line, and
    // it vanishes because it has no way to go.
    s.GetLane(0).m_Light = simTrafficLane::GREEN;
    for (int i = 0; i < 20; ++i)
    {
        Bank().BeginFrame();
        s.Process(Bank(), 0.1f);
    }
    EXPECT_TRUE(s.GetLane(0).m_Cars.empty());
    // The crossing car that stayed arrives on its target lane.
    for (int i = 0; i < 40; ++i)
        centre->Process(Bank(), 0.1f);
    EXPECT_TRUE(centre->GetCrossingCars().empty());
}

TEST_F(simTrafficRoadSegmentTest, CarsCrossAPointOntoTheirNextLane)
{
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    vhTrafficNetwork::Straight(m_Net, 6000.0f);
    AddAll();
    m_Manager.Process(0.0f);
    simTrafficRoadSegment& first = Segment(0);
    simTrafficRoadSegment& second = Segment(1);
    for (int32_t lane = 0; lane < 2; ++lane)
    {
        first.GetLane(lane).m_Cars.clear();
        second.GetLane(lane).m_Cars.clear();
    }
    std::fill(first.m_CarsCurrent, first.m_CarsCurrent + TRAFFIC_CATEGORY_COUNT, 0u);
    std::fill(second.m_CarsCurrent, second.m_CarsCurrent + TRAFFIC_CATEGORY_COUNT, 0u);
    const TrafficObjectId id = Bank().ChooseCarModel(3);
    // The lane ends at 6000 − 600 and its stop line is 250 earlier, at 5150, so the car starts 150
    // short of it with connection 0 already chosen.
    first.GetLane(0).m_Cars.push_back(simTrafficCar{id, 5000.0f, 0});
    first.m_CarsCurrent[3] = 1;
    bool crossed = false;
    bool arrived = false;
    for (int i = 0; i < 40 && !arrived; ++i)
    {
        Bank().BeginFrame();
        first.Process(Bank(), 0.1f);
        // Asked between the two steps, when the segment may have handed the car over and the
        // crossroad has not yet moved it on. While the car crosses, the crossroad reports the
        // segment it is heading for.
        crossed = crossed || first.GetEndCrossroad()->FindCarSegment(id) == &second;
        first.GetEndCrossroad()->Process(Bank(), 0.1f);
        arrived = second.HasObject(id);
    }
    EXPECT_TRUE(crossed);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(second.m_CarsCurrent[3], 1u);
    EXPECT_EQ(first.m_CarsCurrent[3], 0u);
    // The second segment is never processed in the loop, so the car still stands exactly where the
    // crossroad put it down: the connection's entry position, 600 from the point.
    EXPECT_EQ(second.GetLane(0).m_Cars[0].m_Position, 600.0f);
}

// A trace of the whole traffic over 600 ticks with a moving view: every count and position, hashed.
uint64_t Trace(uint32_t seed, std::vector<uint32_t>* counts)
{
    // Settings are reset on entry and on leaving, and the view bounds are set anew at each tick,
    // so two calls in one test start from the same state and differ by their seed alone.
    simTrafficManager::ResetSettings();
    simTrafficManager::GetSettings().m_SimFactorDay = 0.5f;
    s_Layers[1] = 2.0f;
    s_Layers[5] = 1.0f;
    genCameraModule camera(nullptr);
    camera.SetCurrentCameraType(GCM_CAMERA_STREET);
    vhTrafficNetwork net;
    vhTrafficNetwork::X(net, 8000.0f, 1);
    vhTrafficNetwork::T(net, 5000.0f, 3);
    vhTrafficNetwork::Bend(net, 4000.0f, 0);
    for (vhTrafficRoad& road : net.m_Roads)
        road.m_Buildings.push_back(
            vhTrafficRoad::Building{road.m_A->m_Position + P3f(10.0f, 300.0f, 0.0f), {20, 10, 5, 30, 0, 8}});
    simTrafficManager manager;
    qkINI cultures;
    cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false);
    manager.Init(cultures, nullptr);
    qkRandom random(seed);
    manager.GetBank().SetRandom(random);
    for (vhTrafficRoad& road : net.m_Roads)
        manager.AddSegment(&road)->SetInVisibleCell(1);
    uint64_t hash = 1469598103934665603ull;
    // Exclusive or followed by a multiplication makes the result depend on the order of the values
    // as well: the same cars listed in another order give another hash.
    auto mix = [&](uint32_t v) {
        hash ^= v;
        hash *= 1099511628211ull;
    };
    for (int tick = 0; tick < 600; ++tick)
    {
        // The window is 12000 wide and slides 20 a tick, from −9000..3000 at the start to
        // 2980..14980 at tick 599. Roads enter and leave the view on the way, so filling and
        // emptying are part of the trace.
        s_ViewMin = -9000.0f + float(tick) * 20.0f;
        s_ViewMax = s_ViewMin + 12000.0f;
        manager.Process(0.1f);
        uint32_t cars = 0;
        for (const simTrafficRoadSegment* s : manager.GetSegments())
        {
            uint32_t current = 0;
            for (uint32_t c : s->m_CarsCurrent)
                current += c;
            EXPECT_EQ(current, s->CountCars()) << "tick " << tick;
            cars += s->CountCars();
            for (int32_t l = 0; l < s->GetLaneCount(); ++l)
                for (const simTrafficCar& car : s->GetLane(l).m_Cars)
                {
                    mix(car.m_Id);
                    uint32_t bits = 0;
                    // The position goes in by its bit pattern, so a difference in the last bit
                    // changes the hash. Copying the bytes avoids reading a float through an
                    // integer pointer, which the language does not allow.
                    std::memcpy(&bits, &car.m_Position, 4);
                    mix(bits);
                }
        }
        for (const simTrafficCrossroad* c : manager.GetCrossroads())
            mix(uint32_t(c->GetCrossingCars().size()));
        mix(manager.GetBank().GetFrameInstanceCount());
        if (counts != nullptr)
            counts->push_back(cars);
    }
    simTrafficManager::ResetSettings();
    return hash;
}

TEST_F(simTrafficRoadSegmentTest, ASeededTraceOf600TicksIsTheSameOnEveryRun)
{
    std::vector<uint32_t> counts;
    const uint64_t first = Trace(77, &counts);
    EXPECT_EQ(Trace(77, nullptr), first);
    EXPECT_NE(Trace(78, nullptr), first) << "the trace depends on the cosmetic stream";
    uint32_t most = 0;
    for (uint32_t n : counts)
        most = std::max(most, n);
    // Guards against an empty trace, which would repeat itself just as well.
    EXPECT_GT(most, 20u) << "the trace has traffic";
}

TEST_F(simTrafficRoadSegmentTest, TheTrafficDrawsFromTheCosmeticStreamEvenInsideASimulationStep)
{
    simTrafficManager::GetSettings().m_SimFactorDay = 1.0f;
    vhTrafficNetwork net;
    vhTrafficNetwork::T(net, 8000.0f);
    simTrafficManager manager;
    qkINI cultures;
    ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
    manager.Init(cultures, nullptr);
    for (vhTrafficRoad& road : net.m_Roads)
        manager.AddSegment(&road)->SetInVisibleCell(1);
    // As in a step: the simulation's stream is current; the bank keeps the process-wide one.
    qkRandom simulation(1234);
    qkRandom* previous = qkSetCurrentRandom(&simulation);
    const uint32_t cosmetic = qkGetRandom().GetState();
    for (int i = 0; i < 20; ++i)
        manager.Process(0.1f);
    // The local stream must not stay current once the test returns. No ASSERT stands between the
    // two calls, so no early return can skip this one.
    qkSetCurrentRandom(previous);
    // A stream's state starts as its seed, so 1234 still standing here means that not one number
    // was drawn.
    EXPECT_EQ(simulation.GetState(), 1234u) << "the simulation's stream is never drawn from";
    EXPECT_NE(qkGetRandom().GetState(), cosmetic);
}

TEST_F(simTrafficRoadSegmentTest, PedestriansComeFromTheLinkedBuildingsPerSide)
{
    simTrafficManager::GetSettings().m_DemographyFactorDay = 1.0f;
    vhTrafficNetwork::DeadEnd(m_Net, 12000.0f);
    vhTrafficRoad& road = m_Net.m_Roads[0];
    road.m_Buildings.push_back(vhTrafficRoad::Building{P3f(500.0f, -800.0f, 0.0f), {30, 0, 0, 0, 0, 0}});
    road.m_Buildings.push_back(vhTrafficRoad::Building{P3f(500.0f, 800.0f, 0.0f), {0, 0, 12, 0, 0, 0}});
    AddAll();
    simTrafficRoadSegment& s = Segment(0);
    // Set by hand because the manager's Process, which would find the segment in view, is not
    // called in this test.
    s.m_Visible = 1;
    s.EvaluateDemography(Bank(), false);
    EXPECT_EQ(s.m_PedestriansTarget[1][0], 30u) << "right of the road: side 1";
    EXPECT_EQ(s.m_PedestriansTarget[0][2], 12u);
    EXPECT_EQ(s.m_PedestriansFromBuildings[1], 30u);
    EXPECT_EQ(s.m_PedestriansFromBuildings[0], 12u);
    s.FillPavements(Bank());
    EXPECT_EQ(s.GetPavement(1).GetPedestrianCount(), 30u);
    EXPECT_EQ(s.GetPavement(0).GetPedestrianCount(), 12u);
    EXPECT_EQ(s.m_PedestriansCurrent[1][0], 30u);
    EXPECT_NE(s.ChooseWeightedPedestrian(Bank(), 1), TRAFFIC_NONE);
    // A type 2 road has no pedestrians.
    road.m_Type = 2;
    // Emptied first, so that the 0 below shows that nobody was added, rather than the 12 from
    // before being counted again.
    s.GetPavement(0).Clear();
    s.EvaluateDemography(Bank(), false);
    s.FillPavements(Bank());
    EXPECT_EQ(s.GetPavement(0).GetPedestrianCount(), 0u);
    road.m_Type = 0;
    vhTrafficCarpet carpet;
    const P3f right(100.0f, -500.0f, 0.0f);
    const P3f left(100.0f, 500.0f, 0.0f);
    EXPECT_EQ(s.AddCarpet(&carpet, &right), 1);
    EXPECT_EQ(s.AddCarpet(&carpet, &left), 0);
    ASSERT_EQ(s.GetPavement(0).GetCarpets().size(), 1u);
    // The pavement on side 0 is measured from the road's far end: a carpet at x = 100 on a road of
    // 12000 lies at 11900.
    EXPECT_FLOAT_EQ(s.GetPavement(0).GetCarpets().begin()->second.m_U, 11900.0f);
    EXPECT_TRUE(s.RemoveCarpet(&carpet, &left));
    EXPECT_FALSE(s.RemoveCarpet(&carpet, &left));
    EXPECT_TRUE(s.RemoveCarpet(&carpet, &right));
}

TEST_F(simTrafficRoadSegmentTest, SelectingACarForACitizenFillsAnEmptySegmentAndForcesIt)
{
    simTrafficManager::GetSettings().m_SimFactorNight = 1.0f;
    vhTrafficNetwork::DeadEnd(m_Net, 20000.0f);
    AddAll();
    simTrafficRoadSegment& s = Segment(0);
    // No tick has run, so the lanes are empty and the car returned can only come from the fill
    // made by this call.
    const TrafficObjectId id = s.SelectCarAsACitoyen(Bank(), 2, -1.0f, 3);
    EXPECT_EQ(s.m_Forced, 1);
    ASSERT_NE(id, TRAFFIC_NONE);
    EXPECT_EQ(TrafficCategoryOf(id), 2);
    EXPECT_TRUE(s.HasObject(id));
    EXPECT_EQ(s.SelectCarAsACitoyen(Bank(), 7, -1.0f, 3), TRAFFIC_NONE) << "no car of that category";
    EXPECT_EQ(s.SelectCarAsACitoyen(Bank(), 2, 1e7f, 3), TRAFFIC_NONE) << "none within 2500 of the position";
}

} // namespace
