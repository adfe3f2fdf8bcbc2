// pfProcess: starting a program from an argument list, without a shell, and waiting for it to end.
#pragma once

#include <cstdint>

// Wait time that never runs out: pfWaitProcess returns only when the process has ended.
constexpr uint32_t pfWAIT_INFINITE = 0xFFFFFFFFu;

// Starts the program args[0] with the arguments of the null-terminated list args, in workingFolder (null
// for the current folder), with this process's environment and standard streams; no other file descriptor
// is inherited. A program name without a slash is searched in PATH; a relative name with a slash is taken
// from the current folder, not from workingFolder. No shell is involved, so no character of any argument or
// of the folder has a meaning of its own. Returns 0 and the process id, or the error number (errno value)
// when the program could not be started (missing program, folder or permission).
int pfStartProcess(const char* const* args, const char* workingFolder, int32_t* processId);

// Waits up to waitMs milliseconds (0: returns at once, pfWAIT_INFINITE: no limit) for a process started by
// pfStartProcess. True when it has ended: it is collected and exitCode (when not null) receives its exit
// code, or minus the signal number that ended it. False when it still runs: it is left running and
// remembered, and later calls of pfStartProcess and pfWaitProcess collect it once it has ended, so that no
// ended process stays behind as a zombie.
bool pfWaitProcess(int32_t processId, uint32_t waitMs, int* exitCode);
