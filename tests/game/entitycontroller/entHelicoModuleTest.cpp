// Tests of the helicopters: the dispatch table, orders and flights on the step clock, modes, the player's edits and
// the module's records of every version.
#include "entHelicoModule.h"

#include "cSimParameters.h"
#include "entBuilding.h"
#include "entFireLink.h"
#include "entHelicoHooks.h"
#include "entHelicoInst.h"
#include "entHelicoType.h"
#include "entSimulationQueries.h"
#include "entStanding.h"
#include "entTestSupport.h"
#include "entWorldEdit.h"
#include "entWorldEditCommand.h"
#include "qkStreamBin.h"
#include "simCity.h"
#include "simGangLordModule.h"
#include "simScoringModule.h"
#include "simScoringObjectiveCat.h"
#include "simScoringVictory.h"
#include "vhKeptHooks.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Reads a whole binary file of the entity fixtures into memory. A file that cannot be opened gives
// an empty vector rather than an error, so the caller must check for emptiness before using the
// bytes.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream file(std::filesystem::path(VH_FIXTURES_DIR) / "entity" / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace

// The tests here share one module, m_Helicos, and one set of conflict parameters. Base and House
// place the entities, Step runs the module with its dispatch, and tests of a single helicopter
// call its Update directly with a time.
class entHelicoModuleTest : public entWorldTest
{
protected:
    void SetUp() override
    {
        entWorldTest::SetUp();
        entFireLink::Fill();
        // On this scale a lower value is a worse conflict. The four thresholds 60, 40, 20 and 10
        // cut it into the five levels House relies on: 80 is level 0, 50 level 1, 30 level 2, 15
        // level 3 and -5 level 4.
        m_Parameters.SetFloat("Conflict/ConflictBorneMin", -100.0f);
        m_Parameters.SetFloat("Conflict/ConflictBorneMax", 100.0f);
        m_Parameters.SetFloat("Conflict/ConflictThresholdHarassment", 60.0f);
        m_Parameters.SetFloat("Conflict/ConflictThresholdFight", 40.0f);
        m_Parameters.SetFloat("Conflict/ConflictThresholdGunFight", 20.0f);
        m_Parameters.SetFloat("Conflict/ConflictThresholdFire", 10.0f);
        // Houses pass the gunfight only with a media helicopter over them.
        entGetSimulationHooks().m_HasMediaHelicoOver = [](const entBase*) { return true; };
        // Static storage lets the lambda return the address without capturing anything. It is the
        // same non-null address for every fire, so fires here never lack an emitter.
        static int s_Emitter = 0;
        entGetInterfaceHooks().m_TakeFireEmitter = [](entBase*, float) -> void* { return &s_Emitter; };
    }
    void TearDown() override
    {
        // Helicopters refer to entities as homes and targets, so they are dropped while the
        // manager's entities still exist. The world's own teardown comes last.
        m_Helicos.Reset();
        m_Manager.Reset();
        entFireLink::Empty();
        entWorldTest::TearDown();
    }
    // A base of a helicopter of that kind at a point, automatic.
    entHelicoInst* Base(int32_t kind, float x, float y, float range = 20000.0f)
    {
        entBuilding* home = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "school", 0, x, y));
        entHelicoInst* helico = m_Helicos.AddHelico(kind, home);
        // The link goes both ways: the helicopter knows its home from AddHelico, and the building
        // must be told of its helicopter. Orders given by the building's guid depend on this.
        home->SetHelico(helico);
        helico->SetMode(entHelicoInst::MODE_AUTOMATIC);
        // The range belongs to the type, not to the helicopter, so it applies to every helicopter
        // of that kind. A second Base of the same kind overwrites the range the first one asked
        // for.
        m_Helicos.GetType(kind)->m_Range = range;
        return helico;
    }
    // A lived-in house of that conflict level at a point.
    entStanding* House(uint32_t level, float x, float y)
    {
        // The limit is set on the shared prototype before the house is made and its occupant
        // added.
        Prototype("house")->m_MaxCitoyen = 4;
        entStanding* house = static_cast<entStanding*>(Make(entCLASS_STANDING, "house", 0, x, y));
        // The address 0x10 has no simCitoyen object behind it. It makes the house count as lived
        // in, but nothing run on this house may read through the occupant.
        house->AddOccupant(reinterpret_cast<simCitoyen*>(uintptr_t(0x10)), true);
        // Indexed by the wanted level, which must be 0 to 4. Each value lies inside its band:
        // level 2 takes 30, between the thresholds 20 and 40.
        const float values[5] = {80.0f, 50.0f, 30.0f, 15.0f, -5.0f};
        house->SetConflictValue(values[level], false);
        // Checks the table against the thresholds of SetUp, so a change to either shows up here
        // and not as a puzzling dispatch result.
        EXPECT_EQ(house->GetStoredConflictLevel(), level);
        return house;
    }
    // Takes an absolute time in milliseconds, not a duration. The city clock the entities read is
    // set first, so that they and the module see the same time during the step.
    void Step(int64_t now)
    {
        entTestCity::s_StepTime = uint64_t(now);
        m_Helicos.Step(now);
    }

    // Declared first, so it is constructed before the parameters and the module and destroyed
    // after them.
    vhKeptHooks m_Kept;
    cSimParameters m_Parameters;
    entHelicoModule m_Helicos{nullptr};
};

