// qscScriptRunner: immediate calls, the processes and the runtime's own natives.
#include "qscScriptRunner.h"

#include "qkMultimediaClock.h"
#include "qkRandom.h"
#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscReport.h"
#include "qscScriptDecoder.h"
#include "qscTypeCtrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// One process: its context, its id, the scratch result it may write and whether it was stopped while it ran.
struct qscScriptRunner::Process
{
    std::unique_ptr<qscScriptDecoder> m_Context;
    int32_t m_Id = 0;
    // Set only when the process was started without result storage. The context was set up with
    // this value's address and may write it in a later frame, so the process owns it.
    std::unique_ptr<Scratch> m_Result;
    bool m_Stopped = false;
    // A process asleep runs again at the first RunLatents of this time or later.
    bool m_Sleeping = false;
    int64_t m_WakeTime = 0;
};

qscScriptRunner::Scratch::Scratch(qscTypeCtrl& types, int32_t type) : m_Types(types), m_Type(type)
{
    const int32_t size = types.IsValidType(type) ? types.GetTypeInfo(type).m_SlotSize : 0;
    // Whole 64-bit words keep the value aligned, and the extra word keeps the storage from being
    // empty: a slot size of 12 gives 12 / 8 + 1 = 2 words, and a size of 0 or an invalid type
    // gives 1. All words start at zero, before the type's own initialisation runs on them.
    m_Value.resize(static_cast<size_t>(size > 0 ? size : 1) / sizeof(uint64_t) + 1, 0);
    if (types.IsValidType(type) && types.GetTypeInfo(type).m_InitInPlace != nullptr)
        types.GetTypeInfo(type).m_InitInPlace(m_Value.data());
}

qscScriptRunner::Scratch::~Scratch()
{
    // Mirrors the constructor: what m_InitInPlace built there is given back here, before the words
    // that hold it go.
    if (m_Types.IsValidType(m_Type) && m_Types.GetTypeInfo(m_Type).m_Release != nullptr)
        m_Types.GetTypeInfo(m_Type).m_Release(m_Value.data());
}

qscScriptRunner::qscScriptRunner(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions,
                                 qscByteCode& code, qscBreakPointsCtrl& breakPoints)
    : m_Types(types), m_Globals(globals), m_Functions(functions), m_Code(code), m_BreakPoints(breakPoints)
{
    m_Main = NewContext();
    s_Runner = this;
}

qscScriptRunner::~qscScriptRunner()
{
    // The processes go first, while Get() can still return this runner and the main context still
    // exists.
    m_Latents.clear();
    // A runner created later has taken the place over, and destroying an older one must leave it
    // registered.
    if (s_Runner == this)
        s_Runner = nullptr;
}

std::unique_ptr<qscScriptDecoder> qscScriptRunner::NewContext() const
{
    return std::make_unique<qscScriptDecoder>(m_Types, m_Globals, m_Functions, m_Code, m_BreakPoints);
}

// Besides answering, this reports the refusal for an index inside the table, so callers just
// return. An index outside it is refused without a report.
bool qscScriptRunner::IsBlocked(int32_t function) const
{
    // An index outside the table names no function that a handler could show.
    if (function < 0 || function >= m_Functions.GetFunctionCount())
        return true;
    if (m_Functions.IsScriptFunction(function) && !m_BreakPoints.IsFunctionBlocked(function))
        return false;
    // A function declared without a body (or a native) has no place: it is refused as a blocked one is.
    m_BreakPoints.ReportBlockedFunction(function);
    return true;
}

