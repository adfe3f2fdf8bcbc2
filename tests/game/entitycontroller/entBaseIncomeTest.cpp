// Tests of a building's income and upkeep, the hostile culture at a house and the owner test of the panels.
#include "entBase.h"

#include "entBuilding.h"
#include "entHotel.h"
#include "entStanding.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCulture.h"
#include "simPlayerManager.h"
#include "simTransmitter.h"
#include "simTransmitterJob.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The hook lambdas capture nothing, so the residents and the job component they answer with have
// to live at namespace scope. Both outlast a single test and have to be emptied between tests.
qkVector<simCitoyen*> s_Residents;
simJobComponent* s_Job = nullptr;

class entBaseIncome : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Residents.clear();
        s_Job = nullptr;
        simCitizenHooks& hooks = simGetCitizenHooks();
        // The hook ignores the building it is asked about: every building gets the same list. A
        // test therefore fills the list for one house at a time.
        hooks.m_GetResidents = [](const entBase*) -> const qkVector<simCitoyen*>* { return &s_Residents; };
        hooks.m_GetJobComponent = [](entBase*) { return s_Job; };
        // With no activity component, the activity part of the income has no source and is
        // expected to be 0.
        hooks.m_GetActivityComponent = [](entBase*) -> simActivityComponent* { return nullptr; };
    }
    void TearDown() override { s_Residents.clear(); }
    // A design with a service emitter of that fixed upkeep and that upkeep by worker.
    void WithUpkeep(float fixed, float byWorker)
    {
        m_Prototype.m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
        m_Prototype.m_Transmitter->m_UpkeepCost = fixed;
        m_Prototype.m_Transmitter->m_UpkeepCostByWorker = byWorker;
    }

    // The citizens' table is made before the keeping, so that its entries are put back when the test ends.
    simCitizenHooks& m_Table = simGetCitizenHooks();
    vhKeptHooks m_Kept;
    // The prototype and the citizens belong to the fixture because the buildings and job
    // components in the test bodies are locals that point to them. The locals are destroyed first,
    // so those pointers stay valid.
    proPrototype m_Prototype;
    simCitoyen m_Citizens[5];
};

TEST_F(entBaseIncome, AHouseEarnsPerResidentAndYieldsEvenWithoutOne)
{
    m_Prototype.m_IncomeByCitoyen = 12;
    entStanding house;
    house.SetPrototype(&m_Prototype, false);
    // The outputs start at -1, a value the call should not leave behind, so that a 0 afterwards
    // proves that it was written.
    int32_t total = -1, housing = -1, job = -1, activity = -1;
    EXPECT_TRUE(entBase::ComputeIncome(&house, total, housing, job, activity));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(housing, 0);
    for (simCitoyen& citizen : m_Citizens)
        s_Residents.push_back(&citizen);
    // Five residents at 12 each give 60, and the whole sum appears in both the housing part and
    // the total.
    EXPECT_TRUE(entBase::ComputeIncome(&house, total, housing, job, activity));
    EXPECT_EQ(total, 60);
    EXPECT_EQ(housing, 60);
    EXPECT_EQ(job, 0);
    EXPECT_EQ(activity, 0);
    // Without an entity the answer is false, yet the total is still cleared: it held 60 from the
    // call before and must now read 0.
    EXPECT_FALSE(entBase::ComputeIncome(nullptr, total, housing, job, activity));
    EXPECT_EQ(total, 0);
}

TEST_F(entBaseIncome, AHotelEarnsPerGuestIntoItsTotalOnly)
{
    m_Prototype.m_IncomeByCitoyen = 3;
    entHotel hotel;
    hotel.SetPrototype(&m_Prototype, false);
    // Guests are counted by culture, here 2 in slot 0 and 4 in slot 5. The income runs over all
    // slots: (2 + 4) x 3 = 18.
    hotel.SetCultureCount(0, 2);
    hotel.SetCultureCount(5, 4);
    int32_t total = 0, housing = 0, job = 0, activity = 0;
    EXPECT_TRUE(entBase::ComputeIncome(&hotel, total, housing, job, activity));
    EXPECT_EQ(total, 18);
    EXPECT_EQ(housing, 0);
}

TEST_F(entBaseIncome, AWorkplaceWithoutAnyIncomeYieldsNothing)
{
    entBuilding workplace;
    workplace.SetPrototype(&m_Prototype, false);
    int32_t total = 0, housing = 0, job = 0, activity = 0;
    EXPECT_FALSE(entBase::ComputeIncome(&workplace, total, housing, job, activity));
    simTransmitterJob jobs;
    jobs.m_JobCulture[1] = 3;
    jobs.m_IncomeByCitoyen = 25;
    simJobComponent component(&jobs);
    // The culture is set before the citizen is added, so that it matches entry 1 of m_JobCulture,
    // the only one this test fills.
    m_Citizens[0].SetCulture(1);
    ASSERT_TRUE(component.AddWorker(&m_Citizens[0]));
    s_Job = &component;
    EXPECT_TRUE(entBase::ComputeIncome(&workplace, total, housing, job, activity));
    // One worker brings 25 although the entry for his culture is 3: the income counts the workers
    // present, not the number in the entry.
    EXPECT_EQ(job, 25);
    EXPECT_EQ(total, 25);
    component.RemoveWorker(&m_Citizens[0]);
    // The component is a local of this test, so the pointer the hook hands out is cleared before
    // the component is destroyed.
    s_Job = nullptr;
}

