// qkXMLFileAccess: whole-file reading and the safe replacement of a file for XML documents.
#include "qkXMLFileAccess.h"

#include "pfDiskPath.h"
#include "qkMem.h"
#include "qkString.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string path = pfDiskPath(name);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && static_cast<unsigned long>(size) < 0xFFFFFFF0ul && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok && size > 0)
    {
        text = static_cast<char*>(qkMALLOC(qkMEM_CAT_DEFAULT, static_cast<uint32_t>(size) + 1));
        ok = text != nullptr && std::fread(text, 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
        if (ok)
        {
            length = static_cast<uint32_t>(size);
            const unsigned char b0 = static_cast<unsigned char>(text[0]);
            const unsigned char b1 = length > 1 ? static_cast<unsigned char>(text[1]) : 0;
            if (length >= 2 && ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)))
                length = NarrowUtf16(text, length);
            length = DropCarriageReturns(text, length);
            text[length] = 0;
        }
    }
    std::fclose(file);
    if (!ok)
    {
        if (text != nullptr)
            qkFREE(text);
        text = nullptr;
        length = 0;
    }
    return ok;
}

bool qkXMLReplaceTextFile(const char* name, const qkString& text)
{
    if (name == nullptr || *name == 0)
        return false;
    const std::string path = pfDiskPath(name);
    // The temporary file lies in the target's folder, so that moving it over the target is one rename.
    std::string pattern = path + ".tmpXXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return false;
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr)
    {
        close(descriptor);
        std::remove(pattern.c_str());
        return false;
    }
    const size_t length = text.GetLength();
    bool ok = length == 0 || std::fwrite(text.c_str(), 1, length, file) == length;
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // The file keeps its permissions; a new one gets those the process gives to the files it creates, not
    // the temporary file's private ones.
    if (ok)
    {
        struct stat old;
        if (stat(path.c_str(), &old) == 0)
            chmod(pattern.c_str(), old.st_mode & 07777);
        else
        {
            const mode_t mask = umask(0);
            umask(mask);
            chmod(pattern.c_str(), 0666 & ~mask);
        }
        ok = std::rename(pattern.c_str(), path.c_str()) == 0;
    }
    if (!ok)
        std::remove(pattern.c_str());
    pfDiskPathFlushCache();
    return ok;
}
