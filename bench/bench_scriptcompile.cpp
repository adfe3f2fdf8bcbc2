// Benchmark of the script compiler: lines compiled per second on a generated 50,000-line script file, beside
// Debian's Lua compiler parsing an equivalent Lua program (luac5.4 -p, a process per run).
#include "pfProcess.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscByteCode.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscTypeCtrl.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// Writes one generated program twice, as a script and as Lua, and times how fast each compiler
// gets through its own copy. The first benchmark to ask for the sources generates them into a
// temporary folder; later calls reuse the same files and line counts. The script side runs in this
// process on newly built tables, while the Lua side starts a process per iteration and waits for
// it. Both report lines per second from the counts gathered during generation.
constexpr int s_Lines = 50000;

// The generated files live in a temporary folder of their own, removed when the benchmark ends.
struct Sources
{
    // Runs at program exit, as the one instance is a function's static. The error_code overload
    // keeps a failed removal from throwing out of the destructor, and an empty folder name means
    // nothing was created.
    ~Sources()
    {
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    std::string m_Folder;
    std::string m_Script;
    std::string m_Lua;
    int m_ScriptLines = 0;
    int m_LuaLines = 0;
};

// The count equals the lines in the file only while each call passes text without a newline of its
// own.
void Line(std::string& text, int& count, const std::string& line)
{
    text += line;
    text += '\n';
    ++count;
}

// The same functions in both languages, line for line: loops, conditions, arithmetic, an array, calls.
const Sources& GetSources()
{
    static Sources s_Sources;
    // The folder name doubles as the "already generated" mark, since the library may call a
    // benchmark function several times while it settles the iteration count.
    if (!s_Sources.m_Folder.empty())
        return s_Sources;
    std::string pattern = (std::filesystem::temp_directory_path() / "bench_scriptcompile.XXXXXX").string();
    // mkdtemp replaces the X's inside the string itself, so the pattern must be writable.
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    s_Sources.m_Folder = pattern;
    std::string script;
    std::string lua;
    int& sl = s_Sources.m_ScriptLines;
    int& ll = s_Sources.m_LuaLines;
    Line(script, sl, "s32 g0, g1, g2, g3;");
    Line(lua, ll, "g0, g1, g2, g3 = 0, 0, 0, 0");
    Line(script, sl, "s32 tab[16];");
    Line(lua, ll, "tab = {}");
    Line(script, sl, "f32 fg;");
    Line(lua, ll, "fg = 0.0");
    // sl refers to the stored count, so the test sees every line added. Each pass adds 21 lines to
    // both texts after 3 header lines: 2381 functions give 3 + 21 * 2381 = 50004 lines, as the
    // last function is always finished.
    for (int k = 0; sl < s_Lines; ++k)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "s32 F%d(s32 a, s32 b)", k);
        Line(script, sl, text);
        std::snprintf(text, sizeof(text), "function F%d(a, b)", k);
        Line(lua, ll, text);
        Line(script, sl, "{");
        Line(lua, ll, "    local i = 0");
        Line(script, sl, "    s32 i;");
        Line(lua, ll, "    local sum = 0");
        Line(script, sl, "    s32 sum = 0;");
        Line(lua, ll, "    local x = 1.5");
        Line(script, sl, "    f32 x = 1.5;");
        Line(lua, ll, "    i = 0");
        Line(script, sl, "    for (i = 0; i < a; i++)");
        Line(lua, ll, "    while i < a do");
        Line(script, sl, "    {");
        Line(lua, ll, "        sum = sum + i * b");
        Line(script, sl, "        sum += i * b;");
        Line(lua, ll, "        if sum > 100 then");
        Line(script, sl, "        if (sum > 100)");
        Line(lua, ll, "            sum = sum - 7");
        Line(script, sl, "            sum = sum - 7;");
        Line(lua, ll, "        else");
        Line(script, sl, "        else");
        Line(lua, ll, "            sum = sum + 3");
        Line(script, sl, "            sum = sum + 3;");
        Line(lua, ll, "        end");
        Line(script, sl, "    }");
        Line(lua, ll, "        i = i + 1");
        Line(script, sl, "    while (sum > 10)");
        Line(lua, ll, "    end");
        Line(script, sl, "        sum = sum / 2;");
        // Lua's / yields a float, so // keeps sum an integer as in the script.
        Line(lua, ll, "    while sum > 10 do sum = sum // 2 end");
        Line(script, sl, "    tab[3] = sum;");
        Line(lua, ll, "    tab[3] = sum");
        Line(script, sl, "    x = x * 2.0 + 0.5;");
        Line(lua, ll, "    x = x * 2.0 + 0.5");
        Line(script, sl, "    if (x > 3.0) fg = x;");
        Line(lua, ll, "    if x > 3.0 then fg = x end");
        // Each function calls the one before it, so no call needs a forward declaration; F0 has
        // none to call and takes the plain assignment.
        if (k > 0)
            std::snprintf(text, sizeof(text), "    g3 = F%d(sum, 2);", k - 1);
        Line(script, sl, k > 0 ? text : "    g3 = sum;");
        if (k > 0)
            std::snprintf(text, sizeof(text), "    g3 = F%d(sum, 2)", k - 1);
        Line(lua, ll, k > 0 ? text : "    g3 = sum");
        Line(script, sl, "    return sum + g1;");
        Line(lua, ll, "    return sum + g1");
        Line(script, sl, "}");
        Line(lua, ll, "end");
    }
    s_Sources.m_Script = s_Sources.m_Folder + "/bench.scp";
    s_Sources.m_Lua = s_Sources.m_Folder + "/bench.lua";
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // compiler opens it.
    std::ofstream(s_Sources.m_Script) << script;
    std::ofstream(s_Sources.m_Lua) << lua;
    return s_Sources;
}

