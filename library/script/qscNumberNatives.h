// qscNumberNatives: the natives the f32 and the s32 types share, written once over the number type.
#pragma once

#include "qscCompleteValueType.h"
#include "qscFunctionCtrl.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cstdint>
#include <functional>

// The arithmetic, assignment and comparison natives of a script number type T. Arith holds the type's own
// rules as static functions: Add, Sub, Mul, Div (for "/") and DivAssign (for "/=") of two values, and Negate
// of one.
template <class T, class Arith> class qscNumberNatives
{
public:
    // Completes the type's record and declares the shared natives in order; otherType is the other number
    // type, whose values assignOther assigns to one of this type. False when the type is not registered.
    static bool InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions, const char* name, const char* otherType,
                              qscNativeFunction assignOther)
    {
        if (qscCompleteValueType<T>(types, name) == nullptr)
            return false;
        const qscNativeRow rows[] = {
            {"OpAdd", name, name, name, 1, Binary<Arith::Add>},
            {"OpSub", name, name, name, 1, Binary<Arith::Sub>},
            {"OpMul", name, name, name, 1, Binary<Arith::Mul>},
            {"OpDiv", name, name, name, 1, Binary<Arith::Div>},
            {"OpAssign", name, name, name, 1, OpAssign},
            {"OpAssign", name, name, otherType, 1, assignOther},
            {"OpAddAssign", name, name, name, 1, Compound<Arith::Add>},
            {"OpSubAssign", name, name, name, 1, Compound<Arith::Sub>},
            {"OpMulAssign", name, name, name, 1, Compound<Arith::Mul>},
            {"OpDivAssign", name, name, name, 1, Compound<Arith::DivAssign>},
            {"TestEqual", "qkBool", name, name, 1, Test<std::equal_to<T>>},
            {"TestNotEqual", "qkBool", name, name, 1, Test<std::not_equal_to<T>>},
            {"TestInfStrict", "qkBool", name, name, 1, Test<std::less<T>>},
            {"TestInfEqual", "qkBool", name, name, 1, Test<std::less_equal<T>>},
            {"TestSupStrict", "qkBool", name, name, 1, Test<std::greater<T>>},
            {"TestSupEqual", "qkBool", name, name, 1, Test<std::greater_equal<T>>},
            {"OpSubUnary", name, name, nullptr, 1, OpSubUnary},
        };
        qscDeclareNatives(functions, rows);
        return true;
    }

    // The result and the two arguments of a native; for an assignment the result is the variable and the
    // first argument the right-hand value.
    static T& R(qscStackEntry* P) { return qscOperand<T>(P, 1); }
    static T A1(qscStackEntry* P) { return qscOperand<T>(P, 2); }
    static T A2(qscStackEntry* P) { return qscOperand<T>(P, 3); }

private:
    template <T (*Op)(T, T)> static void Binary(qscStackEntry* P) { R(P) = Op(A1(P), A2(P)); }
    template <T (*Op)(T, T)> static void Compound(qscStackEntry* P) { R(P) = Op(R(P), A1(P)); }
    template <class Compare> static void Test(qscStackEntry* P)
    {
        qscOperand<uint8_t>(P, 1) = Compare()(A1(P), A2(P)) ? 1 : 0;
    }
    static void OpAssign(qscStackEntry* P) { R(P) = A1(P); }
    static void OpSubUnary(qscStackEntry* P) { R(P) = Arith::Negate(A1(P)); }
};
