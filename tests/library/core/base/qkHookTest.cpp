// Tests of the hooks-table entries: the call through a filled entry, the default and single report of an empty
// one, the list the world counts, and copies that put a table back without being counted twice.
#include "qkHook.h"
#include "qkErrorTestSupport.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

int g_Calls = 0;

int Twice(int value)
{
    ++g_Calls;
    return value * 2;
}

void Count()
{
    ++g_Calls;
}

struct TestTable
{
    qkHook<int(int)> m_Twice{"test", "Twice", -1};
    qkHook<void()> m_Count{"test", "Count"};
    qkHook<bool()> m_On{"test", "On", true};
};

int ListedInTable(const char* table)
{
    int n = 0;
    for (const qkHookEntry* entry = qkHookEntry::GetFirst(); entry; entry = entry->GetNext())
        n += std::string(entry->GetTable()) == table;
    return n;
}

} // namespace

class qkHookReportTest : public qkErrorReportTest
{
};

TEST_F(qkHookReportTest, AnEmptyEntryGivesItsDefaultAndIsReportedOnceByName)
{
    TestTable table;
    g_Calls = 0;
    EXPECT_EQ(table.m_Twice(21), -1);
    EXPECT_EQ(table.m_Twice(5), -1);
    table.m_Count();
    EXPECT_TRUE(table.m_On());
    EXPECT_EQ(g_Calls, 0);
    const std::string log = ReadLog();
    size_t first = log.find("hook test.Twice is empty");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("hook test.Twice is empty", first + 1), std::string::npos) << "reported twice:\n" << log;
    EXPECT_NE(log.find("hook test.Count is empty"), std::string::npos) << log;
}

TEST_F(qkHookReportTest, AFilledEntryCallsItsFunctionAndReportsNothing)
{
    TestTable table;
    g_Calls = 0;
    table.m_Twice = &Twice;
    table.m_Count = &Count;
    EXPECT_TRUE(static_cast<bool>(table.m_Twice));
    EXPECT_EQ(table.m_Twice(21), 42);
    table.m_Count();
    EXPECT_EQ(g_Calls, 2);
    EXPECT_EQ(ReadLog().find("is empty"), std::string::npos);
    table.m_Twice = nullptr;
    EXPECT_FALSE(static_cast<bool>(table.m_Twice));
    EXPECT_EQ(table.m_Twice(21), -1);
}

TEST(qkHook, TheListCountsEachTableEntryOnceAndForgetsDestroyedTables)
{
    int filledBefore = 0, totalBefore = 0;
    qkHookEntry::Count(filledBefore, totalBefore);
    {
        TestTable table;
        table.m_Twice = &Twice;
        EXPECT_EQ(ListedInTable("test"), 3);
        int filled = 0, total = 0;
        qkHookEntry::Count(filled, total);
        EXPECT_EQ(total, totalBefore + 3);
        EXPECT_EQ(filled, filledBefore + 1);

        // A kept copy puts the table back without joining the list.
        TestTable kept = table;
        EXPECT_EQ(ListedInTable("test"), 3);
        table.m_Twice = nullptr;
        table.m_Count = &Count;
        table = kept;
        EXPECT_EQ(table.m_Twice.Get(), &Twice);
        EXPECT_FALSE(table.m_Count);
        EXPECT_EQ(ListedInTable("test"), 3);
    }
    EXPECT_EQ(ListedInTable("test"), 0);
    int filled = 0, total = 0;
    qkHookEntry::Count(filled, total);
    EXPECT_EQ(total, totalBefore);
}

TEST(qkHook, KeptHooksPutEveryEntryBackWhateverItsSignature)
{
    TestTable table;
    table.m_Twice = &Twice;
    auto gone = std::make_unique<TestTable>();
    {
        const vhKeptHooks kept;
        vhKeptHooks::EmptyAll();
        EXPECT_FALSE(table.m_Twice);
        table.m_Count = &Count;
        // A kept table that goes while the hooks are kept is not written when they are put back.
        gone.reset();
    }
    EXPECT_EQ(table.m_Twice.Get(), &Twice);
    EXPECT_FALSE(table.m_Count);
    EXPECT_EQ(table.m_Twice(4), 8);
}
