// qscScriptDecoder: the interpreter loop, its operand forms and its frame handling.
#include "qscScriptDecoder.h"

#include "qkMem.h"
#include "qscBreakPointsCtrl.h"
#include "qscByteCode.h"
#include "qscDebugHooks.h"
#include "qscFunctionCtrl.h"
#include "qscGlobalVariableCtrl.h"
#include "qscOpCode.h"
#include "qscReport.h"
#include "qscTypeCtrl.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Copies a call's operands, slots of the frame at base, onto the stack from sp, each checked: it must lie below
// the entry being written (an operand may name an entry that an earlier operand of the same call pushed, as word
// by word) and hold an address. False when one does not; the entries copied before it are left as they are.
inline bool CopyCheckedOperands(qscStackEntry* stack, int64_t base, int32_t sp, const int32_t* slots, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const uint64_t index = static_cast<uint64_t>(base + slots[i]);
        if (index >= static_cast<uint64_t>(sp + i) || stack[index] == nullptr)
            return false;
        stack[sp + i] = stack[index];
    }
    return true;
}

// Calls nested deeper than this end the run: every call keeps a frame record besides its stack entries.
constexpr size_t kMaxFrames = 1024;

} // namespace

qscScriptDecoder::qscScriptDecoder(qscTypeCtrl& types, qscGlobalVariableCtrl& globals, qscFunctionCtrl& functions,
                                   qscByteCode& code, qscBreakPointsCtrl& breakPoints)
    : m_Types(types), m_Globals(globals), m_Functions(functions), m_Code(code), m_BreakPoints(breakPoints),
      m_HeadlessHooks(&qscHeadlessDebugHooks::Get()), m_Shared(std::make_shared<DecodedCode>())
{
    m_Stack.resize(qscSTACK_ENTRIES, nullptr);
    m_Objects.reserve(256);
    m_ObjectTypes.reserve(256);
    m_Frames.reserve(32);
}

qscScriptDecoder::~qscScriptDecoder()
{
    ReleaseObjects(0);
}

qscStackEntry qscScriptDecoder::GetEntry(int32_t index) const
{
    return index >= 0 && index < m_Sp ? m_Stack[static_cast<size_t>(index)] : nullptr;
}

void qscScriptDecoder::ReleaseObjects(size_t mark)
{
    while (m_Objects.size() > mark)
    {
        const int32_t type = m_ObjectTypes.back();
        void* object = m_Objects.back();
        m_Objects.pop_back();
        m_ObjectTypes.pop_back();
        if (m_Types.IsValidType(type) && m_Types.GetTypeInfo(type).m_Release != nullptr)
            m_Types.GetTypeInfo(type).m_Release(object);
    }
}

bool qscScriptDecoder::Fail(const char* what)
{
    m_Failure.Sprintf("Script : %s, PileIdx = %d, CodeIdx = %d", what, static_cast<int>(m_Sp), static_cast<int>(m_Ip));
    m_Failed = true;
    qscLog("%s", m_Failure.c_str());
    return false;
}

void qscScriptDecoder::Setup(int32_t function, void* const* addresses, int32_t count)
{
    // Objects left by an interrupted run are released here rather than lost.
    ReleaseObjects(0);
    m_Failed = false;
    m_Failure = "";
    m_Frames.clear();
    m_Frames.push_back({count, -1, 0, 0, function});
    m_CurrentFrame = 0;
    m_FrameBase = count;
    m_Sp = 0;
    for (int32_t i = count - 1; i >= 0; --i)
        m_Stack[static_cast<size_t>(m_Sp++)] = addresses[i];
    m_Ip = function >= 0 && function < m_Functions.GetFunctionCount() ? m_Functions.GetCodeIndex(function) : -1;
}

void qscScriptDecoder::Exec(int32_t function, void* const* addresses, int32_t count)
{
    Setup(function, addresses, count);
    while (Run())
    {
    }
}

bool qscScriptDecoder::Fetch(uint32_t& word)
{
    if (m_Ip < 0 || m_Ip >= m_Code.Size())
        return Fail("code hors limites");
    word = m_Code.GetWord(m_Ip++);
    return true;
}

bool qscScriptDecoder::Push(qscStackEntry entry)
{
    if (m_Sp >= static_cast<int32_t>(qscSTACK_ENTRIES))
        return Fail("pile pleine");
    m_Stack[static_cast<size_t>(m_Sp++)] = entry;
    return true;
}

bool qscScriptDecoder::LocalAddress(uint32_t slot, qscStackEntry& address)
{
    const int64_t index = static_cast<int64_t>(m_FrameBase) + static_cast<int32_t>(slot);
    if (index < 0 || index >= m_Sp)
        return Fail("emplacement local hors de la pile");
    address = m_Stack[static_cast<size_t>(index)];
    if (address == nullptr)
        return Fail("emplacement local sans valeur");
    return true;
}

bool qscScriptDecoder::GlobalAddress(uint32_t index, qscStackEntry& address)
{
    const int32_t g = static_cast<int32_t>(index);
    if (g < 0 || g >= m_Globals.GetCount())
        return Fail("variable globale inconnue");
    address = m_Globals.GetStorage(g);
    if (address == nullptr)
        return Fail("variable globale externe sans définition");
    return true;
}

bool qscScriptDecoder::SimpleOperand(qscStackEntry& address)
{
    uint32_t word = 0;
    if (!Fetch(word))
        return false;
    if (word == OP_GLOBAL)
        return Fetch(word) && GlobalAddress(word, address);
    return LocalAddress(word, address);
}

bool qscScriptDecoder::Operand(uint32_t word, qscStackEntry& address)
{
    if (word == OP_GLOBAL)
        return Fetch(word) && GlobalAddress(word, address);
    if (word != OP_ARRAY)
        return LocalAddress(word, address);
    uint32_t base = 0;
    if (!Fetch(base))
        return false;
    const bool global = base == OP_GLOBAL;
    uint32_t descriptor = 0;
    if (global)
    {
        if (!Fetch(base))
            return false;
        qscStackEntry descriptorAddress = nullptr;
        if (static_cast<int32_t>(base) < 1 || !GlobalAddress(base - 1, descriptorAddress))
            return Fail("tableau global sans descripteur");
        std::memcpy(&descriptor, descriptorAddress, sizeof(descriptor));
    }
    else
    {
        qscStackEntry descriptorAddress = nullptr;
        if (!LocalAddress(base - 2, descriptorAddress))
            return Fail("tableau local sans descripteur");
        std::memcpy(&descriptor, descriptorAddress, sizeof(descriptor));
    }
    int32_t i = 0;
    int32_t j = 0;
    qscStackEntry indexAddress = nullptr;
    if (!SimpleOperand(indexAddress))
        return false;
    std::memcpy(&i, indexAddress, sizeof(i));
    if (qscArrayHasSecondIndex(descriptor, global))
    {
        if (!SimpleOperand(indexAddress))
            return false;
        std::memcpy(&j, indexAddress, sizeof(j));
    }
    uint32_t k = 0;
    if (!qscArrayElementNumber(descriptor, global, i, j, k))
    {
        qkString what;
        what.Sprintf("indice de tableau hors limites (%d, %d)", static_cast<int>(i), static_cast<int>(j));
        return Fail(what.c_str());
    }
    // A local array's elements lie two slots apart; a global array's are consecutive globals.
    if (global)
        return GlobalAddress(base + k, address);
    return LocalAddress(base + 2 * k, address);
}

bool qscScriptDecoder::PushOperands(int32_t& count)
{
    count = 0;
    for (;;)
    {
        uint32_t word = 0;
        if (!Fetch(word))
            return false;
        if (word == OP_END_ARGS)
            return true;
        qscStackEntry address = nullptr;
        if (!Operand(word, address) || !Push(address))
            return false;
        ++count;
    }
}

