// Tests of the pavement pedestrians on a straight road: geometry, entries, kinds, avoidance and steering, stops,
// street scene spots, carpet pull, the followed citizen's goal and the selection of a pedestrian for a citizen.
#include "simTrafficPavement.h"
#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simCitizenIdentity.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Installed as the visibility hook, it counts every sphere as seen, so no result here depends on
// where a camera looks.
bool InPavementView(const P3f&, float)
{
    return true;
}

// The hooks are plain function pointers and can't reach the fixture, so the followed citizen's
// state lives at file level and SetUp resets it for each test.
simCitizenIdentity s_Goal;
TrafficObjectId s_FollowedId = TRAFFIC_NONE;
simCitizenIdentity* FollowedIdentity(TrafficObjectId id)
{
    return id == s_FollowedId ? &s_Goal : nullptr;
}
// Reads the same id as FollowedIdentity, so the two hooks can't disagree about who is followed.
bool IsFollowed(TrafficObjectId id)
{
    return id == s_FollowedId;
}

// A street scene site that removes its spots when asked.
struct Owner : simTrafficSpotOwner
{
    // Hands the spot straight back to its pavement and doesn't touch it afterwards, since the
    // pavement may free it during that call. The count goes up first.
    void RemoveSayneteSpot(simTrafficSayneteSpot* spot) override
    {
        ++m_Asked;
        spot->m_Pavement->RemoveSayneteSpot(spot);
    }
    int m_Asked = 0;
};

// A plain pedestrian of a culture: a serial that is no child (mod 20 = 2) nor pack carrier.
TrafficObjectId Walker(uint32_t serial, int32_t category = 0)
{
    return MakeTrafficObjectId(false, category, 0, serial);
}

// Fixture with one straight dead-end road, 12000 long, whose pavement on side 1 is ticked directly
// and not through the manager. Tests place pedestrians by hand, tick, then read the pavement or
// the instances registered in the bank.
class simTrafficPavementTest : public testing::Test
{
protected:
    // The order matters: the hooks and settings are in place before the manager starts, and the
    // bank has its seeded random source before the segment is added. The door at 6000 is the
    // middle of the road, far from both ends.
    void SetUp() override
    {
        simTrafficManager::ResetSettings();
        simTrafficHooks& hooks = simGetTrafficHooks();
        hooks.m_IsSphereInView = &InPavementView;
        hooks.m_GetFollowedIdentity = &FollowedIdentity;
        hooks.m_IsFollowed = &IsFollowed;
        s_Goal.m_Activity = 1;
        s_Goal.m_HomeDoor = 6000.0f;
        s_Goal.m_GoalReached = 0;
        s_Goal.m_Spare = 0.0f;
        s_FollowedId = TRAFFIC_NONE;
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        qkINI cultures;
        ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Manager.Init(cultures, nullptr);
        m_Manager.GetBank().SetRandom(m_Random);
        vhTrafficNetwork::DeadEnd(m_Net, 12000.0f);
        m_Manager.AddSegment(&m_Net.m_Roads[0]);
    }
    // Hooks and settings are shared by the whole program, so they are put back here; otherwise the
    // next test would inherit this file's functions and ratios.
    void TearDown() override
    {
        simTrafficHooks& hooks = simGetTrafficHooks();
        hooks.m_IsSphereInView = nullptr;
        hooks.m_GetFollowedIdentity = nullptr;
        hooks.m_IsFollowed = nullptr;
        simTrafficManager::ResetSettings();
    }
    // The road's m_pTraffic is filled in by AddSegment, so this works only once SetUp has added
    // the road.
    simTrafficRoadSegment& Segment() { return *m_Net.m_Roads[0].m_pTraffic; }
    simTrafficPavement& Pavement(int32_t side = 1) { return Segment().GetPavement(side); }
    simTrafficGfxBank& Bank() { return m_Manager.GetBank(); }
    // A pedestrian at (u, v) with a speed that never stops at random.
    simTrafficPedestrian& Put(TrafficObjectId id, float u, float v, float speed, int32_t side = 1)
    {
        // Relies on insertion at the end: back() is the new pedestrian. The returned reference
        // points into the pavement's own container, so use it before the next insertion, tick or
        // clear.
        simTrafficPavement& p = Pavement(side);
        p.InsertPedestrian(id, u, v);
        simTrafficPedestrian& walker = p.GetPedestrians().back();
        walker.m_Speed = speed;
        walker.m_HasStopped = 1;
        return walker;
    }
    // Null means the pedestrian is no longer walking on that side: it left, was taken by a carpet,
    // or stands among the stopped ones, which are kept in another list.
    const simTrafficPedestrian* Find(TrafficObjectId id, int32_t side = 1)
    {
        for (const simTrafficPedestrian& p : Pavement(side).GetPedestrians())
            if (p.m_Id == id)
                return &p;
        return nullptr;
    }
    // BeginFrame comes first so that the instances RegisteredOpacity reads are those of this tick.
    // Only side 1 is processed, so pedestrians put on side 0 would stand still.
    void Tick(float dt = 0.1f)
    {
        Bank().BeginFrame();
        Pavement(1).Process(Bank(), dt);
    }
    // Returns -1 when the pedestrian wasn't registered, which keeps that apart from 0, a
    // pedestrian registered but fully faded.
    float RegisteredOpacity(TrafficObjectId id)
    {
        for (uint32_t i = 0; i < Bank().GetFrameInstanceCount(); ++i)
            if (Bank().GetFrameInstance(i)->m_Id == id)
                return Bank().GetFrameInstance(i)->m_Opacity;
        return -1.0f;
    }

