// qscWrapS32: the s32 natives: wrapping arithmetic, division that never traps, assignments and comparisons.
#include "qscWrapS32.h"

#include "qkString.h"
#include "qscNumberNatives.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cmath>

namespace {

using S = int32_t;

void TextForm(const void* value, qkString& text)
{
    text.Sprintf("%d", static_cast<int>(*static_cast<const S*>(value)));
}

// The s32 rules: 32-bit arithmetic that wraps, computed unsigned so that an overflow is no undefined
// behaviour; "/=" divides as "/" does.
struct Arithmetic
{
    static S Add(S a, S b) { return static_cast<S>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static S Sub(S a, S b) { return static_cast<S>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    static S Mul(S a, S b) { return static_cast<S>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
    // Truncated toward zero; 0 for a divisor 0, and the smallest s32 divided by -1 wraps to itself, so that
    // no script can raise the processor's division exception.
    static S Div(S a, S b)
    {
        if (b == 0)
            return 0;
        if (b == -1)
            return Sub(0, a);
        return a / b;
    }
    static S DivAssign(S a, S b) { return Div(a, b); }
    static S Negate(S a) { return Sub(0, a); }
};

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

using Natives = qscNumberNatives<S, Arithmetic>;

void OpAssignF32(qscStackEntry* P)
{
    Natives::R(P) = FromFloat(qscOperand<float>(P, 2));
}

} // namespace

void qscWrapS32::InitType(qscTypeCtrl& types)
{
    types.RegisterType("s32", 1, TextForm);
    types.AddAlias("s32", "int");
}

void qscWrapS32::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    Natives::InitFunctions(types, functions, "s32", "f32", OpAssignF32);
}
