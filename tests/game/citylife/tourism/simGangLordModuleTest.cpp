// The gang-lord module's tests: creation in LowLife housing, the choice of targets, attacks and their end, removed
// entities, and a save made during an attack.
#include "simTourismTestSupport.h"

#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "simGangLordModule.h"
#include "simMapManagerModule.h"
#include "simStepState.h"
#include "wdNetworkSession.h"

namespace {

// Holds the module under test beside the fake town of simTourismTest. The tests set the clock by
// hand, call one step of the module and read its records and what the fake town noted.
class simGangLordModuleTest : public simTourismTest
{
protected:
    void SetUp() override
    {
        // The base sets up first; the parameters changed below are the ones it provides.
        simTourismTest::SetUp();
        cSimParameters& p = Parameters();
        // The delays and the attack length are in years, which Ms turns into clock milliseconds.
        p.m_DelayAfterDestruction = 0.5f;
        p.m_ThresholdOnSafetyEducation = 0.5f;
        // Three jobless residents exceed this first threshold and stay below the next, which
        // allows one gang lord.
        p.m_ThresholdNbUnworkerLowLife0 = 2;
        p.m_ThresholdNbUnworkerLowLife1 = 10;
        p.m_ThresholdNbUnworkerLowLife2 = 20;
        p.m_ThresholdNbUnworkerLowLife3 = 30;
        p.m_DelayBeetweenAttack = 0.1f;
        // Half the interval between attacks, so the tests can place the end of an attack apart
        // from the start of the next.
        p.m_AttackTimeLength = 0.05f;
        p.m_DistanceOfAttack = 5000.0f;
        Maps();
        Requests();
    }
    // A LowLife housing with jobless residents.
    simFakeBuilding& Slum(int32_t jobless, float x = 0.0f)
    {
        // Culture 3 is LowLife and 0 is the housing level.
        simFakeBuilding& house = House(3, 0, x);
        for (int32_t i = 0; i < jobless; ++i)
            Resident(3, &house);
        return house;
    }
    // A building reached at that road distance, of that cost.
    simFakeBuilding& Target(float distance, float cost)
    {
        // Another culture and level than a slum, so these buildings serve as targets and not as
        // housing for a gang lord to replace.
        simFakeBuilding& b = House(0, 1);
        m_Tourism.Of(b.Entity()).m_RoadDistance = distance;
        m_Tourism.Of(b.Entity()).m_Cost = cost;
        return b;
    }
    // Uses the module's own conversion, so a test can stand exactly on a limit and one millisecond
    // beside it without rounding differences.
    int64_t Ms(float years) { return simGangLordModule::YearsToMilliseconds(years); }
    simGangLordModule m_Module{nullptr};
};

} // namespace

TEST_F(simGangLordModuleTest, AGangLordReplacesTheLeastSafeJoblessLowLifeHousing)
{
    simFakeBuilding& first = Slum(3, 100.0f);
    Slum(0, 200.0f); // nobody jobless
    m_Module.TryCreateGangLord();
    ASSERT_EQ(m_Module.GetRecords().size(), 1u);
    // The fake town notes each replacement with the prototype's name first.
    EXPECT_EQ(m_Tourism.m_Replaced.back().first, "GangLord1");
    EXPECT_TRUE(m_Tourism.Of(first.Entity()).m_Gone);
    EXPECT_EQ(m_Module.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);
    EXPECT_EQ(m_Module.GetRecords()[0].m_Target, nullptr);
    EXPECT_EQ(m_Tourism.m_Scenes, (std::vector<std::string>{"streetGangLord"}));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MR_GANGLORD"}));

    // The allowed number comes from the jobless count: 3 jobless allow one, which stands.
    m_Tourism.m_GangLords = 1;
    // Even if the residents of both slums were counted, six jobless would stay under the second
    // threshold of 10, so a further gang lord is still refused.
    Slum(3, 300.0f);
    m_Module.TryCreateGangLord();
    EXPECT_EQ(m_Module.GetRecords().size(), 1u);
}

