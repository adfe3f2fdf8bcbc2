// Tests of the library globals: the start-up's state in this process, and a real program's exit and output.
#include "qkGlobals.h"
#include "pfFloatControl.h"
#include "qkBugReport.h"
#include "qkChronoManager.h"
#include "qkClock.h"
#include "qkErrorManager.h"
#include "qkMem.h"
#include "qkPerformanceClock.h"
#include "qkProbase.h"
#include "qkProbaseNode.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "qkVirtualBase.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of environ to the program. Run passes it to posix_spawn so that the
// child gets this process's environment.
extern char** environ;

// The test calls no start-up function itself, so each value must already be in place when its body
// runs. It also relies on no earlier test in the process having changed them.
TEST(qkGlobals, StartUpBuiltTheLibraryBeforeTheTests)
{
    EXPECT_TRUE(qkGlobals::IsRunning());
    EXPECT_EQ(qkGlobals::Get().GetMem(), qkMem::Get());
    EXPECT_EQ(qkGlobals::Get().GetErrorManager(), qkErrorManager::Get());
    EXPECT_EQ(qkGlobals::GetSingletonList().GetCapacity(), 32u);
    EXPECT_TRUE(qkGlobals::GetDataPaths().empty());
    EXPECT_TRUE(qkGlobals::GetAddedArchives().empty());

    // This is an assertion rather than an expectation because the next line dereferences the root.
    ASSERT_NE(qkProbase::GetRoot(), nullptr);
    EXPECT_STREQ(qkProbase::GetRoot()->GetLabel(), "Root");
    EXPECT_EQ(qkProbase::GetCurrent(), qkProbase::GetRoot());
    EXPECT_FALSE(qkProbase::IsOn());

    EXPECT_STREQ(qkBugReport::GetBaseName(), "./BugReport");
    EXPECT_EQ(pfGetFloatPrecision(), pfFloatPrecision::Bits53);
}

TEST(qkGlobals, StandardCodesAreRegistered)
{
    // Two codes share the name "Warning" but differ in handler, so an entry is identified by its
    // code and not by its name.
    const struct
    {
        uint32_t m_Code;
        const char* m_Name;
        qkErrorHandler m_Handler;
    } codes[] = {
        {0x80000006u, "Memory leak", qkLimitedTraceHandler},
        {0xFFFFFFFCu, "Assert", qkErrorDialogHandler},
        {0xFFFFFFFDu, "Warning", qkLogHandler},
        {0xFFFFFFFEu, "Trace", qkTraceHandler},
        {0xFFFFFFFFu, "Failed", qkErrorDialogHandler},
        {0x00000000u, "Warning", qkTraceHandler},
        {0x80000021u, "File Error", qkTraceHandler},
        {0x80000022u, "File Error", qkTraceHandler},
        {0x80000024u, "File Error", qkTraceHandler},
        {0x80000025u, "File Error", qkTraceHandler},
        {0x80000026u, "File Error", qkTraceHandler},
    };
    qkErrorManager* errors = qkErrorManager::Get();
    for (const auto& c : codes)
    {
        qkErrorEntry entry;
        // GetError also fills the entry for an unregistered code, as the loop below shows, so
        // registration has to be checked on its own.
        ASSERT_TRUE(errors->IsRegistered(c.m_Code)) << std::hex << c.m_Code;
        errors->GetError(c.m_Code, entry);
        EXPECT_STREQ(entry.m_Name, c.m_Name) << std::hex << c.m_Code;
        EXPECT_EQ(entry.m_Handler, c.m_Handler) << std::hex << c.m_Code;
    }
    // Corrupt data and string formatting stay unregistered: their reports reach the error dialog.
    for (uint32_t code : {0x80000020u, 0x80000030u})
    {
        EXPECT_FALSE(errors->IsRegistered(code));
        qkErrorEntry entry;
        errors->GetError(code, entry);
        EXPECT_EQ(entry.m_Handler, qkErrorDialogHandler);
    }
}

