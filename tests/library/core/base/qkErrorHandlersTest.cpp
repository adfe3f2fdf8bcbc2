// Tests of the core error handlers: the log line, the debugger output, the limited trace, the dialogs, the log trim.
#include "qkErrorManager.h"
#include "qkReportError.h"

#include "pfDebugBreak.h"
#include "qkErrorTestSupport.h"
#include "vhTextShape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// The log line after its "hh:mm:ss " prefix, which is checked on its own.
std::string WithoutTime(const std::string& line)
{
    // The shape test comes first because the indexing after it needs a line of at least eight
    // characters. Comparing two characters with "24" limits the hour to 00 to 23, and the seconds
    // may start with 6, so a leap second written as 60 passes.
    const bool fits =
        vhFitsShape(line, "##:##:## ") && line.compare(0, 2, "24") < 0 && line[3] <= '5' && line[6] <= '6';
    EXPECT_TRUE(fits) << line;
    return line.size() >= 9 ? line.substr(9) : line;
}

// "hh:mm:ss      worker.cpp(  n) : Trace -> first n" (or second) and its line feed, with nothing else.
bool IsWorkerTraceLine(const std::string& line)
{
    // Six spaces: one ends the time prefix and five pad the ten characters of worker.cpp to the
    // fifteen of the file field.
    const std::string file = "      worker.cpp(";
    // The shape is tested before the compare, since std::string::compare throws when its start
    // lies past the end of the string.
    if (!vhFitsShape(line, "##:##:##") || line.compare(8, file.size(), file) != 0)
        return false;
    // From here the position moves along the line. For "12:00:00      worker.cpp(  7) : Trace ->
    // first 7\n" it is 25 after the bracket, 27 after the padding, 41 after the arrow and 47 after
    // "first ", so the line must be 49 characters long.
    std::size_t at = 8 + file.size();
    while (at < line.size() && line[at] == ' ')
        ++at;
    const std::size_t number = vhCountDigits(line, at);
    const std::string trace = ") : Trace -> ";
    if (number == 0 || line.compare(at + number, trace.size(), trace) != 0)
        return false;
    at += number + trace.size();
    for (const std::string who : {"first ", "second "})
        if (line.compare(at, who.size(), who) == 0)
        {
            const std::size_t digits = vhCountDigits(line, at + who.size());
            // The exact length, with room for just the line feed after the digits, rejects a line
            // that has text of another report stuck to its end.
            return digits != 0 && line.size() == at + who.size() + digits + 1 && line.back() == '\n';
        }
    return false;
}

// Builds a record by hand so that a test can call a handler directly, without the lookup in the
// registry. The name, file and expression are stored as pointers, so the caller's strings must
// outlive the record; name and expression may be null.
qkErrorInfo MakeInfo(uint32_t code, const char* name, const char* file, int32_t line, const char* expression,
                     const char* message)
{
    qkErrorInfo info;
    info.m_Code = code;
    info.m_Name = name;
    info.m_File = file;
    info.m_Line = line;
    info.m_Expression = expression;
    // The message goes through "%s" so that a percent sign in it is not taken for a conversion.
    info.Format("%s", message);
    return info;
}

} // namespace

