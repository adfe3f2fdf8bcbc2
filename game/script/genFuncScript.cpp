// genFuncScript: finds the script functions that the data files name, for the formulas of the simulation.
#include "genFuncScript.h"

#include "qkCString.h"
#include "qkReportError.h"
#include "qkString.h"
#include "qkVString.h"
#include "qscRuntime.h"

#include <set>
#include <string>

namespace {

// Binds a formula name to a script function and to a native routine, and runs argument-less script
// functions by name. FindFunction looks up both sides, puts them in one handle and reports a
// missing side through a shared set of texts. The code-pure table has to be set before formulas
// are bound, since a handle keeps the routine found at that moment. The two free functions at the
// end use neither the table nor the reports.
const genCodePureFormula* s_Table = nullptr;
size_t s_TableSize = 0;
// The texts reported already: a formula bound once per culture is reported once.
std::set<std::string> s_Reported;

void ReportOnce(const char* format, const char* name)
{
    // The finished text is the key, so a name missing on both sides still gives two reports.
    qkString text;
    text.Sprintf(format, name);
    if (!s_Reported.insert(text.c_str()).second)
        return;
    // The text goes through "%s" so that a percent sign in a name is not read as a format.
    qkREPORT(0xFFFFFFFFu, "%s", text.c_str());
}

} // namespace

int32_t genScriptFunction::FindScriptIndex(const char* name, int32_t kind)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || name == nullptr || name[0] == '\0' || kind < 0 || kind > 2)
        return -1;
    // The kind is the argument count: kind 2 searches for the name with the types s32, s32. A
    // function of that name with other arguments is not matched.
    qkVString arguments;
    for (int32_t i = 0; i < kind; ++i)
        arguments.emplace_back("s32");
    const int32_t index = runtime->m_Functions.FindFunctionByTypeNames(name, arguments);
    // A function of that name with another result is not the formula asked for.
    if (index >= 0 && runtime->m_Functions.GetReturnType(index) != runtime->m_Types.FindType("f32"))
        return -1;
    return index;
}

genScriptFunction genFuncScript::FindFunction(const char* name, int32_t kind)
{
    if (name == nullptr || name[0] == '\0')
        return genScriptFunction(name, kind, -1);
    const int32_t index = genScriptFunction::FindScriptIndex(name, kind);
    if (index < 0)
        ReportOnce("Function script %s not found in file", name);
    // The handle is made even with index -1. As it keeps its name, genScriptFunction::Refresh can
    // still find the function after a later compile.
    genScriptFunction function(name, kind, index);
    const genScriptFunction::Native native = FindCodePure(name);
    if (native == nullptr)
        ReportOnce("Function code pure %s not found in module", name);
    function.SetNative(native);
    return function;
}

void genFuncScript::SetCodePureTable(const genCodePureFormula* table, size_t count)
{
    s_Table = table;
    // A null table forces the count to 0, so the search loop never touches it.
    s_TableSize = table != nullptr ? count : 0;
}

genScriptFunction::Native genFuncScript::FindCodePure(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    for (size_t i = 0; i < s_TableSize; ++i)
        if (qkStrICmp(s_Table[i].m_Name, name) == 0)
            return s_Table[i].m_Native;
    return nullptr;
}

void genFuncScript::ForgetReports()
{
    s_Reported.clear();
}

int32_t FindScriptFunction(const char* name)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || name == nullptr || name[0] == '\0')
        return -1;
    // Unlike FindScriptIndex, this accepts a function of any return type.
    return runtime->m_Functions.FindFunctionByTypeNames(name, qkVString());
}

bool ExecScriptFunctionByName(const char* name)
{
    const int32_t index = FindScriptFunction(name);
    if (index < 0)
        return false;
    // An index of 0 or more came from a runtime that exists, so the pointer needs no second test.
    qscGetRuntime()->m_Runner.ExecFunction(index);
    return true;
}
