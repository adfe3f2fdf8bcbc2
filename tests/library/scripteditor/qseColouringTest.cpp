// Tests of the editor's colouring pass: the tokens and colours of a sample file, and the edge cases of its
// lexical rules.
#include "qseColouring.h"
#include "qseTextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Tokens = std::vector<std::pair<std::string, qseColourRole>>;

// Turns the runs of one line back into text and role pairs. Blanks and line ends lie in no run, so
// they are absent from the expected tokens, and a character missing there was left uncoloured.
Tokens Colour(const std::string& line)
{
    qkVector<qseColourRun> runs;
    qseColouring::ColourLine(line.data(), static_cast<uint32_t>(line.size()), runs);
    Tokens tokens;
    for (const qseColourRun& run : runs)
        tokens.emplace_back(line.substr(run.m_Offset, run.m_Length), run.m_Role);
    return tokens;
}

const qseColourRole P = qseCOLOUR_PLAIN;
const qseColourRole C = qseCOLOUR_COMMENT;
const qseColourRole L = qseCOLOUR_LITERAL;
const qseColourRole I = qseCOLOUR_INTEGER;
const qseColourRole NI = qseCOLOUR_NEGATIVE_INTEGER;
const qseColourRole D = qseCOLOUR_DECIMAL;
const qseColourRole O = qseCOLOUR_PUNCTUATION;
const qseColourRole H = qseCOLOUR_PREPROCESSOR;
const qseColourRole T = qseCOLOUR_TYPE;
const qseColourRole K = qseCOLOUR_KEYWORD;

