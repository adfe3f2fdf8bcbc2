// qscWrapQkBool: the qkBool natives: and, or, assignments and equality, on one byte holding 0 or 1.
#include "qscWrapQkBool.h"

#include "qkString.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

namespace {

using B = uint8_t;

// Any nonzero byte reads as "1", as it does for the operand readers below.
void TextForm(const void* value, qkString& text)
{
    text = *static_cast<const B*>(value) != 0 ? "1" : "0";
}

// Reducing the byte to a bool lets the natives compare truth and not bits: stored bytes 1 and 2
// count as equal in TestEqual.
bool A1(qscStackEntry* P)
{
    return qscOperand<B>(P, 2) != 0;
}
bool A2(qscStackEntry* P)
{
    return qscOperand<B>(P, 3) != 0;
}
// Writes exactly one byte, 0 or 1; the other three bytes of the frame's slot are left untouched,
// so readers must look at the first byte alone.
void Set(qscStackEntry* P, bool value)
{
    qscOperand<B>(P, 1) = value ? 1 : 0;
}

// Both operand addresses are already on the stack when the native runs, so the && here skips at
// most a read of the second byte.
void OpAnd(qscStackEntry* P)
{
    Set(P, A1(P) && A2(P));
}
void OpOr(qscStackEntry* P)
{
    Set(P, A1(P) || A2(P));
}
void OpAssign(qscStackEntry* P)
{
    qscOperand<B>(P, 1) = qscOperand<B>(P, 2);
}
// The whole 32-bit value is tested before narrowing: 256 gives 1, whereas copying its low byte
// would give 0.
void OpAssignS32(qscStackEntry* P)
{
    Set(P, qscOperand<int32_t>(P, 2) != 0);
}
void TestEqual(qscStackEntry* P)
{
    Set(P, A1(P) == A2(P));
}
void TestNotEqual(qscStackEntry* P)
{
    Set(P, A1(P) != A2(P));
}

} // namespace

void qscWrapQkBool::InitType(qscTypeCtrl& types)
{
    types.RegisterType("qkBool", 1, TextForm);
    types.AddAlias("qkBool", "bool");
}

void qscWrapQkBool::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    const int32_t type = types.FindType("qkBool");
    if (type < 0)
        return;
    // Create and the slot size are set here, while the in-place and release routines keep their
    // null defaults: a plain byte owns nothing to free.
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<B>;
    // A frame gives a boolean the four bytes of a scalar; its value is the first byte.
    info.m_SlotSize = 4;
    static const qscNativeRow s_Rows[] = {
        {"OpAnd", "qkBool", "qkBool", "qkBool", 1, OpAnd},
        {"OpOr", "qkBool", "qkBool", "qkBool", 1, OpOr},
        {"OpAssign", "qkBool", "qkBool", "qkBool", 1, OpAssign},
        {"OpAssign", "s32", "qkBool", "s32", 1, OpAssignS32},
        {"TestEqual", "qkBool", "qkBool", "qkBool", 1, TestEqual},
        {"TestNotEqual", "qkBool", "qkBool", "qkBool", 1, TestNotEqual},
    };
    qscDeclareNatives(functions, s_Rows);
}