TEST_F(entHelicoModuleTest, EachKindHandlesItsConflictLevels)
{
    // The columns are the conflict levels 0 to 4. The row of kind 1, for example, accepts level 3
    // alone, while kind 5 accepts none.
    const struct
    {
        int32_t m_Kind;
        bool m_Levels[5];
    } cases[] = {{0, {false, true, true, false, false}},
                 {1, {false, false, false, true, false}},
                 {2, {true, true, true, true, true}},
                 {4, {false, true, true, true, true}},
                 {5, {false, false, false, false, false}}};
    for (const auto& c : cases)
    {
        entHelicoInst* helico = Base(c.m_Kind, 0.0f, 0.0f);
        for (uint32_t level = 0; level < 5; ++level)
            EXPECT_EQ(helico->CanHandleConflictLevel(level), c.m_Levels[level]) << c.m_Kind << " " << level;
    }
    // A helicopter made outside the module has kind 6, just past the kinds 0 to 5, and so handles
    // no conflict.
    entHelicoInst none;
    EXPECT_EQ(none.GetKind(), 6);
    EXPECT_FALSE(none.CanHandleConflictLevel(1));
}

// The nearest house has the lowest level, so a choice by distance alone would send the first
// police helicopter to the house at 3000 rather than to the one at 4000.
TEST_F(entHelicoModuleTest, TheDispatchSendsEachKindToItsTargetsHigherLevelsFirstAndNeverTwoPoliceToAHouse)
{
    entStanding* one = House(1, 3000.0f, 0.0f);
    entStanding* two = House(2, 4000.0f, 0.0f);
    entStanding* three = House(3, 5000.0f, 0.0f);
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    entHelicoInst* second = Base(0, 0.0f, 100.0f);
    entHelicoInst* swat = Base(1, 0.0f, 200.0f);
    // A dispatch needs more than 3000 ms since the last one, so 3001 is the first time that
    // triggers it. The tests that need several dispatches step by 3001 each time: 3001, 6002,
    // 9003.
    Step(3001);
    EXPECT_EQ(police->GetFirstActTarget(), two) << "level 2 before level 1";
    EXPECT_EQ(second->GetFirstActTarget(), one) << "never two police on a house";
    EXPECT_EQ(swat->GetFirstActTarget(), three) << "SWAT take level 3, police do not";
    // The SWAT flight does not count here: of the three helicopters sent, two are police.
    EXPECT_EQ(m_Helicos.GetPoliceInterventions().GetRunningCount(), 2);
    ASSERT_EQ(police->GetOrders().size(), 3u) << "turn, fly, act";
    EXPECT_EQ(police->GetOrders()[0].m_Type, entHelicoInst::ORDER_TURN);
    EXPECT_EQ(police->GetOrders()[1].m_Type, entHelicoInst::ORDER_FLY);
    EXPECT_EQ(police->GetOrders()[2].m_Type, entHelicoInst::ORDER_ACT);
    // Nothing more before another 3000 ms.
    EXPECT_EQ(m_Helicos.GetLastDispatch(), 3001);
}

