// Tests of the console's error-handler give-back and the shared text utilities.
#include "fwkConsoleText.h"
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qkVString.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int s_Before = 0;
int s_Console = 0;

bool Before(const qkErrorInfo&)
{
    ++s_Before;
    return false;
}

bool Console(const qkErrorInfo&)
{
    ++s_Console;
    return false;
}

// The console changes the registry for the whole process, so the check runs in a child process.
void TakeOverAndGiveBack(bool registeredBefore)
{
    qkErrorManager* errors = qkErrorManager::Get();
    if (registeredBefore)
    {
        qkErrorEntry mine{0x10000004, "b$W", Before};
        errors->SetHandler(mine);
    }
    else
        errors->SetDefaultHandler(Before);
    fwkConsoleTakeOverErrors(Console);
    qkREPORT(0x10000004, "while the console runs");
    fwkConsoleGiveBackErrors();
    qkREPORT(0x10000004, "after the console");
    std::_Exit(s_Console == 1 && s_Before == 1 ? 0 : 1);
}

TEST(fwkConsoleText, AfterTheConsoleAWarningReachesTheEarlierHandler)
{
    EXPECT_EXIT(TakeOverAndGiveBack(true), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(TakeOverAndGiveBack(false), testing::ExitedWithCode(0), "");
}

int s_Later = 0;

bool Later(const qkErrorInfo&)
{
    ++s_Later;
    return false;
}

bool PassingConsole(const qkErrorInfo& info)
{
    ++s_Console;
    return fwkConsolePassOn(info);
}

// A code without an entry of its own follows the default handler set after the give-back, and a second console
// passing its reports on reaches that default once, not itself again.
void GiveBackThenLaterDefault()
{
    qkErrorManager* errors = qkErrorManager::Get();
    errors->SetDefaultHandler(Before);
    fwkConsoleTakeOverErrors(Console);
    fwkConsoleGiveBackErrors();
    errors->SetDefaultHandler(Later);
    qkREPORT(0x10000004, "after the console, under a later default");
    fwkConsoleTakeOverErrors(PassingConsole);
    qkREPORT(0x10000004, "while a second console runs");
    fwkConsoleGiveBackErrors();
    std::_Exit(s_Before == 0 && s_Later == 2 && s_Console == 1 ? 0 : 1);
}

TEST(fwkConsoleText, AfterTheConsoleACodeWithoutAnEntryFollowsTheDefaultOfTheMoment)
{
    EXPECT_EXIT(GiveBackThenLaterDefault(), testing::ExitedWithCode(0), "");
}

TEST(fwkConsoleText, ScanningStopsAtSeparatorsOrTheEnd)
{
    uint32_t cursor = 0;
    EXPECT_TRUE(ScanToSeparator(qkString("ab cd"), cursor));
    EXPECT_EQ(cursor, 2u);
    cursor = 0;
    EXPECT_FALSE(ScanToSeparator(qkString("abc"), cursor));
    EXPECT_EQ(cursor, 3u);
    cursor = 0;
    EXPECT_FALSE(ScanToSeparator(qkString(""), cursor));
    cursor = 9;
    EXPECT_FALSE(ScanToSeparator(qkString("abc"), cursor));
}

TEST(fwkConsoleText, QuotingAndInstructions)
{
    qkString text;
    AppendQuoted(text, "x");
    EXPECT_STREQ(text.c_str(), "\"x\"");

    static int s_Runs = 0;
    s_Runs = 0; // a repeated run finds the instruction still registered
    RegisterInstruction("ConsoleTestCmd", [](const qkVString&) { ++s_Runs; });
    const qkInstruction::Record* record = qkInstruction::Get()->Find("consoletestcmd");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_MinParameters, 0);
    EXPECT_EQ(record->m_MaxParameters, -1);
    EXPECT_TRUE(qkInstruction::Get()->ExecuteLine(qkString("CONSOLETESTCMD a b")));
    EXPECT_EQ(s_Runs, 1);
}

} // namespace
