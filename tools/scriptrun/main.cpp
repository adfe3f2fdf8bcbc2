// scriptrun: compiles the files a script project lists, as the game does at its start, runs one function
// (InitGame unless told otherwise) as an immediate call, then advances the processes it started frame by frame.
#include "qkString.h"
#include "qkVString.h"
#include "qscProjectLines.h"
#include "qscRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (argc < 2 || argc > 4)
    {
        std::fprintf(stderr, "usage: scriptrun project.spj [function [frames]]\n"
                             "Compiles the project's files (paths relative to the current folder), runs the\n"
                             "function (InitGame by default) and then its processes for up to frames frames (100).\n");
        return 2;
    }
    const char* function = argc > 2 ? argv[2] : "InitGame";
    const int frames = argc > 3 ? std::atoi(argv[3]) : 100;
    qkVString files;
    if (!qscReadProjectLines(argv[1], files))
    {
        std::fprintf(stderr, "scriptrun: cannot read %s\n", argv[1]);
        return 1;
    }
    qscRuntime& runtime = qscInit();
    int failed = 0;
    runtime.m_Compiler.BeginProject();
    for (const qkString& file : files)
    {
        if (access(file.c_str(), R_OK) != 0)
            continue; // a listed file that does not exist is skipped
        if (!runtime.m_Compiler.Compile(file.c_str()))
        {
            std::fprintf(stderr, "scriptrun: %s did not compile\n", file.c_str());
            ++failed;
        }
    }
    runtime.m_Compiler.EndProject();
    const int32_t index = runtime.m_Runner.FindFunctionByTypeNames(function, qkVString());
    if (index < 0 || !runtime.m_Functions.IsScriptFunction(index))
    {
        std::fprintf(stderr, "scriptrun: no script function %s ()\n", function);
        qscShutdown();
        return 1;
    }
    runtime.m_Runner.ExecFunction(index);
    for (int frame = 0; frame < frames && runtime.m_Runner.GetLatentCount() > 0; ++frame)
        runtime.m_Runner.RunLatents(frame * 40);
    std::fflush(stdout);
    // A run that ended on a fault of the interpreter (an index out of bounds, a full stack, calls nested too
    // deep) is the script's failure, told to the person running it.
    const uint32_t faults = runtime.m_Runner.GetFailedRunCount();
    if (faults > 0)
    {
        std::fprintf(stderr, "scriptrun: %u script run%s ended on an error; the last: %s\n", faults,
                     faults == 1 ? "" : "s", runtime.m_Runner.GetLastFailure().c_str());
        ++failed;
    }
    qscShutdown();
    return failed == 0 ? 0 : 1;
}
