// qscInlineOperators: the built-in s32, f32 and qkBool operators that the interpreter performs in place.
#pragma once

#include "qkVector.h"
#include "qscTypes.h"

#include <cstdint>

class qscFunctionCtrl;
class qscTypeCtrl;

// The operators of the built-in number and boolean types, as the interpreter performs them without a native
// call. Each computes exactly what the native bound to the same declaration computes.
enum class qscInlineOp : uint8_t
{
    None,
    S32Add,
    S32Sub,
    S32Mul,
    S32Div,
    S32Assign,
    S32AssignF32,
    S32AddAssign,
    S32SubAssign,
    S32MulAssign,
    S32DivAssign,
    S32Equal,
    S32NotEqual,
    S32Less,
    S32LessEqual,
    S32Greater,
    S32GreaterEqual,
    S32Negate,
    F32Add,
    F32Sub,
    F32Mul,
    F32Div,
    F32Assign,
    F32AssignS32,
    F32AddAssign,
    F32SubAssign,
    F32MulAssign,
    F32DivAssign,
    F32Equal,
    F32NotEqual,
    F32Less,
    F32LessEqual,
    F32Greater,
    F32GreaterEqual,
    F32Negate,
    BoolAnd,
    BoolOr,
    BoolAssign,
    BoolAssignS32,
    BoolEqual,
    BoolNotEqual,
    Count
};

// Recognises the natives that the built-in types bound to their operator declarations, by the callback
// itself: a declaration rebound to another native is called through it as before.
class qscInlineOperators
{
public:
    // The operator a native performs, None for any other native. The table of built-in natives is read
    // again from the function table whenever its entry count has changed.
    qscInlineOp Classify(qscFunctionCtrl& functions, const qscTypeCtrl& types, qscNativeFunction native);

    // The operand count the operator reads: three for a two-operand operator (result, left, right), two
    // for an assignment or a unary operator. A call pushing another count goes through the native.
    static constexpr int32_t Arity(qscInlineOp op)
    {
        switch (op)
        {
        case qscInlineOp::S32Assign:
        case qscInlineOp::S32AssignF32:
        case qscInlineOp::S32AddAssign:
        case qscInlineOp::S32SubAssign:
        case qscInlineOp::S32MulAssign:
        case qscInlineOp::S32DivAssign:
        case qscInlineOp::S32Negate:
        case qscInlineOp::F32Assign:
        case qscInlineOp::F32AssignS32:
        case qscInlineOp::F32AddAssign:
        case qscInlineOp::F32SubAssign:
        case qscInlineOp::F32MulAssign:
        case qscInlineOp::F32DivAssign:
        case qscInlineOp::F32Negate:
        case qscInlineOp::BoolAssign:
        case qscInlineOp::BoolAssignS32:
            return 2;
        case qscInlineOp::None:
        case qscInlineOp::Count:
            return -1;
        default:
            return 3;
        }
    }

    // Performs op on the entries below P, laid out as for the native (P[-1] result or assigned variable).
    [[gnu::always_inline]] static inline void Execute(qscInlineOp op, qscStackEntry* P);

