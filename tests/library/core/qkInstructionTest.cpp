// Tests of the instruction registry: lines, parameter counts, instruction files on disk, includes and help.
#include "qkInstruction.h"
#include "qkFileSystem.h"
#include "qkGlobals.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

// Drives the process-wide instruction registry with single lines and with files, then checks which
// handlers ran and what was reported. The tests register RecordWords as a handler; it appends the
// words it gets to s_Calls, which SetUp clears. qkPrint reports its parameters as a trace, so the
// caught messages show the order in which lines ran. The registry outlives a test: records
// registered by one test stay for the next, and TearDown resets just the default handler and the
// current folder.
std::vector<std::string> s_Calls;

// Joins the words with a bar after each, the instruction name first: "Whatever it is" gives
// "Whatever|it|is|". The bars show where one word ends, which plain blanks would not.
void RecordWords(const qkVString& words)
{
    std::string call;
    for (const qkString& word : words)
        call += std::string(word.c_str()) + "|";
    s_Calls.push_back(call);
}

// Runs each test in a fresh temporary current folder with the process's instruction registry started, and
// catches the trace and failure reports.
class qkInstructionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The registry is started once for the process. Starting it again would raise a report,
        // and the tests that count reports would fail.
        if (qkInstruction::Get() == nullptr)
            InitDecodeInstruction();
        ASSERT_NE(qkInstruction::Get(), nullptr);
        m_OldFolder = std::filesystem::current_path();
        ASSERT_TRUE(m_Temp.Make("qkInstructionTest"));
        m_Folder = m_Temp.Path();
        // File names in the tests are relative, so the files they write, the help listings
        // included, land in the temporary folder.
        std::filesystem::current_path(m_Folder);
        s_Calls.clear();
    }

    void TearDown() override
    {
        // The registry stays alive after the test, and a handler left in place would swallow the
        // unknown lines of later tests.
        qkInstruction::Get()->SetDefaultHandler(nullptr);
        std::error_code ignored;
        // The process must leave the temporary folder before it is removed, or its current folder
        // would no longer exist. The error_code form does not throw.
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
    }

    static void WriteFile(const std::string& name, const std::string& text)
    {
        std::ofstream file(name, std::ios::binary);
        file << text;
    }

    // A file that cannot be opened reads as an empty text, so a missing help file shows up as a
    // failed comparison.
    static std::string ReadFile(const std::string& name)
    {
        std::ifstream file(name, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const auto& report : m_Catcher.All())
            messages.push_back(report.m_Message);
        return messages;
    }

    qkInstruction& Instructions() { return *qkInstruction::Get(); }

    qkMemReportCatcher m_Catcher{{qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING}};
    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
    std::filesystem::path m_OldFolder;
};

} // namespace

TEST_F(qkInstructionTest, LinesAreCheckedAgainstTheParameterCounts)
{
    // Counts leave out the instruction name, so "qkDataLibPath one two" has 2 parameters against a
    // maximum of 1. A quoted text is one parameter and keeps its quotes. Count messages give the
    // name in lower case, while an unknown line is repeated as typed.
    const struct
    {
        const char* m_Line;
        bool m_Ran;
        std::vector<std::string> m_Reports;
    } cases[] = {
        {"", false, {}},
        {" \t \r\n", false, {}},
        {"QKPRINT hello world", true, {"hello world "}},
        {"qkPrint\ta  \"b c\"", true, {"a \"b c\" "}},
        {"qkPrint", false, {"Not enough parameters for qkprint: 0 parameters entered, 1 required"}},
        {"qkDataLibPath one two", false, {"Too much parameters for qkdatalibpath: 2 parameters entered, max 1"}},
        {"Help a b", false, {"Too much parameters for help: 2 parameters entered, max 1"}},
        {"noSuchThing a b", false, {"Code inconnu: noSuchThing a b"}},
    };
    // Taken beforehand to show that the refused qkDataLibPath line added no folder.
    const size_t paths = qkGetSearchFolders().size();
    for (const auto& c : cases)
    {
        // Reports pile up over the cases, so each case compares the part that starts at this
        // count.
        const size_t before = m_Catcher.Count();
        EXPECT_EQ(Instructions().ExecuteLine(qkString(c.m_Line)), c.m_Ran) << c.m_Line;
        const std::vector<std::string> all = Messages();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.m_Reports) << c.m_Line;
    }
    EXPECT_EQ(qkGetSearchFolders().size(), paths);
    // Mistyped lines must stay plain traces and not become failures.
    for (const auto& report : m_Catcher.All())
        EXPECT_EQ(report.m_Code, qkERR_TRACE);
}

