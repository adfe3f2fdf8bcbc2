// qoDelayedScriptCalls: the program's list and its per-frame update.
#include "qoDelayedScriptCalls.h"

#include "qkVString.h"
#include "qscScriptRunner.h"

#include "qkMem.h"

namespace {

// Made from the memory manager and destroyed by the program's shutdown (not at the static destruction of
// the process, when the memory manager may be gone); one never destroyed shows in the memory report.
qoDelayedScriptCalls* s_Calls = nullptr;

} // namespace

qoDelayedScriptCalls* qoDelayedScriptCalls::Create()
{
    if (s_Calls == nullptr)
        s_Calls = qkNEW(29, qoDelayedScriptCalls);
    return s_Calls;
}

void qoDelayedScriptCalls::Destroy()
{
    qkDELETE(s_Calls);
    s_Calls = nullptr;
}

qoDelayedScriptCalls* qoDelayedScriptCalls::Get()
{
    return s_Calls;
}

void qoDelayedScriptCalls::Add(const qkString& function, float delay)
{
    m_Entries.push_back({delay, function});
}

void qoDelayedScriptCalls::Update(float frameTime)
{
    // Starting a process runs nothing yet, so the list cannot change under the walk.
    for (auto it = m_Entries.begin(); it != m_Entries.end();)
    {
        // A delay that is not a number is dropped like a negative one.
        if (it->m_Function.IsEmpty() || !(it->m_Delay >= 0.0f))
        {
            it = m_Entries.erase(it);
            continue;
        }
        it->m_Delay -= frameTime;
        if (it->m_Delay > 0.0f)
        {
            ++it;
            continue;
        }
        if (qscScriptRunner* runner = qscScriptRunner::Get())
        {
            const int32_t function = runner->FindFunctionByTypeNames(it->m_Function.c_str(), qkVString());
            if (function >= 0)
                runner->AddLatent(function);
        }
        it = m_Entries.erase(it);
    }
}