TEST_F(simGangLordModuleTest, NoGangLordAboveTheThresholdWithoutThePrototypeOrSoonAfterADestruction)
{
    // 25 jobless lie above the third threshold of 20, so the jobless count can't be what refuses a
    // gang lord in the steps below.
    Slum(25);
    Parameters().m_ThresholdOnSafetyEducation = 0.0f; // the layers' sum 0 is not below it
    m_Module.TryCreateGangLord();
    EXPECT_TRUE(m_Module.GetRecords().empty());

    Parameters().m_ThresholdOnSafetyEducation = 0.5f;
    // With no known prototype the replacement can't be made. The other conditions are met again,
    // so this is the one being tested.
    m_Tourism.m_Known.clear();
    m_Module.TryCreateGangLord();
    EXPECT_TRUE(m_Module.GetRecords().empty()) << "a missing prototype makes no record";

    m_Tourism.m_Known = {"GangLord1"};
    SetClock(1000);
    m_Module.NoteDestruction();
    // One millisecond short of the delay still refuses; the full delay, set below, is enough.
    SetClock(1000 + Ms(0.5f) - 1);
    m_Module.TryCreateGangLord();
    EXPECT_TRUE(m_Module.GetRecords().empty());
    SetClock(1000 + Ms(0.5f));
    m_Module.TryCreateGangLord();
    EXPECT_EQ(m_Module.GetRecords().size(), 1u);
}

TEST_F(simGangLordModuleTest, OnlyTheFirstWaitingGangLordThatFindsATargetAttacksThenTheTargetBurns)
{
    Slum(3);
    Slum(3);
    // Called directly instead of through TryCreateGangLord, so that having two doesn't depend on
    // the number the jobless count allows.
    m_Module.CreateGangLord();
    m_Module.CreateGangLord();
    ASSERT_EQ(m_Module.GetRecords().size(), 2u);
    // The dearest building within reach is picked. This one costs 900 but lies beyond the 5000
    // limit, and the hall at 5000 is excluded as city hall, which leaves 500 against 50.
    Target(6000.0f, 900.0f); // too far
    simFakeBuilding& cheap = Target(100.0f, 50.0f);
    simFakeBuilding& dear = Target(4000.0f, 500.0f);
    simFakeBuilding& hall = Target(10.0f, 5000.0f);
    m_Tourism.Of(hall.Entity()).m_CityHall = true;

    SetClock(Ms(0.1f)); // not after the interval yet
    m_Module.TryAttack();
    EXPECT_EQ(m_Module.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);
    SetClock(Ms(0.1f) + 1);
    m_Module.TryAttack();
    // A reference to the module's own list, so the checks further down see each later change
    // without fetching it again.
    const auto& records = m_Module.GetRecords();
    EXPECT_EQ(records[0].m_State, simGangLordModule::STATE_ATTACKING);
    EXPECT_EQ(records[0].m_Target, dear.Entity());
    EXPECT_EQ(records[1].m_State, simGangLordModule::STATE_IDLE) << "one attack per run";
    // The second finds the next target, not the one under attack.
    m_Module.TryAttack();
    // The clock hasn't moved since the first attack began: that attack doesn't restart the wait of
    // the other gang lord.
    EXPECT_EQ(records[1].m_Target, cheap.Entity());
    EXPECT_TRUE(m_Module.IsInvolved(cheap.Entity()));

    const int64_t start = Ms(0.1f) + 1;
    // The attack length is also a strict limit: at exactly 0.05 years nothing burns yet, one
    // millisecond later the target does.
    SetClock(start + Ms(0.05f));
    m_Module.Process();
    EXPECT_TRUE(m_Tourism.m_Fires.empty());
    SetClock(start + Ms(0.05f) + 1);
    m_Module.Process();
    // Both attacks began at the same clock and are over together, yet this call ends the first one
    // alone.
    ASSERT_EQ(m_Tourism.m_Fires.size(), 1u) << "one attack ends per tick";
    EXPECT_EQ(m_Tourism.m_Fires[0], dear.Entity());
    EXPECT_EQ(records[0].m_State, simGangLordModule::STATE_IDLE);
    EXPECT_EQ(records[0].m_Target, nullptr);
    // The record takes the clock at the end of the attack, so the next wait is counted from here
    // and not from the attack's start.
    EXPECT_EQ(records[0].m_Time, start + Ms(0.05f) + 1);
}