    // Members are destroyed in reverse order, so the manager, declared last, goes before the roads
    // and the random source it was given pointers or references to. Keep it last.
    genCameraModule m_Camera{nullptr};
    // The fixed seed makes each run draw the same numbers.
    qkRandom m_Random{2026};
    vhTrafficNetwork m_Net;
    simTrafficManager m_Manager;
};

TEST_F(simTrafficPavementTest, WidthAndOriginFollowTheRoadTypeAndSide)
{
    struct Case
    {
        int32_t m_Type;
        float m_Width;
    };
    for (const Case& c : {Case{0, 600.0f}, Case{1, 300.0f}, Case{2, 0.0f}, Case{3, 300.0f}})
    {
        // The segment was made with the road's earlier type, so both pavements are set up again
        // after each change.
        m_Net.m_Roads[0].m_Type = c.m_Type;
        Pavement(1).Init(&Segment(), 1);
        Pavement(0).Init(&Segment(), 0);
        EXPECT_FLOAT_EQ(Pavement(1).GetWidth(), c.m_Width) << c.m_Type;
        // Distance from the road's middle line to the pavement's road-side edge; v grows from
        // there toward the buildings. For type 0 it is 950 - 600 = 350, so v = 50 on side 1 lies
        // at y = -400, and on side 0 at y = 400.
        const float out = 950.0f - c.m_Width;
        // Side 1 from the start point on the right, side 0 from the end point on the left.
        const P3f a = Pavement(1).ToWorld(100.0f, 50.0f);
        EXPECT_FLOAT_EQ(a.x, 100.0f);
        EXPECT_FLOAT_EQ(a.y, -out - 50.0f) << c.m_Type;
        const P3f b = Pavement(0).ToWorld(100.0f, 50.0f);
        EXPECT_FLOAT_EQ(b.x, 11900.0f);
        EXPECT_FLOAT_EQ(b.y, out + 50.0f) << c.m_Type;
    }
}

