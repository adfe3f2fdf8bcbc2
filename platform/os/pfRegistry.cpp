// pfRegistry: user-specific registry values in a text settings file, one section per key.
#include "pfRegistry.h"

#include "pfSettings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// The file holds sections "[key]" and lines "name=type:value"; names, keys and values write '\', '=', '[',
// ']', ';' and every byte below 0x20 or 0x7F as "\xHH", so any byte string survives a write and a read.
namespace {

// Orders the sections and value names of the maps below, folding only ASCII letters, so "Width"
// and "WIDTH" are one entry while bytes above 0x7F must match exactly.
struct NoCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i)
        {
            // Unsigned bytes keep the order the same whether or not plain char is signed.
            unsigned char x = static_cast<unsigned char>(a[i]);
            unsigned char y = static_cast<unsigned char>(b[i]);
            if (x >= 'A' && x <= 'Z')
                x = static_cast<unsigned char>(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = static_cast<unsigned char>(y - 'A' + 'a');
            if (x != y)
                return x < y;
        }
        // With an equal common part the shorter text sorts first; equal lengths give false both
        // ways, which the map takes as the same key.
        return a.size() < b.size();
    }
};

struct Value
{
    uint32_t m_Type = pfREG_NONE;
    std::string m_Data;
};

using Key = std::map<std::string, Value, NoCaseLess>;
using Hive = std::map<std::string, Key, NoCaseLess>;