void qscScriptRunner::ExecFunction(int32_t function, void* result, void* a1, void* a2, void* a3, void* a4, void* a5,
                                   void* a6)
{
    if (IsBlocked(function))
        return;
    m_BreakPoints.TraceCall(function, false);
    std::unique_ptr<Scratch> scratch;
    if (result == nullptr)
    {
        // Held by the local pointer until after Exec, because the run writes its result through
        // this address.
        scratch = std::make_unique<Scratch>(m_Types, m_Functions.GetReturnType(function));
        result = scratch->Address();
    }
    // Makes a wait inside the call run on, since SleepCurrentLatent tests this flag, and makes
    // ListLocals look at m_Current.
    m_InLatentRun = false;
    qscScriptDecoder* previous = m_Current;
    // A call made by a native of an immediate call gets a context of its own: main keeps its state.
    std::unique_ptr<qscScriptDecoder> nested;
    qscScriptDecoder* context = m_Main.get();
    // Main is busy only when an immediate call is under way. A call made by a native of a process
    // finds it free and uses it, as processes have their own contexts.
    if (m_Main->IsRunning())
    {
        nested = NewContext();
        context = nested.get();
    }
    m_Current = context;
    // Given again at each call, so what an earlier call used up on the main context does not count
    // against this one.
    context->SetStepBudget(m_StepBudget);
    void* const addresses[7] = {result, a1, a2, a3, a4, a5, a6};
    context->Exec(function, addresses, 7);
    NoteFailure(*context, function);
    // The nested context dies on return, so m_Current must go back to the outer call's context, or
    // to null when there was none.
    m_Current = previous;
}

int32_t qscScriptRunner::AddLatent(int32_t function, void* result, void* a1, void* a2, void* a3, void* a4, void* a5)
{
    // Ids start at 1, so 0 can never name a process.
    if (IsBlocked(function))
        return 0;
    m_BreakPoints.TraceCall(function, true);
    auto process = std::make_unique<Process>();
    process->m_Id = m_NextId++;
    if (result == nullptr)
    {
        process->m_Result = std::make_unique<Scratch>(m_Types, m_Functions.GetReturnType(function));
        result = process->m_Result->Address();
    }
    process->m_Context = NewContext();
    // Uses main's table of decoded instructions, so a further process does not bring a table of
    // its own.
    process->m_Context->ShareDecodedCode(*m_Main);
    process->m_Context->SetStepBudget(m_StepBudget);
    void* const addresses[6] = {result, a1, a2, a3, a4, a5};
    // Only prepares the frame; no instruction runs before RunLatents reaches the process. The step
    // budget is copied into the context above, so a later SetStepBudget on the runner does not
    // change this process.
    process->m_Context->Setup(function, addresses, 6);
    const int32_t id = process->m_Id;
    m_Latents.push_front(std::move(process));
    return id;
}

void qscScriptRunner::RunLatents(int32_t time)
{
    if (time == 2147483647)
    {
        static qkMultimediaClock clock;
        time = static_cast<int32_t>(clock.GetTime());
    }
    m_AppTime = time;
    m_InLatentRun = true;
    // Processes started during the walk go to the front, before the walk's position: they run next time.
    for (auto it = m_Latents.begin(); it != m_Latents.end() && !m_StopRequested;)
    {
        Process* process = it->get();
        // With a wake time of 1250, a walk at time 1240 passes the process over and one at 1250
        // runs it.
        if (process->m_Sleeping && int64_t(time) < process->m_WakeTime && !process->m_Stopped)
        {
            ++it;
            continue;
        }
        // Cleared before Run, because the run may set it again through SleepCurrentLatent.
        process->m_Sleeping = false;
        m_CurrentLatent = process;
        // Read before Run: the root function comes from the frame records, and a run that ends may
        // leave none, which would give -1 and lose the name for the failure text.
        const int32_t root = process->m_Context->GetRootFunction();
        const bool suspended = process->m_Context->Run();
        // Must be null before the erase below, otherwise the pointer would outlive its process and
        // IsRunning would stay true.
        m_CurrentLatent = nullptr;
        if (!suspended)
            NoteFailure(*process->m_Context, root);
        // Kept only if it waits and nobody stopped it meanwhile; a process that stopped itself and
        // then reached a wait is erased here. The iterator moves on only now, so other processes
        // erased during the run cannot leave it dangling.
        if (suspended && !process->m_Stopped)
            ++it;
        else
            it = m_Latents.erase(it);
    }
    // A request made before the walk lets no process run, and one made during it ends the walk
    // after the current step. Either way the whole list is dropped and the request is used up.
    if (m_StopRequested)
    {
        m_Latents.clear();
        m_StopRequested = false;
    }
}