// In a network game the machines run different numbers of frames between two steps: two attacks that are over at
// once end one a step on every machine, never two in the frames of one step.
TEST_F(simGangLordModuleTest, InANetworkGameTheAttacksEndOneAStepWhateverTheFramesBetweenSteps)
{
    Slum(3);
    Slum(3);
    m_Module.CreateGangLord();
    m_Module.CreateGangLord();
    Target(100.0f, 50.0f);
    Target(4000.0f, 500.0f);
    const int64_t start = Ms(0.1f) + 1;
    SetClock(start);
    // Each run starts at most one attack, so two calls are needed to have both begin at the same
    // clock.
    m_Module.TryAttack();
    m_Module.TryAttack();
    const auto& records = m_Module.GetRecords();
    ASSERT_EQ(records[0].m_State, simGangLordModule::STATE_ATTACKING);
    ASSERT_EQ(records[1].m_State, simGangLordModule::STATE_ATTACKING);
    // Switched on after the attacks have begun, so that it bears on their end alone. The flag is
    // global and is cleared on the last line.
    wdSetNetworkSession(true);
    // Three frames at the step clock after both attacks are over, then the next step.
    SetClock(start + Ms(0.05f) + 1);
    // The clock stands still over these calls, which is how several frames within one step look to
    // Process. Outside a network game the second call would have ended the other attack.
    for (int frame = 0; frame < 3; ++frame)
        m_Module.Process();
    EXPECT_EQ(m_Tourism.m_Fires.size(), 1u) << "one attack ends at this step";
    EXPECT_EQ(records[1].m_State, simGangLordModule::STATE_ATTACKING);
    // 200 ms after the previous step's clock.
    SetClock(start + Ms(0.05f) + 201);
    m_Module.Process();
    m_Module.Process();
    EXPECT_EQ(m_Tourism.m_Fires.size(), 2u) << "the other at the next";
    EXPECT_EQ(records[1].m_State, simGangLordModule::STATE_IDLE);
    // The second record takes the time of the step that ended it, not the earlier moment when its
    // attack ran out.
    EXPECT_EQ(records[1].m_Time, start + Ms(0.05f) + 201);
    wdSetNetworkSession(false);
}

TEST_F(simGangLordModuleTest, AGangLordWithNoReachableBuildingWaitsAndRemovalsEndRecordsOrAttacks)
{
    Slum(3);
    Slum(3);
    m_Module.CreateGangLord();
    m_Module.CreateGangLord();
    // Past the 0.1 interval, so the lack of a target is all that keeps both idle.
    SetClock(Ms(0.2f));
    m_Module.TryAttack();
    EXPECT_EQ(m_Module.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);
    EXPECT_EQ(m_Module.GetRecords()[1].m_State, simGangLordModule::STATE_IDLE);

    simFakeBuilding& target = Target(10.0f, 100.0f);
    // Tried again at the same clock: a search that finds nothing doesn't restart the wait, so the
    // gang lord attacks as soon as a building is in reach.
    m_Module.TryAttack();
    ASSERT_EQ(m_Module.GetRecords()[0].m_Target, target.Entity());
    SetClock(Ms(0.3f));
    // Losing the target calls the attack off but keeps the gang lord's record, whose time becomes
    // the moment of the removal.
    m_Module.OnEntityRemoved(target.Entity());
    EXPECT_EQ(m_Module.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);
    EXPECT_EQ(m_Module.GetRecords()[0].m_Time, Ms(0.3f));
    // Taken before the removal, because erasing record 0 moves this one down to index 0.
    entBase* second = m_Module.GetRecords()[1].m_GangLord;
    m_Module.OnEntityRemoved(m_Module.GetRecords()[0].m_GangLord);
    ASSERT_EQ(m_Module.GetRecords().size(), 1u);
    EXPECT_EQ(m_Module.GetRecords()[0].m_GangLord, second);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    simGetTourismHooks().m_GetPosition(second, x, y, z);
    // The last argument is compared with the squared distance: 3 away gives 9, within 10, while 4
    // away gives 16 and finds nobody.
    EXPECT_EQ(m_Module.FindNearestGangLord(x + 3.0f, y, 10.0f), second);
    EXPECT_EQ(m_Module.FindNearestGangLord(x + 4.0f, y, 10.0f), nullptr);
}

