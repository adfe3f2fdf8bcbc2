// qscScriptRunner: runs script functions, as immediate calls and as latent processes advanced every frame.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"

#include <cstdint>
#include <list>
#include <memory>

class qscBreakPointsCtrl;
class qscByteCode;
class qscFunctionCtrl;
class qscGlobalVariableCtrl;
class qscScriptDecoder;
class qscTypeCtrl;

// The runner of the program: one context for immediate calls (a nested one gets a context of its own) and
// the list of processes, newest first. Process ids come from one counter starting at 1.
class qscScriptRunner
{
public:
    qscScriptRunner(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions, qscByteCode& code,
                    qscBreakPointsCtrl& breakPoints);
    ~qscScriptRunner();
    qscScriptRunner(const qscScriptRunner&) = delete;
    qscScriptRunner& operator=(const qscScriptRunner&) = delete;

    // The runner the built-in natives use: the one created last and still alive.
    static qscScriptRunner* Get() { return s_Runner; }

    // Runs f to its end; a wait inside only returns to the loop. Without result storage a scratch value of
    // the return type takes the result.
    void ExecFunction(int32_t function, void* result = nullptr, void* a1 = nullptr, void* a2 = nullptr,
                      void* a3 = nullptr, void* a4 = nullptr, void* a5 = nullptr, void* a6 = nullptr);
    // Starts a process that first runs at the next RunLatents; its id, or 0 when f is blocked or not a script.
    int32_t AddLatent(int32_t function, void* result = nullptr, void* a1 = nullptr, void* a2 = nullptr,
                      void* a3 = nullptr, void* a4 = nullptr, void* a5 = nullptr);
    // Runs every process once, newest first; 2147483647 means the clock's time now.
    void RunLatents(int32_t time);
    bool IsLatentRunning(int32_t id) const;
    // Destroys the process; the one running at that moment is destroyed once its step returns.
    void StopLatent(int32_t id);
    // Every process destroyed (the one running is destroyed once its step returns).
    void StopAllLatents();
    // A native's wait inside a process: the process stops after the native's call and goes on at the first
    // RunLatents whose time is at least the milliseconds after this run's. False, and nothing, outside a
    // process: an immediate call runs on.
    bool SleepCurrentLatent(int32_t milliseconds);
    // Whether an immediate call or a process is executing (a native or a debugger stop runs inside it).
    bool IsRunning() const;
    bool IsNative(int32_t function) const;
    void RequestStop() { m_StopRequested = true; }
    // Sets or clears the stop request that the next RunLatents carries out.
    void SetStopRequested(bool requested) { m_StopRequested = requested; }
    bool IsStopRequested() const { return m_StopRequested; }
    int32_t GetAppTime() const { return m_AppTime; }
    int32_t GetLatentCount() const { return static_cast<int32_t>(m_Latents.size()); }
    // The processes' root functions, newest first.
    qkVector<int32_t> GetLatentFunctions() const;
    // Before every script is compiled again: processes destroyed, code, globals and script functions reset.
    // Refused, with a report and false, while a script runs: its frames hold addresses of the code words.
    bool Reset();
    // The locals of the innermost call of the context the debugger shows.
    void ListLocals(qkVector<void*>& values, qkVString& names, qkVector<int32_t>& types) const;
    int32_t FindFunctionByTypeNames(const char* name, const qkVString& argTypes);
    // Runs (immediate calls and processes) that ended on a fault of the interpreter since the runner was
    // made, and the last one's function and report: what a tool tells a person when a script run fails.
    uint32_t GetFailedRunCount() const { return m_FailedRuns; }
    const qkString& GetLastFailure() const { return m_LastFailure; }
    // Instructions every run of a context may execute before it ends with a report; negative for none.
    void SetStepBudget(int64_t steps) { m_StepBudget = steps; }

    // Declares and binds PrintPnt, ALaLigne, AddLatent, StopLatent, IsLatentRunning, GetAppliTime, Random.
    static void RegisterNatives(qscFunctionCtrl& functions);

private:
    struct Process;

    // A value of the function's return type for a call started without result storage.
    class Scratch
    {
    public:
        Scratch(qscTypeCtrl& types, int32_t type);
        ~Scratch();
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
        void* Address() { return m_Value.data(); }

    private:
        qscTypeCtrl& m_Types;
        int32_t m_Type;
        qkVector<uint64_t> m_Value;
    };

    std::unique_ptr<qscScriptDecoder> NewContext() const;
    bool IsBlocked(int32_t function) const;
    void NoteFailure(const qscScriptDecoder& context, int32_t function);

    qscTypeCtrl& m_Types;
    qscGlobalVariableCtrl& m_Globals;
    qscFunctionCtrl& m_Functions;
    qscByteCode& m_Code;
    qscBreakPointsCtrl& m_BreakPoints;
    std::unique_ptr<qscScriptDecoder> m_Main;
    std::list<std::unique_ptr<Process>> m_Latents;
    qscScriptDecoder* m_Current = nullptr;
    Process* m_CurrentLatent = nullptr;
    bool m_StopRequested = false;
    bool m_InLatentRun = false;
    int32_t m_AppTime = 0;
    int64_t m_StepBudget = -1;
    int32_t m_NextId = 1;
    uint32_t m_FailedRuns = 0;
    qkString m_LastFailure;
    static inline qscScriptRunner* s_Runner = nullptr;
};