TEST_F(entBaseIncome, UpkeepIsPaidOnlyByABuildingInServiceWithAWholeFixedPart)
{
    const struct
    {
        const char* m_What;
        float m_Fixed;
        bool m_Opened;
        bool m_InWorld;
        bool m_Pays;
        int32_t m_Upkeep;
    } cases[] = {
        {"in service", 40.0f, true, true, true, 40},
        {"a fixed part of 0.5 truncates to nothing", 0.5f, true, true, false, 0},
        {"out of service", 40.0f, false, true, false, 0},
        {"a placement preview", 40.0f, true, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        proPrototype prototype;
        prototype.m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
        prototype.m_Transmitter->m_UpkeepCost = c.m_Fixed;
        // The rate by worker has no effect in these rows, because s_Job is null and no worker is
        // counted. That leaves the fixed part alone to decide whether upkeep is paid.
        prototype.m_Transmitter->m_UpkeepCostByWorker = 1.5f;
        entBuilding building;
        building.SetPrototype(&prototype, false);
        if (!c.m_Opened)
            building.Close();
        building.SetInWorld(c.m_InWorld);
        int32_t upkeep = -1;
        EXPECT_EQ(entBase::GetUpkeepCost(&building, upkeep), c.m_Pays);
        EXPECT_EQ(upkeep, c.m_Upkeep);
    }
    int32_t upkeep = -1;
    EXPECT_FALSE(entBase::GetUpkeepCost(nullptr, upkeep));
    EXPECT_EQ(upkeep, 0);
}

TEST_F(entBaseIncome, TheUpkeepAddsTheWorkersPart)
{
    WithUpkeep(40.0f, 1.5f);
    entBuilding building;
    building.SetPrototype(&m_Prototype, false);
    simTransmitterJob jobs;
    jobs.m_JobCulture[2] = 5;
    simJobComponent component(&jobs);
    for (int i = 0; i < 3; ++i)
    {
        m_Citizens[i].SetCulture(2);
        ASSERT_TRUE(component.AddWorker(&m_Citizens[i]));
    }
    s_Job = &component;
    int32_t upkeep = 0;
    EXPECT_TRUE(entBase::GetUpkeepCost(&building, upkeep));
    // The sum is 40 + 4.5 = 44.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(upkeep, 44) << "40 and the whole part of 3 x 1.5";
    for (int i = 0; i < 3; ++i)
        component.RemoveWorker(&m_Citizens[i]);
    s_Job = nullptr;
}

TEST_F(entBaseIncome, AHouseWithoutHostileCulturesAboveTheThresholdHasNoEnemy)
{
    simGetCitizenHooks().m_GetHouseCulture = [](const entBase*) { return 0; };
    entStanding house;
    house.SetPrototype(&m_Prototype, false);
    EXPECT_EQ(entBase::GetStrongestEnemyCulture(&house), -1) << "no resident";
    s_Residents.push_back(&m_Citizens[0]);
    EXPECT_EQ(entBase::GetStrongestEnemyCulture(&house), -1) << "no layer has a value at the house";
    EXPECT_EQ(entBase::GetStrongestEnemyCulture(nullptr), -1);
}

TEST_F(entBaseIncome, TheOwnerTestComparesWithTheCurrentPlayer)
{
    simPlayerManager players(nullptr);
    players.CreatePlayers(3);
    players.SetCurrentPlayer(1);
    entBuilding building;
    EXPECT_FALSE(entBase::IsOwnedByCurrentPlayer(nullptr));
    // The ID is read back from the manager instead of being written as 1, so the test does not
    // depend on how player indices map to IDs.
    building.SetPlayerID(int32_t(players.GetCurrentPlayer()));
    EXPECT_TRUE(entBase::IsOwnedByCurrentPlayer(&building));
    building.SetPlayerID(int32_t(players.GetCurrentPlayer()) + 1);
    EXPECT_FALSE(entBase::IsOwnedByCurrentPlayer(&building));
    building.SetPlayerID(-1);
    EXPECT_FALSE(entBase::IsOwnedByCurrentPlayer(&building));
}

TEST_F(entBaseIncome, TakingABuildingOutOfServiceClosesIt)
{
    entBuilding building;
    // A new building starts opened. This is checked first, since the closed state below would
    // otherwise prove nothing about the call.
    ASSERT_TRUE(building.IsOpened());
    entBase::TakeBuildingOutOfService(&building);
    EXPECT_FALSE(building.IsOpened());
    // A null building is accepted; the call only has to return.
    entBase::TakeBuildingOutOfService(nullptr);
}

} // namespace
