// qkReadUnicodeFile: the 8-bit-path form of the UTF-16 file reader.
#include "qkReadUnicodeFile.h"

#include "ReadUnicodeTextFile.h"
#include "qkString.h"
#include "qkUniString.h"

bool qkReadUnicodeFile(qkUniString& out, const char* path)
{
    if (path == nullptr)
    {
        out = u"";
        return false;
    }
    return ReadUnicodeTextFile(out, qkString(path));
}
