// qseColouring: tokens, word lists and the colour table of the script editor's colouring.
#include "qseColouring.h"

#include <cstring>

namespace {

// Cuts one line of script text into tokens and gives each a role, which a fixed table turns into a
// colour. ColourLine finds where a token ends from its first character and passes it to Classify,
// which tests word lists, punctuation and number shapes in a fixed order. Comments bypass
// Classify. Nothing is kept between calls, so each line is coloured on its own.
const char* const kPreprocessor[] = {"#include", "#define", "#pragma", "#message", "#error"};
const char* const kTypes[] = {"qkBool", "qkString", "qkChar", "qkVString", "false", "true", "void", "bool", "s8",
                              "u8",     "s16",      "u16",    "s32",       "u32",   "s64",  "u64",  "f64",  "f32"};
const char* const kKeywords[] = {"if",    "for",    "do",     "while", "static",
                                 "const", "extern", "return", "break", "continue"};
const char* const kOperators[] = {"+=", "-=", "*=", "/=", "!=", "<<", ">>", "&&", "||", "++", "--"};

// Red, green and blue of each role, in role order.
const uint8_t kColours[qseCOLOUR_COUNT][3] = {
    {0, 0, 0},     {0, 255, 0},   {255, 0, 255}, {255, 0, 0}, {180, 0, 0}, {255, 0, 180},
    {180, 0, 180}, {200, 0, 255}, {0, 128, 200}, {0, 0, 255}, {0, 0, 255},
};

// The token is not null-terminated, so the lengths are compared first; this also keeps memcmp
// inside the word and stops "do" from matching the start of "double".
template <size_t N> bool InList(const char* const (&list)[N], const char* token, uint32_t length)
{
    for (const char* word : list)
        if (std::strlen(word) == length && std::memcmp(word, token, length) == 0)
            return true;
    return false;
}

bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool AllOf(const char* token, uint32_t length, const char* allowed)
{
    for (uint32_t i = 0; i < length; ++i)
        if (!(token[i] >= '0' && token[i] <= '9') && std::strchr(allowed, token[i]) == nullptr)
            return false;
    return true;
}

} // namespace

bool qseColouring::IsPunctuation(char c)
{
    // strchr also finds the terminating null of its set, so 0 is excluded first. '#' and '.' are
    // absent, which keeps "#include" and "1.5" whole.
    return c != 0 && std::strchr(",;:|&!?~/\\+-*=<>(){}[]\"'", c) != nullptr;
}

uint32_t qseColouring::GetColour(qseColourRole role)
{
    // A role outside the table falls back to plain. Preprocessor, {0, 128, 200}, gives 0xFF0080C8.
    const uint8_t* rgb = kColours[role < qseCOLOUR_COUNT ? role : qseCOLOUR_PLAIN];
    return 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | uint32_t(rgb[2]);
}

qseColourRole qseColouring::Classify(const char* token, uint32_t length)
{
    // AllOf is true for an empty token, and token[0] is read below, so length 0 must leave here.
    if (length == 0)
        return qseCOLOUR_PLAIN;
    // The minimum of 2 keeps a lone quote from counting as both its opening and closing mark.
    if (length >= 2 && IsQuote(token[0]) && token[length - 1] == token[0])
        return qseCOLOUR_LITERAL;
    if (InList(kPreprocessor, token, length))
        return qseCOLOUR_PREPROCESSOR;
    if (InList(kTypes, token, length))
        return qseCOLOUR_TYPE;
    if (InList(kKeywords, token, length))
        return qseCOLOUR_KEYWORD;
    if ((length == 1 && IsPunctuation(token[0])) || InList(kOperators, token, length))
        return qseCOLOUR_PUNCTUATION;
    // The second character of a hexadecimal number is not looked at, so 007 and 0z12 are numbers too.
    if (length > 2 && token[0] == '0')
    {
        bool hex = true;
        for (uint32_t i = 2; i < length && hex; ++i)
            hex = IsHexDigit(token[i]);
        if (hex)
            return qseCOLOUR_INTEGER;
    }
    // Integers go before decimals because the second set contains the first: tested the other way
    // round, 12 would become a decimal. A whole "-5" is negative here, but ColourLine passes "-"
    // and "5" separately.
    if (AllOf(token, length, "+-"))
        return token[0] == '-' ? qseCOLOUR_NEGATIVE_INTEGER : qseCOLOUR_INTEGER;
    if (AllOf(token, length, "+-."))
        return token[0] == '-' ? qseCOLOUR_NEGATIVE_DECIMAL : qseCOLOUR_DECIMAL;
    return qseCOLOUR_PLAIN;
}

void qseColouring::ColourLine(const char* line, uint32_t length, qkVector<qseColourRun>& runs)
{
    runs.clear();
    uint32_t pos = 0;
    for (;;)
    {
        while (pos < length && IsBlank(line[pos]))
            ++pos;
        if (pos >= length || line[pos] == 0)
            return;
        const uint32_t start = pos;
        const char c = line[pos];
        // Quotes are punctuation too, so this test must come first.
        if (IsQuote(c))
        {
            // A literal runs to the next equal quote of the line; there are no escape characters.
            uint32_t close = pos + 1;
            while (close < length && line[close] != c && line[close] != '\n' && line[close] != '\r')
                ++close;
            if (close >= length || line[close] != c)
                return;
            pos = close + 1;
        }
        else if (IsPunctuation(c))
        {
            ++pos;
            // These marks stand alone, so "))" gives two punctuation tokens; others join, so "+="
            // stays one operator.
            if (std::strchr("();[]", c) == nullptr)
                while (pos < length && IsPunctuation(line[pos]) && line[pos] != ';')
                    ++pos;
        }
        else
        {
            // This takes at least one character, since blanks, null and punctuation were handled
            // above, so the outer loop always advances.
            while (pos < length && IsWordChar(line[pos]))
                ++pos;
        }
        const uint32_t tokenLength = pos - start;
        // A "//" inside a literal does not match, as that token starts with its quote.
        if (tokenLength >= 2 && line[start] == '/' && line[start + 1] == '/')
        {
            uint32_t end = start;
            while (end < length && line[end] != '\r' && line[end] != '\n')
                ++end;
            runs.push_back({start, end - start, qseCOLOUR_COMMENT});
            return;
        }
        runs.push_back({start, tokenLength, Classify(line + start, tokenLength)});
    }
}