void Quiet(const char*, int32_t, const char*) {}

void BM_ScriptCompile(benchmark::State& state)
{
    const Sources& sources = GetSources();
    for (auto _ : state)
    {
        // Fresh tables each time, as after the runtime's reset before a full recompile.
        qscTypeCtrl types;
        qscGlobalVariableCtrl globals(types);
        qscFunctionCtrl functions(types);
        qscBreakPointsCtrl breakPoints;
        qscByteCode code(breakPoints);
        qscCompilator compiler(types, globals, functions, code, breakPoints);
        compiler.SetErrorHandler(Quiet);
        compiler.SetWarningHandler(Quiet);
        // The built-in types go into the same tables the compiler was given, before Compile runs;
        // this setup is part of the measured time.
        qscRegisterBuiltinTypes(types, functions);
        if (!compiler.Compile(sources.m_Script.c_str()))
        {
            state.SkipWithError("the generated script does not compile");
            // SkipWithError does not leave the loop by itself, so the return is needed.
            return;
        }
        benchmark::DoNotOptimize(code.Size());
    }
    // The rate multiplies the per-iteration count by the iterations: 50004 lines at 100 ms each
    // would show about 500,000 per second.
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(sources.m_ScriptLines), benchmark::Counter::kIsIterationInvariantRate);
}
// Wall time for both, since the peer runs in a process of its own.
BENCHMARK(BM_ScriptCompile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LuacParse(benchmark::State& state)
{
    const Sources& sources = GetSources();
    // -p only parses and writes no output file; the null ends the argument list.
    const char* const args[] = {"luac5.4", "-p", sources.m_Lua.c_str(), nullptr};
    for (auto _ : state)
    {
        int32_t id = 0;
        int exitCode = -1;
        // The order matters: the wait needs the id filled in by a successful start, and the exit
        // code means something only after the wait succeeds. Process start-up counts in the time.
        if (pfStartProcess(args, nullptr, &id) != 0 || !pfWaitProcess(id, pfWAIT_INFINITE, &exitCode) || exitCode != 0)
        {
            state.SkipWithError("luac5.4 -p did not run or refused the program (apt-get install lua5.4)");
            return;
        }
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(static_cast<double>(sources.m_LuaLines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LuacParse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