TEST(qseColouringTest, ASampleFileColoursKeywordsStringsCommentsAndNumbers)
{
    struct Case
    {
        std::string m_Line;
        Tokens m_Tokens;
    };
    // Some neighbouring signs form one token, and not each such token counts as punctuation: "!=",
    // "+=" and "-=" do, while ">=" and "+(" come out plain. A minus before a number is a token of
    // its own, so "-1.5" gives "-" and a decimal "1.5". Block comment marks are plain words, and
    // the text between them is coloured as code. "0x" without digits is plain, yet "0z12" is an
    // integer.
    const std::vector<Case> cases = {
        {"#include \"std.scp\"\n", {{"#include", H}, {"\"std.scp\"", L}}},
        {"// the start of the game\n", {{"// the start of the game", C}}},
        {"s32 g_Count = 0x1F;\n", {{"s32", T}, {"g_Count", P}, {"=", O}, {"0x1F", I}, {";", O}}},
        {"qkBool g_Done = false;\r\n", {{"qkBool", T}, {"g_Done", P}, {"=", O}, {"false", T}, {";", O}}},
        {"void Init()\n", {{"void", T}, {"Init", P}, {"(", O}, {")", O}}},
        {"\tf32 x = -1.5;\n", {{"f32", T}, {"x", P}, {"=", O}, {"-", O}, {"1.5", D}, {";", O}}},
        {"    if (g_Count != 007) return;\n",
         {{"if", K}, {"(", O}, {"g_Count", P}, {"!=", O}, {"007", I}, {")", O}, {"return", K}, {";", O}}},
        {"    while (n >= 10) n -= 2; // loop\n",
         {{"while", K},
          {"(", O},
          {"n", P},
          {">=", P},
          {"10", I},
          {")", O},
          {"n", P},
          {"-=", O},
          {"2", I},
          {";", O},
          {"// loop", C}}},
        {"    PrintStr('a' + \"two words\");\n",
         {{"PrintStr", P}, {"(", O}, {"'a'", L}, {"+", O}, {"\"two words\"", L}, {")", O}, {";", O}}},
        {"    a+=b; c+(d);\n",
         {{"a", P}, {"+=", O}, {"b", P}, {";", O}, {"c", P}, {"+(", P}, {"d", P}, {")", O}, {";", O}}},
        {"    s32 z = 0z12 + 0x;\n", {{"s32", T}, {"z", P}, {"=", O}, {"0z12", I}, {"+", O}, {"0x", P}, {";", O}}},
        {"    continue; break; static const extern do for\n",
         {{"continue", K},
          {";", O},
          {"break", K},
          {";", O},
          {"static", K},
          {"const", K},
          {"extern", K},
          {"do", K},
          {"for", K}}},
        {"/* block */ s32\n", {{"/*", P}, {"block", P}, {"*/", P}, {"s32", T}}},
        {"    u8 v = 2.5.1; -7\n", {{"u8", T}, {"v", P}, {"=", O}, {"2.5.1", D}, {";", O}, {"-", O}, {"7", I}}},
        {"S32 If\n", {{"S32", P}, {"If", P}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Colour(c.m_Line), c.m_Tokens) << c.m_Line;
}

TEST(qseColouringTest, AnUnterminatedLiteralEndsTheColouringOfItsLine)
{
    // The opening quote and all that follows it get no run, so the final semicolon is missing from
    // the tokens too; the runs before the quote are kept.
    EXPECT_EQ(Colour("s32 x = 'a;\n"), (Tokens{{"s32", T}, {"x", P}, {"=", O}}));
    EXPECT_EQ(Colour("PrintStr(\"open\n"), (Tokens{{"PrintStr", P}, {"(", O}}));
}

TEST(qseColouringTest, NumbersByTheirFirstCharacter)
{
    // Classify is handed the sign together with the digits, which ColourLine splits apart, so the
    // negative roles are reached here and not in the sample lines. A plus sign leaves the role an
    // integer, and an exponent makes the word plain.
    EXPECT_EQ(qseColouring::Classify("-5", 2), NI);
    EXPECT_EQ(qseColouring::Classify("+5", 2), I);
    EXPECT_EQ(qseColouring::Classify("-1.5", 4), qseCOLOUR_NEGATIVE_DECIMAL);
    EXPECT_EQ(qseColouring::Classify(".5", 2), D);
    EXPECT_EQ(qseColouring::Classify("1e5", 3), P);
}

TEST(qseColouringTest, TheColourTableHoldsTheElevenColours)
{
    // The role's value is the index, so reordering the roles means reordering this table. The last
    // two roles share one colour.
    const uint32_t expected[qseCOLOUR_COUNT] = {0xFF000000, 0xFF00FF00, 0xFFFF00FF, 0xFFFF0000, 0xFFB40000, 0xFFFF00B4,
                                                0xFFB400B4, 0xFFC800FF, 0xFF0080C8, 0xFF0000FF, 0xFF0000FF};
    for (int role = 0; role < qseCOLOUR_COUNT; ++role)
        EXPECT_EQ(qseColouring::GetColour(static_cast<qseColourRole>(role)), expected[role]) << role;
}

TEST(qseColouringTest, ColouringLinesOfTheTextLeavesUntouchedCharactersAndTheCaret)
{
    qseTextModel text;
    text.SetText("s32 a; // note\nx = \"open\ns32 b;\nvoid f();\n");
    text.SetColour(0, text.GetLength(), qseCOLOUR_KEYWORD);
    const uint32_t caret = text.LineIndex(2);
    text.SetSelection(caret, caret);
    text.ColourLines(0, 1); // lines 0 and 1 only
    EXPECT_EQ(text.GetColour(0), T);
    EXPECT_EQ(text.GetColour(text.GetText().find("note")), C);
    // The line break after the comment is no part of it.
    EXPECT_EQ(text.GetColour(text.GetText().find('\n')), K);
    // After the unterminated literal the old colour stays; the next lines were not coloured.
    EXPECT_EQ(text.GetColour(text.GetText().find('x')), P);
    EXPECT_EQ(text.GetColour(text.GetText().find("\"open")), K);
    EXPECT_EQ(text.GetColour(text.LineIndex(3)), K);
    EXPECT_EQ(text.GetSelectionStart(), caret);
}

TEST(qseColouringTest, EditsSetTheModifiedFlagAndLoadingDoesNot)
{
    qseTextModel text;
    text.SetText("void f()\n{\n}\n");
    EXPECT_FALSE(text.IsModified());
    text.Insert(text.LineIndex(1) + 1, "\n    g = 1;");
    EXPECT_TRUE(text.IsModified());
    EXPECT_EQ(text.GetLine(2), "    g = 1;\n");
    // The flag is cleared so that the next check can only be met by Delete itself.
    text.SetModified(false);
    text.Delete(0, 5);
    EXPECT_TRUE(text.IsModified());
    EXPECT_EQ(text.GetLine(0), "f()\n");
}

TEST(qseColouringTest, FindBackwardMatchesWholeWordsBeforeTheCaret)
{
    qseTextModel text;
    text.SetText("void Init()\n{\n}\nvoid InitGame()\n{\n    Init();\n}\n");
    const uint32_t end = text.GetLength();
    text.SetSelection(end, end);
    // The search starts from the end and must stop at the call inside InitGame, the last match,
    // rather than at the definition near the top.
    ASSERT_TRUE(text.FindBackward("Init("));
    EXPECT_EQ(text.GetSelectionStart(), text.GetText().rfind("Init("));
    // InitGame is not the whole word Init.
    const uint32_t beforeCall = text.GetSelectionStart();
    // The selection is collapsed to the start of the match, so the next search looks only before
    // it. It passes over InitGame and reaches the definition, where "void " puts Init at offset 5.
    text.SetSelection(beforeCall, beforeCall);
    ASSERT_TRUE(text.FindBackward("Init"));
    EXPECT_EQ(text.GetSelectionStart(), 5u);
    // From inside the first word nothing lies before the caret to match, and the search does not
    // wrap round to the matches after it.
    text.SetSelection(3, 3);
    EXPECT_FALSE(text.FindBackward("Init"));
}

} // namespace