bool qscScriptDecoder::NewObject()
{
    uint32_t word = 0;
    if (!Fetch(word))
        return false;
    const int32_t type = static_cast<int32_t>(word);
    if (!m_Types.IsValidType(type))
        return Fail("type de variable inconnu");
    const qscTypeInfo& info = m_Types.GetTypeInfo(type);
    const int32_t entries = static_cast<int32_t>(qscValueEntries(info.m_SlotSize));
    if (m_Sp + entries + 1 > static_cast<int32_t>(qscSTACK_ENTRIES))
        return Fail("pile pleine");
    void* value = &m_Stack[static_cast<size_t>(m_Sp)];
    // Every local and temporary starts at zero, whatever the stack held before (one or two entries as a
    // rule: a loop, not a call of memset).
    for (int32_t i = 0; i < entries; ++i)
        m_Stack[static_cast<size_t>(m_Sp + i)] = nullptr;
    if (info.m_InitInPlace != nullptr)
        info.m_InitInPlace(value);
    m_Stack[static_cast<size_t>(m_Sp + entries)] = value;
    // Only objects that their type releases are listed: a value without release needs nothing at return.
    if (info.m_Release != nullptr)
    {
        m_Objects.push_back(value);
        m_ObjectTypes.push_back(type);
    }
    m_Sp += entries + 1;
    return true;
}

inline bool qscScriptDecoder::Return(bool& finished)
{
    const Frame frame = m_Frames[m_CurrentFrame];
    ReleaseObjects(static_cast<size_t>(frame.m_ObjectMark));
    if (frame.m_ReturnIp == -1)
    {
        finished = true;
        return true;
    }
    m_Sp = frame.m_Base - frame.m_ArgCount;
    m_Ip = frame.m_ReturnIp;
    m_Frames.pop_back();
    m_CurrentFrame = m_Frames.size() - 1;
    m_FrameBase = m_Frames[m_CurrentFrame].m_Base;
    m_BreakPoints.OnReturn(frame.m_Function, m_Frames[m_CurrentFrame].m_Function);
    return true;
}

bool qscScriptDecoder::NeedsLineCheck() const
{
    const qscDebugHooks& hooks = m_BreakPoints.GetHooks();
    if (!m_BreakPoints.GetCurrentFile().IsEmpty())
        return true;
    // The headless hooks never take stops; other hooks are asked every time.
    return &hooks != m_HeadlessHooks && hooks.HandlesStops();
}

qscInlineOp qscScriptDecoder::InlineOperator(int32_t index, qscNativeFunction native)
{
    if (index < 0)
        return qscInlineOp::None;
    const size_t at = static_cast<size_t>(index);
    if (at < m_InlineCache.size() && m_InlineCache[at].m_Native == native)
        return m_InlineCache[at].m_Op;
    if (at >= m_InlineCache.size())
        m_InlineCache.resize(static_cast<size_t>(m_Functions.GetFunctionCount()));
    m_InlineCache[at] = {native, m_InlineOperators.Classify(m_Functions, m_Types, native)};
    return m_InlineCache[at].m_Op;
}

qscScriptDecoder::Decoded& qscScriptDecoder::DecodedAt(int32_t ip)
{
    // The words change only between runs as a rule, but a native or a debugger stop may compile: the
    // generation is compared at every use.
    if (m_Shared->m_Generation != m_Code.GetGeneration() ||
        m_Shared->m_Decoded.size() != static_cast<size_t>(m_Code.Size()))
    {
        ForgetDecoded();
        m_Shared->m_Decoded.resize(static_cast<size_t>(m_Code.Size()));
        // The lane's table has one form more, at the end of the code, which leaves the lane.
        m_Shared->m_Lane.resize(static_cast<size_t>(m_Code.Size()) + 1);
        m_Shared->m_Generation = m_Code.GetGeneration();
    }
    if (ip < 0 || ip >= m_Code.Size())
    {
        m_OutsideCode = {};
        m_OutsideCode.m_Kind = Decoded::Plain;
        return m_OutsideCode;
    }
    Decoded& decoded = m_Shared->m_Decoded[static_cast<size_t>(ip)];
    if (decoded.m_Kind == Decoded::Unknown)
        Decode(ip, decoded);
    return decoded;
}

void qscScriptDecoder::Decode(int32_t ip, Decoded& decoded)
{
    decoded.m_Kind = Decoded::Plain;
    const int32_t size = m_Code.Size();
    const uint32_t word = m_Code.GetWord(ip);
    if (word == OP_JUMP && ip + 1 < size)
    {
        decoded.m_Kind = Decoded::Jump;
        decoded.m_Next = static_cast<int32_t>(m_Code.GetWord(ip + 1));
        return;
    }
    if ((word == OP_JUMP_IF_FALSE || word == OP_JUMP_REL_IF_FALSE) && ip + 2 < size &&
        m_Code.GetWord(ip + 1) != OP_GLOBAL)
    {
        const int32_t target = static_cast<int32_t>(m_Code.GetWord(ip + 2));
        decoded.m_Kind = Decoded::Branch;
        decoded.m_Slots[0] = static_cast<int32_t>(m_Code.GetWord(ip + 1));
        decoded.m_Slots[1] = word == OP_JUMP_IF_FALSE ? target : static_cast<int32_t>(ip + 2 + target + 1);
        decoded.m_Next = ip + 3;
        return;
    }
    if (word == OP_RETURN)
    {
        decoded.m_Kind = Decoded::Return;
        return;
    }
    if (word == OP_CALL_NATIVE || word == OP_CALL_SCRIPT)
    {
        decoded.m_Script = word == OP_CALL_SCRIPT;
        if (ip + 1 < size)
            decoded.m_Function = static_cast<int32_t>(m_Code.GetWord(ip + 1));
        int32_t count = 0;
        for (int32_t at = ip + 2; at < size; ++at)
        {
            const uint32_t operand = m_Code.GetWord(at);
            if (operand == OP_END_ARGS)
            {
                decoded.m_Kind = Decoded::Call;
                decoded.m_Count = static_cast<uint8_t>(count);
                decoded.m_Next = at + 1;
                return;
            }
            if (operand == OP_GLOBAL || operand == OP_ARRAY || count == 4)
                return;
            decoded.m_Slots[count++] = static_cast<int32_t>(operand);
        }
        return;
    }
    // A run of layout records of types without in-place init or release (a string local is built alone).
    const int32_t first = static_cast<int32_t>(m_Shared->m_LayoutItems.size());
    int32_t records = 0;
    int32_t at = ip;
    while (at + 1 < size && records < 255)
    {
        const uint32_t record = m_Code.GetWord(at);
        if (record == OP_CONST)
        {
            m_Shared->m_LayoutItems.push_back(
                {LayoutItem::Code, at + 1, reinterpret_cast<uintptr_t>(m_Code.WordAddress(at + 1)), 0});
        }
        else if (record == OP_LOCAL || record == OP_TEMP)
        {
            const int32_t type = static_cast<int32_t>(m_Code.GetWord(at + 1));
            if (!m_Types.IsValidType(type))
                break;
            const qscTypeInfo& info = m_Types.GetTypeInfo(type);
            if (info.m_InitInPlace != nullptr || info.m_Release != nullptr)
                break;
            const int32_t value = static_cast<int32_t>(m_Shared->m_LayoutItems.size()) - first;
            const uint32_t entries = qscValueEntries(info.m_SlotSize);
            for (uint32_t i = 0; i < entries; ++i)
                m_Shared->m_LayoutItems.push_back({LayoutItem::Zero, 0, 0, 0});
            m_Shared->m_LayoutItems.push_back({LayoutItem::Self, value,
                                               static_cast<uintptr_t>(value) * sizeof(qscStackEntry),
                                               ~static_cast<uintptr_t>(0)});
        }
        else
        {
            break;
        }
        ++records;
        at += 2;
    }
    if (records < 2)
    {
        m_Shared->m_LayoutItems.resize(static_cast<size_t>(first));
        return;
    }
    decoded.m_Kind = Decoded::Layout;
    decoded.m_Count = static_cast<uint8_t>(records);
    decoded.m_Next = at;
    decoded.m_Slots[0] = first;
    decoded.m_Slots[1] = static_cast<int32_t>(m_Shared->m_LayoutItems.size()) - first;
}

