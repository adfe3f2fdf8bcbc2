// Benchmark of the script interpreter: fib(30), a loop of string concatenations and a float loop, against
// the same programs run by Debian's Lua 5.4 interpreter (lua5.4, a process per run).
#include "pfProcess.h"
#include "qkErrorManager.h"
#include "qscRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Program
{
    const char* m_Script;
    const char* m_Lua;
};

const Program s_Programs[] = {
    {"s32 fib(s32 n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "s32 out;\nvoid main() { s32 n = 30; out = fib(n); }\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local out = fib(30)\n"},
    {"qkString out;\nvoid main() { qkString s; s32 i = 0; while (i < 20000) { s = s + \"ab\"; i = i + 1; } out = s; "
     "}\n",
     "local s = ''\nfor i = 1, 20000 do s = s .. 'ab' end\nlocal out = s\n"},
    {"f32 out;\nvoid main() { f32 x = 0.0; s32 i = 0; while (i < 1000000) { x = x * 0.5 + 1.5; i = i + 1; } out = x; "
     "}\n",
     "local x = 0.0\nfor i = 1, 1000000 do x = x * 0.5 + 1.5 end\nlocal out = x\n"},
};

const char* const s_Names[] = {"fib30", "concat20000", "float1000000"};

void Quiet(const char*, int32_t, const char*) {}

void BM_ScriptRun(benchmark::State& state)
{
    const Program& program = s_Programs[state.range(0)];
    state.SetLabel(s_Names[state.range(0)]);
    qscRuntime runtime;
    runtime.m_Compiler.SetErrorHandler(Quiet);
    runtime.m_Compiler.SetWarningHandler(Quiet);
    if (!runtime.m_Compiler.CompileText("c:\\bench\\run.scp", program.m_Script,
                                        static_cast<uint32_t>(std::strlen(program.m_Script))))
    {
        state.SkipWithError("the script does not compile");
        return;
    }
    const int32_t main = runtime.m_Runner.FindFunctionByTypeNames("main", qkVString());
    for (auto _ : state)
        runtime.m_Runner.ExecFunction(main);
}
BENCHMARK(BM_ScriptRun)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lua(benchmark::State& state)
{
    const Program& program = s_Programs[state.range(0)];
    state.SetLabel(s_Names[state.range(0)]);
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("bench_scriptrun_" + std::to_string(getpid()) + "_" + s_Names[state.range(0)] + ".lua"))
                                 .string();
    std::ofstream(path) << program.m_Lua;
    const char* const args[] = {"lua5.4", path.c_str(), nullptr};
    for (auto _ : state)
    {
        int32_t id = 0;
        int exitCode = -1;
        if (pfStartProcess(args, nullptr, &id) != 0 || !pfWaitProcess(id, pfWAIT_INFINITE, &exitCode) || exitCode != 0)
        {
            state.SkipWithError("lua5.4 did not run the program (apt-get install lua5.4)");
            break;
        }
    }
    std::filesystem::remove(path);
}
// Wall time for both, since the peer runs in a process of its own.
BENCHMARK(BM_Lua)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