TEST_F(simGangLordModuleTest, ASaveDuringAnAttackLoadsAndTheAttackEndsCleanly)
{
    Slum(3);
    m_Module.CreateGangLord();
    simFakeBuilding& target = Target(10.0f, 100.0f);
    SetClock(Ms(0.2f));
    m_Module.TryAttack();
    ASSERT_EQ(m_Module.GetRecords()[0].m_State, simGangLordModule::STATE_ATTACKING);
    entBase* gangLord = m_Module.GetRecords()[0].m_GangLord;

    // Saved with the link table's serial numbers of the two entities.
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    m_Links.BeginSave();
    // Both serials are asked for between BeginSave and EndSave, along with the module's own save,
    // so they are the numbers its block refers to.
    const uint32_t gangLordSerial = m_Links.GetIdentifier(gangLord);
    const uint32_t targetSerial = m_Links.GetIdentifier(target.Entity());
    ASSERT_TRUE(m_Module.Serialize(out));
    m_Links.EndSave();

    // The same saved bytes are loaded twice, first with the target known to the link table, then
    // without it.
    for (bool targetResolves : {true, false})
    {
        m_Tourism.m_Fires.clear();
        out.Seek(0, qkSEEK_SET);
        out.SetMode(qkSTREAM_MODE_READ);
        // Forgets the entities of the previous pass; otherwise the target would still resolve in
        // the second one.
        m_Links.Reset();
        // Plays the part of the entities' own saved data: it holds the two serials in the order
        // they are read back.
        qkStreamBin ids;
        ids.SetMode(qkSTREAM_MODE_WRITE);
        ids.Write(&gangLordSerial, 4, 1);
        ids.Write(&targetSerial, 4, 1);
        ids.Seek(0, qkSEEK_SET);
        ids.SetMode(qkSTREAM_MODE_READ);
        // The loaded entities record their identifiers as they are read.
        ASSERT_TRUE(m_Links.SerializePointer(ids, gangLord, cLinkKind::Entity));
        if (targetResolves)
        {
            ASSERT_TRUE(m_Links.SerializePointer(ids, target.Entity(), cLinkKind::Entity));
        }
        simGangLordModule back{nullptr};
        ASSERT_TRUE(back.Serialize(out));
        // Runs after Serialize and after the entities have registered, since it turns the loaded
        // serials into pointers.
        ASSERT_TRUE(back.m_bLinkSituation());
        ASSERT_EQ(back.GetRecords().size(), 1u);
        EXPECT_EQ(back.GetRecords()[0].m_GangLord, gangLord);
        // The attack began at 0.2 years, so this is the first millisecond at which it is over.
        SetClock(Ms(0.2f) + Ms(0.05f) + 1);
        back.Process();
        if (targetResolves)
        {
            ASSERT_EQ(m_Tourism.m_Fires.size(), 1u);
            EXPECT_EQ(m_Tourism.m_Fires[0], target.Entity());
        }
        else
        {
            // The attack was called off at the link: nothing stale is set on fire.
            EXPECT_TRUE(m_Tourism.m_Fires.empty());
            EXPECT_EQ(back.GetRecords()[0].m_State, simGangLordModule::STATE_IDLE);
            EXPECT_EQ(back.GetRecords()[0].m_Target, nullptr);
        }
        // Back to the clock of the save, so the second pass also loads in the middle of the
        // attack.
        SetClock(Ms(0.2f));
    }
}

TEST_F(simGangLordModuleTest, TheLastDestructionTravelsInTheStepStateAndStartsFarInThePast)
{
    // The start value lies so far back that the delay after a destruction is long over for a town
    // that never had one.
    EXPECT_LT(m_Module.GetLastDestruction(), -(int64_t(1) << 60));
    SetClock(4321);
    m_Module.NoteDestruction();
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(simGangLordModule::SaveStep(*m_City, out));
    // Overwritten so that the 4321 checked below can only come from the stream.
    m_Module.SetLastDestruction(0);
    out.Seek(0, qkSEEK_SET);
    out.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(simGangLordModule::LoadStep(*m_City, out));
    EXPECT_EQ(m_Module.GetLastDestruction(), 4321);
    // For a step state that lacks this block: the module returns to its start value instead of
    // keeping the time it had.
    simGangLordModule::StepAbsent(*m_City);
    EXPECT_EQ(m_Module.GetLastDestruction(), simGangLordModule::NO_DESTRUCTION);
}
