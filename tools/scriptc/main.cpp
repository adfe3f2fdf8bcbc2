// scriptc: compiles script files in order, as the game compiles them one after the other, and prints the
// byte code of the code store.
#include "qkProgramUsage.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscByteCode.h"
#include "qscByteCodeDump.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscProjectFiles.h"
#include "qscTypeCtrl.h"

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

    qscTypeCtrl types;
    qscGlobalVariableCtrl globals(types);
    qscFunctionCtrl functions(types);
    qscBreakPointsCtrl breakPoints;
    qscByteCode code(breakPoints);
    qscCompilator compiler(types, globals, functions, code, breakPoints);
    qscRegisterBuiltinTypes(types, functions);

    int failed = 0;
    for (const qkString& name : names)
    {
        const int32_t before = code.Size();
        if (!compiler.Compile(name.c_str()))
        {
            std::fprintf(stderr, "scriptc: %s did not compile\n", name.c_str());
            ++failed;
        }
        qkString text;
        const bool decoded =
            qscByteCodeDump(code, functions, globals, types, breakPoints).Dump(text, before, -1, lines);
        std::printf("; %s\n%s", compiler.GetCurrentFile().c_str(), text.c_str());
        if (!decoded)
        {
            std::fprintf(stderr, "scriptc: the code of %s does not decode\n", name.c_str());
            ++failed;
        }
    }
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
