// Benchmarks of the game functions and the script module: 10^6 calls of GetObjectifResult from a script against the
// same reads in C++; a formula's CallF32 through its script, through its native in code-pure mode, and the routine
// called directly; and the compile after a load of the sample data (the base scripts and Sample.spj; aim 200 ms).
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
