// Tests of the followed citizen: the phases of the working day, the slot cache, the spare slot for bookmarks and
// the citizen panel's opening and closing.
#include "simCitoyenSelection.h"

#include "simBookmarkCitoyenManager.h"
#include "simCitizenIdentityManager.h"
#include "simCitizenTestSupport.h"
#include "simSelectionHooks.h"
#include "simTrafficHooks.h"
#include "wdControllerBase.h"
#include "wdSituation.h"

#include <gtest/gtest.h>

namespace {

int32_t s_Opened = 0;
int32_t s_Closed = 0;
int64_t s_Now = 0;

class simCitoyenSelectionTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        s_Opened = s_Closed = 0;
        s_Now = 0;
        simSelectionHooks& hooks = simGetSelectionHooks();
        hooks.m_OpenCitizenPanel = [](simCitizenIdentity*) { ++s_Opened; };
        hooks.m_CloseCitizenPanel = [] { ++s_Closed; };
        m_Identities.SetTextLookup([](const char*) { return qkUniString(); });
        m_Selection.SetClock([] { return s_Now; });
        m_Bookmarks.Ignite("");
    }
    void TearDown() override
    {
        m_Bookmarks.Shutdown();
        simSelectionHooks& hooks = simGetSelectionHooks();
        hooks.m_OpenCitizenPanel = nullptr;
        hooks.m_CloseCitizenPanel = nullptr;
        simCitizenTest::TearDown();
    }
    // A worker whose number is n and whose job path costs the value given.
    simCitoyen* Worker(uint32_t n, float cost)
    {
        simFakeBuilding& home = m_Town.AddHouse(0);
        simFakeBuilding& work = m_Town.AddWorkplace({5, 5, 5, 5, 5, 5});
        simCitoyen* c = Citizen(0, &home);
        c->SetGuid(1000 + n);
        c->TakeJob(Offer(work, m_Town.Path({1}), cost));
        return c;
    }
    // The next picked pedestrian stands for the citizen.
    void Follow(simCitoyen* citizen, int32_t pedestrian)
    {
        m_Selection.SelectSomeoneAsACitoyen(citizen);
        m_Selection.Update(pedestrian);
    }

    vhKeptHooks m_KeptSelection;
    wdControllerBase m_Controller;
    simBookmarkCitoyenManager m_Bookmarks{&m_Controller};
    simCitizenIdentityManager m_Identities;
    simCitoyenSelection m_Selection;
};

} // namespace

TEST_F(simCitoyenSelectionTest, ThePhasesOfTheWorkingDay)
{
    // Number 50, path cost 40: leaves at 7.5 h, walks 1 h, works until 16.5 h, home at 17.5 h.
    simCitoyen* worker = Worker(50, 40.0f);
    const struct
    {
        float m_Hour;
        int32_t m_Phase;
        float m_Fraction;
    } cases[] = {{0.0f, 0, 0.0f},  {7.49f, 0, 0.0f}, {7.5f, 1, 0.0f},  {8.0f, 1, 0.5f},  {8.5f, 2, 0.0f},
                 {16.4f, 2, 0.0f}, {16.5f, 3, 0.0f}, {17.0f, 3, 0.5f}, {17.5f, 4, 0.0f}, {23.9f, 4, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Hour);
        float fraction = -1.0f;
        EXPECT_EQ(simCitoyenSelection::WhatIsHeDoingAt(worker, c.m_Hour, &fraction), c.m_Phase);
        EXPECT_NEAR(fraction, c.m_Fraction, 1e-5f);
    }
    // A jobless citizen is always at home before work, and the fraction is not written.
    simCitoyen* jobless = Citizen(0, &m_Town.AddHouse(0));
    float fraction = -1.0f;
    EXPECT_EQ(simCitoyenSelection::WhatIsHeDoingAt(jobless, 8.0f, &fraction), 0);
    EXPECT_EQ(fraction, -1.0f);
    // The hour of the cycle at the start of a game, and always within the day.
    EXPECT_NEAR(simCitoyenSelection::HourOfDay(0.0f), 12.0f * std::fmod(8.0f * 0.078125f + 0.5f, 2.0f), 1e-5f);
    EXPECT_GE(simCitoyenSelection::HourOfDay(0.37f), 0.0f);
    EXPECT_LT(simCitoyenSelection::HourOfDay(0.37f), 24.0f);
}

