// Tests of the identities' searches among the pavement pedestrians: the citizen a pedestrian stands for, a
// pedestrian for a citizen, and the followed pedestrian's goal door.
#include "simCitizenIdentityManager.h"

#include "genCameraModule.h"
#include "qkINI.h"
#include "qkRandom.h"
#include "simCitizenIdentity.h"
#include "simCitizenTestSupport.h"
#include "simCitoyenSelection.h"
#include "simSelectionHooks.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"
#include "vhTestPath.h"
#include "vhTrafficRoads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

simTrafficRoadSegment* s_Traffic = nullptr;

// One road from (0, 0) to (12000, 0); every door opens on it. Doors at y < 0 are on side 1 (distance from the
// start point), those at y > 0 on side 0 (distance from the end point).
class simCitizenIdentitySearchTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        simTrafficManager::ResetSettings();
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetSegmentEnds = [](srdMeshSegment*, int32_t, simSegmentEnds& ends) {
            ends.m_AX = 0.0f;
            ends.m_BX = 12000.0f;
            ends.m_IdA = 1;
            ends.m_IdB = 2;
            ends.m_Length = 12000.0f;
            return true;
        };
        h.m_GetDoor = [](const entBase* e, float& x, float& y, srdMeshSegment*& segment) {
            x = simFakeTown::Of(e)->m_X;
            y = simFakeTown::Of(e)->m_Y;
            segment = simFakeTown::Current()->Segment(0);
            return true;
        };
        simGetSelectionHooks().m_ProjectOnCentreLine = [](srdMeshSegment*, float x, float, float& distance,
                                                          float& length) {
            distance = x;
            length = 12000.0f;
            return true;
        };
        simTrafficHooks& t = simGetTrafficHooks();
        t.m_IsSphereInView = [](const P3f&, float) { return true; };
        t.m_GetSegmentTraffic = [](srdMeshSegment* segment) {
            return segment == simFakeTown::Current()->Segment(0) ? s_Traffic : nullptr;
        };
        m_Camera.SetCurrentCameraType(GCM_CAMERA_STREET);
        qkINI cultures;
        ASSERT_TRUE(cultures.Load((std::string(VH_DATA_DIR) + "/system/cultures.ini").c_str(), false, false));
        m_Traffic.Init(cultures, nullptr);
        m_Traffic.GetBank().SetRandom(m_Random);
        vhTrafficNetwork::DeadEnd(m_Net, 12000.0f);
        s_Traffic = m_Traffic.AddSegment(&m_Net.m_Roads[0]);
        s_Traffic->m_PedestriansActive = 1;
        m_Identities.SetRandom(m_Random);
        m_Identities.SetTextLookup([](const char*) { return qkUniString(); });
    }
    void TearDown() override
    {
        simCitizenHooks& h = simGetCitizenHooks();
        h.m_GetSegmentEnds = nullptr;
        h.m_GetDoor = nullptr;
        simGetSelectionHooks().m_ProjectOnCentreLine = nullptr;
        simTrafficHooks& t = simGetTrafficHooks();
        t.m_IsSphereInView = nullptr;
        t.m_GetSegmentTraffic = nullptr;
        s_Traffic = nullptr;
        simTrafficManager::ResetSettings();
        simCitizenTest::TearDown();
    }
    simFakeBuilding& House(float x, float y)
    {
        simFakeBuilding& b = m_Town.AddHouse(2);
        b.m_X = x;
        b.m_Y = y;
        return b;
    }
    // A pedestrian of culture 2 on pavement 1 at u, walking at the speed given.
    TrafficObjectId Walk(uint32_t serial, float u, float speed)
    {
        const TrafficObjectId id = MakeTrafficObjectId(false, 2, 0, serial);
        simTrafficPavement& pavement = s_Traffic->GetPavement(1);
        pavement.InsertPedestrian(id, u, 10.0f);
        pavement.GetPedestrians().back().m_Speed = speed;
        return id;
    }

    genCameraModule m_Camera{nullptr};
    qkRandom m_Random{77};
    vhTrafficNetwork m_Net;
    simTrafficManager m_Traffic;
    simCitizenIdentityManager m_Identities;
};

} // namespace