TEST_F(entHelicoModuleTest, RangesLimitTheSearchAndANegativeRangeOnlyLiftsTheLimitOfTheHouses)
{
    entStanding* far = House(1, 90000.0f, 0.0f);
    entHelicoInst* near = Base(0, 0.0f, 0.0f, 20000.0f);
    Step(3001);
    EXPECT_EQ(near->GetFirstActTarget(), nullptr);
    // Changing the type reaches the helicopter already in the world, since the range is read from
    // the type at each search.
    m_Helicos.GetType(0)->m_Range = -1.0f;
    Step(6002);
    EXPECT_EQ(near->GetFirstActTarget(), far) << "a negative range takes houses at any distance";

    // The fire is 5000 from the firemen's base on the ground. The search for fires compares
    // squares: 5000 squared is 25 million, beyond the 16 million of a range of 4000 and within the
    // 36 million of a range of 6000.
    entBuilding* fire = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "villa", 0, 0.0f, 30000.0f));
    fire->StartFire();
    entHelicoInst* firemen = Base(2, 0.0f, 25000.0f, -1.0f);
    Step(9003);
    EXPECT_EQ(firemen->GetFirstActTarget(), nullptr) << "the square of -1: nothing is that near";
    m_Helicos.GetType(2)->m_Range = 4000.0f;
    Step(12004);
    EXPECT_EQ(firemen->GetFirstActTarget(), nullptr) << "5000 away, out of range";
    m_Helicos.GetType(2)->m_Range = 6000.0f;
    Step(15005);
    EXPECT_EQ(firemen->GetFirstActTarget(), fire);
    EXPECT_EQ(m_Helicos.GetFiremenInterventions().GetRunningCount(), 1);
}

TEST_F(entHelicoModuleTest, SwatGoToTheNearestGangLordTheGangLordsModuleGives)
{
    // Static so that the hook below can reach it without a capture.
    static entBase* s_Lord = nullptr;
    s_Lord = Make(entCLASS_BUILDING, "temple", 0, 9000.0f, 0.0f);
    Prototype("temple")->m_IsGangLord = true;
    // The hook ignores the position and answers only to a squared range above 9000 squared, which
    // is 81 million. The range of 10000 below arrives as 100 million and passes; handed over
    // unsquared, it would find nobody.
    entGetHelicoHooks().m_FindNearestGangLord = [](const P3f&, float squared) {
        return squared > 81.0e6f ? s_Lord : nullptr;
    };
    entHelicoInst* swat = Base(1, 0.0f, 0.0f, 10000.0f);
    Step(3001);
    EXPECT_EQ(swat->GetFirstActTarget(), s_Lord);
    EXPECT_TRUE(swat->IsValidTarget(s_Lord));
}

// With the entities' queries filled, the SWAT search reaches the gang-lord module itself: the nearer of two gang
// lords within the range, none beyond it.
TEST_F(entHelicoModuleTest, SwatFindTheNearestGangLordOfTheGangLordModule)
{
    // Connects the hooks to the real modules, including the gang-lord search called directly
    // below. The matching clear at the end of the test undoes it.
    entFillSimulationQueries();
    simGangLordModule gangLords(nullptr);
    entBase* far = Make(entCLASS_BUILDING, "temple", 0, 9000.0f, 0.0f);
    entBase* near = Make(entCLASS_BUILDING, "temple", 0, 0.0f, 6000.0f);
    Prototype("temple")->m_IsGangLord = true;
    // The farther gang lord is recorded first, so a search that stopped at the first one in range
    // would return the wrong one. Both 9000 and 6000 are within the range of 10000.
    for (entBase* lord : {far, near})
    {
        simGangLordModule::Record record;
        record.m_GangLord = lord;
        gangLords.GetRecords().push_back(record);
    }
    entHelicoInst* swat = Base(1, 0.0f, 0.0f, 10000.0f);
    Step(3001);
    EXPECT_EQ(swat->GetFirstActTarget(), near);
    // The nearer gang lord is 6000 away, so its squared distance of 36 million exceeds the 25
    // million given here.
    EXPECT_EQ(entGetHelicoHooks().m_FindNearestGangLord(P3f(0.0f, 0.0f, 0.0f), 5000.0f * 5000.0f), nullptr);
    // The queries are cleared while the local module still exists, so no hook is left reaching for
    // it after the test.
    gangLords.GetRecords().clear();
    entClearSimulationQueries();
}

