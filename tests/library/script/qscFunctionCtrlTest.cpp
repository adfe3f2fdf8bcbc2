// Tests of the script function table: declarations and redeclarations, resolution by name and exact types,
// native binding and the calling convention, mangled names, and the function block written and read back.
#include "qscFunctionCtrl.h"
#include "qkCString.h"
#include "qscScriptTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table with only the built-in types, so that indexes start at 0.
class qscFunctionTableTest : public testing::Test
{
protected:
    qscFunctionTableTest()
    {
        m_Types.RegisterType("void", 1, nullptr);
        for (const char* name : {"f32", "s32", "qkBool", "qkString"})
            m_Types.RegisterType(name, 1, nullptr);
        m_Functions.SetReport(&m_Report);
    }

    // Gives the type indexes in the order of the names, which is the order FindFunction compares.
    // No name is checked, so callers pass only registered ones.
    qkVector<int32_t> Types(std::initializer_list<const char*> names) const
    {
        qkVector<int32_t> types;
        for (const char* name : names)
            types.push_back(m_Types.FindType(name));
        return types;
    }

    // Must stay above m_Functions: members are built in the order of their declaration, and the
    // function table is constructed from this one.
    qscTypeCtrl m_Types;
    qscFunctionCtrl m_Functions{m_Types};
    qscRecordingReport m_Report;
};

TEST_F(qscFunctionTableTest, SecondDeclarationReturnsTheFirstIndexAndItsReturnTypeWins)
{
    EXPECT_EQ(m_Functions.DeclareFunction1("Random", "s32", "s32", 0), 0);
    EXPECT_TRUE(m_Report.m_Entries.empty());
    // Name without case and argument types identify an entry, the return type does not, so
    // "random" with s32 finds entry 0 although it now returns f32. The message carries the new
    // spelling.
    EXPECT_EQ(m_Functions.DeclareFunction1("random", "f32", "s32", 0), 0);
    ASSERT_EQ(m_Report.m_Entries.size(), 1u);
    EXPECT_FALSE(m_Report.m_Entries[0].m_Error);
    EXPECT_EQ(m_Report.m_Entries[0].m_Message, "Fonction random deja declaree");
    EXPECT_EQ(m_Report.m_Entries[0].m_Line, 0);
    EXPECT_EQ(m_Functions.GetFunctionCount(), 1);
    // The entry is changed in place, so anyone who holds index 0 sees the return type go from s32
    // to f32.
    EXPECT_EQ(m_Functions.GetReturnType(0), m_Types.FindType("f32"));
}

TEST_F(qscFunctionTableTest, LookupsMatchNamesWithoutCaseAndTypesExactly)
{
    const int32_t ints = m_Functions.DeclareFunction2("OpAdd", "s32", "s32", "s32", 1);
    const int32_t floats = m_Functions.DeclareFunction2("OpAdd", "f32", "f32", "f32", 1);
    EXPECT_NE(ints, floats);
    struct Case
    {
        const char* m_Name;
        std::vector<const char*> m_Types;
        int32_t m_Expected;
    };
    // The misses matter as much as the hits: {s32, f32} shows that no argument is converted to fit
    // an overload, and {f32} and {} show that the argument count has to agree too.
    const Case cases[] = {
        {"opadd", {"f32", "f32"}, floats},
        {"OPADD", {"s32", "s32"}, ints},
        {"OpAdd", {"s32", "f32"}, -1},
        {"OpAdd", {"f32"}, -1},
        {"OpAdd", {}, -1},
        {"OpSub", {"s32", "s32"}, -1},
    };
    for (const Case& c : cases)
    {
        qkVector<int32_t> types;
        qkVString names;
        for (const char* name : c.m_Types)
        {
            types.push_back(m_Types.FindType(name));
            names.emplace_back(name);
        }
        EXPECT_EQ(m_Functions.FindFunction(c.m_Name, types), c.m_Expected) << c.m_Name;
        EXPECT_EQ(m_Functions.FindFunctionByTypeNames(c.m_Name, names), c.m_Expected) << c.m_Name;
    }
    EXPECT_EQ(m_Functions.FindFunctionByTypeNames("OpAdd", qscNames({"Vector", "s32"})), -1);
}

