// gmoReplaceAll: every occurrence of a pattern in a text replaced, for the panels' texts.
#include "gmoReplaceAll.h"

#include <string>

void gmoReplaceAll(qkString& text, const qkString& pattern, const qkString& replacement)
{
    qkReplaceAll(text, pattern, replacement);
}

void gmoReplaceAllW(qkUniString& text, const qkUniString& pattern, const qkUniString& replacement)
{
    const uint32_t length = text.GetLength();
    const uint32_t patternLength = pattern.GetLength();
    if (length == 0 || patternLength == 0 || patternLength > length)
        return;
    // Built apart from the text, so that the pattern or the replacement may be the text itself.
    const qkUniString source(text);
    const char16_t* chars = source.c_str();
    const char16_t* wanted = pattern.c_str();
    std::u16string result;
    uint32_t copied = 0;
    bool replaced = false;
    for (uint32_t at = 0; at + patternLength <= length;)
    {
        uint32_t same = 0;
        while (same < patternLength && chars[at + same] == wanted[same])
            ++same;
        if (same < patternLength)
        {
            ++at;
            continue;
        }
        result.append(chars + copied, at - copied);
        result.append(replacement.c_str(), replacement.GetLength());
        at += patternLength;
        copied = at;
        replaced = true;
    }
    if (!replaced)
        return;
    result.append(chars + copied, length - copied);
    text.Assign(result.c_str());
}
