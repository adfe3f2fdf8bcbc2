// Benchmarks of the game functions and the script module: 10^6 calls of GetObjectifResult from a script against the
// same reads in C++; a formula's CallF32 through its script, through its native in code-pure mode, and the routine
// called directly; the compile after a load of the sample data (the base scripts and Sample.spj; aim 200 ms); and
// the timed calls' pass over 10,000 entries with one due a frame against a loop over an array of due times
// (aim 0.3 ms).
#include "genFuncScript.h"
#include "genFunctionsScript.h"
#include "genModuleScript.h"
#include "genScriptFunction.h"
#include "qkStreamBin.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "simCultureCodePure.h"
#include "simCultureFormulas.h"
#include "simObjectifManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char kObjectives[] = "f32 ObjectivesBench()\n{\n    f32 sum = 0.0;\n    s32 i = 0;\n    while (i < 1000000)\n"
                           "    {\n        sum = sum + GetObjectifResult(0, 0);\n        i = i + 1;\n    }\n"
                           "    return sum;\n}\n";
// A formula of the code-pure table with a script of the same name: the culture's start.
const char kFormula[] = "f32 InitCultures()\n{\n    return 0.0;\n}\n";

// The runtime with the game functions and the two bench scripts, made once.
qscRuntime& Runtime()
{
    static qscRuntime* s_Runtime = [] {
        qscRuntime& runtime = qscInit();
        RegisterGameScriptFunctions(runtime.m_Functions);
        runtime.m_Compiler.CompileText("c:\\scripts\\objectives.scp", kObjectives, uint32_t(std::strlen(kObjectives)));
        runtime.m_Compiler.CompileText("c:\\scripts\\formula.scp", kFormula, uint32_t(std::strlen(kFormula)));
        simInstallCodePureFormulas();
        return &runtime;
    }();
    return *s_Runtime;
}

void BM_ObjectifResultFromScript(benchmark::State& state)
{
    qscRuntime& runtime = Runtime();
    simObjectifManager manager;
    const int32_t function = runtime.m_Runner.FindFunctionByTypeNames("ObjectivesBench", qkVString());
    if (function < 0)
    {
        state.SkipWithError("the script did not compile");
        return;
    }
    for (auto _ : state)
        runtime.m_Runner.ExecFunction(function);
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ObjectifResultFromScript)->Unit(benchmark::kMillisecond);

// The peer: the same million reads of the objectives' result and the same sum in C++.
void BM_ObjectifResultInCpp(benchmark::State& state)
{
    simObjectifManager manager;
    const simObjectifManager* volatile objectives = &manager;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < 1000000; ++i)
            sum += objectives->GetResult(0, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_ObjectifResultInCpp)->Unit(benchmark::kMillisecond);

// A formula's handle called 10^6 times: its script (code-pure off) or its native (code-pure on).
void BM_CallF32(benchmark::State& state)
{
    Runtime();
    const bool codePure = state.range(0) != 0;
    genScriptFunction::SetCodePure(codePure);
    const genScriptFunction formula = genFuncScript::FindFunction("InitCultures", 0);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < 1000000; ++i)
            sum += formula.CallF32();
        benchmark::DoNotOptimize(sum);
    }
    genScriptFunction::SetCodePure(false);
    state.SetLabel(codePure ? "native" : "script");
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_CallF32)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: the routine itself, called through a pointer as the handle's native is.
void BM_FormulaRoutine(benchmark::State& state)
{
    float (*volatile routine)() = InitCultures;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < 1000000; ++i)
            sum += routine();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_FormulaRoutine)->Unit(benchmark::kMillisecond);

int64_t s_PassClock = 0;
int64_t PassClock()
{
    return s_PassClock;
}

// 10,000 repeating calls 16 ms apart, each due every 160 s: one falls due each frame of 16 ms. Their function
// names no script function, so the pass measures the walk and the rescheduling alone.
void BM_TimedCallPass(benchmark::State& state)
{
    const int64_t frame = 16;
    const int32_t calls = 10000;
    genModuleScript::SetClockSource(PassClock);
    s_PassClock = 0;
    genModuleScript module(nullptr);
    for (int32_t i = 0; i < calls; ++i)
    {
        genScriptTimedCall call;
        call.m_FunctionName = qkString("NoSuchFunction");
        call.m_DueTime = (i + 1) * frame;
        call.m_Period = calls * frame;
        module.AddTimedCall(call);
    }
    for (auto _ : state)
    {
        s_PassClock += frame;
        module.ProcessTimedCalls();
    }
    genModuleScript::SetClockSource(nullptr);
    if (module.GetTimedCalls().size() != size_t(calls))
        state.SkipWithError("the pass lost entries");
}
BENCHMARK(BM_TimedCallPass)->Unit(benchmark::kMicrosecond);

// The peer: the same walk over an array of due times, one due a frame and moved on by its period.
void BM_DueTimeLoop(benchmark::State& state)
{
    const int64_t frame = 16;
    const int32_t calls = 10000;
    std::vector<int64_t> due(calls);
    for (int32_t i = 0; i < calls; ++i)
        due[size_t(i)] = (i + 1) * frame;
    int64_t now = 0;
    for (auto _ : state)
    {
        now += frame;
        int32_t ran = 0;
        for (int64_t& time : due)
            if (now >= time)
            {
                time += calls * frame;
                ++ran;
            }
        benchmark::DoNotOptimize(ran);
    }
}
BENCHMARK(BM_DueTimeLoop)->Unit(benchmark::kMicrosecond);

// The compile after a load: a program folder beside the sample data, a block naming Sample.spj read into the
// module, and the next Process compiling the base scripts and the project and restoring the globals.
void BM_CompileAfterLoad(benchmark::State& state)
{
    char folder[] = "/tmp/bench_scriptmodule.XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = folder;
    std::error_code error;
    std::filesystem::create_directories(root / "bin", error);
    std::filesystem::create_directory_symlink(VH_DATA_DIR, root / "DATA", error);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root / "bin");
    // The block a situation carries: the sample scenario's project, the init scripts already run.
    std::vector<uint8_t> block;
    {
        genModuleScript saved(nullptr);
        qkVString list;
        list.emplace_back("Sample.spj");
        saved.SetCompileList(list);
        qkStreamBin out;
        out.SetMode(qkSTREAM_MODE_WRITE);
        saved.Serialize(out);
        block.assign(out.GetBuffer(), out.GetBuffer() + out.GetLength());
    }
    {
        genModuleScript module(nullptr);
        module.Ignite("");
        std::fflush(stdout);
        for (auto _ : state)
        {
            qkStreamBin in;
            in.CreateCopy(block.data(), uint32_t(block.size()));
            in.SetMode(qkSTREAM_MODE_READ);
            module.Serialize(in);
            module.Process();
        }
        std::fflush(stdout);
        if (module.GetCompileCount() == 0 || module.HasFailed())
            state.SkipWithError("the sample data did not compile");
        module.Shutdown();
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(root, error);
}
BENCHMARK(BM_CompileAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