// The two null checks hold only while nothing in this process has called InitClock, so a test that
// needs the clock must not run before this one in the same process.
TEST(qkGlobals, ClockExistsFromTheFirstInitClock)
{
    EXPECT_EQ(qkGlobals::GetClock(), nullptr);
    EXPECT_EQ(qkGlobals::GetChronoManager(), nullptr);
    qkGlobals::InitClock();
    qkClock* clock = qkGlobals::GetClock();
    qkChronoManager* chrono = qkGlobals::GetChronoManager();
    ASSERT_NE(clock, nullptr);
    ASSERT_NE(chrono, nullptr);
    EXPECT_NE(dynamic_cast<qkPerformanceClock*>(clock), nullptr);
    // A second call must keep both objects, otherwise pointers fetched after the first call would
    // no longer match what the getters return.
    qkGlobals::InitClock();
    EXPECT_EQ(qkGlobals::GetClock(), clock);
    EXPECT_EQ(qkGlobals::GetChronoManager(), chrono);
    const uint64_t first = clock->GetTime();
    // Two readings may fall on the same tick, so equality is allowed; only a step backwards fails.
    EXPECT_GE(clock->GetTime(), first);
}

namespace {

class Lonely : public qkVirtualBase
{
};

} // namespace

// The list may already hold other singletons, so the count is compared with its value before the
// call. The object stays registered when the test ends and is therefore not deleted here.
TEST(qkGlobals, AddSingletonRegistersForTheShutdown)
{
    const uint32_t before = qkGlobals::GetSingletonList().GetCount();
    Lonely* lonely = qkNEW(qkMEM_CAT_DEFAULT, Lonely);
    EXPECT_EQ(qkGlobals::AddSingleton(lonely), lonely);
    EXPECT_EQ(qkGlobals::GetSingletonList().GetCount(), before + 1);
}

