// Tests of the citizen revaluation: which housed citizens change culture after how long, and to which culture.
#include "simPassTestSupport.h"

#include "simCitizenRevaluation.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"

namespace {

class simCitizenRevaluationTest : public simPassTest
{
protected:
    void SetUp() override
    {
        simPassTest::SetUp();
        // Two years down with a job, three up without one, for every culture.
        for (uint32_t c = 0; c < 6; ++c)
        {
            simCultureInfo* info = new simCultureInfo();
            info->index = c;
            info->timeDownCulture = 2.0f;
            info->timeUpgradeCulture = 3.0f;
            m_Cultures.infos.push_back(info);
        }
        static int32_t s_Recomputed = 0;
        s_Recomputed = 0;
        m_Recomputed = &s_Recomputed;
        simGetCitizenHooks().m_RecomputeHouseCulture = [](entBase*) { ++s_Recomputed; };
    }
    // A housed citizen of the culture: working since that year, or jobless since that year.
    simCitoyen* Citizen(int32_t culture, bool working, float since, simFakeBuilding& home)
    {
        simCitoyen* c = Resident(culture, &home);
        if (working)
        {
            c->SetPlace(simSLOT_JOB, m_Town.AddWorkplace({1, 1, 1, 1, 1, 1}, culture).Entity(), 1.0f);
            c->m_TimeCurrentJob = since;
        }
        else
            c->m_TimeCurrentJobless = since;
        return c;
    }

    simCultureManager m_Cultures;
    simCitizenRevaluation m_Revaluation;
    int32_t* m_Recomputed = nullptr;
};

TEST_F(simCitizenRevaluationTest, EachCultureTurnsToItsNeighbourOnceItsTimeHasCome)
{
    const struct
    {
        int32_t m_From;
        bool m_Working;
        float m_Fringe; // the home's attraction for Fringe and for Suits; 50 for every other culture
        int32_t m_To;
    } cases[] = {
        {0, true, 50.0f, 1},  {5, true, 50.0f, 1},  {2, true, 50.0f, 0},  {3, true, 60.0f, 4},  {3, true, 50.0f, 2},
        {4, true, 50.0f, 5},  {1, true, 50.0f, 1},  {0, false, 50.0f, 2}, {1, false, 60.0f, 0}, {1, false, 50.0f, 5},
        {2, false, 50.0f, 3}, {4, false, 50.0f, 3}, {5, false, 50.0f, 4}, {3, false, 50.0f, 3},
    };
    m_City->SetTimeYear(10.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_From << (c.m_Working ? " working" : " jobless"));
        simFakeBuilding& home = m_Town.AddHouse(-1);
        for (float& a : home.m_Attraction)
            a = 50.0f;
        home.m_Attraction[simCULTURE_FRINGE] = c.m_Fringe;
        home.m_Attraction[simCULTURE_SUITS] = c.m_Fringe;
        simCitoyen* z = Citizen(c.m_From, c.m_Working, 0.0f, home);
        const int32_t before = *m_Recomputed;
        m_Revaluation.Revaluate({z});
        EXPECT_EQ(z->GetCulture(), c.m_To);
        EXPECT_EQ(*m_Recomputed - before, c.m_To != c.m_From ? 1 : 0) << "the home recomputes its culture";
    }
}

// A worker's time runs from the day it took its job, a jobless citizen's from the day it lost its last one.
TEST_F(simCitizenRevaluationTest, TheTimeIsCountedFromTheJobOrItsLossAndTheHomelessAreLeftAlone)
{
    simFakeBuilding& home = m_Town.AddHouse(-1);
    m_City->SetTimeYear(10.0f);
    // With a job: 2 years at least; without: 3 years at least.
    simCitoyen* justUnder = Citizen(0, true, 8.5f, home);
    simCitoyen* exactly = Citizen(0, true, 8.0f, home);
    simCitoyen* joblessShort = Citizen(0, false, 7.5f, home);
    simCitoyen* joblessLong = Citizen(0, false, 7.0f, home);
    simCitoyen* homeless = Resident(0);
    homeless->m_TimeCurrentJobless = 0.0f;
    m_Revaluation.Revaluate({justUnder, exactly, joblessShort, joblessLong, homeless, nullptr});
    EXPECT_EQ(justUnder->GetCulture(), 0);
    EXPECT_EQ(exactly->GetCulture(), 1);
    EXPECT_EQ(joblessShort->GetCulture(), 0);
    EXPECT_EQ(joblessLong->GetCulture(), 2);
    EXPECT_EQ(homeless->GetCulture(), 0);
    EXPECT_EQ(Manager().GetCitizenCount(1), 1u) << "the manager counts the new culture";
}

// A worker whose culture changes moves within its workplace's job component when the workplace has a job for the
// new culture, and leaves the job when it has none; its job path's traffic goes with it either way.
TEST_F(simCitizenRevaluationTest, AWorkerMovesWithinItsJobOrLeavesItAndItsTrafficFollows)
{
    const struct
    {
        const char* m_Name;
        std::vector<int32_t> m_Jobs;
        bool m_Stays;
    } cases[] = {
        {"a job for the new culture", {1, 0, 1, 0, 0, 0}, true},
        {"no job for the new culture", {0, 0, 1, 0, 0, 0}, false},
    };
    m_City->SetTimeYear(10.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        simFakeBuilding& home = m_Town.AddHouse(-1);
        simFakeBuilding& work = m_Town.AddWorkplace(c.m_Jobs, simCULTURE_ALLAM);
        simCitoyen* z = Resident(simCULTURE_ALLAM, &home);
        z->TakeJob(Offer(work, m_Town.Path({7})));
        ASSERT_TRUE(z->HasJob());
        z->m_TimeCurrentJob = 0.0f;
        ASSERT_EQ(m_Town.Traffic(7, simCULTURE_ALLAM), 1);
        m_Revaluation.Revaluate({z});
        EXPECT_EQ(z->GetCulture(), simCULTURE_SUITS) << "an AllAm at work rises to Suits";
        EXPECT_EQ(z->HasJob(), c.m_Stays);
        EXPECT_EQ(work.m_Job->HasWorker(z), c.m_Stays);
        EXPECT_EQ(work.m_Job->GetWorkersOfCultureCount(simCULTURE_ALLAM), 0);
        EXPECT_EQ(work.m_Job->GetWorkersOfCultureCount(simCULTURE_SUITS), c.m_Stays ? 1 : 0);
        EXPECT_EQ(m_Town.Traffic(7, simCULTURE_ALLAM), 0);
        EXPECT_EQ(m_Town.Traffic(7, simCULTURE_SUITS), c.m_Stays ? 1 : 0);
        if (z->HasJob())
            z->LeaveJob(false);
        EXPECT_EQ(m_Town.Traffic(7, simCULTURE_SUITS), 0) << "leaving takes off what was counted";
    }
}

} // namespace
