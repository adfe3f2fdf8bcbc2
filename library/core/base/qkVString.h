// qkVString: the vector of core strings, with its splitting and token readers.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;

// The list of strings of the library (search paths, INI lines, instruction words, path components). Each
// reader clears the list and refills it from a text, starting at a position; when the memory manager runs
// out the list is left empty and the reader returns false.
class qkVString : public qkVector<qkString>
{
public:
    using qkVector<qkString>::qkVector;

    // The stream form of a string list: an unsigned 32-bit number of strings, then each string in its own
    // stream form. Reading (mode 1) resizes the list to the stored number first and reads the strings in
    // order; writing (mode 2) writes them; any other mode transfers only the number. False at the first item
    // that is not transferred whole: the strings after it keep what they held. A stored number larger than
    // the bytes left in the stream is reported and refused before the list is resized, so that a damaged
    // file cannot make it reserve without bound.
    bool Serialize(qkStreamIO& stream);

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
