// qscWrapQKUniString: the qkUniString natives: assignment, concatenation, equality, conversions, printing, edits.
#include "qscWrapQKUniString.h"

#include "qkCString.h"
#include "qkUniString.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdio>
#include <new>

namespace {

using Uni = qkUniString;

void TextForm(const void* value, qkString& text)
{
    text = qkToNarrow(*static_cast<const Uni*>(value));
}
void InitInPlace(void* address)
{
    new (address) Uni();
}
void Release(void* address)
{
    static_cast<Uni*>(address)->Free();
}

Uni& R(qscStackEntry* P)
{
    return qscOperand<Uni>(P, 1);
}
Uni& A1(qscStackEntry* P)
{
    return qscOperand<Uni>(P, 2);
}
const Uni& A2(qscStackEntry* P)
{
    return qscOperand<Uni>(P, 3);
}
void SetBool(qscStackEntry* P, bool value)
{
    qscOperand<uint8_t>(P, 1) = value ? 1 : 0;
}

bool Equal(const Uni& a, const Uni& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() == b.IsEmpty();
    return qkWcsICmp(a.c_str(), b.c_str()) == 0;
}

// a1 followed by the number's text; the text is made apart and appended, so that a long string is never cut
// at the formatting buffer's size.
void AppendNumber(qscStackEntry* P, const qkString& number)
{
    Uni sum = A1(P);
    sum.Append(qkToWideString(number));
    R(P) = std::move(sum);
}

void OpAssign(qscStackEntry* P)
{
    if (P[-1] != P[-2])
        R(P) = A1(P);
}
void OpAdd(qscStackEntry* P)
{
    Uni sum = A1(P);
    sum.Append(A2(P));
    R(P) = std::move(sum);
}
void OpAddS32(qscStackEntry* P)
{
    qkString number;
    number.Sprintf("%d", static_cast<int>(qscOperand<int32_t>(P, 3)));
    AppendNumber(P, number);
}
void OpAddF32(qscStackEntry* P)
{
    qkString number;
    number.Sprintf("%g", static_cast<double>(qscOperand<float>(P, 3)));
    AppendNumber(P, number);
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
void PrintUniStr(qscStackEntry* P)
{
    const qkString text = qkToNarrow(A1(P));
    std::fwrite(text.c_str(), 1, text.GetLength(), stdout);
}
void StrAddReturn(qscStackEntry* P)
{
    const char16_t lineFeed[] = {10, 0};
    A1(P).Append(lineFeed);
}
void StrAddSpace(qscStackEntry* P)
{
    const char16_t space[] = {32, 0};
    A1(P).Append(space);
}

} // namespace

void qscWrapQKUniString::InitType(qscTypeCtrl& types)
{
    types.RegisterType("qkUniString", 0, TextForm);
    types.AddAlias("qkUniString", "UniStr");
}

void qscWrapQKUniString::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    const int32_t type = types.FindType("qkUniString");
    if (type < 0)
        return;
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<Uni>;
    info.m_SlotSize = sizeof(Uni);
    info.m_InitInPlace = InitInPlace;
    info.m_Release = Release;
    static const qscNativeRow s_Rows[] = {
        {"OpAssign", "qkUniString", "qkUniString", "qkUniString", 1, OpAssign},
        {"OpAdd", "qkUniString", "qkUniString", "qkUniString", 1, OpAdd},
        {"OpAdd", "qkUniString", "qkUniString", "s32", 1, OpAddS32},
        {"OpAdd", "qkUniString", "qkUniString", "f32", 1, OpAddF32},
        {"TestEqual", "qkBool", "qkUniString", "qkUniString", 1, TestEqual},
        // Inequality is a boolean like equality, so that conditions test one byte of a boolean.
        {"TestNotEqual", "qkBool", "qkUniString", "qkUniString", 1, TestNotEqual},
        {"StrToS32", "s32", "qkUniString", nullptr, 0, StrToS32},
        {"StrToF32", "f32", "qkUniString", nullptr, 0, StrToF32},
        {"StrIsEmpty", "qkBool", "qkUniString", nullptr, 0, StrIsEmpty},
        {"StrLength", "s32", "qkUniString", nullptr, 0, StrLength},
        {"PrintUniStr", "s32", "qkUniString", nullptr, 0, PrintUniStr},
        {"StrAddReturn", "qkUniString", "qkUniString", nullptr, 0, StrAddReturn},
        {"StrAddSpace", "qkUniString", "qkUniString", nullptr, 0, StrAddSpace},
    };
    qscDeclareNatives(functions, s_Rows);
}