// Update takes the absolute step time, so an order started at 100 that lasts 1000 ms ends with an
// update at 1100. Calling Update twice with the same time still moves the queue on.
TEST_F(entHelicoModuleTest, AFlightLastsItsWholeSecondsOnTheStepClockWhateverItsHeight)
{
    entHelicoInst* helico = Base(0, 0.0f, 0.0f);
    helico->SetPosition(P3f(0.0f, 0.0f, 0.0f));
    // The target is 9999 away on the ground and 5000 higher, so the flight has to change height as
    // well as place.
    const P3f target(9999.0f, 0.0f, 5000.0f);
    // A flight order brings its own turn with it, which is why two updates are needed before the
    // flight is the one order left.
    ASSERT_TRUE(helico->AddOrder(entHelicoInst::ORDER_FLY, &target, nullptr));
    helico->Update(100); // the turn
    helico->Update(100); // the flight starts
    ASSERT_EQ(helico->GetOrders().size(), 1u);
    EXPECT_EQ(helico->GetOrders()[0].m_EndTime - helico->GetOrders()[0].m_StartTime, 1000);
    // Halfway through the flight from 100 to 1100. The checks ask only that the helicopter is
    // between the ends, so they do not fix how it accelerates.
    helico->Update(600);
    EXPECT_GT(helico->GetPosition().x, 0.0f);
    EXPECT_LT(helico->GetPosition().x, 9999.0f);
    helico->Update(1100);
    EXPECT_TRUE(helico->GetOrders().empty());
    EXPECT_FLOAT_EQ(helico->GetPosition().x, 9999.0f);
    EXPECT_FLOAT_EQ(helico->GetPosition().z, 5000.0f);

    // A speed of 0 arrives at the next execution.
    m_Helicos.GetType(0)->m_Speed = 0.0f;
    const P3f back(0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(helico->AddOrder(entHelicoInst::ORDER_FLY, &back, nullptr));
    // The time stands still at 2000 for all three updates: the turn, the start of the flight and
    // the arrival each take one execution and no play time.
    helico->Update(2000);
    helico->Update(2000);
    helico->Update(2000);
    EXPECT_TRUE(helico->GetOrders().empty());
    EXPECT_FLOAT_EQ(helico->GetPosition().x, 0.0f);
    // Too near to fly: nothing queued.
    EXPECT_FALSE(helico->AddOrder(entHelicoInst::ORDER_FLY, &back, nullptr));
}

TEST_F(entHelicoModuleTest, AManualHelicopterActsAgainAndPoliceCalmTheHouse)
{
    entStanding* house = House(2, 0.0f, 0.0f);
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    police->SetMode(entHelicoInst::MODE_MANUAL);
    // Already at the hover point, the helicopter can act without a turn or a flight before it.
    police->SetPosition(police->GetHoverPoint(house));
    ASSERT_TRUE(police->AddOrder(entHelicoInst::ORDER_ACT, house));
    // The stay starts at the first execution of the order, not when it is queued: begun at 100, it
    // ends at 10100.
    police->Update(100);
    EXPECT_EQ(police->GetOrders()[0].m_EndTime, 100 + 10000) << "the time of stay";
    police->Update(5000);
    EXPECT_EQ(house->GetStoredConflictLevel(), 2u) << "not before the stay ends";
    police->Update(10100);
    EXPECT_LT(house->GetStoredConflictLevel(), 2u) << "calmed";
    ASSERT_EQ(police->GetOrders().size(), 1u) << "a manual helicopter acts again";
    // The repeated order keeps its target. An automatic helicopter, by contrast, is left with an
    // empty queue, as the firemen's test shows.
    EXPECT_EQ(police->GetOrders()[0].m_Type, entHelicoInst::ORDER_ACT);
    EXPECT_EQ(police->GetOrders()[0].GetTarget(), house);
}

TEST_F(entHelicoModuleTest, FiremenPutOutTheFireAtTheEndOfTheirStay)
{
    entBuilding* fire = static_cast<entBuilding*>(Make(entCLASS_BUILDING, "villa", 0, 0.0f, 0.0f));
    fire->StartFire();
    entHelicoInst* firemen = Base(2, 0.0f, 0.0f);
    firemen->SetPosition(firemen->GetHoverPoint(fire));
    ASSERT_TRUE(firemen->AddOrder(entHelicoInst::ORDER_ACT, fire));
    // The first update starts the stay of 10000 ms and the second falls exactly on its end, which
    // is enough to finish it.
    firemen->Update(100);
    firemen->Update(10100);
    EXPECT_FALSE(fire->IsBurning());
    EXPECT_TRUE(firemen->GetOrders().empty()) << "automatic: done";
}

TEST_F(entHelicoModuleTest, StayAtBaseDropsTheOrdersAndQueuesATurnAndTheWayHome)
{
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    entStanding* house = House(1, 40000.0f, 0.0f);
    police->AddOrder(entHelicoInst::ORDER_FLY, house);
    // Moved away from its base, because a flight to where the helicopter already is would not be
    // queued.
    police->SetPosition(P3f(30000.0f, 0.0f, 1000.0f));
    const uint32_t home = police->GetHome()->GetGuid();
    // The first argument is the player. The buildings of these tests belong to player 0, so player
    // 1 is refused.
    EXPECT_FALSE(entHelicoModule::SetHelicoMode(1, home, entHelicoInst::MODE_STAY_AT_BASE)) << "not its owner";
    ASSERT_TRUE(entHelicoModule::SetHelicoMode(0, home, entHelicoInst::MODE_STAY_AT_BASE));
    ASSERT_EQ(police->GetOrders().size(), 2u);
    EXPECT_EQ(police->GetOrders()[0].m_Type, entHelicoInst::ORDER_TURN);
    EXPECT_EQ(police->GetOrders()[1].m_Type, entHelicoInst::ORDER_FLY_HOME);
    EXPECT_FALSE(police->AddOrder(entHelicoInst::ORDER_FLY_HOME)) << "never two flights home in a row";
    // A flight can still be ordered while the mode is to stay at base; it goes behind the way
    // home, with the act at the house last.
    EXPECT_TRUE(entHelicoModule::OrderHelicoGoto(0, home, house->GetGuid()));
    EXPECT_EQ(police->GetOrders().back().m_Type, entHelicoInst::ORDER_ACT);
    EXPECT_FALSE(entHelicoModule::OrderHelicoGoto(0, home, police->GetHome()->GetGuid())) << "housing only";
}

TEST_F(entHelicoModuleTest, ARemovedTargetOrHomeIsForgotten)
{
    entStanding* house = House(1, 8000.0f, 0.0f);
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    Step(3001);
    ASSERT_EQ(police->GetFirstActTarget(), house);
    // Remove alone is not enough: the entity goes, and the helicopters forget it, when the manager
    // processes its destructions.
    house->Remove();
    m_Manager.ProcessDestructions();
    EXPECT_TRUE(police->GetOrders().empty());
    // Fetched before the removal, since the helicopter is gone once its home's destruction is
    // processed and may not be used after that.
    entBase* home = police->GetHome();
    home->Remove();
    m_Manager.ProcessDestructions();
    EXPECT_TRUE(m_Helicos.GetInstances().empty()) << "the building's helicopter goes with it";
}

// The police interventions of the last twelve months go to the scoring when a month ends: a victory of no police
// intervention holds through the month of the first one and is lost once that month is over.
TEST_F(entHelicoModuleTest, TheInterventionsOfTheLastTwelveMonthsReachTheScoringWhenTheirMonthEnds)
{
    House(1, 3000.0f, 0.0f);
    Base(0, 0.0f, 0.0f);
    simCity city;
    // The city brings its own parameters, so the conflict thresholds are copied into them. Without
    // this the house's level could change under the new city.
    for (const char* key :
         {"Conflict/ConflictBorneMin", "Conflict/ConflictBorneMax", "Conflict/ConflictThresholdHarassment",
          "Conflict/ConflictThresholdFight", "Conflict/ConflictThresholdGunFight", "Conflict/ConflictThresholdFire"})
        city.GetParameters()->SetFloat(key, m_Parameters.GetFloat(key, 0.0f));
    simScoringModule scoring(nullptr);
    scoring.GetVictory(0)->GetObjective(0)->SetCategory(E_SCO_Category_Conflict_PoliceIntervention);
    // A target value of 0 means that a single counted intervention is enough to lose the victory.
    scoring.GetVictory(0)->GetObjective(0)->m_Value = 0.0f;
    // Times are fractions of a year, and a month is 1/12, about 0.083. So 0.01 lies in the first
    // month and 0.09 in the second.
    city.SetTimeYear(0.01f);
    Step(3001);
    EXPECT_EQ(m_Helicos.GetPoliceInterventions().GetRunningCount(), 1);
    EXPECT_FLOAT_EQ(scoring.GetVictory(0)->GetProgress(), 100.0f) << "the month of the intervention is not over";
    city.SetTimeYear(0.09f);
    // Only 99 ms after the last dispatch, so no second helicopter leaves and the total stays 1:
    // this step just carries the change of month.
    Step(3100);
    EXPECT_EQ(m_Helicos.GetPoliceInterventions().GetTotal(), 1);
    EXPECT_FLOAT_EQ(scoring.GetVictory(0)->GetProgress(), 0.0f);
}

TEST_F(entHelicoModuleTest, TheRecordIsReadBackAndRelinksItsHome)
{
    entStanding* house = House(2, 8000.0f, 0.0f);
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    Step(3001);
    m_Helicos.GetPoliceInterventions().Advance(0.01f);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Helicos.Serialize(out));
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    std::filesystem::create_directories(std::filesystem::temp_directory_path());
    // Copied out because Reset removes the helicopter; the pointer to it must not be used from
    // here on.
    const P3f at = police->GetPosition();
    m_Helicos.Reset();
    qkStreamBin in;
    in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
    in.SetMode(qkSTREAM_MODE_READ);
    ASSERT_TRUE(m_Helicos.Serialize(in));
    // Reading alone does not finish the load: the links to the home and the target are restored in
    // this second pass. The entities themselves outlived the module's Reset, so they can be found
    // again.
    ASSERT_TRUE(m_Helicos.m_bPostLinkSituation());
    ASSERT_EQ(m_Helicos.GetInstances().size(), 1u);
    entHelicoInst* read = m_Helicos.GetInstances()[0];
    EXPECT_EQ(read->GetKind(), 0);
    EXPECT_EQ(read->GetFirstActTarget(), house);
    EXPECT_FLOAT_EQ(read->GetPosition().z, at.z);
    EXPECT_EQ(m_Helicos.GetLastDispatch(), 3001);
    EXPECT_EQ(static_cast<entBuilding*>(read->GetHome())->GetHelico(), read);

    // Cut anywhere, the record loads nothing and reports.
    for (size_t cut : {size_t(3), size_t(20), bytes.size() / 2, bytes.size() - 1})
    {
        SCOPED_TRACE(cut);
        qkStreamBin part;
        part.CreateCopy(bytes.data(), uint32_t(cut));
        part.SetMode(qkSTREAM_MODE_READ);
        entHelicoModule other(nullptr);
        EXPECT_FALSE(other.Serialize(part));
        EXPECT_TRUE(other.GetInstances().empty());
    }
}

