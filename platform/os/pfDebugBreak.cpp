// pfDebugBreak: the breakpoint trap, raised only when a tracer is attached (TracerPid of /proc/self/status).
#include "pfDebugBreak.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool pfIsDebuggerAttached()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return false;
    bool attached = false;
    char line[256];
    while (std::fgets(line, sizeof(line), status) != nullptr)
    {
        if (std::strncmp(line, "TracerPid:", 10) == 0)
        {
            attached = std::strtol(line + 10, nullptr, 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void pfDebugBreak()
{
    if (pfIsDebuggerAttached())
        std::raise(SIGTRAP);
}
