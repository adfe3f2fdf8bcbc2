// qkINIPaths: the few path operations the INI reader needs, until the library's own path functions exist.
#pragma once

#include "pfDiskPath.h"
#include "qkString.h"

#include <sys/stat.h>

// The characters before the last separator; "." when there is none.
inline void qkGetDirectory(qkString& out, const qkString& path)
{
    const char* text = path.c_str();
    int32_t last = -1;
    for (uint32_t i = 0; i < path.GetLength(); ++i)
        if (text[i] == '/' || text[i] == '\\')
            last = static_cast<int32_t>(i);
    // Tests for below zero, not for zero: a separator at index 0 gives an empty directory, and
    // only a path with no separator gives ".".
    if (last < 0)
        out.Assign(".");
    else
        out.AssignRange(path, 0, static_cast<uint32_t>(last));
}

// Works in place and changes only ASCII letters and slashes: "Data/A.ini" becomes "data\a.ini".
inline void qkNormalizePath(qkString& path)
{
    for (uint32_t i = 0; i < path.GetLength(); ++i)
    {
        char c = path[i];
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        path[i] = c;
    }
}

// The whole path is normalized too, so a final '/' already counts as the backslash and is not
// doubled. An empty path becomes a single backslash.
inline void qkAddTrailingBackslash(qkString& path)
{
    qkNormalizePath(path);
    if (path.GetLength() == 0 || path[path.GetLength() - 1] != '\\')
        path.AppendChar('\\');
}

inline void qkCanonicalizePath(qkString&) {}

inline bool qkFileExists(const qkString& path, bool)
{
    if (path.IsEmpty())
        return false;
    struct stat info;
    // Whatever stat can reach counts, a directory included.
    return stat(pfDiskPath(path.c_str()).c_str(), &info) == 0;
}

#include <cstdio>
#include <unistd.h>

inline bool qkIsPathWritable(const qkString& path)
{
    // A path that does not exist also gives false, so a caller cannot tell it from a
    // write-protected file.
    return access(pfDiskPath(path.c_str()).c_str(), W_OK) == 0;
}

inline bool qkCopyFileForced(const qkString& target, const qkString& source)
{
    // The source is opened first, because opening the target with "wb" empties it; a missing
    // source thus leaves the target untouched.
    FILE* in = std::fopen(pfDiskPath(source.c_str()).c_str(), "rb");
    if (in == nullptr)
        return false;
    FILE* out = std::fopen(pfDiskPath(target.c_str()).c_str(), "wb");
    if (out == nullptr)
    {
        std::fclose(in);
        return false;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
        std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    return std::fclose(out) == 0;
}