TEST_F(simCitoyenSelectionTest, AFullCacheReusesTheSlotShownMostRecently)
{
    std::vector<simCitoyen*> citizens;
    for (int32_t i = 0; i < 10; ++i)
    {
        citizens.push_back(Citizen(0, &m_Town.AddHouse(0)));
        s_Now = i == 4 ? 900 : 10 * i;
        Follow(citizens.back(), 100 + i);
        ASSERT_NE(m_Selection.GetCurrent(), nullptr);
        EXPECT_EQ(m_Selection.GetCurrent(), &m_Selection.GetSlot(uint32_t(i)));
        EXPECT_EQ(m_Selection.GetCurrent()->m_Identity->m_Citizen, citizens.back());
        EXPECT_GE(m_Selection.GetCurrent()->m_Identity->m_Age, 18);
    }
    EXPECT_EQ(s_Opened, 10);
    // Following a cached pedestrian again takes its own slot.
    Follow(citizens[2], 102);
    EXPECT_EQ(m_Selection.GetCurrent(), &m_Selection.GetSlot(2));
    // A new one reuses slot 4, shown last at 900.
    simCitoyen* newcomer = Citizen(0, &m_Town.AddHouse(0));
    Follow(newcomer, 555);
    EXPECT_EQ(m_Selection.GetCurrent(), &m_Selection.GetSlot(4));
    EXPECT_EQ(m_Selection.GetSlot(4).m_Identity->m_PedestrianId, 555);
    EXPECT_EQ(m_Selection.GetSlot(4).m_Identity->m_Citizen, newcomer);

    // Update(-1) twice closes the panel once.
    const int32_t closed = s_Closed;
    m_Selection.Update(-1);
    m_Selection.Update(-1);
    EXPECT_EQ(s_Closed, closed + 1);
    EXPECT_EQ(simCitoyenSelection::GetFollowedPedestrian(), -1);

    // A citizen that leaves is dropped from the cache.
    m_Selection.ForgetCitizen(citizens[0]);
    EXPECT_FALSE(m_Selection.GetSlot(0).m_Identity);
}

TEST_F(simCitoyenSelectionTest, ABookmarkedPedestrianShowsThroughTheSpareSlot)
{
    simCitoyen* citizen = Citizen(0, &m_Town.AddHouse(0));
    auto identity = std::make_shared<simCitizenIdentity>();
    identity->m_Citizen = citizen;
    identity->m_PedestrianId = 4242;
    wdSetLoadedVersion(wdDATA_VERSION);
    m_Bookmarks.AddBookmark(identity);
    m_Selection.Update(4242);
    EXPECT_EQ(m_Selection.GetCurrent(), &m_Selection.GetSpare());
    EXPECT_EQ(m_Selection.GetSpare().m_Identity, identity);
    for (uint32_t i = 0; i < simCitoyenSelection::SLOT_COUNT; ++i)
        EXPECT_FALSE(m_Selection.GetSlot(i).m_Identity);
    EXPECT_EQ(s_Opened, 1);

    // The citizen leaves: the spare forgets it, the panel closes, the bookmark goes at the drop.
    citizen->SetLeaving();
    m_Selection.ForgetCitizen(citizen);
    EXPECT_EQ(m_Selection.GetCurrent(), nullptr);
    EXPECT_FALSE(m_Selection.GetSpare().m_Identity);
    EXPECT_FALSE(m_Bookmarks.GetBookmark(0));
    EXPECT_EQ(identity.use_count(), 1);

    // A pedestrian that matches nobody leaves nobody followed.
    m_Selection.Update(999);
    EXPECT_EQ(m_Selection.GetCurrent(), nullptr);
}

