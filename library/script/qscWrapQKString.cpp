// qscWrapQKString: the qkString natives: assignment, concatenation, equality without case, conversions, printing.
#include "qscWrapQKString.h"

#include "qkCString.h"
#include "qkString.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdio>
#include <new>

namespace {

using Str = qkString;

void TextForm(const void* value, qkString& text)
{
    text = *static_cast<const Str*>(value);
}
void InitInPlace(void* address)
{
    new (address) Str();
}
void Release(void* address)
{
    static_cast<Str*>(address)->Free();
}

Str& R(qscStackEntry* P)
{
    return qscOperand<Str>(P, 1);
}
const Str& A1(qscStackEntry* P)
{
    return qscOperand<Str>(P, 2);
}
const Str& A2(qscStackEntry* P)
{
    return qscOperand<Str>(P, 3);
}
void SetBool(qscStackEntry* P, bool value)
{
    qscOperand<uint8_t>(P, 1) = value ? 1 : 0;
}

// Both empty: equal; one empty: different; else equal without regard to case.
bool Equal(const Str& a, const Str& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return qkStrICmp(a.c_str(), b.c_str()) == 0;
}

void OpAssign(qscStackEntry* P)
{
    if (P[-1] != P[-2])
        R(P) = A1(P);
}
// The result is built apart, since the result storage may be one of the operands.
void OpAdd(qscStackEntry* P)
{
    Str sum = A1(P);
    sum.Append(A2(P));
    R(P) = std::move(sum);
}
void OpAddS32(qscStackEntry* P)
{
    Str number;
    number.Sprintf("%d", static_cast<int>(qscOperand<int32_t>(P, 3)));
    Str sum = A1(P);
    sum.Append(number);
    R(P) = std::move(sum);
}
void OpAddF32(qscStackEntry* P)
{
    Str number;
    number.Sprintf("%g", static_cast<double>(qscOperand<float>(P, 3)));
    Str sum = A1(P);
    sum.Append(number);
    R(P) = std::move(sum);
}
void TestEqual(qscStackEntry* P)
{
    SetBool(P, Equal(A1(P), A2(P)));
}
void TestNotEqual(qscStackEntry* P)
{
    SetBool(P, !Equal(A1(P), A2(P)));
}
void StrToS32(qscStackEntry* P)
{
    qscOperand<int32_t>(P, 1) = qscLeadingInt(A1(P).c_str());
}
void StrToF32(qscStackEntry* P)
{
    qscOperand<float>(P, 1) = qscLeadingFloat(A1(P).c_str());
}
void StrIsEmpty(qscStackEntry* P)
{
    SetBool(P, A1(P).IsEmpty());
}
void StrLength(qscStackEntry* P)
{
    qscOperand<int32_t>(P, 1) = static_cast<int32_t>(A1(P).GetLength());
}
void PrintStr(qscStackEntry* P)
{
    const Str& text = A1(P);
    std::fwrite(text.c_str(), 1, text.GetLength(), stdout);
}

} // namespace

void qscWrapQKString::InitType(qscTypeCtrl& types)
{
    types.RegisterType("qkString", 0, TextForm);
    types.AddAlias("qkString", "Str");
}

void qscWrapQKString::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    const int32_t type = types.FindType("qkString");
    if (type < 0)
        return;
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<Str>;
    info.m_SlotSize = sizeof(Str);
    info.m_InitInPlace = InitInPlace;
    info.m_Release = Release;
    static const qscNativeRow s_Rows[] = {
        {"OpAssign", "qkString", "qkString", "qkString", 1, OpAssign},
        {"OpAdd", "qkString", "qkString", "qkString", 1, OpAdd},
        {"OpAdd", "qkString", "qkString", "s32", 1, OpAddS32},
        {"OpAdd", "qkString", "qkString", "f32", 1, OpAddF32},
        {"TestEqual", "qkBool", "qkString", "qkString", 1, TestEqual},
        // Inequality is a boolean like equality, so that conditions test one byte of a boolean.
        {"TestNotEqual", "qkBool", "qkString", "qkString", 1, TestNotEqual},
        {"StrToS32", "s32", "qkString", nullptr, 0, StrToS32},
        {"StrToF32", "f32", "qkString", nullptr, 0, StrToF32},
        {"StrIsEmpty", "qkBool", "qkString", nullptr, 0, StrIsEmpty},
        {"StrLength", "s32", "qkString", nullptr, 0, StrLength},
        {"PrintStr", "s32", "qkString", nullptr, 0, PrintStr},
    };
    qscDeclareNatives(functions, s_Rows);
}
