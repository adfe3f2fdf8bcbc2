// pfCurrentFolderCalls: the process's chdir and fchdir, which tell the disk-path cache that the folder moved.
#pragma once

#include <atomic>

// These two functions replace the C library's own for the whole process: every library linked into a
// program (SDL2, wxWidgets and whatever comes later) that changes the current folder calls them too. That is
// why they have a file of their own, apart from the cache, and why they do exactly what the C library's do,
// through the same system calls, adding only the one store that marks the cached listings of relative names
// stale. Without them a change of folder made through std::filesystem::current_path, a test fixture or
// another library would leave the cache mapping relative names into the folder that was current before; the
// alternative, asking the system for the current folder at every lookup, would cost more than the cache
// saves. The flag lives beside them, so that linking the cache always links them too.
extern "C" int chdir(const char* path) noexcept;
extern "C" int fchdir(int fd) noexcept;

// Set by chdir and fchdir when the current folder moved; the disk-path cache takes it back to false when it
// drops its listings of relative names. A plain atomic, usable at any time of the process, before and after
// every constructor.
extern std::atomic<bool> g_pfCurrentFolderMoved;
