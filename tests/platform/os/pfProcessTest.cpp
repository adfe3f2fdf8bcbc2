// Tests of starting programs from argument lists and waiting for them, on real programs.
#include "pfProcess.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A temporary folder for the files that started programs write.
class pfProcessTest : public testing::Test
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so no test runs without its
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_Temp.Make("pfProcessTest"));
        m_Folder = m_Temp.Path();
    }
    void TearDown() override { m_Temp.Remove(); }

    // Starts and waits without limit; the exit code, or a marker when the start failed.
    static int Run(std::initializer_list<const char*> arguments, const char* folder = nullptr)
    {
        // The argument list must end with a null pointer. An initializer list cannot grow, so it
        // is copied before the end mark is added.
        std::vector<const char*> args(arguments);
        args.push_back(nullptr);
        int32_t pid = 0;
        const int error = pfStartProcess(args.data(), folder, &pid);
        // The offset keeps start errors apart from exit codes, which are 0 to 255, and from the
        // negative numbers given for signals. ENOENT, 2 on Linux, becomes 1002.
        if (error != 0)
            return 1000 + error;
        // No program can end with this value, so a code that the wait did not fill in shows up in
        // the comparison.
        int exitCode = -1000;
        EXPECT_TRUE(pfWaitProcess(pid, pfWAIT_INFINITE, &exitCode));
        return exitCode;
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Folder;
};

} // namespace

TEST_F(pfProcessTest, ExitCodesOfRealPrograms)
{
    EXPECT_EQ(Run({"/bin/true"}), 0);
    EXPECT_EQ(Run({"/bin/false"}), 1);
    EXPECT_EQ(Run({"true"}), 0) << "a name without a slash is searched in PATH";
    EXPECT_EQ(Run({"/usr/bin/test", "a", "=", "a"}), 0);
    EXPECT_EQ(Run({"/usr/bin/test", "a", "=", "b"}), 1);
}

TEST_F(pfProcessTest, FailedStartsGiveTheErrorNumber)
{
    const std::string file = (m_Folder / "plain.txt").string();
    // The temporary stream closes the file at the end of this statement. A file made this way has
    // no execute permission, which is what gives EACCES below.
    std::ofstream(file) << "not a program";
    const std::string missingFolder = (m_Folder / "missing").string();

    EXPECT_EQ(Run({"/nonexistent/program"}), 1000 + ENOENT);
    EXPECT_EQ(Run({"vh-no-such-program-anywhere"}), 1000 + ENOENT);
    EXPECT_EQ(Run({file.c_str()}), 1000 + EACCES);
    EXPECT_EQ(Run({"/bin/true"}, missingFolder.c_str()), 1000 + ENOENT);
    EXPECT_EQ(Run({"/bin/true"}, file.c_str()), 1000 + ENOTDIR);

    // Starts at a value other than zero, so the check below shows that a failed start clears it.
    int32_t pid = 123;
    EXPECT_EQ(pfStartProcess(nullptr, nullptr, &pid), ENOENT);
    EXPECT_EQ(pid, 0);
    // A list holding only its end mark names no program and fails like a null list.
    const char* empty[] = {nullptr};
    EXPECT_EQ(pfStartProcess(empty, nullptr, &pid), ENOENT);
}

TEST_F(pfProcessTest, RunsInTheWorkingFolder)
{
    EXPECT_EQ(Run({"/usr/bin/touch", "made-here"}, m_Folder.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "made-here"));
}

TEST_F(pfProcessTest, RelativeProgramIsTakenFromTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path("/usr");
    // From /usr the name means /usr/bin/touch. The working folder has no bin folder, so the start
    // would fail if the name were looked up after changing to it.
    const int exitCode = Run({"bin/touch", "relative"}, m_Folder.c_str());
    std::filesystem::current_path(old);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(m_Folder / "relative"));
}

TEST_F(pfProcessTest, NoDescriptorIsInherited)
{
    // pipe() makes descriptors without the close-on-exec flag, so they would pass to a started
    // program unless the start itself prevents it.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // The started program resolves /proc/self to itself, so the path tests its own descriptor
    // table and not this process's. The exit code 1 means that the entry is not there.
    const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
    const int exitCode = Run({"/usr/bin/test", "-e", path.c_str()});
    close(ends[0]);
    close(ends[1]);
    EXPECT_EQ(exitCode, 1);
}

TEST_F(pfProcessTest, WaitRunsOutAndLaterWaitCollects)
{
    // A program that never ends by itself: however long the test is held up, the waits below must run out.
    const char* args[] = {"/bin/sleep", "infinity", nullptr};
    int32_t pid = 0;
    ASSERT_EQ(pfStartProcess(args, nullptr, &pid), 0);
    int exitCode = 77;
    // A limit of 0 only looks and returns at once.
    EXPECT_FALSE(pfWaitProcess(pid, 0, &exitCode));
    EXPECT_FALSE(pfWaitProcess(pid, 5, &exitCode));
    // A wait that runs out must leave the caller's exit code alone.
    EXPECT_EQ(exitCode, 77);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(pfWaitProcess(pid, pfWAIT_INFINITE, &exitCode));
    // An end by signal is given as the negated signal number: SIGTERM is 15, so the code is -15.
    EXPECT_EQ(exitCode, -SIGTERM);
}

TEST_F(pfProcessTest, WaitEndsWhenTheProgramEnds)
{
    const char* args[] = {"/bin/sleep", "0.01", nullptr};
    int32_t pid = 0;
    ASSERT_EQ(pfStartProcess(args, nullptr, &pid), 0);
    int exitCode = -1;
    // The limit is far above the program's ten milliseconds, so only a wait that misses the end
    // would run out.
    EXPECT_TRUE(pfWaitProcess(pid, 60000, &exitCode));
    EXPECT_EQ(exitCode, 0);
}

TEST_F(pfProcessTest, ProgramLeftRunningDoesNotStayAZombie)
{
    const char* args[] = {"/bin/true", nullptr};
    int32_t pid = 0;
    ASSERT_EQ(pfStartProcess(args, nullptr, &pid), 0);
    // A wait that finds the program ended also collects it, and then no zombie is left to test.
    if (pfWaitProcess(pid, 0, nullptr))
        GTEST_SKIP() << "the program ended before the wait";
    // Let it end and become a zombie without collecting it.
    siginfo_t info = {};
    // WNOWAIT leaves the ended program collectable, and the call blocks until the end, so the next
    // start is sure to meet a zombie.
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    // The next start collects it.
    EXPECT_EQ(Run({"/bin/true"}), 0);
    errno = 0;
    // A zombie still there would make waitpid return its number. ECHILD means that it was already
    // collected; errno is cleared first so that the code can only come from this call.
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}