TEST_F(qkInstructionTest, RegisteredFunctionsGetTheWordsAsTypedAndALaterRegistrationWins)
{
    // The limits are 0 and 2: "x y" runs, while "x y z" is refused below.
    qkInstructionDesc first = {"TestRecordFirst", RecordWords, 0, 2, "first help"};
    Instructions().Register(first);
    EXPECT_TRUE(Instructions().ExecuteLine(qkString("testRECORDfirst  x y")));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"testRECORDfirst|x|y|"}));
    EXPECT_FALSE(Instructions().ExecuteLine(qkString("testrecordfirst x y z")));

    // A descriptor made at run time may go away once registered: the record keeps its own help text.
    {
        // A maximum of -1 means no upper limit, so the six parameters below pass with a minimum of
        // 3. The name differs from the first in case alone, so this record takes its place.
        qkInstructionDesc again = {"testrecordfirst", RecordWords, 3, -1, "second help"};
        Instructions().Register(again);
        // Overwrites the whole help array, its end mark included. A record that still pointed into
        // the descriptor would no longer show "second help".
        std::fill(std::begin(again.m_Help), std::end(again.m_Help), 'x');
    }
    const qkInstruction::Record* record = Instructions().Find("TESTRECORDFIRST");
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->m_Help.c_str(), "second help");
    EXPECT_EQ(record->m_MinParameters, 3);
    EXPECT_TRUE(Instructions().ExecuteLine(qkString("testrecordfirst 1 2 3 4 5 6")));
}

TEST_F(qkInstructionTest, UnknownInstructionsGoToTheDefaultHandler)
{
    Instructions().SetDefaultHandler(RecordWords);
    // With a default handler set, an unknown line counts as run and the "Code inconnu" trace is
    // not raised.
    EXPECT_TRUE(Instructions().ExecuteLine(qkString("Whatever it is")));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"Whatever|it|is|"}));
    EXPECT_EQ(m_Catcher.Count(), 0u);
}

TEST_F(qkInstructionTest, TablesAreRegisteredUpToTheFirstEntryWithoutFunction)
{
    // The entry with a null function ends the table. It is not registered itself, and neither is
    // TestTableB behind it.
    const qkInstructionDesc table[] = {
        {"TestTableA", RecordWords, 0, -1, ""},
        {"qkEndOfList", nullptr, 0, -1, ""},
        {"TestTableB", RecordWords, 0, -1, ""},
    };
    Instructions().RegisterTable(table);
    EXPECT_NE(Instructions().Find("testtablea"), nullptr);
    EXPECT_EQ(Instructions().Find("qkendoflist"), nullptr);
    EXPECT_EQ(Instructions().Find("testtableb"), nullptr);
}

TEST_F(qkInstructionTest, TheHelpListingPadsNamesAndCountsAndIsSorted)
{
    qkString help;
    Instructions().GetHelpText(help);
    const std::string text = help.c_str();
    // Names are padded to a common width and followed by the minimum and maximum count, where -1
    // stands for no maximum.
    EXPECT_NE(text.find("qkprint              (1,-1)     Display the parameters as a trace\n"), std::string::npos);
    EXPECT_NE(text.find("help                 (0,1)      ecrit la liste des instructions dans un fichier : "
                        "qkInstruction [File]\n"),
              std::string::npos);
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 5u);
    // One line for each record, so a help text with a line feed in it would break this count.
    EXPECT_EQ(lines.size(), Instructions().GetCount());
    // Compares neighbours without regard to case, starting at 1 because the first line has none
    // before it.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LE(strcasecmp(lines[i - 1].c_str(), lines[i].c_str()), 0) << lines[i];
}

TEST_F(qkInstructionTest, HelpWritesTheListingToTheNamedFile)
{
    const struct
    {
        const char* m_Line;
        // Without a parameter the listing goes to a fixed name. "list" gets ".txt" added, while
        // "list.log" has an extension already and is kept.
        const char* m_File;
    } cases[] = {{"Help", "intruction.txt"}, {"help list", "list.txt"}, {"HELP list.log", "list.log"}};
    qkString expected;
    Instructions().GetHelpText(expected);
    for (const auto& c : cases)
    {
        EXPECT_TRUE(Instructions().ExecuteLine(qkString(c.m_Line)));
        EXPECT_EQ(ReadFile(c.m_File), expected.c_str()) << c.m_Line;
    }
    EXPECT_FALSE(std::filesystem::exists("list.log.txt"));
}

TEST_F(qkInstructionTest, FilesRunEveryLineWithoutCommentsAndBlankLines)
{
    Instructions().Register({"TestFileLine", RecordWords, 0, -1, ""});
    // Covers a line that is all comment, a comment after an instruction, both line endings, blank
    // lines and a last line without a line feed.
    WriteFile("commands.ini", "// only a comment\n"
                              "qkPrint a // then a comment\r\n"
                              "   \t\n"
                              "\n"
                              "TestFileLine one  two\t\r\n"
                              "unknownThing x\n"
                              "TestFileLine last");
    // The unknown instruction is reported but neither stops the file nor turns the result to
    // false.
    EXPECT_TRUE(Instructions().ExecuteFile(qkString("commands.ini")));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"a ", "Code inconnu: unknownThing x"}));
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"TestFileLine|one|two|", "TestFileLine|last|"}));
}