TEST_F(simCitoyenSelectionTest, DoorSidesAndSegmentDirections)
{
    // Segment 1 runs from point 1 at (0, 0) to point 2 at (1000, 0); segment 2 from point 2 to point 3.
    simCitizenHooks& h = simGetCitizenHooks();
    h.m_GetSegmentEnds = [](srdMeshSegment* segment, int32_t, simSegmentEnds& ends) {
        const bool first = segment == simFakeTown::Current()->Segment(1);
        ends.m_AX = first ? 0.0f : 1000.0f;
        ends.m_BX = first ? 1000.0f : 2000.0f;
        ends.m_IdA = first ? 1 : 2;
        ends.m_IdB = first ? 2 : 3;
        ends.m_Length = 1000.0f;
        return true;
    };
    h.m_GetDoor = [](const entBase* e, float& x, float& y, srdMeshSegment*& segment) {
        x = simFakeTown::Of(e)->m_X;
        y = simFakeTown::Of(e)->m_Y;
        segment = simFakeTown::Current()->Segment(1);
        return true;
    };
    simSelectionHooks& s = simGetSelectionHooks();
    s.m_ProjectOnCentreLine = [](srdMeshSegment*, float x, float, float& distance, float& length) {
        distance = x;
        length = 1000.0f;
        return true;
    };
    simFakeBuilding& right = m_Town.AddHouse(0);
    right.m_X = 300.0f;
    right.m_Y = -200.0f;
    simFakeBuilding& left = m_Town.AddHouse(0);
    left.m_X = 300.0f;
    left.m_Y = 200.0f;
    float distance = -1.0f;
    EXPECT_EQ(simCitoyenSelection::DoorDistance(right.Entity(), distance), 1);
    EXPECT_EQ(distance, 300.0f);
    EXPECT_EQ(simCitoyenSelection::DoorDistance(left.Entity(), distance), 0);
    EXPECT_EQ(distance, 700.0f);
    s.m_ProjectOnCentreLine = nullptr;
    distance = -1.0f;
    EXPECT_EQ(simCitoyenSelection::DoorDistance(left.Entity(), distance), -1) << "no centre line";
    EXPECT_EQ(distance, -1.0f);

    // The walk crosses segment 2 from its first end point when the next segment, 1, touches that point.
    const simPath path = m_Town.Path({1, 2});
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(&path, 0, m_Town.Segment(2)), 1);
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(&path, 1, m_Town.Segment(1)), 0);
    // Outside the path the neighbour is the second segment (index -1) or the second-to-last: 1 when the
    // segment's first end point is not one of the neighbour's.
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(&path, 0xFFFFFFFFu, m_Town.Segment(1)), 1);
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(&path, 7, m_Town.Segment(2)), 0);
    // A walk of two segments, home door at 300 on the first, workplace door at 1700 on the second.
    s.m_ProjectOnCentreLine = [](srdMeshSegment* segment, float x, float, float& distance, float& length) {
        distance = segment == simFakeTown::Current()->Segment(1) ? x : x - 1000.0f;
        length = 1000.0f;
        return true;
    };
    h.m_GetDoor = [](const entBase* e, float& x, float& y, srdMeshSegment*& segment) {
        x = simFakeTown::Of(e)->m_X;
        y = simFakeTown::Of(e)->m_Y;
        segment = nullptr;
        return true;
    };
    simFakeBuilding& home = m_Town.AddHouse(0);
    home.m_X = 300.0f;
    simFakeBuilding& work = m_Town.AddWorkplace({5, 5, 5, 5, 5, 5});
    work.m_X = 1700.0f;
    simCitoyen* walker = Citizen(0, &home);
    walker->TakeJob(Offer(work, path, 1400.0f));
    const struct
    {
        bool m_HomeSide;
        float m_T;
        float m_X;
    } walks[] = {{false, 0.0f, 300.0f}, {false, 0.25f, 650.0f}, {false, 0.75f, 1350.0f}, {false, 1.0f, 1700.0f},
                 {true, 0.0f, 1700.0f}, {true, 0.25f, 1350.0f}, {true, 0.75f, 650.0f},   {true, 1.0f, 300.0f}};
    for (const auto& w : walks)
    {
        SCOPED_TRACE(w.m_T);
        EXPECT_NEAR(simCitoyenSelection::PlaceAlongPath(walker, path, w.m_HomeSide, w.m_T).x, w.m_X, 0.5f);
    }
    // A path cost above the walked length still stops the walker at the workplace's door.
    simCitoyen* slow = Citizen(0, &home);
    slow->TakeJob(Offer(work, path, 2000.0f));
    EXPECT_NEAR(simCitoyenSelection::PlaceAlongPath(slow, path, false, 1.0f).x, 1700.0f, 0.5f);

    const simPath single = m_Town.Path({1});
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(&single, 3, m_Town.Segment(1)), -1);
    EXPECT_EQ(simCitoyenSelection::SegmentDirection(nullptr, 0, m_Town.Segment(1)), 0);
}

TEST_F(simCitoyenSelectionTest, TheTrafficFindsTheFollowedPedestriansIdentityWhileTheSelectionLives)
{
    simCitoyen* citizen = Citizen(0, &m_Town.AddHouse(0));
    Follow(citizen, 555);
    simTrafficHooks& traffic = simGetTrafficHooks();
    ASSERT_TRUE(bool(traffic.m_GetFollowedIdentity));
    ASSERT_NE(m_Selection.GetCurrent(), nullptr);
    EXPECT_EQ(traffic.m_GetFollowedIdentity(555), m_Selection.GetCurrent()->m_Identity.get());
    EXPECT_TRUE(traffic.m_IsFollowed(555));
    EXPECT_EQ(traffic.m_GetFollowedIdentity(556), nullptr);
    EXPECT_FALSE(traffic.m_IsFollowed(TRAFFIC_NONE));
}
