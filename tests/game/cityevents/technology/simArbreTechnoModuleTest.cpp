// Tests of the technology tree module: the budget balance, the construction conditions and their description, the
// unlocked memory and its record written to a file and read back.
#include "simArbreTechnoModule.h"
#include "fwkTestSupport.h"
#include "qkStreamBin.h"
#include "qkUniString.h"
#include "simCitizenTestSupport.h"
#include "simConstructionConditions.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simRuleHooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The balance is plain stored state here: whatever value goes in comes back, and a reset takes it
// to 0.
TEST(simArbreTechnoModule, TheBudgetBalanceStartsAtZeroAndTheResetClearsIt)
{
    simArbreTechnoModule module(nullptr);
    EXPECT_EQ(simArbreTechnoModule::Get(), &module);
    EXPECT_EQ(module.GetBudgetBalance(), 0);
    // The two extremes of the 32-bit range show that the value is stored without a clamp. The
    // reset at the end of the pass brings the next one back to 0.
    for (int32_t balance : {-2500, 0, 120000, INT32_MIN, INT32_MAX})
    {
        SCOPED_TRACE(balance);
        module.SetBudgetBalance(balance);
        EXPECT_EQ(module.GetBudgetBalance(), balance);
        module.Reset();
        EXPECT_EQ(module.GetBudgetBalance(), 0);
    }
}

// Gives the tree two players, of whom number 1 is current, and two hooks that stand for the town's
// prototypes. Citizens come from the base fixture, so its SetUp runs first.
class simArbreTechnoTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        m_Players.CreatePlayers(2);
        m_Players.SetCurrentPlayer(1);
        simRuleHooks& hooks = simGetRuleHooks();
        // School answers 2, park 0 and any other name -1. The conditions below write "School", so
        // the tests need the difference in case to be levelled before or within this comparison.
        hooks.m_CountPrototypeEntities = [](const qkString& name) {
            return name == qkString("school") ? 2 : (name == qkString("park") ? 0 : -1);
        };
        // An unknown name returns false and leaves the output untouched, which is what makes the
        // description drop its line.
        hooks.m_GetPrototypeDisplayName = [](const qkString& name, qkUniString& out) {
            if (!(name == qkString("school")))
                return false;
            out = u"School";
            return true;
        };
    }
    // A house of the current player with citizens of these cultures.
    void House(std::initializer_list<int32_t> cultures)
    {
        simFakeBuilding& house = m_Town.AddHouse(-1);
        for (int32_t culture : cultures)
            Citizen(culture, &house);
        m_Players.GetPlayer(1)->AddBuilding(house.Entity());
    }
    // Sets the name and leaves the other fields at their defaults, which must ask for nothing: the
    // description test expects an untouched set to have no text.
    static simConstructionConditions Conditions(const char* name)
    {
        simConstructionConditions c;
        c.m_Name.Assign(name);
        return c;
    }

    simPlayerManager m_Players{nullptr};
    simArbreTechnoModule m_Tree{nullptr};
};

