// coTools: reading a whole text file into a string.
#include "coTools.h"

#include "qkFile.h"
#include "qkString.h"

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
        // The text ends at its first zero byte, as a C text would.
        out.UpdateLength();
        // A text that begins with FE FF asks for the byte-order conversion, which 8-bit text does not have:
        // the string reports it and the text stays as read.
        if (out.GetLength() >= 2 && static_cast<uint8_t>(buffer[0]) == 0xFE && static_cast<uint8_t>(buffer[1]) == 0xFF)
            out.MakeIntelByteOrder();
    }
    file.Close();
    return true;
}
