// genModuleScript: the timed calls of the scripts (adding, stopping, the pass) and the natives that schedule them.
#include "genModuleScript.h"

#include "genFuncScript.h"
#include "genFuncScriptTimedCalls.h"
#include "qkCString.h"
#include "qkReportError.h"
#include "qoWidget.h"
#include "simCity.h"

#include <algorithm>
#include <cstddef>

namespace {

// The clock the timed calls count on: the city's step clock unless a test gives its own.
genModuleScript::ClockSource s_Clock = nullptr;

const qkString& StringAt(qscStackEntry* P, int32_t index)
{
    return *static_cast<const qkString*>(P[index]);
}

int32_t IntAt(qscStackEntry* P, int32_t index)
{
    return *static_cast<const int32_t*>(P[index]);
}

// A count of seconds or frames from a script: 0 or less counts as 1.
int64_t AtLeastOne(int32_t value)
{
    return value <= 0 ? 1 : int64_t(value);
}

// A new entry of the functions of this family: every number 0 and counting.
genScriptTimedCall NewCall(const qkString& function)
{
    genScriptTimedCall call;
    call.m_FunctionName = function;
    call.m_Counting = 1;
    return call;
}

} // namespace

void genModuleScript::SetClockSource(ClockSource clock)
{
    s_Clock = clock;
}

int64_t genModuleScript::GetGameTime()
{
    if (s_Clock != nullptr)
        return s_Clock();
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetStepClock() : 0;
}

void genModuleScript::AddTimedCall(const genScriptTimedCall& call)
{
    m_TimedCalls.push_back(call);
    // A scenario that schedules without stopping fills the table; it is told once.
    if (m_TimedCalls.size() > TIMED_CALL_WARNING && !m_TimedCallsWarned)
    {
        m_TimedCallsWarned = true;
        qkREPORT(qkERR_WARNING, "genModuleScript: more than %d timed calls are waiting", int32_t(TIMED_CALL_WARNING));
    }
}

void genModuleScript::StopFunction(const qkString& function)
{
    for (genScriptTimedCall& call : m_TimedCalls)
    {
        if (qkStrICmp(call.m_FunctionName.c_str(), function.c_str()) != 0)
            continue;
        call.m_DueTime = 0;
        call.m_FrameCounter = 0;
        call.m_Period = 0;
        call.m_FramePeriod = 0;
        call.m_Counting = 1;
        call.m_FunctionName = qkString();
    }
}

void genModuleScript::StepTimedCalls(int64_t floor)
{
    if (m_Runtime == nullptr || m_CompilePending || m_PassHeld)
        return;
    if ((m_PauseBox != nullptr && m_PauseBox->IsVisible()) || !m_PauseQueue.empty())
        return;
    ProcessTimedCalls(floor);
}

void genModuleScript::PassCutsceneTime(int64_t elapsed)
{
    if (elapsed > 0)
        for (genScriptTimedCall& call : m_TimedCalls)
            // A finished entry (0 or less) stays finished; a held one does not count.
            if (call.m_FramePeriod <= 0 && call.m_DueTime > 0 && call.m_Counting != 0)
                call.m_DueTime = std::max<int64_t>(call.m_DueTime - elapsed, 1);
    // Before the city's first step its clock reads 0, which no due time (above 0) reaches.
    StepTimedCalls(1);
}

