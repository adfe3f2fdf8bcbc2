// scriptc: compiles script files in order, as the game compiles them one after the other, and prints the
// byte code of the code store. The tables are the runtime's, with its built-ins declared as the game and
// scriptrun declare them; a project file (*.spj) stands for the files it lists.
#include "qkString.h"
#include "qkVString.h"
#include "qscByteCodeDump.h"
#include "qscProjectLines.h"
#include "qscReport.h"
#include "qscRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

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
                             "Compiles the files in order and prints the byte code; -l adds source lines. A project\n"
                             "file (.spj) compiles the files it lists, relative to the current folder.\n");
        return 2;
    }

    int failed = 0;
    qkVString files;
    for (int i = first; i < argc; ++i)
    {
        if (!IsProject(argv[i]))
            files.emplace_back(argv[i]);
        else if (!qscReadProjectLines(argv[i], files))
        {
            std::fprintf(stderr, "scriptc: cannot read %s\n", argv[i]);
            return 1;
        }
    }

    qscRuntime& runtime = qscInit();
    qscCompilator& compiler = runtime.m_Compiler;
    // The files compile as one project: an extern that a later file defines is no fault.
    compiler.BeginProject();
    for (const qkString& file : files)
    {
        const int32_t before = runtime.m_Code.Size();
        if (!compiler.Compile(file.c_str()))
        {
            std::fprintf(stderr, "scriptc: %s did not compile\n", file.c_str());
            ++failed;
        }
        qkString text;
        const bool decoded = qscByteCodeDump(runtime.m_Code, runtime.m_Functions, runtime.m_Globals, runtime.m_Types,
                                             runtime.m_BreakPoints)
                                 .Dump(text, before, -1, lines);
        std::printf("; %s\n%s", qscShownPath(compiler.GetCurrentFile().c_str()).c_str(), text.c_str());
        if (!decoded)
        {
            std::fprintf(stderr, "scriptc: the code of %s does not decode\n", file.c_str());
            ++failed;
        }
    }
    compiler.EndProject();
    std::fflush(stdout);
    qscShutdown();
    return failed == 0 ? 0 : 1;
}
