// Tests of the culture queries: job and activity components, the culture of buildings and emitters, counts over
// residents and citizens, and the culture ladder.
#include "simCitizenTestSupport.h"
#include "simCultureManager.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

#include <algorithm>
#include <cfloat>
#include <vector>

namespace {

using simCultureTest = simCitizenTest;

TEST_F(simCultureTest, AJobComponentTakesWorkersOnlyWhereItsCultureHasPlaces)
{
    // One job for culture 0 and two for culture 2; the cultures not listed get none.
    simFakeBuilding& work = m_Town.AddWorkplace({1, 0, 2});
    simCitoyen* suit = Citizen(0);
    simCitoyen* preppy = Citizen(1);
    EXPECT_TRUE(work.m_Job->AddWorker(suit));
    EXPECT_FALSE(work.m_Job->AddWorker(suit)) << "a worker is listed once";
    EXPECT_FALSE(work.m_Job->AddWorker(preppy)) << "no job for the culture";
    EXPECT_FALSE(work.m_Job->HasFreeJob(0));
    EXPECT_TRUE(work.m_Job->HasFreeJob(2));
    EXPECT_EQ(simGetFreeJobsOfCulture(work.Entity(), 2), 2);
    EXPECT_EQ(simGetFreeJobs(work.Entity()), 2);
    EXPECT_EQ(simGetWorkerCount(work.Entity()), 1);
    EXPECT_EQ(simGetJobCountOfCulture(work.Entity(), -1), 0);
    work.m_Job->RemoveWorker(suit);
    // Removing a worker who is no longer listed does nothing. If it still lowered the count, the
    // workplace would offer more jobs than it has.
    work.m_Job->RemoveWorker(suit);
    EXPECT_EQ(simGetWorkerCountOfCulture(work.Entity(), 0), 0) << "never below 0";
    work.m_JobData->m_IncomeByCitoyen = 30;
    work.m_Job->AddWorker(suit);
    // The payroll is the income per citizen times the workers present, here one worker at 30.
    EXPECT_EQ(work.m_Job->GetPayroll(), 30);
}

TEST_F(simCultureTest, AForeignCultureLosesItsJobSatisfactionOnceItHasAsManyWorkers)
{
    // The second argument makes culture 0 the emitter's own. The loop below gives each culture a
    // different satisfaction, from 0.5 for culture 0 to 1.0 for culture 5, so a result shows whose
    // value was returned.
    simFakeBuilding& work = m_Town.AddWorkplace({3, 0, 3}, 0);
    for (int32_t c = 0; c < 6; ++c)
        work.m_JobData->m_JobSatisfaction[c] = 0.5f + 0.1f * float(c);
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(2, false), 0.0f) << "0 foreign workers, 0 of its own";
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(0, false), 0.5f);
    work.m_Job->AddWorker(Citizen(0));
    // The foreign culture's value counts only while it has strictly fewer workers than the
    // emitter's culture: 0 against 1 gives 0.7, 1 against 1 gives 0, and 1 against 2 gives 0.7
    // again.
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(2, false), 0.7f);
    work.m_Job->AddWorker(Citizen(2));
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(2, false), 0.0f) << "as many as the emitter's culture";
    work.m_Job->AddWorker(Citizen(0));
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(2, false), 0.7f);
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(4, true), 0.9f);
    // Without a culture of its own the emitter satisfies nobody, not even culture 0, which had its
    // 0.5 before.
    work.m_JobData->m_DominantCulture = -1;
    EXPECT_FLOAT_EQ(work.m_Job->GetJobSatisfaction(0, false), 0.0f);
}

TEST_F(simCultureTest, TheCultureOfBuildingsAndEmitters)
{
    simFakeBuilding& house = m_Town.AddHouse(-1);
    // The house gets a job component of culture 3 to show the order of the checks: a housing
    // answers with its own culture, even -1, and its jobs are not asked.
    house.m_JobData = std::make_unique<simTransmitterJob>();
    house.m_JobData->m_DominantCulture = 3;
    house.m_Job = std::make_unique<simJobComponent>(house.m_JobData.get());
    EXPECT_EQ(simGetEntityCulture(house.Entity()), -1) << "a housing without culture, even with a job component";
    simFakeBuilding& work = m_Town.AddWorkplace({1}, 4);
    EXPECT_EQ(simGetEntityCulture(work.Entity()), 4);
    simFakeBuilding& bar = m_Town.AddActivity(3);
    EXPECT_EQ(simGetEntityCulture(bar.Entity()), -1) << "no satisfaction above 0";
    bar.m_ActivityData->m_Satisfaction[1] = 0.5f;
    bar.m_ActivityData->m_Satisfaction[5] = 0.5f;
    EXPECT_EQ(simGetEntityCulture(bar.Entity()), 1) << "the lowest index wins a tie";
    // The prototype query works on the emitters' data alone. Without job data it falls back to the
    // activity's, and with neither it gives -1.
    EXPECT_EQ(simGetPrototypeCulture(nullptr, bar.m_ActivityData.get()), 1);
    EXPECT_EQ(simGetPrototypeCulture(nullptr, nullptr), -1);

    float value = 0.0f;
    EXPECT_EQ(simGetLowestSatisfactionCulture(nullptr, value), -1);
    // Without data the value is still written, as the largest float, so a caller looking for a
    // minimum can compare it directly.
    EXPECT_EQ(value, FLT_MAX);
    work.m_JobData->m_JobSatisfaction[2] = 0.4f;
    work.m_JobData->m_JobSatisfaction[3] = 0.2f;
    work.m_JobData->m_JobSatisfaction[5] = 0.2f;
    // Cultures 3 and 5 share the lowest value of 0.2, and the lower index wins.
    EXPECT_EQ(simGetLowestSatisfactionCulture(work.m_JobData.get(), value), 3);
    EXPECT_FLOAT_EQ(value, 0.2f);

    EXPECT_EQ(simGetMostAttractedCulture(house.Entity()), 0) << "all equal: the first";
    house.m_Attraction[4] = 2.0f;
    EXPECT_EQ(simGetMostAttractedCulture(house.Entity()), 4);
}