TEST_F(qscFunctionTableTest, UnknownTypesRefuseTheDeclaration)
{
    int32_t status = -5;
    EXPECT_EQ(m_Functions.DeclareFunction("Move", "void", qscNames({"s32", "Vector"}), 0, 12, &status), -1);
    // An unknown argument type sets the status to 3, while the unknown return type below sets it
    // to 0 although the result is -1. A caller has to test the returned index as well as the
    // status.
    EXPECT_EQ(status, 3);
    ASSERT_EQ(m_Report.m_Entries.size(), 1u);
    EXPECT_EQ(m_Report.m_Entries[0].m_Message, "Type Vector inconnu");
    EXPECT_EQ(m_Report.m_Entries[0].m_Line, 0);
    m_Report.m_Entries.clear();
    EXPECT_EQ(m_Functions.DeclareFunction("Make", "Vector", qscNames({"s32"}), 0, 12, &status), -1);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(m_Report.m_Entries.size(), 1u);
    EXPECT_EQ(m_Report.m_Entries[0].m_Message, "Type Vector inconnu");
    EXPECT_EQ(m_Report.m_Entries[0].m_Line, 12);
    EXPECT_EQ(m_Functions.GetFunctionCount(), 0);
}

TEST_F(qscFunctionTableTest, MangledNamesCarryTypesAndTheOperatorMark)
{
    const int32_t plain = m_Functions.DeclareFunction2("F", "s32", "f32", "qkString", 0);
    m_Functions.RemoveFunction("F", qscNames({"f32", "qkString"}));
    EXPECT_EQ(m_Functions.GetFunctionCount(), 0);
    EXPECT_EQ(m_Functions.DeclareFunction2("F", "s32", "f32", "qkString", 0), plain);
    // The parts are the name, _R_, the return type and then each argument type, joined by
    // underscores in declaration order.
    EXPECT_STREQ(m_Functions.GetMangledName(plain).c_str(), "F_R_s32_f32_qkString");
    const int32_t op = m_Functions.DeclareFunction2("G", "s32", "f32", "qkString", 1);
    // Operator flag 1 puts an M between the return type and the arguments, so F and G with the
    // same types follow different patterns.
    EXPECT_STREQ(m_Functions.GetMangledName(op).c_str(), "G_R_s32_M_f32_qkString");
    const int32_t none = m_Functions.DeclareFunction("H", "void", qkVString(), 0, 1);
    EXPECT_STREQ(m_Functions.GetMangledName(none).c_str(), "H_R_void");
}

// The calling convention: the result at P[-1], the arguments from P[-2] down; a void function has its
// first argument at P[-1].
qscStackEntry* g_SeenP = nullptr;
// Keeps the P it was given in a global, since a native is a plain function without captured state.
// Other tests bind it only to compare the pointer and never call it.
void NativeNothing(qscStackEntry* P)
{
    g_SeenP = P;
}
// Subtraction shows up swapped operands: reading P[-2] and P[-3] the wrong way round would turn 10
// - 3 into -7.
void NativeSubtract(qscStackEntry* P)
{
    *static_cast<int32_t*>(P[-1]) = *static_cast<int32_t*>(P[-2]) - *static_cast<int32_t*>(P[-3]);
}
// Returns nothing, so there is no result slot and the arguments start one place higher: the source
// at P[-1], the target at P[-2].
void NativeStore(qscStackEntry* P)
{
    *static_cast<int32_t*>(P[-2]) = *static_cast<int32_t*>(P[-1]);
}