TEST_F(simArbreTechnoTest, AShareOfOneAsksForPresenceAndMoreForAPercentOfAllCitizens)
{
    // 99 citizens of culture 0 and one of culture 4, so one citizen is exactly one percent.
    House({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    ASSERT_EQ(m_Manager.GetCitizenList().size(), 100u);
    simConstructionConditions presence = Conditions("bar");
    presence.m_Percent[4] = 1;
    EXPECT_TRUE(m_Tree.CheckTechnology(presence)) << "a single Fringe citizen is presence";
    simConstructionConditions share = Conditions("club");
    share.m_Percent[4] = 2;
    EXPECT_FALSE(m_Tree.CheckTechnology(share)) << "2 percent of 100 citizens are two";
    // A failed check still writes an entry, with the value 0. Such an entry does not stop a later
    // check from unlocking the name, as the third check of "club" shows.
    EXPECT_EQ(m_Tree.GetUnlocked().at("club"), 0) << "seen but locked";
    // 2 of 101 is 1.98 percent: the share is not rounded up. The next house makes it 3 of 102,
    // about 2.94 percent, which is enough.
    House({4});
    EXPECT_FALSE(m_Tree.CheckTechnology(share)) << "2 of 101 is less than 2 percent";
    House({4});
    EXPECT_TRUE(m_Tree.CheckTechnology(share));
    simConstructionConditions crowd = Conditions("stadium");
    // The town now holds 100 + 1 + 1 = 102 citizens. Asking for 103 fails and asking for 102
    // passes, so the limit itself counts as met.
    crowd.m_NbCitizen = 103;
    EXPECT_FALSE(m_Tree.CheckTechnology(crowd));
    crowd.m_NbCitizen = 102;
    EXPECT_TRUE(m_Tree.CheckTechnology(crowd));
}

TEST_F(simArbreTechnoTest, MoneyIncomeAndBuildingsAndWhatStaysUnlocked)
{
    m_Players.GetPlayer(1)->SetMoney(0.0f);
    // The other player is rich so that the "more money" case would pass if the check read the
    // wrong player.
    m_Players.GetPlayer(0)->SetMoney(1.0e6f);
    // A value of -1 asks for nothing. Money of 0 is met by a player who has 0, while a building
    // count of 0 is met even for Castle, whose hook answers -1. The hook's 2 schools meet a count
    // of 2 and miss a count of 3.
    const struct
    {
        const char* m_Name;
        int32_t m_Money;
        int32_t m_Income;
        const char* m_Building;
        int32_t m_Count;
        bool m_Met;
    } cases[] = {{"any money", 0, -1, "", -1, true},
                 {"no condition", -1, -1, "", -1, true},
                 {"more money", 1, -1, "", -1, false},
                 {"an income", -1, 10, "", -1, false},
                 {"two schools", -1, -1, "School", 2, true},
                 {"three schools", -1, -1, "School", 3, false},
                 {"an unknown building", -1, -1, "Castle", 1, false},
                 {"a count of 0", -1, -1, "Castle", 0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        // The case's own name matters: the memory is kept by name, so a shared one would stay
        // unlocked after the first met case and the failing cases would pass.
        simConstructionConditions conditions = Conditions(c.m_Name);
        conditions.m_Money = c.m_Money;
        conditions.m_MonthIncome = c.m_Income;
        conditions.m_Building1.Assign(c.m_Building);
        conditions.m_NbBuilding1 = c.m_Count;
        EXPECT_EQ(m_Tree.CheckTechnology(conditions), c.m_Met);
    }
    // Once unlocked a prototype stays buildable when its conditions fail again, until the memory is cleared.
    simConstructionConditions rich = Conditions("bank");
    rich.m_Money = 100;
    // Exactly the amount asked for is enough to unlock the bank.
    m_Players.GetPlayer(1)->SetMoney(100.0f);
    EXPECT_TRUE(m_Tree.CheckTechnology(rich));
    m_Players.GetPlayer(1)->SetMoney(0.0f);
    EXPECT_TRUE(m_Tree.CheckTechnology(rich));
    // The reset clears the budget balance but not the unlocked names, so the bank passes with no
    // money until ClearUnlocked runs.
    m_Tree.Reset();
    EXPECT_TRUE(m_Tree.CheckTechnology(rich)) << "the reset keeps the memory";
    m_Tree.ClearUnlocked();
    EXPECT_FALSE(m_Tree.CheckTechnology(rich));
}

TEST_F(simArbreTechnoTest, TheDescriptionHasALinePerConditionAndLeavesOutAnUnknownBuilding)
{
    simConstructionConditions c = Conditions("mall");
    qkUniString text;
    EXPECT_FALSE(m_Tree.DescribeConditions(c, text));
    EXPECT_TRUE(text.IsEmpty());
    c.m_Money = 500;
    // The unknown building takes the first slot to show that leaving it out does not stop the
    // second from being described.
    c.m_Building1.Assign("Castle");
    c.m_NbBuilding1 = 1;
    c.m_Building2.Assign("School");
    c.m_NbBuilding2 = 3;
    ASSERT_TRUE(m_Tree.DescribeConditions(c, text));
    // Money comes before the buildings, and the number is the count asked for, not the 2 schools
    // that exist. Castle leaves no trace, not even an empty line.
    EXPECT_EQ(qkToNarrow(text), qkString("    -  : 500\n    - School,  : 3\n"));
}

TEST_F(simArbreTechnoTest, TheUnlockedRecordReadsBackSortedFromAFile)
{
    // The names go in unsorted, so the order found in the file must come from the module.
    for (const char* name : {"zoo", "bank", "mall"})
    {
        simConstructionConditions c = Conditions(name);
        // Only "mall" asks for money, 1 against the player's 0, so it is recorded as 0 and the
        // other two as 1.
        c.m_Money = name[0] == 'm' ? 1 : -1;
        m_Players.GetPlayer(1)->SetMoney(0.0f);
        m_Tree.CheckTechnology(c);
    }
    qkStreamBin out;
    // Serialize both writes and reads, and the stream's mode decides which, so the mode is set
    // before the call.
    out.SetMode(qkSTREAM_MODE_WRITE);
    ASSERT_TRUE(m_Tree.Serialize(out));
    const std::string path = ::testing::TempDir() + "simArbreTechnoModule.situation.auto";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is opened for reading.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(out.GetBuffer()), out.GetLength());
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    // Closed before the removal because some platforms refuse to delete an open file.
    file.close();
    std::remove(path.c_str());
    EXPECT_LT(bytes.find("bank"), bytes.find("mall"));
    EXPECT_LT(bytes.find("mall"), bytes.find("zoo"));
    const auto Read = [](simArbreTechnoModule& into, const std::string& data) {
        qkStreamBin in;
        EXPECT_TRUE(in.CreateCopy(reinterpret_cast<const uint8_t*>(data.data()), uint32_t(data.size())));
        in.SetMode(qkSTREAM_MODE_READ);
        return into.Serialize(in) && !in.HasDataError();
    };
    // A fresh module, so the entries checked below can come from nowhere but the record.
    simArbreTechnoModule read(nullptr);
    ASSERT_TRUE(Read(read, bytes));
    ASSERT_EQ(read.GetUnlocked().size(), 3u);
    EXPECT_EQ(read.GetUnlocked().at("mall"), 0);
    EXPECT_EQ(read.GetUnlocked().at("zoo"), 1);
    // A record of version 0 leaves the memory empty.
    std::string zero = bytes.substr(0, 6) + bytes.substr(bytes.size() - 2);
    // Byte 0 holds the version. The string keeps the first 6 and last 2 bytes of the record,
    // without the names and values between them.
    zero[0] = 0;
    EXPECT_TRUE(Read(read, zero));
    // The module still held three entries from the previous read, so this also shows that reading
    // replaces the memory rather than adding to it.
    EXPECT_TRUE(read.GetUnlocked().empty());
    // Two bytes for three names pair the first two and say so.
    std::string shorter = bytes;
    // Counted from the end: 2 closing bytes, 3 values of one byte and the 4-byte count before
    // them. The count thus starts 9 bytes before the end.
    const size_t countAt = bytes.size() - 2 - 3 - 4;
    shorter[countAt] = 2;
    // The third value sits at countAt + 6. Removing it keeps the data in step with the lowered
    // count, so the closing bytes are still found in their place.
    shorter.erase(countAt + 4 + 2, 1);
    fwkReportCatch reports;
    Read(read, shorter);
    EXPECT_EQ(reports.CountContaining("the shorter list is read"), 1u);
    EXPECT_EQ(read.GetUnlocked().size(), 2u);
    // The names are stored as bank, mall, zoo, so the one left without a value is the last, zoo.
    EXPECT_EQ(read.GetUnlocked().count("zoo"), 0u);
}

} // namespace