inline bool qscScriptDecoder::PushDecoded(const Decoded& decoded)
{
    if (m_Sp + decoded.m_Count > static_cast<int32_t>(qscSTACK_ENTRIES))
        return false;
    if (!CopyCheckedOperands(m_Stack.data(), m_FrameBase, m_Sp, decoded.m_Slots, decoded.m_Count))
        return false;
    m_Sp += decoded.m_Count;
    m_Ip = decoded.m_Next;
    return true;
}

inline bool qscScriptDecoder::BuildLayout(const Decoded& decoded)
{
    // The run counts as its records against the step budget; one was counted before this instruction.
    const int32_t more = decoded.m_Count - 1;
    if (m_Steps >= 0 && m_Steps < more)
        return false;
    const int32_t items = decoded.m_Slots[1];
    if (m_Sp + items > static_cast<int32_t>(qscSTACK_ENTRIES))
        return false;
    qscStackEntry* top = &m_Stack[static_cast<size_t>(m_Sp)];
    // Without a branch an item: a layout mixes its kinds in no order a predictor learns.
    const uintptr_t topBits = reinterpret_cast<uintptr_t>(top);
    const LayoutItem* item = &m_Shared->m_LayoutItems[static_cast<size_t>(decoded.m_Slots[0])];
    for (int32_t i = 0; i < items; ++i, ++item)
    {
        top[i] = reinterpret_cast<qscStackEntry>(item->m_Bits + (topBits & item->m_Mask));
    }
    if (m_Steps > 0)
        m_Steps -= more;
    m_Sp += items;
    m_Ip = decoded.m_Next;
    return true;
}

void qscScriptDecoder::ForgetDecoded()
{
    m_Shared->m_Decoded.clear();
    m_Shared->m_Lane.clear();
    m_Shared->m_BlockItems.clear();
    m_Shared->m_BlockSlots.clear();
    m_Shared->m_LayoutEntries.clear();
    m_Shared->m_LayoutSelf.clear();
    m_Shared->m_LayoutMasks.clear();
    m_Shared->m_LayoutItems.clear();
}

namespace {

// The lane's codes.
enum : uint8_t
{
    kLaneUnbuilt,
    kLaneExit, // left to Step
    kLaneJump,
    kLaneCall,
    kLaneLayout,
    kLaneReturn,
    kLaneBlock,
    kLaneEnter // a script call whose callee starts with a run of frame layout records, both at once
};

// The first item code of an operator pair: after the branch, the operators, the block's end and the
// operators carrying an assignment.
constexpr int32_t kFirstPairCode = 2 * (static_cast<int32_t>(qscInlineOp::Count) + 1);
// The first item code of a comparison followed by a branch on its result, after the pairs; then the end of
// a block that jumps back to its own start.
constexpr int32_t kFirstTestCode = kFirstPairCode + 18;
constexpr int32_t kLoopEndCode = kFirstTestCode + 12;
// The end of a block that the return after it ends: the return follows without a form dispatch.
constexpr int32_t kReturnEndCode = kLoopEndCode + 1;
// A frame layout of at most this many entries is written at once, as that many.
constexpr int32_t kShortLayout = 16;
// A block holds at most this many instructions, so that its count fits the step field.
constexpr int32_t kMaxBlockItems = 64;
// The parameter slots that a frame record's known entries cover, below its first local slot.
constexpr int32_t kKnownBelow = 8;
// The bits of a frame record's known entries: the last one is never set, so that a block naming a slot
// outside them (all bits in its mask) is always checked.
constexpr int32_t kKnownBits = 63;

// The operators a block performs, one case each.
#define QSC_LANE_OPERATORS(X)                                                                                          \
    X(S32Add)                                                                                                          \
    X(S32Sub)                                                                                                          \
    X(S32Mul)                                                                                                          \
    X(S32Div)                                                                                                          \
    X(S32Assign)                                                                                                       \
    X(S32AssignF32)                                                                                                    \
    X(S32AddAssign)                                                                                                    \
    X(S32SubAssign)                                                                                                    \
    X(S32MulAssign)                                                                                                    \
    X(S32DivAssign)                                                                                                    \
    X(S32Equal)                                                                                                        \
    X(S32NotEqual)                                                                                                     \
    X(S32Less)                                                                                                         \
    X(S32LessEqual)                                                                                                    \
    X(S32Greater)                                                                                                      \
    X(S32GreaterEqual)                                                                                                 \
    X(S32Negate)                                                                                                       \
    X(F32Add)                                                                                                          \
    X(F32Sub)                                                                                                          \
    X(F32Mul)                                                                                                          \
    X(F32Div)                                                                                                          \
    X(F32Assign)                                                                                                       \
    X(F32AssignS32)                                                                                                    \
    X(F32AddAssign)                                                                                                    \
    X(F32SubAssign)                                                                                                    \
    X(F32MulAssign)                                                                                                    \
    X(F32DivAssign)                                                                                                    \
    X(F32Equal)                                                                                                        \
    X(F32NotEqual)                                                                                                     \
    X(F32Less)                                                                                                         \
    X(F32LessEqual)                                                                                                    \
    X(F32Greater)                                                                                                      \
    X(F32GreaterEqual)                                                                                                 \
    X(F32Negate)                                                                                                       \
    X(BoolAnd)                                                                                                         \
    X(BoolOr)                                                                                                          \
    X(BoolAssign)                                                                                                      \
    X(BoolAssignS32)                                                                                                   \
    X(BoolEqual)                                                                                                       \
    X(BoolNotEqual)

// A built-in operator on the frame's entries, all checked when the block was entered.
template <qscInlineOp Op> [[gnu::always_inline]] inline void BlockOperator(const int32_t* slots, qscStackEntry* frame)
{
    constexpr int32_t count = qscInlineOperators::Arity(Op);
    qscStackEntry operands[count];
    for (int32_t i = 0; i < count; ++i)
        operands[i] = frame[slots[i]];
    qscInlineOperators::Execute(Op, operands + count);
}

// A built-in operator and the four-byte assignment of its result: the entries are read before the operator
// writes, so that the result is copied as it was stored.
template <qscInlineOp Op>
[[gnu::always_inline]] inline void CopyOperator(const int32_t* slots, int32_t copy, qscStackEntry* frame)
{
    constexpr int32_t count = qscInlineOperators::Arity(Op);
    qscStackEntry operands[count];
    for (int32_t i = 0; i < count; ++i)
        operands[i] = frame[slots[i]];
    qscStackEntry const target = frame[copy];
    qscInlineOperators::Execute(Op, operands + count);
    std::memcpy(target, operands[count - 1], 4);
}

// The f32 operator pairs a block performs as one item: the first operator, the second, and whether the
// first result is the second's left operand.
#define QSC_LANE_PAIRS(X)                                                                                              \
    X(F32Add, F32Add, true)                                                                                            \
    X(F32Add, F32Sub, true)                                                                                            \
    X(F32Add, F32Mul, true)                                                                                            \
    X(F32Sub, F32Add, true)                                                                                            \
    X(F32Sub, F32Sub, true)                                                                                            \
    X(F32Sub, F32Mul, true)                                                                                            \
    X(F32Mul, F32Add, true)                                                                                            \
    X(F32Mul, F32Sub, true)                                                                                            \
    X(F32Mul, F32Mul, true)                                                                                            \
    X(F32Add, F32Add, false)                                                                                           \
    X(F32Add, F32Sub, false)                                                                                           \
    X(F32Add, F32Mul, false)                                                                                           \
    X(F32Sub, F32Add, false)                                                                                           \
    X(F32Sub, F32Sub, false)                                                                                           \
    X(F32Sub, F32Mul, false)                                                                                           \
    X(F32Mul, F32Add, false)                                                                                           \
    X(F32Mul, F32Sub, false)                                                                                           \
    X(F32Mul, F32Mul, false)

// The index of a pair in QSC_LANE_PAIRS: the operators' order among F32Add, F32Sub and F32Mul.
constexpr int32_t PairIndex(qscInlineOp first, qscInlineOp second, bool left)
{
    return (left ? 0 : 9) + 3 * (static_cast<int32_t>(first) - static_cast<int32_t>(qscInlineOp::F32Add)) +
           (static_cast<int32_t>(second) - static_cast<int32_t>(qscInlineOp::F32Add));
}

// The comparisons that a block performs with the branch on their result.
#define QSC_LANE_TESTS(X)                                                                                              \
    X(S32Equal, int32_t, ==)                                                                                           \
    X(S32NotEqual, int32_t, !=)                                                                                        \
    X(S32Less, int32_t, <)                                                                                             \
    X(S32LessEqual, int32_t, <=)                                                                                       \
    X(S32Greater, int32_t, >)                                                                                          \
    X(S32GreaterEqual, int32_t, >=)                                                                                    \
    X(F32Equal, float, ==)                                                                                             \
    X(F32NotEqual, float, !=)                                                                                          \
    X(F32Less, float, <)                                                                                               \
    X(F32LessEqual, float, <=)                                                                                         \
    X(F32Greater, float, >)                                                                                            \
    X(F32GreaterEqual, float, >=)

// The index of a comparison in QSC_LANE_TESTS, or -1.
constexpr int32_t TestIndex(qscInlineOp op)
{
    if (op >= qscInlineOp::S32Equal && op <= qscInlineOp::S32GreaterEqual)
        return static_cast<int32_t>(op) - static_cast<int32_t>(qscInlineOp::S32Equal);
    if (op >= qscInlineOp::F32Equal && op <= qscInlineOp::F32GreaterEqual)
        return 6 + static_cast<int32_t>(op) - static_cast<int32_t>(qscInlineOp::F32Equal);
    return -1;
}
#define QSC_LANE_TEST_INDEX(name, type, compare) TestIndex(qscInlineOp::name),
constexpr int32_t kTestOrder[] = {QSC_LANE_TESTS(QSC_LANE_TEST_INDEX)};
#undef QSC_LANE_TEST_INDEX

// The pairs' codes follow their order in the list.
#define QSC_LANE_PAIR_INDEX(first, second, left) PairIndex(qscInlineOp::first, qscInlineOp::second, left),
constexpr int32_t kPairOrder[] = {QSC_LANE_PAIRS(QSC_LANE_PAIR_INDEX)};
#undef QSC_LANE_PAIR_INDEX
constexpr bool PairsInOrder()
{
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof(kPairOrder) / sizeof(kPairOrder[0])); ++i)
        if (kPairOrder[i] != i)
            return false;
    return true;
}
static_assert(PairsInOrder());
constexpr bool TestsInOrder()
{
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof(kTestOrder) / sizeof(kTestOrder[0])); ++i)
        if (kTestOrder[i] != i)
            return false;
    return true;
}
static_assert(TestsInOrder() && sizeof(kTestOrder) / sizeof(kTestOrder[0]) == kLoopEndCode - kFirstTestCode);

