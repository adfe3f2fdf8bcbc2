// Tests of the housing moves and the job moves of one revaluation group, and of the culture upgrade at work.
#include "simPassTestSupport.h"

#include "simHousingMoves.h"
#include "simJobMoves.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRawSimulationMap.h"

#include <algorithm>
#include <map>

namespace {

class simMovesTest : public simPassTest
{
protected:
    void SetUp() override
    {
        simPassTest::SetUp();
        Parameters().m_FactorInertieDemenagement = 1.0f;
        TownSettings(0, 1.0f);
    }
    simFakeBuilding& House(int32_t culture, int32_t capacity = 4, float attraction = 0.0f)
    {
        simFakeBuilding& b = m_Town.AddHouse(culture);
        b.m_Capacity[6] = capacity;
        for (float& a : b.m_Attraction)
            a = attraction;
        return b;
    }
    // Every house is sampled: seven candidates of each call see the same houses.
    qkVector<entBase*> Group(std::initializer_list<simFakeBuilding*> houses)
    {
        qkVector<entBase*> group;
        for (simFakeBuilding* b : houses)
            group.push_back(b->Entity());
        return group;
    }
    void Step(int64_t ms) { m_City->m_StepClock += ms; }
};

TEST_F(simMovesTest, AGroupWithoutResidentsDoesNothing)
{
    simFakeBuilding& empty = House(0);
    RevaluateHousingGroup(Group({&empty}));
    RevaluateHousingGroup(qkVector<entBase*>());
    EXPECT_TRUE(m_Town.m_Traces.empty());
    EXPECT_TRUE(m_World.m_Events.empty());
}

TEST_F(simMovesTest, WithAnInertiaOf12ASatisfactionOf50MovesOnlyAbove60)
{
    Parameters().m_FactorInertieDemenagement = 1.2f;
    const struct
    {
        float m_Attraction;
        bool m_Moves;
    } cases[] = {{59.0f, false}, {60.0f, false}, {60.5f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Attraction);
        simFakeBuilding& home = House(2, 4, 0.0f);
        simFakeBuilding& better = House(2, 4, c.m_Attraction);
        simCitoyen* z = Resident(2, &home, 50.0f);
        // Seven calls with a stride of 7 sample every house once; the move comes in the call that offers it.
        for (int32_t i = 0; i < 7 && z->GetHome() == home.Entity(); ++i)
            RevaluateHousingGroup(Group({&home}));
        EXPECT_EQ(z->GetHome() == better.Entity(), c.m_Moves);
    }
}

TEST_F(simMovesTest, TimersStartAtTheStayThresholdAndLeaversGoAtTheEndInOrder)
{
    TownSettings(30, 0.5f);
    simFakeBuilding& home = House(1);
    simCitoyen* atThreshold = Resident(1, &home, 30.0f);
    simCitoyen* below = Resident(1, &home, 10.0f);
    simCitoyen* above = Resident(1, &home, 31.0f);
    above->SetDepartureTimer(5);
    // No house is a candidate for anybody: every call samples one of seven houses that are not good candidates.
    m_Town.m_Houses.clear();
    for (int32_t i = 0; i < 7; ++i)
        House(1, 4, 100.0f).m_Good = false;
    RevaluateHousingGroup(Group({&home}));
    const int64_t delay = m_City->GetTownSettings()->GetLeaveDelay(1);
    EXPECT_GT(delay, 0);
    EXPECT_EQ(atThreshold->GetDepartureTimer(), delay) << "at the threshold counts as below it";
    EXPECT_EQ(below->GetDepartureTimer(), delay);
    EXPECT_EQ(above->GetDepartureTimer(), -1) << "above the threshold the timer stops";
    Step(delay - 1);
    RevaluateHousingGroup(Group({&home}));
    EXPECT_FALSE(below->IsLeaving());
    Step(1);
    RevaluateHousingGroup(Group({&home}));
    EXPECT_TRUE(below->IsLeaving());
    EXPECT_TRUE(atThreshold->IsLeaving());
    ASSERT_EQ(Manager().GetLeaving().size(), 2u);
    EXPECT_EQ(Manager().GetLeaving()[0], below) << "the least satisfied was found first";
    EXPECT_EQ(Manager().GetLeaving()[1], atThreshold);
    EXPECT_EQ(home.m_Residents.size(), 1u);
}

TEST_F(simMovesTest, WhenTheCandidatesAreTakenTheOthersAreNotExamined)
{
    TownSettings(90, 0.5f);
    simFakeBuilding& home = House(0, 8, 0.0f);
    // Fourteen houses: a call samples two, and each takes one newcomer.
    for (int32_t i = 0; i < 13; ++i)
        House(0, 4, 80.0f);
    qkVector<simCitoyen*> residents;
    for (int32_t i = 0; i < 4; ++i)
        residents.push_back(Resident(0, &home, 20.0f + float(i)));
    RevaluateHousingGroup(Group({&home}));
    int32_t moved = 0;
    for (simCitoyen* c : residents)
        moved += c->GetHome() != home.Entity() ? 1 : 0;
    EXPECT_EQ(moved, 2);
    for (simCitoyen* c : residents)
    {
        if (c->GetHome() == home.Entity())
        {
            EXPECT_EQ(c->GetDepartureTimer(), -1) << "its timer neither starts nor expires";
        }
    }
}

// The house search stops at the first candidate whose attraction does not beat the resident's bar, yet every house
// keeps the answer of the room test a search through the whole list would have left it: the test a stopped search
// owes a house is made before the house changes, so a home its resident leaves answers as it did before the move.
TEST_F(simMovesTest, ASearchStopsAtTheBarAndTheHousesKeepTheRoomAnswersOfAWholeSearch)
{
    simFakeBuilding* houses[14] = {};
    for (int32_t i = 0; i < 14; ++i)
    {
        houses[i] = &House(0, 4, 0.0f);
        houses[i]->m_Room = false;
    }
    // With the phase at 6 the next call samples the houses 0 and 7: the candidates are A and H.
    simFakeBuilding& a = *houses[0];
    simFakeBuilding& h = *houses[7];
    simFakeBuilding& x = *houses[1];
    a.m_Room = h.m_Room = true;
    for (float& v : a.m_Attraction)
        v = 100.0f;
    for (float& v : h.m_Attraction)
        v = 10.0f;
    simCitoyen* first = Resident(0, &x, 20.0f);
    simCitoyen* mover = Resident(0, &h, 30.0f);
    // A LowLife shares H, so that H has room (two residents) until the mover leaves it.
    simCitoyen* stays = Resident(3, &h, 60.0f);
    static std::map<const entBase*, bool> s_Kept;
    static int32_t s_Candidates = 0;
    s_Kept.clear();
    s_Candidates = 0;
    simCitizenHooks& hooks = simGetCitizenHooks();
    // A house has room unless it holds exactly one resident; each Suits answer is kept, as a house keeps it.
    hooks.m_HouseHasRoomFor = [](const entBase* e, int32_t culture) {
        const simFakeBuilding* b = simFakeTown::Of(e);
        const bool room = b->m_Room && b->m_Residents.size() != 1;
        if (culture == 0)
            s_Kept[e] = room;
        return room;
    };
    // Only the mover wants A.
    static simCitoyen* s_Mover = nullptr;
    s_Mover = mover;
    hooks.m_IsAGoodCandidate = [](entBase*, simCitoyen* c, float) {
        ++s_Candidates;
        return c == s_Mover;
    };
    Manager().SetHousePhase(6);
    RevaluateHousingGroup(Group({&x, &h}));
    EXPECT_EQ(mover->GetHome(), a.Entity());
    EXPECT_EQ(first->GetHome(), x.Entity());
    EXPECT_EQ(stays->GetHome(), h.Entity());
    // The first resident's search stopped at H (10 is not above 20); a whole search would have found H with two
    // residents, so with room, before the mover left it; no later Suits search reached H.
    ASSERT_EQ(s_Kept.count(h.Entity()), 1u);
    EXPECT_TRUE(s_Kept[h.Entity()]);
    EXPECT_TRUE(s_Kept[a.Entity()]);
    // The first resident was offered A only (a whole search: A and H), the mover A; the LowLife's bar stops at H.
    EXPECT_EQ(s_Candidates, 2);
}

TEST_F(simMovesTest, ACultureOverItsCapLosesOnlyResidentsBelowTheMeanOfTheHomeOwnersCount)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    simFakeBuilding& crowded = House(4);
    simFakeBuilding& quiet = House(4);
    crowded.m_Owner = 1;
    quiet.m_Owner = 2;
    players.GetPlayer(1)->AddBuilding(crowded.Entity());
    players.GetPlayer(2)->AddBuilding(quiet.Entity());
    simCitoyen* low = Resident(4, &crowded, 10.0f);
    simCitoyen* mean = Resident(4, &crowded, 40.0f);
    simCitoyen* high = Resident(4, &crowded, 70.0f);
    simCitoyen* elsewhere = Resident(4, &quiet, 10.0f);
    m_City->m_CultureCap[4] = 2;
    m_City->m_CultureSatisfaction[4] = 40.0f;
    RevaluateHousingGroup(Group({&crowded, &quiet}));
    EXPECT_TRUE(low->IsLeaving());
    EXPECT_FALSE(mean->IsLeaving()) << "exactly at the mean it stays";
    EXPECT_FALSE(high->IsLeaving());
    EXPECT_FALSE(elsewhere->IsLeaving()) << "its home's owner has one Fringe, below the cap";
}

