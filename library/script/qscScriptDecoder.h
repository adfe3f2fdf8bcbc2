// qscScriptDecoder: one execution context of the script interpreter, running byte code from the code store.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qscInlineOperators.h"
#include "qscTypes.h"

#include <cstdint>
#include <memory>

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
        int32_t m_Function = -1; // the function called
        // The lane's record of the entries known to hold an address: bit s + 8 for slot s in [-8, 56).
        uint64_t m_Known = 0;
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
    int32_t GetRootFunction() const { return m_Frames.empty() ? -1 : m_Frames[0].m_Function; }
    int32_t GetInnermostFunction() const { return m_Frames.empty() ? -1 : m_Frames.back().m_Function; }
    int32_t GetFrameBase() const { return m_Frames.empty() ? 0 : m_Frames[m_CurrentFrame].m_Base; }
    qscStackEntry GetEntry(int32_t index) const;
    int32_t GetStackCount() const { return m_Sp; }
    // Whether an instruction is executing (a native called from it may start another call).
    bool IsRunning() const { return m_Running; }
    // Instructions allowed before the run ends with a report; negative for no limit.
    void SetStepBudget(int64_t steps) { m_Steps = steps; }
    // Releases the frame objects above the mark, newest first.
    void ReleaseObjects(size_t mark);
    // Whether the last run since Setup ended on a fault (a report of the interpreter), and its text.
    bool HasFailed() const { return m_Failed; }
    const qkString& GetFailure() const { return m_Failure; }
    // Asked by a native during its call: the run stops after the call as at a wait and goes on from there at
    // the next Run.
    void RequestSuspend() { m_SuspendRequested = true; }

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
    // The built-in operator that the native of function index performs, None for any other native.
    qscInlineOp InlineOperator(int32_t index, qscNativeFunction native);

    // What the interpreter decoded of the instruction at one code index, kept while the code store's
    // generation and the type count stay the same. Decoding only shortens the work: a decoded form that
    // does not fit the moment (a slot outside the stack, a full stack, a debugger that may stop) falls back
    // to reading the words one by one, which gives the same report.
    struct Decoded
    {
        enum Kind : uint8_t
        {
            Unknown,
            Plain,  // executed word by word
            Call,   // a call whose operands are all local slots: m_Slots[0 .. m_Count)
            Layout, // m_Count frame layout records of value types, m_Slots[0] the first of m_Slots[1] template items
            Branch, // a conditional jump on local slot m_Slots[0] to m_Slots[1]
            Jump,   // a jump to m_Next
            Return  // a return
        };
        Kind m_Kind = Unknown;
        uint8_t m_Count = 0;
        bool m_Script = false; // a call: of a script function
        bool m_Inline = false; // a call on local slots of a built-in operator with the operands it reads
        // A native call: the native last seen for its function and the built-in operator it performs.
        qscInlineOp m_Op = qscInlineOp::None;
        qscNativeFunction m_Native = nullptr;
        int32_t m_Next = 0;     // the code index after the decoded words
        int32_t m_Function = 0; // a call: the function index
        int32_t m_Slots[4] = {};
    };
    // One stack entry that a run of frame layout records writes, relative to the first entry it writes.
    struct LayoutItem
    {
        enum Kind : uint8_t
        {
            Zero, // a value entry, which starts at zero
            Self, // the address of the entry m_Value places from the first
            Code  // the address of code word m_Value
        };
        Kind m_Kind = Zero;
        int32_t m_Value = 0;
        // The entry is m_Bits, plus the first entry's address for Self (m_Mask all ones): Zero null, Code
        // the word's address (which stays while the generation does), Self the byte offset of its entry.
        uintptr_t m_Bits = 0;
        uintptr_t m_Mask = 0;
    };
    // What the lane executes at one code index: a block of built-in operators and branches, a jump, a
    // branch, a script call, a run of frame layout records or a return. m_Extra counts the instructions
    // after the first that it executes at once, against the step budget.
    struct LaneOp
    {
        uint8_t m_Code = 0;
        uint8_t m_Count = 0;
        uint8_t m_Extra = 0;
        int32_t m_Next = 0;
        int32_t m_Target = 0;
        int32_t m_Function = 0;
        // A block: the lowest and the highest slot it names, and the highest stack count at which the
        // operands of each of its operators could still be pushed, as word by word. A call that lays out the
        // callee's frame with it: the highest stack count at which its operands and the layout fit, a short
        // layout counted as the longest, which it is written as (m_Room).
        int32_t m_Low = 0;
        int32_t m_High = 0;
        int32_t m_Room = 0;
        int32_t m_Slots[4] = {};
        // A block: the slots it names, as bits of Frame::m_Known (all bits when one lies outside them). A
        // layout, or a call that lays out the callee's frame with it: the entries the layout writes that
        // hold an address, from its first entry on.
        uint64_t m_Mask = 0;
        // A call that lays out the callee's frame with it: the callee's known entries once it has (its
        // parameters and the addresses the layout writes), and the operand slots as bits of the caller's
        // known entries (all bits when one lies outside them).
        uint64_t m_Entered = 0;
        uint64_t m_Operands = 0;
        // A layout, or a call that lays out the callee's frame with it: the first of its entries and their
        // count, the first of its entries to complete with the first one's address and their count.
        int32_t m_Layout[4] = {};
    };
    // One instruction of a block: a built-in operator on local slots, or a branch leaving the block for
    // m_Target when the byte at slot m_Slots[0] is zero (m_Op None; m_Done counts the instructions
    // executed once it has left). An operator followed by a four-byte assignment of its result carries it:
    // the result is then copied to slot m_Copy. A comparison followed by a branch on its result carries
    // it (m_Target and m_Done as for the branch). An f32 addition, subtraction or multiplication followed
    // by another one that reads its result and by an assignment of the second result is one item: m_Pair
    // holds the second's other operand and result slots, and the first result goes to the second in a
    // register. The block's last item ends it: m_Target its instruction count, m_Copy the items before it.
    // m_Code selects the item's code in the lane.
    struct BlockItem
    {
        qscInlineOp m_Op = qscInlineOp::None;
        uint8_t m_Done = 0;
        uint8_t m_Code = 0;
        int32_t m_Target = 0;
        int32_t m_Copy = 0;
        int32_t m_Slots[3] = {};
        int32_t m_Pair[2] = {};
    };
    // What every context of a runner decoded of the code store: one table a code word, shared so that the
    // decoded forms cost one table whatever the number of processes.
    struct DecodedCode
    {
        qkVector<Decoded> m_Decoded;
        qkVector<LaneOp> m_Lane;
        qkVector<BlockItem> m_BlockItems;
        qkVector<int32_t> m_BlockSlots; // the slots of each block, each once
        // The lane's frame layouts: the entries as written at the stack's start (a Self entry its byte
        // offset), and the entries to which the address of the first is added.
        qkVector<uintptr_t> m_LayoutEntries;
        qkVector<int32_t> m_LayoutSelf;
        // For each entry of m_LayoutEntries, the mask of the first entry's address added to it (all ones for
        // a Self entry); each layout's entries are followed by zeros up to the length of a short one.
        qkVector<uintptr_t> m_LayoutMasks;
        uint32_t m_BindingCount = 0; // the function table's when the lane's forms were built
        qkVector<LayoutItem> m_LayoutItems;
        uint32_t m_Generation = 0;
        int32_t m_TypeCount = -1;
    };

