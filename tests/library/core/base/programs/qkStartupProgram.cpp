// qkStartupProgram: a program linked with the core library whose start-up, exit code and output the tests check.
#include "pfFloatControl.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qkVString.h"
#include "qkVirtualBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

// A static object of the program: the library's globals are built before it, so it may allocate.
struct EarlyUser
{
    EarlyUser() : m_Block(qkMALLOC(qkMEM_CAT_DEFAULT, 16)) {}
    void* m_Block;
};
EarlyUser s_EarlyUser;

// A singleton that says on the standard output when it is destroyed; that output is still in the stream's
// buffer when the library shuts down, and must arrive whole all the same.
class NamedSingleton : public qkVirtualBase
{
public:
    explicit NamedSingleton(char name) : m_Name(name) {}
    ~NamedSingleton() override { std::printf("~%c\n", m_Name); }

private:
    char m_Name;
};

// Enough output to fill the pipe's buffer many times over, through both the C and the C++ streams.
void WriteOutput()
{
    for (int i = 0; i < 20000; ++i)
        std::printf("line %05d of the program's output\n", i);
    std::cout << "tail";
    std::fputs("err-tail", stderr);
}

void RegisterSingletons()
{
    for (char name : {'A', 'B', 'C'})
        qkGlobals::AddSingleton(qkNEW(qkMEM_CAT_DEFAULT, NamedSingleton, name));
}

[[noreturn]] void EndFromInside(int code)
{
    std::exit(code);
}

} // namespace

// Modes: "return <code>" returns the code from main; "exit <code>" calls exit with it from a nested call;
// "precision" prints the x87 precision that the start-up set; "shutdown" shuts the library down early.
int main(int argc, char** argv)
{
    if (s_EarlyUser.m_Block == nullptr)
        return 90;
    qkFREE(s_EarlyUser.m_Block);
    s_EarlyUser.m_Block = nullptr;

    if (argc == 2 && std::strcmp(argv[1], "precision") == 0)
    {
        std::printf("precision %u\n", static_cast<unsigned>(pfGetFloatPrecision()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "shutdown") == 0)
    {
        // An early shutdown, as the exit list runs it: the singletons go, the globals' lists and clock with
        // them, and what asks for them afterwards finds empty stand-ins; the exit list's run does nothing.
        qkGlobals::InitClock();
        qkGlobals::GetDataPaths().push_back(qkString("Data"));
        RegisterSingletons();
        qkGlobals::Shutdown();
        std::printf("after: running %d, clock %d, paths %zu, archives %zu\n", qkGlobals::IsRunning() ? 1 : 0,
                    qkGlobals::GetClock() != nullptr ? 1 : 0, qkGlobals::GetDataPaths().size(),
                    qkGlobals::GetAddedArchives().size());
        return 4;
    }
    if (argc != 3)
        return 91;
    const int code = std::atoi(argv[2]);
    RegisterSingletons();
    WriteOutput();
    if (std::strcmp(argv[1], "exit") == 0)
        EndFromInside(code);
    return code;
}
