// Tests of the scenario: its conditions checked once per game second for the human player by role, its objective
// sequence and messages, and its timed destroy events run inside the step.
#include "simScenarioE3.h"
#include "qkStreamBin.h"
#include "simCitizenTestSupport.h"
#include "simCityHooks.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"
#include "simScenarioCondition.h"
#include "simScenarioEvent.h"
#include "vhTempFolder.h"
#include "wdNetworkSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Plays short scenario texts through simScenarioE3 in steps of 200 ms and watches what comes out.
// The screen message and destroy hooks set in SetUp append to the static lists behind Messages and
// Destroyed, which outlive a test and are therefore cleared at each start. A test loads its text
// with Load, which also enables the scenario, then lets time pass with Seconds and compares the
// lists and result codes, where 4 is still pending and 2 is achieved. The tests of population and
// joblessness call Measure on a condition directly, without any time passing.
std::vector<std::string>& Messages()
{
    static std::vector<std::string> s_Messages;
    return s_Messages;
}

std::vector<std::pair<int32_t, uint32_t>>& Destroyed()
{
    static std::vector<std::pair<int32_t, uint32_t>> s_Destroyed;
    return s_Destroyed;
}

// Three players exist and player 1 is the current one. The town and its citizens come from the
// base fixture, so its SetUp runs first and its TearDown last.
class simScenarioE3Test : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        ASSERT_TRUE(m_Folder.Make("simScenarioE3Test"));
        Messages().clear();
        Destroyed().clear();
        // Text and duration are joined into one string, so a single comparison checks both, as in
        // "Objectif n°0 failure ! 2000".
        simGetCityHooks().m_ShowScreenMessage = [](const char* text, int32_t ms) {
            Messages().push_back(std::string(text) + " " + std::to_string(ms));
        };
        simGetRuleHooks().m_DestroyEntity = [](int32_t player, uint32_t guid) {
            Destroyed().emplace_back(player, guid);
            return true;
        };
        // Houses count as used unless a test replaces this hook; otherwise a population would
        // measure 0.
        simGetRuleHooks().m_IsHouseInUse = [](const entBase*) { return true; };
        m_Players.CreatePlayers(3);
        m_Players.SetCurrentPlayer(1);
    }
    void TearDown() override
    {
        // The network flag is shared by the process and is cleared here, so it is also put back
        // when a test stops early at a failed assertion.
        wdSetNetworkSession(false);
        simCitizenTest::TearDown();
    }

    // Loads a scenario of that text and enables it.
    void Load(const std::string& text)
    {
        const std::string path = (m_Folder.Path() / "scenario.ini").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load opens the file.
        std::ofstream(path) << text;
        ASSERT_TRUE(m_Scenario.Load(path.c_str()));
        // Loading alone does not start anything: Update does nothing while this flag is off.
        m_Scenario.SetScenarioFlag(true);
    }
    // Whole seconds of steps of 200 ms.
    void Seconds(int32_t seconds)
    {
        // Five steps of 200 ms make one game second, and so one check of the conditions.
        for (int32_t i = 0; i < seconds * 5; ++i)
            m_Scenario.Update(200);
    }
    simPlayer& Player(uint32_t index) { return *m_Players.GetPlayer(index); }

    vhTempFolder m_Folder;
    simPlayerManager m_Players{nullptr};
    simScenarioE3 m_Scenario;
};

