// qkVString: the stream form of the string list, and splitting a text at a separator, into lines and into words.
#include "qkVString.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

#include <new>

// The one loop at the end serves both directions: reading first resizes the list to the stored
// count, writing uses it as it stands. In another mode only the count is passed through.
bool qkVString::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    uint32_t count = static_cast<uint32_t>(size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (mode == qkSTREAM_MODE_READ)
    {
        // Every string holds at least one byte in the stream (its zero), beside its count.
        const uint32_t remaining = stream.GetRemaining();
        // Checked before the resize, so that a damaged count, say 4000000000 with 10 bytes left,
        // cannot ask for a huge list.
        if (count > remaining)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qkVString::Serialize: count %u larger than the %u bytes left in the stream",
                     count, remaining);
            return false;
        }
        try
        {
            resize(count);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    else if (mode != qkSTREAM_MODE_WRITE)
        return true;
    for (qkString& text : *this)
        if (!text.Serialize(stream))
            return false;
    return true;
}

bool qkVString::Split(const qkString& text, uint32_t start, char separator)
{
    // Counting first lets the list be sized once, and the loop then takes exactly that many
    // pieces. The text must not be an element of this list, since it is read again after the
    // clear.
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
        piece.ExtractUntil(text, position, separator);
    return true;
}

bool qkVString::ReadLines(const qkString& text, uint32_t start)
{
    return Split(text, start, '\n');
}

bool qkVString::ParseTokens(const qkString& text, uint32_t start)
{
    // The count and ParseToken must agree on what a word is: the loop makes one call per counted
    // word and never tests for the end of the text.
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
