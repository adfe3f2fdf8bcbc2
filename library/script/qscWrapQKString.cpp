// qscWrapQKString: the qkString natives: assignment, concatenation, equality without case, conversions, printing.
#include "qscWrapQKString.h"

#include "qkCString.h"
#include "qkString.h"
#include "qscStringNatives.h"

namespace {

// 8-bit text is the type's own form.
struct NarrowText
{
    static int ICmp(const qkString& a, const qkString& b) { return qkStrICmp(a.c_str(), b.c_str()); }
    static const qkString& ToNarrow(const qkString& s) { return s; }
    static const qkString& FromNarrow(const qkString& s) { return s; }
};

using Natives = qscStringNatives<qkString, NarrowText>;

} // namespace

void qscWrapQKString::InitType(qscTypeCtrl& types)
{
    Natives::InitType(types, "qkString", "Str");
}

void qscWrapQKString::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    Natives::InitFunctions(types, functions, "qkString", "PrintStr");
}
