// qkFileZipDir: the zip-directory archive through which the system opens, searches, extracts and writes archives.
#pragma once

#include "qkForward.h"
#include "qkString.h"
#include "qkStringHashTable.h"
#include "qkZipEntryInfo.h"

#include <cstdint>

// One archive in the zip layout, opened for reading (either signature form, "PK" or "QL") or for writing
// (the "QL" form unless the mode asks for "pk"). Entries are found by name through a table of lower-cased
// names that outlives closing, extracted whole into a memory stream, and added from any stream in pieces.
class qkFileZipDir
{
public:
    qkFileZipDir();
    qkFileZipDir(const char* name, const char* mode);
    ~qkFileZipDir();
    qkFileZipDir(const qkFileZipDir&) = delete;
    qkFileZipDir& operator=(const qkFileZipDir&) = delete;

    // A mode containing 'r' opens for reading; otherwise one containing 'w' opens for writing, appending to
    // an existing file when it also contains 'a', in the "QL" form unless it contains "pk" (case-sensitive).
    bool OpenZip(const char* name, const char* mode);
    bool Open(const char* name, const char* mode) { return OpenZip(name, mode); }
    // Closes the reader and the writer (which writes the central directory and the end record); the entry
    // table is kept. False when the archive written could not be completed.
    bool Close();

    // Writes one entry of the name with the next size bytes of the source, deflated at level 8 or stored.
    // What the format cannot hold (a 65,536th entry, an entry of 4 GiB or more) is refused; an entry that
    // fails is taken out of the archive again.
    bool AddFile(const char* name, qkStreamIn& source, uint64_t size, const qkDateTime& time, bool store);
    bool AddFile(const char* name, qkStreamIn& source, uint64_t size, bool store);

    // Reads the whole central directory into the entry table.
    void BuildEntryTable();
    // Whether the lower-cased name is in the entry table (the archive itself is not searched).
    bool HasFile(const char* name) const;
    // Makes the entry of the name current: from the entry table, else by searching the archive.
    bool LocateFile(const char* name);
    bool GoToFirstFile();
    bool GoToNextFile();
    // The current entry's name (at most 255 characters), empty on failure.
    qkString GetCurrentFileName();
    bool GetCurrentFileInfo(qkZipEntryInfo& info, qkString& name);
    // Makes the entry of a saved record current again without searching.
    bool SetCurrentFile(const qkZipEntryInfo& info);
    // Reads the current entry into the memory stream (sized to the entry when it is empty); in text mode
    // (binary false) every carriage return becomes a space.
    bool ExtractCurrentFile(qkStreamBin& target, bool binary);
    // LocateFile, then ExtractCurrentFile in binary mode.
    bool OpenEntry(const char* name, qkStreamBin& target);
    // The named entry's date-time; the all-zero record when the archive has no such entry.
    qkDateTime GetFileTime(const char* name);

    // True while the writer uses the "QL" signatures.
    bool IsVariant() const { return m_Variant; }
    const qkStringHashTable<qkZipEntryInfo>& GetEntryTable() const { return m_Entries; }

private:
    qkZipReader* m_Reader = nullptr;
    qkZipWriter* m_Writer = nullptr;
    bool m_Variant = true;
    qkStringHashTable<qkZipEntryInfo> m_Entries{100};
};
