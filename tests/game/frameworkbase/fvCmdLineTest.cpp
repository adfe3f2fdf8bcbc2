// Tests of the command-line tokenizer: argument vectors and the results, codes and texts they give.
#include "fvCmdLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The game program's long options, in their order.
const char* const kLongOptions[] = {"width:", "height:", "situation:", "fullscreen", "ingame",
                                    "editor", "novit",   "load",       "autodesign", ""};

// One token as the tokenizer gives it; a null text is written "(null)".
struct Token
{
    int m_Result;
    int m_Code;
    std::string m_Text;
    bool operator==(const Token& other) const
    {
        return m_Result == other.m_Result && m_Code == other.m_Code && m_Text == other.m_Text;
    }
};

std::ostream& operator<<(std::ostream& out, const Token& token)
{
    return out << "(" << token.m_Result << ", " << token.m_Code << ", \"" << token.m_Text << "\")";
}

// Every token up to and with the end (at most 20), the first call restarting.
std::vector<Token> TokensOf(const std::vector<std::string>& args, const char* single = nullptr)
{
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    fvCmdLineInit(int(argv.size()), argv.data(), single, "", kLongOptions);
    std::vector<Token> tokens;
    for (int i = 0; i < 20; ++i)
    {
        int8_t code = 0;
        const char* text = nullptr;
        const int result = fvCmdLineGetToken(code, text, i != 0);
        tokens.push_back({result, code, text != nullptr ? std::string(text) : std::string("(null)")});
        if (result == fvCMDLINE_END)
            break;
    }
    return tokens;
}

const Token kEnd{fvCMDLINE_END, 0, "(null)"};

const std::string kLong511(511, 'n');
const std::string kLong600(600, 'n');

const struct
{
    const char* m_Name;
    std::vector<std::string> m_Args;
    std::vector<Token> m_Tokens;
} kCases[] = {
    {"an option and its value", {"-width", "800"}, {{0, -1, "800"}, kEnd}},
    {"a slash begins an option too", {"/width", "800"}, {{0, -1, "800"}, kEnd}},
    {"a value glued with a colon is part of the name", {"-width:800"}, {{3, 0, "width:800"}, kEnd}},
    {"names are case-sensitive", {"-Width", "800"}, {{3, 0, "Width"}, {0, 0, "800"}, kEnd}},
    {"an abbreviation matches nothing", {"-widt", "800"}, {{3, 0, "widt"}, {0, 0, "800"}, kEnd}},
    {"a longer name matches nothing", {"-widthx"}, {{3, 0, "widthx"}, kEnd}},
    {"a value with spaces is taken whole", {"-situation", "my town.vhs"}, {{0, -3, "my town.vhs"}, kEnd}},
    {"an option meets another before its value",
     {"-width", "-height", "600"},
     {{2, -1, "width"}, {0, -2, "600"}, kEnd}},
    {"an option that takes a value comes last", {"-width"}, {{2, -1, "width"}, kEnd}},
    {"an empty argument gives no token", {"", "-ingame", ""}, {{0, -5, "(null)"}, kEnd}},
    {"load and the option after it", {"-load", "-width", "800"}, {{0, -8, "(null)"}, {0, -1, "800"}, kEnd}},
    {"every option without value in its place",
     {"-fullscreen", "-editor", "-novit", "-autodesign"},
     {{0, -4, "(null)"}, {0, -6, "(null)"}, {0, -7, "(null)"}, {0, -9, "(null)"}, kEnd}},
    {"a plain argument, the program path among them",
     {"bin/Varnholm", "town"},
     {{0, 0, "bin/Varnholm"}, {0, 0, "town"}, kEnd}},
    {"a quoted plain argument", {"\"quoted value\""}, {{0, 0, "quoted value"}, kEnd}},
    {"a quoted value", {"-situation", "\"\"a b.vhs\""}, {{0, -3, "a b.vhs"}, kEnd}},
    {"a quote inside an argument ends the value", {"ab\"cd"}, {{0, 0, "ab"}, {0, 0, "cd"}, kEnd}},
    {"an unclosed quote ends with the argument", {"\"open", "-ingame"}, {{0, 0, "open"}, {0, -5, "(null)"}, kEnd}},
    {"a dash alone is an unknown empty name", {"-"}, {{3, 0, ""}, kEnd}},
    {"a value of 511 characters is kept", {"-situation", kLong511}, {{0, -3, kLong511}, kEnd}},
    {"a name of 600 characters is refused whole",
     {"-" + kLong600, "-ingame"},
     {{3, 0, kLong511}, {0, -5, "(null)"}, kEnd}},
    {"a value of 600 characters is refused whole", {"-situation", kLong600}, {{3, 0, kLong511}, kEnd}},
    {"no arguments", {}, {kEnd}},
};

TEST(fvCmdLineTest, ArgumentVectorsGiveTheirTokens)
{
    for (const auto& row : kCases)
    {
        SCOPED_TRACE(row.m_Name);
        EXPECT_EQ(TokensOf(row.m_Args), row.m_Tokens);
    }
}

TEST(fvCmdLineTest, TheSingleStringIsReadAfterTheArgumentsInWords)
{
    EXPECT_EQ(TokensOf({"-ingame"}, " -width 800\t\"a b\" \x01 town -height"),
              (std::vector<Token>{
                  {0, -5, "(null)"}, {0, -1, "800"}, {0, 0, "a b"}, {0, 0, "town"}, {2, -2, "height"}, kEnd}));
}

TEST(fvCmdLineTest, AShortOptionIsLookedUpInTheShortString)
{
    const char* argv[] = {"-v", "-o", "out", "-q", "-o"};
    fvCmdLineInit(5, argv, nullptr, "vo:", kLongOptions);
    int8_t code = 0;
    const char* text = nullptr;
    EXPECT_EQ(fvCmdLineGetToken(code, text, false), fvCMDLINE_TOKEN);
    EXPECT_EQ(code, 'v');
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(fvCmdLineGetToken(code, text, true), fvCMDLINE_TOKEN);
    EXPECT_EQ(code, 'o');
    EXPECT_STREQ(text, "out");
    EXPECT_EQ(fvCmdLineGetToken(code, text, true), fvCMDLINE_UNKNOWN);
    EXPECT_STREQ(text, "q");
    EXPECT_EQ(fvCmdLineGetToken(code, text, true), fvCMDLINE_MISSING_VALUE);
    EXPECT_EQ(code, 'o');
    EXPECT_EQ(fvCmdLineGetToken(code, text, true), fvCMDLINE_END);
    // Once at the end the tokenizer stays there; a restart reads from the first argument again.
    EXPECT_EQ(fvCmdLineGetToken(code, text, true), fvCMDLINE_END);
    EXPECT_EQ(fvCmdLineGetToken(code, text, false), fvCMDLINE_TOKEN);
    EXPECT_EQ(code, 'v');
}

TEST(fvCmdLineTest, TheWarningPrintsALongOptionsPlaceAsItsDigit)
{
    EXPECT_EQ(fvCmdLineCodeChar(-1), '1');
    EXPECT_EQ(fvCmdLineCodeChar(-9), '9');
    EXPECT_EQ(fvCmdLineCodeChar(0), '0');
    EXPECT_EQ(fvCmdLineCodeChar('v'), 'v');
}

} // namespace