void genModuleScript::ProcessTimedCalls(int64_t floor)
{
    const int64_t now = std::max(GetGameTime(), floor);
    const int64_t frameTime = m_LastPassTime >= 0 && now > m_LastPassTime ? now - m_LastPassTime : 0;
    m_LastPassTime = now;
    // The walk goes by index: a run may append entries (reached in this pass), stop some (removed when reached)
    // or clear the table (the pass ends).
    size_t i = 0;
    while (i < m_TimedCalls.size())
    {
        genScriptTimedCall& call = m_TimedCalls[i];
        if (call.m_FunctionName.IsEmpty())
        {
            m_TimedCalls.erase(m_TimedCalls.begin() + std::ptrdiff_t(i));
            continue;
        }
        const uint32_t clears = m_TimedCallClears;
        if (call.m_FramePeriod > 0)
        {
            if (--call.m_FrameCounter > 0)
            {
                ++i;
                continue;
            }
            const qkString function = call.m_FunctionName;
            ExecScriptFunctionByName(function.c_str());
            if (m_TimedCallClears != clears)
                return;
            // The run may have appended entries: the table is looked at again by index.
            genScriptTimedCall& ran = m_TimedCalls[i];
            if (ran.m_FunctionName.IsEmpty())
            {
                m_TimedCalls.erase(m_TimedCalls.begin() + std::ptrdiff_t(i));
                continue;
            }
            ran.m_FrameCounter = ran.m_FramePeriod;
            ++i;
            continue;
        }
        if (call.m_DueTime <= 0)
        {
            m_TimedCalls.erase(m_TimedCalls.begin() + std::ptrdiff_t(i));
            continue;
        }
        // A held entry moves with the game time.
        if (call.m_Counting == 0)
            call.m_DueTime += frameTime;
        if (now < call.m_DueTime)
        {
            ++i;
            continue;
        }
        const qkString function = call.m_FunctionName;
        ExecScriptFunctionByName(function.c_str());
        if (m_TimedCallClears != clears)
            return;
        genScriptTimedCall& ran = m_TimedCalls[i];
        if (ran.m_FunctionName.IsEmpty() || ran.m_Period == 0)
        {
            m_TimedCalls.erase(m_TimedCalls.begin() + std::ptrdiff_t(i));
            continue;
        }
        // From the old due time, so that a repeating call does not drift.
        ran.m_DueTime += ran.m_Period;
        ++i;
    }
}

void genExecInFewSecNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    genScriptTimedCall call = NewCall(StringAt(P, -2));
    call.m_DueTime = genModuleScript::GetGameTime() + AtLeastOne(IntAt(P, -3)) * 1000;
    script->AddTimedCall(call);
}

void genExecAtTimeNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    const int32_t time = IntAt(P, -3);
    if (script == nullptr || time <= 0)
        return;
    genScriptTimedCall call = NewCall(StringAt(P, -2));
    call.m_DueTime = int64_t(time) * 1000;
    script->AddTimedCall(call);
}

void genExecEverySecNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    genScriptTimedCall call = NewCall(StringAt(P, -2));
    call.m_Period = AtLeastOne(IntAt(P, -3)) * 1000;
    call.m_DueTime = genModuleScript::GetGameTime() + call.m_Period;
    script->AddTimedCall(call);
}

void genExecEverySecAfterDelayNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    genScriptTimedCall call = NewCall(StringAt(P, -2));
    call.m_Period = AtLeastOne(IntAt(P, -3)) * 1000;
    call.m_DueTime = genModuleScript::GetGameTime() + AtLeastOne(IntAt(P, -4)) * 1000;
    script->AddTimedCall(call);
}

void genExecEveryFramesNative(qscStackEntry* P)
{
    genModuleScript* script = genModuleScript::GetInstance();
    if (script == nullptr)
        return;
    genScriptTimedCall call = NewCall(StringAt(P, -2));
    call.m_FramePeriod = int32_t(AtLeastOne(IntAt(P, -3)));
    call.m_FrameCounter = call.m_FramePeriod;
    script->AddTimedCall(call);
}

void genStopFunctionNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->StopFunction(StringAt(P, -2));
}

void genCallFuncIfPlayerZoomNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->SetCameraHook(0, StringAt(P, -2));
}

void genCallFuncIfPlayerRotateNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->SetCameraHook(1, StringAt(P, -2));
}

void genCallFuncIfPlayerMoveNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->SetCameraHook(2, StringAt(P, -2));
}

void genCallFuncOnClicWidgetNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->BindWidgetScript(StringAt(P, -3), StringAt(P, -2));
}
