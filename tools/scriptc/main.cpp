// scriptc: compiles script files in order, as the game compiles them one after the other, and prints the
// byte code of the code store. The tables are the runtime's, with the game's functions declared as the game and
// scriptrun declare them.
#include "genModuleScript.h"
#include "qkProgramUsage.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscByteCodeDump.h"
#include "qscProjectFiles.h"
#include "qscReport.h"
#include "qscRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

const qkProgramUsage s_Usage("scriptc",
                             "usage: scriptc [-l] file...\n"
                             "Compiles the files in order and prints the byte code; -l adds source lines.\n"
                             "A project file (.spj) stands for the files it lists, found as scriptrun finds\n"
                             "them.\n");

bool IsProject(const char* name)
{
    const size_t length = std::strlen(name);
    return length > 4 && strcasecmp(name + length - 4, ".spj") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Nobody answers a dialog in a command-line tool.
    setenv("VH_MESSAGEBOX", "headless", 1);
    if (qkProgramUsage::AsksForHelp(argc, argv))
        return s_Usage.Help();
    bool lines = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-l") == 0)
    {
        lines = true;
        ++first;
    }
    if (first >= argc)
        return s_Usage.Wrong();
    qkVString names;
    for (int i = first; i < argc; ++i)
    {
        if (argv[i][0] == '-')
            return s_Usage.Wrong("unknown option %s", argv[i]);
        if (!IsProject(argv[i]))
        {
            names.emplace_back(argv[i]);
            continue;
        }
        qkString error;
        if (!qscProjectFiles::Read(argv[i], names, error))
            return s_Usage.Fail("%s", error.c_str());
    }

    qscRuntime& runtime = qscInit();
    genModuleScript::RegisterScriptFunctions(runtime.m_Functions);
    qscCompilator& compiler = runtime.m_Compiler;
    int failed = 0;
    // The files compile as one project: an extern that a later file defines is no fault.
    compiler.BeginProject();
    for (const qkString& name : names)
    {
        const int32_t before = runtime.m_Code.Size();
        if (!compiler.Compile(name.c_str()))
        {
            std::fprintf(stderr, "scriptc: %s did not compile\n", name.c_str());
            ++failed;
        }
        qkString text;
        const bool decoded = qscByteCodeDump(runtime.m_Code, runtime.m_Functions, runtime.m_Globals, runtime.m_Types,
                                             runtime.m_BreakPoints)
                                 .Dump(text, before, -1, lines);
        std::printf("; %s\n%s", qscShownPath(compiler.GetCurrentFile().c_str()).c_str(), text.c_str());
        if (!decoded)
        {
            std::fprintf(stderr, "scriptc: the code of %s does not decode\n", name.c_str());
            ++failed;
        }
    }
    compiler.EndProject();
    std::fflush(stdout);
    qscShutdown();
    return failed == 0 ? 0 : 1;
}