TEST_F(qscFunctionTableTest, NativesReadTheirOperandsBelowP)
{
    const int32_t nothing = m_Functions.DeclareFunction("Nothing", "void", qkVString(), 0, -1);
    const int32_t subtract = m_Functions.DeclareFunction2("Subtract", "s32", "s32", "s32", 0);
    const int32_t store = m_Functions.DeclareFunction2("Store", "void", "s32", "s32", 0);
    m_Functions.SetNativeFunction(nothing, NativeNothing);
    m_Functions.SetNativeFunction(subtract, NativeSubtract);
    m_Functions.SetNativeFunction(store, NativeStore);
    EXPECT_FALSE(m_Functions.IsScriptCall(subtract));
    EXPECT_FALSE(m_Functions.IsScriptFunction(subtract));

    qscStackEntry stack[4] = {};
    m_Functions.GetNative(nothing)(stack);
    EXPECT_EQ(g_SeenP, stack);

    int32_t a = 10, b = 3, result = 0;
    qscStackEntry call[3] = {&b, &a, &result}; // pushed last argument first, the result last
    // P points one past the last pushed entry. With call + 3, P[-1] is the result, P[-2] is a = 10
    // and P[-3] is b = 3, which gives 7.
    m_Functions.GetNative(subtract)(call + 3);
    EXPECT_EQ(result, 7);

    int32_t source = 5, target = 0;
    qscStackEntry voidCall[2] = {&target, &source};
    m_Functions.GetNative(store)(voidCall + 2);
    EXPECT_EQ(target, 5);
}

TEST_F(qscFunctionTableTest, ScriptFunctionsKeepTheirIndexAcrossAReset)
{
    int32_t status = -1;
    const int32_t f = m_Functions.DeclareScriptFunction("Tick", "s32", qscNames({"s32", "f32"}),
                                                        qscNames({"count", "speed"}), 0, 3, &status);
    ASSERT_EQ(f, 0);
    EXPECT_EQ(status, 0);
    // Being a script call is settled by the declaration; being a script function waits until
    // SetScriptFunction supplies the code index.
    EXPECT_TRUE(m_Functions.IsScriptCall(f));
    EXPECT_FALSE(m_Functions.IsScriptFunction(f));
    m_Functions.SetScriptFunction(f, 120);
    EXPECT_TRUE(m_Functions.IsScriptFunction(f));
    EXPECT_EQ(m_Functions.GetCodeIndex(f), 120);
    EXPECT_STREQ(m_Functions.GetArgumentName(f, 1).c_str(), "speed");
    EXPECT_EQ(m_Functions.GetArgumentCount(f), 2);
    EXPECT_EQ(m_Functions.GetArgumentType(f, 1), m_Types.FindType("f32"));
    EXPECT_EQ(m_Functions.GetNative(f), nullptr);
    const int32_t native = m_Functions.DeclareFunction1("Abs", "s32", "s32", 1);
    m_Functions.SetNativeFunction(native, NativeNothing);

    // Drops the bodies but no entries: indexes, names and argument types stay valid, and so do
    // bound natives. Code that holds f may go on using it.
    m_Functions.ResetScriptFunctions();
    EXPECT_FALSE(m_Functions.IsScriptFunction(f));
    EXPECT_TRUE(m_Functions.IsScriptCall(f));
    // The code index falls back to 0, so it can't tell by itself whether a body exists;
    // IsScriptFunction does.
    EXPECT_EQ(m_Functions.GetCodeIndex(f), 0);
    EXPECT_STREQ(m_Functions.GetName(f).c_str(), "Tick");
    EXPECT_EQ(m_Functions.FindFunctionByTypeNames("tick", qscNames({"s32", "f32"})), f);
    EXPECT_EQ(m_Functions.GetNative(native), NativeNothing);
    EXPECT_EQ(m_Functions.GetInfo(native).m_OperatorFlag, 1);
    // A recompile declares it again and finds the same entry, with the parameter names it gives.
    EXPECT_EQ(
        m_Functions.DeclareScriptFunction("Tick", "s32", qscNames({"s32", "f32"}), qscNames({"n", "v"}), 0, 3, &status),
        f);
    // Parameter names take no part in the match, so the new ones replace count and speed on the
    // entry that was found.
    EXPECT_STREQ(m_Functions.GetArgumentName(f, 0).c_str(), "n");
}

