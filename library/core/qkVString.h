// qkVString: the vector of core strings, with its splitting and token readers.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

// The list of strings of the library (search paths, INI lines, instruction words, path components). Each
// reader clears the list and refills it from a text, starting at a position; when the memory manager runs
// out the list is left empty and the reader returns false.
class qkVString : public qkVector<qkString>
{
public:
    using qkVector<qkString>::qkVector;

    // The pieces of the text from the start position separated by the character: "a;b" gives a and b,
    // "a;" gives a, ";a" gives an empty string and a, "a;;b" gives a, an empty string and b, and an empty
    // text gives an empty list.
    bool Split(const qkString& text, uint32_t start, char separator);
    // The lines of the text from the start position; a last line without a line feed counts, and a text
    // ending in a line feed has no extra empty line. Carriage returns stay in the lines.
    bool ReadLines(const qkString& text, uint32_t start);
    // The words of the text from the start position: runs of characters separated by spaces, tabs,
    // carriage returns and line feeds (double quotes have no special meaning).
    bool ParseTokens(const qkString& text, uint32_t start);
};
