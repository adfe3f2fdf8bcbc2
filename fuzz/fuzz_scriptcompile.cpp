// Fuzz target of the script compiler: the input is a script file compiled twice over fresh tables (so
// that the second compile meets the first one's declarations); the code of every compile must decode.
#include "qkString.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscByteCode.h"
#include "qscByteCodeDump.h"
#include "qscCompilator.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscOpCode.h"
#include "qscTypeCtrl.h"

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// The reports are not looked at: a compile of random text gives many.
void Quiet(const char*, int32_t, const char*) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    qscTypeCtrl types;
    qscGlobalVariableCtrl globals(types);
    qscFunctionCtrl functions(types);
    qscBreakPointsCtrl breakPoints;
    qscByteCode code(breakPoints);
    qscCompilator compiler(types, globals, functions, code, breakPoints);
    compiler.SetErrorHandler(Quiet);
    compiler.SetWarningHandler(Quiet);
    qscRegisterBuiltinTypes(types, functions);

    const char* text = reinterpret_cast<const char*>(data);
    for (int pass = 0; pass < 2; ++pass)
    {
        const int32_t before = code.Size();
        const bool compiled = compiler.CompileText("c:\\fuzz\\input.scp", text, static_cast<uint32_t>(size));
        Check(compiled == !compiler.HasErrors());
        Check(breakPoints.GetLineCount() == static_cast<uint32_t>(code.Size()));
        if (!compiled)
            continue;
        // Every compiled function decodes as the interpreter reads it, and its jumps land inside the store.
        qkString dump;
        Check(qscByteCodeDump(code, functions, globals, types, breakPoints).Dump(dump, before));
        for (int32_t f = 0; f < functions.GetFunctionCount(); ++f)
            if (functions.IsScriptFunction(f))
                Check(functions.GetCodeIndex(f) > 0 && functions.GetCodeIndex(f) <= code.Size());
    }
    return 0;
}