constexpr bool IsPairOperator(qscInlineOp op)
{
    return op == qscInlineOp::F32Add || op == qscInlineOp::F32Sub || op == qscInlineOp::F32Mul;
}

template <qscInlineOp Op> [[gnu::always_inline]] inline float F32Binary(float left, float right)
{
    static_assert(Op == qscInlineOp::F32Add || Op == qscInlineOp::F32Sub || Op == qscInlineOp::F32Mul);
    if constexpr (Op == qscInlineOp::F32Add)
        return left + right;
    else if constexpr (Op == qscInlineOp::F32Sub)
        return left - right;
    else
        return left * right;
}

template <class T> [[gnu::always_inline]] inline T Load(qscStackEntry entry)
{
    T value;
    std::memcpy(&value, entry, sizeof(value));
    return value;
}

// A comparison: its result is stored, as the operator does, and given for the branch that follows.
template <class T, class Compare>
[[gnu::always_inline]] inline bool TestOperator(const int32_t* slots, qscStackEntry* frame, Compare compare)
{
    const bool value = compare(Load<T>(frame[slots[1]]), Load<T>(frame[slots[0]]));
    *static_cast<uint8_t*>(frame[slots[2]]) = value ? 1 : 0;
    return value;
}

// Two f32 operators and the assignment of the second result, in their order: each result is stored before
// the next operand is read, as when they run one by one.
template <qscInlineOp First, qscInlineOp Second, bool Left>
[[gnu::always_inline]] inline void PairOperator(const int32_t* slots, const int32_t* pair, int32_t copy,
                                                qscStackEntry* frame)
{
    const float first = F32Binary<First>(Load<float>(frame[slots[1]]), Load<float>(frame[slots[0]]));
    std::memcpy(frame[slots[2]], &first, sizeof(first));
    const float other = Load<float>(frame[pair[0]]);
    const float second = Left ? F32Binary<Second>(first, other) : F32Binary<Second>(other, first);
    std::memcpy(frame[pair[1]], &second, sizeof(second));
    std::memcpy(frame[copy], &second, sizeof(second));
}

} // namespace

// Writes a lane form's frame layout at top. A short one, with room for a short one's entries in the stack,
// is written whole without a branch: each entry is its template's plus the first entry's address under its
// mask, which covers a Self entry alone; the entries after the layout, above the stack count, are written
// with what follows its template and mean nothing. Any other is copied as it stands, then the addresses of
// the values are completed.
[[gnu::always_inline]] inline void qscScriptDecoder::WriteLayout(qscStackEntry* top, const qscStackEntry* end,
                                                                 const LaneOp& lane, const uintptr_t* entries,
                                                                 const uintptr_t* masks, const int32_t* self,
                                                                 bool roomKnown)
{
    const int32_t items = lane.m_Layout[1];
    const uintptr_t topBits = reinterpret_cast<uintptr_t>(top);
    if (items <= kShortLayout && (roomKnown || end - top >= kShortLayout))
    {
        const uintptr_t* entry = entries + lane.m_Layout[0];
        const uintptr_t* mask = masks + lane.m_Layout[0];
#if defined(__SSE2__) && UINTPTR_MAX == UINT64_MAX
        const __m128i address = _mm_set1_epi64x(static_cast<long long>(topBits));
        for (int32_t i = 0; i < kShortLayout; i += 2)
        {
            const __m128i bits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entry + i));
            const __m128i select = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(top + i), _mm_add_epi64(bits, _mm_and_si128(address, select)));
        }
#else
        for (int32_t i = 0; i < kShortLayout; ++i)
            top[i] = reinterpret_cast<qscStackEntry>(entry[i] + (topBits & mask[i]));
#endif
        return;
    }
    std::memcpy(top, entries + lane.m_Layout[0], static_cast<size_t>(items) * sizeof(qscStackEntry));
    const int32_t* first = self + lane.m_Layout[2];
    const int32_t count = lane.m_Layout[3];
    for (int32_t i = 0; i < count; ++i)
        top[first[i]] = reinterpret_cast<qscStackEntry>(topBits + reinterpret_cast<uintptr_t>(top[first[i]]));
}

bool qscScriptDecoder::IsInlineCall(const Decoded& decoded, qscInlineOp& op)
{
    if (decoded.m_Kind != Decoded::Call || decoded.m_Script || decoded.m_Function < 0 ||
        decoded.m_Function >= m_Functions.GetFunctionCount())
        return false;
    op = InlineOperator(decoded.m_Function, m_Functions.GetInfo(decoded.m_Function).m_Native);
    return op != qscInlineOp::None && decoded.m_Count == qscInlineOperators::Arity(op);
}

