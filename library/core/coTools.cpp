// coTools: reading a whole text file into a string.
#include "coTools.h"

#include "ReadUnicodeTextFile.h"
#include "qkFile.h"
#include "qkString.h"
#include "qkUniString.h"

namespace {

// A text in 16-bit characters (its file began with a byte-order mark, either order) becomes 8-bit text:
// each character below 256 is that byte, any other character '?', a character after a high surrogate
// belongs to it, and a carriage return before a line feed is dropped, as text mode does.
bool ReadWideText(qkString& out, const qkString& path)
{
    qkUniString wide;
    if (!ReadUnicodeTextFile(wide, path))
        return false;
    const char16_t* text = wide.c_str();
    const uint32_t length = wide.GetLength();
    if (!out.Reserve(length + 1))
        return true;
    char* buffer = out.GetBuffer();
    uint32_t written = 0;
    for (uint32_t i = 0; i < length; ++i)
    {
        const char16_t c = text[i];
        if (c == u'\r' && i + 1 < length && text[i + 1] == u'\n')
            continue;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            ++i;
        buffer[written++] = c < 0x100 ? static_cast<char>(c) : '?';
    }
    buffer[written] = 0;
    out.UpdateLength();
    return true;
}

} // namespace

bool coReadTextFile(qkString& out, const qkString& path)
{
    out.Assign("");
    qkFile file;
    if (!file.Open(path.c_str(), "rt"))
        return false;
    const uint32_t size = file.GetLength();
    if (size > 0 && size != 0xFFFFFFFFu && out.Reserve(size + 1))
    {
        char* buffer = out.GetBuffer();
        const uint32_t read = file.Read(buffer, 1, size);
        buffer[read < size ? read : size] = 0;
        const uint8_t first = static_cast<uint8_t>(buffer[0]);
        const uint8_t second = static_cast<uint8_t>(buffer[1]);
        if (read >= 2 && ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)))
        {
            // 16-bit text read as bytes would end at its first zero byte while success is reported.
            file.Close();
            out.Assign("");
            ReadWideText(out, path);
            return true;
        }
        // The text ends at its first zero byte, as a C text would.
        out.UpdateLength();
    }
    file.Close();
    return true;
}