TEST_F(simCitizenIdentitySearchTest, APedestrianStandsForSomeoneWhoseDoorLiesAheadOnItsSide)
{
    simFakeBuilding& ahead = House(6000.0f, -800.0f);
    simFakeBuilding& behind = House(4000.0f, -800.0f);
    simFakeBuilding& across = House(6000.0f, 800.0f);
    simCitoyen* front = Citizen(2, &ahead);
    Citizen(0, &ahead);
    simCitoyen* back = Citizen(2, &behind);
    Citizen(2, &across);
    const TrafficObjectId id = Walk(30, 5000.0f, 150.0f);
    P3f position;
    EXPECT_EQ(m_Identities.FindMatchingCitizenFromID(int32_t(id), &position), front);
    EXPECT_FLOAT_EQ(position.x, 6000.0f);
    EXPECT_FLOAT_EQ(position.y, -950.0f) << "the door's place at the pavement's building edge";
    // Nobody ahead: one behind; nobody on its side: none.
    ahead.m_Residents.clear();
    EXPECT_EQ(m_Identities.FindMatchingCitizenFromID(int32_t(id), nullptr), back);
    behind.m_Residents.clear();
    EXPECT_EQ(m_Identities.FindMatchingCitizenFromID(int32_t(id), nullptr), nullptr);
    // A pedestrian no segment holds stands for nobody.
    EXPECT_EQ(m_Identities.FindMatchingCitizenFromID(int32_t(MakeTrafficObjectId(false, 2, 0, 99)), nullptr), nullptr);
    // A worker whose workplace door lies ahead.
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 5, 0, 0, 0});
    work.m_X = 7000.0f;
    work.m_Y = -800.0f;
    simCitoyen* worker = Citizen(2, &House(100.0f, 800.0f));
    ASSERT_TRUE(work.m_Job->AddWorker(worker));
    EXPECT_EQ(m_Identities.FindMatchingCitizenFromID(int32_t(id), nullptr), worker);
    simCitizenIdentity identity;
    EXPECT_TRUE(m_Identities.IdentifyPedestrian(identity, int32_t(id)));
    EXPECT_EQ(identity.m_Citizen, worker);
    EXPECT_EQ(identity.m_PedestrianId, int32_t(id));
}

TEST_F(simCitizenIdentitySearchTest, ACitizenAtHomeGetsAPasserByAtItsDoorOrAnyFigureOfItsCulture)
{
    simCitoyen* citizen = Citizen(2, &House(6000.0f, -800.0f));
    const TrafficObjectId passing = Walk(30, 6200.0f, 150.0f);
    Walk(32, 6200.0f, -150.0f);
    EXPECT_EQ(m_Identities.SelectSomeoneAsACitoyen(citizen, -1, false), -1) << "at home, nothing random";
    EXPECT_EQ(m_Identities.SelectSomeoneAsACitoyen(citizen, -1, true), int32_t(passing));
    EXPECT_TRUE(s_Traffic->m_Forced != 0);
    s_Traffic->GetPavement(1).ClearPedestrians();
    Walk(34, 9000.0f, 150.0f);
    const int32_t any = m_Identities.SelectSomeoneAsACitoyen(citizen, -1, true);
    ASSERT_NE(any, -1);
    EXPECT_EQ(TrafficCategoryOf(TrafficObjectId(any)), 2);
    // Filling an identity for the citizen: a pedestrian chosen for it, then the identity built.
    simCitizenIdentity identity;
    EXPECT_TRUE(m_Identities.FillIdentityForCitizen(identity, citizen, 0));
    EXPECT_EQ(identity.m_Citizen, citizen);
    EXPECT_NE(identity.m_PedestrianId, -1);
    EXPECT_GE(identity.m_Age, 18);
    simCitizenIdentity none;
    EXPECT_FALSE(m_Identities.FillIdentityForCitizen(none, nullptr, 0));
}

TEST_F(simCitizenIdentitySearchTest, TheGoalIsReachedOnceTheHomeDoorIsBehind)
{
    simCitoyen* citizen = Citizen(2, &House(6000.0f, -800.0f));
    simCitizenIdentity identity;
    identity.m_Citizen = citizen;
    struct Case
    {
        float m_U;
        float m_Speed;
        int32_t m_Reached;
    };
    for (const Case& c :
         {Case{5000.0f, 150.0f, 0}, Case{6500.0f, 150.0f, 1}, Case{6500.0f, -150.0f, 0}, Case{5000.0f, -150.0f, 1}})
    {
        s_Traffic->GetPavement(1).ClearPedestrians();
        identity.m_PedestrianId = int32_t(Walk(30, c.m_U, c.m_Speed));
        identity.m_GoalReached = -1;
        m_Identities.FindGoalForPedestrian(identity);
        EXPECT_EQ(identity.m_GoalReached, c.m_Reached) << c.m_U << " " << c.m_Speed;
        EXPECT_FLOAT_EQ(identity.m_HomeDoor, 6000.0f);
    }
    // On the other side's pavement the home's door is not its goal: nothing changes.
    s_Traffic->GetPavement(1).ClearPedestrians();
    const TrafficObjectId other = MakeTrafficObjectId(false, 2, 0, 40);
    s_Traffic->GetPavement(0).InsertPedestrian(other, 3000.0f, 10.0f);
    identity.m_PedestrianId = int32_t(other);
    identity.m_GoalReached = -1;
    m_Identities.FindGoalForPedestrian(identity);
    EXPECT_EQ(identity.m_GoalReached, -1);
}