TEST_F(simTrafficPavementTest, ACrowdedEntryIsRefused)
{
    simTrafficPavement& p = Pavement();
    // One pedestrian stands 60 from each end, and both ends must be blocked because a newcomer may
    // enter at either. The twenty tries give the random choice of end room to vary. At 150 from
    // the ends, as below, the entry is free again.
    Put(Walker(10), 60.0f, 0.0f, 0.0f);
    Put(Walker(12), 11940.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_FALSE(p.AddPedestrian(Walker(20 + i)));
    EXPECT_EQ(p.GetPedestrianCount(), 2u);
    p.ClearPedestrians();
    Put(Walker(10), 150.0f, 0.0f, 0.0f);
    Put(Walker(12), 11850.0f, 0.0f, 0.0f);
    ASSERT_TRUE(p.AddPedestrian(Walker(40)));
    const simTrafficPedestrian& added = *Find(Walker(40));
    EXPECT_GE(std::fabs(added.m_Speed), 100.0f);
    EXPECT_LT(std::fabs(added.m_Speed), 200.0f);
    // The sign of the drawn speed decides the end: a positive one starts at 0, a negative one at
    // the far end, so a newcomer walks into the road and not out of it.
    EXPECT_FLOAT_EQ(added.m_U, added.m_Speed > 0.0f ? 0.0f : 12000.0f);
    EXPECT_GE(added.m_V, 0.0f);
    EXPECT_LT(added.m_V, p.GetWidth());
    // Put back at the outer edge, a pedestrian never joins a carpet again.
    Segment().AddPedestrianAt(Walker(42), P3f(3000.0f, -900.0f, 0.0f), 1);
    // The position along the road is kept but the one across isn't: y = -900 would be v = 900 -
    // 350 = 550, yet the pedestrian ends up at the full width, 600.
    EXPECT_FLOAT_EQ(Find(Walker(42))->m_U, 3000.0f);
    EXPECT_FLOAT_EQ(Find(Walker(42))->m_V, p.GetWidth());
    EXPECT_EQ(Find(Walker(42))->m_MayJoinCarpet, 0);
}

TEST_F(simTrafficPavementTest, KindsComeFromTheRatiosAndAZeroPeriodGivesNone)
{
    simTrafficManager::Settings& s = simTrafficManager::GetSettings();
    // KidRatio 0.05: period 20; PackRatio absent (0): no pack carriers.
    EXPECT_EQ(simTrafficPavement::KindOf(Walker(22)), 2);
    EXPECT_EQ(simTrafficPavement::KindOf(Walker(23)), 0);
    // The same serial that gives a child above gives a plain pedestrian in the police category.
    EXPECT_EQ(simTrafficPavement::KindOf(MakeTrafficObjectId(false, TRAFFIC_POLICE, 0, 22)), 0);
    s.m_PackRatio = 0.1f;
    EXPECT_EQ(simTrafficPavement::KindOf(Walker(23)), 3);
    EXPECT_EQ(simTrafficPavement::KindOf(Walker(22)), 2) << "the child comes first";
    // None of these ratios gives a usable period: 1 / 1.5, for one, is below a whole serial. Forty
    // serials cover two full periods of 20, so a child or pack carrier that slipped through would
    // show.
    for (float bad : {0.0f, 1.5f, -0.2f, std::nanf("")})
    {
        s.m_KidRatio = bad;
        s.m_PackRatio = bad;
        for (uint32_t serial = 0; serial < 40; ++serial)
            EXPECT_EQ(simTrafficPavement::KindOf(Walker(serial)), 0) << bad << " " << serial;
    }
}

TEST_F(simTrafficPavementTest, NoStopNearTheRoadEndsNorForChildrenOrPackCarriers)
{
    // Without this ratio serial 23 would be a plain pedestrian and its case below would expect the
    // wrong answer.
    simTrafficManager::GetSettings().m_PackRatio = 0.1f;
    simTrafficPavement& p = Pavement();
    struct Case
    {
        TrafficObjectId m_Id;
        float m_U;
        uint8_t m_HasStopped;
        bool m_Stops;
    };
    // The margin is 900 at each end: 899 is refused and 901 accepted, and on the far side 12000 -
    // 900 = 11100 lies between 11101 and 11099. The last three cases stand mid-road, so only their
    // kind or an earlier stop can refuse them.
    const Case cases[] = {
        {Walker(24), 899.0f, 0, false},  {Walker(24), 901.0f, 0, true},   {Walker(24), 11101.0f, 0, false},
        {Walker(24), 11099.0f, 0, true}, {Walker(22), 6000.0f, 0, false}, {Walker(23), 6000.0f, 0, false},
        {Walker(24), 6000.0f, 1, false},
    };
    for (const Case& c : cases)
    {
        simTrafficPedestrian walker;
        walker.m_Id = c.m_Id;
        walker.m_U = c.m_U;
        walker.m_HasStopped = c.m_HasStopped;
        // Accepted stops pile up over the cases, so the growth is measured against the size just
        // before the call.
        const size_t before = p.GetStopped().size();
        EXPECT_EQ(p.Stop(walker, 0.5f, m_Random), c.m_Stops) << c.m_Id << " at " << c.m_U;
        EXPECT_EQ(p.GetStopped().size(), before + (c.m_Stops ? 1 : 0));
    }
    for (const simTrafficPavementActor* actor : p.GetStopped())
    {
        EXPECT_GE(actor->m_Anim.m_RemainingTime, 5000.0f);
        EXPECT_LT(actor->m_Anim.m_RemainingTime, 15000.0f);
    }
}

TEST_F(simTrafficPavementTest, PedestriansSidestepOneAnotherAndStreetFurniture)
{
    // Face to face: each steps aside from the other's lane.
    Put(Walker(30), 5000.0f, 100.0f, 150.0f);
    // One tick moves each by 10 across, away from the other: 100 becomes 90 and 110 becomes 120,
    // which widens the gap from 10 to 30.
    Put(Walker(32), 5100.0f, 110.0f, -150.0f);
    Tick();
    EXPECT_FLOAT_EQ(Find(Walker(30))->m_V, 90.0f);
    EXPECT_FLOAT_EQ(Find(Walker(32))->m_V, 120.0f);
    // A bench on the pavement ahead ([15, 135] across) with room on the building side: step outwards.
    Pavement().ClearPedestrians();
    vhTrafficRoad::Furniture bench;
    bench.m_Position = Pavement().ToWorld(5100.0f, 100.0f);
    // Furniture side 0 is the one that gets in the way on pavement side 1; the change to 1 further
    // down takes the bench out of consideration. The two side numbers don't match.
    bench.m_Side = 0;
    bench.m_Along = 50.0f;
    bench.m_Across = 50.0f;
    m_Net.m_Roads[0].m_Furniture.push_back(bench);
    // The bench leaves only 15 free toward the road but 600 - 135 = 465 toward the buildings, so
    // the step goes outward, from 100 to 110.
    Put(Walker(30), 5000.0f, 100.0f, 150.0f);
    Tick();
    EXPECT_FLOAT_EQ(Find(Walker(30))->m_V, 110.0f);
    // Furniture of the other side is no obstacle here.
    m_Net.m_Roads[0].m_Furniture[0].m_Side = 1;
    Tick();
    EXPECT_FLOAT_EQ(Find(Walker(30))->m_V, 110.0f);
    // Pressed against the building side, the pedestrian steps back toward the road.
    Pavement().ClearPedestrians();
    // Stepping away from the other at 580 would mean going outward, where only 10 of the 600 is
    // left. The pedestrian comes back by 20 instead, to 570.
    Put(Walker(30), 5000.0f, 590.0f, 150.0f);
    Put(Walker(32), 5100.0f, 580.0f, -150.0f);
    Tick();
    EXPECT_FLOAT_EQ(Find(Walker(30))->m_V, 570.0f);
}

TEST_F(simTrafficPavementTest, PedestriansFadeAtTheEndsAndWhereThePavementIsInterrupted)
{
    // The third value marks the middle span, 5000 to 6000, as interrupted. Opacity grows over 300
    // from an end or an interruption: 150 / 300 = 0.5 at 150 and at 6150, and 75 / 300 = 0.25 at
    // 11925. Speeds are 0 so that the positions hold during the tick.
    m_Net.m_Roads[0].m_Spans = {{0.0f, 5000.0f, 0}, {5000.0f, 6000.0f, 1}, {6000.0f, 12000.0f, 0}};
    Put(Walker(30), 150.0f, 0.0f, 0.0f);
    Put(Walker(32), 5500.0f, 0.0f, 0.0f);
    Put(Walker(34), 6150.0f, 0.0f, 0.0f);
    Put(Walker(36), 11925.0f, 0.0f, 0.0f);
    Put(Walker(38), 3000.0f, 0.0f, 0.0f);
    Tick();
    EXPECT_FLOAT_EQ(RegisteredOpacity(Walker(30)), 0.5f);
    EXPECT_FLOAT_EQ(RegisteredOpacity(Walker(32)), 0.0f);
    EXPECT_FLOAT_EQ(RegisteredOpacity(Walker(34)), 0.5f);
    EXPECT_FLOAT_EQ(RegisteredOpacity(Walker(36)), 0.25f);
    EXPECT_FLOAT_EQ(RegisteredOpacity(Walker(38)), 1.0f);
}

TEST_F(simTrafficPavementTest, LeavingTheWalkingRangeLowersTheSegmentsCount)
{
    // The count is indexed by side, then category, and is set by hand to match the one pedestrian
    // inserted below. In one tick it walks from 11990 to 11990 + 15 = 12005, past the road's end,
    // and must be taken off the count as well as the pavement.
    Segment().m_PedestriansCurrent[1][2] = 1;
    Pavement().InsertPedestrian(Walker(30, 2), 11990.0f, 10.0f, 2);
    Pavement().GetPedestrians().back().m_Speed = 150.0f;
    Tick();
    EXPECT_EQ(Pavement().GetPedestrianCount(), 0u);
    EXPECT_EQ(Segment().m_PedestriansCurrent[1][2], 0u);
}

TEST_F(simTrafficPavementTest, ARepellingSpotMakesPassersByRunAndStoppedOnesWalkOn)
{
    simTrafficPavement& p = Pavement();
    simTrafficSayneteSpot* spot = p.AddSayneteSpot(p.ToWorld(6000.0f, 100.0f), simTrafficSayneteSpot::REPELS);
    EXPECT_FLOAT_EQ(spot->m_U, 6000.0f);
    EXPECT_FLOAT_EQ(spot->m_V, 100.0f);
    EXPECT_FLOAT_EQ(spot->m_Radius, 2000.0f);
    // Both walk the same way within the radius of 2000. The one at 5500 has the spot in front and
    // must turn round; the one at 6500 has passed it and keeps its direction. Either way the pace
    // rises to between 300 and 400.
    Put(Walker(30), 5500.0f, 10.0f, 150.0f);
    Put(Walker(32), 6500.0f, 300.0f, 150.0f);
    simTrafficPedestrian watcher;
    watcher.m_Id = Walker(34);
    watcher.m_U = 6200.0f;
    watcher.m_Speed = 120.0f;
    ASSERT_TRUE(p.Stop(watcher, 0.0f, m_Random));
    Tick();
    EXPECT_LE(Find(Walker(30))->m_Speed, -300.0f) << "ahead of it: back";
    EXPECT_GT(Find(Walker(30))->m_Speed, -400.0f);
    EXPECT_GE(Find(Walker(32))->m_Speed, 300.0f) << "behind it: on";
    EXPECT_LT(Find(Walker(32))->m_Speed, 400.0f);
    EXPECT_TRUE(p.GetStopped().empty());
    ASSERT_NE(Find(Walker(34)), nullptr);
    // The flag stays set after the stop is cut short, so this pedestrian can't stop at random a
    // second time.
    EXPECT_EQ(Find(Walker(34))->m_HasStopped, 1);
    // Out of its radius the runner slows back to walking pace.
    p.GetPedestrians()[0].m_U = 3000.0f;
    // At 3000 the runner is 3000 from the spot, outside its radius of 2000. It is looked up by id
    // after the tick, because its place in the list needn't stay the same.
    const TrafficObjectId runner = p.GetPedestrians()[0].m_Id;
    Tick();
    const float pace = std::fabs(Find(runner)->m_Speed);
    EXPECT_GE(pace, 100.0f);
    EXPECT_LT(pace, 200.0f);
}

TEST_F(simTrafficPavementTest, SpotsArePlacedWithTheirOffsetsAndRemovedByTheirSiteOnClear)
{
    simTrafficPavement& p = Pavement();
    // The owner and the carpet below are locals that go before the manager does, so Clear has to
    // run while both still exist.
    Owner owner;
    simTrafficSayneteSpot* spot = p.AddSayneteSpot(P3f(4000.0f, -800.0f, 0.0f), 0);
    spot->m_Owner = &owner;
    EXPECT_FLOAT_EQ(spot->m_U, 4000.0f);
    EXPECT_FLOAT_EQ(spot->m_V, 450.0f);
    spot->m_OffsetU = 100.0f;
    spot->m_OffsetV = -50.0f;
    // The offsets are added to the spot's place: 4000 + 100 = 4100 along and 450 - 50 = 400
    // across, which is y = -(350 + 400) = -750 in the world.
    p.PlaceSayneteSpot(spot);
    EXPECT_FLOAT_EQ(spot->m_U, 4100.0f);
    EXPECT_FLOAT_EQ(spot->m_V, 400.0f);
    EXPECT_FLOAT_EQ(spot->m_World.x, 4100.0f);
    EXPECT_FLOAT_EQ(spot->m_World.y, -750.0f);
    p.AddSayneteSpot(P3f(5000.0f, -800.0f, 0.0f), 2);
    vhTrafficCarpet carpet;
    const P3f node(7000.0f, -900.0f, 0.0f);
    // The returned 1 is the side, found from the node's position: its negative y lies on side 1.
    EXPECT_EQ(Segment().AddCarpet(&carpet, &node), 1);
    p.Clear();
    EXPECT_EQ(owner.m_Asked, 1);
    EXPECT_TRUE(p.GetSayneteSpots().empty()) << "a spot without a site is freed by the pavement";
    EXPECT_TRUE(p.GetCarpets().empty());
    ASSERT_EQ(carpet.m_Unlinked.size(), 1u);
    EXPECT_EQ(carpet.m_Unlinked[0], &Segment());
}

TEST_F(simTrafficPavementTest, OnlyEvenPlainPedestriansAreDrawnIntoACarpet)
{
    vhTrafficCarpet carpet;
    const P3f node = Pavement().ToWorld(6000.0f, 600.0f);
    Segment().AddCarpet(&carpet, &node);
    // The odd serial and the child must be refused, the even plain one taken. Serial 30 comes last
    // because the checks after the loop look at what it leaves behind.
    for (const TrafficObjectId id : {Walker(31), Walker(22), Walker(30)})
    {
        Pavement().ClearPedestrians();
        carpet.m_Walkers.clear();
        // Joining is left to chance, so the pedestrian is put back at the same place for up to 300
        // ticks, 10 short of the node along the road.
        for (int tick = 0; tick < 300 && carpet.m_Walkers.empty(); ++tick)
        {
            Pavement().ClearPedestrians();
            Put(id, 5990.0f, 300.0f, 100.0f).m_MayJoinCarpet = 1;
            Tick();
        }
        EXPECT_EQ(carpet.m_Walkers.empty(), id != Walker(30)) << id;
    }
    EXPECT_EQ(Find(Walker(30)), nullptr) << "the carpet took it off the pavement";
    // Unlike m_Walkers, this list isn't emptied between the ids, so a single entry shows that one
    // pedestrian joined over all three.
    ASSERT_EQ(carpet.m_WalkerNodes.size(), 1u);
    EXPECT_EQ(carpet.m_WalkerNodes[0], &node);
    // One put back at the outer edge never joins a carpet.
    carpet.m_Walkers.clear();
    for (int tick = 0; tick < 300; ++tick)
    {
        Pavement().ClearPedestrians();
        Put(Walker(30), 5990.0f, 300.0f, 100.0f);
        Tick();
    }
    EXPECT_TRUE(carpet.m_Walkers.empty());
    // Further off, the pull moves it across toward the node.
    float v = 300.0f;
    // At 100 from the node the pedestrian is pulled but not taken. The loop ends at the first tick
    // that moves it, so v shows exactly one step of 10.
    for (int tick = 0; tick < 300 && v == 300.0f; ++tick)
    {
        Pavement().ClearPedestrians();
        Put(Walker(30), 5900.0f, 300.0f, 0.0f).m_MayJoinCarpet = 1;
        Tick();
        v = Find(Walker(30))->m_V;
    }
    EXPECT_FLOAT_EQ(v, 310.0f);
    // A site that goes withdraws its links first: clearing the traffic tells the sites still linked.
    EXPECT_TRUE(Segment().RemoveCarpet(&carpet, &node));
}

TEST_F(simTrafficPavementTest, TheFollowedPedestrianTurnsBackAndEntersItsBuilding)
{
    s_FollowedId = Walker(30);
    // Walking away: flagged, then stopped after 15 s, then back the other way.
    Put(Walker(30), 7000.0f, 100.0f, 1.0f);
    // At 0.1 s a tick, 15 s take 150 ticks; one more allows for rounding. The speed of 1 keeps it
    // near 7000 meanwhile. It stops even though Put sets m_HasStopped, which bars only the random
    // stops.
    for (int i = 0; i < 151 && Pavement().GetStopped().empty(); ++i)
        Tick();
    EXPECT_EQ(s_Goal.m_GoalReached, 1) << "its door is behind it";
    ASSERT_EQ(Pavement().GetStopped().size(), 1u);
    EXPECT_FLOAT_EQ(s_Goal.m_Spare, 0.0f);
    // A time below zero ends the stop at the next tick, without waiting it out. The list gives
    // read-only access, hence the cast.
    const_cast<simTrafficPavementActor*>(Pavement().GetStopped()[0])->m_Anim.m_RemainingTime = -1.0f;
    Tick();
    ASSERT_NE(Find(Walker(30)), nullptr);
    EXPECT_FLOAT_EQ(Find(Walker(30))->m_Speed, -1.0f);
    // Toward the goal: arrives within dt × 150 and leaves the pavement.
    Pavement().ClearPedestrians();
    // The tick moves it by 100 × 0.05 = 5 to 5995. The door is then 5 away, within 0.05 × 150 =
    // 7.5, so it arrives.
    Put(Walker(30), 5990.0f, 100.0f, 100.0f);
    Tick(0.05f);
    EXPECT_EQ(s_Goal.m_GoalReached, 0);
    EXPECT_EQ(Find(Walker(30)), nullptr);
    EXPECT_GE(RegisteredOpacity(Walker(30)), 0.0f) << "drawn once more as it goes in";
}

TEST_F(simTrafficPavementTest, SelectingSomeoneForACitizenTakesAPasserByNearTheDoor)
{
    struct Case
    {
        TrafficObjectId m_Id;
        float m_U;
        float m_Speed;
        bool m_Chosen;
    };
    // The one chosen must be of category 1, near the door at 6000 and walking away from it, as if
    // it had just come out: 6200 going up or 5800 going down. At 200 it is near enough, at 600 it
    // isn't.
    const Case cases[] = {
        {Walker(30, 1), 6200.0f, 150.0f, true},  {Walker(32, 1), 6200.0f, -150.0f, false},
        {Walker(34, 1), 6600.0f, 150.0f, false}, {Walker(36, 2), 6200.0f, 150.0f, false},
        {Walker(38, 1), 5800.0f, -150.0f, true},
    };
    for (const Case& c : cases)
    {
        Pavement().ClearPedestrians();
        Put(c.m_Id, c.m_U, 0.0f, c.m_Speed);
        // A model of -1 accepts any; these ids are made with model 0, so asking for 3 finds
        // nobody.
        EXPECT_EQ(Pavement().SelectSomeoneAsACitoyen(m_Random, 1, -1, 6000.0f), c.m_Chosen ? c.m_Id : TRAFFIC_NONE)
            << c.m_Id;
        EXPECT_EQ(Pavement().SelectSomeoneAsACitoyen(m_Random, 1, 3, 6000.0f), TRAFFIC_NONE) << "another model";
    }
    // The last case's pedestrian is still on the pavement and was chosen a moment ago; being
    // followed is the one thing that now rules it out.
    s_FollowedId = Walker(38, 1);
    EXPECT_EQ(Pavement().SelectSomeoneAsACitoyen(m_Random, 1, -1, 6000.0f), TRAFFIC_NONE) << "bookmarked";
}

} // namespace
