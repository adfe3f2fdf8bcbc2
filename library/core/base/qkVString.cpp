// qkVString: splitting a text at a separator, into lines and into words.
#include "qkVString.h"

#include <new>

// Refills the list in two passes over a text: the first counts the pieces or words so that the
// list is sized once, the second extracts them in order.
bool qkVString::Split(const qkString& text, uint32_t start, char separator)
{
    const uint32_t count = text.CountParts(start, separator);
    // The text must not be an element of this list, which is emptied before the extraction reads
    // it.
    clear();
    try
    {
        resize(count);
    }
    catch (const std::bad_alloc&)
    {
        clear();
        return false;
    }
    uint32_t position = start;
    // Runs once per counted piece with no end test, so CountParts and ExtractUntil must agree.
    for (qkString& piece : *this)
        piece.ExtractUntil(text, position, separator);
    return true;
}

bool qkVString::ReadLines(const qkString& text, uint32_t start)
{
    return Split(text, start, '\n');
}

bool qkVString::ParseTokens(const qkString& text, uint32_t start)
{
    const uint32_t count = text.CountPlainWords(start);
    clear();
    try
    {
        resize(count);
    }
    catch (const std::bad_alloc&)
    {
        clear();
        return false;
    }
    uint32_t position = start;
    for (qkString& token : *this)
        token.ParseToken(text, position);
    return true;
}