TEST_F(entHelicoModuleTest, OlderRecordsStartLaterAndAVersionTwoRecordHasDispatchTimeZero)
{
    // Each row gives the dispatch time and the kind expected from that file. The version 2 row
    // expects 0 for the time and 6 for the kind.
    const struct
    {
        const char* m_File;
        int64_t m_Dispatch;
        int32_t m_Kind;
    } cases[] = {{"helico_v4.bin", 3001, 0}, {"helico_v3.bin", 3001, 2}, {"helico_v2.bin", 0, 6}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_File);
        const std::vector<uint8_t> bytes = ReadFixture(c.m_File);
        ASSERT_FALSE(bytes.empty());
        qkStreamBin in;
        in.CreateCopy(bytes.data(), uint32_t(bytes.size()));
        in.SetMode(qkSTREAM_MODE_READ);
        entHelicoModule module(nullptr);
        // A value found in none of the rows, so the 0 expected from version 2 must come from the
        // reading and cannot be a default left in place.
        module.SetLastDispatch(777);
        ASSERT_TRUE(module.Serialize(in));
        EXPECT_EQ(module.GetLastDispatch(), c.m_Dispatch);
        ASSERT_EQ(module.GetInstances().size(), 1u);
        EXPECT_EQ(module.GetInstances()[0]->GetSavedKind(), c.m_Kind) << "a kind outside 0 to 5 reads as 6";
    }
}

