// Tests of the choice list of a property that names a script function: which declarations fit its signature.
#include "qpScriptFunctionRestriction.h"

#include "qkString.h"
#include "qkVString.h"
#include "qscRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const qkVector<qkString>& choices)
{
    std::vector<std::string> names;
    for (const qkString& choice : choices)
        names.push_back(choice.c_str());
    return names;
}

qkVString TypeNames(std::initializer_list<const char*> names)
{
    qkVString list;
    for (const char* name : names)
        list.push_back(qkString(name));
    return list;
}

} // namespace

TEST(qpScriptFunctionRestriction, NoRuntimeGivesNoChoice)
{
    qscShutdown();
    ASSERT_EQ(qscGetRuntime(), nullptr);
    qkVector<qkString> choices;
    choices.push_back(qkString("kept"));
    qpScriptFunctionRestriction::GetChoices(qpScriptFunctionRestriction::Signature(), choices);
    EXPECT_EQ(Names(choices), std::vector<std::string>{"kept"});
}

TEST(qpScriptFunctionRestriction, ListsTheDeclarationsOfTheSignatureInTheirOrder)
{
    qscRuntime& runtime = qscInit();
    qscFunctionCtrl& functions = runtime.m_Functions;
    // A signature that no built-in native has: qkString (qkBool, f32, qkString).
    functions.SetAllowRedeclare(true);
    ASSERT_GE(functions.DeclareFunction("OnPick", "qkString", TypeNames({"qkBool", "f32", "qkString"}), 0, 1), 0);
    ASSERT_GE(functions.DeclareFunction("OnDrop", "qkString", TypeNames({"qkBool", "s32", "qkString"}), 0, 2), 0);
    ASSERT_GE(functions.DeclareFunction("OnPeek", "s32", TypeNames({"qkBool", "f32", "qkString"}), 0, 3), 0);
    ASSERT_GE(functions.DeclareFunction("OnShort", "qkString", TypeNames({"qkBool", "f32"}), 0, 4), 0);
    ASSERT_GE(functions.DeclareFunction("OnLong", "qkString", TypeNames({"qkBool", "f32", "qkString", "s32"}), 0, 5),
              0);
    ASSERT_GE(functions.DeclareFunction("OnSwap", "qkString", TypeNames({"f32", "qkBool", "qkString"}), 0, 6), 0);
    // The same name and signature declared again is a second entry, listed again.
    ASSERT_GE(functions.DeclareFunction("OnPick", "qkString", TypeNames({"qkBool", "f32", "qkString"}), 0, 7), 0);
    ASSERT_GE(functions.DeclareFunction("OnLater", "qkString", TypeNames({"qkBool", "f32", "qkString"}), 0, 8), 0);
    functions.SetAllowRedeclare(false);

    const qscTypeCtrl& types = runtime.m_Types;
    qpScriptFunctionRestriction::Signature signature;
    signature.m_ReturnType = types.FindType("qkString");
    for (const char* name : {"qkBool", "f32", "qkString"})
        signature.m_ArgTypes.push_back(types.FindType(name));
    qkVector<qkString> choices;
    qpScriptFunctionRestriction::GetChoices(signature, choices);
    // One argument type, the return type, the count or the order differing leaves a declaration out.
    EXPECT_EQ(Names(choices), (std::vector<std::string>{"OnPick", "OnPick", "OnLater"}));

    // The names are appended after what the list holds.
    qpScriptFunctionRestriction::Signature shorter = signature;
    shorter.m_ArgTypes.pop_back();
    qpScriptFunctionRestriction::GetChoices(shorter, choices);
    EXPECT_EQ(Names(choices), (std::vector<std::string>{"OnPick", "OnPick", "OnLater", "OnShort"}));
    qscShutdown();
}
