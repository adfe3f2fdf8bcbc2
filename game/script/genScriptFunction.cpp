// genScriptFunction: one script function bound by name and argument count, called for a float result.
#include "genScriptFunction.h"

#include "qscRuntime.h"

#include <cmath>

genScriptFunction::genScriptFunction(const char* name, int32_t argumentCount, int32_t function)
    : m_Name(name != nullptr ? name : ""), m_ArgumentCount(argumentCount), m_Function(function)
{
    if (const qscRuntime* runtime = qscGetRuntime())
    {
        m_Runtime = runtime;
        m_Binding = runtime->m_Functions.GetBindingCount();
    }
}

void genScriptFunction::Refresh() const
{
    const qscRuntime* runtime = qscGetRuntime();
    if (runtime == nullptr)
    {
        m_Runtime = nullptr;
        return;
    }
    const uint32_t binding = runtime->m_Functions.GetBindingCount();
    if (runtime == m_Runtime && binding == m_Binding)
        return;
    // A handle made with an index of its own (a scheduler's function kept by index) keeps it while no name says
    // which function it is.
    if (!m_Name.IsEmpty())
        m_Function = FindScriptIndex(m_Name.c_str(), m_ArgumentCount);
    m_Runtime = runtime;
    m_Binding = runtime->m_Functions.GetBindingCount();
}

int32_t genScriptFunction::GetFunctionIndex() const
{
    Refresh();
    return m_Runtime != nullptr ? m_Function : -1;
}

float genScriptFunction::Call(int32_t argument) const
{
    float result = 0.0f;
    if (s_CodePure && m_Native != nullptr)
        result = m_Native(argument);
    else
    {
        const int32_t function = GetFunctionIndex();
        qscRuntime* runtime = qscGetRuntime();
        // The index is checked against the table again: a handle made by index may outlive its function.
        if (function < 0 || runtime == nullptr || function >= runtime->m_Functions.GetFunctionCount() ||
            runtime->m_Functions.GetArgumentCount(function) != m_ArgumentCount)
            return 0.0f;
        int32_t values[2] = {argument, 0};
        runtime->m_Runner.ExecFunction(function, &result, m_ArgumentCount > 0 ? &values[0] : nullptr,
                                       m_ArgumentCount > 1 ? &values[1] : nullptr);
    }
    return std::isfinite(result) ? result : 0.0f;
}
