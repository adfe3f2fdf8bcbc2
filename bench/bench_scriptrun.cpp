// Benchmark of the script interpreter: fib(30), a loop of string concatenations and a float loop, against
// the same programs run by Debian's Lua 5.4 interpreter (lua5.4, a process per run); and whole processes, the
// scriptrun program on a one-line project and on fib(27) against lua5.4 on the same, the best of 10 runs each.
#include "pfProcess.h"
#include "qkErrorManager.h"
#include "qscRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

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

// The whole-process programs: an empty start, then fib(27), as a script project and as a Lua file.
const Program s_Processes[] = {
    {"void InitGame() { }\n", "\n"},
    {"s32 fib(s32 n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }\n"
     "s32 out;\nvoid InitGame() { s32 n = 27; out = fib(n); }\n",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end\n"
     "local out = fib(27)\n"},
};

const char* const s_ProcessNames[] = {"start", "fib27"};

// A folder of the benchmark's own with one program's project and Lua file, removed when the run ends.
struct ProcessFiles
{
    explicit ProcessFiles(int64_t index)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench_scriptrun.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Folder = pattern;
        std::filesystem::create_directories(m_Folder + "/scripts");
        std::ofstream(m_Folder + "/scripts/run.spj") << "scripts\\run.scp\n";
        std::ofstream(m_Folder + "/scripts/run.scp") << s_Processes[index].m_Script;
        std::ofstream(m_Folder + "/run.lua") << s_Processes[index].m_Lua;
    }
    ~ProcessFiles()
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    std::string m_Folder;
};

void RunProcesses(benchmark::State& state, const char* const* args, const char* what)
{
    for (auto _ : state)
    {
        int32_t id = 0;
        int exitCode = -1;
        if (pfStartProcess(args, nullptr, &id) != 0 || !pfWaitProcess(id, pfWAIT_INFINITE, &exitCode) || exitCode != 0)
        {
            state.SkipWithError(what);
            break;
        }
    }
}

void BM_ScriptrunProcess(benchmark::State& state)
{
    state.SetLabel(s_ProcessNames[state.range(0)]);
    const ProcessFiles files(state.range(0));
    const std::string project = files.m_Folder + "/scripts/run.spj";
    const char* const args[] = {VH_SCRIPTRUN, project.c_str(), nullptr};
    RunProcesses(state, args, "scriptrun did not run the project");
}

void BM_LuaProcess(benchmark::State& state)
{
    state.SetLabel(s_ProcessNames[state.range(0)]);
    const ProcessFiles files(state.range(0));
    const std::string path = files.m_Folder + "/run.lua";
    const char* const args[] = {"lua5.4", path.c_str(), nullptr};
    RunProcesses(state, args, "lua5.4 did not run the program (apt-get install lua5.4)");
}

double Best(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// One process per iteration, ten repetitions, the best of them reported: the machine's load only ever adds.
BENCHMARK(BM_ScriptrunProcess)
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("best", Best)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LuaProcess)
    ->DenseRange(0, 1)
    ->Iterations(1)
    ->Repetitions(10)
    ->ComputeStatistics("best", Best)
    ->ReportAggregatesOnly()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
