// qkVString: splitting a text into strings at a separator, into lines and into words.
#include "qkVString.h"

#include <new>

namespace {

bool IsTokenBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Skips blanks, then copies the token up to the next blank or the end into the string, leaving the position
// behind it. False, with an empty string, when only blanks remain.
bool ParseToken(const qkString& text, uint32_t& position, qkString& token)
{
    if (!text.SkipSpaces(position))
    {
        token.AssignRange(text, 0, 0);
        return false;
    }
    const uint32_t first = position;
    const uint32_t length = text.GetLength();
    while (position < length && !IsTokenBlank(text[position]))
        ++position;
    token.AssignRange(text, first, position);
    return true;
}

// The number of tokens ParseToken finds from the position.
uint32_t CountTokens(const qkString& text, uint32_t position)
{
    uint32_t count = 0;
    const uint32_t length = text.GetLength();
    while (text.SkipSpaces(position))
    {
        ++count;
        while (position < length && !IsTokenBlank(text[position]))
            ++position;
    }
    return count;
}

// Copies the text from the position up to the next separator or the end into the piece; the position then
// moves past the separator.
void ExtractUntil(const qkString& text, uint32_t& position, char separator, qkString& piece)
{
    const uint32_t length = text.GetLength();
    uint32_t end = position;
    while (end < length && text[end] != separator)
        ++end;
    piece.AssignRange(text, position, end);
    position = end < length ? end + 1 : end;
}

} // namespace

bool qkVString::Split(const qkString& text, uint32_t start, char separator)
{
    const uint32_t count = text.CountParts(start, separator);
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
    for (qkString& piece : *this)
        ExtractUntil(text, position, separator, piece);
    return true;
}

bool qkVString::ReadLines(const qkString& text, uint32_t start)
{
    return Split(text, start, '\n');
}

bool qkVString::ParseTokens(const qkString& text, uint32_t start)
{
    const uint32_t count = CountTokens(text, start);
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
        ParseToken(text, position, token);
    return true;
}