TEST(qkFileNameOfPath, TakesThePartAfterTheLastBackslashElseTheLastSlash)
{
    const struct
    {
        const char* m_Path;
        const char* m_Name;
    } cases[] = {
        {"name.cpp", "name.cpp"},
        {"", ""},
        {"src/core/name.cpp", "name.cpp"},
        {"c:\\src\\core\\name.cpp", "name.cpp"},
        {"src/core/", ""},
        // A backslash wins over a later slash: Windows paths name their folders with backslashes.
        {"a/b\\c/name.cpp", "c/name.cpp"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(qkFileNameOfPath(c.m_Path), c.m_Name) << c.m_Path;
    // Null comes back as null, while a path that ends in its separator gives an empty string.
    EXPECT_EQ(qkFileNameOfPath(nullptr), nullptr);
}

TEST_F(qkErrorReportTest, FailedReportAppendsTheExactLogLine)
{
    // The Failed code is handled by the dialog handler, so the answer is set beforehand; Ignore
    // makes the report return true and lets the program run on.
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ignore);
    EXPECT_TRUE(qkReportError(qkERR_FAILED, "game/module/qkSample.cpp", 7, nullptr, "cannot %s %d", "load", 3));
    EXPECT_TRUE(qkReportError(qkERR_FAILED, "c:\\work\\a.cpp", 1234, nullptr, "second"));
    std::vector<std::string> lines = LogLines();
    // An ASSERT and not an EXPECT: the test must stop here if a line is missing, because the next
    // checks index the vector.
    ASSERT_EQ(lines.size(), 2u);
    // The name is padded on the left to fifteen characters and the line number to three:
    // qkSample.cpp has twelve characters, so three spaces precede it, and 7 gets two.
    EXPECT_EQ(WithoutTime(lines[0]), "   qkSample.cpp(  7) : Failed -> cannot load 3\n");
    // Wider line numbers push the field out rather than being cut.
    EXPECT_EQ(WithoutTime(lines[1]), "          a.cpp(1234) : Failed -> second\n");
}

TEST_F(qkErrorReportTest, FileNamesLongerThanFifteenAreCutToTheirFirstFifteen)
{
    qkReportError(qkERR_WARNING, "dir/qkVeryLongFileName.cpp", 42, nullptr, "w");
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    // The name has 22 characters and loses the last seven, its extension among them.
    EXPECT_EQ(WithoutTime(lines[0]), "qkVeryLongFileN( 42) : Warning -> w\n");
}

TEST_F(qkErrorReportTest, LogIsAppendedToAndNotWrittenWhileTheSwitchIsOff)
{
    {
        std::FILE* earlier = std::fopen(qkERROR_LOG_NAME, "w");
        ASSERT_NE(earlier, nullptr);
        std::fputs("earlier run\n", earlier);
        std::fclose(earlier);
    }
    qkREPORT(qkERR_WARNING, "kept");
    // The switch belongs to the process-wide registry, so it is turned on again right after the
    // report that must leave no line.
    qkErrorManager::Get()->SetLogToFile(false);
    qkREPORT(qkERR_WARNING, "not written");
    qkErrorManager::Get()->SetLogToFile(true);
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "earlier run\n");
    // Searched for and not compared whole, because the macro puts the name of this source file and
    // the line of the call before the text.
    EXPECT_NE(lines[1].find(" : Warning -> kept\n"), std::string::npos);
}

TEST_F(qkErrorReportTest, ALogThatCannotBeOpenedIsSkipped)
{
    // A folder in the place of the log cannot be opened for appending.
    std::filesystem::create_directory("blocked");
    qkErrorLogWrite("blocked", "f.cpp", 1, "Trace", "lost");
    // A null log name is skipped in the same way as one that cannot be opened.
    qkErrorLogWrite(nullptr, "f.cpp", 1, "Trace", "lost");
    EXPECT_TRUE(std::filesystem::is_directory("blocked"));
    EXPECT_FALSE(LogExists());
}

