// qscInlineOperators: finds the natives that the built-in types bound to their operator declarations.
#include "qscInlineOperators.h"

#include "qkVString.h"
#include "qscFunctionCtrl.h"
#include "qscTypeCtrl.h"

namespace {

// The built-in operator declarations performed in place: name, return type, argument types.
struct Declaration
{
    const char* m_Name;
    const char* m_Return;
    const char* m_Arg0;
    // Null for the unary operators, which are looked up with one argument type.
    const char* m_Arg1;
    qscInlineOp m_Op;
};

// Row order matters only when one native is bound to several of these declarations: Classify then
// answers with the earliest row. The argument types separate rows of the same name, as OpAssign on
// s32 with s32 or f32.
constexpr Declaration s_Declarations[] = {
    {"OpAdd", "s32", "s32", "s32", qscInlineOp::S32Add},
    {"OpSub", "s32", "s32", "s32", qscInlineOp::S32Sub},
    {"OpMul", "s32", "s32", "s32", qscInlineOp::S32Mul},
    {"OpDiv", "s32", "s32", "s32", qscInlineOp::S32Div},
    {"OpAssign", "s32", "s32", "s32", qscInlineOp::S32Assign},
    {"OpAssign", "s32", "s32", "f32", qscInlineOp::S32AssignF32},
    {"OpAddAssign", "s32", "s32", "s32", qscInlineOp::S32AddAssign},
    {"OpSubAssign", "s32", "s32", "s32", qscInlineOp::S32SubAssign},
    {"OpMulAssign", "s32", "s32", "s32", qscInlineOp::S32MulAssign},
    {"OpDivAssign", "s32", "s32", "s32", qscInlineOp::S32DivAssign},
    {"TestEqual", "qkBool", "s32", "s32", qscInlineOp::S32Equal},
    {"TestNotEqual", "qkBool", "s32", "s32", qscInlineOp::S32NotEqual},
    {"TestInfStrict", "qkBool", "s32", "s32", qscInlineOp::S32Less},
    {"TestInfEqual", "qkBool", "s32", "s32", qscInlineOp::S32LessEqual},
    {"TestSupStrict", "qkBool", "s32", "s32", qscInlineOp::S32Greater},
    {"TestSupEqual", "qkBool", "s32", "s32", qscInlineOp::S32GreaterEqual},
    {"OpSubUnary", "s32", "s32", nullptr, qscInlineOp::S32Negate},
    {"OpAdd", "f32", "f32", "f32", qscInlineOp::F32Add},
    {"OpSub", "f32", "f32", "f32", qscInlineOp::F32Sub},
    {"OpMul", "f32", "f32", "f32", qscInlineOp::F32Mul},
    {"OpDiv", "f32", "f32", "f32", qscInlineOp::F32Div},
    {"OpAssign", "f32", "f32", "f32", qscInlineOp::F32Assign},
    {"OpAssign", "f32", "f32", "s32", qscInlineOp::F32AssignS32},
    {"OpAddAssign", "f32", "f32", "f32", qscInlineOp::F32AddAssign},
    {"OpSubAssign", "f32", "f32", "f32", qscInlineOp::F32SubAssign},
    {"OpMulAssign", "f32", "f32", "f32", qscInlineOp::F32MulAssign},
    {"OpDivAssign", "f32", "f32", "f32", qscInlineOp::F32DivAssign},
    {"TestEqual", "qkBool", "f32", "f32", qscInlineOp::F32Equal},
    {"TestNotEqual", "qkBool", "f32", "f32", qscInlineOp::F32NotEqual},
    {"TestInfStrict", "qkBool", "f32", "f32", qscInlineOp::F32Less},
    {"TestInfEqual", "qkBool", "f32", "f32", qscInlineOp::F32LessEqual},
    {"TestSupStrict", "qkBool", "f32", "f32", qscInlineOp::F32Greater},
    {"TestSupEqual", "qkBool", "f32", "f32", qscInlineOp::F32GreaterEqual},
    {"OpSubUnary", "f32", "f32", nullptr, qscInlineOp::F32Negate},
    {"OpAnd", "qkBool", "qkBool", "qkBool", qscInlineOp::BoolAnd},
    {"OpOr", "qkBool", "qkBool", "qkBool", qscInlineOp::BoolOr},
    {"OpAssign", "qkBool", "qkBool", "qkBool", qscInlineOp::BoolAssign},
    {"OpAssign", "s32", "qkBool", "s32", qscInlineOp::BoolAssignS32},
    {"TestEqual", "qkBool", "qkBool", "qkBool", qscInlineOp::BoolEqual},
    {"TestNotEqual", "qkBool", "qkBool", "qkBool", qscInlineOp::BoolNotEqual},
};

} // namespace

// Matches by the native's address, not by a function's name or index. A native that none of the
// accepted rows is bound to gives None.
qscInlineOp qscInlineOperators::Classify(qscFunctionCtrl& functions, const qscTypeCtrl& types, qscNativeFunction native)
{
    if (native == nullptr)
        return qscInlineOp::None;
    // The table is searched again only when its entry count differs from the one seen at the last
    // Refresh; otherwise a call costs one scan of the short list.
    if (m_FunctionCount != functions.GetFunctionCount())
        Refresh(functions, types);
    for (const Builtin& builtin : m_Builtins)
        if (builtin.m_Native == native)
            return builtin.m_Op;
    return qscInlineOp::None;
}

// Builds the list from nothing, so natives found in an earlier state of the table do not linger.
void qscInlineOperators::Refresh(qscFunctionCtrl& functions, const qscTypeCtrl& types)
{
    m_Builtins.clear();
    m_FunctionCount = functions.GetFunctionCount();
    qkVString args;
    for (const Declaration& declaration : s_Declarations)
    {
        // One vector serves all rows, so it must be emptied each time or the previous row's types
        // would join the lookup.
        args.clear();
        args.push_back(declaration.m_Arg0);
        if (declaration.m_Arg1 != nullptr)
            args.push_back(declaration.m_Arg1);
        // The lookup goes by name and argument types alone, so the return type has to be compared
        // afterwards: an OpAdd on two s32 that returns f32 would be found here but must not pass
        // as S32Add. The test for a negative index comes first because GetInfo uses the index
        // unchecked.
        const int32_t index = functions.FindFunctionByTypeNames(declaration.m_Name, args);
        // Only the operator entry the compiler itself would call, bound to a native, with the declared result.
        if (index < 0 || functions.GetInfo(index).m_Kind != qscFUNCTION_NATIVE ||
            functions.GetInfo(index).m_OperatorFlag != 1 ||
            functions.GetReturnType(index) != types.FindType(declaration.m_Return) ||
            functions.GetInfo(index).m_Native == nullptr)
            continue;
        // Only accepted rows are stored, so the list can be shorter than the table of
        // declarations. A row that was skipped, for instance because a script function took the
        // operator's place, adds no native for Classify to match.
        m_Builtins.push_back({functions.GetInfo(index).m_Native, declaration.m_Op});
    }
}
