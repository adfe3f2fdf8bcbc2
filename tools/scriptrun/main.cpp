// scriptrun: compiles the files a script project lists, as the game does at its start, runs one function
// (InitGame unless told otherwise) as an immediate call, then advances the processes it started frame by frame.
#include "qkProgramUsage.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscProjectFiles.h"
#include "qscRuntime.h"
#include "simCultureFormulaScript.h"
#include "simEventScript.h"
#include "simObjectifManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const qkProgramUsage
    s_Usage("scriptrun", "usage: scriptrun project.spj [function [frames]]\n"
                         "Compiles the project's files, runs the function (InitGame by default) and then its\n"
                         "processes for up to frames frames (100). The project's names are taken relative to the\n"
                         "current folder, else to the data folder the project lies in (above its scripts folder).\n");

} // namespace

int main(int argc, char** argv)
{
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    if (argc < 2 || argc > 4)
        return s_Usage.Wrong();
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return s_Usage.Wrong("unknown option %s", argv[i]);
    const char* function = argc > 2 ? argv[2] : "InitGame";
    char* end = nullptr;
    const long frames = argc > 3 ? std::strtol(argv[3], &end, 10) : 100;
    if (argc > 3 && (end == argv[3] || *end != '\0' || frames < 0))
        return s_Usage.Wrong("frames must be a count, not %s", argv[3]);
    qkVString files;
    qkString error;
    if (!qscProjectFiles::Read(argv[1], files, error))
        return s_Usage.Fail("%s", error.c_str());
    qscRuntime& runtime = qscInit();
    simObjectifManager::RegisterScriptFunctions(runtime.m_Functions);
    simEventScript::RegisterScriptFunctions(runtime.m_Functions);
    simRegisterCultureFormulaScriptFunctions(runtime.m_Functions);
    int failed = 0;
    runtime.m_Compiler.BeginProject();
    for (const qkString& file : files)
    {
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
        qscShutdown();
        return s_Usage.Fail("no script function %s ()", function);
    }
    runtime.m_Runner.ExecFunction(index);
    for (long frame = 0; frame < frames && runtime.m_Runner.GetLatentCount() > 0; ++frame)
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
