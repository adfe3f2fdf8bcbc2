// qscScriptDecoder: one execution context of the script interpreter, running byte code from the code store.
#pragma once

#include "qkVector.h"
#include "qscTypes.h"

#include <cstdint>

class qscBreakPointsCtrl;
class qscByteCode;
class qscDebugHooks;
class qscFunctionCtrl;
class qscGlobalVariableCtrl;
class qscTypeCtrl;

// One running function with its callees: the value stack, the frame records and the frame objects. Every
// word, slot, index and stack entry is checked before use; a fault ends the run with a report.
class qscScriptDecoder
{
public:
    // One frame record of an active call.
    struct Frame
    {
        int32_t m_Base = 0;
        int32_t m_ReturnIp = -1;
        int32_t m_ArgCount = 0;
        int32_t m_ObjectMark = 0;
    };

    qscScriptDecoder(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions, qscByteCode& code,
                     qscBreakPointsCtrl& breakPoints);
    ~qscScriptDecoder();
    qscScriptDecoder(const qscScriptDecoder&) = delete;
    qscScriptDecoder& operator=(const qscScriptDecoder&) = delete;

    // Starts function f with addresses[0] as its result storage and the next ones as its parameters in
    // order (six addresses for a process, seven for an immediate call; absent ones null).
    void Setup(int32_t function, void* const* addresses, int32_t count);
    // Executes until an instruction stops the run: true when suspended at a wait, false when finished or ended.
    bool Run();
    // Setup, then Run until it finishes: an immediate call.
    void Exec(int32_t function, void* const* addresses, int32_t count);
    // The function the context was started with, or -1.
    int32_t GetRootFunction() const { return m_CallStack.empty() ? -1 : m_CallStack[0]; }
    int32_t GetInnermostFunction() const { return m_CallStack.empty() ? -1 : m_CallStack.back(); }
    int32_t GetFrameBase() const { return m_Frames.empty() ? 0 : m_Frames[m_CurrentFrame].m_Base; }
    qscStackEntry GetEntry(int32_t index) const;
    int32_t GetStackCount() const { return m_Sp; }
    // Whether an instruction is executing (a native called from it may start another call).
    bool IsRunning() const { return m_Running; }
    // Instructions allowed before the run ends with a report; negative for no limit.
    void SetStepBudget(int64_t steps) { m_Steps = steps; }
    // Releases the frame objects above the mark, newest first.
    void ReleaseObjects(size_t mark);

private:
    bool Fail(const char* what);
    bool Fetch(uint32_t& word);
    bool Push(qscStackEntry entry);
    bool LocalAddress(uint32_t slot, qscStackEntry& address);
    bool GlobalAddress(uint32_t index, qscStackEntry& address);
    // An operand of any form whose first word has been fetched.
    bool Operand(uint32_t word, qscStackEntry& address);
    bool SimpleOperand(qscStackEntry& address);
    bool PushOperands(int32_t& count);
    bool NewObject();
    bool Return(bool& finished);
    bool Step(bool& suspended);
    // Whether the breakpoint controller's stop test can do anything before this instruction.
    bool NeedsLineCheck() const;

    qscTypeCtrl& m_Types;
    qscGlobalVariableCtrl& m_Globals;
    qscFunctionCtrl& m_Functions;
    qscByteCode& m_Code;
    qscBreakPointsCtrl& m_BreakPoints;
    qkVector<int32_t> m_CallStack;
    qkVector<qscStackEntry> m_Stack;
    qkVector<void*> m_Objects;
    qkVector<int32_t> m_ObjectTypes;
    qkVector<Frame> m_Frames;
    size_t m_CurrentFrame = 0;
    // The innermost frame's base, kept with the frame records: every local operand reads it.
    int32_t m_FrameBase = 0;
    int32_t m_Ip = 0;
    int32_t m_Sp = 0;
    int64_t m_Steps = -1;
    const qscDebugHooks* m_HeadlessHooks;
    bool m_Running = false;
};
