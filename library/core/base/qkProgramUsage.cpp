// qkProgramUsage: help, usage and failure messages of the programs, with their exit codes.
#include "qkProgramUsage.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

bool qkProgramUsage::AsksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0))
            return true;
    return false;
}

int qkProgramUsage::Help() const
{
    std::fputs(m_Usage, stdout);
    std::fflush(stdout);
    return qkEXIT_DONE;
}

int qkProgramUsage::Wrong(const char* format, ...) const
{
    std::fflush(stdout);
    if (format != nullptr)
    {
        std::fprintf(stderr, "%s: ", m_Name);
        va_list args;
        va_start(args, format);
        std::vfprintf(stderr, format, args);
        va_end(args);
        std::fputc('\n', stderr);
    }
    std::fputs(m_Usage, stderr);
    std::fflush(stderr);
    return qkEXIT_USAGE;
}

int qkProgramUsage::Fail(const char* format, ...) const
{
    std::fflush(stdout);
    std::fprintf(stderr, "%s: ", m_Name);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    return qkEXIT_FAILED;
}
