// genFuncScript: finds the script functions that the data files name, for the formulas of the simulation.
#include "genFuncScript.h"

#include "qkReportError.h"
#include "qkVString.h"
#include "qscRuntime.h"

genScriptFunction genFuncScript::FindFunction(const char* name, int32_t argumentCount)
{
    if (name == nullptr || name[0] == '\0')
        return genScriptFunction(name, argumentCount, -1);
    int32_t index = -1;
    if (qscRuntime* runtime = qscGetRuntime(); runtime != nullptr && argumentCount >= 0 && argumentCount <= 1)
    {
        qkVString arguments;
        if (argumentCount == 1)
            arguments.emplace_back("s32");
        index = runtime->m_Functions.FindFunctionByTypeNames(name, arguments);
        // A function of that name with another result is not the formula asked for.
        if (index >= 0 && runtime->m_Functions.GetReturnType(index) != runtime->m_Types.FindType("f32"))
            index = -1;
    }
    if (index < 0)
        qkREPORT(0xFFFFFFFFu, "Function script %s not found in file", name);
    return genScriptFunction(name, argumentCount, index);
}
