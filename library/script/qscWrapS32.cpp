// qscWrapS32: the s32 natives: wrapping arithmetic, division that never traps, assignments and comparisons.
#include "qscWrapS32.h"

#include "qkString.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cmath>

namespace {

using S = int32_t;

void TextForm(const void* value, qkString& text)
{
    text.Sprintf("%d", static_cast<int>(*static_cast<const S*>(value)));
}

S& R(qscStackEntry* P)
{
    return qscOperand<S>(P, 1);
}
S A1(qscStackEntry* P)
{
    return qscOperand<S>(P, 2);
}
S A2(qscStackEntry* P)
{
    return qscOperand<S>(P, 3);
}
S Rhs(qscStackEntry* P)
{
    return qscOperand<S>(P, 2);
}
void SetBool(qscStackEntry* P, bool value)
{
    qscOperand<uint8_t>(P, 1) = value ? 1 : 0;
}

// 32-bit arithmetic that wraps, computed unsigned so that an overflow is no undefined behaviour.
S Add(S a, S b)
{
    return static_cast<S>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
S Sub(S a, S b)
{
    return static_cast<S>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
S Mul(S a, S b)
{
    return static_cast<S>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// Truncated toward zero; 0 for a divisor 0, and the smallest s32 divided by -1 wraps to itself, so that no
// script can raise the processor's division exception.
S Div(S a, S b)
{
    if (b == 0)
        return 0;
    if (b == -1)
        return Sub(0, a);
    return a / b;
}
// Truncated toward zero; a NaN gives 0 and values beyond the s32 range the nearest end of it.
S FromFloat(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<S>(value);
}

void OpAdd(qscStackEntry* P)
{
    R(P) = Add(A1(P), A2(P));
}
void OpSub(qscStackEntry* P)
{
    R(P) = Sub(A1(P), A2(P));
}
void OpMul(qscStackEntry* P)
{
    R(P) = Mul(A1(P), A2(P));
}
void OpDiv(qscStackEntry* P)
{
    R(P) = Div(A1(P), A2(P));
}
void OpAssign(qscStackEntry* P)
{
    R(P) = Rhs(P);
}
void OpAssignF32(qscStackEntry* P)
{
    R(P) = FromFloat(qscOperand<float>(P, 2));
}
void OpAddAssign(qscStackEntry* P)
{
    R(P) = Add(R(P), Rhs(P));
}
void OpSubAssign(qscStackEntry* P)
{
    R(P) = Sub(R(P), Rhs(P));
}
void OpMulAssign(qscStackEntry* P)
{
    R(P) = Mul(R(P), Rhs(P));
}
void OpDivAssign(qscStackEntry* P)
{
    R(P) = Div(R(P), Rhs(P));
}
void TestEqual(qscStackEntry* P)
{
    SetBool(P, A1(P) == A2(P));
}
void TestNotEqual(qscStackEntry* P)
{
    SetBool(P, A1(P) != A2(P));
}
void TestInfStrict(qscStackEntry* P)
{
    SetBool(P, A1(P) < A2(P));
}
void TestInfEqual(qscStackEntry* P)
{
    SetBool(P, A1(P) <= A2(P));
}
void TestSupStrict(qscStackEntry* P)
{
    SetBool(P, A1(P) > A2(P));
}
void TestSupEqual(qscStackEntry* P)
{
    SetBool(P, A1(P) >= A2(P));
}
void OpSubUnary(qscStackEntry* P)
{
    R(P) = Sub(0, A1(P));
}

} // namespace

void qscWrapS32::InitType(qscTypeCtrl& types)
{
    types.RegisterType("s32", 1, TextForm);
    types.AddAlias("s32", "int");
}

void qscWrapS32::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    const int32_t type = types.FindType("s32");
    if (type < 0)
        return;
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<S>;
    info.m_SlotSize = sizeof(S);
    static const qscNativeRow s_Rows[] = {
        {"OpAdd", "s32", "s32", "s32", 1, OpAdd},
        {"OpSub", "s32", "s32", "s32", 1, OpSub},
        {"OpMul", "s32", "s32", "s32", 1, OpMul},
        {"OpDiv", "s32", "s32", "s32", 1, OpDiv},
        {"OpAssign", "s32", "s32", "s32", 1, OpAssign},
        {"OpAssign", "s32", "s32", "f32", 1, OpAssignF32},
        {"OpAddAssign", "s32", "s32", "s32", 1, OpAddAssign},
        {"OpSubAssign", "s32", "s32", "s32", 1, OpSubAssign},
        {"OpMulAssign", "s32", "s32", "s32", 1, OpMulAssign},
        {"OpDivAssign", "s32", "s32", "s32", 1, OpDivAssign},
        {"TestEqual", "qkBool", "s32", "s32", 1, TestEqual},
        {"TestNotEqual", "qkBool", "s32", "s32", 1, TestNotEqual},
        {"TestInfStrict", "qkBool", "s32", "s32", 1, TestInfStrict},
        {"TestInfEqual", "qkBool", "s32", "s32", 1, TestInfEqual},
        {"TestSupStrict", "qkBool", "s32", "s32", 1, TestSupStrict},
        {"TestSupEqual", "qkBool", "s32", "s32", 1, TestSupEqual},
        {"OpSubUnary", "s32", "s32", nullptr, 1, OpSubUnary},
    };
    qscDeclareNatives(functions, s_Rows);
}
