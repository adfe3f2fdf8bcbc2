// qscWrapQKUniString: the qkUniString natives: assignment, concatenation, equality, conversions, printing, edits.
#include "qscWrapQKUniString.h"

#include "qkCString.h"
#include "qkUniString.h"
#include "qscStringNatives.h"

namespace {

// 8-bit text meets the type through the wide conversions.
struct WideText
{
    // Compares the 16-bit texts directly, so equality never goes through the 8-bit form.
    static int ICmp(const qkUniString& a, const qkUniString& b) { return qkWcsICmp(a.c_str(), b.c_str()); }
    // Returned by value, unlike the 8-bit type's reference; Print binds it to a const reference,
    // which keeps the temporary alive until the text is written.
    static qkString ToNarrow(const qkUniString& s) { return qkToNarrow(s); }
    static qkUniString FromNarrow(const qkString& s) { return qkToWideString(s); }
};

using Natives = qscStringNatives<qkUniString, WideText>;

// Edits the string whose address P[-2] holds, not a copy. Just character 10 is added, with no
// carriage return: "ab" grows from two characters to three.
void StrAddReturn(qscStackEntry* P)
{
    const char16_t lineFeed[] = {10, 0};
    Natives::A1(P).Append(lineFeed);
}
void StrAddSpace(qscStackEntry* P)
{
    const char16_t space[] = {32, 0};
    Natives::A1(P).Append(space);
}

} // namespace

void qscWrapQKUniString::InitType(qscTypeCtrl& types)
{
    Natives::InitType(types, "qkUniString", "UniStr");
}

void qscWrapQKUniString::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    // False means that the type is not registered, so InitType must have run first; otherwise
    // neither the shared natives nor these edits are declared.
    if (!Natives::InitFunctions(types, functions, "qkUniString", "PrintUniStr"))
        return;
    static const qscNativeRow s_Rows[] = {
        {"StrAddReturn", "qkUniString", "qkUniString", nullptr, 0, StrAddReturn},
        {"StrAddSpace", "qkUniString", "qkUniString", nullptr, 0, StrAddSpace},
    };
    qscDeclareNatives(functions, s_Rows);
}