void qscScriptDecoder::LaneLayout(const Decoded& decoded, LaneOp& lane)
{
    lane.m_Layout[0] = static_cast<int32_t>(m_Shared->m_LayoutEntries.size());
    lane.m_Layout[1] = decoded.m_Slots[1];
    lane.m_Layout[2] = static_cast<int32_t>(m_Shared->m_LayoutSelf.size());
    lane.m_Mask = 0;
    const LayoutItem* item = &m_Shared->m_LayoutItems[static_cast<size_t>(decoded.m_Slots[0])];
    for (int32_t i = 0; i < decoded.m_Slots[1]; ++i, ++item)
    {
        m_Shared->m_LayoutEntries.push_back(item->m_Bits);
        m_Shared->m_LayoutMasks.push_back(item->m_Mask);
        if (item->m_Mask != 0)
            m_Shared->m_LayoutSelf.push_back(i);
        if (item->m_Kind != LayoutItem::Zero && i < 64)
            lane.m_Mask |= uint64_t{1} << i;
    }
    // A short layout reads as many entries as the longest.
    for (int32_t i = decoded.m_Slots[1]; i < kShortLayout; ++i)
    {
        m_Shared->m_LayoutEntries.push_back(0);
        m_Shared->m_LayoutMasks.push_back(0);
    }
    lane.m_Layout[3] = static_cast<int32_t>(m_Shared->m_LayoutSelf.size()) - lane.m_Layout[2];
}

// The lane's builder and its runner stay one function each, though both are long: the builder is one switch
// over the decoded forms, each case filling the same lane record, and the runner is the interpreter's inner
// loop, whose dispatch, instruction pointer and frame stay in registers only while every form is handled in
// the same function; split into calls, each step of a script would pay a call and reload its state.
void qscScriptDecoder::BuildLane(int32_t ip, LaneOp& lane)
{
    lane = {};
    lane.m_Code = kLaneExit;
    // The operators and branches from ip on, up to the first other instruction; a jump there is taken
    // along.
    const int32_t size = m_Code.Size();
    const size_t firstItem = m_Shared->m_BlockItems.size();
    const size_t firstSlot = m_Shared->m_BlockSlots.size();
    int32_t at = ip;
    int32_t items = 0;
    int32_t low = INT32_MAX;
    int32_t high = INT32_MIN;
    uint64_t mask = 0;
    auto addSlot = [&](int32_t slot) {
        mask |= slot >= -kKnownBelow && slot < kKnownBits - kKnownBelow ? uint64_t{1} << (slot + kKnownBelow)
                                                                        : ~uint64_t{0};
        low = slot < low ? slot : low;
        high = slot > high ? slot : high;
        for (size_t i = firstSlot; i < m_Shared->m_BlockSlots.size(); ++i)
            if (m_Shared->m_BlockSlots[i] == slot)
                return;
        m_Shared->m_BlockSlots.push_back(slot);
    };
    bool jump = false;
    int32_t instructions = 0;
    int32_t pushed = 0;
    while (at >= 0 && at < size && instructions < kMaxBlockItems)
    {
        const Decoded decoded = DecodedAt(at);
        BlockItem item;
        qscInlineOp op = qscInlineOp::None;
        // Every index the lane goes to lies in the code or at its end: a jump elsewhere is Step's.
        if (decoded.m_Kind == Decoded::Branch && decoded.m_Slots[1] >= 0 && decoded.m_Slots[1] <= size)
        {
            item.m_Slots[0] = decoded.m_Slots[0];
            item.m_Target = decoded.m_Slots[1];
            item.m_Done = static_cast<uint8_t>(instructions + 1);
            addSlot(decoded.m_Slots[0]);
        }
        else if (IsInlineCall(decoded, op))
        {
            item.m_Op = op;
            item.m_Code = static_cast<uint8_t>(op);
            // The operators taken along with it push no more operands than it does (an assignment two, an
            // arithmetic operator three), and the branch none.
            pushed = decoded.m_Count > pushed ? decoded.m_Count : pushed;
            for (int32_t i = 0; i < decoded.m_Count; ++i)
            {
                item.m_Slots[i] = decoded.m_Slots[i];
                addSlot(decoded.m_Slots[i]);
            }
            // A branch on a comparison's result right after is carried along.
            qscInlineOp then = qscInlineOp::None;
            Decoded branch;
            qscInlineOp last = qscInlineOp::None;
            const int32_t result = decoded.m_Slots[2];
            Decoded second;
            Decoded third;
            if (TestIndex(op) >= 0 && decoded.m_Next >= 0 && decoded.m_Next < size &&
                instructions + 1 < kMaxBlockItems && (branch = DecodedAt(decoded.m_Next)).m_Kind == Decoded::Branch &&
                branch.m_Slots[0] == decoded.m_Slots[2] && branch.m_Slots[1] >= 0 && branch.m_Slots[1] <= size)
            {
                item.m_Code = static_cast<uint8_t>(kFirstTestCode + TestIndex(op));
                item.m_Target = branch.m_Slots[1];
                item.m_Done = static_cast<uint8_t>(instructions + 2);
                ++instructions;
                at = decoded.m_Next;
            }
            // An f32 operator reading this one's result, then an assignment of its own, are carried along.
            else if (IsPairOperator(op) && decoded.m_Next >= 0 && decoded.m_Next < size &&
                     instructions + 2 < kMaxBlockItems && IsInlineCall(second = DecodedAt(decoded.m_Next), then) &&
                     IsPairOperator(then) && (second.m_Slots[0] == result || second.m_Slots[1] == result) &&
                     second.m_Next >= 0 && second.m_Next < size &&
                     IsInlineCall(third = DecodedAt(second.m_Next), last) && last == qscInlineOp::F32Assign &&
                     third.m_Slots[0] == second.m_Slots[2])
            {
                const bool left = second.m_Slots[1] == result;
                item.m_Code = static_cast<uint8_t>(kFirstPairCode + PairIndex(op, then, left));
                item.m_Pair[0] = second.m_Slots[left ? 0 : 1];
                item.m_Pair[1] = second.m_Slots[2];
                item.m_Copy = third.m_Slots[1];
                addSlot(item.m_Pair[0]);
                addSlot(item.m_Pair[1]);
                addSlot(item.m_Copy);
                instructions += 2;
                at = second.m_Next;
            }
            // An s32 or f32 assignment from the result right after is carried along.
            else if (decoded.m_Next >= 0 && decoded.m_Next < size && instructions + 1 < kMaxBlockItems)
            {
                const Decoded following = DecodedAt(decoded.m_Next);
                if (IsInlineCall(following, then) &&
                    (then == qscInlineOp::S32Assign || then == qscInlineOp::F32Assign) &&
                    following.m_Slots[0] == decoded.m_Slots[decoded.m_Count - 1])
                {
                    item.m_Code = static_cast<uint8_t>(static_cast<int>(op) + static_cast<int>(qscInlineOp::Count) + 1);
                    item.m_Copy = following.m_Slots[1];
                    addSlot(following.m_Slots[1]);
                    ++instructions;
                    at = decoded.m_Next;
                }
            }
        }
        else
        {
            if (items > 0 && decoded.m_Kind == Decoded::Jump && decoded.m_Next >= 0 && decoded.m_Next <= size)
            {
                jump = true;
                at = decoded.m_Next;
            }
            break;
        }
        m_Shared->m_BlockItems.push_back(item);
        ++items;
        ++instructions;
        at = DecodedAt(at).m_Next;
    }
    if (items > 0)
    {
        // The block ends with an item of its own, which counts the steps and leaves or starts again.
        BlockItem end;
        end.m_Op = qscInlineOp::Count;
        end.m_Code = static_cast<uint8_t>(at == ip ? kLoopEndCode : static_cast<int32_t>(qscInlineOp::Count));
        // A return's form is always the lane's return, which takes one step.
        if (!jump && at != ip && at >= 0 && at < size && DecodedAt(at).m_Kind == Decoded::Return)
            end.m_Code = static_cast<uint8_t>(kReturnEndCode);
        end.m_Target = instructions + (jump ? 1 : 0);
        end.m_Copy = items;
        m_Shared->m_BlockItems.push_back(end);
        lane.m_Code = kLaneBlock;
        lane.m_Next = at;
        lane.m_Extra = static_cast<uint8_t>(instructions + (jump ? 1 : 0) - 1);
        lane.m_Low = low;
        lane.m_High = high;
        lane.m_Room = static_cast<int32_t>(qscSTACK_ENTRIES) - pushed;
        lane.m_Mask = mask;
        lane.m_Slots[0] = static_cast<int32_t>(firstItem);
        lane.m_Slots[1] = items;
        lane.m_Slots[2] = static_cast<int32_t>(firstSlot);
        lane.m_Slots[3] = static_cast<int32_t>(m_Shared->m_BlockSlots.size() - firstSlot);
        return;
    }
    const Decoded decoded = DecodedAt(ip);
    lane.m_Next = decoded.m_Next;
    switch (decoded.m_Kind)
    {
    case Decoded::Jump:
        if (decoded.m_Next >= 0 && decoded.m_Next <= size)
            lane.m_Code = kLaneJump;
        return;
    case Decoded::Return:
        lane.m_Code = kLaneReturn;
        return;
    case Decoded::Layout:
        lane.m_Code = kLaneLayout;
        LaneLayout(decoded, lane);
        // The records after the first count against the step budget with it.
        lane.m_Extra = static_cast<uint8_t>(decoded.m_Count - 1);
        return;
    case Decoded::Call: {
        // The callee's body is looked up once: the forms are built again whenever a function is bound anew.
        if (!decoded.m_Script || decoded.m_Function < 0 || decoded.m_Function >= m_Functions.GetFunctionCount() ||
            !m_Functions.IsScriptFunction(decoded.m_Function))
            return;
        lane.m_Target = m_Functions.GetCodeIndex(decoded.m_Function);
        if (lane.m_Target < 0 || lane.m_Target > size)
            return;
        lane.m_Code = kLaneCall;
        lane.m_Count = decoded.m_Count;
        lane.m_Function = decoded.m_Function;
        for (int32_t i = 0; i < 4; ++i)
            lane.m_Slots[i] = decoded.m_Slots[i];
        // A callee that starts with its frame layout gets it with the call: the call and the records count
        // against the step budget together.
        if (lane.m_Target < 0 || lane.m_Target >= m_Code.Size())
            return;
        const Decoded callee = DecodedAt(lane.m_Target);
        if (callee.m_Kind != Decoded::Layout)
            return;
        lane.m_Code = kLaneEnter;
        LaneLayout(callee, lane);
        lane.m_Target = callee.m_Next;
        lane.m_Extra = callee.m_Count;
        // A short layout is written whole, as the longest: the room for that is asked for.
        lane.m_Room = static_cast<int32_t>(qscSTACK_ENTRIES) - lane.m_Count -
                      (lane.m_Layout[1] <= kShortLayout ? kShortLayout : lane.m_Layout[1]);
        // The parameters are found to hold addresses, and the layout writes the rest.
        lane.m_Entered = ((uint64_t{1} << lane.m_Count) - 1) << (kKnownBelow - lane.m_Count);
        if (kKnownBelow + lane.m_Layout[1] <= kKnownBits)
            lane.m_Entered |= lane.m_Mask << kKnownBelow;
        for (int32_t i = 0; i < lane.m_Count; ++i)
        {
            const int32_t slot = lane.m_Slots[i];
            lane.m_Operands |= slot >= -kKnownBelow && slot < kKnownBits - kKnownBelow
                                   ? uint64_t{1} << (slot + kKnownBelow)
                                   : ~uint64_t{0};
        }
        return;
    }
    default:
        return;
    }
}

