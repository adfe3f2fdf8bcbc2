// Tests of the scanner and the parser: tokens, literals, comments and skipped regions, the exact syntax
// error texts, recovery, the stack limit, and what the productions declare.
#include "qscCompilerTestSupport.h"

#include <functional>
#include <ostream>
#include <string>

namespace {

using qscParserTest = qscCompilerTest;

TEST_F(qscParserTest, KeywordsWinOnlyAsWholeWords)
{
    ASSERT_TRUE(CompileText("s32 iff, WAITTRAME, While, returned;\n"));
    for (const char* name : {"iff", "WAITTRAME", "While", "returned"})
        EXPECT_GE(m_Globals.FindGlobal(name), 0) << name;
    EXPECT_TRUE(s_Reports.empty());
}

TEST_F(qscParserTest, NumbersScanAsIntegersAndFloats)
{
    ASSERT_TRUE(CompileText("void f()\n{\n    f32 a = 1.5;\n    f32 b = .5;\n    s32 c = 42;\n}\n"));
    EXPECT_NE(Dump().find("OP_CONST 1069547520"), std::string::npos); // 1.5
    EXPECT_NE(Dump().find("OP_CONST 1056964608"), std::string::npos); // 0.5
    EXPECT_NE(Dump().find("OP_CONST 42"), std::string::npos);
    // "5." is the integer 5 followed by a '.' that the grammar does not know.
    EXPECT_FALSE(CompileText("void g()\n{\n    s32 c = 5.;\n}\n"));
    EXPECT_EQ(Errors()[0].rfind("E 3: parse error", 0), 0u) << Errors()[0];
}

TEST_F(qscParserTest, StringLiteralsDecodeQuotesAndNewlinesOnly)
{
    ASSERT_TRUE(CompileText(
        "void f()\n{\n    qkString s;\n    s = \"a\\nb\";\n    s = \"q\\\"t\\tz\";\n    s = \"two\nlines\";\n"
        "    s32 n;\n    n = 1;\n}\n"));
    auto value = [&](const char* name) {
        const int32_t index = m_Globals.FindGlobal(name);
        return index >= 0 ? std::string(static_cast<const qkString*>(m_Globals.GetStorage(index))->c_str())
                          : std::string("<none>");
    };
    EXPECT_EQ(value("qscSTRING0"), "a\r\nb");
    EXPECT_EQ(value("qscSTRING1"), "q\"t\\tz");
    EXPECT_EQ(value("qscSTRING2"), "two\nlines");
    // A line break inside a literal is not counted: n = 1 stands on line 9 of the text, counted as 8.
    EXPECT_EQ(m_Code.LineRecord(m_Code.Size() - 2).m_Line, 8);
}

TEST_F(qscParserTest, CommentsAndIfRegionsAreSkippedAndCountLines)
{
    ASSERT_TRUE(CompileText("// one\n/* two\nthree */\n#ifdef NOTHING\n garbage ( ;\n#endif\ns32 g;\nvoid f()\n{\n"
                            "    g = 1;\n}\n"));
    EXPECT_EQ(m_Code.LineRecord(m_Code.Size() - 2).m_Line, 10);
    // The comparison with "#endif" restarts after a mismatch with the next character, so "##endif" ends
    // nothing; the region closes at the next plain "#endif".
    ASSERT_TRUE(CompileText("#if 0\n##endif\n garbage\n#endif\ns32 h;\n"));
    EXPECT_GE(m_Globals.FindGlobal("h"), 0);
}

TEST_F(qscParserTest, UnterminatedCommentPrintsItsLineAndEndsTheTokens)
{
    testing::internal::CaptureStdout();
    const bool result = CompileText("s32 a;\n\n\n\n\n\n\n\n\n\n\n/* from line 12\ns32 b;\n");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(result);
    EXPECT_EQ(out, "la fin du commentaire /* commencant a la ligne 12 n'a pas ete trouvee");
    EXPECT_GE(m_Globals.FindGlobal("a"), 0);
    EXPECT_LT(m_Globals.FindGlobal("b"), 0);

    testing::internal::CaptureStdout();
    EXPECT_TRUE(CompileText("s32 c;\n#if 1\ns32 d;\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "le commentaire #else commencant a la ligne 2 n'a pas ete suivi d'un #endif");
    EXPECT_LT(m_Globals.FindGlobal("d"), 0);
}

TEST_F(qscParserTest, IncludePrintsItsLineAndDoesNothingElse)
{
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CompileText("\n#include \"other.scp\"\ns32 a;\n"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "line 2: include other.scp\n");
}

TEST_F(qscParserTest, CarriageReturnsAreWhiteSpace)
{
    ASSERT_TRUE(CompileText("s32 g;\r\nvoid f()\r\n{\r\n    g = 1;\r\n}\r\n"));
    EXPECT_TRUE(s_Reports.empty());
    EXPECT_EQ(m_Code.LineRecord(m_Code.Size() - 2).m_Line, 4);
}

struct SyntaxCase
{
    const char* m_Source;
    std::vector<std::string> m_Errors;
};

// Names each case in the test list by a digest of its source, the same on every run.
void PrintTo(const SyntaxCase& value, std::ostream* os)
{
    *os << "source_" << std::hex << std::hash<std::string>()(value.m_Source);
}

class qscSyntaxErrorTest : public qscCompilerTest, public testing::WithParamInterface<SyntaxCase>
{
};

TEST_P(qscSyntaxErrorTest, ReportsTheParserTextAndRecovers)
{
    EXPECT_FALSE(CompileText(GetParam().m_Source));
    EXPECT_EQ(Errors(), GetParam().m_Errors);
    EXPECT_TRUE(m_BreakPoints.IsFileFailed("c:\\scripts\\test.scp"));
    // Nothing is generated for a file with syntax errors.
    EXPECT_EQ(m_Code.Size(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, qscSyntaxErrorTest,
    testing::Values(
        // A missing ';' after a return value: one token could have come.
        // The recovery then skips the '}' and meets the end of the text.
        SyntaxCase{"s32 f()\n{\n    return 1\n}\n", {"E 4: parse error, expecting `';''"}},
        // Statement recovery skips to the next ';' and reports once more; the rest of the function parses.
        SyntaxCase{"void f()\n{\n    s32 a;\n    a = ;\n    a = 2;\n}\n",
                   {"E 4: parse error", "E 4: Syntaxe statement inconnue"}},
        // Element recovery at file level.
        SyntaxCase{"s32 a b;\ns32 c;\n",
                   {"E 1: parse error, expecting `';'' or `',''", "E 1: Syntaxe element inconnue"}},
        // A stray '&' is an error token; '&&' is one token.
        SyntaxCase{"void f()\n{\n    qkBool a;\n    a = a & a;\n    a = a && a;\n}\n",
                   {"E 4: parse error, expecting `';''", "E 4: Syntaxe statement inconnue"}},
        // A unary operator takes a primary only.
        SyntaxCase{"void f()\n{\n    s32 x;\n    x = - - 1;\n    x = -(-1);\n}\n",
                   {"E 4: parse error", "E 4: Syntaxe statement inconnue"}},
        // A second error is reported only after three tokens were accepted since the first.
        SyntaxCase{"void f()\n{\n    s32 x;\n    x = ) ) ;\n}\n",
                   {"E 4: parse error", "E 4: Syntaxe statement inconnue"}},
        // Two errors far enough apart are both reported.
        SyntaxCase{"void f()\n{\n    s32 x;\n    x = );\n    x = 1;\n    x = );\n}\n",
                   {"E 4: parse error", "E 4: Syntaxe statement inconnue", "E 6: parse error",
                    "E 6: Syntaxe statement inconnue"}},
        // The for needs its condition; the recovery meets a second error before three tokens were accepted,
        // which is not reported as a parse error, but its statement is skipped and named again.
        SyntaxCase{"void f()\n{\n    for (;;) WaitTrame();\n}\n",
                   {"E 3: parse error", "E 3: Syntaxe statement inconnue", "E 3: Syntaxe statement inconnue"}},
        // Only a plain variable takes '-='.
        SyntaxCase{"s32 t[2];\nvoid f()\n{\n    t[0] -= 1;\n}\n",
                   {"E 4: parse error, expecting `';''", "E 4: Syntaxe statement inconnue"}}));

TEST_F(qscParserTest, TheParserStackOverflowsBeyondTenThousandEntries)
{
    std::string source = "void f()\n{\n    s32 x;\n    x = ";
    source += std::string(12000, '(');
    source += "1";
    source += std::string(12000, ')');
    source += ";\n}\n";
    EXPECT_FALSE(CompileText(source.c_str()));
    const std::vector<std::string> errors = Errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "E 4: parser stack overflow");
}

TEST_F(qscParserTest, DeepLeftChainsAreRefusedBeforeAnyPassWalksThem)
{
    std::string source = "void f()\n{\n    s32 x;\n    x = 1";
    for (int i = 0; i < 5000; ++i)
        source += " + 1";
    source += ";\n}\n";
    EXPECT_FALSE(CompileText(source.c_str()));
    EXPECT_EQ(Errors(), std::vector<std::string>{"E 4: nesting deeper than 1000 levels is refused"});
    // Long lists are not nesting: a thousand declarators and ten thousand statements compile.
    std::string list = "void g()\n{\n    s32 a0";
    for (int i = 1; i < 1000; ++i)
        list += ", a" + std::to_string(i);
    list += ";\n";
    for (int i = 0; i < 10000; ++i)
        list += "    a1 = a2;\n";
    list += "}\n";
    EXPECT_TRUE(CompileText(list.c_str())) << (Errors().empty() ? "" : Errors()[0]);
}

TEST_F(qscParserTest, GlobalDeclarationsAndExternsReachTheTables)
{
    ASSERT_TRUE(CompileText("s32 a = 5, b = 1.5, t[3], m[2][2];\nextern f32 e;\nextern s32 Later(s32, f32 named);\n"
                            "#include \"x\"\n"));
    EXPECT_GE(m_Globals.FindGlobal("a"), 0);
    EXPECT_GE(m_Globals.FindGlobal("b"), 0);
    EXPECT_GE(m_Globals.FindGlobal("t_2"), 0);
    EXPECT_GE(m_Globals.FindGlobal("m_1_1"), 0);
    // The initializer is accepted and not applied.
    EXPECT_EQ(*static_cast<int32_t*>(m_Globals.GetStorage(m_Globals.FindGlobal("a"))), 0);
    EXPECT_EQ(m_Globals.GetStorage(m_Globals.FindGlobal("e")), nullptr);
    const int32_t later = m_Functions.FindFunctionByTypeNames("Later", {"s32", "f32"});
    ASSERT_GE(later, 0);
    EXPECT_FALSE(m_Functions.IsScriptFunction(later));
    // The extern global that no file defines is named at the end of the compile.
    EXPECT_EQ(s_Reports.back(), "W 0: extern global e is never defined");
}

TEST_F(qscParserTest, UnknownTypesInDeclarationsWarnAndLeaveTheCompileGood)
{
    EXPECT_TRUE(CompileText("nosuch g;\nnosuch F(s32 a) { }\ns32 G(nosuch a) { }\n"));
    EXPECT_EQ(s_Reports, (std::vector<std::string>{"W 1: Vous n'avez pas déclaré le type nosuch dans le script",
                                                   "W 2: Type nosuch inconnu", "W 0: Type nosuch inconnu",
                                                   "W 3: Type de paramètres inconnu"}));
    EXPECT_EQ(m_Code.Size(), 0);
}

TEST_F(qscParserTest, ARefusedFunctionLeavesNoParametersToTheNext)
{
    ASSERT_TRUE(CompileText("nosuch F(s32 a, s32 b) { }\nvoid G(f32 c) { }\n"));
    const int32_t g = m_Functions.FindFunctionByTypeNames("G", {"f32"});
    ASSERT_GE(g, 0);
    EXPECT_EQ(m_Functions.GetArgumentCount(g), 1);
    EXPECT_STREQ(m_Functions.GetArgumentName(g, 0).c_str(), "c");
}

TEST_F(qscParserTest, AScriptCannotRedefineANative)
{
    const int32_t native = m_Functions.FindFunctionByTypeNames("OpAdd", {"s32", "s32"});
    ASSERT_GE(native, 0);
    EXPECT_TRUE(CompileText("s32 OpAdd(s32 a, s32 b) { return a; }\n"));
    EXPECT_FALSE(m_Functions.IsScriptCall(native));
    EXPECT_EQ(s_Reports[0], "W 1: Function OpAdd is a native of the program; a script cannot define it");
}

} // namespace
