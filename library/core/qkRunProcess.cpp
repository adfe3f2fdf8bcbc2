// qkRunProcess: splitting a command line into arguments and starting its program without a shell.
#include "qkRunProcess.h"

#include "pfDiskPath.h"
#include "pfProcess.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t';
}

void ReportFailure(const char* commandLine, int error)
{
    char text[64];
    std::snprintf(text, sizeof(text), "Error ! Cannot open file (Error:%d)", error);
    qkREPORT(qkERR_ASSERT, "Cmd : %s\n    %s\n", commandLine, text);
}

} // namespace

uint32_t qkSplitCommandLine(const char* commandLine, char* buffer, char** args)
{
    uint32_t count = 0;
    const char* p = commandLine != nullptr ? commandLine : "";
    char* out = buffer;
    for (;;)
    {
        while (IsSeparator(*p))
            ++p;
        if (*p == '\0')
            break;
        args[count++] = out;
        if (count == 1)
        {
            // The program name is a file name: its backslashes are folder separators, never escapes, and
            // a double quote only groups.
            bool quoted = false;
            while (*p != '\0' && (quoted || !IsSeparator(*p)))
            {
                if (*p == '"')
                    quoted = !quoted;
                else
                    *out++ = *p;
                ++p;
            }
            *out++ = '\0';
            continue;
        }
        bool quoted = false;
        while (*p != '\0' && (quoted || !IsSeparator(*p)))
        {
            if (*p == '\\')
            {
                uint32_t backslashes = 0;
                while (*p == '\\')
                {
                    ++backslashes;
                    ++p;
                }
                if (*p == '"')
                {
                    for (uint32_t i = 0; i < backslashes / 2; ++i)
                        *out++ = '\\';
                    // An odd backslash escapes the quote; after an even run the quote is handled below.
                    if (backslashes % 2 == 1)
                    {
                        *out++ = '"';
                        ++p;
                    }
                }
                else
                {
                    for (uint32_t i = 0; i < backslashes; ++i)
                        *out++ = '\\';
                }
            }
            else if (*p == '"')
            {
                if (quoted && p[1] == '"')
                {
                    *out++ = '"';
                    p += 2;
                }
                else
                {
                    quoted = !quoted;
                    ++p;
                }
            }
            else
            {
                *out++ = *p++;
            }
        }
        *out++ = '\0';
    }
    args[count] = nullptr;
    return count;
}

int32_t qkRunProcess(const char* commandLine, const char* workingFolder, uint32_t waitMs)
{
    const char* line = commandLine != nullptr ? commandLine : "";
    const size_t length = std::strlen(line);
    char* buffer = static_cast<char*>(qkMALLOC(qkMEM_CAT_DEFAULT, static_cast<uint32_t>(length + 1)));
    char** args = static_cast<char**>(qkMALLOC(qkMEM_CAT_DEFAULT, static_cast<uint32_t>((length + 2) * sizeof(char*))));

    int error = ENOMEM;
    int32_t processId = 0;
    if (buffer != nullptr && args != nullptr)
    {
        const uint32_t count = qkSplitCommandLine(line, buffer, args);
        if (count == 0)
        {
            error = ENOENT;
        }
        else
        {
            // The program and the folder are names as the data speaks them; a program name without a
            // folder is left to the search of the system's program folders.
            std::string program = args[0];
            if (program.find_first_of("\\/") != std::string::npos)
                program = pfDiskPath(args[0]);
            args[0] = program.data();
            const std::string folder = workingFolder != nullptr ? pfDiskPath(workingFolder) : std::string();
            error = pfStartProcess(args, workingFolder != nullptr ? folder.c_str() : nullptr, &processId);
        }
    }
    if (args != nullptr)
        qkFREE(args);
    if (buffer != nullptr)
        qkFREE(buffer);

    if (error != 0)
    {
        ReportFailure(line, error);
        return -1;
    }
    // Whether the program ends within the wait does not change the answer: it was started.
    pfWaitProcess(processId, waitMs, nullptr);
    return 0;
}
