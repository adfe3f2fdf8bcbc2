// pfProcess: posix_spawnp in a working folder, and waiting on a pidfd or by polling.
#include "pfProcess.h"

#include "pfAtomic.h"
#include "pfPerformanceCounter.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Processes whose wait ran out; they are collected when they have ended. A process beyond the table's
// room is left to the system, which takes it when this process ends.
constexpr int s_LeftRunningMax = 256;
std::mutex s_LeftRunningLock;
pid_t s_LeftRunning[s_LeftRunningMax];
int s_LeftRunningCount = 0;

void Remember(pid_t pid)
{
    std::lock_guard<std::mutex> lock(s_LeftRunningLock);
    if (s_LeftRunningCount < s_LeftRunningMax)
        s_LeftRunning[s_LeftRunningCount++] = pid;
}

// Takes pid out of the table, so that a caller waiting for it again collects it itself.
void Forget(pid_t pid)
{
    std::lock_guard<std::mutex> lock(s_LeftRunningLock);
    for (int i = 0; i < s_LeftRunningCount; ++i)
    {
        if (s_LeftRunning[i] == pid)
        {
            s_LeftRunning[i] = s_LeftRunning[--s_LeftRunningCount];
            return;
        }
    }
}

void CollectEnded()
{
    std::lock_guard<std::mutex> lock(s_LeftRunningLock);
    for (int i = 0; i < s_LeftRunningCount;)
    {
        const pid_t result = waitpid(s_LeftRunning[i], nullptr, WNOHANG);
        // Ended (collected now) or no longer ours (collected elsewhere): drop it from the table.
        if (result != 0 && !(result < 0 && errno == EINTR))
            s_LeftRunning[i] = s_LeftRunning[--s_LeftRunningCount];
        else
            ++i;
    }
}

int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return -WTERMSIG(status);
    return 0;
}

// Collects pid if it has ended; true with its status, false while it runs.
bool TryCollect(pid_t pid, int* status, bool* lost)
{
    for (;;)
    {
        const pid_t result = waitpid(pid, status, WNOHANG);
        if (result == pid)
            return true;
        if (result < 0 && errno == EINTR)
            continue;
        // Not our child (or already collected): there is nothing left to wait for.
        *lost = result < 0;
        return false;
    }
}

uint64_t NowMs()
{
    uint64_t count = 0;
    pfQueryPerformanceCounter(&count);
    return count / 1000000ull;
}

// Sleeps until pid ends or the time is up. A pidfd wakes exactly when the process ends; where the system
// gives none, the process is polled every millisecond.
void WaitForEnd(pid_t pid, uint32_t waitMs)
{
    const uint64_t deadline = NowMs() + waitMs;
#ifdef SYS_pidfd_open
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0)
    {
        for (;;)
        {
            const uint64_t now = NowMs();
            if (now >= deadline)
                break;
            const uint64_t left = deadline - now;
            pollfd entry = {pidfd, POLLIN, 0};
            const int ready = poll(&entry, 1, left > 1000000000ull ? 1000000000 : static_cast<int>(left));
            if (ready > 0 || (ready < 0 && errno != EINTR))
                break;
        }
        close(pidfd);
        return;
    }
#endif
    while (NowMs() < deadline)
    {
        // Peek without collecting, so that the caller's own collection gets the status.
        siginfo_t info;
        std::memset(&info, 0, sizeof(info));
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid)
            return;
        pfSleep(1);
    }
}

} // namespace

int pfStartProcess(const char* const* args, const char* workingFolder, int32_t* processId)
{
    if (processId != nullptr)
        *processId = 0;
    if (args == nullptr || args[0] == nullptr || args[0][0] == '\0')
        return ENOENT;
    CollectEnded();

    // A relative program path is the caller's, not the new folder's: resolve it before changing folder.
    std::string program = args[0];
    if (program.find('/') != std::string::npos && program[0] != '/' && workingFolder != nullptr)
    {
        char current[4096];
        if (getcwd(current, sizeof(current)) == nullptr)
            return errno;
        program = std::string(current) + "/" + program;
    }

    posix_spawn_file_actions_t actions;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return error;
    if (workingFolder != nullptr)
        error = posix_spawn_file_actions_addchdir_np(&actions, workingFolder);
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    bool haveAttributes = false;
    if (error == 0)
    {
        error = posix_spawnattr_init(&attributes);
        haveAttributes = error == 0;
    }
    if (error == 0)
    {
        // The program starts with every signal at its default and none blocked, whatever this process does.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }

    pid_t pid = 0;
    if (error == 0)
        error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, const_cast<char* const*>(args), environ);

    if (haveAttributes)
        posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    if (processId != nullptr)
        *processId = static_cast<int32_t>(pid);
    return 0;
}

bool pfWaitProcess(int32_t processId, uint32_t waitMs, int* exitCode)
{
    const pid_t pid = static_cast<pid_t>(processId);
    if (pid <= 0)
        return false;
    Forget(pid);
    CollectEnded();

    int status = 0;
    bool lost = false;
    if (waitMs == pfWAIT_INFINITE)
    {
        for (;;)
        {
            const pid_t result = waitpid(pid, &status, 0);
            if (result == pid)
                break;
            if (result < 0 && errno != EINTR)
                return false;
        }
    }
    else
    {
        if (!TryCollect(pid, &status, &lost))
        {
            if (lost)
                return false;
            if (waitMs == 0)
            {
                Remember(pid);
                return false;
            }
            WaitForEnd(pid, waitMs);
            if (!TryCollect(pid, &status, &lost))
            {
                if (!lost)
                    Remember(pid);
                return false;
            }
        }
    }
    if (exitCode != nullptr)
        *exitCode = ExitCodeOf(status);
    return true;
}
