// scriptrun: compiles the base scripts and the files a script project lists, as the game does after loading a
// situation, runs one function (InitGame, then InitObjectifs, unless told otherwise) as an immediate call, then
// advances the processes it started frame by frame.
#include "genFuncScript.h"
#include "genModuleScript.h"
#include "qkProgramUsage.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscProjectFiles.h"
#include "qscRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

const qkProgramUsage
    s_Usage("scriptrun", "usage: scriptrun project.spj [function [frames]]\n"
                         "Compiles the base scripts of the data folder the project lies in (above its General\\Script\n"
                         "folder) and runs InitCultures, compiles the project's files, runs the function (InitGame\n"
                         "then InitObjectifs by default) and then its processes for up to frames frames (100). The\n"
                         "project's names are taken relative to the current folder, else to the project's folder.\n");

// The data folder of a project in its "General/Script" folder; empty for a project elsewhere.
std::string DataFolderOf(const char* project)
{
    std::string folder = qscProjectFiles::GetDataFolder(project);
    for (const char* part : {"Script", "General"})
    {
        const size_t cut = folder.find_last_of('/');
        const std::string last = cut == std::string::npos ? folder : folder.substr(cut + 1);
        if (strcasecmp(last.c_str(), part) != 0)
            return std::string();
        folder = cut == std::string::npos ? std::string(".") : folder.substr(0, cut);
    }
    return folder.empty() ? std::string("/") : folder;
}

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
    const bool initScripts = argc <= 2;
    char* end = nullptr;
    const long frames = argc > 3 ? std::strtol(argv[3], &end, 10) : 100;
    if (argc > 3 && (end == argv[3] || *end != '\0' || frames < 0))
        return s_Usage.Wrong("frames must be a count, not %s", argv[3]);
    qkVString files;
    qkString error;
    if (!qscProjectFiles::Read(argv[1], files, error))
        return s_Usage.Fail("%s", error.c_str());
    qscRuntime& runtime = qscInit();
    genModuleScript::RegisterScriptFunctions(runtime.m_Functions);
    int failed = 0;
    const std::string data = DataFolderOf(argv[1]);
    if (!data.empty())
    {
        qkVString broken;
        genModuleScript::CompileBaseScriptFiles(runtime, data.c_str(), broken);
        for (const qkString& file : broken)
        {
            std::fprintf(stderr, "scriptrun: %s did not compile\n", file.c_str());
            ++failed;
        }
        ExecScriptFunctionByName("InitCultures");
    }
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
    if (initScripts)
        ExecScriptFunctionByName("InitObjectifs");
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