TEST_F(qscFunctionTableTest, BoundNativeIsNeverRetyped)
{
    const int32_t native = m_Functions.DeclareFunction1("Length", "s32", "qkString", 0);
    m_Functions.SetNativeFunction(native, NativeNothing);
    for (bool allowRedeclare : {false, true})
    {
        m_Functions.SetAllowRedeclare(allowRedeclare);
        m_Report.m_Entries.clear();
        // Only the return type differs, s32 against qkString. A native writes its result through
        // P[-1] as the type it was written for, so a new type in the table would make that write
        // land in the wrong kind of storage.
        EXPECT_EQ(m_Functions.DeclareFunction("length", "qkString", qscNames({"qkString"}), 0, 8), -1);
        ASSERT_EQ(m_Report.m_Entries.size(), 1u);
        EXPECT_TRUE(m_Report.m_Entries[0].m_Error);
        EXPECT_EQ(m_Report.m_Entries[0].m_Line, 8);
        EXPECT_EQ(m_Functions.GetFunctionCount(), 1);
        EXPECT_EQ(m_Functions.GetReturnType(native), m_Types.FindType("s32"));
        EXPECT_EQ(m_Functions.GetNative(native), NativeNothing);
    }
    // The same return type is an ordinary second declaration.
    m_Functions.SetAllowRedeclare(false);
    EXPECT_EQ(m_Functions.DeclareFunction1("Length", "s32", "qkString", 0), native);
}

TEST_F(qscFunctionTableTest, AllowedRedeclarationReplacesOrAppends)
{
    m_Functions.SetAllowRedeclare(true);
    const int32_t first = m_Functions.DeclareFunction1("Go", "s32", "s32", 0);
    const int32_t other = m_Functions.DeclareFunction1("Stay", "s32", "s32", 0);
    // Another return type removes the old entry (later ones move down) and appends the new one.
    const int32_t retyped = m_Functions.DeclareFunction1("Go", "f32", "s32", 0);
    // Go was 0 and Stay 1. Removing Go moves Stay down to 0, and the new Go is appended at 1, so
    // the count stays 2.
    EXPECT_EQ(m_Functions.GetFunctionCount(), 2);
    EXPECT_EQ(retyped, 1);
    // first still holds 0 but that index now names Stay: an index taken before such a
    // redeclaration is stale after it.
    EXPECT_STREQ(m_Functions.GetName(first).c_str(), "Stay");
    (void)other;
    // The same return type appends a second entry; lookups keep finding the older one.
    const int32_t again = m_Functions.DeclareFunction1("Go", "f32", "s32", 0);
    EXPECT_EQ(again, 2);
    EXPECT_EQ(m_Functions.FindFunctionByTypeNames("Go", qscNames({"s32"})), 1);
    // An unknown return type removes nothing.
    EXPECT_EQ(m_Functions.DeclareFunction1("Go", "Vector", "s32", 0), -1);
    // The return type is checked before the old entry is removed, so a failed redeclaration costs
    // nothing: entries 0 to 2 are still there.
    EXPECT_EQ(m_Functions.GetFunctionCount(), 3);
}

