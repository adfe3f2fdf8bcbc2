// genScriptFunction: one script function bound by name and argument count, called for a float result.
#include "genScriptFunction.h"

#include "qscRuntime.h"

#include <cmath>

genScriptFunction::genScriptFunction(const char* name, int32_t argumentCount, int32_t function)
    : m_Name(name != nullptr ? name : ""), m_ArgumentCount(argumentCount), m_Function(function)
{
}

float genScriptFunction::CallF32(int32_t argument) const
{
    float result = 0.0f;
    if (s_CodePure && m_Native != nullptr)
        result = m_Native(argument);
    else
    {
        qscRuntime* runtime = qscGetRuntime();
        // The index is checked against the table again: the scripts may have been compiled anew since binding.
        if (m_Function < 0 || runtime == nullptr || m_Function >= runtime->m_Functions.GetFunctionCount() ||
            runtime->m_Functions.GetArgumentCount(m_Function) != m_ArgumentCount)
            return 0.0f;
        int32_t value = argument;
        runtime->m_Runner.ExecFunction(m_Function, &result, m_ArgumentCount > 0 ? &value : nullptr);
    }
    return std::isfinite(result) ? result : 0.0f;
}