TEST_F(simCitizenIdentitySearchTest, PickedCitizensFillTheOverlaysSlotsUntilTheyLeave)
{
    // The identity manager answers the citizen manager's entries unless something else filled them first.
    simCitizenHooks& h = simGetCitizenHooks();
    h.m_FillIdentityForCitizen = nullptr;
    h.m_ForgetCitizen = nullptr;
    simCitoyen* citizen = Citizen(2, &House(6000.0f, -800.0f));
    simCitoyen* other = Citizen(2, &House(3000.0f, -800.0f));
    Walk(30, 6200.0f, 150.0f);
    {
        simCitizenIdentityManager picks;
        picks.SetRandom(m_Random);
        picks.SetTextLookup([](const char*) { return qkUniString(); });
        ASSERT_TRUE(h.m_FillIdentityForCitizen.IsFilled());
        EXPECT_TRUE(h.m_FillIdentityForCitizen(3, citizen, 0));
        EXPECT_TRUE(h.m_FillIdentityForCitizen(4, other, 0));
        const simCitizenIdentityRef picked = picks.GetPickedIdentity(3);
        ASSERT_TRUE(picked);
        EXPECT_EQ(picked->m_Citizen, citizen);
        EXPECT_NE(picked->m_PedestrianId, -1);
        EXPECT_GE(picked->m_Age, 18);
        // Slots outside the twenty and citizens without a figure fill nothing; a failed fill empties its slot.
        EXPECT_FALSE(h.m_FillIdentityForCitizen(20, citizen, 0));
        EXPECT_FALSE(h.m_FillIdentityForCitizen(-1, citizen, 0));
        EXPECT_FALSE(h.m_FillIdentityForCitizen(4, nullptr, 0));
        EXPECT_FALSE(picks.GetPickedIdentity(4));
        EXPECT_TRUE(h.m_FillIdentityForCitizen(4, other, 0));
        // A leaving citizen's slot empties; the overlay's own reference keeps the identity alive.
        h.m_ForgetCitizen(citizen);
        EXPECT_FALSE(picks.GetPickedIdentity(3));
        EXPECT_TRUE(picks.GetPickedIdentity(4));
        EXPECT_EQ(picked->m_Citizen, citizen);
        h.m_ForgetCitizen(nullptr);
        EXPECT_FALSE(picks.GetPickedIdentity(4));
    }
    EXPECT_FALSE(h.m_FillIdentityForCitizen.IsFilled());
    EXPECT_FALSE(h.m_ForgetCitizen.IsFilled());
}

TEST_F(simCitizenIdentitySearchTest, ACloseUpCameraPlacesACitizenAtWorkOnAPasserByAtItsDoor)
{
    // Without a city the hour is 13.5: a worker is at work.
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 5, 0, 0, 0});
    work.m_X = 6000.0f;
    work.m_Y = -800.0f;
    simCitoyen* citizen = Citizen(2, &House(100.0f, 800.0f));
    citizen->TakeJob(Offer(work, m_Town.Path({0}), 4.0f));
    ASSERT_EQ(simCitoyenSelection::WhatIsHeDoing(citizen, nullptr), 2);
    const TrafficObjectId passing = Walk(30, 6200.0f, 150.0f);
    simCitoyenSelection selection;
    qmMatrix at;
    at.SetTranslationMatrix(P3f(100.0f, 200.0f, 10.0f));
    m_Traffic.GetBank().BeginFrame();
    m_Traffic.GetBank().AddPedestrian(passing, at, 1.0f, 0);
    P3f seen;
    ASSERT_TRUE(m_Traffic.GetBank().GetInstancePosition(passing, seen));
    struct Case
    {
        E_GCM_CameraParam m_Type;
        bool m_OnFigure;
    };
    for (const Case& c :
         {Case{GCM_CAMERA_STREET, true}, Case{GCM_CAMERA_NEIGHBOUR, true}, Case{GCM_CAMERA_FIRST_PERSON, true},
          Case{GCM_CAMERA_THIRD_PERSON, true}, Case{GCM_CAMERA_UP, true}, Case{GCM_CAMERA_GAME, false},
          Case{GCM_CAMERA_FREE, false}, Case{GCM_CAMERA_MAPPY, false}})
    {
        const E_GCM_CameraParam types[4] = {GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME, c.m_Type};
        m_Camera.SetParamTypes(types, 4);
        simCitizenIdentity identity;
        identity.m_Citizen = citizen;
        const P3f place = selection.GetCitizenLocation(&identity);
        if (c.m_OnFigure)
        {
            EXPECT_EQ(identity.m_PedestrianId, int32_t(passing)) << c.m_Type;
            EXPECT_FLOAT_EQ(place.x, 100.0f) << c.m_Type;
            EXPECT_FLOAT_EQ(place.y, 200.0f) << c.m_Type;
            EXPECT_EQ(identity.m_Activity, 4) << "at work";
            EXPECT_EQ(identity.m_GoalReached, 1) << "its door is behind the passer-by";
        }
        else
        {
            EXPECT_EQ(identity.m_PedestrianId, -1) << c.m_Type;
            EXPECT_FLOAT_EQ(place.x, 6000.0f) << "the workplace's position, camera " << c.m_Type;
            EXPECT_FLOAT_EQ(place.y, -800.0f) << c.m_Type;
        }
    }
    // A figure the graphics do not know this frame leaves the citizen at its workplace.
    const E_GCM_CameraParam street[4] = {GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET, GCM_CAMERA_STREET};
    m_Camera.SetParamTypes(street, 4);
    m_Traffic.GetBank().BeginFrame();
    simCitizenIdentity unseen;
    unseen.m_Citizen = citizen;
    const P3f place = selection.GetCitizenLocation(&unseen);
    EXPECT_EQ(unseen.m_PedestrianId, int32_t(passing));
    EXPECT_FLOAT_EQ(place.x, 6000.0f);
}