// A key path with '/' as '\', no empty components and no leading or trailing separator.
std::string NormalKey(const char* path)
{
    std::string out;
    for (const char* p = path != nullptr ? path : ""; *p; ++p)
    {
        // Both separators become '\' before the test below, so "/Software//App/" ends up as
        // "Software\App". A separator is dropped when nothing or another separator precedes it.
        const char c = *p == '/' ? '\\' : *p;
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// Escaping the structural characters lets Parse split a line at the first ']', '=' or line feed
// without meeting one that belongs to the data. The value "a=b" is written as "a\x3Db". A ':'
// needs no escape, because Parse takes the first one after '=', which follows the type number.
std::string Escape(const std::string& text)
{
    static const char s_Hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text)
    {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '\\' || c == '=' || c == ']' || c == '[' || c == ';')
        {
            out += "\\x";
            out.push_back(s_Hex[b >> 4]);
            out.push_back(s_Hex[b & 15]);
        }
        else
            out.push_back(c);
    }
    return out;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Undoes Escape on text[begin, end); a broken escape is kept as it stands.
std::string Unescape(const std::string& text, size_t begin, size_t end)
{
    std::string out;
    for (size_t i = begin; i < end; ++i)
    {
        // An escape takes four characters, so the last digit at i + 3 must still lie before end.
        // The loop's own ++i steps over the backslash and the 3 added below covers the rest.
        if (text[i] == '\\' && i + 3 < end && text[i + 1] == 'x')
        {
            const int high = HexDigit(text[i + 2]);
            const int low = HexDigit(text[i + 3]);
            if (high >= 0 && low >= 0)
            {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 3;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// A file that does not exist reads as empty text and counts as success, so the first write can
// start from nothing. Other open errors and read errors return false.
bool ReadFile(const std::string& path, std::string& text)
{
    text.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return errno == ENOENT;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

// Reads the hive; lines that fit no form are skipped, so a damaged file loses only those lines.
void Parse(const std::string& text, Hive& hive)
{
    // The section that value lines go to. The pointer stays valid while more sections are added,
    // because inserting into a std::map does not move its elements.
    Key* current = nullptr;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[start] == '[')
        {
            const size_t close = text.find(']', start);
            // A header without ']' on its own line clears the section, so the values below it are
            // skipped instead of landing in the previous key. A section that appears twice is
            // merged into one.
            if (close != std::string::npos && close < end)
                current = &hive[NormalKey(Unescape(text, start + 1, close).c_str())];
            else
                current = nullptr;
        }
        else if (current != nullptr && end > start && text[start] != ';')
        {
            const size_t equal = text.find('=', start);
            // The searches run over the whole text, so a hit may lie on a later line; the
            // comparisons with end reject it.
            const size_t colon = equal == std::string::npos ? std::string::npos : text.find(':', equal);
            if (equal != std::string::npos && equal < end && colon != std::string::npos && colon < end)
            {
                Value value;
                value.m_Type =
                    static_cast<uint32_t>(std::strtoul(text.substr(equal + 1, colon - equal - 1).c_str(), nullptr, 10));
                // When a name occurs twice in a section, the later line wins.
                value.m_Data = Unescape(text, colon + 1, end);
                (*current)[Unescape(text, start, equal)] = value;
            }
        }
        start = end + 1;
    }
}

// Only parsed keys and values are written back, in map order. Comment lines and lines that Parse
// skipped therefore disappear at the next write.
std::string Format(const Hive& hive)
{
    std::string text = "; Varnholm user settings (registry values)\n";
    for (const auto& [keyName, key] : hive)
    {
        // A key without values gets no section.
        if (key.empty())
            continue;
        text += '[';
        text += Escape(keyName);
        text += "]\n";
        for (const auto& [name, value] : key)
            text += Escape(name) + "=" + std::to_string(value.m_Type) + ":" + Escape(value.m_Data) + "\n";
    }
    return text;
}

// Makes every folder above the file (mode 0700: the settings are the user's own).
bool MakeParents(const std::string& path)
{
    // The search starts at 1 so that the leading '/' does not yield an empty folder name. For
    // "/a/b/c.ini" it makes "/a" and then "/a/b"; the file name itself is left alone.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    if (!MakeParents(path))
        return false;
    // The temporary file sits in the same folder as the target, because rename can replace a file
    // only within one file system.
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size())
    {
        // write may take only part of the text, so the loop goes on from done until everything is
        // out.
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
        {
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    // The order matters: the data is flushed to disk before the rename gives it the real name, so
    // a reader sees either the old file or the complete new one.
    if (fsync(fd) != 0 || close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

pfRegKey::pfRegKey(const char* path) : m_Path(NormalKey(path)) {}

// Works the path out afresh at each call, so a changed setting takes effect at the next read or
// write.
std::string pfRegistryFilePath()
{
    const char* setting = pfGetSetting(pfREGISTRY_SETTING);
    if (setting != nullptr && *setting != '\0')
        return setting;
    std::string folder;
    const char* config = pfGetSetting("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME is used instead; if that is unset or empty
    // too, the result starts with "./.config".
    if (config != nullptr && config[0] == '/')
        folder = config;
    else
    {
        const char* home = pfGetSetting("HOME");
        folder = std::string(home != nullptr && *home != '\0' ? home : ".") + "/.config";
    }
    return folder + "/Varnholm/registry.ini";
}

int32_t pfRegWriteUSValue(const pfRegKey& key, const char* name, uint32_t type, const void* data, uint32_t size,
                          uint32_t /*flags*/)
{
    // Null data with size 0 is allowed and stores an empty value.
    if (data == nullptr && size != 0)
        return pfREG_WRITE_FAULT;
    const std::string path = pfRegistryFilePath();
    std::string text;
    // Giving up here protects the stored values: going on with an empty hive after a failed read
    // would replace the file with this one value.
    if (!ReadFile(path, text))
        return pfREG_WRITE_FAULT;
    Hive hive;
    Parse(text, hive);
    // Creates the key and the value when they are missing. An existing entry that differs only in
    // case is reused and keeps its old spelling. A null name means the empty name.
    Value& value = hive[key.GetPath()][name != nullptr ? name : ""];
    value.m_Type = type;
    value.m_Data.assign(static_cast<const char*>(data), size);
    return WriteFile(path, Format(hive)) ? pfREG_OK : pfREG_WRITE_FAULT;
}

int32_t pfRegQueryUSValue(const pfRegKey& key, const char* name, uint32_t* type, void* data, uint32_t* size,
                          bool /*ignoreUser*/, const void* defaultData, uint32_t defaultSize)
{
    std::string text;
    Hive hive;
    // A file that cannot be read leaves the hive empty, so the call goes on to the default or to
    // pfREG_NOT_FOUND.
    if (ReadFile(pfRegistryFilePath(), text))
        Parse(text, hive);
    const Value* found = nullptr;
    const auto keyAt = hive.find(key.GetPath());
    if (keyAt != hive.end())
    {
        const auto valueAt = keyAt->second.find(name != nullptr ? name : "");
        if (valueAt != keyAt->second.end())
            found = &valueAt->second;
    }
    const char* bytes = nullptr;
    uint32_t count = 0;
    if (found != nullptr)
    {
        if (type != nullptr)
            *type = found->m_Type;
        bytes = found->m_Data.data();
        count = static_cast<uint32_t>(found->m_Data.size());
    }
    else if (defaultData != nullptr)
    {
        // A default carries no type of its own and is reported as a string.
        if (type != nullptr)
            *type = pfREG_SZ;
        bytes = static_cast<const char*>(defaultData);
        count = defaultSize;
    }
    else
        return pfREG_NOT_FOUND;
    // Without size the room in data is unknown, so nothing is copied; with both null the call only
    // tests that the value exists and gets its type.
    if (size == nullptr)
        return data == nullptr ? pfREG_OK : pfREG_MORE_DATA;
    const uint32_t room = data != nullptr ? *size : 0;
    if (data != nullptr)
        std::memcpy(data, bytes, count < room ? count : room);
    *size = count;
    // Null data asks for the size alone and succeeds. A 10-byte value read into a 4-byte buffer
    // copies 4 bytes, sets *size to 10 and returns pfREG_MORE_DATA.
    return count <= room || data == nullptr ? pfREG_OK : pfREG_MORE_DATA;
}
