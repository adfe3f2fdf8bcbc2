// qscWrapF32: the f32 natives: arithmetic, assignments, comparisons and the maths functions.
#include "qscWrapF32.h"

#include "qkString.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cmath>

namespace {

using F = float;

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

void TextForm(const void* value, qkString& text)
{
    text.Sprintf("%g", static_cast<double>(*static_cast<const F*>(value)));
}

F& R(qscStackEntry* P)
{
    return qscOperand<F>(P, 1);
}
F A1(qscStackEntry* P)
{
    return qscOperand<F>(P, 2);
}
F A2(qscStackEntry* P)
{
    return qscOperand<F>(P, 3);
}
// The two operands of an assignment: the variable and the right-hand value.
F& Lhs(qscStackEntry* P)
{
    return qscOperand<F>(P, 1);
}
F Rhs(qscStackEntry* P)
{
    return qscOperand<F>(P, 2);
}
void SetBool(qscStackEntry* P, bool value)
{
    qscOperand<uint8_t>(P, 1) = value ? 1 : 0;
}

void OpAdd(qscStackEntry* P)
{
    R(P) = A1(P) + A2(P);
}
void OpSub(qscStackEntry* P)
{
    R(P) = A1(P) - A2(P);
}
void OpMul(qscStackEntry* P)
{
    R(P) = A1(P) * A2(P);
}
void OpDiv(qscStackEntry* P)
{
    const F divisor = A2(P);
    R(P) = divisor == 0.0f ? 0.0f : A1(P) / divisor;
}
void OpAssign(qscStackEntry* P)
{
    Lhs(P) = Rhs(P);
}
void OpAssignS32(qscStackEntry* P)
{
    Lhs(P) = static_cast<F>(qscOperand<int32_t>(P, 2));
}
void OpAddAssign(qscStackEntry* P)
{
    Lhs(P) = Lhs(P) + Rhs(P);
}
void OpSubAssign(qscStackEntry* P)
{
    Lhs(P) = Lhs(P) - Rhs(P);
}
void OpMulAssign(qscStackEntry* P)
{
    Lhs(P) = Lhs(P) * Rhs(P);
}
void OpDivAssign(qscStackEntry* P)
{
    Lhs(P) = Lhs(P) / Rhs(P);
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
    R(P) = -A1(P);
}

// Every maths result is stored as a float; the degree forms store the converted angle as a float first.
template <double (*Function)(double)> void Radians(qscStackEntry* P)
{
    R(P) = static_cast<F>(Function(static_cast<double>(A1(P))));
}
template <double (*Function)(double)> void Degrees(qscStackEntry* P)
{
    const F radians = A1(P) * kDegToRad;
    R(P) = static_cast<F>(Function(static_cast<double>(radians)));
}
template <double (*Function)(double)> void ArcDegrees(qscStackEntry* P)
{
    const F radians = static_cast<F>(Function(static_cast<double>(A1(P))));
    R(P) = radians * kRadToDeg;
}
double Sin(double x)
{
    return std::sin(x);
}
double Cos(double x)
{
    return std::cos(x);
}
double Tan(double x)
{
    return std::tan(x);
}
double ASin(double x)
{
    return std::asin(x);
}
double ACos(double x)
{
    return std::acos(x);
}
double ATan(double x)
{
    return std::atan(x);
}
double Sqrt(double x)
{
    return std::sqrt(x);
}
void ATan2Rad(qscStackEntry* P)
{
    R(P) = static_cast<F>(std::atan2(static_cast<double>(A1(P)), static_cast<double>(A2(P))));
}
void ATan2Deg(qscStackEntry* P)
{
    const F radians = static_cast<F>(std::atan2(static_cast<double>(A1(P)), static_cast<double>(A2(P))));
    R(P) = radians * kRadToDeg;
}

} // namespace

void qscWrapF32::InitType(qscTypeCtrl& types)
{
    types.RegisterType("f32", 1, TextForm);
    types.AddAlias("f32", "float");
}

void qscWrapF32::InitFunctions(qscTypeCtrl& types, qscFunctionCtrl& functions)
{
    const int32_t type = types.FindType("f32");
    if (type < 0)
        return;
    qscTypeInfo& info = types.GetTypeInfo(type);
    info.m_Create = qscCreateValue<F>;
    info.m_SlotSize = sizeof(F);

    static const qscNativeRow s_Rows[] = {
        {"OpAdd", "f32", "f32", "f32", 1, OpAdd},
        {"OpSub", "f32", "f32", "f32", 1, OpSub},
        {"OpMul", "f32", "f32", "f32", 1, OpMul},
        {"OpDiv", "f32", "f32", "f32", 1, OpDiv},
        {"OpAssign", "f32", "f32", "f32", 1, OpAssign},
        {"OpAssign", "f32", "f32", "s32", 1, OpAssignS32},
        {"OpAddAssign", "f32", "f32", "f32", 1, OpAddAssign},
        {"OpSubAssign", "f32", "f32", "f32", 1, OpSubAssign},
        {"OpMulAssign", "f32", "f32", "f32", 1, OpMulAssign},
        {"OpDivAssign", "f32", "f32", "f32", 1, OpDivAssign},
        {"TestEqual", "qkBool", "f32", "f32", 1, TestEqual},
        {"TestNotEqual", "qkBool", "f32", "f32", 1, TestNotEqual},
        {"TestInfStrict", "qkBool", "f32", "f32", 1, TestInfStrict},
        {"TestInfEqual", "qkBool", "f32", "f32", 1, TestInfEqual},
        {"TestSupStrict", "qkBool", "f32", "f32", 1, TestSupStrict},
        {"TestSupEqual", "qkBool", "f32", "f32", 1, TestSupEqual},
        {"OpSubUnary", "f32", "f32", nullptr, 1, OpSubUnary},
        {"SinRad", "f32", "f32", nullptr, 0, Radians<Sin>},
        {"CosRad", "f32", "f32", nullptr, 0, Radians<Cos>},
        {"TanRad", "f32", "f32", nullptr, 0, Radians<Tan>},
        {"ASinRad", "f32", "f32", nullptr, 0, Radians<ASin>},
        {"ACosRad", "f32", "f32", nullptr, 0, Radians<ACos>},
        {"ATanRad", "f32", "f32", nullptr, 0, Radians<ATan>},
        {"SinDeg", "f32", "f32", nullptr, 0, Degrees<Sin>},
        {"CosDeg", "f32", "f32", nullptr, 0, Degrees<Cos>},
        {"TanDeg", "f32", "f32", nullptr, 0, Degrees<Tan>},
        {"ASinDeg", "f32", "f32", nullptr, 0, ArcDegrees<ASin>},
        {"ACosDeg", "f32", "f32", nullptr, 0, ArcDegrees<ACos>},
        {"ATanDeg", "f32", "f32", nullptr, 0, ArcDegrees<ATan>},
        {"ATan2Rad", "f32", "f32", "f32", 0, ATan2Rad},
        {"ATan2Deg", "f32", "f32", "f32", 0, ATan2Deg},
        {"Sqrt", "f32", "f32", nullptr, 0, Radians<Sqrt>},
    };
    qscDeclareNatives(functions, s_Rows);
}
