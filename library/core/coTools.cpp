// coTools: reading a whole text file into a string.
#include "coTools.h"

#include "pfDiskPath.h"
#include "qkString.h"

#include <cstdio>

bool coReadTextFile(qkString& out, const qkString& path)
{
    out.Assign("");
    FILE* file = std::fopen(pfDiskPath(path.c_str()).c_str(), "rb");
    if (file == nullptr)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size > 0 && out.Reserve(static_cast<uint32_t>(size) + 1))
    {
        char* buffer = out.GetBuffer();
        const size_t read = std::fread(buffer, 1, static_cast<size_t>(size), file);
        // Text mode: a carriage return before a line feed is dropped.
        size_t write = 0;
        for (size_t i = 0; i < read; ++i)
            if (!(buffer[i] == '\r' && i + 1 < read && buffer[i + 1] == '\n'))
                buffer[write++] = buffer[i];
        buffer[write] = 0;
        out.UpdateLength();
    }
    std::fclose(file);
    return true;
}
