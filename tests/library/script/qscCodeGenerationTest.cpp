// Tests of the code generator: golden byte-code dumps of expressions, calls, arrays, conditions and loops,
// the frame layout, line records and what analysis refuses.
#include "qscCompilerTestSupport.h"
#include "qscOpCode.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

using qscCodeGenerationTest = qscCompilerTest;

TEST_F(qscCodeGenerationTest, OperatorsBecomeNativeCallsWithTheirOwnTemporaries)
{
    // The frame is laid out before the statements. A constant takes one slot; an s32 temporary or
    // local takes two and is addressed by the upper one. The constants are [0] to [2], the
    // temporaries [4] and [6], and x is [8]. Nothing is folded: 2 * 3 goes to [4], then 1 + [4] to
    // [6], then [6] to x.
    ASSERT_TRUE(CompileText("void f()\n{\n    s32 x = 1 + 2 * 3;\n}\n"));
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_CONST 1\n"
                      "   6  OP_CONST 2\n"
                      "   8  OP_CONST 3\n"
                      "  10  OP_TEMP s32\n"
                      "  12  OP_TEMP s32\n"
                      "  14  OP_LOCAL s32\n"
                      "  16  OP_CALL_NATIVE OpMul_R_s32_M_s32_s32 ([2] [1] [4])\n"
                      "  22  OP_CALL_NATIVE OpAdd_R_s32_M_s32_s32 ([4] [0] [6])\n"
                      "  28  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([6] [8])\n"
                      "  33  OP_RETURN\n");
    // The entry point is the word after the header.
    EXPECT_EQ(m_Functions.GetCodeIndex(m_Functions.FindFunctionByTypeNames("f", {})), 4);
}

