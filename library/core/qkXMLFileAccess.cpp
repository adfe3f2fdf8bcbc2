// qkXMLFileAccess: whole-file reading and the safe replacement of a file for XML documents.
#include "qkXMLFileAccess.h"

#include "pfFile.h"
#include "qkFile.h"
#include "qkMem.h"
#include "qkString.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Drops every carriage return that stands before a line feed, in place; returns the new length.
uint32_t DropCarriageReturns(char* text, uint32_t length)
{
    uint32_t out = 0;
    for (uint32_t i = 0; i < length; ++i)
    {
        if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n')
            continue;
        text[out++] = text[i];
    }
    return out;
}

// A UTF-16 text (little-endian after FF FE, big-endian after FE FF) as 8-bit text: characters above 255
// become '?'.
uint32_t NarrowUtf16(char* text, uint32_t length)
{
    const bool little = static_cast<unsigned char>(text[0]) == 0xFF;
    uint32_t out = 0;
    for (uint32_t i = 2; i + 1 < length; i += 2)
    {
        const unsigned lo = static_cast<unsigned char>(text[little ? i : i + 1]);
        const unsigned hi = static_cast<unsigned char>(text[little ? i + 1 : i]);
        const unsigned code = lo | (hi << 8);
        text[out++] = code > 255 ? '?' : static_cast<char>(code);
    }
    return out;
}

} // namespace

bool qkXMLReadTextFile(const char* name, char*& text, uint32_t& length)
{
    text = nullptr;
    length = 0;
    if (name == nullptr || *name == 0)
        return false;
    // Text mode through the core file layer: archive entries first, then the disk; CR LF becomes LF.
    qkFile file;
    if (!file.Open(name, "rt"))
        return false;
    const uint32_t size = file.GetLength();
    if (size == 0)
        return true;
    if (size >= 0xFFFFFFF0u)
        return false;
    text = static_cast<char*>(qkMALLOC(qkMEM_CAT_DEFAULT, size + 1));
    if (text == nullptr)
        return false;
    length = file.Read(text, 1, size);
    file.Close();
    const unsigned char b0 = length > 0 ? static_cast<unsigned char>(text[0]) : 0;
    const unsigned char b1 = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
    if (length >= 2 && ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)))
        length = DropCarriageReturns(text, NarrowUtf16(text, length));
    text[length] = 0;
    return true;
}

bool qkXMLReplaceTextFile(const char* name, const qkString& text)
{
    if (name == nullptr || *name == 0)
        return false;
    return pfReplaceFile(name, text.c_str(), text.GetLength()) == pfREPLACE_DONE;
}