TEST_F(simScenarioE3Test, AMoneyObjectiveIsPendingNineChecksThenSucceedsOrFailsEachSecond)
{
    // The first word of a condition is its deadline in checks, then come the operator and the
    // limit. With 10 the first nine checks are pending and the tenth decides; -1 means no
    // deadline.
    Load("[OBJECTIF_CONDITION0]\nmoney=10 > 5000\n[OBJECTIF_CONDITION1]\nmoney=-1 >= 1\n");
    ASSERT_EQ(m_Scenario.m_Objectives.size(), 2u);
    Player(1).SetMoney(100.0f);
    Seconds(9);
    EXPECT_TRUE(Messages().empty()) << "pending for the first nine checks";
    Seconds(1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Objectif n°0 failure ! 2000");
    Seconds(2);
    EXPECT_EQ(Messages().size(), 3u) << "the failure repeats each second";
    EXPECT_EQ(m_Scenario.m_CurrentObjective, 0);
    // A failure is not final. Objective 0 is still the current one, so reaching the limit later
    // lets it succeed and moves the sequence on.
    Player(1).SetMoney(6000.0f);
    Seconds(1);
    EXPECT_EQ(Messages().back(), "Objectif n°0 succesfull ! 2000");
    EXPECT_EQ(m_Scenario.m_CurrentObjective, 1);
    // Objective 1 gets its first check in the second after objective 0 succeeded, not in the same
    // one.
    Seconds(1);
    EXPECT_EQ(Messages().back(), "Objectif n°1 succesfull ! 2000") << "no deadline: no pending checks";

    // The same file with the money there at the tenth check succeeds at once.
    Load("[OBJECTIF_CONDITION0]\nmoney=10 > 5000\n");
    // Loading does not touch the message list, so the lines of the first half are dropped before
    // counting again.
    Messages().clear();
    Seconds(10);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Objectif n°0 succesfull ! 2000");
}

TEST_F(simScenarioE3Test, AConditionWithoutDeadlineNeverFailsAndCheckAchievesAGroupAtOnce)
{
    // The limit of 99999999 is out of reach, which proves that check=1 achieves its group without
    // asking the condition.
    Load("[OBJECTIF_CONDITION0]\nmoney=-1 >= 5000\n[OBJECTIF_CONDITION1]\ncheck=1\nmoney=-1 > 99999999\n"
         "[VICTORY_CONDITION]\nmoney=-1 == 5000\n[DEFEAT_CONDITION]\nmoney=-1 < 0\n");
    Player(1).SetMoney(100.0f);
    // Twenty checks with only 100 of the 5000 needed: without a deadline an unmet condition just
    // stays pending and shows nothing.
    Seconds(20);
    EXPECT_TRUE(Messages().empty());
    Player(1).SetMoney(5000.0f);
    // The two seconds achieve one objective each, since a check handles only the current one.
    Seconds(1);
    Seconds(1);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1], "Objectif n°1 succesfull ! 2000") << "check=1 answers 2 without its conditions";
    // The money equals 5000 all along, yet victory is still pending: its conditions are looked at
    // only once the objectives are done, which is the following second.
    EXPECT_EQ(m_Scenario.m_Victory.m_Result, 4);
    Seconds(1);
    EXPECT_EQ(m_Scenario.m_Victory.m_Result, 2);
    // The money never fell below 0, so the defeat group remains pending beside an achieved
    // victory.
    EXPECT_EQ(m_Scenario.m_Defeat.m_Result, 4);
    // The reset restarts the sequence, but a group once achieved stays achieved.
    m_Scenario.Reset();
    EXPECT_EQ(m_Scenario.m_CurrentObjective, 0);
    EXPECT_EQ(m_Scenario.m_Objectives[1]->m_Result, 2);
}