TEST_F(qscCodeGenerationTest, CallsPushTheLastArgumentFirstThenTheResult)
{
    // Inside a function the result is at slot -1 and the parameters follow downwards: a at -2, b
    // at -3, c at -4. Pushing c first and the result last produces this layout, so changing the
    // push order would make the callee read the wrong operands.
    ASSERT_TRUE(CompileText("s32 g(s32 a, f32 b, s32 c) { return a; }\n"
                            "void f(s32 a, f32 b, s32 c) { s32 r; r = g(a, b, c); }\n"));
    // "return a" is an assignment from [-2] to [-1] followed by OP_RETURN. The second OP_RETURN
    // closes the function whether or not its last statement returned. In f the call's result goes
    // to the temporary [3] and is then assigned to r in [1].
    EXPECT_EQ(DumpFrom("g", {"s32", "f32", "s32"}), "   7  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([-2] [-1])\n"
                                                    "  12  OP_RETURN\n"
                                                    "  13  OP_RETURN\n"
                                                    "  14  OP_NAME f_R_void_s32_f32_s32\n"
                                                    "  21  OP_LOCAL s32\n"
                                                    "  23  OP_TEMP s32\n"
                                                    "  25  OP_CALL_SCRIPT g_R_s32_s32_f32_s32 ([-4] [-3] [-2] [3])\n"
                                                    "  32  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([3] [1])\n"
                                                    "  37  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, VoidScriptCallsKeepSlotMinusOneForTheResult)
{
    // The callee reads its first parameter at slot -2 whether it returns a value or not, so a call of a void
    // script function passes one void slot in the result's place; a void native gets no result operand.
    ASSERT_TRUE(CompileText("void show(s32 v, s32 w) { }\n"
                            "void f() { show(1, 2); show(3, 4); }\n"));
    // The void temporary takes a single slot, [2], and both calls pass it, since nothing is stored
    // there. The second call's constants therefore follow at [3] and [4].
    EXPECT_EQ(DumpFrom("f", {}), "  12  OP_CONST 1\n"
                                 "  14  OP_CONST 2\n"
                                 "  16  OP_TEMP void\n"
                                 "  18  OP_CONST 3\n"
                                 "  20  OP_CONST 4\n"
                                 "  22  OP_CALL_SCRIPT show_R_void_s32_s32 ([1] [0] [2])\n"
                                 "  28  OP_CALL_SCRIPT show_R_void_s32_s32 ([4] [3] [2])\n"
                                 "  34  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, IfWithoutElseJumpsPastTheAssignment)
{
    ASSERT_TRUE(CompileText("qkBool c;\ns32 a;\nvoid f()\n{\n    if (c) a = 1;\n}\n"));
    // The jump is taken when c is false and leads to word 16, just after the assignment. That
    // address is unknown when the jump is emitted, so a placeholder stands there until the body is
    // complete.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_CONST 1\n"
                      "   6  OP_JUMP_IF_FALSE G:c -> 16\n"
                      "  10  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([0] G:a)\n"
                      "  16  OP_RETURN\n");
    // A placeholder left behind would be used as a jump target at run time, so the whole code is
    // searched for one.
    for (int32_t i = 0; i < m_Code.Size(); ++i)
        EXPECT_NE(m_Code.GetWord(i), static_cast<uint32_t>(qscJUMP_PLACEHOLDER)) << i;
}

TEST_F(qscCodeGenerationTest, IfElseWhileAndForPatchTheirJumps)
{
    ASSERT_TRUE(CompileText("s32 n;\nvoid f()\n{\n"
                            "    s32 i;\n"
                            "    if (n > 0) n = 1; else n = 2;\n"
                            "    while (n < 9) n += 1;\n"
                            "    for (i = 0; i < n; i++) WaitTrame();\n"
                            "}\n"));
    // The while loop jumps back from 66 to 50, where its condition is computed again. The for loop
    // runs its start assignment once at 68, then returns to the condition at 73; its step at 84
    // comes after the body. Equal constants are not shared: each use has its own slot. WaitTrame
    // becomes an instruction of its own, not a native call.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_LOCAL s32\n"
                      "   6  OP_CONST 0\n"
                      "   8  OP_TEMP qkBool\n"
                      "  10  OP_CONST 1\n"
                      "  12  OP_CONST 2\n"
                      "  14  OP_CONST 9\n"
                      "  16  OP_TEMP qkBool\n"
                      "  18  OP_CONST 1\n"
                      "  20  OP_CONST 0\n"
                      "  22  OP_TEMP qkBool\n"
                      "  24  OP_CONST 1\n"
                      "  26  OP_CALL_NATIVE TestSupStrict_R_qkBool_M_s32_s32 ([2] G:n [4])\n"
                      "  33  OP_JUMP_IF_FALSE [4] -> 44\n"
                      "  36  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([5] G:n)\n"
                      "  42  OP_JUMP -> 50\n"
                      "  44  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([6] G:n)\n"
                      "  50  OP_CALL_NATIVE TestInfStrict_R_qkBool_M_s32_s32 ([7] G:n [9])\n"
                      "  57  OP_JUMP_IF_FALSE [9] -> 68\n"
                      "  60  OP_CALL_NATIVE OpAddAssign_R_s32_M_s32_s32 ([10] G:n)\n"
                      "  66  OP_JUMP -> 50\n"
                      "  68  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([11] [1])\n"
                      "  73  OP_CALL_NATIVE TestInfStrict_R_qkBool_M_s32_s32 (G:n [1] [13])\n"
                      "  80  OP_JUMP_IF_FALSE [13] -> 91\n"
                      "  83  OP_WAIT_FRAME\n"
                      "  84  OP_CALL_NATIVE OpAddAssign_R_s32_M_s32_s32 ([14] [1])\n"
                      "  89  OP_JUMP -> 73\n"
                      "  91  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, IncrementAddsOneAndAUsedValueIsTheOldOne)
{
    ASSERT_TRUE(CompileText("void f()\n{\n    s32 i;\n    f32 x;\n    i--;\n    i = x++;\n}\n"));
    // The unused i-- needs no temporary: it subtracts the constant in [4] directly. For i = x++
    // the old x is copied to [7] before 1 is added, and [7] is what i receives, converted to s32.
    // The step has the variable's type: 1065353216 is the bit pattern of 1.0 as an f32.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_LOCAL s32\n"
                      "   6  OP_LOCAL f32\n"
                      "   8  OP_CONST 1\n"
                      "  10  OP_CONST 1065353216\n"
                      "  12  OP_TEMP f32\n"
                      "  14  OP_CALL_NATIVE OpSubAssign_R_s32_M_s32_s32 ([4] [1])\n"
                      "  19  OP_CALL_NATIVE OpAssign_R_f32_M_f32_f32 ([3] [7])\n"
                      "  24  OP_CALL_NATIVE OpAddAssign_R_f32_M_f32_f32 ([5] [3])\n"
                      "  29  OP_CALL_NATIVE OpAssign_R_s32_M_s32_f32 ([7] [1])\n"
                      "  34  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, ConditionsAreTestedOnTheirWholeValue)
{
    // The jump reads one byte: an s32 condition is first made a qkBool (256 is true), an f32 one is compared
    // with 0; a qkBool array element is copied out, since the jump takes a plain operand.
    ASSERT_TRUE(CompileText("s32 n;\nf32 x;\nqkBool b[2];\n"
                            "void f()\n{\n    if (n) n = 0;\n    while (x) x = 0.0;\n    if (b[1]) n = 1;\n}\n"));
    // Each converted condition lies inside the code its loop repeats: the while jumps back to 35,
    // the comparison, not to the jump at 42. Otherwise the byte in [5] would keep its first value
    // and the loop could not end when x becomes 0. The array element b[1] is copied to [9] first
    // and tested there.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_TEMP qkBool\n"
                      "   6  OP_CONST 0\n"
                      "   8  OP_CONST 0\n"
                      "  10  OP_TEMP qkBool\n"
                      "  12  OP_CONST 0\n"
                      "  14  OP_CONST 1\n"
                      "  16  OP_TEMP qkBool\n"
                      "  18  OP_CONST 1\n"
                      "  20  OP_CALL_NATIVE OpAssign_R_s32_M_qkBool_s32 (G:n [1])\n"
                      "  26  OP_JUMP_IF_FALSE [1] -> 35\n"
                      "  29  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([2] G:n)\n"
                      "  35  OP_CALL_NATIVE TestNotEqual_R_qkBool_M_f32_f32 ([3] G:x [5])\n"
                      "  42  OP_JUMP_IF_FALSE [5] -> 53\n"
                      "  45  OP_CALL_NATIVE OpAssign_R_f32_M_f32_f32 ([6] G:x)\n"
                      "  51  OP_JUMP -> 35\n"
                      "  53  OP_CALL_NATIVE OpAssign_R_qkBool_M_qkBool_qkBool (A{G:b_0, [7]} [9])\n"
                      "  61  OP_JUMP_IF_FALSE [9] -> 70\n"
                      "  64  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([10] G:n)\n"
                      "  70  OP_RETURN\n");
    // The conversion that the jump then tests makes 256, whose first byte is 0, a true qkBool.
    qscNativeFunction convert = m_Functions.GetNative(static_cast<int32_t>(m_Code.GetWord(21)));
    // The native was found through the word after the OP_CALL_NATIVE at 20, which holds the
    // function's number. This runs the very conversion the generator chose.
    ASSERT_NE(convert, nullptr);
    int32_t value = 256;
    uint8_t condition = 0;
    qscStackEntry stack[2] = {&value, &condition};
    // A native receives the address just past the last pushed entry and finds its operands below
    // it. The value was pushed first and the variable last, in the same order as in the dump.
    convert(stack + 2);
    EXPECT_EQ(condition, 1);
}

TEST_F(qscCodeGenerationTest, LocalArraysHaveADescriptorTwoSlotsBelowTheirFirstElement)
{
    ASSERT_TRUE(CompileText("void f()\n{\n    s32 t[2][3];\n    s32 i;\n    t[1][2] = t[i][0];\n}\n"));
    // The descriptor is the constant in [0] and the elements start at [2], two slots apart, so the
    // six of them end at [12] and i is [14]. An element operand names the first element and then
    // its indexes: t[i][0] is [2] with [14] and [17], t[1][2] is [2] with [15] and [16].
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_CONST 131075\n"
                      "   6  OP_LOCAL s32\n"
                      "   8  OP_LOCAL s32\n"
                      "  10  OP_LOCAL s32\n"
                      "  12  OP_LOCAL s32\n"
                      "  14  OP_LOCAL s32\n"
                      "  16  OP_LOCAL s32\n"
                      "  18  OP_LOCAL s32\n"
                      "  20  OP_CONST 1\n"
                      "  22  OP_CONST 2\n"
                      "  24  OP_CONST 0\n"
                      "  26  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 (A{[2], [14], [17]} A{[2], [15], [16]})\n"
                      "  37  OP_RETURN\n");
    // The first dimension is in the upper 16 bits and the second in the lower ones.
    EXPECT_EQ(131075, (2 << 16) | 3);
}

TEST_F(qscCodeGenerationTest, GlobalArraysUseTheirFirstElementAndOneIndexPerDimension)
{
    ASSERT_TRUE(CompileText("s32 a[5];\ns32 m[2][3];\nvoid f()\n{\n    a[4] = m[1][2];\n    a[a[0]] = 1;\n}\n"));
    // The descriptor is registered immediately before element 0. An operand names the first
    // element, and the number below it leads to the dimensions, so the two entries must stay
    // neighbours.
    const int32_t first = m_Globals.FindGlobal("a_0");
    ASSERT_EQ(m_Globals.FindGlobal("qsc_globarray_a"), first - 1);
    // A one-dimensional global stores 1 as its second dimension, and its operands carry a single
    // index.
    EXPECT_EQ(*static_cast<int32_t*>(m_Globals.GetStorage(first - 1)), (5 << 16) | 1);
    // Elements are registered row by row: [1][2] of a [2][3] array is 1 * 3 + 2 = 5 places after
    // [0][0].
    EXPECT_EQ(m_Globals.FindGlobal("m_1_2"), m_Globals.FindGlobal("m_0_0") + 5);
    // An index that is an array element itself is copied into an s32 temporary first.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_CONST 4\n"
                      "   6  OP_CONST 1\n"
                      "   8  OP_CONST 2\n"
                      "  10  OP_CONST 0\n"
                      "  12  OP_TEMP s32\n"
                      "  14  OP_CONST 1\n"
                      "  16  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 (A{G:m_0_0, [1], [2]} A{G:a_0, [0]})\n"
                      "  28  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 (A{G:a_0, [3]} [5])\n"
                      "  36  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([6] A{G:a_0, [5]})\n"
                      "  44  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, ExternArraysAreSelectedBeforeAnyFileDefinesThem)
{
    // The descriptors of extern arrays have no storage yet; the elements are selected all the same.
    ASSERT_TRUE(CompileText("extern s32 t[3];\nextern s32 m[2][2];\nvoid f()\n{\n    t[1] = m[1][0];\n}\n"));
    // The descriptor is already known by name but has no memory, so the generator must take the
    // dimensions from the declaration and must not read them through this null pointer.
    EXPECT_EQ(m_Globals.GetStorage(m_Globals.FindGlobal("qsc_globarray_m")), nullptr);
    EXPECT_EQ(Dump(10), "  10  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 (A{G:m_0_0, [1], [2]} A{G:t_0, [0]})\n"
                        "  22  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, WordsCarryTheLineOfTheirNode)
{
    ASSERT_TRUE(CompileText("s32 g;\nvoid f()\n{\n    g = 1;\n\n    g = 2;\n}\n", "c:\\scripts\\lines.scp"));
    // Header, frame and the closing return carry no line; the statements carry theirs.
    EXPECT_EQ(m_Code.LineRecord(0).m_Line, 0);
    EXPECT_EQ(m_Code.LineRecord(4).m_Line, 0);
    // The header takes words 0 to 3 and the two constants words 4 to 7, so the first statement
    // begins at 8. Each assignment to a global fills six words, which gives the two ranges checked
    // below.
    EXPECT_EQ(m_Code.GetWord(8), static_cast<uint32_t>(OP_CALL_NATIVE));
    for (int32_t i = 8; i < 14; ++i)
        EXPECT_EQ(m_Code.LineRecord(i).m_Line, 4) << i;
    for (int32_t i = 14; i < 20; ++i)
        EXPECT_EQ(m_Code.LineRecord(i).m_Line, 6) << i;
    EXPECT_EQ(m_Code.LineRecord(m_Code.Size() - 1).m_Line, 0);
    EXPECT_STREQ(m_BreakPoints.GetFileName(m_Code.LineRecord(8)).c_str(), "c:\\scripts\\lines.scp");
    qkString file;
    int32_t line = 0;
    ASSERT_TRUE(m_BreakPoints.GetFunctionPlace(m_Functions.FindFunctionByTypeNames("f", {}), file, line));
    // The place recorded for the function is the line of its closing brace, not that of its name.
    EXPECT_EQ(line, 7);
}

TEST_F(qscCodeGenerationTest, NamedLocalsReachTheDebuggerOnce)
{
    // Frame slots of locals are listed once each; parameters, below slot 0, are not.
    ASSERT_TRUE(CompileText("void f(s32 p)\n{\n    s32 x;\n    x = p;\n    x = 2;\n}\n"));
    // x is used twice after its declaration, yet it has one entry. Its slot is 1 because a local
    // takes two slots and is addressed by the upper one.
    const auto* locals = m_BreakPoints.GetLocalVariables(m_Functions.FindFunctionByTypeNames("f", {"s32"}));
    ASSERT_NE(locals, nullptr);
    ASSERT_EQ(locals->size(), 1u);
    EXPECT_STREQ((*locals)[0].m_Name.c_str(), "x");
    EXPECT_EQ((*locals)[0].m_Slot, 1);
    EXPECT_EQ((*locals)[0].m_Type, m_Types.FindType("s32"));
}

TEST_F(qscCodeGenerationTest, ALocalDeclaredTwiceKeepsItsFirstSlot)
{
    ASSERT_TRUE(CompileText("void f()\n{\n    s32 x;\n    s32 x;\n    x = 3;\n}\n"));
    // Both declarations take room in the frame, at [1] and [3], but the name stays bound to the
    // first, so the assignment writes [1].
    EXPECT_EQ(Dump(4), "   4  OP_LOCAL s32\n"
                       "   6  OP_LOCAL s32\n"
                       "   8  OP_CONST 3\n"
                       "  10  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([4] [1])\n"
                       "  15  OP_RETURN\n");
}

TEST_F(qscCodeGenerationTest, NegatedInitializersFoldConstantsAndNegateOtherPrimaries)
{
    ASSERT_TRUE(CompileText("void f()\n{\n    s32 a = -4;\n    f32 b = -2.5;\n    s32 c = -a;\n}\n"));
    // A minus before a literal goes into the constant itself: -1071644672 is the bit pattern of
    // -2.5 as an f32. A minus before a variable needs code, so -a is computed by OpSubUnary into
    // the temporary [7] and then assigned to c.
    EXPECT_EQ(Dump(4), "   4  OP_CONST -4\n"
                       "   6  OP_LOCAL s32\n"
                       "   8  OP_CONST -1071644672\n"
                       "  10  OP_LOCAL f32\n"
                       "  12  OP_TEMP s32\n"
                       "  14  OP_LOCAL s32\n"
                       "  16  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([0] [2])\n"
                       "  21  OP_CALL_NATIVE OpAssign_R_f32_M_f32_f32 ([3] [5])\n"
                       "  26  OP_CALL_NATIVE OpSubUnary_R_s32_M_s32 ([2] [7])\n"
                       "  31  OP_CALL_NATIVE OpAssign_R_s32_M_s32_s32 ([7] [9])\n"
                       "  36  OP_RETURN\n");
}

// Pairs a script with the first report it must cause, written as E, the line number and the
// message. The texts are compared whole, so a change of wording in the compiler has to be repeated
// here.
struct AnalysisCase
{
    const char* m_Source;
    const char* m_Report;
};

// Names each case in the test list by a digest of its source, the same on every run.
void PrintTo(const AnalysisCase& value, std::ostream* os)
{
    *os << "source_" << std::hex << std::hash<std::string>()(value.m_Source);
}

// Joins the compiler fixture with the table of cases, so each case starts from a fresh compiler.
class qscAnalysisErrorTest : public qscCompilerTest, public testing::WithParamInterface<AnalysisCase>
{
};

TEST_P(qscAnalysisErrorTest, ReportsTheErrorAtItsLineAndFailsTheFile)
{
    EXPECT_FALSE(CompileText(GetParam().m_Source));
    const std::vector<std::string> errors = Errors();
    ASSERT_FALSE(errors.empty());
    // Only the first report is compared, because one mistake may lead to further reports.
    EXPECT_EQ(errors[0], GetParam().m_Report);
    EXPECT_TRUE(m_BreakPoints.IsFileFailed("c:\\scripts\\test.scp"));
}

// Some cases depend on limits or on natives that do not exist. s32 plus f32 has no OpAdd, and
// qkBool has no OpSubUnary. t[40][40] has 1600 elements, which at two slots each need 3200 and
// exceed the frame of 2048. A one-dimensional array used with two indexes is reported as an
// unknown array.
INSTANTIATE_TEST_SUITE_P(
    Cases, qscAnalysisErrorTest,
    testing::Values(AnalysisCase{"void f()\n{\n    x = 1;\n    s32 x;\n}\n", "E 3: Variable x inconnue"},
                    AnalysisCase{"void f()\n{\n    s32 a;\n    a = a + 1.5;\n}\n",
                                 "E 4: paramètres de OpAdd non valides (vérifier si types identiques)"},
                    AnalysisCase{"void f()\n{\n    g(1);\n}\n", "E 3: fonction g inconnue"},
                    AnalysisCase{"void f()\n{\n    nosuch v;\n}\n", "E 3: type nosuch inconnu"},
                    AnalysisCase{"void f()\n{\n    void v;\n}\n", "E 3: on ne peut déclarer une variable de type void"},
                    AnalysisCase{"void f()\n{\n    s32 t[2];\n    t[0][1] = 1;\n}\n",
                                 "E 4: Variable tableau t inconnue"},
                    AnalysisCase{"void f()\n{\n    s32 t[2];\n    f32 i;\n    t[i] = 1;\n}\n",
                                 "E 5: index of array t must be an s32, not f32"},
                    AnalysisCase{"void f()\n{\n    qkString s;\n    s = 1;\n}\n", "E 4: Fonction Assign inconnue"},
                    AnalysisCase{"void f()\n{\n    return 1;\n}\n", "E 3: Fonction Assign inconnue"},
                    AnalysisCase{"void f()\n{\n    qkString s;\n    if (s) s = \"a\";\n}\n",
                                 "E 4: a condition of type qkString has no truth value"},
                    AnalysisCase{"void f()\n{\n    qkBool b;\n    b = -b;\n}\n",
                                 "E 4: paramètres de OpSubUnary non valides (vérifier si types identiques)"},
                    AnalysisCase{"void f()\n{\n    s32 a;\n    a = 3++;\n}\n",
                                 "E 4: OpAddOneUnary needs a variable or an array element"},
                    AnalysisCase{"void f()\n{\n    qkString s[2];\n}\n",
                                 "E 3: local array s of type qkString is refused: the elements of a local array "
                                 "must be of a type that fills one stack entry (s32, f32, qkBool)"},
                    AnalysisCase{"void f()\n{\n    s32 t[40][40];\n}\n",
                                 "E 3: local array t [40][40] does not fit in the frame of 2048 slots"},
                    AnalysisCase{"s32 big[70000];\n",
                                 "E 1: array big [70000][1] is refused: each dimension from 1 to 65535, at most "
                                 "65536 elements"}));

TEST_F(qscCodeGenerationTest, AFailedFunctionKeepsItsFrameAndReturnButNoStatements)
{
    EXPECT_FALSE(CompileText("void f()\n{\n    s32 a;\n    a = b;\n}\n"));
    // The function still has a header, a frame and a return, so its entry point leads to code that
    // ends properly although the assignment is gone.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_LOCAL s32\n"
                      "   6  OP_RETURN\n");
}

// Each function's analysis reports its names, then its generation (which keeps no code of it) the
// assignments that found no operator for them: every error of the file in one compile.
TEST_F(qscCodeGenerationTest, AnalysisAndGenerationReportEveryErrorOfTheFile)
{
    EXPECT_FALSE(CompileText("void f()\n{\n    a = 1;\n}\nvoid g()\n{\n    b = 2;\n    c = 3;\n}\n"));
    // The order is by function and then by phase, not by line. In g both unknown names at 7 and 8
    // are reported before the two failed assignments, which go back to 7. Sorting the reports or
    // stopping at the first error would break this list.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"E 3: Variable a inconnue", "E 3: Fonction Assign inconnue",
                                                  "E 7: Variable b inconnue", "E 8: Variable c inconnue",
                                                  "E 7: Fonction Assign inconnue", "E 8: Fonction Assign inconnue"}));
    // The constants 1, 2 and 3 keep their places because the frame is emitted apart from the
    // statements. g follows directly after f, so an error in one function does not keep the next
    // from being compiled.
    EXPECT_EQ(Dump(), "   0  OP_NAME f_R_void\n"
                      "   4  OP_CONST 1\n"
                      "   6  OP_RETURN\n"
                      "   7  OP_NAME g_R_void\n"
                      "  11  OP_CONST 2\n"
                      "  13  OP_CONST 3\n"
                      "  15  OP_RETURN\n");
}

} // namespace