void qscScriptDecoder::RunLane()
{
    // Nothing in the lane calls out of the interpreter, so neither the code nor the function table changes
    // while it runs; the instruction index, the steps left, the stack count and the frame base are kept at
    // hand and written back.
    const int32_t size = m_Code.Size();
    if (m_Ip < 0 || m_Ip >= size)
        return;
    // Brings the tables up to date once; the lane's forms hold only while no function has been bound anew.
    DecodedAt(m_Ip);
    if (m_Shared->m_BindingCount != m_Functions.GetBindingCount())
    {
        m_Shared->m_Lane.assign(m_Shared->m_Lane.size(), LaneOp{});
        m_Shared->m_BlockItems.clear();
        m_Shared->m_BlockSlots.clear();
        m_Shared->m_LayoutEntries.clear();
        m_Shared->m_LayoutSelf.clear();
        m_Shared->m_LayoutMasks.clear();
        m_Shared->m_BindingCount = m_Functions.GetBindingCount();
    }
    // Every index the lane goes to lies in the code, or at its end, whose form leaves the lane: the forms
    // leave a jump elsewhere to Step, and a return goes back to the index after a call.
    m_Shared->m_Lane[static_cast<size_t>(size)].m_Code = kLaneExit;
    LaneOp* const table = m_Shared->m_Lane.data();
    qscStackEntry* const stack = m_Stack.data();
    int32_t ip = m_Ip;
    int32_t sp = m_Sp;
    int64_t base = m_FrameBase;
    // Without a budget the steps left never reach zero.
    int64_t steps = m_Steps < 0 ? INT64_MAX : m_Steps;
    // The tables of blocks and layouts grow only when a form is built.
    const BlockItem* blockItems = m_Shared->m_BlockItems.data();
    const int32_t* blockSlots = m_Shared->m_BlockSlots.data();
    const uintptr_t* layoutEntries = m_Shared->m_LayoutEntries.data();
    const int32_t* layoutSelf = m_Shared->m_LayoutSelf.data();
    const uintptr_t* layoutMasks = m_Shared->m_LayoutMasks.data();
    const qscStackEntry* const stackEnd = stack + qscSTACK_ENTRIES;
    // The innermost frame record and the record count, which change only at the lane's calls and returns.
    Frame* current = &m_Frames.back();
    size_t depth = m_Frames.size();
    // The frame objects, which only natives and the word-by-word path create or release.
    const int32_t objects = static_cast<int32_t>(m_Objects.size());
    // The code of each block item: by its operator (None a branch, Count the block's end), then by its
    // operator for one that carries an assignment.
#define QSC_LANE_LABEL(name) &&item_##name,
#define QSC_LANE_COPY_LABEL(name) &&item_copy_##name,
#define QSC_LANE_PAIR_LABEL(first, second, left) &&item_pair_##first##_##second##_##left,
#define QSC_LANE_TEST_LABEL(name, type, compare) &&item_test_##name,
    static const void* const s_Items[] = {&&item_Branch,
                                          QSC_LANE_OPERATORS(QSC_LANE_LABEL) && item_End,
                                          &&item_End,
                                          QSC_LANE_OPERATORS(QSC_LANE_COPY_LABEL) && item_End,
                                          QSC_LANE_PAIRS(QSC_LANE_PAIR_LABEL) QSC_LANE_TESTS(QSC_LANE_TEST_LABEL) &&
                                              item_Loop,
                                          &&item_ReturnEnd};
#undef QSC_LANE_TEST_LABEL
#undef QSC_LANE_PAIR_LABEL
#undef QSC_LANE_COPY_LABEL
#undef QSC_LANE_LABEL
    static_assert(sizeof(s_Items) / sizeof(s_Items[0]) == kReturnEndCode + 1);
    // Each form goes straight on to the next one's code, once the next instruction is found within the
    // budget with those it takes along (Step reports the end).
    static const void* const s_Lane[] = {&&lane_Unbuilt, &&done,        &&lane_Jump,  &&lane_Call,
                                         &&lane_Layout,  &&lane_Return, &&lane_Block, &&lane_Enter};
    static_assert(sizeof(s_Lane) / sizeof(s_Lane[0]) == kLaneEnter + 1);
    LaneOp* lane = nullptr;
    // The block being run: its frame and current item.
    qscStackEntry* frame = nullptr;
    const BlockItem* item = nullptr;
#define QSC_LANE_NEXT()                                                                                                \
    do                                                                                                                 \
    {                                                                                                                  \
        lane = table + ip;                                                                                             \
        if (steps <= lane->m_Extra)                                                                                    \
            goto done;                                                                                                 \
        goto* s_Lane[lane->m_Code];                                                                                    \
    } while (false)
    QSC_LANE_NEXT();
lane_Unbuilt:
    BuildLane(ip, *lane);
    blockItems = m_Shared->m_BlockItems.data();
    blockSlots = m_Shared->m_BlockSlots.data();
    layoutEntries = m_Shared->m_LayoutEntries.data();
    layoutSelf = m_Shared->m_LayoutSelf.data();
    layoutMasks = m_Shared->m_LayoutMasks.data();
    QSC_LANE_NEXT();
lane_Block : {
    // Every slot is checked once: the operators write values, never the stack's entries, and change
    // neither the stack count nor the frame. A block that fails a check is left to Step, which
    // executes its instructions one by one as ever.
    // Word by word, each operator pushes its operands: a stack too full for them is left to Step's report.
    if (sp > lane->m_Room)
        goto done;
    frame = stack + base;
    // The entries are looked at once a frame: none that holds an address changes while the frame is the
    // innermost one in the lane. A known entry lies inside the stack as well: the bits are set only below
    // the stack count, which goes down only when they are forgotten.
    if ((lane->m_Mask & ~current->m_Known) != 0)
    {
        if (base + lane->m_Low < 0 || base + lane->m_High >= sp)
            goto done;
        const int32_t* const slots = blockSlots + lane->m_Slots[2];
        for (int32_t i = 0; i < lane->m_Slots[3]; ++i)
            if (frame[slots[i]] == nullptr)
                goto done;
        if (lane->m_Mask != ~uint64_t{0})
            current->m_Known |= lane->m_Mask;
    }
    // Each item goes straight on to the next one's code.
    item = blockItems + lane->m_Slots[0];
    goto* s_Items[item->m_Code];
item_Branch:
    if (*static_cast<const uint8_t*>(frame[item->m_Slots[0]]) == 0)
    {
        steps -= item->m_Done;
        ip = item->m_Target;
        QSC_LANE_NEXT();
    }
    ++item;
    goto* s_Items[item->m_Code];
#define QSC_LANE_CASE(name)                                                                                            \
    item_##name : BlockOperator<qscInlineOp::name>(item->m_Slots, frame);                                              \
    ++item;                                                                                                            \
    goto* s_Items[item->m_Code];                                                                                       \
    item_copy_##name : CopyOperator<qscInlineOp::name>(item->m_Slots, item->m_Copy, frame);                            \
    ++item;                                                                                                            \
    goto* s_Items[item->m_Code];
    QSC_LANE_OPERATORS(QSC_LANE_CASE)
#undef QSC_LANE_CASE
#define QSC_LANE_PAIR_CASE(first, second, left)                                                                        \
    item_pair_##first##_##second##_##left : PairOperator<qscInlineOp::first, qscInlineOp::second, left>(               \
                                                item->m_Slots, item->m_Pair, item->m_Copy, frame);                     \
    ++item;                                                                                                            \
    goto* s_Items[item->m_Code];
    QSC_LANE_PAIRS(QSC_LANE_PAIR_CASE)
#undef QSC_LANE_PAIR_CASE
#define QSC_LANE_TEST_CASE(name, type, compare)                                                                        \
    item_test_##name                                                                                                   \
        : if (!TestOperator<type>(item->m_Slots, frame, [](type left, type right) { return left compare right; }))     \
    {                                                                                                                  \
        steps -= item->m_Done;                                                                                         \
        ip = item->m_Target;                                                                                           \
        QSC_LANE_NEXT();                                                                                               \
    }                                                                                                                  \
    ++item;                                                                                                            \
    goto* s_Items[item->m_Code];
    QSC_LANE_TESTS(QSC_LANE_TEST_CASE)
#undef QSC_LANE_TEST_CASE
item_Loop:
    // The end item holds the block's instruction count and the number of items before it. A block that
    // jumps back to its own start runs again at once, while the budget allows.
    steps -= item->m_Target;
    if (steps >= item->m_Target)
    {
        item -= item->m_Copy;
        goto* s_Items[item->m_Code];
    }
    ip = lane->m_Next;
    QSC_LANE_NEXT();
item_End:
    steps -= item->m_Target;
    ip = lane->m_Next;
    QSC_LANE_NEXT();
item_ReturnEnd:
    // The return's form takes one step and nothing else along, as QSC_LANE_NEXT would find.
    steps -= item->m_Target;
    ip = lane->m_Next;
    if (steps <= 0)
        goto done;
    goto lane_Return;
}
lane_Jump:
    ip = lane->m_Next;
    --steps;
    QSC_LANE_NEXT();