TEST_F(simScenarioE3Test, TheFileDecidesWhatExists)
{
    const struct
    {
        const char* m_Name;
        const char* m_Text;
        size_t m_Groups;
        size_t m_Conditions;
        // The expected operator code: 3 for "<=", 2 for "==" and -1 for an unknown sign, which
        // still makes a condition. Lines with too few words make none, though their group exists.
        // A money line needs three words, a population line a fourth for the culture.
        int32_t m_Operator;
    } cases[] = {{"a second group without a first", "[OBJECTIF_CONDITION1]\nmoney=1 > 5\n", 0, 0, 0},
                 {"three words", "[OBJECTIF_CONDITION0]\nmoney=1 <= 5\n", 1, 1, 3},
                 {"two words", "[OBJECTIF_CONDITION0]\nmoney=1 >\n", 1, 0, 0},
                 {"an unknown operator", "[OBJECTIF_CONDITION0]\nunworkerpercent=1 => 5\n", 1, 1, -1},
                 {"a population of three words", "[OBJECTIF_CONDITION0]\npopulation=1 < 5\n", 1, 0, 0},
                 {"the three kinds",
                  "[OBJECTIF_CONDITION0]\nmoney=1 == 5\npopulation=1 < 5 2\n"
                  "unworkerpercent=-1 < 5\nassociate=3 4\n",
                  1, 3, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        Load(c.m_Text);
        ASSERT_EQ(m_Scenario.m_Objectives.size(), c.m_Groups);
        // Without a group the index 0 below would be out of range.
        if (c.m_Groups == 0)
            continue;
        const simScenarioConditionGroup& group = *m_Scenario.m_Objectives[0];
        ASSERT_EQ(group.m_Conditions.size(), c.m_Conditions);
        if (c.m_Conditions > 0)
        {
            EXPECT_EQ(group.m_Conditions[0]->m_Operator, c.m_Operator);
        }
    }
    // The scenario still holds the last case of the table here, so moving that case would break
    // this check and the next.
    EXPECT_EQ(m_Scenario.m_Objectives[0]->m_Associate[0], 3);
    EXPECT_FLOAT_EQ(m_Scenario.m_Objectives[0]->m_Conditions[1]->m_Culture, 2.0f);
    // A file that does not load disables the scenario.
    EXPECT_FALSE(m_Scenario.Load((m_Folder.Path() / "none.ini").string().c_str()));
    // The flag was switched on by the last successful Load, so the failed one must have cleared
    // it, along with the old objectives.
    EXPECT_FALSE(m_Scenario.GetScenarioFlag());
    EXPECT_TRUE(m_Scenario.m_Objectives.empty());
}

TEST_F(simScenarioE3Test, DestroyEventsRunInsideTheStepForTheScenarioPlayer)
{
    // An event names its kind, then a delay in seconds and the entity to destroy. The unknown kind
    // "wait" is kept in the list all the same.
    Load("[EVENT_TABLE]\nevent0=destroy 30 1234\nevent1=destroy -1 99\nevent2=wait 1 5\n");
    ASSERT_EQ(m_Scenario.m_Events.size(), 3u);
    m_Scenario.Update(200);
    ASSERT_EQ(Destroyed().size(), 1u);
    EXPECT_EQ(Destroyed()[0], std::make_pair(1, 99u)) << "a delay of -1 fires on the first tick";
    // With the first step 29.2 seconds have passed, just short of the 30 needed; the next second
    // brings it to 30.2.
    Seconds(29);
    EXPECT_EQ(Destroyed().size(), 1u);
    Seconds(1);
    ASSERT_EQ(Destroyed().size(), 2u);
    EXPECT_EQ(Destroyed()[1], std::make_pair(1, 1234u));
    Seconds(10);
    EXPECT_EQ(Destroyed().size(), 2u) << "each fires once";
    EXPECT_EQ(m_Scenario.m_Events[2]->m_Armed, 1) << "another kind does nothing and stays armed";
    // Disabled, nothing runs.
    Load("[EVENT_TABLE]\nevent0=destroy -1 7\n");
    // The helper has just enabled the scenario, so it is switched off before the first step, in
    // which the delay of -1 would fire.
    m_Scenario.SetScenarioFlag(false);
    m_Scenario.Update(200);
    EXPECT_EQ(Destroyed().size(), 2u);
}

TEST_F(simScenarioE3Test, APopulationOfACultureCountsThatCultureInTheScenarioPlayersHouses)
{
    simFakeBuilding& house = m_Town.AddHouse(2);
    for (int32_t culture : {2, 2, 2, 4})
        Citizen(culture, &house);
    // A population is measured over the buildings the player owns, so the house has to be added to
    // player 1.
    Player(1).AddBuilding(house.Entity());
    // The last word picks the culture to count, and -1 counts the residents of every culture.
    Load("[OBJECTIF_CONDITION0]\npopulation=-1 == 3 2\n[OBJECTIF_CONDITION1]\npopulation=-1 == 4 -1\n");
    simScenarioCondition& culture = *m_Scenario.m_Objectives[0]->m_Conditions[0];
    EXPECT_EQ(culture.Measure(Player(1)), 3.0) << "a house of 4, 3 of culture 2, counts 3";
    EXPECT_EQ(m_Scenario.m_Objectives[1]->m_Conditions[0]->Measure(Player(1)), 4.0);
    // A house not in use counts nothing.
    simGetRuleHooks().m_IsHouseInUse = [](const entBase*) { return false; };
    EXPECT_EQ(culture.Measure(Player(1)), 0.0);
}

TEST_F(simScenarioE3Test, TheJoblessShareIsAPercentOfAllCitizens)
{
    Load("[OBJECTIF_CONDITION0]\nunworkerpercent=-1 > 10\n");
    simScenarioCondition& jobless = *m_Scenario.m_Objectives[0]->m_Conditions[0];
    // An empty town has to give 0, not a division by zero.
    EXPECT_EQ(jobless.Measure(Player(1)), 0.0) << "no citizens";
    simFakeBuilding& house = m_Town.AddHouse(0);
    for (int32_t culture : {0, 1, 1, 3})
        Citizen(culture, &house);
    EXPECT_DOUBLE_EQ(jobless.Measure(Player(1)), 100.0) << "four of four without a job";
    // A culture narrows the jobless who are counted but not the total they are divided by: 2 of
    // culture 1 out of 4 citizens are 50 percent.
    jobless.m_Culture = 1.0f;
    EXPECT_DOUBLE_EQ(jobless.Measure(Player(1)), 50.0);
}

TEST_F(simScenarioE3Test, ARicherSecondPlayerChangesNoCondition)
{
    Load("[OBJECTIF_CONDITION0]\nmoney=-1 > 5000\n");
    Player(1).SetMoney(100.0f);
    // Player 2 is far above the limit, so one message would reveal that the wrong player is
    // measured.
    Player(2).SetMoney(1.0e6f);
    Seconds(3);
    EXPECT_TRUE(Messages().empty());
    // In a network game whose local player is 2, every machine still measures the host's player.
    wdSetNetworkSession(true);
    m_Players.SetCurrentPlayer(2);
    EXPECT_EQ(simScenarioE3::GetScenarioPlayerIndex(), 1);
    Seconds(3);
    EXPECT_TRUE(Messages().empty());
    // The comparison is strict, and 5001 is just over the limit. The message also shows that the
    // conditions were being checked all along.
    Player(1).SetMoney(5001.0f);
    Seconds(1);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(simScenarioE3Test, TheProgressTravelsInTheStepStateAndOnlyIntoTheSameScenario)
{
    const std::string text = "[OBJECTIF_CONDITION0]\nmoney=10 > 5000\n[OBJECTIF_CONDITION1]\nmoney=3 > 1\n"
                             "[EVENT_TABLE]\nevent0=destroy 30 5\n";
    Load(text);
    Player(1).SetMoney(6000.0f);
    // 64 steps are 12.8 seconds. Ten checks finish objective 0, two are spent on objective 1
    // before its deadline of 3, 800 ms stay in the accumulator and the event is still waiting, so
    // each saved value differs from its start.
    for (int32_t i = 0; i < 64; ++i)
        m_Scenario.Update(200);
    ASSERT_EQ(m_Scenario.m_CurrentObjective, 1);
    qkStreamBin out;
    out.SetMode(qkSTREAM_MODE_WRITE);
    m_Scenario.SaveStepState(out);
    const std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    const auto Read = [&bytes](simScenarioE3& into, size_t size) {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(bytes.data(), uint32_t(size)));
        in.SetMode(qkSTREAM_MODE_READ);
        return into.LoadStepState(in);
    };
    // The record carries progress but not the conditions themselves, so the reader must first load
    // the same scenario file.
    simScenarioE3 same;
    const std::string path = (m_Folder.Path() / "scenario.ini").string();
    ASSERT_TRUE(same.Load(path.c_str()));
    ASSERT_TRUE(Read(same, bytes.size()));
    EXPECT_EQ(same.m_CurrentObjective, 1);
    EXPECT_FLOAT_EQ(same.m_SecondAccumulator, m_Scenario.m_SecondAccumulator);
    EXPECT_EQ(same.m_Objectives[0]->m_Result, 2);
    EXPECT_EQ(same.m_Objectives[1]->m_Conditions[0]->m_Counter, m_Scenario.m_Objectives[1]->m_Conditions[0]->m_Counter);
    EXPECT_FLOAT_EQ(same.m_Events[0]->m_Elapsed, m_Scenario.m_Events[0]->m_Elapsed);
    // A record cut short, or one of another scenario, changes nothing.
    simScenarioE3 cut;
    ASSERT_TRUE(cut.Load(path.c_str()));
    // Three missing bytes are found only near the end, so the reader may apply nothing until the
    // whole record has been read.
    EXPECT_FALSE(Read(cut, bytes.size() - 3));
    EXPECT_EQ(cut.m_CurrentObjective, 0);
    EXPECT_EQ(cut.m_Objectives[0]->m_Result, 4);
    Load("[OBJECTIF_CONDITION0]\nmoney=10 > 5000\n");
    // The record describes two objectives and an event, while this scenario has one objective and
    // no event, so it is refused.
    EXPECT_FALSE(Read(m_Scenario, bytes.size()));
    EXPECT_EQ(m_Scenario.m_CurrentObjective, 0);
}

} // namespace