// The owner's count is taken only where a cap lies below the places taken in its houses; a cap at them or above
// sends nobody away, and a cap one below them still does.
TEST_F(simMovesTest, ACapAtThePlacesTakenInTheOwnersHousesSendsNobodyAwayAndOneBelowThemDoes)
{
    for (const uint32_t cap : {3u, 4u, 2u})
    {
        SCOPED_TRACE(cap);
        simPlayerManager players(nullptr);
        players.CreatePlayers(2);
        simFakeBuilding& crowded = House(4);
        crowded.m_Owner = 1;
        players.GetPlayer(1)->AddBuilding(crowded.Entity());
        simCitoyen* low = Resident(4, &crowded, 10.0f);
        Resident(4, &crowded, 40.0f);
        Resident(4, &crowded, 70.0f);
        for (uint32_t& each : m_City->m_CultureCap)
            each = 100000;
        m_City->m_CultureCap[4] = cap;
        m_City->m_CultureSatisfaction[4] = 40.0f;
        RevaluateHousingGroup(Group({&crowded}));
        EXPECT_EQ(low->IsLeaving(), cap < 3u);
    }
}

class simJobMovesTest : public simMovesTest
{
protected:
    // The workplace's value at the worker's home: its own (activity 4) and the best reachable (activity 3).
    void Values(simFakeBuilding& home, int32_t culture, simFakeBuilding* current, float own, simFakeBuilding* best,
                float bestValue)
    {
        Reach(home, 4, culture, current, own);
        Reach(home, 3, culture, best, bestValue);
    }
};

