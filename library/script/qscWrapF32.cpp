// qscWrapF32: the f32 natives: arithmetic, assignments, comparisons and the maths functions.
#include "qscWrapF32.h"

#include "qkString.h"
#include "qscNumberNatives.h"
#include "qscTypeCtrl.h"
#include "qscWrapSupport.h"

#include <cmath>

namespace {

using F = float;

// Pi / 180 and its inverse 180 / pi, rounded to float.
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// %g keeps six significant digits and drops trailing zeros: 0.5 gives "0.5" and 1234567 gives
// "1.23457e+06", so the text does not always read back as the same value.
void TextForm(const void* value, qkString& text)
{
    text.Sprintf("%g", static_cast<double>(*static_cast<const F*>(value)));
}

// The f32 rules: IEEE arithmetic, except that "/" by zero gives 0 ("/=" keeps the plain quotient).
struct Arithmetic
{
    static F Add(F a, F b) { return a + b; }
    static F Sub(F a, F b) { return a - b; }
    static F Mul(F a, F b) { return a * b; }
    // Negative zero compares equal to 0.0f and gives 0 as well; a NaN divisor does not, and passes
    // through the division to a NaN result.
    static F Div(F a, F divisor) { return divisor == 0.0f ? 0.0f : a / divisor; }
    // With a divisor of 0, 5 gives infinity and 0 gives NaN, where Div gives 0 for both.
    static F DivAssign(F a, F b) { return a / b; }
    static F Negate(F a) { return -a; }
};

using Natives = qscNumberNatives<F, Arithmetic>;

// The maths natives reach their operands as the shared ones do.
constexpr auto& R = Natives::R;
constexpr auto& A1 = Natives::A1;
constexpr auto& A2 = Natives::A2;

// An s32 beyond 24 significant bits is rounded to a float: 16777217 is stored as 16777216.
void OpAssignS32(qscStackEntry* P)
{
    R(P) = static_cast<F>(qscOperand<int32_t>(P, 2));
}

// Every maths result is stored as a float; the degree forms store the converted angle as a float first.
template <double (*Function)(double)> void Radians(qscStackEntry* P)
{
    R(P) = static_cast<F>(Function(static_cast<double>(A1(P))));
}
// The function is a template argument, so each instance is a plain function that fits the callback
// of a qscNativeRow. Rounding the angle to float first shows in the result: 180 degrees becomes a
// float close to pi, and its sine a tiny nonzero value instead of 0.
template <double (*Function)(double)> void Degrees(qscStackEntry* P)
{
    const F radians = A1(P) * kDegToRad;
    R(P) = static_cast<F>(Function(static_cast<double>(radians)));
}
// The inverse functions give an angle, so the conversion comes after the call here, not before it:
// an arc sine of 1 is about 1.570796 radians, stored as about 90.
template <double (*Function)(double)> void ArcDegrees(qscStackEntry* P)
{
    const F radians = static_cast<F>(Function(static_cast<double>(A1(P))));
    R(P) = radians * kRadToDeg;
}
// std::sin is overloaded; this wrapper and those below each give the templates one function of
// exactly the type double(double).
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
// An argument outside -1 to 1 gives NaN, which is stored as it is; the same holds for ACos.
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
// A negative argument gives NaN; negative zero stays negative zero.
double Sqrt(double x)
{
    return std::sqrt(x);
}
// The first operand is y and the second x, whose signs together pick the quadrant: (1, 0) gives
// about pi / 2 and (0, -1) about pi.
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
    // The maths rows are declared after the shared ones, and only when that call reports success.
    if (!Natives::InitFunctions(types, functions, "f32", "s32", OpAssignS32))
        return;
    // Sqrt is bound through Radians because that template applies its function without converting
    // any angle.
    static const qscNativeRow s_Rows[] = {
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