namespace {

// Runs the startup program in a fresh temporary folder and collects its exit status, its standard output
// (through a pipe, read to the end) and its error output (through a file).
class qkStartupProgramTest : public testing::Test
{
protected:
    // m_Status is the raw status from waitpid, not the exit code, so callers check WIFEXITED
    // before they use WEXITSTATUS. It stays -1 when the program could not be started.
    struct Result
    {
        int m_Status = -1;
        std::string m_Out;
        std::string m_Err;
    };

    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("qkStartupTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    // The arguments are taken by value because the program's path is inserted in front of them and
    // posix_spawn needs pointers to writable characters.
    Result Run(std::vector<std::string> arguments)
    {
        Result result;
        arguments.insert(arguments.begin(), VH_STARTUP_PROGRAM);
        std::vector<char*> args;
        // The pointers refer to the strings' own buffers, so the vector must not change from here
        // until the program has been spawned.
        for (std::string& argument : arguments)
            args.push_back(argument.data());
        args.push_back(nullptr);

        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        const std::string errPath = (m_Folder / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out the actions in the order they are added and only then loads the
        // program. The folder change therefore also applies to a relative program path, and the
        // pipe's write end must be duplicated to standard output before it is closed.
        posix_spawn_file_actions_addchdir_np(&actions, m_Folder.c_str());
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        // O_TRUNC empties the file for each run, so a test that calls Run several times never sees
        // an earlier run's error output.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int error = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent has to give up its own write end before reading. While it stayed open, read
        // would never report the end of the output and the loop below would hang.
        close(ends[1]);
        // posix_spawn returns the error number instead of setting errno, so the returned value is
        // what strerror gets.
        EXPECT_EQ(error, 0) << std::strerror(error);
        char buffer[65536];
        for (;;)
        {
            // The pipe is drained before waitpid is called. The expected output is about 700,000
            // bytes, far more than a pipe usually holds, so a child whose output nobody read would
            // block and never exit.
            const ssize_t got = read(ends[0], buffer, sizeof(buffer));
            if (got > 0)
                result.m_Out.append(buffer, static_cast<size_t>(got));
            else if (got == 0 || errno != EINTR)
                break;
        }
        close(ends[0]);
        if (error == 0)
        {
            // Without a started child, pid would still be 0, and waitpid would then wait for any
            // child in the process group.
            EXPECT_EQ(waitpid(pid, &result.m_Status, 0), pid);
        }
        // The file is read only after the child has been waited for, when nothing more of its
        // error output can be missing.
        std::ifstream err(errPath, std::ios::binary);
        result.m_Err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
        return result;
    }

    // Each line is 35 bytes long, so the text is 20000 * 35 = 700,000 bytes plus the 13 of the
    // ending. "tail" has no newline of its own, which is why "~C" follows on the same line:
    // unterminated output must arrive as well, and before the singletons' output.
    static std::string ExpectedOutput()
    {
        std::string text;
        char line[64];
        for (int i = 0; i < 20000; ++i)
        {
            std::snprintf(line, sizeof(line), "line %05d of the program's output\n", i);
            text += line;
        }
        // The singletons go last registered first, after everything the program wrote.
        return text + "tail~C\n~B\n~A\n";
    }

    void WriteFile(const char* name, size_t size)
    {
        std::ofstream file(m_Folder / name, std::ios::binary);
        file << std::string(size, 'x');
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};

} // namespace

TEST_F(qkStartupProgramTest, ExitCodeIsTheProgramsAndOutputArrivesWhole)
{
    // Both ways of ending the program are covered. Only the low eight bits of an exit code reach
    // the parent, so -1 arrives as 255.
    const struct
    {
        const char* m_How;
        const char* m_Code;
        int m_Status;
    } cases[] = {
        {"return", "3", 3},
        {"return", "0", 0},
        {"exit", "-1", 255},
        {"exit", "7", 7},
    };
    for (const auto& c : cases)
    {
        const Result result = Run({c.m_How, c.m_Code});
        ASSERT_TRUE(WIFEXITED(result.m_Status)) << c.m_How << " " << c.m_Code << ": status " << result.m_Status;
        EXPECT_EQ(WEXITSTATUS(result.m_Status), c.m_Status) << c.m_How << " " << c.m_Code;
        // The texts are compared inside EXPECT_TRUE so that a failure prints the size and the last
        // 40 bytes instead of two texts of 700,000 bytes.
        EXPECT_TRUE(result.m_Out == ExpectedOutput())
            << c.m_How << " " << c.m_Code << ": " << result.m_Out.size() << " bytes, ending "
            << result.m_Out.substr(result.m_Out.size() > 40 ? result.m_Out.size() - 40 : 0);
        EXPECT_NE(result.m_Err.find("err-tail"), std::string::npos) << result.m_Err;
    }
}

TEST_F(qkStartupProgramTest, ShutdownRunsOnceAndLeavesEmptyStandIns)
{
    const Result result = Run({"shutdown"});
    ASSERT_TRUE(WIFEXITED(result.m_Status)) << result.m_Status;
    EXPECT_EQ(WEXITSTATUS(result.m_Status), 4);
    // The whole output is compared, so a second shutdown at exit, which would print the
    // singletons' lines again, fails the test. The "after" line comes last because the program
    // prints it once the singletons are gone.
    EXPECT_EQ(result.m_Out, "~C\n~B\n~A\nafter: running 0, clock 0, paths 0, archives 0\n");
}

// The program reports the precision from a process of its own, where no test can have changed it.
TEST_F(qkStartupProgramTest, StartUpSetsDoublePrecisionInEveryProgram)
{
    const Result result = Run({"precision"});
    ASSERT_TRUE(WIFEXITED(result.m_Status));
    EXPECT_EQ(WEXITSTATUS(result.m_Status), 0);
    EXPECT_EQ(result.m_Out, "precision 53\n");
}

TEST_F(qkStartupProgramTest, ErrorLogBeyondItsLimitIsDeletedAtStart)
{
    // The limit is 200 * 1024 = 204800 bytes and still belongs to the sizes that are kept; one
    // byte more makes the start-up delete the file.
    const struct
    {
        size_t m_Size;
        bool m_Kept;
    } cases[] = {{204800, true}, {204801, false}};
    for (const auto& c : cases)
    {
        // The file is written anew for each case, so the second does not depend on what the first
        // run left behind.
        WriteFile("ErrorLog.txt", c.m_Size);
        const Result result = Run({"precision"});
        EXPECT_EQ(WEXITSTATUS(result.m_Status), 0);
        EXPECT_EQ(std::filesystem::exists(m_Folder / "ErrorLog.txt"), c.m_Kept) << c.m_Size;
        if (c.m_Kept)
        {
            // An unchanged size also shows that the run itself added nothing to the log.
            EXPECT_EQ(std::filesystem::file_size(m_Folder / "ErrorLog.txt"), c.m_Size);
        }
    }
}
