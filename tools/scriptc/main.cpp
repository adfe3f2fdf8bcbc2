// scriptc: compiles script files in order, as the game compiles them one after the other, and prints the
// byte code of the code store.
#include "qkString.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscByteCode.h"
#include "qscByteCodeDump.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscTypeCtrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    // Nobody answers a dialog in a command-line tool.
    setenv("VH_MESSAGEBOX", "headless", 1);
    bool lines = false;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "-l") == 0)
    {
        lines = true;
        ++first;
    }
    if (first >= argc)
    {
        std::fprintf(stderr, "usage: scriptc [-l] file...\n"
                             "Compiles the files in order and prints the byte code; -l adds source lines.\n");
        return 2;
    }

    qscTypeCtrl types;
    qscGlobalVariableCtrl globals(types);
    qscFunctionCtrl functions(types);
    qscBreakPointsCtrl breakPoints;
    qscByteCode code(breakPoints);
    qscCompilator compiler(types, globals, functions, code, breakPoints);
    qscRegisterBuiltinTypes(types, functions);

    int failed = 0;
    for (int i = first; i < argc; ++i)
    {
        const int32_t before = code.Size();
        if (!compiler.Compile(argv[i]))
        {
            std::fprintf(stderr, "scriptc: %s did not compile\n", argv[i]);
            ++failed;
        }
        qkString text;
        const bool decoded =
            qscByteCodeDump(code, functions, globals, types, breakPoints).Dump(text, before, -1, lines);
        std::printf("; %s\n%s", compiler.GetCurrentFile().c_str(), text.c_str());
        if (!decoded)
        {
            std::fprintf(stderr, "scriptc: the code of %s does not decode\n", argv[i]);
            ++failed;
        }
    }
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}