TEST_F(qkErrorReportTest, HandlersSendTheirPiecesToTheDebuggerAsTheyAreMeant)
{
    const struct
    {
        const char* m_Label;
        qkErrorHandler m_Handler;
        bool m_Debugger;
    } cases[] = {
        {"log", qkLogHandler, false},
        {"trace", qkTraceHandler, true},
    };
    for (const auto& c : cases)
    {
        // Both outputs are emptied before each case, so the single line and the pieces found below
        // come from this handler alone.
        m_DebugPieces.clear();
        std::filesystem::remove(qkERROR_LOG_NAME);
        EXPECT_TRUE(c.m_Handler(MakeInfo(qkERR_TRACE, "Trace", "src/dir/file.cpp", 9, nullptr, "text")));
        std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), 1u) << c.m_Label;
        EXPECT_EQ(WithoutTime(lines[0]), "       file.cpp(  9) : Trace -> text\n") << c.m_Label;
        if (c.m_Debugger)
        {
            // The debugger gets the full path, as separate strings.
            const std::vector<std::string> expected = {"src/dir/file.cpp", "(9) : ", "Trace", " ->\n ", "text", "\n"};
            // Comparing the vector checks where one string ends and the next begins, which a
            // comparison of the joined text would miss. The line number is not padded here, unlike
            // in the log.
            EXPECT_EQ(m_DebugPieces, expected) << c.m_Label;
        }
        else
        {
            EXPECT_TRUE(m_DebugPieces.empty()) << c.m_Label;
        }
    }
}

TEST_F(qkErrorReportTest, ReportsFromTwoThreadsWriteWholeLines)
{
    // A trace goes to the debugger as well as to the log; with that output off, the threads meet
    // at the log alone.
    pfSetDebugOutputMode(pfDebugOutputMode::ForcedOff);
    auto work = [](const char* who) {
        for (int i = 0; i < 100; ++i)
            qkReportError(qkERR_TRACE, "src/worker.cpp", i, nullptr, "%s %d", who, i);
    };
    std::thread first(work, "first");
    std::thread second(work, "second");
    first.join();
    second.join();
    std::vector<std::string> lines = LogLines();
    // Two threads with 100 reports each. A lost line changes this count, and a line mixed with
    // another fails the pattern below.
    ASSERT_EQ(lines.size(), 200u);
    for (const std::string& line : lines)
        EXPECT_TRUE(IsWorkerTraceLine(line)) << line;
}

TEST_F(qkErrorReportTest, EleventhMemoryLeakReportIsLoggedButNotSentToTheDebugger)
{
    // The counter runs for the whole process, so earlier reports count too.
    while (qkLimitedTraceHandlerCalls() < 10)
    {
        // Runs only while fewer than ten calls have been made, so each report in the loop is still
        // within the limit. With nine calls before it, the tenth is sent in full; with ten or more
        // the loop is skipped.
        m_DebugPieces.clear();
        qkReportError(qkERR_MEMORY_LEAK, "qkMem.cpp", 1, nullptr, "leak");
        EXPECT_EQ(DebugText(), "qkMem.cpp(1) : Memory leak ->\n leak\n");
    }
    // Drops the lines that the loop wrote, so that the one line expected below is that of the
    // report over the limit.
    std::filesystem::remove(qkERROR_LOG_NAME);
    m_DebugPieces.clear();
    EXPECT_TRUE(qkReportError(qkERR_MEMORY_LEAK, "qkMem.cpp", 2, nullptr, "eleventh"));
    EXPECT_TRUE(m_DebugPieces.empty());
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(WithoutTime(lines[0]), "      qkMem.cpp(  2) : Memory leak -> eleventh\n");
}

