// The built importer on a virtual X server of the test's own: it opens its window and holds the single
// instance, so that a second start ends at once.
#include "pfFileLock.h"
#include "plPlotloaderFolders.h"
#include "vhKeptSetting.h"
#include "vhProgramCopy.h"
#include "vhXvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Starts the importer twice as a separate process on a virtual X server and checks that the second
// start ends while the first keeps running. SetUp prepares the folders, the server and the
// environment, in that order, because the spawned program inherits the environment. The test then
// polls the lock file in the runtime folder until the first process holds it, and only then makes
// the second start. TearDown ends the first process before its display and folders go.
class PlotloaderXvfbProgramTest : public plPlotloaderFolders
{
protected:
    void SetUp() override
    {
        // A skip returns before any folder exists, yet GoogleTest still calls TearDown, which
        // therefore has to cope with a fixture that was never set up.
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        plPlotloaderFolders::SetUp();
        ASSERT_TRUE(vhCopyProgram(VH_PLOTLOADER, m_Bin));
        const std::string display = m_Server.Start();
        ASSERT_FALSE(display.empty()) << "Xvfb did not start";
        setenv("DISPLAY", display.c_str(), 1);
        unsetenv("VH_DESKTOP");
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        setenv("VH_MESSAGEBOX", "ok", 1);
        m_Runtime = m_Root / "run";
        std::filesystem::create_directories(m_Runtime);
        setenv("XDG_RUNTIME_DIR", m_Runtime.c_str(), 1);
    }
    void TearDown() override
    {
        // Zero means nothing was spawned; kill with pid 0 would signal the test's own process
        // group.
        if (m_First > 0)
        {
            kill(m_First, SIGKILL);
            int status = 0;
            // Reaps the killed child, so that it has really ended before the server stops.
            waitpid(m_First, &status, 0);
        }
        m_Server.Stop();
        plPlotloaderFolders::TearDown();
    }

    // Whether a running importer holds the lock of the single instance.
    bool InstanceRuns() const
    {
        const std::filesystem::path name = m_Runtime / "Quellbrook Plotloader.lock";
        if (!std::filesystem::exists(name))
            return false;
        pfFileLock probe;
        // The file's existence proves nothing by itself; a lock that cannot be taken counts as a
        // running instance.
        return !probe.TryLock(name.c_str());
    }

    vhKeptSetting m_KeptDisplay{"DISPLAY"};
    vhKeptSetting m_KeptForm{"VH_DESKTOP"};
    vhKeptSetting m_KeptBridge{"NO_AT_BRIDGE"};
    vhKeptSetting m_KeptSettings{"GSETTINGS_BACKEND"};
    vhKeptSetting m_KeptBox{"VH_MESSAGEBOX"};
    vhKeptSetting m_KeptRuntime{"XDG_RUNTIME_DIR"};
    vhXvfb m_Server;
    std::filesystem::path m_Runtime;
    pid_t m_First = 0;
};

TEST_F(PlotloaderXvfbProgramTest, TheWindowOpensAndASecondStartEndsAtOnce)
{
    const std::string program = (m_Bin / "Plotloader").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, (m_Root / "first.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    // posix_spawn returns an error number, not -1, so success is exactly 0.
    ASSERT_EQ(posix_spawn(&m_First, program.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // The first start runs its window and keeps running; a generous while for a loaded machine.
    bool running = false;
    // At most 1000 waits of 20 ms, about 20 seconds.
    for (int i = 0; i < 1000 && !running; ++i)
    {
        running = InstanceRuns();
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(running);
    int status = 0;
    // With WNOHANG, 0 means the child has not ended; its pid would mean it had.
    EXPECT_EQ(waitpid(m_First, &status, WNOHANG), 0) << "the first start ended";

    setenv("VH_FILEDIALOG", "", 1);
    const vhRunResult second = vhRunProgram({program}, m_Root, m_Root);
    unsetenv("VH_FILEDIALOG");
    EXPECT_EQ(second.m_Exit, 0);
    EXPECT_TRUE(second.m_Errors.empty()) << second.m_Errors;
    EXPECT_EQ(waitpid(m_First, &status, WNOHANG), 0) << "the first start ended";
}

} // namespace
