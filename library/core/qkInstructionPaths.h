// qkInstructionPaths: the two path services the instructions need, until the library's path functions exist.
#pragma once

#include "qkString.h"
#include "qkVString.h"

// The characters after the last '.' that follows the last separator; empty when there is none.
inline void qkInstructionGetExtension(qkString& out, const qkString& path)
{
    const char* text = path.c_str();
    const char* dot = nullptr;
    for (const char* p = text; *p != 0; ++p)
    {
        if (*p == '/' || *p == '\\')
            dot = nullptr;
        else if (*p == '.')
            dot = p;
    }
    out = dot != nullptr ? dot + 1 : "";
}

// The library's data search folders.
inline qkVString& qkInstructionSearchFolders()
{
    static qkVString s_Folders;
    return s_Folders;
}