TEST_F(qkErrorReportTest, AssertionDialogShowsTheExactTextsAndMapsItsAnswers)
{
    const struct
    {
        pfMessageBoxAnswer m_Answer;
        bool m_Result;
    } cases[] = {
        {pfMessageBoxAnswer::Cancel, false},
        {pfMessageBoxAnswer::No, true},
        {pfMessageBoxAnswer::Yes, true},
    };
    for (const auto& c : cases)
    {
        if (c.m_Answer == pfMessageBoxAnswer::Yes && pfIsDebuggerAttached())
            continue; // Yes would stop in the debugger.
        pfSetMessageBoxAnswer(c.m_Answer);
        m_DebugPieces.clear();
        // The report returns what the handler made of the answer: false for Cancel and true for No
        // and Yes.
        bool result = qkReportError(qkERR_ASSERT, "src/core/qkThing.cpp", 42, "count > 0", "count is %d", -1);
        EXPECT_EQ(result, c.m_Result) << static_cast<int>(c.m_Answer);
        pfMessageBoxRecord box;
        pfMessageBoxGetLast(&box);
        EXPECT_STREQ(box.m_Caption, "Assertion failed : count > 0");
        // The box shows the bare file name, while the debugger text below keeps the whole path.
        EXPECT_STREQ(box.m_Text, "qkThing.cpp(42):\ncount is -1\nWould you like to debug ? (Cancel for no more)");
        EXPECT_EQ(box.m_Buttons, pfMessageBoxButtons::YesNoCancel);
        EXPECT_EQ(box.m_Icon, pfMessageBoxIcon::Information);
        EXPECT_EQ(DebugText(), "src/core/qkThing.cpp(42) : Assert ->\n count is -1\n");
    }
    std::vector<std::string> lines = LogLines();
    // The log is not removed between the cases and Yes may be skipped, so the number of lines
    // varies and only the first is compared.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(WithoutTime(lines[0]), "    qkThing.cpp( 42) : Assert -> count is -1\n");
}

TEST_F(qkErrorReportTest, ErrorDialogShowsTheExactTextsAndMapsItsAnswers)
{
    // Abort is left out because it ends the program; it has a death test of its own below.
    const pfMessageBoxAnswer answers[] = {pfMessageBoxAnswer::Ignore, pfMessageBoxAnswer::Retry};
    for (pfMessageBoxAnswer answer : answers)
    {
        if (answer == pfMessageBoxAnswer::Retry && pfIsDebuggerAttached())
            continue; // Retry would stop in the debugger.
        pfSetMessageBoxAnswer(answer);
        EXPECT_TRUE(qkReportError(qkERR_FAILED, "src/core/qkThing.cpp", 5, nullptr, "broken %s", "thing"));
        pfMessageBoxRecord box;
        pfMessageBoxGetLast(&box);
        EXPECT_STREQ(box.m_Caption, "Error Failed");
        EXPECT_STREQ(box.m_Text, "qkThing.cpp(5):\nbroken thing\nPress Retry for Debug");
        EXPECT_EQ(box.m_Buttons, pfMessageBoxButtons::AbortRetryIgnore);
        EXPECT_EQ(box.m_Icon, pfMessageBoxIcon::Error);
        EXPECT_EQ(box.m_Answer, answer);
    }
}

TEST_F(qkErrorReportTest, HeadlessDialogsCarryOnByPolicy)
{
    // No answer is set in this test, so it comes from the policy for running without a screen:
    // Ignore for an error box and No for an assertion.
    EXPECT_TRUE(qkREPORT(qkERR_FAILED, "policy answers Ignore"));
    // The macro gives false although the handler returns true for No, so its value is not the
    // handler's result. The caption checked below shows the condition as written in the source.
    EXPECT_FALSE(qkASSERT(1 + 1 == 3));
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    EXPECT_STREQ(box.m_Caption, "Assertion failed : 1 + 1 == 3");
    EXPECT_EQ(box.m_Answer, pfMessageBoxAnswer::No);
}

TEST_F(qkErrorReportTest, RecordWithoutANameIsNamedByItsCodeInHexadecimal)
{
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Ignore);
    // The handler is called directly because a report through the registry would bring a
    // placeholder name, never a null one. The code then stands in for the name in the log, the
    // debugger text and the caption.
    EXPECT_TRUE(qkErrorDialogHandler(MakeInfo(0x80000020u, nullptr, "dir/qkStream.cpp", 77, nullptr, "corrupt")));
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(WithoutTime(lines[0]), "   qkStream.cpp( 77) : 80000020 -> corrupt\n");
    EXPECT_EQ(DebugText(), "dir/qkStream.cpp(77) : 80000020 ->\n corrupt\n");
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    EXPECT_STREQ(box.m_Caption, "Error 80000020");

    // Lower-case hexadecimal.
    std::filesystem::remove(qkERROR_LOG_NAME);
    qkErrorDialogHandler(MakeInfo(0x7E00ABCDu, nullptr, "x.cpp", 1, nullptr, "m"));
    EXPECT_NE(ReadLog().find(" : 7e00abcd -> m\n"), std::string::npos);
}