TEST_F(qkInstructionTest, AFileThatCannotBeReadIsReported)
{
    EXPECT_FALSE(Instructions().ExecuteFile(qkString("missing.ini")));
    ASSERT_EQ(m_Catcher.Count(), 1u);
    EXPECT_EQ(m_Catcher.Last().m_Code, qkERR_FAILED);
    EXPECT_EQ(m_Catcher.Last().m_Message, "Can't read missing.ini");
    // An empty name fails too. The report count was checked before this call, so whether it
    // reports is left open.
    EXPECT_TRUE(Instructions().ExecuteFile(qkString()) == false);
}

TEST_F(qkInstructionTest, IncludedFilesRunInPlaceAndTheirNameIsTheJoinedParameters)
{
    // The included name has a blank and no quotes: it arrives as two parameters, which are joined
    // again to "inner file.ini".
    WriteFile("outer.ini", "qkPrint before\nqkInclude inner file.ini\nqkPrint after\n");
    WriteFile("inner file.ini", "qkPrint inside\n");
    EXPECT_TRUE(Instructions().ExecuteFile(qkString("outer.ini")));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"before ", "inside ", "after "}));
    EXPECT_EQ(Instructions().GetFileNesting(), 0u);
}

TEST_F(qkInstructionTest, AFileThatIncludesItselfStopsAtTheNestingBound)
{
    WriteFile("loop.ini", "qkPrint level\nqkInclude loop.ini\nqkPrint back\n");
    EXPECT_TRUE(Instructions().ExecuteFile(qkString("loop.ini")));
    // Sixteen nested runs print "level", the seventeenth is refused with a warning, and then the
    // sixteen carry on after their include and print "back". A refused include does not abort the
    // files around it.
    std::vector<std::string> expected(qkInstruction::MaxFileNesting, "level ");
    expected.push_back("qkInstruction::ExecuteFile -> loop.ini not run: instruction files nested more than 16 deep");
    expected.insert(expected.end(), qkInstruction::MaxFileNesting, "back ");
    EXPECT_EQ(Messages(), expected);
    // The count must fall back to zero, or later files would reach the bound too early.
    EXPECT_EQ(Instructions().GetFileNesting(), 0u);
    // The bound is on the nesting, not on the number of files: the same file runs again afterwards.
    EXPECT_TRUE(Instructions().ExecuteFile(qkString("loop.ini")));
}

TEST_F(qkInstructionTest, FilesThatIncludeEachOtherStopAtTheNestingBoundToo)
{
    WriteFile("ping.ini", "qkInclude pong.ini\n");
    WriteFile("pong.ini", "qkPrint pong\nqkInclude ping.ini\n");
    EXPECT_TRUE(Instructions().ExecuteFile(qkString("ping.ini")));
    // The files alternate, so sixteen levels are eight of ping.ini and eight of pong.ini. That
    // gives eight "pong " traces, and the seventeenth file, the refused one, is ping.ini.
    std::vector<std::string> expected(qkInstruction::MaxFileNesting / 2, "pong ");
    expected.push_back("qkInstruction::ExecuteFile -> ping.ini not run: instruction files nested more than 16 deep");
    EXPECT_EQ(Messages(), expected);
    // A fault of the data files is logged as a warning, never the blocking "Failed" dialog.
    EXPECT_EQ(m_Catcher.Last().m_Code, qkERR_WARNING);
}

TEST_F(qkInstructionTest, DataPathsAndArchivesAreAppendedToTheLibraryLists)
{
    // Both lists are shared by the process and may hold entries already, so the test checks growth
    // by one and the last entry.
    const size_t paths = qkGetSearchFolders().size();
    const size_t archives = qkGlobals::GetAddedArchives().size();
    EXPECT_TRUE(Instructions().ExecuteLine(qkString("qkDataLibPath ../Data/Extra/")));
    EXPECT_TRUE(Instructions().ExecuteLine(qkString("qkAddZipFile patch.zip")));
    ASSERT_EQ(qkGetSearchFolders().size(), paths + 1);
    EXPECT_STREQ(qkGetSearchFolders().back().c_str(), "../Data/Extra/");
    ASSERT_EQ(qkGlobals::GetAddedArchives().size(), archives + 1);
    EXPECT_STREQ(qkGlobals::GetAddedArchives().back().c_str(), "patch.zip");
    // Takes the test's entries out again so that later tests do not search them.
    qkGetSearchFolders().pop_back();
    qkGlobals::GetAddedArchives().pop_back();
}

TEST_F(qkInstructionTest, ASecondStartIsReportedAndChangesNothing)
{
    qkInstruction* before = qkInstruction::Get();
    const uint32_t count = before->GetCount();
    // SetUp has started the registry already, so this is the second start. It must keep the same
    // object with its records.
    InitDecodeInstruction();
    EXPECT_EQ(qkInstruction::Get(), before);
    EXPECT_EQ(before->GetCount(), count);
    ASSERT_EQ(m_Catcher.Count(), 1u);
    EXPECT_EQ(m_Catcher.Last().m_Code, qkERR_WARNING_ZERO);
    EXPECT_EQ(m_Catcher.Last().m_Message, "InitDecodeInstruction appelé deux fois");
}