// Lookups against a plain scan of the table in order, through a thousand entries (the table's index grows
// many times), names that differ only in case, and removals that move later entries down.
TEST_F(qscFunctionTableTest, LookupsAgreeWithAScanOfTheTableThroughGrowthAndRemovals)
{
    m_Functions.SetAllowRedeclare(true);
    const char* const types[] = {"s32", "f32", "qkBool"};
    // The reference answer: the first entry in table order whose name matches without case and
    // whose argument types are equal, or -1.
    auto scan = [this](const std::string& name, const qkVector<int32_t>& args) {
        for (int32_t i = 0; i < m_Functions.GetFunctionCount(); ++i)
        {
            const qscFunctionInfo& entry = m_Functions.GetInfo(i);
            if (entry.m_ArgTypes == args && qkStrICmp(entry.m_Name.c_str(), name.c_str()) == 0)
                return i;
        }
        return -1;
    };
    auto checkAll = [&](int32_t names) {
        for (int32_t n = 0; n < names; ++n)
            for (const char* type : types)
            {
                // The table was first filled with names in fn, so each hit in the first pass has
                // to ignore case.
                const std::string name = (n % 2 ? "Fn" : "FN") + std::to_string(n);
                const qkVector<int32_t> args = Types({type});
                ASSERT_EQ(m_Functions.FindFunction(name.c_str(), args), scan(name, args)) << name << " " << type;
            }
    };
    // Every fifth name gets a second overload, for instance fn5 with qkBool and s32, so the fill
    // ends at 1200 entries.
    for (int32_t n = 0; n < 1000; ++n)
    {
        const std::string name = "fn" + std::to_string(n);
        m_Functions.DeclareFunction1(name.c_str(), "s32", types[n % 3], 0);
        if (n % 5 == 0)
            m_Functions.DeclareFunction1(name.c_str(), "s32", types[(n + 1) % 3], 0);
    }
    checkAll(1050);
    // A retyped redeclaration removes the old entry and appends the new one; a removal moves the rest down.
    for (int32_t n = 0; n < 1000; n += 7)
        m_Functions.DeclareFunction1(("FN" + std::to_string(n)).c_str(), "f32", types[n % 3], 0);
    // Some names, such as number 56, are in both loops, so a removal is also asked for an entry
    // that has just been moved to the end.
    for (int32_t n = 1; n < 1000; n += 11)
        m_Functions.RemoveFunction(("Fn" + std::to_string(n)).c_str(), qscNames({types[n % 3]}));
    checkAll(1050);
    EXPECT_EQ(m_Functions.FindFunction("", Types({"s32"})), -1);
}

TEST_F(qscFunctionTableTest, NativeOfAnIndexOutsideTheTableIsAnError)
{
    // Nothing is declared yet, so 0 is already outside the table. Both bad indexes give null and
    // one error each, and the caller must not call the result.
    EXPECT_EQ(m_Functions.GetNative(0), nullptr);
    EXPECT_EQ(m_Functions.GetNative(-1), nullptr);
    ASSERT_EQ(m_Report.m_Entries.size(), 2u);
    EXPECT_TRUE(m_Report.m_Entries[0].m_Error);
    EXPECT_EQ(m_Report.m_Entries[0].m_Line, 1);
    EXPECT_EQ(m_Report.m_Entries[0].m_Message,
              "Attention! Risque important de mauvaise exécution lié aux erreurs de compilation!");
}

TEST_F(qscFunctionTableTest, WithoutACompilerReportsGoToTheRegistry)
{
    m_Functions.SetReport(nullptr);
    // Has to be alive before the calls below, since it collects the messages as they are sent.
    qscDefaultCatch reports;
    m_Functions.DeclareFunction1("A", "Vector", "s32", 0);
    m_Functions.GetNative(7);
    ASSERT_EQ(reports.Messages().size(), 2u);
    EXPECT_EQ(reports.Messages()[0], "line -1: Type Vector inconnu");
    EXPECT_EQ(reports.Messages()[1],
              "line 1: Attention! Risque important de mauvaise exécution lié aux erreurs de compilation!");
}