    // The s32 rules, shared with the native: wrapping arithmetic, a division that never traps.
    static int32_t S32Add(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static int32_t S32Sub(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
    static int32_t S32Mul(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    }
    static int32_t S32Div(int32_t a, int32_t b)
    {
        if (b == 0)
            return 0;
        if (b == -1)
            return S32Sub(0, a);
        return a / b;
    }
    // Truncated toward zero; a NaN gives 0 and values beyond the s32 range the nearest end of it.
    static int32_t S32FromF32(float value)
    {
        if (value != value)
            return 0;
        if (value >= 2147483648.0f)
            return INT32_MAX;
        if (value < -2147483648.0f)
            return INT32_MIN;
        return static_cast<int32_t>(value);
    }

private:
    struct Builtin
    {
        qscNativeFunction m_Native;
        qscInlineOp m_Op;
    };
    void Refresh(qscFunctionCtrl& functions, const qscTypeCtrl& types);

    qkVector<Builtin> m_Builtins;
    int32_t m_FunctionCount = -1;
};

namespace qscInline {

template <class T> T& At(qscStackEntry* P, int n)
{
    return *static_cast<T*>(P[-n]);
}
template <class T> void Test(qscStackEntry* P, bool value)
{
    At<uint8_t>(P, 1) = value ? 1 : 0;
}

} // namespace qscInline

inline void qscInlineOperators::Execute(qscInlineOp op, qscStackEntry* P)
{
    using qscInline::At;
    using S = int32_t;
    using F = float;
    using B = uint8_t;
    switch (op)
    {
    case qscInlineOp::S32Add:
        At<S>(P, 1) = S32Add(At<S>(P, 2), At<S>(P, 3));
        break;
    case qscInlineOp::S32Sub:
        At<S>(P, 1) = S32Sub(At<S>(P, 2), At<S>(P, 3));
        break;
    case qscInlineOp::S32Mul:
        At<S>(P, 1) = S32Mul(At<S>(P, 2), At<S>(P, 3));
        break;
    case qscInlineOp::S32Div:
        At<S>(P, 1) = S32Div(At<S>(P, 2), At<S>(P, 3));
        break;
    case qscInlineOp::S32Assign:
        At<S>(P, 1) = At<S>(P, 2);
        break;
    case qscInlineOp::S32AssignF32:
        At<S>(P, 1) = S32FromF32(At<F>(P, 2));
        break;
    case qscInlineOp::S32AddAssign:
        At<S>(P, 1) = S32Add(At<S>(P, 1), At<S>(P, 2));
        break;
    case qscInlineOp::S32SubAssign:
        At<S>(P, 1) = S32Sub(At<S>(P, 1), At<S>(P, 2));
        break;
    case qscInlineOp::S32MulAssign:
        At<S>(P, 1) = S32Mul(At<S>(P, 1), At<S>(P, 2));
        break;
    case qscInlineOp::S32DivAssign:
        At<S>(P, 1) = S32Div(At<S>(P, 1), At<S>(P, 2));
        break;
    case qscInlineOp::S32Equal:
        qscInline::Test<S>(P, At<S>(P, 2) == At<S>(P, 3));
        break;
    case qscInlineOp::S32NotEqual:
        qscInline::Test<S>(P, At<S>(P, 2) != At<S>(P, 3));
        break;
    case qscInlineOp::S32Less:
        qscInline::Test<S>(P, At<S>(P, 2) < At<S>(P, 3));
        break;
    case qscInlineOp::S32LessEqual:
        qscInline::Test<S>(P, At<S>(P, 2) <= At<S>(P, 3));
        break;
    case qscInlineOp::S32Greater:
        qscInline::Test<S>(P, At<S>(P, 2) > At<S>(P, 3));
        break;
    case qscInlineOp::S32GreaterEqual:
        qscInline::Test<S>(P, At<S>(P, 2) >= At<S>(P, 3));
        break;
    case qscInlineOp::S32Negate:
        At<S>(P, 1) = S32Sub(0, At<S>(P, 2));
        break;
    case qscInlineOp::F32Add:
        At<F>(P, 1) = At<F>(P, 2) + At<F>(P, 3);
        break;
    case qscInlineOp::F32Sub:
        At<F>(P, 1) = At<F>(P, 2) - At<F>(P, 3);
        break;
    case qscInlineOp::F32Mul:
        At<F>(P, 1) = At<F>(P, 2) * At<F>(P, 3);
        break;
    case qscInlineOp::F32Div: {
        const F divisor = At<F>(P, 3);
        At<F>(P, 1) = divisor == 0.0f ? 0.0f : At<F>(P, 2) / divisor;
        break;
    }
    case qscInlineOp::F32Assign:
        At<F>(P, 1) = At<F>(P, 2);
        break;
    case qscInlineOp::F32AssignS32:
        At<F>(P, 1) = static_cast<F>(At<S>(P, 2));
        break;
    case qscInlineOp::F32AddAssign:
        At<F>(P, 1) = At<F>(P, 1) + At<F>(P, 2);
        break;
    case qscInlineOp::F32SubAssign:
        At<F>(P, 1) = At<F>(P, 1) - At<F>(P, 2);
        break;
    case qscInlineOp::F32MulAssign:
        At<F>(P, 1) = At<F>(P, 1) * At<F>(P, 2);
        break;
    case qscInlineOp::F32DivAssign:
        At<F>(P, 1) = At<F>(P, 1) / At<F>(P, 2);
        break;
    case qscInlineOp::F32Equal:
        qscInline::Test<F>(P, At<F>(P, 2) == At<F>(P, 3));
        break;
    case qscInlineOp::F32NotEqual:
        qscInline::Test<F>(P, At<F>(P, 2) != At<F>(P, 3));
        break;
    case qscInlineOp::F32Less:
        qscInline::Test<F>(P, At<F>(P, 2) < At<F>(P, 3));
        break;
    case qscInlineOp::F32LessEqual:
        qscInline::Test<F>(P, At<F>(P, 2) <= At<F>(P, 3));
        break;
    case qscInlineOp::F32Greater:
        qscInline::Test<F>(P, At<F>(P, 2) > At<F>(P, 3));
        break;
    case qscInlineOp::F32GreaterEqual:
        qscInline::Test<F>(P, At<F>(P, 2) >= At<F>(P, 3));
        break;
    case qscInlineOp::F32Negate:
        At<F>(P, 1) = -At<F>(P, 2);
        break;
    case qscInlineOp::BoolAnd:
        qscInline::Test<B>(P, At<B>(P, 2) != 0 && At<B>(P, 3) != 0);
        break;
    case qscInlineOp::BoolOr:
        qscInline::Test<B>(P, At<B>(P, 2) != 0 || At<B>(P, 3) != 0);
        break;
    case qscInlineOp::BoolAssign:
        At<B>(P, 1) = At<B>(P, 2);
        break;
    case qscInlineOp::BoolAssignS32:
        qscInline::Test<B>(P, At<S>(P, 2) != 0);
        break;
    case qscInlineOp::BoolEqual:
        qscInline::Test<B>(P, (At<B>(P, 2) != 0) == (At<B>(P, 3) != 0));
        break;
    case qscInlineOp::BoolNotEqual:
        qscInline::Test<B>(P, (At<B>(P, 2) != 0) != (At<B>(P, 3) != 0));
        break;
    case qscInlineOp::None:
    case qscInlineOp::Count:
        break;
    }
}