// The helicopter orders of the services panel travel as a world edit that every machine runs: the modes, the
// return to base and the flight to a house, each refused for another player's building, an unknown order or a
// flight to what is no house, changing nothing then.
TEST_F(entHelicoModuleTest, TheHelicopterEditOrdersOnlyThePlayersOwnBuilding)
{
    entHelicoInst* police = Base(0, 0.0f, 0.0f);
    entStanding* house = House(1, 40000.0f, 0.0f);
    const uint32_t home = police->GetHome()->GetGuid();
    // The rows run in order on one helicopter, so the mode carries over. The first row sets
    // manual, and each refused row expects manual still; only the last row, from the owner, makes
    // it automatic.
    const struct
    {
        int32_t m_Player;
        int32_t m_Order;
        uint32_t m_Target;
        bool m_Done;
        int32_t m_Mode;
    } cases[] = {
        {0, entWorldEdit::HELICOPTER_MANUAL, 0, true, entHelicoInst::MODE_MANUAL},
        {2, entWorldEdit::HELICOPTER_AUTOMATIC, 0, false, entHelicoInst::MODE_MANUAL},
        {0, 7, 0, false, entHelicoInst::MODE_MANUAL},
        {0, -1, 0, false, entHelicoInst::MODE_MANUAL},
        {0, entWorldEdit::HELICOPTER_GOTO, home, false, entHelicoInst::MODE_MANUAL},
        {0, entWorldEdit::HELICOPTER_GOTO, house->GetGuid(), true, entHelicoInst::MODE_MANUAL},
        {2, entWorldEdit::HELICOPTER_GOTO, house->GetGuid(), false, entHelicoInst::MODE_MANUAL},
        {0, entWorldEdit::HELICOPTER_AUTOMATIC, 0, true, entHelicoInst::MODE_AUTOMATIC},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.m_Player << " " << c.m_Order << " " << c.m_Target);
        // Counted anew for each row, as the queue keeps what earlier rows added. An accepted
        // flight must add three orders and a refused one none.
        const size_t orders = police->GetOrders().size();
        EXPECT_EQ(entWorldEditCommand::OrderHelicopter(c.m_Player, home, c.m_Order, c.m_Target).Run(), c.m_Done);
        EXPECT_EQ(police->GetMode(), c.m_Mode);
        if (c.m_Order == entWorldEdit::HELICOPTER_GOTO)
        {
            // A flight queues its turn, the flight and the act at the house.
            EXPECT_EQ(police->GetOrders().size(), orders + (c.m_Done ? 3u : 0u));
            if (c.m_Done)
            {
                EXPECT_EQ(police->GetOrders().back().m_Type, entHelicoInst::ORDER_ACT);
            }
        }
    }
    // Waiting at base, a helicopter away from it flies home; a building without a helicopter takes no order.
    police->SetPosition(P3f(30000.0f, 0.0f, 1000.0f));
    ASSERT_TRUE(entWorldEditCommand::OrderHelicopter(0, home, entWorldEdit::HELICOPTER_STAY_AT_BASE, 0).Run());
    EXPECT_EQ(police->GetMode(), entHelicoInst::MODE_STAY_AT_BASE);
    EXPECT_EQ(police->GetOrders().back().m_Type, entHelicoInst::ORDER_FLY_HOME);
    // This building never gets a SetHelico call. It belongs to player 0, so the refusal comes from
    // the lack of a helicopter and not from the owner.
    const entBase* plain = Make(entCLASS_BUILDING, "school", 0, 5000.0f, 0.0f);
    EXPECT_FALSE(entWorldEditCommand::OrderHelicopter(0, plain->GetGuid(), entWorldEdit::HELICOPTER_MANUAL, 0).Run());
}