TEST_F(qkErrorReportTest, DialogTextsAreCutToTheirSizes)
{
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::No);
    std::string expression(400, 'e');
    std::string longPath = "dir/" + std::string(600, 'f');
    qkErrorDialogHandler(MakeInfo(qkERR_ASSERT, "Assert", longPath.c_str(), 1, expression.c_str(), "m"));
    pfMessageBoxRecord box;
    pfMessageBoxGetLast(&box);
    // The caption holds 255 characters, and "Assertion failed : " takes 19 of them, so 236 of the
    // 400 letters remain.
    EXPECT_EQ(std::string(box.m_Caption), "Assertion failed : " + std::string(255 - 19, 'e'));
    // The name alone, 600 letters after the slash, fills the 511 characters, so the line number,
    // the message and the question are all cut off.
    EXPECT_EQ(std::string(box.m_Text), std::string(511, 'f'));
}

namespace {

// The folder of the child that a death test starts, which ends without the fixture's TearDown.
std::filesystem::path s_ChildFolder;

} // namespace

TEST_F(qkErrorReportTest, AbortEndsTheProgramWithExitCodeMinusOne)
{
    // In this style the child starts the test program afresh and runs this test up to the death
    // statement, instead of going on from a fork of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // The child runs SetUp again, in a temporary folder of its own: it goes when the child exits.
            s_ChildFolder = m_Folder;
            std::atexit([] {
                // An exit handler takes a plain function pointer, so the lambda captures nothing
                // and reads the folder from a static, which is still alive because it was
                // constructed before the handler was registered. The error code overloads keep a
                // failed removal from throwing during exit.
                std::error_code ignored;
                // Leaves the folder first, so that the one being removed is no longer the current
                // folder.
                std::filesystem::current_path("/", ignored);
                std::filesystem::remove_all(s_ChildFolder, ignored);
            });
            pfSetMessageBoxAnswer(pfMessageBoxAnswer::Abort);
            qkReportError(qkERR_FAILED, "src/qkThing.cpp", 3, nullptr, "fatal");
        },
        testing::ExitedWithCode(255), "Error Failed");
}

TEST_F(qkErrorReportTest, LogLargerThanTheLimitIsDeletedAtStartAndOneAtTheLimitIsKept)
{
    // The limit is 204800 bytes, 200 times 1024, and it may be reached but not passed: one byte
    // more deletes the log. An empty log is kept.
    const struct
    {
        size_t m_Size;
        bool m_Deleted;
    } cases[] = {{204800, false}, {204801, true}, {0, false}};
    for (const auto& c : cases)
    {
        {
            std::FILE* log = std::fopen(qkERROR_LOG_NAME, "wb");
            ASSERT_NE(log, nullptr);
            std::string bytes(c.m_Size, 'x');
            std::fwrite(bytes.data(), 1, bytes.size(), log);
            std::fclose(log);
        }
        // The result tells whether the log was deleted, so it is compared with the same flag as
        // the file's absence.
        EXPECT_EQ(qkErrorLogTrimAtStart(qkERROR_LOG_NAME), c.m_Deleted) << c.m_Size;
        EXPECT_EQ(LogExists(), !c.m_Deleted) << c.m_Size;
        if (!c.m_Deleted)
        {
            EXPECT_EQ(std::filesystem::file_size(qkERROR_LOG_NAME), c.m_Size);
        }
        std::filesystem::remove(qkERROR_LOG_NAME);
    }
    // The loop has removed the log, so this checks a missing file; that and a null name both count
    // as nothing deleted.
    EXPECT_FALSE(qkErrorLogTrimAtStart(qkERROR_LOG_NAME));
    EXPECT_FALSE(qkErrorLogTrimAtStart(nullptr));
}
