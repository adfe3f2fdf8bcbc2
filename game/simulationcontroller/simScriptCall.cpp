// simScriptCall: the lookups and calls of script functions that the objectives and the event script make.
#include "simScriptCall.h"

#include "qkString.h"
#include "qkVString.h"
#include "qscRuntime.h"

#include <cmath>

int32_t simFindScriptFunction(const qkString& name, uint32_t f32Arguments)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || name.GetLength() == 0)
        return -1;
    qkVString types;
    for (uint32_t i = 0; i < f32Arguments; ++i)
        types.emplace_back("f32");
    return runtime->m_Runner.FindFunctionByTypeNames(name.c_str(), types);
}

float simCallScriptFunction(int32_t function, float* arguments, uint32_t count)
{
    qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr || function < 0 || function >= runtime->m_Functions.GetFunctionCount() || count > 6 ||
        runtime->m_Functions.GetArgumentCount(function) != int32_t(count))
        return 0.0f;
    void* pointers[6] = {};
    for (uint32_t i = 0; i < count; ++i)
        pointers[i] = &arguments[i];
    const bool returnsFloat = runtime->m_Functions.GetReturnType(function) == runtime->m_Types.FindType("f32");
    float result = 0.0f;
    // A function of another return type writes into a value of its own type, never into the float.
    runtime->m_Runner.ExecFunction(function, returnsFloat ? &result : nullptr, pointers[0], pointers[1], pointers[2],
                                   pointers[3], pointers[4], pointers[5]);
    return returnsFloat && std::isfinite(result) ? result : 0.0f;
}

void simRunScriptFunction(const char* name)
{
    const int32_t function = simFindScriptFunction(qkString(name != nullptr ? name : ""), 0);
    qscRuntime* runtime = qscGetRuntime();
    if (function >= 0 && runtime != nullptr)
        runtime->m_Runner.ExecFunction(function);
}
