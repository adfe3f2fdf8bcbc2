// FileDateList: listing a folder's matching files newest first, file dates, date patterns and word lists.
#pragma once

#include "qkDateTime.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

class qkStreamIO;
class qkVString;

// One listed file: its full path and its last write as a Windows file time (100-nanosecond units since
// 1601, UTC) in two halves.
struct FileDateEntry
{
    qkUniString m_Path;
    uint32_t m_LowDateTime = 0;
    uint32_t m_HighDateTime = 0;

    uint64_t GetFileTime() const { return (uint64_t(m_HighDateTime) << 32) | m_LowDateTime; }
};

// The entries that ListFilesByDate fills; callers make it empty on the stack and read it.
class FileDateList
{
public:
    FileDateList() = default;
    virtual ~FileDateList() = default;

    qkVector<FileDateEntry> m_Entries;
};

// Appends every entry of the folder whose name matches the pattern, then orders the whole list newest first.
void ListFilesByDate(FileDateList& list, const qkUniString& folder, const qkUniString& pattern);
// The local date and time of the file's last write; all zero for an empty path or a file that cannot be read.
qkDateTime GetFileDate(const FileDateEntry& entry);
// The pattern with its first "DD", then its first "MM", then its first "YYYY" filled in.
void FormatDatePattern(qkUniString& out, const qkUniString& pattern, int day, int month, int year);
// The words of the text, exactly CountWords of them; a leading double-quoted part stays one word.
void SplitWords(qkVString& out, const qkString& text);
// Writes or reads (by the stream's mode) a list of 8-bit strings: a u32 count, then every string.
void SerializeStringList(qkVString& list, qkStreamIO& stream);
