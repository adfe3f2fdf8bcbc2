// qscWrapSupport: what the built-in value types' modules share: operand access, value creation, declaring.
#pragma once

#include "qkMem.h"
#include "qscFunctionCtrl.h"
#include "qscTypes.h"

#include <cstddef>
#include <cstdint>
#include <new>

// The value whose address the stack entry P[-n] holds.
template <class T> T& qscOperand(qscStackEntry* P, int n)
{
    return *static_cast<T*>(P[-n]);
}

// The create routine of a type: one zeroed value from the memory manager's "Script" category, null when the
// manager has no memory left.
template <class T> void* qscCreateValue()
{
    void* memory =
        qkMem::Get()->Alloc(sizeof(T), 1, qkMEM_CAT_SCRIPT, qkMEM_KIND_OBJECT, qkMemFileName(__FILE__), __LINE__);
    return memory != nullptr ? new (memory) T() : nullptr;
}

// One native of a built-in type: name, return type, one or two argument types (the second null for one),
// operator flag and callback.
struct qscNativeRow
{
    const char* m_Name;
    const char* m_Return;
    const char* m_Arg0;
    const char* m_Arg1;
    uint8_t m_Flag;
    qscNativeFunction m_Native;
};

// Declares each row in order through the one- or two-argument declaration and binds its native.
template <size_t N> void qscDeclareNatives(qscFunctionCtrl& functions, const qscNativeRow (&rows)[N])
{
    for (const qscNativeRow& row : rows)
    {
        const int32_t index =
            row.m_Arg1 != nullptr
                ? functions.DeclareFunction2(row.m_Name, row.m_Return, row.m_Arg0, row.m_Arg1, row.m_Flag)
                : functions.DeclareFunction1(row.m_Name, row.m_Return, row.m_Arg0, row.m_Flag);
        if (index >= 0)
            functions.SetNativeFunction(index, row.m_Native);
    }
}

// Reads the leading decimal integer as the C run-time's atoi does (white space, a sign, digits), limited to
// the s32 range instead of overflowing. Works on 8-bit and 16-bit text.
template <class C> int32_t qscLeadingInt(const C* text)
{
    if (text == nullptr)
        return 0;
    while (*text == ' ' || (*text >= '\t' && *text <= '\r'))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= 0x80000000LL)
            value = value * 10 + (*text - '0');
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Reads the leading number after white space as the C run-time's atof does, in the "C" locale; 8-bit text.
float qscLeadingFloat(const char* text);
// The same for 16-bit text: characters beyond ASCII end the number.
float qscLeadingFloat(const char16_t* text);
