// pfCurrentFolderCalls: chdir and fchdir through the system calls, marking the disk-path cache stale.
#include "pfCurrentFolderCalls.h"

#include <sys/syscall.h>
#include <unistd.h>

std::atomic<bool> g_pfCurrentFolderMoved{false};

extern "C" int chdir(const char* path) noexcept
{
    const long result = ::syscall(SYS_chdir, path);
    if (result == 0)
        g_pfCurrentFolderMoved.store(true, std::memory_order_release);
    return static_cast<int>(result);
}

extern "C" int fchdir(int fd) noexcept
{
    const long result = ::syscall(SYS_fchdir, fd);
    if (result == 0)
        g_pfCurrentFolderMoved.store(true, std::memory_order_release);
    return static_cast<int>(result);
}