bool qscScriptRunner::SleepCurrentLatent(int32_t milliseconds)
{
    if (!m_InLatentRun || m_CurrentLatent == nullptr || m_CurrentLatent->m_Stopped)
        return false;
    m_CurrentLatent->m_Sleeping = true;
    // Counted from the time given to RunLatents, not from a clock: 250 ms asked in a run at 1000
    // gives 1250. A negative duration counts as 0, and the 64-bit sum cannot overflow.
    m_CurrentLatent->m_WakeTime = int64_t(m_AppTime) + std::max(milliseconds, 0);
    m_CurrentLatent->m_Context->RequestSuspend();
    return true;
}

// A process stopped during its own step is still in the list but already counts as not running.
bool qscScriptRunner::IsLatentRunning(int32_t id) const
{
    for (const auto& process : m_Latents)
        if (process->m_Id == id && !process->m_Stopped)
            return true;
    return false;
}

void qscScriptRunner::StopLatent(int32_t id)
{
    for (auto it = m_Latents.begin(); it != m_Latents.end(); ++it)
    {
        if ((*it)->m_Id != id)
            continue;
        // The running process's step is still on the call stack: it goes once the step returns.
        if (it->get() == m_CurrentLatent)
            (*it)->m_Stopped = true;
        else
            m_Latents.erase(it);
        // Ids are unique, so the search can end, and it has to: the erase has invalidated the
        // iterator.
        return;
    }
}

void qscScriptRunner::StopAllLatents()
{
    for (auto it = m_Latents.begin(); it != m_Latents.end();)
    {
        if (it->get() == m_CurrentLatent)
        {
            (*it)->m_Stopped = true;
            // The running process stays listed, marked, and RunLatents erases it when its Run
            // returns.
            ++it;
        }
        else
            it = m_Latents.erase(it);
    }
}

qkVector<int32_t> qscScriptRunner::GetLatentFunctions() const
{
    qkVector<int32_t> functions;
    for (const auto& process : m_Latents)
        functions.push_back(process->m_Context->GetRootFunction());
    return functions;
}

void qscScriptRunner::NoteFailure(const qscScriptDecoder& context, int32_t function)
{
    if (!context.HasFailed())
        return;
    ++m_FailedRuns;
    // The index is checked again, since a context without frames gives -1 as its root; "?" then
    // stands for the name.
    const char* name =
        function >= 0 && function < m_Functions.GetFunctionCount() ? m_Functions.GetInfo(function).m_Name.c_str() : "?";
    m_LastFailure.Sprintf("%s: %s", name, context.GetFailure().c_str());
}

bool qscScriptRunner::IsRunning() const
{
    // Processes that are merely waiting or asleep do not count, so Reset is allowed while some
    // exist.
    return m_Main->IsRunning() || m_CurrentLatent != nullptr;
}

bool qscScriptRunner::IsNative(int32_t function) const
{
    // False also for an index outside the table, so false alone does not mean a script function.
    return function >= 0 && function < m_Functions.GetFunctionCount() && !m_Functions.IsScriptCall(function);
}

bool qscScriptRunner::Reset()
{
    // The frames of a running call hold addresses of code words, which Reset gives back.
    if (IsRunning())
    {
        qscLog("Script : reset refused while a script runs");
        return false;
    }
    // The check above ensures that no process is executing, so this empties the list. It comes
    // before the code reset because suspended frames also hold addresses of code words.
    StopAllLatents();
    m_CurrentLatent = nullptr;
    m_StopRequested = false;
    m_Code.Reset();
    m_Globals.Reset();
    m_Functions.ResetScriptFunctions();
    return true;
}

void qscScriptRunner::ListLocals(qkVector<void*>& values, qkVString& names, qkVector<int32_t>& types) const
{
    // Cleared before any early return, so the caller gets empty lists when there is nothing to
    // show. Otherwise the three lists run in parallel, one entry a local.
    values.clear();
    names.clear();
    types.clear();
    // The context of the immediate call that started last: a nested one while a native's call runs.
    const qscScriptDecoder* context = m_Current != nullptr ? m_Current : m_Main.get();
    if (m_InLatentRun)
        context = m_CurrentLatent != nullptr ? m_CurrentLatent->m_Context.get() : nullptr;
    if (context == nullptr || context->GetInnermostFunction() < 0)
        return;
    const qkVector<qscLocalVariable>* locals = m_BreakPoints.GetLocalVariables(context->GetInnermostFunction());
    if (locals == nullptr)
        return;
    for (const qscLocalVariable& local : *locals)
    {
        // Slots are relative to the frame: with a base of 20, the local at slot 3 is stack entry
        // 23. The entry is the address of the value, not the value.
        values.push_back(context->GetEntry(context->GetFrameBase() + local.m_Slot));
        names.push_back(local.m_Name);
        types.push_back(local.m_Type);
    }
}