TEST_F(simJobMovesTest, AWorkerSwitchesOnlyForAJobBetterByTheHonesty)
{
    Parameters().m_HonestyJob = 1.5f;
    const struct
    {
        float m_Best;
        bool m_Switches;
    } cases[] = {{15.0f, false}, {15.5f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Best);
        simFakeBuilding& home = House(2);
        simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 3});
        simFakeBuilding& better = m_Town.AddWorkplace({0, 0, 3});
        simCitoyen* w = Resident(2, &home);
        w->TakeJob(Offer(work, m_Town.Path({1})));
        Manager().ResetHires();
        Values(home, 2, &work, 10.0f, &better, c.m_Best);
        RevaluateJobGroup(qkVector<entBase*>{work.Entity()});
        EXPECT_EQ(w->GetJob() == better.Entity(), c.m_Switches);
        EXPECT_FLOAT_EQ(w->GetPlaceValue(simSLOT_JOB), c.m_Switches ? c.m_Best : 10.0f);
    }
}

TEST_F(simJobMovesTest, AWorkerWhoseBestJobIsItsOwnNeverSwitches)
{
    Parameters().m_HonestyJob = 0.0f;
    simFakeBuilding& home = House(2);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 3});
    simCitoyen* w = Resident(2, &home);
    w->TakeJob(Offer(work, m_Town.Path({1})));
    Values(home, 2, &work, 10.0f, &work, 90.0f);
    RevaluateJobGroup(qkVector<entBase*>{work.Entity()});
    EXPECT_EQ(w->GetJob(), work.Entity());
}

