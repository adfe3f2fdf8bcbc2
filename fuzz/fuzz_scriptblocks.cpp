// Fuzz target of the compiled-script blocks: the globals block, the function block, the debug flag and the
// debug block read from the input in the order of a compiled-script file; each block read whole is written
// again and read back to the same tables.
#include "FuzzHarness.h"
#include "qkStreamBin.h"
#include "qscBreakPointsCtrl.h"
#include "qscBuiltinTypes.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscTypeCtrl.h"

#include <cstdint>
#include <cstdlib>

namespace {

struct Tables
{
    Tables() { qscRegisterBuiltinTypes(m_Types, m_Builtins); }
    qscTypeCtrl m_Types;
    qscFunctionCtrl m_Builtins{m_Types};
};

Tables& GetTables()
{
    static Tables s_Tables;
    return s_Tables;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Writes the block of the source and reads it into the target; both must succeed and read every byte.
template <class Table> void RoundTrip(Table& source, Table& target)
{
    Check(FuzzRoundTrip(source, target, true));
}

void CheckGlobals(qscGlobalVariableCtrl& globals)
{
    qscGlobalVariableCtrl back(GetTables().m_Types);
    RoundTrip(globals, back);
    // Names that repeat collapse into one global; everything else comes back in order.
    Check(back.GetCount() <= globals.GetCount());
    for (int32_t i = 0; i < back.GetCount(); ++i)
        Check(GetTables().m_Types.IsValidType(back.GetType(i)));
}

void CheckFunctions(qscFunctionCtrl& functions)
{
    for (int32_t i = 0; i < functions.GetFunctionCount(); ++i)
        Check(functions.GetMangledName(i).GetLength() >= 3);
    qscFunctionCtrl back(GetTables().m_Types);
    RoundTrip(functions, back);
    Check(back.GetFunctionCount() == functions.GetFunctionCount());
    for (int32_t i = 0; i < back.GetFunctionCount(); ++i)
        Check(back.GetArgumentCount(i) == functions.GetArgumentCount(i) && back.IsScriptCall(i));
}

void CheckDebug(qscBreakPointsCtrl& debug)
{
    for (uint32_t i = 0; i < debug.GetLineCount(); ++i)
    {
        const qscLineInfo& record = debug.GetLineInfo(i);
        Check(record.m_Line == 0 || record.m_File < debug.GetScriptFiles().size());
        debug.CheckLine(record);
    }
    qscBreakPointsCtrl back;
    RoundTrip(debug, back);
    Check(back.GetLineCount() == debug.GetLineCount());
    Check(back.GetScriptFiles().size() <= debug.GetScriptFiles().size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceDefaultHandler();
    qkStreamBin stream;
    if (!FuzzAttachInput(stream, data, size, 0xFFFFFu))
        return 0;

    qscGlobalVariableCtrl globals(GetTables().m_Types);
    if (!globals.Serialize(stream))
        return 0;
    CheckGlobals(globals);

    qscFunctionCtrl functions(GetTables().m_Types);
    if (!functions.Serialize(stream))
        return 0;
    CheckFunctions(functions);

    uint8_t debugFlag = 0;
    if (stream.Read(&debugFlag, 1, 1) != 1 || debugFlag != 1)
        return 0;
    qscBreakPointsCtrl debug;
    if (!debug.Serialize(stream))
        return 0;
    CheckDebug(debug);
    return 0;
}