lane_Call : {
    const int32_t pushed = lane->m_Count;
    if (depth >= kMaxFrames || sp + pushed > static_cast<int32_t>(qscSTACK_ENTRIES))
        goto done;
    if (!CopyCheckedOperands(stack, base, sp, lane->m_Slots, pushed))
        goto done;
    sp += pushed;
    // The parameters were just found to hold addresses.
    m_Frames.push_back(
        {sp, lane->m_Next, pushed, objects, lane->m_Function, ((uint64_t{1} << pushed) - 1) << (kKnownBelow - pushed)});
    current = &m_Frames.back();
    ++depth;
    base = sp;
    ip = lane->m_Target;
    --steps;
    QSC_LANE_NEXT();
}
lane_Layout : {
    const int32_t items = lane->m_Layout[1];
    if (sp + items > static_cast<int32_t>(qscSTACK_ENTRIES))
        goto done;
    WriteLayout(stack + sp, stackEnd, *lane, layoutEntries, layoutMasks, layoutSelf, false);
    // Nothing is known of the entries from the stack count on: the count goes down only at a return and at
    // a pop, which forgets the frame's known entries.
    const int64_t known = sp - base + kKnownBelow;
    if (known + items <= kKnownBits)
        current->m_Known |= lane->m_Mask << known;
    sp += items;
    ip = lane->m_Next;
    steps -= 1 + lane->m_Extra;
    QSC_LANE_NEXT();
}
lane_Enter : {
    // A call and the callee's frame layout, checked together: when either would fail, the call is left to
    // Step, and the layout then to the lane or Step.
    // The stack's room for the operands and the layout together is worked out with the form.
    const int32_t pushed = lane->m_Count;
    const int32_t items = lane->m_Layout[1];
    if (depth >= kMaxFrames || sp > lane->m_Room)
        goto done;
    // Operands known to hold addresses are copied as they stand; any other is checked, and an operand may
    // name an entry that an earlier operand of the same call pushed, as word by word.
    if ((lane->m_Operands & ~current->m_Known) == 0)
    {
        for (int32_t i = 0; i < pushed; ++i)
            stack[sp + i] = stack[base + lane->m_Slots[i]];
    }
    else if (!CopyCheckedOperands(stack, base, sp, lane->m_Slots, pushed))
        goto done;
    sp += pushed;
    WriteLayout(stack + sp, stackEnd, *lane, layoutEntries, layoutMasks, layoutSelf, true);
    m_Frames.push_back({sp, lane->m_Next, pushed, objects, lane->m_Function, lane->m_Entered});
    current = &m_Frames.back();
    ++depth;
    base = sp;
    sp += items;
    ip = lane->m_Target;
    steps -= 1 + lane->m_Extra;
    QSC_LANE_NEXT();
}
lane_Return : {
    // The outermost return and a frame with objects to release are Step's.
    if (current->m_ReturnIp == -1 || objects != current->m_ObjectMark)
        goto done;
    sp = current->m_Base - current->m_ArgCount;
    ip = current->m_ReturnIp;
    const int32_t returning = current->m_Function;
    m_Frames.pop_back();
    --depth;
    // The records lie one after the other: the caller's is the one before.
    --current;
    base = current->m_Base;
    m_BreakPoints.OnReturn(returning, current->m_Function);
    --steps;
    QSC_LANE_NEXT();
}
#undef QSC_LANE_NEXT
done:
    // The frame records grow and shrink only at their end in the lane.
    m_CurrentFrame = depth - 1;
    m_Ip = ip;
    m_Sp = sp;
    m_FrameBase = static_cast<int32_t>(base);
    if (m_Steps >= 0)
        m_Steps = steps;
}