TEST_F(simJobMovesTest, AFarWorkerQuitsAndTheHistoryIsRecordedAtItsOldWorkplace)
{
    simFakeBuilding& home = House(2);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 3});
    work.m_X = 77.0f;
    simCitoyen* w = Resident(2, &home);
    w->TakeJob(Offer(work, m_Town.Path({1})));
    // Its workplace is no longer reachable (no activity-4 value) and no other job is.
    RevaluateJobGroup(qkVector<entBase*>{work.Entity()});
    EXPECT_FALSE(w->HasJob());
    ASSERT_EQ(m_World.m_Events.size(), 1u);
    EXPECT_EQ(m_World.m_Events[0].m_Kind, 2);
    EXPECT_EQ(m_World.m_Events[0].m_X, 77.0f);
    EXPECT_NE(std::find(m_Town.m_Traces.begin(), m_Town.m_Traces.end(), "Job -1 eCulture_ALLAM (far) 0x0"),
              m_Town.m_Traces.end());
    EXPECT_EQ(m_World.m_Resets, 6) << "activity 4 cleared per culture and workplace";
    EXPECT_EQ(m_World.m_Spreads, 6);
}

TEST_F(simJobMovesTest, WorkersAreExaminedByPosition)
{
    simFakeBuilding& home = House(2);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 3});
    simCitoyen* first = Resident(2, &home);
    simCitoyen* second = Resident(2, &home);
    first->TakeJob(Offer(work, m_Town.Path({1})));
    second->TakeJob(Offer(work, m_Town.Path({1})));
    // Neither reaches its job: the first quits, the second takes its position and waits for the next run.
    RevaluateJobGroup(qkVector<entBase*>{work.Entity()});
    EXPECT_FALSE(first->HasJob());
    EXPECT_EQ(second->GetJob(), work.Entity());
    RevaluateJobGroup(qkVector<entBase*>{work.Entity()});
    EXPECT_FALSE(second->HasJob());
}

TEST_F(simJobMovesTest, HiredAtYearFiveWithARequiredYearAWorkerRisesOnlyAfterYearSix)
{
    Parameters().m_RequiredTime = 1.0f;
    Parameters().m_RequiredEducation = 0.1f;
    simMapManagerModule& maps = Maps();
    maps.GetLayer(3)->SetValueAtCell(0, 0, 0.5f);
    const struct
    {
        float m_Year;
        bool m_Rises;
    } cases[] = {{5.99f, false}, {6.0f, false}, {6.01f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Year);
        simFakeBuilding& home = House(2);
        simFakeBuilding& work = m_Town.AddWorkplace({1, 0, 3});
        simCitoyen* w = Resident(2, &home);
        w->TakeJob(Offer(work, m_Town.Path({1})));
        w->m_TimeCurrentJob = 5.0f;
        m_City->SetTimeYear(c.m_Year);
        EXPECT_EQ(TryUpgradeWorker(w, work.m_Job.get(), 0), c.m_Rises);
        EXPECT_EQ(w->GetCulture(), c.m_Rises ? 0 : 2);
        EXPECT_TRUE(work.m_Job->HasWorker(w));
    }
}

TEST_F(simJobMovesTest, APreppyNeverRisesAndALowLifeRisesToOneOfItsTwoTargets)
{
    const int32_t* targets = nullptr;
    EXPECT_EQ(simGetUpgradeTargets(1, targets), 0);
    ASSERT_EQ(simGetUpgradeTargets(3, targets), 2);
    EXPECT_EQ(targets[0], 2);
    EXPECT_EQ(targets[1], 4);
    Parameters().m_RequiredTime = -1.0f;
    Parameters().m_RequiredEducation = -1.0f;
    m_City->SetTimeYear(3.0f);
    simFakeBuilding& home = House(3);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 1, 1, 2, 1});
    simCitoyen* preppy = Resident(1, &home);
    simCitoyen* a = Resident(3, &home);
    simCitoyen* b = Resident(3, &home);
    for (simCitoyen* c : {preppy, a, b})
        c->TakeJob(Offer(work, m_Town.Path({1})));
    EXPECT_FALSE(TryCultureUpgradeAtWork(work.m_Job.get(), 1));
    EXPECT_TRUE(TryCultureUpgradeAtWork(work.m_Job.get(), 3));
    EXPECT_TRUE((a->GetCulture() == 2 || a->GetCulture() == 4) && b->GetCulture() == 3) << "one worker a call";
    EXPECT_EQ(preppy->GetCulture(), 1);
}

} // namespace
