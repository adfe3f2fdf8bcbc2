// qseColouring: the script editor's own lexical pass over one line, giving each token its colour role.
#pragma once

#include "qkVector.h"

#include <cstdint>

// The eleven colours of the editor, in the order of its colour table.
enum qseColourRole : uint8_t
{
    qseCOLOUR_PLAIN = 0,
    qseCOLOUR_COMMENT = 1,
    qseCOLOUR_LITERAL = 2,
    qseCOLOUR_INTEGER = 3, // hexadecimal numbers and integers not starting with '-'
    qseCOLOUR_NEGATIVE_INTEGER = 4,
    qseCOLOUR_DECIMAL = 5,
    qseCOLOUR_NEGATIVE_DECIMAL = 6,
    qseCOLOUR_PUNCTUATION = 7,
    qseCOLOUR_PREPROCESSOR = 8,
    qseCOLOUR_TYPE = 9,
    qseCOLOUR_KEYWORD = 10,
    qseCOLOUR_COUNT = 11,
};

// One coloured token: its offset in the line, its length and its role.
struct qseColourRun
{
    uint32_t m_Offset = 0;
    uint32_t m_Length = 0;
    qseColourRole m_Role = qseCOLOUR_PLAIN;
};

// Colours script text line by line without the compiler's scanner: a line comment runs to the end of its
// line, block comments are not recognised, and an unterminated literal ends the colouring of its line so
// that the characters after it keep the colour they had.
class qseColouring
{
public:
    // The tokens of one line (its text up to and including its line break), in order.
    static void ColourLine(const char* line, uint32_t length, qkVector<qseColourRun>& runs);
    // The role of one whole token that is not a line comment.
    static qseColourRole Classify(const char* token, uint32_t length);
    // The colour table as 32-bit ARGB words with alpha 255.
    static uint32_t GetColour(qseColourRole role);

    static bool IsPunctuation(char c);
    static bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }
    static bool IsWordChar(char c) { return !IsBlank(c) && !IsPunctuation(c) && c != 0; }
};