// Following a citizen whom no cached identity shows: the identity manager finds it a pedestrian (the passer-by at
// its door), the traffic picks that pedestrian, and the next update binds it to the citizen.
TEST_F(simCitizenIdentitySearchTest, FollowingAnUncachedCitizenPicksAPedestrianForIt)
{
    simCitoyen* citizen = Citizen(2, &House(6000.0f, -800.0f));
    const TrafficObjectId passing = Walk(30, 6200.0f, 150.0f);
    simCitoyenSelection selection;
    m_Traffic.GetBank().SetPickedId(TRAFFIC_NONE);
    selection.SelectSomeoneAsACitoyen(citizen);
    EXPECT_EQ(m_Traffic.GetBank().GetPickedId(), passing);
    selection.Update(int32_t(passing));
    ASSERT_NE(selection.GetCurrent(), nullptr);
    EXPECT_EQ(selection.GetCurrent()->m_Identity->m_Citizen, citizen);
    EXPECT_EQ(selection.GetCurrent()->m_Identity->m_PedestrianId, int32_t(passing));
    // Followed again, the cached identity's pedestrian is picked without a new search.
    m_Traffic.GetBank().SetPickedId(TRAFFIC_NONE);
    s_Traffic->GetPavement(1).ClearPedestrians();
    selection.SelectSomeoneAsACitoyen(citizen);
    EXPECT_EQ(m_Traffic.GetBank().GetPickedId(), passing);
}

// Following a citizen no pedestrian stands for (a street without figures, as in a run without a display): the
// panel opens at once on an identity of the citizen with pedestrian -1, nothing is picked or left pending, the
// frame's synchronisation without a pick keeps it, and following the citizen again opens the same slot.
TEST_F(simCitizenIdentitySearchTest, FollowingACitizenWithoutAFigureOpensThePanelOnItsIdentity)
{
    simCitoyen* citizen = Citizen(2, &House(6000.0f, -800.0f));
    static const simCitizenIdentity* s_Opened = nullptr;
    static int s_Opens = 0;
    s_Opened = nullptr;
    s_Opens = 0;
    simGetSelectionHooks().m_OpenCitizenPanel = [](simCitizenIdentity* identity) {
        s_Opened = identity;
        ++s_Opens;
    };
    simCitoyenSelection selection;
    m_Traffic.GetBank().SetPickedId(TRAFFIC_NONE);
    selection.FollowWithoutFigure(citizen);
    EXPECT_EQ(m_Traffic.GetBank().GetPickedId(), TRAFFIC_NONE);
    ASSERT_NE(selection.GetCurrent(), nullptr);
    EXPECT_EQ(s_Opens, 1);
    EXPECT_EQ(s_Opened, selection.GetCurrent()->m_Identity.get());
    EXPECT_EQ(s_Opened->m_Citizen, citizen);
    EXPECT_EQ(s_Opened->m_PedestrianId, -1);
    EXPECT_EQ(selection.GetPending(), nullptr);
    selection.Update(-1);
    ASSERT_NE(selection.GetCurrent(), nullptr);
    EXPECT_EQ(selection.GetCurrent()->m_Identity.get(), s_Opened);
    const simCitizenIdentity* first = s_Opened;
    selection.FollowWithoutFigure(citizen);
    EXPECT_EQ(s_Opens, 2);
    EXPECT_EQ(s_Opened, first);
    // Nobody to follow: nothing opens.
    selection.FollowWithoutFigure(nullptr);
    EXPECT_EQ(s_Opens, 2);
    simGetSelectionHooks().m_OpenCitizenPanel = nullptr;
}