public:
    // Makes this context use (and fill) the decoded forms of another one of the same tables.
    void ShareDecodedCode(const qscScriptDecoder& other) { m_Shared = other.m_Shared; }

private:
    // The decoded form of the instruction at ip, valid until the next native call or stop.
    Decoded& DecodedAt(int32_t ip);
    void Decode(int32_t ip, Decoded& decoded);
    // Pushes the operands of a call decoded as local slots; false, with nothing changed, when any of them
    // would fail, so that the caller reads them word by word for the report.
    bool PushDecoded(const Decoded& decoded);
    // Builds a decoded run of frame layout records at once; false when it must go record by record.
    bool BuildLayout(const Decoded& decoded);
    // Empties the decoded tables, which are then sized to the code store again.
    void ForgetDecoded();
    // Gives the lane form a copy of a decoded run of frame layout records: its entries, those to complete
    // and those that hold an address.
    void LaneLayout(const Decoded& decoded, LaneOp& lane);
    // A short layout is written whole when the stack has room for the longest one (always, with roomKnown).
    static void WriteLayout(qscStackEntry* top, const qscStackEntry* end, const LaneOp& lane, const uintptr_t* entries,
                            const uintptr_t* masks, const int32_t* self, bool roomKnown);
    // Fills the lane's form of the instruction at ip (which lies inside the code) from its decoded form,
    // taking the built-in operators and branches that follow one another as one block.
    void BuildLane(int32_t ip, LaneOp& lane);
    // Whether the decoded call at ip is a built-in operator on local slots; its operator then.
    bool IsInlineCall(const Decoded& decoded, qscInlineOp& op);
    // Executes, while no debugger is installed, the instructions that call nothing out of the interpreter
    // (built-in operators on local slots, jumps, script calls, frame layouts of value types and returns
    // with nothing to release), up to the first other one or the first that could fail; that one is left to
    // Step, which reports it as ever.
    void RunLane();

    qscTypeCtrl& m_Types;
    qscGlobalVariableCtrl& m_Globals;
    qscFunctionCtrl& m_Functions;
    qscByteCode& m_Code;
    qscBreakPointsCtrl& m_BreakPoints;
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
    // Per function index: the native last seen there and the built-in operator it performs, so that a
    // rebound native is classified again.
    struct InlineEntry
    {
        qscNativeFunction m_Native = nullptr;
        qscInlineOp m_Op = qscInlineOp::None;
    };
    qkVector<InlineEntry> m_InlineCache;
    std::shared_ptr<DecodedCode> m_Shared;
    Decoded m_OutsideCode;
    qscInlineOperators m_InlineOperators;
    bool m_Running = false;
    bool m_Failed = false;
    bool m_SuspendRequested = false;
    qkString m_Failure;
};
