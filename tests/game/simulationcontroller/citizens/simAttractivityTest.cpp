// Tests of the door evaluation, the housing attraction update, the cultural peace and the training.
#include "simPassTestSupport.h"

#include "simAttractivity.h"
#include "simFunction.h"
#include "simRawSimulationMap.h"

#include <cmath>

namespace {

using simAttractivityTest = simPassTest;

// Two ends of one segment, 100 long, with the values and buildings a test gives.
struct simDoorCase
{
    const char* m_Name;
    // Position of the door as a fraction of the segment, 0 at the first end and 1 at the second;
    // the test multiplies it by 100 for the door's x.
    float m_T;
    float m_ValueA;
    float m_ValueB;
    float m_Expected;
    // Id of the building the evaluation must choose; 0 when neither end has a value above 0.
    uint32_t m_Chosen;
};

TEST_F(simAttractivityTest, TheDoorBlendsTheEndsAlongTheSegmentAndChoosesTheBetterScore)
{
    // Static, so that the hook's lambda can read it without a capture and each case can change
    // what the hook returns.
    static simSegmentEnds s_Ends;
    m_Hooks.m_GetSegmentEnds = [](srdMeshSegment*, int32_t index, simSegmentEnds& ends) {
        ends = s_Ends;
        // The calls below pass 2 and 3, so only index 2 + 6 x 3 = 20 is answered with ends; an
        // evaluation that combined the two numbers otherwise would be told there are none.
        return index == 2 + 6 * 3;
    };
    // The value is A x (1 - t) + B x t: at a quarter of the way, 40 x 0.75 + 0 x 0.25 = 30. Each
    // end's share is also its score, 30 against 0 there, so A is chosen. In the last case the
    // plain blend would be -0.5, yet 0 is expected: a negative value does not pull the result
    // below zero.
    const simDoorCase cases[] = {
        {"a door at the first end gets its value", 0.0f, 40.0f, 10.0f, 40.0f, 0xA},
        {"a door at the second end gets its value", 1.0f, 40.0f, 10.0f, 10.0f, 0xB},
        {"a quarter of the way", 0.25f, 40.0f, 0.0f, 30.0f, 0xA},
        {"only the first end: its building whenever it scores", 0.9f, 40.0f, 0.0f, 4.0f, 0xA},
        {"a tie chooses the second end", 0.5f, 10.0f, 10.0f, 10.0f, 0xB},
        {"no value at either end", 0.5f, 0.0f, -1.0f, 0.0f, 0},
    };
    for (const simDoorCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        s_Ends = simSegmentEnds{};
        s_Ends.m_BX = 100.0f;
        s_Ends.m_Length = 100.0f;
        s_Ends.m_ValueA = c.m_ValueA;
        s_Ends.m_ValueB = c.m_ValueB;
        s_Ends.m_IdA = 0xA;
        s_Ends.m_IdB = 0xB;
        // 99 is none of the expected ids, so the check fails if the evaluation leaves the output
        // unwritten, also when it chooses nothing.
        uint32_t chosen = 99;
        const float value = ComputeAttractivityAtDoor(m_Town.Segment(0), 100.0f * c.m_T, 0.0f, 2, 3, chosen);
        EXPECT_NEAR(value, c.m_Expected, 1e-4f);
        EXPECT_EQ(chosen, c.m_Chosen);
    }
    uint32_t chosen = 99;
    EXPECT_EQ(ComputeAttractivityAtDoor(nullptr, 0.0f, 0.0f, 2, 3, chosen), 0.0f) << "no segment near the door";
    EXPECT_EQ(chosen, 0u);
}

TEST_F(simAttractivityTest, ABuildingsAccessOnTheSegmentMovesItsScore)
{
    // The building of the first end has its access at 0.8 of the segment; the door is at 0.8 too.
    static simSegmentEnds s_Ends;
    s_Ends.m_BX = 100.0f;
    s_Ends.m_Length = 100.0f;
    s_Ends.m_ValueA = 10.0f;
    s_Ends.m_ValueB = 12.0f;
    // The first end has the lower value, 10 against 12, and lies farther from the door, so it can
    // win only through its building's access.
    simFakeBuilding& a = m_Town.AddWorkplace({1});
    a.m_X = 80.0f;
    s_Ends.m_IdA = a.m_Id;
    s_Ends.m_IdB = 0x77;
    m_Hooks.m_GetSegmentEnds = [](srdMeshSegment*, int32_t, simSegmentEnds& ends) {
        ends = s_Ends;
        return true;
    };
    // A's door lies on A's own segment, which the door evaluation is given.
    srdMeshSegment* own = reinterpret_cast<srdMeshSegment*>(a.Entity());
    uint32_t chosen = 0;
    // scoreA = 1.8 x 10 x 1 = 18, scoreB = 12 x (1 - 0.2) = 9.6.
    EXPECT_NEAR(ComputeAttractivityAtDoor(own, 80.0f, 0.0f, 0, 3, chosen), 11.6f, 1e-4f);
    // The access changes the choice and not the value: 11.6 is still the plain blend, 10 x 0.2 +
    // 12 x 0.8.
    EXPECT_EQ(chosen, a.m_Id);
    // On another segment the access counts as 0: scoreA = 10 x 0.2 = 2.
    ComputeAttractivityAtDoor(m_Town.Segment(3), 80.0f, 0.0f, 0, 3, chosen);
    // The second end keeps its 9.6 and now beats 2, though the door and both values are the same
    // as before.
    EXPECT_EQ(chosen, 0x77u);
}

TEST_F(simAttractivityTest, TheAttractionUpdateStoresEachCulturesFormulaAtEveryHouse)
{
    simFakeBuilding& a = m_Town.AddHouse(0);
    simFakeBuilding& b = m_Town.AddHouse(1);
    // A leftover value, so that the 0 expected afterwards proves that the update wrote to the
    // house.
    a.m_Attraction[3] = 7.0f;
    UpdateStandingUpdate();
    // Without the cultures read every formula gives 0; each house was the formulas' subject once.
    EXPECT_EQ(a.m_Attraction[3], 0.0f);
    // Two subjects for two houses: a house is made the subject once for all its cultures, not once
    // per culture, and in the order the houses were added.
    ASSERT_EQ(m_Town.m_Subjects.size(), 2u);
    EXPECT_EQ(m_Town.m_Subjects[0], a.Entity());
    EXPECT_EQ(m_Town.m_Subjects[1], b.Entity());
}

TEST_F(simAttractivityTest, PeaceAmongFriendsIsTheMaximumAndHostilityAddsToThePeace)
{
    simMapManagerModule& maps = Maps();
    simFakeBuilding& house = m_Town.AddHouse(0);
    house.m_X = 400.0f;
    house.m_Y = 400.0f;
    // Far below the maximum, so that reaching 50 in one update shows a direct set and not a step
    // towards it.
    m_World.m_Peace[house.Entity()] = -30.0f;
    Parameters().m_ConflictBorneMax = 50.0f;
    // With this coefficient at 0, the expected sum further down needs only the friend and enemy
    // terms.
    Parameters().m_CalmingCoefFromMap = 0.0f;
    // Suits among Preppy (rich friends).
    maps.GetLayer(7 + 1)->SetValueAtCell(0, 0, 0.5f);
    ComputeCulturalPeace();
    EXPECT_EQ(m_World.m_Peace[house.Entity()], 50.0f) << "whatever its previous peace";
    // Fringe are enemies of Suits: the sum of the terms is added to the peace.
    maps.GetLayer(7 + 4)->SetValueAtCell(0, 0, 0.5f);
    // The first update left 50 here. The friends' 0.5 is still in its layer, so the second update
    // adds two terms to this 10, one for the friends and one for the enemies.
    m_World.m_Peace[house.Entity()] = 10.0f;
    ComputeCulturalPeace();
    const float expected =
        10.0f + 0.5f * Parameters().m_ConflictCultureCoefFriendRich + 0.5f * Parameters().m_ConflictCultureCoefEnemy;
    EXPECT_NEAR(m_World.m_Peace[house.Entity()], expected, 1e-3f);
    EXPECT_EQ(simGetCultureRelation(0, 4), -2);
    EXPECT_EQ(simGetCultureRelation(3, 2), 2);
    EXPECT_EQ(simGetCultureRelation(0, 6), 0);
}

TEST_F(simAttractivityTest, TrainingTenSuitsOfFortyJobsForTwentyStudentsRunsEveryFifthOfAYear)
{
    simFunction* functions = m_City->GetFunctions();
    const std::string ini = (m_Temp.Path() / "SimFunctions.ini").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // InitFromFile reads it.
    std::ofstream(ini) << "[COMPUTE0]\nfunc=CulturalUpgradeByTraining\ntime=3\nstart=0\nopen=1\n";
    functions->InitFromFile(ini.c_str());
    // Called after the functions are loaded and before the training runs, so that the training
    // does not go on with an entry from an earlier list.
    simForgetTrainingEntry();
    ASSERT_EQ(functions->GetEntryCount(), 1u);
    simFakeBuilding& school = m_Town.AddWorkplace({10, 0, 0, 0, 0, 0, 0});
    school.m_JobData->m_TotalJob = 40;
    school.m_JobData->m_JobCulture[0] = 40;
    m_World.m_Students[school.Entity()] = 20;
    simFakeBuilding& house = m_Town.AddHouse(0);
    house.m_Capacity[6] = 20;
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(school.m_Job->AddWorker(Resident(0, &house)));
    simCitoyen* lowlife = Resident(3, &house);
    m_World.m_TrainingLists[0].push_back(school.Entity());
    CulturalUpgradeByTraining();
    // Ten of forty jobs are filled, which gives a quarter of the twenty students, 5; one year
    // divided by 5 is 0.2.
    EXPECT_NEAR(functions->GetEntry(0)->GetPeriodYears(), 0.2f, 1e-6f);
    EXPECT_TRUE(m_World.m_Training[school.Entity()]);
    // Of one LowLife and no AllAm the draw r mod 1 = 0 <= 1 upgrades the LowLife to AllAm.
    EXPECT_EQ(lowlife->GetCulture(), 2);
    // One run upgrades one resident, and the record holds the new culture, 2.
    ASSERT_EQ(m_World.m_Upgrades.size(), 1u);
    EXPECT_EQ(m_World.m_Upgrades[0].second, 2);
}

TEST_F(simAttractivityTest, WithoutTrainingBuildingsThePeriodIsOneYearAndNobodyChanges)
{
    simFunction* functions = m_City->GetFunctions();
    const std::string ini = (m_Temp.Path() / "SimFunctions.ini").string();
    std::ofstream(ini) << "[COMPUTE0]\nfunc=CulturalUpgradeByTraining\ntime=3\nstart=0\nopen=1\n";
    functions->InitFromFile(ini.c_str());
    simForgetTrainingEntry();
    simFakeBuilding& house = m_Town.AddHouse(0);
    simCitoyen* lowlife = Resident(3, &house);
    // A building of no jobs adds nothing to the capacity.
    simFakeBuilding& empty = m_Town.AddWorkplace({});
    m_World.m_TrainingLists[1].push_back(empty.Entity());
    CulturalUpgradeByTraining();
    // With no capacity there is nothing to divide the year by, so the period is a whole year.
    EXPECT_FLOAT_EQ(functions->GetEntry(0)->GetPeriodYears(), 1.0f);
    EXPECT_EQ(lowlife->GetCulture(), 3);
    EXPECT_FALSE(m_World.m_Training[empty.Entity()]);
}

TEST_F(simAttractivityTest, AHomeRefusingAllAmKeepsItsLowLife)
{
    simFakeBuilding& refusing = m_Town.AddHouse(3);
    refusing.m_Accepts = false;
    simCitoyen* kept = Resident(3, &refusing);
    qkVector<entBase*> houses{refusing.Entity()};
    // The only resident of culture 3 lives in a house that refuses, so the call reports false and
    // changes nobody.
    EXPECT_FALSE(UpgradeResidentCulture(3, 2, houses));
    EXPECT_EQ(kept->GetCulture(), 3);
    simFakeBuilding& open = m_Town.AddHouse(3);
    simFakeBuilding& work = m_Town.AddWorkplace({0, 0, 0, 2});
    // A resident of another culture, housed ahead of the worker, whom the search for culture 3 has
    // to pass over.
    Resident(5, &open);
    simCitoyen* worker = Resident(3, &open);
    worker->TakeJob(Offer(work, m_Town.Path({1})));
    // The refusing house stays first in the list, so the upgrade has to go on past it to reach the
    // open one.
    houses.push_back(open.Entity());
    EXPECT_TRUE(UpgradeResidentCulture(3, 2, houses));
    EXPECT_EQ(worker->GetCulture(), 2);
    EXPECT_FALSE(worker->HasJob()) << "it leaves its job before it changes culture";
}

} // namespace
