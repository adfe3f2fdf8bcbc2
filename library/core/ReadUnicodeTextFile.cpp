// ReadUnicodeTextFile: the UTF-16 file reader of the text descriptions.
#include "ReadUnicodeTextFile.h"

#include "qkFile.h"
#include "qkMem.h"
#include "qkString.h"
#include "qkUniString.h"

#include <cstdint>

bool ReadUnicodeTextFile(qkUniString& out, const qkString& fileName)
{
    out = u"";
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
        return false;
    const uint32_t bytes = file.GetLength();
    const uint32_t count = bytes / 2;
    if (count == 0)
        return true;
    uint8_t* raw = static_cast<uint8_t*>(qkMALLOC(qkMEM_CAT_UNISTRINGS, count * 2));
    if (raw == nullptr)
        return false;
    const uint32_t read = file.Read(raw, 2, count);
    if (!out.Reserve(read + 1))
    {
        qkFREE(raw);
        return false;
    }
    // The characters are put together from their bytes, so that the result does not depend on the byte
    // order of the machine: the file's first character tells which byte comes first.
    uint32_t first = 0;
    bool bigEndian = false;
    if (read > 0)
    {
        const uint32_t mark = static_cast<uint32_t>(raw[0]) | (static_cast<uint32_t>(raw[1]) << 8);
        if (mark == 0xFEFFu)
            first = 1;
        else if (mark == 0xFFFEu)
        {
            first = 1;
            bigEndian = true;
        }
    }
    char16_t* text = out.GetBuffer();
    uint32_t length = 0;
    for (uint32_t i = first; i < read; ++i)
    {
        const uint32_t low = raw[2 * i + (bigEndian ? 1 : 0)];
        const uint32_t high = raw[2 * i + (bigEndian ? 0 : 1)];
        text[length++] = static_cast<char16_t>(low | (high << 8));
    }
    text[length] = 0;
    out.UpdateLength();
    qkFREE(raw);
    return true;
}