// One instruction; false ends the run, suspended tells a wait. Inlined into the run loop, which it is
// the body of.
inline bool qscScriptDecoder::Step(bool& suspended)
{
    if (m_Ip < 0 || m_Ip >= m_Code.Size())
        return Fail("code hors limites");
    // While no debugger takes stops and no stop has made a file current, the stop test answers true and
    // changes nothing; it is made whenever it may matter, so a debugger installed by a native during the
    // run is heard from the next instruction on. The current function is the stop test's alone.
    const bool lineCheck = NeedsLineCheck();
    if (lineCheck)
    {
        m_BreakPoints.SetCurrentFrame(GetInnermostFunction());
        if (static_cast<uint32_t>(m_Ip) < m_BreakPoints.GetLineCount() &&
            !m_BreakPoints.CheckLine(m_BreakPoints.GetLineInfo(static_cast<uint32_t>(m_Ip))))
            return false;
    }
    uint32_t word = 0;
    if (!Fetch(word))
        return false;
    uint32_t value = 0;
    qscStackEntry address = nullptr;
    switch (word)
    {
    case OP_HALT:
        return false;
    case OP_NAME_END:
        return true;
    case OP_RETURN: {
        bool finished = false;
        Return(finished);
        return !finished;
    }
    case OP_LOCAL:
    case OP_TEMP:
    case OP_CONST:
        // A run of layout records is built at once only while no debugger is installed: with one, every
        // record is a place to stop.
        if (!lineCheck && &m_BreakPoints.GetHooks() == m_HeadlessHooks)
        {
            const Decoded& decoded = DecodedAt(m_Ip - 1);
            if (decoded.m_Kind == Decoded::Layout && BuildLayout(decoded))
                return true;
        }
        if (word != OP_CONST)
            return NewObject();
        if (m_Ip >= m_Code.Size())
            return Fail("code hors limites");
        if (!Push(m_Code.WordAddress(m_Ip)))
            return false;
        ++m_Ip;
        return true;
    case OP_FREE: {
        // The compiler emits none: a frame's objects are released by their types at return. The block whose
        // address the slot holds goes back to the memory manager (which reports an address it never gave),
        // and the slot is emptied, so that a later use of it is refused instead of reaching freed memory.
        if (!Fetch(value))
            return false;
        const int64_t index = static_cast<int64_t>(m_FrameBase) + static_cast<int32_t>(value);
        if (index < 0 || index >= m_Sp)
            return Fail("emplacement local hors de la pile");
        qscStackEntry& entry = m_Stack[static_cast<size_t>(index)];
        if (entry != nullptr)
        {
            qkMem::Get()->Free(entry, qkMEM_KIND_RAW, qkMemFileName(__FILE__), __LINE__);
            entry = nullptr;
            m_Frames[m_CurrentFrame].m_Known = 0;
        }
        return true;
    }
    case OP_POP:
        if (m_Sp <= GetFrameBase())
            return Fail("pile vide");
        --m_Sp;
        // The entries from the count on may be written again: the lane checks the frame's own slots anew.
        m_Frames[m_CurrentFrame].m_Known &= (uint64_t{1} << kKnownBelow) - 1;
        return true;
    case OP_CALL_SCRIPT: {
        if (!Fetch(value))
            return false;
        const int32_t function = static_cast<int32_t>(value);
        if (function < 0 || function >= m_Functions.GetFunctionCount() || !m_Functions.IsScriptFunction(function))
            return Fail("fonction de script sans corps");
        if (m_Frames.size() >= kMaxFrames)
            return Fail("appels imbriqués trop profonds");
        const int32_t before = m_Sp;
        const Decoded& decoded = DecodedAt(m_Ip - 2);
        int32_t count = 0;
        if (decoded.m_Kind == Decoded::Call && PushDecoded(decoded))
            count = m_Sp - before;
        else if (!PushOperands(count))
            return false;
        m_Frames.push_back({m_Sp, m_Ip, count, static_cast<int32_t>(m_Objects.size()), function});
        m_CurrentFrame = m_Frames.size() - 1;
        m_FrameBase = m_Sp;
        m_Ip = m_Functions.GetCodeIndex(function);
        return true;
    }
    case OP_CALL_NATIVE: {
        if (!Fetch(value))
            return false;
        // An index inside the table reads the entry directly; one outside goes through GetNative for its
        // report.
        const int32_t index = static_cast<int32_t>(value);
        qscNativeFunction native = index >= 0 && index < m_Functions.GetFunctionCount()
                                       ? m_Functions.GetInfo(index).m_Native
                                       : m_Functions.GetNative(index);
        if (native == nullptr)
            return true; // the first operand word ends the run as an invalid instruction
        // A built-in operator is performed in place when the call pushed the operands it reads; the
        // operands are pushed and checked exactly as for any native.
        Decoded& decoded = DecodedAt(m_Ip - 2);
        if (decoded.m_Native != native)
        {
            decoded.m_Op = InlineOperator(index, native);
            decoded.m_Inline = decoded.m_Kind == Decoded::Call && decoded.m_Op != qscInlineOp::None &&
                               decoded.m_Count == qscInlineOperators::Arity(decoded.m_Op);
            decoded.m_Native = native;
        }
        const qscInlineOp op = decoded.m_Op;
        int32_t count = 0;
        const int32_t before = m_Sp;
        if (decoded.m_Kind == Decoded::Call && PushDecoded(decoded))
            count = m_Sp - before;
        else if (!PushOperands(count))
            return false;
        qscStackEntry* P = &m_Stack[static_cast<size_t>(m_Sp)];
        if (op != qscInlineOp::None && count == qscInlineOperators::Arity(op))
            qscInlineOperators::Execute(op, P);
        else
            native(P);
        m_Sp = before;
        if (m_SuspendRequested)
        {
            m_SuspendRequested = false;
            suspended = true;
        }
        return true;
    }
    case OP_JUMP:
        if (!Fetch(value))
            return false;
        m_Ip = static_cast<int32_t>(value);
        return true;
    case OP_JUMP_IF_FALSE:
    case OP_JUMP_REL_IF_FALSE: {
        if (!SimpleOperand(address))
            return false;
        const int32_t at = m_Ip;
        if (!Fetch(value))
            return false;
        if (*static_cast<const uint8_t*>(address) == 0)
            m_Ip = word == OP_JUMP_IF_FALSE ? static_cast<int32_t>(value)
                                            : static_cast<int32_t>(at + static_cast<int32_t>(value) + 1);
        return true;
    }
    case OP_JUMP_REL: {
        const int32_t at = m_Ip;
        if (!Fetch(value))
            return false;
        m_Ip = static_cast<int32_t>(at + static_cast<int32_t>(value) + 1);
        return true;
    }
    case OP_WAIT_FRAME:
    case OP_YIELD:
        suspended = true;
        return true;
    default:
        m_Failure.Sprintf("ByteCode inconnu = %d, PileIdx = %d, CodeIdx = %d", static_cast<int>(word),
                          static_cast<int>(m_Sp), static_cast<int>(m_Ip));
        m_Failed = true;
        qscLog("%s", m_Failure.c_str());
        return false;
    }
}

bool qscScriptDecoder::Run()
{
    if (m_Frames.empty())
        return false;
    m_Running = true;
    // What was decoded of the frame layout depends on the type records, which grow only between runs.
    if (m_Shared->m_TypeCount != m_Types.GetTypeCount())
    {
        ForgetDecoded();
        m_Shared->m_TypeCount = m_Types.GetTypeCount();
    }
    bool suspended = false;
    for (;;)
    {
        if (&m_BreakPoints.GetHooks() == m_HeadlessHooks && m_BreakPoints.GetCurrentFile().IsEmpty())
            RunLane();
        if (m_Steps == 0)
        {
            Fail("nombre d'instructions épuisé");
            break;
        }
        if (m_Steps > 0)
            --m_Steps;
        if (!Step(suspended))
            break;
        if (suspended)
        {
            m_Running = false;
            return true;
        }
    }
    // Ended or finished: nothing of the call remains.
    ReleaseObjects(0);
    m_Frames.clear();
    m_Running = false;
    return false;
}
