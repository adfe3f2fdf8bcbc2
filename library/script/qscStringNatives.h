// qscStringNatives: the natives the 8-bit and the 16-bit string types share, written once over the string type.
#pragma once

#include "qkString.h"
#include "qscCompleteValueType.h"
#include "qscFunctionCtrl.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

// The natives of a script string type S: assignment, concatenation (with a string, an s32 or an f32),
// equality without regard to case, conversions to numbers, emptiness, length and printing. Text says how the
// type meets 8-bit text: static ICmp(a, b) compares without case, ToNarrow(s) gives the 8-bit form and
// FromNarrow(t) the type's form of 8-bit text.
template <class S, class Text> class qscStringNatives
{
public:
    // Registers the type under its name and alias; its text form is its 8-bit form.
    static void InitType(qscTypeCtrl& types, const char* name, const char* alias)
    {
        types.RegisterType(name, 0, TextForm);
        types.AddAlias(name, alias);
    }

    // Completes the type's record and declares the shared natives in order, the printing one as printName;
    // false when the type is not registered.
    static bool InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions, const char* name, const char* printName)
    {
        qscTypeInfo* info = qscCompleteValueType<S>(types, name);
        if (info == nullptr)
            return false;
        info->m_InitInPlace = InitInPlace;
        info->m_Release = Release;
        const qscNativeRow rows[] = {
            {"OpAssign", name, name, name, 1, OpAssign},
            {"OpAdd", name, name, name, 1, OpAdd},
            {"OpAdd", name, name, "s32", 1, OpAddS32},
            {"OpAdd", name, name, "f32", 1, OpAddF32},
            {"TestEqual", "qkBool", name, name, 1, TestEqual},
            // Inequality is a boolean like equality, so that conditions test one byte of a boolean.
            {"TestNotEqual", "qkBool", name, name, 1, TestNotEqual},
            {"StrToS32", "s32", name, nullptr, 0, StrToS32},
            {"StrToF32", "f32", name, nullptr, 0, StrToF32},
            {"StrIsEmpty", "qkBool", name, nullptr, 0, StrIsEmpty},
            {"StrLength", "s32", name, nullptr, 0, StrLength},
            {printName, "s32", name, nullptr, 0, Print},
        };
        qscDeclareNatives(functions, rows);
        return true;
    }

    // The first argument of a native, which edits of the string change in place.
    static S& A1(qscStackEntry* P) { return qscOperand<S>(P, 2); }

private:
    static void TextForm(const void* value, qkString& text) { text = Text::ToNarrow(*static_cast<const S*>(value)); }
    static void InitInPlace(void* address) { new (address) S(); }
    static void Release(void* address) { static_cast<S*>(address)->Free(); }

    static S& R(qscStackEntry* P) { return qscOperand<S>(P, 1); }
    static const S& A2(qscStackEntry* P) { return qscOperand<S>(P, 3); }
    static void SetBool(qscStackEntry* P, bool value) { qscOperand<uint8_t>(P, 1) = value ? 1 : 0; }

    // Both empty: equal; one empty: different; else equal without regard to case.
    static bool Equal(const S& a, const S& b)
    {
        if (a.IsEmpty() || b.IsEmpty())
            return a.IsEmpty() == b.IsEmpty();
        return Text::ICmp(a, b) == 0;
    }

    // a1 followed by tail. A result storage apart from both operands is filled in place, keeping its buffer
    // (a string built in a loop then stops allocating); one that is the tail is built apart.
    static void Concatenate(qscStackEntry* P, const S& tail)
    {
        S& result = R(P);
        const S& a1 = A1(P);
        if (&result == &a1)
        {
            result.Append(tail);
            return;
        }
        if (&result != &tail)
        {
            result = a1;
            result.Append(tail);
            return;
        }
        S sum = a1;
        sum.Append(tail);
        result = std::move(sum);
    }
    // a1 followed by the number's text; the text is made apart and appended, so that a long string is never
    // cut at the formatting buffer's size.
    static void AppendNumber(qscStackEntry* P, const qkString& number) { Concatenate(P, Text::FromNarrow(number)); }

    static void OpAssign(qscStackEntry* P)
    {
        if (P[-1] != P[-2])
            R(P) = A1(P);
    }
    static void OpAdd(qscStackEntry* P) { Concatenate(P, A2(P)); }
    static void OpAddS32(qscStackEntry* P)
    {
        qkString number;
        number.Sprintf("%d", static_cast<int>(qscOperand<int32_t>(P, 3)));
        AppendNumber(P, number);
    }
    static void OpAddF32(qscStackEntry* P)
    {
        qkString number;
        number.Sprintf("%g", static_cast<double>(qscOperand<float>(P, 3)));
        AppendNumber(P, number);
    }
    static void TestEqual(qscStackEntry* P) { SetBool(P, Equal(A1(P), A2(P))); }
    static void TestNotEqual(qscStackEntry* P) { SetBool(P, !Equal(A1(P), A2(P))); }
    static void StrToS32(qscStackEntry* P) { qscOperand<int32_t>(P, 1) = qscLeadingInt(A1(P).c_str()); }
    static void StrToF32(qscStackEntry* P) { qscOperand<float>(P, 1) = qscLeadingFloat(A1(P).c_str()); }
    static void StrIsEmpty(qscStackEntry* P) { SetBool(P, A1(P).IsEmpty()); }
    static void StrLength(qscStackEntry* P) { qscOperand<int32_t>(P, 1) = static_cast<int32_t>(A1(P).GetLength()); }
    static void Print(qscStackEntry* P)
    {
        const auto& text = Text::ToNarrow(A1(P));
        std::fwrite(text.c_str(), 1, text.GetLength(), stdout);
    }
};
