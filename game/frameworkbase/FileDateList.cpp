// FileDateList: the save-file listing by date, the file date, the date pattern and the word list helpers.
#include "FileDateList.h"

#include "pfDiskPath.h"
#include "pfFile.h"
#include "pfFileTime.h"
#include "pfFind.h"
#include "pfShellPath.h"
#include "qkReportError.h"
#include "qkVString.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Seconds between 1 January 1601 and 1 January 1970.
const int64_t s_EpochDifference = 11644473600LL;

std::string Narrow(const qkUniString& text)
{
    return qkToNarrow(text).c_str();
}

// Leaves the text as it is when the token is absent. The value may be longer or shorter than the
// token.
void ReplaceFirst(std::string& text, const char* token, const char* value)
{
    const size_t at = text.find(token);
    if (at != std::string::npos)
        text.replace(at, std::char_traits<char>::length(token), value);
}

} // namespace

void ListFilesByDate(FileDateList& list, const qkUniString& folder, const qkUniString& pattern)
{
    std::string base = Narrow(folder);
    for (char& c : base)
    {
        // Only the folder part is normalised, and only the letters A to Z are lowered; file names
        // keep the case the search returns.
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    if (base.empty() || base.back() != '\\')
        base += '\\';
    const std::string spec = Narrow(pattern);

    pfFind find;
    // The search takes every name and pfPathMatchSpec does the filtering below, so the pattern's
    // meaning comes from that function alone. An empty pattern adds nothing, but the list is still
    // sorted.
    if (!spec.empty() && find.First((base + "*.*").c_str()))
    {
        do
        {
            const std::string& name = find.GetName();
            if (name.empty() || name == "." || name == ".." || !pfPathMatchSpec(name, spec))
                continue;
            const std::string path = base + name;
            pfFileInfo info;
            // An entry whose information cannot be read, for instance one deleted during the
            // search, is left out.
            if (!pfGetFileInfo(path.c_str(), &info))
                continue;
            // Converts seconds since 1970 to 100-nanosecond units since 1601. A last write of 0
            // gives 116444736000000000, stored as high half 0x019DB1DE and low half 0xD53E8000.
            const uint64_t time = uint64_t(info.m_LastWrite + s_EpochDifference) * 10000000ULL;
            FileDateEntry entry;
            entry.m_Path = qkToWideString(qkString(path.c_str()));
            entry.m_LowDateTime = uint32_t(time & 0xFFFFFFFFu);
            entry.m_HighDateTime = uint32_t(time >> 32);
            list.m_Entries.push_back(entry);
        } while (find.Next());
    }
    // Entries that were in the list before the call are sorted along with the new ones. Files with
    // equal times have no fixed order, because std::sort is not stable.
    std::sort(list.m_Entries.begin(), list.m_Entries.end(),
              [](const FileDateEntry& a, const FileDateEntry& b) { return a.GetFileTime() < b.GetFileTime(); });
    std::reverse(list.m_Entries.begin(), list.m_Entries.end());
}

qkDateTime GetFileDate(const FileDateEntry& entry)
{
    qkDateTime result;
    const std::string path = Narrow(entry.m_Path);
    if (path.empty())
        return result;
    pfFileInfo info;
    // The date is read from the disk again, not taken from the entry's two halves. The open is
    // only a test for readability: a folder or a file that cannot be opened gives the empty date.
    std::FILE* file = pfGetFileInfo(path.c_str(), &info) && !info.m_IsFolder
                          ? std::fopen(pfDiskPath(path.c_str()).c_str(), "rb")
                          : nullptr;
    if (file == nullptr)
        return result;
    std::fclose(file);
    pfCalendarTime local;
    if (pfFileTimeToLocal(info.m_LastWrite, &local))
    {
        result.m_Year = uint32_t(local.m_Year);
        result.m_Month = uint32_t(local.m_Month);
        result.m_Day = uint32_t(local.m_Day);
        result.m_Hour = uint32_t(local.m_Hour);
        result.m_Minute = uint32_t(local.m_Minute);
        result.m_Second = uint32_t(local.m_Second);
    }
    return result;
}

void FormatDatePattern(qkUniString& out, const qkUniString& pattern, int day, int month, int year)
{
    std::string work = Narrow(pattern);
    char value[16];
    // The pattern "DD.MM.YYYY" with 5, 3 and 2007 becomes "05.03.2007". The values are numbers, so
    // a filled-in part cannot be mistaken for a later token.
    std::snprintf(value, sizeof value, "%02d", day);
    ReplaceFirst(work, "DD", value);
    std::snprintf(value, sizeof value, "%02d", month);
    ReplaceFirst(work, "MM", value);
    std::snprintf(value, sizeof value, "%04d", year);
    ReplaceFirst(work, "YYYY", value);
    out = qkToWideString(qkString(work.c_str()));
}

void SplitWords(qkVString& out, const qkString& text)
{
    out.clear();
    const uint32_t count = text.CountWords(0);
    const char* chars = text.c_str();
    const uint32_t length = text.GetLength();
    uint32_t position = 0;
    // Two limits hold: never more words than CountWords gave, and no step past the end of the
    // text.
    for (uint32_t i = 0; i < count && position < length; ++i)
    {
        while (position < length && (chars[position] == ' ' || chars[position] == '\t' || chars[position] == '\r' ||
                                     chars[position] == '\n'))
            ++position;
        const uint32_t start = position;
        text.SkipWord(position);
        // When SkipWord does not move, the rest of the text becomes the last word, which also ends
        // the loop.
        if (position <= start)
            position = length;
        out.push_back(qkString(std::string(chars + start, position - start).c_str()));
    }
}

void SerializeStringList(qkVString& list, qkStreamIO& stream)
{
    list.Serialize(stream);
}
