// Fuzz target of the script interpreter: the input is compiled, then every script function runs as an
// immediate call and as a process for a few frames, each run bounded by a step budget.
#include "qkErrorManager.h"
#include "qkReportError.h"
#include "qscRuntime.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The reports are not looked at: random scripts give many.
void Quiet(const char*, int32_t, const char*) {}

bool Swallow(const qkErrorInfo&)
{
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 16 * 1024)
        return 0;
    static const bool s_Quiet = [] {
        setenv("VH_MESSAGEBOX", "headless", 1);
        qkErrorManager::Get()->SetHandler({qkERR_WARNING, "Warning", Swallow});
        qkErrorManager::Get()->SetDefaultHandler(Swallow);
        return true;
    }();
    (void)s_Quiet;
    qscRuntime runtime;
    runtime.m_Compiler.SetErrorHandler(Quiet);
    runtime.m_Compiler.SetWarningHandler(Quiet);
    const char* text = reinterpret_cast<const char*>(data);
    if (!runtime.m_Compiler.CompileText("c:\\fuzz\\run.scp", text, static_cast<uint32_t>(size)))
        return 0;
    qscScriptRunner& runner = runtime.m_Runner;
    runner.SetStepBudget(20000);
    for (int32_t f = 0; f < runtime.m_Functions.GetFunctionCount(); ++f)
    {
        if (!runtime.m_Functions.IsScriptFunction(f))
            continue;
        runner.ExecFunction(f);
        runner.AddLatent(f);
    }
    for (int32_t frame = 0; frame < 4; ++frame)
        runner.RunLatents(frame * 40);
    return 0;
}