TEST_F(qscFunctionTableTest, FunctionBlockRoundTripLeavesNativesOut)
{
    // The bound native takes index 0 here and Existing takes it in the other table, which is why
    // entries 1 and 2 line up in the loop below.
    const int32_t native = m_Functions.DeclareFunction2("OpAdd", "s32", "s32", "s32", 1);
    m_Functions.SetNativeFunction(native, NativeSubtract);
    int32_t status = 0;
    const int32_t script = m_Functions.DeclareScriptFunction("Run", "void", qscNames({"s32", "qkString"}),
                                                             qscNames({"n", "who"}), 0, 1, &status);
    m_Functions.SetScriptFunction(script, 42);
    m_Functions.DeclareFunction("Later", "f32", qkVString(), 1, 2);

    qscBlockStream block;
    ASSERT_TRUE(m_Functions.Serialize(block.Stream()));
    qscFunctionCtrl back(m_Types);
    // Reading appends to what the table holds: one entry kept and two read make three.
    back.DeclareFunction1("Existing", "s32", "s32", 0);
    ASSERT_TRUE(back.Serialize(block.Rewind()));
    EXPECT_EQ(block.Stream().Tell(), block.Stream().GetLength());

    ASSERT_EQ(back.GetFunctionCount(), 3);
    EXPECT_STREQ(back.GetName(0).c_str(), "Existing");
    for (int32_t i = 1; i < 3; ++i)
    {
        const qscFunctionInfo& read = back.GetInfo(i);
        const qscFunctionInfo& written = m_Functions.GetInfo(i);
        EXPECT_STREQ(read.m_Name.c_str(), written.m_Name.c_str());
        EXPECT_EQ(read.m_ReturnType, written.m_ReturnType);
        EXPECT_EQ(read.m_ArgTypes, written.m_ArgTypes);
        ASSERT_EQ(read.m_ArgNames.size(), written.m_ArgNames.size());
        for (size_t a = 0; a < read.m_ArgNames.size(); ++a)
            EXPECT_STREQ(read.m_ArgNames[a].c_str(), written.m_ArgNames[a].c_str());
        EXPECT_EQ(read.m_OperatorFlag, written.m_OperatorFlag);
        EXPECT_EQ(read.m_Kind, written.m_Kind);
        EXPECT_EQ(read.m_CodeIndex, written.m_CodeIndex);
        EXPECT_EQ(read.m_Native, nullptr);
    }
    EXPECT_STREQ(back.GetMangledName(1).c_str(), "Run_R_void_s32_qkString");
}

TEST_F(qscFunctionTableTest, DamagedFunctionBlocksAreRefusedAndAddNothing)
{
    int32_t status = 0;
    const int32_t script =
        m_Functions.DeclareScriptFunction("Run", "void", qscNames({"s32"}), qscNames({"n"}), 0, 1, &status);
    m_Functions.SetScriptFunction(script, 42);
    qscBlockStream block;
    ASSERT_TRUE(m_Functions.Serialize(block.Stream()));
    const std::vector<uint8_t> whole = block.Bytes();
    // count 4 | name 4+4 | return 4 | arg count 4 | arg 4 | names 4, 4+2 | flag 1 | kind 4 | code 4 | slot 4
    const size_t returnAt = 12, argCountAt = 16, argAt = 20, flagAt = 34, kindAt = 35;
    // Returns a copy of the good block with one field overwritten, low byte first, so each case
    // has a single fault.
    auto with = [&](size_t at, uint32_t value, size_t width) {
        std::vector<uint8_t> bytes = whole;
        for (size_t b = 0; b < width; ++b)
            bytes[at + b] = static_cast<uint8_t>(value >> (8 * b));
        return bytes;
    };
    std::vector<std::vector<uint8_t>> damaged;
    // Every shorter prefix, the empty one included. The block is 47 bytes long, so cases 0 to 46
    // are cuts and those from 47 on are overwritten fields.
    for (size_t n = 0; n < whole.size(); ++n)
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<long>(n));
    damaged.push_back(with(0, 0x7FFFFFFF, 4));
    damaged.push_back(with(returnAt, 77, 4));
    damaged.push_back(with(argCountAt, 0x40000000, 4));
    // As a signed 32-bit index this is -1, so a test against the upper bound alone would let it
    // through.
    damaged.push_back(with(argAt, 0xFFFFFFFF, 4));
    damaged.push_back(with(flagAt, 2, 1));
    damaged.push_back(with(kindAt, 1, 4));
    damaged.push_back(with(kindAt, 9, 4));
    for (size_t i = 0; i < damaged.size(); ++i)
    {
        // A new table for each case, with one entry of its own to show whether a refused block
        // changed anything.
        qscFunctionCtrl target(m_Types);
        target.DeclareFunction1("Existing", "s32", "s32", 0);
        qscDefaultCatch reports;
        qscBytesStream input(damaged[i]);
        EXPECT_FALSE(target.Serialize(input.Stream())) << "case " << i;
        EXPECT_FALSE(reports.Messages().empty()) << "case " << i;
        EXPECT_EQ(target.GetFunctionCount(), 1) << "case " << i;
    }
}

} // namespace