TEST_F(simCultureTest, ActivityComponentsCountCustomersUpToTheirMaximum)
{
    // The argument is the greatest number of customers. Two are accepted below and the third is
    // refused.
    simFakeBuilding& bar = m_Town.AddActivity(2);
    bar.m_ActivityData->m_IncomeByCitoyen = 3;
    simCitoyen none(-1);
    EXPECT_FALSE(bar.m_Activity->AddCustomer(&none)) << "a citizen without culture";
    simCitoyen* a = Citizen(1);
    EXPECT_TRUE(bar.m_Activity->AddCustomer(a));
    EXPECT_TRUE(bar.m_Activity->AddCustomer(Citizen(2)));
    EXPECT_TRUE(bar.m_Activity->IsFull());
    EXPECT_FALSE(bar.m_Activity->AddCustomer(Citizen(3)));
    // Two customers at an income of 3 each.
    EXPECT_FLOAT_EQ(bar.m_Activity->GetIncome(), 6.0f);
    bar.m_Activity->RemoveCustomer(a);
    EXPECT_FALSE(bar.m_Activity->HasCustomer(a));
    EXPECT_EQ(bar.m_Activity->GetCustomerCount(), 1);
    bar.m_ActivityData->m_Satisfaction[1] = 0.8f;
    // Satisfaction is given per culture, but it counts only for the kinds of activity that are
    // switched on. Kind 0 stays off, so the same culture gets 0 there.
    bar.m_ActivityData->m_ActivityType[1] = true;
    EXPECT_FLOAT_EQ(bar.m_Activity->GetSatisfaction(1, 1), 0.8f);
    EXPECT_FLOAT_EQ(bar.m_Activity->GetSatisfaction(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(bar.m_Activity->GetSatisfaction(3, 1), 0.0f) << "kind 3 is never offered";
}

TEST_F(simCultureTest, CountsOverResidentsAndCitizens)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    simFakeBuilding& work = m_Town.AddWorkplace({2, 2});
    simFakeBuilding& bar = m_Town.AddActivity(5);
    simCitoyen* a = Citizen(0, &house);
    simCitoyen* b = Citizen(0, &house);
    Citizen(1, &house);
    // Only the first of the three residents takes a job. That leaves two jobless in the house, one
    // of culture 0 and one of culture 1.
    a->TakeJob(Offer(work, {}));
    a->SetPlace(simSLOT_ENTERTAINMENT, bar.Entity(), 1.0f);
    a->SetSatisfaction(0.2f);
    b->SetSatisfaction(0.6f);
    EXPECT_EQ(simCountResidentsOfCulture(house.Entity(), 0), 2);
    EXPECT_EQ(simCountEmployedResidentsOfCulture(house.Entity(), 0), 1);
    EXPECT_EQ(simCountJoblessResidents(house.Entity()), 2);
    EXPECT_EQ(simCountJoblessResidentsOfCulture(house.Entity(), 0), 1);
    EXPECT_EQ(simCountCitizensOfCulture(0), 2);
    EXPECT_EQ(simCountEmployedOfCulture(0), 1);
    EXPECT_EQ(simCountEntertainedOfCulture(0), 1);
    EXPECT_EQ(simCountJobless(), 2);
    EXPECT_EQ(simCountJoblessOfCulture(1), 1);
    // The mean of 0.2 and 0.6.
    EXPECT_FLOAT_EQ(simGetMeanSatisfaction(0), 0.4f);
    EXPECT_FLOAT_EQ(simGetMeanSatisfaction(5), 0.0f) << "no citizen: 0, no division by zero";
}

// The panel keeps its counts and means between frames: after every kind of change they are what a fresh count
// over the local player's houses and a fresh mean over the citizens give.
TEST_F(simCultureTest, ThePanelsKeptFiguresFollowEveryChangeOfTheCitizens)
{
    simCultureManager cultures;
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    players.SetCurrentPlayer(1);
    simFakeBuilding& mine = m_Town.AddHouse(0);
    simFakeBuilding& also = m_Town.AddHouse(0);
    simFakeBuilding& theirs = m_Town.AddHouse(0);
    players.GetPlayer(1)->AddBuilding(mine.Entity());
    players.GetPlayer(1)->AddBuilding(also.Entity());
    players.GetPlayer(2)->AddBuilding(theirs.Entity());
    // Compares the panel with figures worked out anew. Each call also fills the panel's kept
    // figures, so the next change meets figures that are already stored and must be noticed for
    // the next comparison to hold.
    auto expectFresh = [&](const char* step) {
        SCOPED_TRACE(step);
        simCulturePanel panel;
        cultures.FillCulturePanel(panel);
        int32_t counts[6] = {};
        // The counts cover only the houses of the local player, while the means cover every
        // citizen of the town. Without a local player the expected counts stay 0.
        if (const simPlayer* local = players.GetCurrentPlayerRecord())
            local->CountInhabitantsByCulture(counts);
        for (int32_t c = 0; c < 6; ++c)
        {
            EXPECT_EQ(panel.m_Counts[c], counts[c]) << "culture " << c;
            EXPECT_FLOAT_EQ(panel.m_Satisfaction[c], std::clamp(simGetMeanSatisfaction(c), 0.0f, 100.0f))
                << "culture " << c;
        }
        // A second fill with nothing changed gives the same.
        simCulturePanel again;
        cultures.FillCulturePanel(again);
        EXPECT_EQ(std::vector<int32_t>(again.m_Counts, again.m_Counts + 6),
                  std::vector<int32_t>(panel.m_Counts, panel.m_Counts + 6));
    };
    expectFresh("empty");
    simCitoyen* a = Citizen(0, &mine);
    simCitoyen* b = Citizen(2, &also);
    simCitoyen* c = Citizen(2, &theirs);
    a->SetSatisfaction(10.0f);
    b->SetSatisfaction(40.0f);
    // Culture 2 now has a count of 1, since this citizen lives with another player, but a mean of
    // (40 + 70) / 2 = 55.
    c->SetSatisfaction(70.0f);
    expectFresh("three citizens");
    b->SetSatisfaction(55.0f);
    expectFresh("a satisfaction");
    // The move changes neither culture nor satisfaction. Only the count of culture 0 drops, from 1
    // to 0, so watching the citizens' own values would not be enough.
    m_Hooks.m_RemoveResident(mine.Entity(), a, false);
    m_Hooks.m_AddResident(theirs.Entity(), a, false);
    expectFresh("a move to another player's house");
    b->SetCulture(4);
    expectFresh("a culture");
    // No citizen changes here, but the residents of the lost house leave the local player's count.
    // The next two steps, a house gained and a switch of player, likewise change the counts
    // without touching a citizen.
    EXPECT_TRUE(players.GetPlayer(1)->RemoveBuilding(also.Entity()));
    expectFresh("a house lost");
    players.GetPlayer(1)->AddBuilding(theirs.Entity());
    expectFresh("a house gained");
    players.SetCurrentPlayer(2);
    expectFresh("another local player");
    Citizen(5, &theirs)->SetSatisfaction(90.0f);
    expectFresh("a newcomer");
}

// The means of every culture in one pass are the one-culture means bit for bit, over a town of uneven
// satisfactions where the order of the sums shows.
TEST_F(simCultureTest, TheMeansOfAllCulturesInOnePassAreEachCulturesMean)
{
    simFakeBuilding& house = m_Town.AddHouse(0);
    // The remainder by 5 spreads 40 citizens over cultures 0 to 4, eight each, and leaves culture
    // 5 empty.
    for (int32_t i = 0; i < 40; ++i)
        Citizen(i % 5, &house)->SetSatisfaction(0.1f + 0.37f * float(i % 7) + 1e-3f * float(i));
    // The start value of -1 is no possible mean here, so an entry the function left unwritten
    // would show, above all the one of the empty culture.
    float means[6] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    simGetMeanSatisfactions(means);
    // The comparison is exact on purpose. Float sums depend on their order, so both functions must
    // add the citizens of a culture in the same order.
    for (int32_t c = 0; c < 6; ++c)
        EXPECT_EQ(means[c], simGetMeanSatisfaction(c)) << c;
    EXPECT_EQ(means[5], 0.0f) << "no citizen of that culture";
}

TEST_F(simCultureTest, TheCultureLadder)
{
    // The two directions are separate tables and not each other's inverse: culture 0 goes down to
    // 2 and 2 up to 0, but 5 goes up to 1 while 1 has no way down. Cultures 1 and 3 lead nowhere,
    // and an index outside 0 to 5 gives -1 both ways.
    const struct
    {
        int32_t m_Culture;
        int32_t m_Up;
        int32_t m_Down;
    } cases[] = {{0, 1, 2}, {1, -1, -1}, {2, 0, 3}, {3, -1, -1}, {4, 5, 3}, {5, 1, 4}, {6, -1, -1}, {-1, -1, -1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(simGetUpgradeCulture(c.m_Culture), c.m_Up) << c.m_Culture;
        EXPECT_EQ(simGetDowngradeCulture(c.m_Culture), c.m_Down) << c.m_Culture;
    }
}

} // namespace