int32_t qscScriptRunner::FindFunctionByTypeNames(const char* name, const qkVString& argTypes)
{
    return m_Functions.FindFunctionByTypeNames(name, argTypes);
}

namespace {

// Stack entries are addresses, so T must match the type the native is declared with in
// RegisterNatives. In the natives below, P[-1] is the result storage and P[-2] the argument.
template <typename T> T& At(qscStackEntry* P, int i)
{
    return *static_cast<T*>(P[i]);
}

void PrintPnt(qscStackEntry*)
{
    std::fputs(".", stdout);
}

void ALaLigne(qscStackEntry*)
{
    std::fputs("\n", stdout);
}

void AddLatentNative(qscStackEntry* P)
{
    int32_t id = 0;
    qscScriptRunner* runner = qscScriptRunner::Get();
    const qkString& name = At<qkString>(P, -2);
    if (runner != nullptr)
    {
        // Looked up with an empty argument list, as a process started from a script is given no
        // parameters. An unknown name or a native gives id 0 without calling AddLatent, which
        // would report the native as blocked.
        const int32_t function = runner->FindFunctionByTypeNames(name.c_str(), qkVString());
        if (function >= 0 && !runner->IsNative(function))
            id = runner->AddLatent(function);
    }
    At<int32_t>(P, -1) = id;
}

void StopLatentNative(qscStackEntry* P)
{
    qscScriptRunner* runner = qscScriptRunner::Get();
    const int32_t id = At<int32_t>(P, -2);
    // Asked before the stop, since afterwards the answer would be no. A process that stops itself
    // gets 1 and still finishes its step; a second call in that step gets 0.
    const bool running = runner != nullptr && runner->IsLatentRunning(id);
    At<int32_t>(P, -1) = running ? 1 : 0;
    if (runner != nullptr)
        runner->StopLatent(id);
}

void IsLatentRunningNative(qscStackEntry* P)
{
    qscScriptRunner* runner = qscScriptRunner::Get();
    At<uint8_t>(P, -1) = runner != nullptr && runner->IsLatentRunning(At<int32_t>(P, -2)) ? 1 : 0;
}

void GetAppliTime(qscStackEntry* P)
{
    qscScriptRunner* runner = qscScriptRunner::Get();
    At<int32_t>(P, -1) = runner != nullptr ? runner->GetAppTime() : 0;
}

void RandomNative(qscStackEntry* P)
{
    const int32_t n = At<int32_t>(P, -2);
    // The test also keeps the remainder from dividing by zero.
    At<int32_t>(P, -1) = n <= 0 ? 0 : qkGetCurrentRandom().Next() % n;
}

void Bind(qscFunctionCtrl& functions, const char* name, const char* result, const char* argument,
          qscNativeFunction native)
{
    qkVString arguments;
    if (argument != nullptr)
        arguments.emplace_back(argument);
    // A negative index means the declaration failed, and the native is then left unbound.
    const int32_t index = functions.DeclareFunction(name, result, arguments, 0, 0);
    if (index >= 0)
        functions.SetNativeFunction(index, native);
}

} // namespace

// Needs no runner to exist yet: the natives that use one look it up through Get() at each call and
// give 0 when there is none.
void qscScriptRunner::RegisterNatives(qscFunctionCtrl& functions)
{
    Bind(functions, "PrintPnt", "void", nullptr, PrintPnt);
    Bind(functions, "ALaLigne", "void", nullptr, ALaLigne);
    Bind(functions, "AddLatent", "s32", "qkString", AddLatentNative);
    Bind(functions, "StopLatent", "s32", "s32", StopLatentNative);
    Bind(functions, "IsLatentRunning", "qkBool", "s32", IsLatentRunningNative);
    Bind(functions, "GetAppliTime", "s32", nullptr, GetAppliTime);
    Bind(functions, "Random", "s32", "s32", RandomNative);
}
